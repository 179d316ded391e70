// DesktopWindowReader.h: the window reader: displays, the frontmost window of another
// application, and any window read again by number.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "WindowSystem/WindowServer.h"
#include "model/Display.h"
#include "model/WindowReader.h"
#include "model/WindowSnapshot.h"

namespace orvane {

// Reads the window server's window list and screens. Never picks a window of its own process:
// while one of Orvane's own windows is active it falls back on the applications activated most
// recently before, which it follows through the server's activation events.
//
// Main thread only. REQUIRES: `server` outlives the reader.
class DesktopWindowReader final : public WindowReader {
public:
    // Seeds the recent applications with the active application (or, when that is this process
    // or none, the owner of the frontmost visible window) and starts following activations.
    // `ownProcessID` is the process whose windows are never picked.
    explicit DesktopWindowReader(WindowServer& server, std::int32_t ownProcessID = getpid());
    // Stops following activations.
    ~DesktopWindowReader() override;
    DesktopWindowReader(const DesktopWindowReader&) = delete;
    DesktopWindowReader& operator=(const DesktopWindowReader&) = delete;

    // Each screen with a number, in the server's order (main display first), in global
    // coordinates; a usable area never reaches under a menu-bar window taller than the space
    // the screen leaves for it. Empty when there are no screens.
    [[nodiscard]] std::vector<Display> displays() override;
    // The frontmost normal, not fully transparent, on-screen window of the active application,
    // or of the most recently activated one that is neither terminated nor hidden while this
    // process is active; none when that application has no such window or there is none.
    [[nodiscard]] std::optional<WindowSnapshot> frontmostWindow() override;
    // The window with this number, whatever its level, opacity or state; none when it no longer
    // exists or its information is incomplete.
    [[nodiscard]] std::optional<WindowSnapshot> window(std::uint32_t number) override;

    // Other applications, most recently activated first, no process twice; terminated ones may
    // linger until the next activation.
    [[nodiscard]] const std::vector<RunningApplication>& recentApplications() const {
        return m_recent;
    }

private:
    // One row of the window list with every field the reader needs.
    struct Entry {
        WindowSnapshot snapshot;
        std::int32_t layer = 0;
        double alpha = 0;
    };

    [[nodiscard]] std::optional<std::int32_t> userApplication(
        std::optional<std::int32_t> menuBarOwner);
    [[nodiscard]] std::vector<Entry> windows(std::uint32_t options, std::uint32_t relativeTo);
    [[nodiscard]] std::vector<Entry> visibleWindows();
    void activated(const RunningApplication& application);

    WindowServer& m_server;
    std::vector<RunningApplication> m_recent;
    std::int32_t m_own;
};

}  // namespace orvane
