// DesktopWindowReader.h: the window reader's rules, shared by every desktop back end: which
// window a layout acts on and what each display offers. A back end supplies the facts.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Display.h"
#include "model/WindowReader.h"
#include "model/WindowSnapshot.h"

namespace orvane {

// One top-level window as the desktop tells it, in global coordinates (origin at the top-left
// corner of the display at the origin, y growing downward). `processID` and `appName` are empty
// when the desktop does not tell them.
struct DesktopWindow {
    // The desktop's own id of the window, which the move step finds it by as well.
    std::uint32_t id = 0;
    std::optional<std::int32_t> processID;
    std::optional<std::string> appName;
    // Its frame, decorations included.
    Rect frame;
    // An ordinary application window: not a dialog, utility window, toolbar, menu, dock, splash
    // screen, notification or the desktop's background.
    bool ordinary = true;
    // Drawn fully transparent.
    bool transparent = false;
    // Minimized (iconified).
    bool minimized = false;
    // On another virtual desktop or workspace than the one shown.
    bool elsewhere = false;

    friend bool operator==(const DesktopWindow&, const DesktopWindow&) = default;
};

// One monitor as the desktop tells it, in global coordinates.
struct DesktopMonitor {
    // An id that stays the same while the monitor stays connected.
    std::uint32_t id = 0;
    Rect frame;
    // The part the desktop leaves to windows: without its panels, docks and bars.
    Rect workArea;
    // The desktop's primary monitor.
    bool primary = false;

    friend bool operator==(const DesktopMonitor&, const DesktopMonitor&) = default;
};

// The WindowReader every back end shares. The rules:
// - the front-most window is the front-most shown (neither minimized nor on another desktop),
//   ordinary, not fully transparent window, with a process and an application name, of the
//   active application; Orvane's own windows are never picked: while one of them is active the
//   application activated most recently before that still has a window that is not minimized
//   counts (it follows activations() for that);
// - a window read again by id is given whatever its kind, state or opacity, as long as the
//   desktop tells its process and application;
// - displays are the monitors, the one at the origin of the global coordinates first (else the
//   primary one, else the desktop's first), each usable in its work area kept inside its frame.
// A window that lies on no display is the planner's to handle (LayoutPlanner): the reader hands
// frames on as they are.
//
// A back end derives from it, supplies the facts below and calls activated() as the active
// application changes, and follow() once at the end of its construction. Main thread only.
class DesktopWindowReader : public WindowReader {
public:
    ~DesktopWindowReader() override = default;
    DesktopWindowReader(const DesktopWindowReader&) = delete;
    DesktopWindowReader& operator=(const DesktopWindowReader&) = delete;

    [[nodiscard]] std::vector<Display> displays() final;
    [[nodiscard]] std::optional<WindowSnapshot> frontmostWindow() final;
    [[nodiscard]] std::optional<WindowSnapshot> window(std::uint32_t number) final;

    // Other applications' processes, most recently activated first, none twice; those that have
    // ended may linger until the next activation.
    [[nodiscard]] const std::vector<std::int32_t>& recentApplications() const { return m_recent; }

protected:
    // `ownProcessID` is the process whose windows are never picked.
    explicit DesktopWindowReader(std::int32_t ownProcessID = getpid()) : m_own(ownProcessID) {}

    // The desktop's top-level application windows, front to back, whatever their state; none
    // when the desktop cannot list them now.
    [[nodiscard]] virtual std::optional<std::vector<DesktopWindow>> windows() = 0;
    // One window by id, whatever its state; none when it no longer exists.
    [[nodiscard]] virtual std::optional<DesktopWindow> readWindow(std::uint32_t id) = 0;
    // The monitors; may be empty.
    [[nodiscard]] virtual std::vector<DesktopMonitor> monitors() = 0;
    // The process of the active window now; none when no window is active or it has none.
    [[nodiscard]] virtual std::optional<std::int32_t> activeProcess() = 0;

    // Seeds the recent applications with the active one (or, when that is Orvane or none, the
    // owner of the front-most shown window). The back end calls it once it can answer.
    void follow();
    // The active application became `processID`.
    void activated(std::int32_t processID);

private:
    // A window's snapshot; none when the desktop does not tell its process or application.
    [[nodiscard]] static std::optional<WindowSnapshot> snapshot(const DesktopWindow& window);
    // Whether a window can be the front-most one.
    [[nodiscard]] static bool isCandidate(const DesktopWindow& window);
    [[nodiscard]] std::optional<std::int32_t> userApplication(
        const std::vector<DesktopWindow>& listed);

    std::vector<std::int32_t> m_recent;
    std::int32_t m_own;
};

}  // namespace orvane
