// FileDescriptor.h: sole ownership of one POSIX file descriptor, closed when it goes.
#pragma once

#include <unistd.h>

#include <utility>

namespace orvane {

// Owns one open file descriptor (or none, as -1) and closes it when destroyed, reset or
// assigned over. Movable, not copyable; a moved-from descriptor owns none.
//
//   FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC));
//   if (!fd.isOpen()) { /* errno says why */ }
class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes ownership of `fd`; a negative value (a failed open's result) means none.
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    // The descriptor, or -1 when none is owned.
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }

    // Closes the descriptor now, ignoring the result; does nothing when none is owned.
    void reset() {
        if (m_fd >= 0) {
            ::close(std::exchange(m_fd, -1));
        }
    }

    // Closes the descriptor now and returns close()'s result (0, or -1 with errno set): on some
    // file systems a failed write shows only here. REQUIRES: isOpen(); otherwise returns -1
    // with errno EBADF.
    [[nodiscard]] int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd = -1;
};

}  // namespace orvane
