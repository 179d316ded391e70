// FileLayoutRepository.cpp: reading, atomically replacing and setting aside the layout file.
#include "WindowSystem/FileLayoutRepository.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include <vector>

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

struct FileBytes {
    std::string bytes;
    FileLayoutRepository::Stamp stamp;
};

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The identity of the file `info` describes; its digest is left to the caller.
FileLayoutRepository::Stamp stampOf(const struct stat& info) {
    FileLayoutRepository::Stamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modified = nanoseconds(info.st_mtim);
    stamp.changed = nanoseconds(info.st_ctim);
    return stamp;
}

std::size_t digestOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

// The whole of `file`: the errno when it cannot be opened or read; Refused when it is no
// regular file (a FIFO or a device would block or never end) or is larger than
// FileLayoutRepository::sizeLimit. A folder gives EISDIR, as reading it would.
std::expected<FileBytes, ReadFailure> readAll(const fs::path& file) {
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
            FileLayoutRepository::Stamp stamp = stampOf(info);
            stamp.digest = digestOf(bytes);
            return FileBytes{std::move(bytes), stamp};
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

// Creates `folder` and every missing folder above it, each 0700 whatever the umask: the
// user's private configuration. 0 or the errno of the failure.
int createFolders(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT) {
        return errno;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (const int error = createFolders(folder.parent_path()); error != 0) {
            return error;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

// Makes a finished rename durable. Some file systems cannot sync a folder (EINVAL); the new
// file is in place by then, so that is no reason to report the save as failed.
void syncFolder(const fs::path& folder) {
    FileDescriptor fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.isOpen()) {
        (void)::fsync(fd.get());
    }
}

// The new file's stamp when `bytes` replaced `file`; the errno of the failing step otherwise,
// with `file` as it was and the temporary file removed. The new file keeps the permission bits
// of the file it replaces; a file made anew gets 0600.
std::expected<FileLayoutRepository::Stamp, int> replaceAtomically(const fs::path& file,
                                                                  std::string_view bytes) {
    auto created = createTemporary(file);
    if (!created) {
        return std::unexpected(created.error());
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
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    }
    // Read after the rename, which changes the file's change time.
    struct stat info {};
    const bool known = ::fstat(fd.get(), &info) == 0;
    // Flushed already: a failure to close can no longer lose what was written.
    (void)fd.close();
    syncFolder(folderOf(file));
    FileLayoutRepository::Stamp stamp = known ? stampOf(info) : FileLayoutRepository::Stamp{};
    stamp.digest = digestOf(bytes);
    return stamp;
}

// A new file beside nothing: `bytes` written whole to a file of that name that did not exist,
// flushed; 0 or the errno of the failing step, with nothing left behind.
int writeNewFile(const fs::path& file, std::string_view bytes) {
    FileDescriptor fd{::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (!fd.isOpen()) {
        return errno;
    }
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    if (fd.close() != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(file.c_str());
    }
    return error;
}

// The local time as YYYY-MM-DDTHH-MM-SS: ISO 8601 without fraction or zone, with "-" for ":" so
// that the name suits any folder.
std::string timeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
    return stamp;
}

// The middle of a recovery copy's name: "<stem>.unsaved.<time stamp>[-n]<extension>".
constexpr std::string_view recoveryMark = ".unsaved.";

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

FileLayoutRepository::FileLayoutRepository()
    : m_file(defaultFile()), m_recoveryFolder(defaultRecoveryFolder()) {}

FileLayoutRepository::FileLayoutRepository(std::filesystem::path file,
                                           std::optional<std::filesystem::path> recoveryFolder)
    : m_file(std::move(file)), m_recoveryFolder(std::move(recoveryFolder)) {}

std::filesystem::path FileLayoutRepository::defaultRecoveryFolder() {
    fs::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
        state = xdg;
    } else {
        state = homeFolder() / ".local" / "state";
    }
    return state / AppIdentity::identifier;
}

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
    std::string name = file.stem().string() + "." + timeStamp(when) + file.extension().string();
    return file.parent_path() / name;
}

std::expected<std::optional<LayoutLibrary>, RepositoryFailure> FileLayoutRepository::load() {
    // Until a load succeeds, a save checks the file as on a first look.
    m_seen.reset();
    auto bytes = readAll(m_file);
    if (!bytes) {
        if (std::holds_alternative<Refused>(bytes.error())) {
            return std::unexpected(RepositoryFailure{LayoutRepositoryError::unreadable()});
        }
        const int code = std::get<int>(bytes.error());
        if (code == ENOENT) {
            m_seen.emplace();
            return std::optional<LayoutLibrary>{};
        }
        return systemFailure(code);
    }
    auto library = LayoutDocument::read(bytes->bytes);
    if (!library) {
        return std::unexpected(RepositoryFailure{library.error()});
    }
    m_seen.emplace(bytes->stamp);
    return std::optional<LayoutLibrary>{std::move(*library)};
}

