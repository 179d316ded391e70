// DesktopIndicator.h: Orvane's icon in a place of the desktop's own where no tray hosts it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Geometry.h"

namespace orvane {

// What the icon offers: a click on it, and a menu.
struct DesktopIndicator {
    // The labels of the icon's menu, in order.
    std::vector<std::string> menu;
    // Called inside DesktopSession::handleEvents() for a click on the icon (item none) and for
    // each menu item chosen (its index in `menu`), with the icon's frame in global coordinates.
    std::function<void(std::optional<std::size_t> item, const Rect& icon)> activated;
};

}  // namespace orvane
