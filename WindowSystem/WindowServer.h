// WindowServer.h: the window list, screens and applications as the window reader reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Geometry.h"

namespace orvane {

// Options of WindowServer::windowList(), combined with |. `all` lists every window;
// `onScreenOnly` leaves out windows that are not shown (iconified, on another desktop);
// `includingWindow` lists only the window given as `relativeTo`; `excludeDesktopElements`
// leaves out the desktop's own windows (the background).
namespace WindowListOption {
inline constexpr std::uint32_t all = 0;
inline constexpr std::uint32_t onScreenOnly = 1;
inline constexpr std::uint32_t includingWindow = 8;
inline constexpr std::uint32_t excludeDesktopElements = 16;
}  // namespace WindowListOption

// The named window levels. A window's level orders it in depth: an ordinary application window
// is at `normal`; dialogs, utility windows and panels float above it.
enum class WindowLevelKey { desktop, normal, floating, modalPanel, dock, mainMenu, popUpMenu };

// The number of a named level. Levels are plain numbers so that entries can carry them.
[[nodiscard]] constexpr std::int32_t windowLevel(WindowLevelKey key) {
    switch (key) {
        case WindowLevelKey::desktop:
            return -2147483623;
        case WindowLevelKey::normal:
            return 0;
        case WindowLevelKey::floating:
            return 3;
        case WindowLevelKey::modalPanel:
            return 8;
        case WindowLevelKey::dock:
            return 20;
        case WindowLevelKey::mainMenu:
            return 24;
        case WindowLevelKey::popUpMenu:
            return 101;
    }
    return 0;
}

// What the window server tells about one window. Each field is empty when the server has no
// such information for the window; readers skip windows with empty fields they need.
struct WindowInfo {
    // The window server's number for the window.
    std::optional<std::uint32_t> number;
    // The process that owns it.
    std::optional<std::int32_t> ownerPID;
    // The name of the application that owns it.
    std::optional<std::string> ownerName;
    // Its level (windowLevel()).
    std::optional<std::int32_t> layer;
    // Its opacity, from 0 (invisible) to 1.
    std::optional<double> alpha;
    // Its frame, decorations included, in global coordinates (top-left origin, y downward).
    std::optional<Rect> bounds;

    friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// One screen, in bottom-left coordinates: origin at the bottom-left corner of the main display,
// y growing upward.
struct Screen {
    // The screen's number; empty when the server gives it none.
    std::optional<std::uint32_t> number;
    // The whole screen.
    Rect frame;
    // The part left by panels and docks.
    Rect visibleFrame;

    friend bool operator==(const Screen&, const Screen&) = default;
};

// A running application, known by its process.
struct RunningApplication {
    std::int32_t processID = 0;
    // The application's name, as window entries give it.
    std::string name;
    // Its reverse-DNS identifier; empty when it has none.
    std::optional<std::string> bundleIdentifier;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// The window server, its screens and its applications. Implemented over X11 by X11WindowServer
// and by a fake in tests. Every call belongs to the main thread; nothing fails loudly: what
// cannot be read is left out.
class WindowServer {
public:
    using ActivationHandler = std::function<void(const RunningApplication&)>;

    virtual ~WindowServer() = default;

    // The windows the options select, front to back; none when the window list itself is
    // unavailable. `relativeTo` is the window of `includingWindow` and otherwise ignored.
    [[nodiscard]] virtual std::optional<std::vector<WindowInfo>> windowList(
        std::uint32_t options, std::uint32_t relativeTo) = 0;

    // The screens, the main display first; may be empty.
    [[nodiscard]] virtual std::vector<Screen> screens() = 0;
    // The main display's bounds in global coordinates; a zero rectangle when there is none.
    [[nodiscard]] virtual Rect mainDisplayBounds() = 0;

    // The process of the application the user is working in now (the owner of the active
    // window); none when no application is active.
    [[nodiscard]] virtual std::optional<std::int32_t> menuBarOwningApplication() = 0;
    // The running application of a process; none when it shows no window at all.
    [[nodiscard]] virtual std::optional<RunningApplication> runningApplication(
        std::int32_t processID) = 0;
    // The running applications with this bundle identifier; may be empty.
    [[nodiscard]] virtual std::vector<RunningApplication> runningApplications(
        const std::string& bundleIdentifier) = 0;
    // Whether the application has terminated (it no longer has any window).
    [[nodiscard]] virtual bool isTerminated(const RunningApplication& application) = 0;
    // Whether the application is hidden (every window it has is iconified).
    [[nodiscard]] virtual bool isHidden(const RunningApplication& application) = 0;

    // Calls `handler` on the main thread each time another application becomes active. An empty
    // handler removes the registration. One handler at a time.
    virtual void setActivationHandler(ActivationHandler handler) = 0;
};

}  // namespace orvane
