// AppIcon.h: Orvane's icon, for its windows: what taskbars and window switchers show.
#pragma once

#include <QIcon>

namespace orvane::AppIcon {

// The picture of the installed icon (app/resources/org.orvane.Orvane.svg): a display holding two
// placed windows, a tall one on the left half and two stacked on the right. Drawn at the sizes
// desktops ask for, from 16 to 256 pixels, so no image plugin is needed.
[[nodiscard]] QIcon icon();

}  // namespace orvane::AppIcon
