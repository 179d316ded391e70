// StartupNotices.h: what Orvane says once on standard error when it starts on a desktop that
// lacks something: no tray yet, shortcuts another program holds, a Wayland session.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace orvane {
class LayoutStore;
}

namespace orvane::StartupNotices {

// Said when the desktop has no system tray yet: Orvane runs on its shortcuts (one line each,
// "  Ctrl+Alt+←  Left Half") and its icon appears by itself once a tray does.
// REQUIRES: the main thread.
[[nodiscard]] QString trayMissing(const LayoutStore& store);

// The shortcuts of the store that another program holds (conflicts `inUse`), one line each with
// the combination and what it runs, layouts in list order, then the grid and undo shortcuts;
// nullopt when there is none. REQUIRES: the main thread.
[[nodiscard]] std::optional<QString> takenShortcuts(const LayoutStore& store);

// For the value of XDG_SESSION_TYPE: in a Wayland session Orvane can place only the windows of
// X11 applications, and says so; nullopt in any other session.
[[nodiscard]] std::optional<QString> sessionNotice(std::string_view sessionType);

}  // namespace orvane::StartupNotices
