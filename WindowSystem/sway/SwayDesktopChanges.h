// SwayDesktopChanges.h: a watch of sway for another focused window or another workspace.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <set>
#include <string>

#include "WindowSystem/DesktopChanges.h"
#include "WindowSystem/sway/SwayConnection.h"
#include "model/SystemError.h"

namespace orvane::sway {

// DesktopChanges on sway, on a connection of its own subscribed to window and workspace
// events: another workspace is shown once a workspace `focus` event names one that no output
// showed at the start (the focus moving to the workspace another output shows, as a drag on the
// overlay there does, is no other desktop); a window `focus` event tells the process of the
// window focused.
class SwayDesktopChanges final : public DesktopChanges {
public:
    // Connects to `socketPath` ($SWAYSOCK when empty), reads the focused workspace and
    // subscribes.
    [[nodiscard]] static std::expected<std::unique_ptr<SwayDesktopChanges>, SystemError> open(
        std::string_view socketPath = {});

    [[nodiscard]] int fileDescriptor() const override { return m_events.fileDescriptor(); }
    [[nodiscard]] Changes take() override;

private:
    SwayDesktopChanges(SwayConnection events, std::set<std::string> visible)
        : m_events(std::move(events)), m_visible(std::move(visible)) {}

    SwayConnection m_events;
    // The workspaces the outputs showed when the watch began.
    std::set<std::string> m_visible;
    bool m_otherWorkspace = false;
};

}  // namespace orvane::sway
