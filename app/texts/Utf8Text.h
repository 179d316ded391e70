// Utf8Text.h: the one conversion from the model's UTF-8 text to Qt's strings.
#pragma once

#include <QString>

#include <string_view>

namespace orvane {

// The UTF-8 bytes as a QString; invalid sequences become U+FFFD.
[[nodiscard]] inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orvane
