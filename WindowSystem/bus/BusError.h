// BusError.h: why a D-Bus operation failed, in the bus's own words.
#pragma once

#include <string>

namespace orvane::bus {

// A failure on the bus: the D-Bus error name ("org.freedesktop.DBus.Error.ServiceUnknown", or
// the name a peer replied with) and its text. Local failures (no bus, a message that cannot be
// built or read) carry the name of the errno they map to, as sd-bus names them
// ("System.Error.ENOENT"), and strerror's text.
struct BusError {
    std::string name;
    std::string message;

    // The error for a negative sd-bus return value `result` (a negated errno), with `what`
    // (what was being done) before the system's description.
    [[nodiscard]] static BusError fromResult(int result, const std::string& what);

    friend bool operator==(const BusError&, const BusError&) = default;
};

// Error names that callers test for.
namespace BusErrorName {
inline constexpr const char* noReply = "org.freedesktop.DBus.Error.NoReply";
inline constexpr const char* serviceUnknown = "org.freedesktop.DBus.Error.ServiceUnknown";
inline constexpr const char* unknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr const char* invalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* failed = "org.freedesktop.DBus.Error.Failed";
}  // namespace BusErrorName

}  // namespace orvane::bus
