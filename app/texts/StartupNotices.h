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
// the combination and what it runs (and "keys.taken.holder" with the holder where the desktop
// named it), layouts in list order, then the grid and undo shortcuts; nullopt when there is none.
// REQUIRES: the main thread.
[[nodiscard]] std::optional<QString> takenShortcuts(const LayoutStore& store);

// For the value of XDG_SESSION_TYPE and the name of the window system chosen for it
// (chooseBackEnd()): a Wayland session that only the X11 back end serves lets Orvane place only
// the windows of X11 applications, and Orvane says so; nullopt in any other session, and in a
// Wayland session whose desktop has a back end of its own.
[[nodiscard]] std::optional<QString> sessionNotice(std::string_view sessionType,
                                                   std::string_view windowSystem);

}  // namespace orvane::StartupNotices
