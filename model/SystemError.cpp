// SystemError.cpp: errors described by the C library.
#include "model/SystemError.h"

#include <cstring>

namespace orvane {

SystemError SystemError::fromErrno(int code) {
    char buffer[256] = {};
    // The GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return SystemError{code, text ? std::string(text) : std::string(buffer)};
}

}  // namespace orvane
