// SwayWindowReader.cpp: GET_TREE and GET_OUTPUTS read on demand, window focus events followed.
#include "WindowSystem/sway/SwayWindowReader.h"

#include <algorithm>

namespace orvane::sway {

// A process ID of 0 or less and an empty name count as unknown: those fields keep DesktopWindow's
// defaults.
DesktopWindow desktopWindowOf(const SwayWindow& window) {
    DesktopWindow desktop;
    desktop.id = window.id;
    if (window.processID > 0) {
        desktop.processID = window.processID;
    }
    if (!window.appName.empty()) {
        desktop.appName = window.appName;
    }
    desktop.frame = window.frame;
    desktop.elsewhere = !window.visible;
    return desktop;
}

// Either both connections stand or the caller gets the error of the one that failed; a reader with
// requests but no events is never handed out.
std::expected<std::unique_ptr<SwayWindowReader>, SystemError> SwayWindowReader::open(
    std::string_view socketPath, std::int32_t ownProcessID) {
    auto requests = SwayConnection::open(socketPath);
    if (!requests) {
        return std::unexpected(requests.error());
    }
    auto events = SwayConnection::subscribed(socketPath, {"window"});
    if (!events) {
        return std::unexpected(events.error());
    }
    std::unique_ptr<SwayWindowReader> reader(
        new SwayWindowReader(std::move(*requests), std::move(*events), ownProcessID));
    // Called once the reader owns both connections and the subscription is in place.
    reader->follow();
    return reader;
}

SwayWindowReader::SwayWindowReader(SwayConnection requests, SwayConnection events, std::int32_t own)
    : DesktopWindowReader(own), m_requests(std::move(requests)), m_events(std::move(events)) {}

// None means the request failed, while an empty list means sway answered with no views; callers
// pass that difference on. Nothing is cached, so each call is a round trip to sway.
std::optional<std::vector<SwayWindow>> SwayWindowReader::views() {
    auto tree = m_requests.request(Request::getTree);
    if (!tree) {
        return std::nullopt;
    }
    return windowsOf(*tree);
}

std::optional<std::vector<DesktopWindow>> SwayWindowReader::windows() {
    const auto all = views();
    if (!all) {
        return std::nullopt;
    }
    std::vector<DesktopWindow> listed;
    listed.reserve(all->size());
    for (const SwayWindow& window : *all) {
        listed.push_back(desktopWindowOf(window));
    }
    return listed;
}

// None both when the window is gone and when sway did not answer.
std::optional<DesktopWindow> SwayWindowReader::readWindow(std::uint32_t id) {
    const auto all = views();
    const auto found = all ? windowWithId(*all, id) : std::nullopt;
    return found ? std::optional(desktopWindowOf(*found)) : std::nullopt;
}

std::vector<DesktopMonitor> SwayWindowReader::monitors() {
    auto outputs = m_requests.request(Request::getOutputs);
    if (!outputs) {
        return {};
    }
    // When this second request fails, no monitors are reported at all, rather than monitors whose
    // work area wrongly covers the bars.
    auto workspaces = m_requests.request(Request::getWorkspaces);
    if (!workspaces) {
        return {};
    }
    std::vector<DesktopMonitor> result;
    for (const Display& display : displaysOf(*outputs, *workspaces)) {
        result.push_back({display.id, display.frame, display.usableFrame, false});
    }
    return result;
}

// Has a side effect: pending focus events are reported through activated() before the tree is
// read. None when the request fails or no view with a known process has the focus, as on an empty
// workspace.
std::optional<std::int32_t> SwayWindowReader::activeProcess() {
    // Focus changes that have arrived count first, even when the event loop has not passed
    // them on yet.
    handleEvents();
    const auto all = views();
    if (!all) {
        return std::nullopt;
    }
    for (const SwayWindow& window : *all) {
        if (window.focused && window.processID > 0) {
            return window.processID;
        }
    }
    return std::nullopt;
}

void SwayWindowReader::handleEvents() {
    for (const Event& event : m_events.takeEvents()) {
        // `is_object()` must precede `value()`, which throws on other json types. Other window
        // changes, such as a new title, are dropped here.
        if (event.type != EventType::window || !event.payload.is_object() ||
            event.payload.value("change", std::string()) != "focus") {
            continue;
        }
        // A missing container becomes a null json, which the next check turns away. Events are
        // passed on in order of arrival, without comparing a process with the one before it.
        const auto container = event.payload.value("container", nlohmann::json());
        if (container.is_object() && container.contains("pid") &&
            container["pid"].is_number_integer()) {
            activated(container["pid"].get<std::int32_t>());
        }
    }
}

}  // namespace orvane::sway
