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
    // The default file, defaultFile().
    FileLayoutRepository();
    // That file; its folder need not exist yet.
    explicit FileLayoutRepository(std::filesystem::path file);

    // $XDG_CONFIG_HOME/<AppIdentity::identifier>/layouts.json; ~/.config stands for
    // XDG_CONFIG_HOME when that is unset, empty or not absolute (the XDG base directory rule).
    [[nodiscard]] static std::filesystem::path defaultFile();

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
    [[nodiscard]] std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() override;

    // Loads first and fails with that failure, writing nothing, when the file on disk is
    // unreadable or newer: such a file is never overwritten. Otherwise creates the folder
    // when missing and replaces the file atomically: the document goes to a new file in the
    // same folder, is flushed to disk and renamed over the old one, and the folder is synced, so
    // that the file is at every moment either the old document or the new one. When the file is
    // a symbolic link (a dotfile manager's, say), the file at the end of its links is replaced
    // in its own folder, even when it does not exist yet, and the link stays. The new file keeps
    // the old one's permission bits; one made anew is 0600, readable by its owner alone.
    [[nodiscard]] std::expected<void, RepositoryFailure> save(
        const LayoutLibrary& library) override;

    // Renames the file to setAsideFile(file, now) and returns that path. Fails with the
    // SystemError when there is no file (ENOENT) or a file of that name already exists
    // (EEXIST, never overwritten).
    [[nodiscard]] std::expected<std::filesystem::path, RepositoryFailure> setAside() override;

private:
    std::filesystem::path m_file;
};

}  // namespace orvane
