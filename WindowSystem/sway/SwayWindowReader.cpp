// SwayWindowReader.cpp: GET_TREE and GET_OUTPUTS read on demand, window focus events followed.
#include "WindowSystem/sway/SwayWindowReader.h"

#include <algorithm>

namespace orvane::sway {

namespace {
// The most windows the reader recalls; older ones fall off.
constexpr std::size_t recentLimit = 64;
}  // namespace

WindowSnapshot snapshotOf(const SwayWindow& window) {
    return WindowSnapshot{window.id, window.processID, window.appName, window.frame};
}

std::expected<std::unique_ptr<SwayWindowReader>, SystemError> SwayWindowReader::open(
    std::int32_t ownProcessID, std::string_view socketPath) {
    auto requests = SwayConnection::open(socketPath);
    if (!requests) {
        return std::unexpected(requests.error());
    }
    auto events = SwayConnection::open(socketPath);
    if (!events) {
        return std::unexpected(events.error());
    }
    if (auto subscribed = events->subscribe({"window"}); !subscribed) {
        return std::unexpected(subscribed.error());
    }
    std::unique_ptr<SwayWindowReader> reader(
        new SwayWindowReader(std::move(*requests), std::move(*events), ownProcessID));
    for (const SwayWindow& window : reader->windows()) {
        if (window.focused) {
            reader->focused(window.id, window.processID);
        }
    }
    return reader;
}

SwayWindowReader::SwayWindowReader(SwayConnection requests, SwayConnection events, std::int32_t own)
    : m_requests(std::move(requests)), m_events(std::move(events)), m_own(own) {}

std::vector<SwayWindow> SwayWindowReader::windows() {
    auto tree = m_requests.request(Request::getTree);
    return tree ? windowsOf(*tree) : std::vector<SwayWindow>{};
}

void SwayWindowReader::focused(std::uint32_t id, std::int32_t processID) {
    if (processID == m_own) {
        return;
    }
    std::erase(m_recent, id);
    m_recent.insert(m_recent.begin(), id);
    if (m_recent.size() > recentLimit) {
        m_recent.pop_back();
    }
}

void SwayWindowReader::handleEvents() {
    for (const Event& event : m_events.takeEvents()) {
        if (event.type != EventType::window || !event.payload.is_object()) {
            continue;
        }
        const auto& change = event.payload.value("change", std::string());
        const auto& container = event.payload.value("container", nlohmann::json());
        const auto id = idOf(container);
        if (!id) {
            continue;
        }
        if (change == "focus") {
            focused(*id, container.value("pid", 0));
        } else if (change == "close") {
            std::erase(m_recent, *id);
        }
    }
}

std::vector<Display> SwayWindowReader::displays() {
    auto outputs = m_requests.request(Request::getOutputs);
    if (!outputs) {
        return {};
    }
    auto workspaces = m_requests.request(Request::getWorkspaces);
    if (!workspaces) {
        return {};
    }
    return displaysOf(*outputs, *workspaces);
}

std::optional<WindowSnapshot> SwayWindowReader::frontmostWindow() {
    // Focus events that have arrived count, even when the event loop has not passed them on.
    handleEvents();
    const std::vector<SwayWindow> all = windows();
    for (const SwayWindow& window : all) {
        if (window.focused && window.processID != m_own) {
            return snapshotOf(window);
        }
    }
    for (const std::uint32_t id : m_recent) {
        const auto window = windowWithId(all, id);
        if (window && window->visible && window->processID != m_own) {
            return snapshotOf(*window);
        }
    }
    return std::nullopt;
}

std::optional<WindowSnapshot> SwayWindowReader::window(std::uint32_t number) {
    const auto found = windowWithId(windows(), number);
    return found ? std::optional(snapshotOf(*found)) : std::nullopt;
}

}  // namespace orvane::sway