bool FileLayoutRepository::changedElsewhere() {
    if (!m_seen) {
        return false;
    }
    struct stat info {};
    if (::stat(m_file.c_str(), &info) != 0) {
        // Gone, or out of reach: changed only when there was a file.
        return errno == ENOENT ? m_seen->has_value() : false;
    }
    if (!m_seen->has_value()) {
        return true;
    }
    if (stampOf(info).sameFile(**m_seen)) {
        return false;
    }
    // Touched, copied back or rewritten with the same bytes: the same library.
    auto bytes = readAll(m_file);
    if (!bytes || bytes->stamp.digest != (*m_seen)->digest) {
        return true;
    }
    m_seen.emplace(bytes->stamp);
    return false;
}

std::expected<void, RepositoryFailure> FileLayoutRepository::save(const LayoutLibrary& library) {
    if (!m_seen) {
        if (auto existing = load(); !existing) {
            return std::unexpected(std::move(existing.error()));
        }
    } else if (changedElsewhere()) {
        return std::unexpected(RepositoryFailure{LayoutRepositoryError::changed()});
    }
    auto bytes = LayoutDocument::write(library);
    if (!bytes) {
        return std::unexpected(RepositoryFailure{std::move(bytes.error())});
    }
    const auto target = writeTarget(m_file);
    if (!target) {
        return systemFailure(target.error());
    }
    // A file the user made read-only stays as it is, also for a user whom permissions do not
    // stop.
    if (struct stat info{}; ::stat(target->c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) {
        return systemFailure(EACCES);
    }
    if (const int error = createFolders(folderOf(*target)); error != 0) {
        return systemFailure(error);
    }
    auto written = replaceAtomically(*target, *bytes);
    if (!written) {
        return systemFailure(written.error());
    }
    m_seen.emplace(*written);
    return {};
}

std::expected<std::filesystem::path, RepositoryFailure> FileLayoutRepository::saveRecoveryCopy(
    const LayoutLibrary& library) {
    auto bytes = LayoutDocument::write(library);
    if (!bytes) {
        return std::unexpected(RepositoryFailure{std::move(bytes.error())});
    }
    const std::string stem = m_file.stem().string() + std::string(recoveryMark) +
                             timeStamp(std::chrono::system_clock::now());
    const std::string extension = m_file.extension().string();
    std::vector<fs::path> folders{folderOf(m_file)};
    if (m_recoveryFolder) {
        folders.push_back(*m_recoveryFolder);
    }
    int firstError = 0;
    for (const fs::path& folder : folders) {
        int error = createFolders(folder);
        for (int n = 1; error == 0 && n < 100; ++n) {
            fs::path copy =
                folder / (n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension);
            error = writeNewFile(copy, *bytes);
            if (error == 0) {
                syncFolder(folder);
                return copy;
            }
            if (error == EEXIST) {
                error = 0;
            }
        }
        if (firstError == 0) {
            firstError = error != 0 ? error : EEXIST;
        }
    }
    return systemFailure(firstError);
}

std::vector<std::filesystem::path> FileLayoutRepository::recoveryCopies() const {
    const std::string prefix = m_file.stem().string() + std::string(recoveryMark);
    const std::string extension = m_file.extension().string();
    std::vector<fs::path> copies;
    std::vector<fs::path> folders{folderOf(m_file)};
    if (m_recoveryFolder) {
        folders.push_back(*m_recoveryFolder);
    }
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.starts_with(prefix) && name.ends_with(extension) &&
                it->is_regular_file(error)) {
                copies.push_back(it->path());
            }
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return copies;
}

std::expected<LayoutLibrary, RepositoryFailure> FileLayoutRepository::loadRecoveryCopy(
    const std::filesystem::path& copy) {
    auto bytes = readAll(copy);
    if (!bytes) {
        if (std::holds_alternative<Refused>(bytes.error())) {
            return std::unexpected(RepositoryFailure{LayoutRepositoryError::unreadable()});
        }
        return systemFailure(std::get<int>(bytes.error()));
    }
    auto library = LayoutDocument::read(bytes->bytes);
    if (!library) {
        return std::unexpected(RepositoryFailure{library.error()});
    }
    return std::move(*library);
}

std::expected<void, RepositoryFailure> FileLayoutRepository::removeRecoveryCopy(
    const std::filesystem::path& copy) {
    if (::unlink(copy.c_str()) != 0) {
        return systemFailure(errno);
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
    m_seen.emplace();
    return target;
}

}  // namespace orvane
