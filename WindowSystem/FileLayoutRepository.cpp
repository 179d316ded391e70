// FileLayoutRepository.cpp: reading, atomically replacing and setting aside the layout file.
#include "WindowSystem/FileLayoutRepository.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "WindowSystem/AppIdentity.h"
#include "WindowSystem/FileDescriptor.h"
#include "WindowSystem/LayoutDocument.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

std::unexpected<RepositoryFailure> systemFailure(int code) {
    return std::unexpected(RepositoryFailure{SystemError::fromErrno(code)});
}

// The folder that holds `file`; "." for a bare file name.
fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// What reading the file gave: its bytes, or why it could not be read.
struct Refused {};
using ReadFailure = std::variant<int, Refused>;

// The whole of `file`: the errno when it cannot be opened or read; Refused when it is no
// regular file (a FIFO or a device would block or never end) or is larger than
// FileLayoutRepository::sizeLimit. A folder gives EISDIR, as reading it would.
std::expected<std::string, ReadFailure> readAll(const fs::path& file) {
    // O_NONBLOCK: opening a FIFO that no writer holds would otherwise wait for one.
    FileDescriptor fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (!fd.isOpen()) {
        return std::unexpected(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return std::unexpected(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return std::unexpected(EISDIR);
    }
    if (!S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > FileLayoutRepository::sizeLimit) {
        return std::unexpected(Refused{});
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::unexpected(errno);
        }
        if (n == 0) {
            return bytes;
        }
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > FileLayoutRepository::sizeLimit) {
            return std::unexpected(Refused{});
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// The file a save replaces: `file` itself, or, when it is a symbolic link, the file at the end
// of its chain of links, whether that exists or not (a dangling link is followed too), so that
// the link stays a link. The errno when a link cannot be read or the chain is too long.
std::expected<fs::path, int> writeTarget(fs::path file) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return file;
            }
            return std::unexpected(errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            return file;
        }
        std::error_code error;
        fs::path target = fs::read_symlink(file, error);
        if (error) {
            return std::unexpected(error.value());
        }
        file = target.is_absolute() ? std::move(target) : folderOf(file) / target;
    }
    return std::unexpected(ELOOP);
}

// 0, or the errno of the first failed write.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A new file beside `file` for the next version of it, created exclusively so that no other
// file is ever reused; or the errno of the failure. Created 0600: the user's private
// configuration.
std::expected<std::pair<FileDescriptor, fs::path>, int> createTemporary(const fs::path& file) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0;; ++attempt) {
        // The process id keeps apart the names of processes forked with the same generator.
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld.%016llx.tmp", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(generator()));
        std::string name = file.filename().string();
        name.insert(0, 1, '.');
        name.append(suffix);
        fs::path candidate = folderOf(file) / name;
        FileDescriptor fd{::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (fd.isOpen()) {
            return std::pair{std::move(fd), std::move(candidate)};
        }
        if (errno != EEXIST || attempt == 16) {
            return std::unexpected(errno);
        }
    }
}

// Makes a finished rename durable. Some file systems cannot sync a folder (EINVAL); the new
// file is in place by then, so that is no reason to report the save as failed.
void syncFolder(const fs::path& folder) {
    FileDescriptor fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.isOpen()) {
        (void)::fsync(fd.get());
    }
}

// 0 when `bytes` replaced `file`; the errno of the failing step otherwise, with `file` as it
// was and the temporary file removed. The new file keeps the permission bits of the file it
// replaces; a file made anew gets 0600.
int replaceAtomically(const fs::path& file, std::string_view bytes) {
    auto created = createTemporary(file);
    if (!created) {
        return created.error();
    }
    auto& [fd, temporary] = *created;
    int error = 0;
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(fd.get(), bytes);
    }
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    if (fd.close() != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(folderOf(file));
    return 0;
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

}  // namespace

FileLayoutRepository::FileLayoutRepository() : m_file(defaultFile()) {}

FileLayoutRepository::FileLayoutRepository(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path FileLayoutRepository::defaultFile() {
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else {
        config = homeFolder() / ".config";
    }
    return config / AppIdentity::identifier / "layouts.json";
}

std::filesystem::path FileLayoutRepository::setAsideFile(
    const std::filesystem::path& file, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[32];
    // ISO 8601 without fraction or zone, with "-" for ":" so that the name suits any folder.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
    std::string name = file.stem().string() + "." + stamp + file.extension().string();
    return file.parent_path() / name;
}

std::expected<std::optional<LayoutLibrary>, RepositoryFailure> FileLayoutRepository::load() {
    auto bytes = readAll(m_file);
    if (!bytes) {
        if (std::holds_alternative<Refused>(bytes.error())) {
            return std::unexpected(RepositoryFailure{LayoutRepositoryError::unreadable()});
        }
        const int code = std::get<int>(bytes.error());
        if (code == ENOENT) {
            return std::optional<LayoutLibrary>{};
        }
        return systemFailure(code);
    }
    auto library = LayoutDocument::read(*bytes);
    if (!library) {
        return std::unexpected(RepositoryFailure{library.error()});
    }
    return std::optional<LayoutLibrary>{std::move(*library)};
}

std::expected<void, RepositoryFailure> FileLayoutRepository::save(const LayoutLibrary& library) {
    if (auto existing = load(); !existing) {
        return std::unexpected(std::move(existing.error()));
    }
    auto bytes = LayoutDocument::write(library);
    if (!bytes) {
        return std::unexpected(RepositoryFailure{std::move(bytes.error())});
    }
    const auto target = writeTarget(m_file);
    if (!target) {
        return systemFailure(target.error());
    }
    std::error_code created;
    fs::create_directories(folderOf(*target), created);
    if (created) {
        return systemFailure(created.value());
    }
    if (const int error = replaceAtomically(*target, *bytes); error != 0) {
        return systemFailure(error);
    }
    return {};
}

std::expected<std::filesystem::path, RepositoryFailure> FileLayoutRepository::setAside() {
    fs::path target = setAsideFile(m_file, std::chrono::system_clock::now());
    // RENAME_NOREPLACE: an earlier file set aside in the same second is never overwritten.
    if (::renameat2(AT_FDCWD, m_file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        return systemFailure(errno);
    }
    syncFolder(folderOf(m_file));
    return target;
}

}  // namespace orvane
