// AppIdentity.h: the application's reverse-DNS identifier and the names derived from it.
#pragma once

#include <string_view>

namespace orvane::AppIdentity {

// Names the application's folders: $XDG_CONFIG_HOME/<identifier>/ for the layout file,
// $XDG_DATA_HOME/<identifier>/ for the shortcuts stand-in, the autostart entry's file name.
inline constexpr std::string_view identifier = "org.orvane.Orvane";

// The product name; one of the few texts that are never translated.
inline constexpr std::string_view productName = "Orvane";

}  // namespace orvane::AppIdentity
