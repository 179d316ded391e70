// ShortcutFolder.cpp: reading, listing and adding the stand-in's shortcut files.
#include "WindowSystem/shortcuts/ShortcutFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "WindowSystem/AppIdentity.h"
#include "WindowSystem/JsonText.h"
#include "model/Uuid.h"

namespace orvane {
namespace {

using Json = nlohmann::json;

constexpr int fileFormat = 1;
constexpr std::string_view extension = ".shortcut";

// None for a file that cannot be opened, is not JSON or is not an object at its top level, so
// callers can use contains() and [] on the result without a further check.
std::optional<Json> readJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<Json> json = parsedJson(text.str());
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    return json;
}

// contains() has to come first, since [] on a const Json needs an existing key. add() and
// readStored() both ask this, so a new format number shuts out files already stored.
bool hasFormat(const Json& json) {
    return json.contains("format") && json["format"].is_number_integer() &&
           json["format"].get<int>() == fileFormat;
}

std::optional<std::string> stringField(const Json& json, const char* key) {
    if (!json.contains(key) || !json[key].is_string()) {
        return std::nullopt;
    }
    return json[key].get<std::string>();
}

// The identifier is taken from the file's name, not from its text. The action is passed on
// unchecked, so list() also shows a shortcut whose action is unknown; whoever runs one has to ask
// isKnownAction().
std::optional<StoredShortcut> readStored(const std::filesystem::path& file) {
    const auto identifier = Uuid::parse(file.stem().string());
    const auto json = readJson(file);
    // The extension check also keeps out a temporary file left by writeAtomically():
    // "<identifier>.shortcut.new" has the extension ".new".
    if (!identifier || file.extension() != extension || !json || !hasFormat(*json)) {
        return std::nullopt;
    }
    auto name = stringField(*json, "name");
    auto action = stringField(*json, "action");
    if (!name || !action) {
        return std::nullopt;
    }
    return StoredShortcut{file.stem().string(), std::move(*name), std::move(*action)};
}

bool isValidName(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would count as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Writes `text` to `file` through a temporary file in the same folder, so that a reader never
// sees half a shortcut.
std::expected<void, std::string> writeAtomically(const std::filesystem::path& file,
                                                 const std::string& text) {
    auto temporary = file;
    // += appends to the file name itself, giving "<identifier>.shortcut.new". Being in the same
    // folder keeps the rename within one file system, where it replaces the target in one step.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the check, since a full disk may show only when the buffer is written
        // out. The inner block then closes the file before it is renamed.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return std::unexpected("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return std::unexpected("cannot write " + file.string());
    }
    return {};
}

}  // namespace

std::expected<ShortcutFolder, std::string> ShortcutFolder::standard() {
    std::filesystem::path data;
    // A relative or empty XDG_DATA_HOME counts as unset, and HOME is tried next under the same
    // condition.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        return std::unexpected("neither XDG_DATA_HOME nor HOME is set to an absolute path");
    }
    return ShortcutFolder(data / AppIdentity::identifier / "shortcuts");
}

bool ShortcutFolder::isKnownAction(const std::string& action) {
    return action == "moveWindows";
}

std::vector<StoredShortcut> ShortcutFolder::list() const {
    std::vector<StoredShortcut> shortcuts;
    std::error_code error;
    // The error_code forms do not throw for the directory: a missing folder sets `error` at once
    // and the body never runs, while an error midway ends the loop with the shortcuts read so far.
    for (std::filesystem::directory_iterator it(m_path, error), end; !error && it != end;
         it.increment(error)) {
        if (auto shortcut = readStored(it->path())) {
            shortcuts.push_back(std::move(*shortcut));
        }
    }
    // A directory is read in no set order; the identifier settles equal names, so the same files
    // give the same list.
    std::sort(shortcuts.begin(), shortcuts.end(), [](const auto& a, const auto& b) {
        return std::tie(a.name, a.identifier) < std::tie(b.name, b.identifier);
    });
    return shortcuts;
}

std::optional<StoredShortcut> ShortcutFolder::find(const std::string& identifier) const {
    // The one file that list() would take it from, read alone (a run reads it twice, the second
    // time once its request has come). Only a UUID names a file: hexadecimal digits and hyphens,
    // never a separator, so no identifier reaches a path outside the folder.
    if (!Uuid::parse(identifier)) {
        return std::nullopt;
    }
    return readStored(m_path / (identifier + std::string(extension)));
}

std::expected<StoredShortcut, std::string> ShortcutFolder::add(
    const std::filesystem::path& file) const {
    const auto json = readJson(file);
    if (!json || !hasFormat(*json)) {
        return std::unexpected(file.string() + " is not a readable shortcut file");
    }
    // Only "action" is taken from the given file; a "name" in it is ignored, as the file name
    // decides.
    const auto action = stringField(*json, "action");
    if (!action || !isKnownAction(*action)) {
        return std::unexpected(file.string() + " asks for an action this tool does not know");
    }
    std::string name = file.filename().string();
    // "Mover.shortcut" becomes "Mover", and a name without the extension stays whole. ".shortcut"
    // alone becomes empty, which isValidName() refuses.
    if (name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    if (!isValidName(name)) {
        return std::unexpected("a shortcut cannot be named \"" + name + "\"");
    }

    // Reached only once the file, its action and its name have passed, so a file refused for these
    // leaves no folder behind. A folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(m_path, error);
    if (error) {
        return std::unexpected("cannot create " + m_path.string() + ": " + error.message());
    }
    StoredShortcut added{Uuid::random().string(), name, *action};
    const Json stored = {{"format", fileFormat}, {"name", added.name}, {"action", added.action}};
    std::string text;
    // dump() throws on a string that is not valid UTF-8, which a file name may well be:
    // isValidName() looks only for control characters.
    try {
        text = stored.dump(2) + "\n";
    } catch (const Json::exception&) {
        return std::unexpected("a shortcut name must be UTF-8 text");
    }
    if (auto written = writeAtomically(m_path / (added.identifier + std::string(extension)), text);
        !written) {
        return std::unexpected(written.error());
    }
    // Shortcuts of the same name go only after the new one is written, so a failed write leaves
    // the old one in place. list() already contains the new one, hence the comparison of
    // identifiers.
    for (const auto& old : list()) {
        if (old.name == added.name && old.identifier != added.identifier) {
            std::filesystem::remove(m_path / (old.identifier + std::string(extension)), error);
        }
    }
    return added;
}

}  // namespace orvane
