// SwayWindowReader.h: the window reader on sway: the focused window and the outputs, over IPC.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "WindowSystem/sway/SwayConnection.h"
#include "WindowSystem/sway/SwayTree.h"
#include "model/Display.h"
#include "model/SystemError.h"
#include "model/WindowReader.h"
#include "model/WindowSnapshot.h"

namespace orvane::sway {

// Reads windows from GET_TREE and displays from GET_OUTPUTS, Wayland-native and XWayland
// windows alike, on a connection of its own; follows the focus through `window` events on a
// second one. A window's number is its container id; its frame is what SwayWindow says.
//
// Never picks a window of its own process: while one of Orvane's windows has the focus (or an
// empty workspace has it), the window is the one focused most recently before that is still
// shown. Presses, reads and events all on the main thread: the application calls handleEvents()
// when fileDescriptor() becomes readable.
class SwayWindowReader final : public WindowReader {
public:
    // Connects twice to `socketPath` ($SWAYSOCK when empty) and subscribes to window events;
    // the focused window, when not this process's, is the first one recalled.
    [[nodiscard]] static std::expected<std::unique_ptr<SwayWindowReader>, SystemError> open(
        std::int32_t ownProcessID = getpid(), std::string_view socketPath = {});

    // Each active output with its container id, in sway's order; empty when sway does not
    // answer.
    [[nodiscard]] std::vector<Display> displays() override;
    // The focused window when it is another process's, else the most recently focused other
    // window that is still shown; none when there is none or sway does not answer.
    [[nodiscard]] std::optional<WindowSnapshot> frontmostWindow() override;
    // The window with this container id wherever it is; none when it is gone.
    [[nodiscard]] std::optional<WindowSnapshot> window(std::uint32_t number) override;

    // The event connection's socket; -1 once sway has closed it.
    [[nodiscard]] int fileDescriptor() const { return m_events.fileDescriptor(); }
    // Takes the focus changes that have arrived. Never blocks.
    void handleEvents();

    // The container ids of other processes' windows, most recently focused first.
    [[nodiscard]] const std::vector<std::uint32_t>& recentWindows() const { return m_recent; }

private:
    SwayWindowReader(SwayConnection requests, SwayConnection events, std::int32_t own);
    [[nodiscard]] std::vector<SwayWindow> windows();
    void focused(std::uint32_t id, std::int32_t processID);

    SwayConnection m_requests;
    SwayConnection m_events;
    std::int32_t m_own;
    std::vector<std::uint32_t> m_recent;
};

// The snapshot the model keeps of a window.
[[nodiscard]] WindowSnapshot snapshotOf(const SwayWindow& window);

}  // namespace orvane::sway
