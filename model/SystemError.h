// SystemError.h: an error of the operating system or a library that passes through unchanged.
#pragma once

#include <string>

namespace orvane {

// Any failure that is not one of the model's own error types: a failed launch, a read or
// write error, a missing file. `code` is the errno value where there is one (0 otherwise);
// `description` is the text shown to the user (the system's own description of the error).
struct SystemError {
    int code = 0;
    std::string description;

    // The error for an errno value, described by strerror.
    [[nodiscard]] static SystemError fromErrno(int code);

    friend bool operator==(const SystemError&, const SystemError&) = default;
};

}  // namespace orvane
