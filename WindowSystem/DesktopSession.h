// DesktopSession.h: the services one desktop back end gives Orvane for a run.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/DesktopChanges.h"
#include "WindowSystem/DesktopIndicator.h"
#include "model/Geometry.h"
#include "model/KeyCombination.h"
#include "model/KeyCommand.h"
#include "model/KeyRegistrar.h"
#include "model/SystemError.h"
#include "model/WindowMover.h"
#include "model/WindowReader.h"

namespace orvane {

// The window reader, the key registrar and the watches of desktop changes of one desktop, open
// for the life of the process (DesktopBackEnd::open makes one). The reader is best built on
// DesktopWindowReader and the registrar on HotKeyRegistrar, which hold the rules every desktop
// shares. Main thread only: the services' events are read by handleEvents(), which the
// application calls when one of fileDescriptors() becomes readable and before its event loop
// waits (a client library may take events off a socket while it waits for a reply).
class DesktopSession {
public:
    virtual ~DesktopSession() = default;

    [[nodiscard]] virtual WindowReader& reader() = 0;
    [[nodiscard]] virtual KeyRegistrar& registrar() = 0;

    // The sockets the services' events arrive on.
    [[nodiscard]] virtual std::vector<int> fileDescriptors() const = 0;
    // Takes every event waiting: presses reach the registrar's onPress, activations the reader.
    // Never blocks.
    virtual void handleEvents() = 0;

    // The mover Orvane uses on this desktop, made around the mover stand-in's `standIn`; by
    // default that mover itself.
    [[nodiscard]] virtual std::unique_ptr<WindowMover> mover(std::unique_ptr<WindowMover> standIn) {
        return standIn;
    }
    // Calls `handler` inside handleEvents() each time the desktop's services come or go (a
    // desktop part Orvane needs appears or leaves), so that the shortcuts are registered again
    // and the mover's status is checked again; by default never.
    virtual void setOnServicesChanged(std::function<void()> handler) { (void)handler; }
    // Shows `indicator` in a place the desktop keeps for it apart from a tray (GNOME Shell's top
    // bar, through Orvane's extension), in place of the one shown before, and shows it again
    // each time the desktop's services come back; false where the desktop has no such place
    // (by default).
    virtual bool showIndicator(DesktopIndicator indicator) {
        static_cast<void>(indicator);
        return false;
    }
    // How the desktop should name the shortcuts' commands where it lists them (KDE's System
    // Settings lists each global shortcut by name); a desktop that lists none ignores it. The
    // application gives it once its commands are known; what is registered already is renamed.
    virtual void nameCommands(std::function<std::string(const KeyCommand&)> name) {
        static_cast<void>(name);
    }

    // A shortcut of Orvane's changed in the desktop's own settings (KDE's System Settings lets
    // the user change them there): the command and its new combination, none when removed.
    using ShortcutChange =
        std::function<void(const KeyCommand&, const std::optional<KeyCombination>&)>;
    // Calls `handler` inside handleEvents() for each such change, so that the application keeps
    // it as its own; a desktop whose settings cannot change Orvane's shortcuts ignores it.
    virtual void setOnShortcutChange(ShortcutChange handler) { static_cast<void>(handler); }

    // Whether the desktop gives the keyboard only to windows its window manager manages, so
    // that Orvane's own windows that must take the keys (the grid overlay's) are shown as managed
    // windows and made active; by default false, where an X keyboard grab on windows outside the
    // window manager's care works.
    [[nodiscard]] virtual bool focusesOnlyManagedWindows() const { return false; }

    // Whether the desktop places the windows it manages itself, whatever place they ask for
    // (sway centres a floating window at every change of size); by default not.
    [[nodiscard]] virtual bool placesOwnWindows() const { return false; }
    // Where it does: puts one of Orvane's own windows (`x11Window`, its X11 window number) with
    // its top-left corner at `topLeft`. True once the desktop has done so; false where the
    // window places itself (by default) or the desktop does not have the window yet (just
    // shown: try again shortly).
    virtual bool placeOwnWindow(std::uint32_t x11Window, Point topLeft) {
        static_cast<void>(x11Window);
        static_cast<void>(topLeft);
        return false;
    }

    // A new watch of desktop changes, from now on; the failure when the desktop cannot be
    // watched.
    [[nodiscard]] virtual std::expected<std::unique_ptr<DesktopChanges>, SystemError>
    watchChanges() = 0;
};

}  // namespace orvane
