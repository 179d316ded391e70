// SwayWindowReader.h: the window reader of sway (and the desktops that speak its IPC).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "WindowSystem/DesktopWindowReader.h"
#include "WindowSystem/sway/SwayConnection.h"
#include "WindowSystem/sway/SwayTree.h"
#include "model/SystemError.h"

namespace orvane::sway {

// The facts of a sway desktop for DesktopWindowReader's rules, over IPC on a connection of its
// own, Wayland-native and XWayland windows alike:
// - windows are GET_TREE's views in focus order (the focused one first, as sway's focus lists
//   keep them), with the container id as id, the view's process, its app_id or X11 class, and
//   SwayWindow's frame; a window sway does not show now (on a hidden workspace, behind another
//   tab, in the scratchpad) is elsewhere; sway 1.7 tells no window types (every view is
//   ordinary) and minimizes nothing;
// - monitors are GET_OUTPUTS' active outputs with their container ids, each with the rect of
//   its visible workspace (GET_WORKSPACES) as work area, which leaves out swaybar;
// - the active application owns the focused view; a focus change to another process, told by
//   a `window` event on a second connection, is an activation.
//
// Main thread only: the application calls handleEvents() when fileDescriptor() is readable.
class SwayWindowReader final : public DesktopWindowReader {
public:
    // Connects twice to `socketPath` ($SWAYSOCK when empty) and subscribes to window events.
    // `ownProcessID` is the process whose windows are never picked.
    [[nodiscard]] static std::expected<std::unique_ptr<SwayWindowReader>, SystemError> open(
        std::string_view socketPath = {}, std::int32_t ownProcessID = getpid());

    // The event connection's socket; -1 once sway has closed it.
    [[nodiscard]] int fileDescriptor() const { return m_events.fileDescriptor(); }
    // Reports the focus changes to another application that have arrived. Never blocks.
    void handleEvents();

private:
    SwayWindowReader(SwayConnection requests, SwayConnection events, std::int32_t own);

    std::optional<std::vector<DesktopWindow>> windows() override;
    std::optional<DesktopWindow> readWindow(std::uint32_t id) override;
    std::vector<DesktopMonitor> monitors() override;
    std::optional<std::int32_t> activeProcess() override;

    [[nodiscard]] std::optional<std::vector<SwayWindow>> views();

    SwayConnection m_requests;
    SwayConnection m_events;
};

// A view as DesktopWindowReader's rules take it.
[[nodiscard]] DesktopWindow desktopWindowOf(const SwayWindow& window);

}  // namespace orvane::sway
