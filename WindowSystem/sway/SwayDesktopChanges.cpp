// SwayDesktopChanges.cpp: GET_WORKSPACES once, then window and workspace events.
#include "WindowSystem/sway/SwayDesktopChanges.h"

#include <set>

namespace orvane::sway {

// Tells from focus events whether a workspace not visible at the start has come up, and which
// process has the focus. open() records the visible workspace names before it subscribes on the
// same connection, and take() compares later events with that fixed set.
std::expected<std::unique_ptr<SwayDesktopChanges>, SystemError> SwayDesktopChanges::open(
    std::string_view socketPath) {
    auto events = SwayConnection::open(socketPath);
    if (!events) {
        return std::unexpected(events.error());
    }
    auto workspaces = events->request(Request::getWorkspaces);
    if (!workspaces) {
        return std::unexpected(workspaces.error());
    }
    std::set<std::string> visible;
    if (workspaces->is_array()) {
        for (const auto& workspace : *workspaces) {
            if (workspace.is_object() && workspace.value("visible", false)) {
                visible.insert(workspace.value("name", std::string()));
            }
        }
    }
    if (auto subscribed = events->subscribe({"window", "workspace"}); !subscribed) {
        return std::unexpected(subscribed.error());
    }
    return std::unique_ptr<SwayDesktopChanges>(
        new SwayDesktopChanges(std::move(*events), std::move(visible)));
}

DesktopChanges::Changes SwayDesktopChanges::take() {
    Changes changes;
    for (const Event& event : m_events.takeEvents()) {
        // Other changes to windows and workspaces, such as a new title, are skipped.
        if (!event.payload.is_object() || event.payload.value("change", std::string()) != "focus") {
            continue;
        }
        if (event.type == EventType::workspace) {
            const auto current = event.payload.value("current", nlohmann::json());
            if (current.is_object()) {
                // With "1" and "2" visible at the start, focus on "3" sets this and focus back on
                // "1" clears it. It is a member, so a take() without new events repeats the last
                // answer.
                m_otherWorkspace = !m_visible.contains(current.value("name", std::string()));
            }
        } else if (event.type == EventType::window) {
            const auto container = event.payload.value("container", nlohmann::json());
            if (container.is_object()) {
                const auto pid = container.value("pid", nlohmann::json());
                // The last focus event of a batch wins; 0 stands for a window without an integer
                // pid.
                changes.activeProcess = pid.is_number_integer() ? pid.get<std::int32_t>() : 0;
            }
        }
    }
    changes.otherDesktop = m_otherWorkspace;
    return changes;
}

}  // namespace orvane::sway
