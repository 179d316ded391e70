// DesktopBackEnd.h: one desktop back end as Orvane and the mover stand-in see it, and the one
// place that chooses it at start.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "WindowSystem/DesktopSession.h"
#include "WindowSystem/FoundWindow.h"
#include "WindowSystem/RequestedMove.h"
#include "model/SystemError.h"

// Adding a back end (WindowSystem/<name>/, for instance sway/):
// 1. Build its WindowReader on DesktopWindowReader (give the desktop's windows, monitors and
//    active process, in global coordinates with the origin at the top left, and call
//    activated() as the active application changes) and its KeyRegistrar on HotKeyRegistrar
//    (grab(), release(), unavailable(), and pressed() for each press); a DesktopChanges watch;
//    and a DesktopSession holding them.
// 2. Write its move step: moveWindows() carries out the mover's request on the desktop, each
//    move on the front-most window of the move's application whose frame equals the move's
//    (as the reader reports it), and waits until the desktop has carried it out; whether each
//    window was found (FoundWindow), or an error text when the desktop cannot be reached.
//    Optionally readyMoveStep(), which does what can be done before the request comes (the
//    stand-in Orvane keeps waiting for the next key press calls it first).
// 3. Define its `<name>::moveStep()` (declared below) beside its move step, with every field of
//    DesktopBackEnd but `open`, and its `<name>::backEnd()` in its folder: the move step's entry
//    with `open`; delete the stand-in definitions of them from DesktopBackEnd.cpp; add its
//    sources to the WindowSystem library (WindowSystem/CMakeLists.txt).
// 4. If its move step talks D-Bus (as KWin's and GNOME's do), the mover stand-in loads it from
//    its bus module instead, so that it loads no bus library on the other desktops: name it in
//    shortcuts/BusMoveStepsModule.cpp and define its stand-in entry as loaded("<name>") in
//    shortcuts/LoadedMoveSteps.cpp. Such a back end must be a Wayland desktop's.
// Nothing else changes: orvane chooses through chooseBackEnd() and the shortcuts stand-in through
// chooseMoveStep(), which follow the same rules, and orvane's Qt platform follows the choice.

namespace orvane {

// Reads one environment variable: its value, none when it is unset.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// A move step: carries out the mover's moves (see above).
using MoveWindows = std::function<std::expected<std::vector<FoundWindow>, std::string>(
    const std::vector<RequestedMove>&)>;

// What one desktop back end provides. A back end that is not built has only its name: `open`
// and `moveWindows` are empty. A move step's entry (moveStep()) lacks `open` alone.
struct DesktopBackEnd {
    // Its value of ORVANE_WINDOW_SYSTEM: "x11", "sway", "kwin" or "gnome".
    std::string_view name;
    // The Qt platform Orvane's own windows use in its sessions ("xcb", "wayland").
    std::string_view qtPlatform;
    // Whether the session is one of this desktop's, from the environment (x11: DISPLAY is set).
    std::function<bool(const Environment&)> detects;
    // Opens the services for this run of Orvane; the failure when the desktop cannot be reached.
    std::function<std::expected<std::unique_ptr<DesktopSession>, SystemError>()> open;
    // The move step of the mover stand-in (see above).
    MoveWindows moveWindows;
    // For a stand-in started ahead of its request: does now what the move step can do before
    // the moves are known (connecting to the desktop, looking up the names it uses) and returns
    // the move step that uses it, so that the request costs only the moves. Empty where nothing
    // is gained; `moveWindows` serves then.
    std::function<MoveWindows()> readyMoveStep;

    [[nodiscard]] bool isBuilt() const { return static_cast<bool>(moveWindows); }
};

// The answer of a move step that tells only whether it found each window: `found` or
// `notFound` for each, or the same error text.
[[nodiscard]] std::expected<std::vector<FoundWindow>, std::string> foundWindows(
    const std::expected<std::vector<bool>, std::string>& found);

// The back end of this session. ORVANE_WINDOW_SYSTEM, when set and not empty, names it (for
// tests, and for a session that is detected wrongly); otherwise the first back end built whose
// detects() holds, Wayland desktops before X11 (whose DISPLAY Xwayland sets in their sessions
// too), and X11 when none does (its opening then fails, and orvane says it needs a graphical
// session). A one-line error text (without "orvane: ") for a name that is none of x11, sway,
// kwin and gnome, and for one that is not built; the caller reports it and ends with status 2.
[[nodiscard]] std::expected<DesktopBackEnd, std::string> chooseBackEnd(
    const Environment& environment);
// The same from the process's environment.
[[nodiscard]] std::expected<DesktopBackEnd, std::string> chooseBackEnd();
// The same choice among the back ends' move steps (moveStep()), for the mover stand-in: it links
// only what the move steps need, none of what a session of Orvane needs (the key registrars'
// keyboard layouts), so that it starts faster; the move steps that talk D-Bus it loads from its
// bus module (shortcuts/BusMoveSteps.h) only when it may need them.
[[nodiscard]] std::expected<DesktopBackEnd, std::string> chooseMoveStep(
    const Environment& environment);
[[nodiscard]] std::expected<DesktopBackEnd, std::string> chooseMoveStep();

// The rules of chooseBackEnd() applied to `backEnds`, in the order detection tries them, X11's
// last.
[[nodiscard]] std::expected<DesktopBackEnd, std::string> chooseAmong(
    std::span<const DesktopBackEnd> backEnds, const Environment& environment);
// The process's environment variables.
[[nodiscard]] Environment processEnvironment();

// The back ends, in the order detection tries them, and their move steps' entries. Each is
// defined in its own folder; one not in this build yet is a named entry without services,
// defined in DesktopBackEnd.cpp.
namespace sway {
[[nodiscard]] DesktopBackEnd backEnd();
[[nodiscard]] DesktopBackEnd moveStep();
}  // namespace sway
namespace kwin {
[[nodiscard]] DesktopBackEnd backEnd();
[[nodiscard]] DesktopBackEnd moveStep();
}  // namespace kwin
namespace gnome {
[[nodiscard]] DesktopBackEnd backEnd();
[[nodiscard]] DesktopBackEnd moveStep();
}  // namespace gnome
namespace x11 {
[[nodiscard]] DesktopBackEnd backEnd();
[[nodiscard]] DesktopBackEnd moveStep();
}  // namespace x11

}  // namespace orvane
