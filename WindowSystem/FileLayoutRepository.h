// FileLayoutRepository.h: the layout library kept in one JSON file, saved atomically.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>

#include "model/LayoutRepository.h"

namespace orvane {

// The LayoutRepository on a file (the document of LayoutDocument.h). Holds nothing but the
// file's location; every call reads or writes the disk on the caller's thread. Usage:
//
//   FileLayoutRepository repository;            // $XDG_CONFIG_HOME/<identifier>/layouts.json
//   auto library = repository.load();
class FileLayoutRepository final : public LayoutRepository {
public:
    // The default file, defaultFile(), with recovery copies falling back to
    // defaultRecoveryFolder().
    FileLayoutRepository();
    // That file; its folder need not exist yet. Recovery copies go beside it, else into
    // `recoveryFolder` when one is given.
    explicit FileLayoutRepository(std::filesystem::path file,
                                  std::optional<std::filesystem::path> recoveryFolder = {});

    // $XDG_CONFIG_HOME/<AppIdentity::identifier>/layouts.json; ~/.config stands for
    // XDG_CONFIG_HOME when that is unset, empty or not absolute (the XDG base directory rule).
    [[nodiscard]] static std::filesystem::path defaultFile();
    // $XDG_STATE_HOME/<AppIdentity::identifier>, by the same rule with ~/.local/state: where a
    // recovery copy goes when the layout file's own folder takes none.
    [[nodiscard]] static std::filesystem::path defaultRecoveryFolder();

    // Where setAside() moves `file` at the local time `when`: in the same folder, the file's
    // name with the time stamp YYYY-MM-DDTHH-MM-SS put before its extension
    // (layouts.2025-03-14T09-26-53.json).
    [[nodiscard]] static std::filesystem::path setAsideFile(
        const std::filesystem::path& file, std::chrono::system_clock::time_point when);

    [[nodiscard]] const std::filesystem::path& file() const { return m_file; }

    // The largest file load() reads: far above any real library (75,000 layouts with shortcuts
    // take about 48 MiB), low enough that a stray huge file is never read whole.
    static constexpr std::uintmax_t sizeLimit = 64 * 1024 * 1024;

    // None when the file does not exist (ENOENT), also when it is a link to nothing. Any other
    // read failure (a folder where the file should be, a file where a folder should be, no
    // permission) passes up as the SystemError; a file that reads but does not decode gives its
    // LayoutRepositoryError. Anything but a regular file (a FIFO, a device, a socket) and a
    // file larger than sizeLimit are `unreadable` without a byte read, and left as they are.
    // Remembers what it read (the file's identity, size, times and a digest of its bytes).
    [[nodiscard]] std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() override;

    // Writes nothing and fails when the file on disk must not be replaced: `changed` when it is
    // not what this repository last loaded or saved (its identity, size or times differ and so
    // do its bytes: only then is it read again); before any load or save, the failure of a load
    // when it is unreadable or newer. A file the user made read-only (no write bit for its
    // owner) is left alone: EACCES. Otherwise creates the folder when missing (0700, whatever
    // the umask) and replaces the file atomically: the document goes to a new file in the same
    // folder, is flushed to disk and renamed over the old one, and the folder is synced, so
    // that the file is at every moment either the old document or the new one. When the file
    // is a symbolic link (a dotfile manager's, say), the file at the end of its links is
    // replaced in its own folder, even when it does not exist yet, and the link stays. The new
    // file keeps the old one's permission bits; one made anew is 0600, readable by its owner
    // alone.
    [[nodiscard]] std::expected<void, RepositoryFailure> save(
        const LayoutLibrary& library) override;

    // Renames the file to setAsideFile(file, now) and returns that path. Fails with the
    // SystemError when there is no file (ENOENT) or a file of that name already exists
    // (EEXIST, never overwritten).
    [[nodiscard]] std::expected<std::filesystem::path, RepositoryFailure> setAside() override;

    // Compares the file's identity, size and times with what was last read or written, and
    // its bytes only when those differ.
    [[nodiscard]] bool changedElsewhere() override;
    [[nodiscard]] std::optional<std::filesystem::path> storedFile() const override {
        return m_file;
    }

    // A new file named "<stem>.unsaved.<local time><extension>" (with a counter when taken)
    // beside the layout file, or in the recovery folder when that fails; written whole and
    // flushed, 0600.
    [[nodiscard]] std::expected<std::filesystem::path, RepositoryFailure> saveRecoveryCopy(
        const LayoutLibrary& library) override;
    // The files of that name in both folders, oldest name first.
    [[nodiscard]] std::vector<std::filesystem::path> recoveryCopies() const override;
    [[nodiscard]] std::expected<LayoutLibrary, RepositoryFailure> loadRecoveryCopy(
        const std::filesystem::path& copy) override;
    [[nodiscard]] std::expected<void, RepositoryFailure> removeRecoveryCopy(
        const std::filesystem::path& copy) override;

    // What identifies one version of the file without reading it, and a digest of its bytes.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds
        std::int64_t changed = 0;   // nanoseconds, the inode's change time
        std::size_t digest = 0;
        [[nodiscard]] bool sameFile(const Stamp& other) const {
            return device == other.device && inode == other.inode && size == other.size &&
                   modified == other.modified && changed == other.changed;
        }
    };

private:
    std::filesystem::path m_file;
    std::optional<std::filesystem::path> m_recoveryFolder;
    // What the last load or save saw: outer none before either (or after a failed load), inner
    // none when there was no file.
    std::optional<std::optional<Stamp>> m_seen;
};

}  // namespace orvane
