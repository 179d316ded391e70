// ShortcutFolder.h: the stand-in's shortcuts, one file each in a folder of the user's data.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// One added shortcut.
struct StoredShortcut {
    // The identifier it was given when it was added (upper-case UUID); names its file.
    std::string identifier;
    // The name it was added under: the shortcut file's name without ".shortcut".
    std::string name;
    // What running it does; "moveWindows" is the only action there is.
    std::string action;
};

// The folder $XDG_DATA_HOME/org.orvane.Orvane/shortcuts/ (XDG_DATA_HOME defaults to
// ~/.local/share), holding "<identifier>.shortcut" files of the form
// {"format":1,"name":"…","action":"moveWindows"}. A shortcut file to be added has the same form
// without "name". Errors are texts for standard error.
class ShortcutFolder {
public:
    explicit ShortcutFolder(std::filesystem::path path) : m_path(std::move(path)) {}

    // The user's folder; an error when neither XDG_DATA_HOME (absolute) nor HOME is set.
    [[nodiscard]] static std::expected<ShortcutFolder, std::string> standard();

    // The actions a shortcut may carry out.
    [[nodiscard]] static bool isKnownAction(const std::string& action);

    // Every readable shortcut, by name and then identifier; empty when the folder does not exist.
    // Files that cannot be read are left out.
    [[nodiscard]] std::vector<StoredShortcut> list() const;

    // The shortcut with exactly this identifier; none when there is none.
    [[nodiscard]] std::optional<StoredShortcut> find(const std::string& identifier) const;

    // Adds the shortcut file at `file` under its own name (the file name without ".shortcut")
    // and a new identifier, replacing any shortcut of that name. Fails, adding nothing, when the
    // file cannot be read, is not a shortcut file, carries an unknown action, or its name is
    // empty or holds a control character (a line break would break the list's lines).
    [[nodiscard]] std::expected<StoredShortcut, std::string> add(
        const std::filesystem::path& file) const;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace orvane
