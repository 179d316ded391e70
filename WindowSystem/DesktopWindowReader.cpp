// DesktopWindowReader.cpp: choosing the frontmost window and reading displays.
#include "WindowSystem/DesktopWindowReader.h"

#include <algorithm>
#include <string>

#include "WindowSystem/ScreenCoordinates.h"

namespace orvane {
namespace {

// The process that draws the menu bars; its windows at the main-menu level are the bars.
const std::string menuBarAgent = "com.apple.MenuBarAgent";

}  // namespace

DesktopWindowReader::DesktopWindowReader(WindowServer& server, std::int32_t ownProcessID)
    : m_server(server), m_own(ownProcessID) {
    std::optional<RunningApplication> owner;
    if (auto pid = m_server.menuBarOwningApplication(); pid && *pid != m_own) {
        owner = m_server.runningApplication(*pid);
    }
    if (owner) {
        m_recent.push_back(*owner);
    } else {
        for (const Entry& entry : visibleWindows()) {
            if (entry.snapshot.processID != m_own) {
                if (auto first = m_server.runningApplication(entry.snapshot.processID)) {
                    m_recent.push_back(*first);
                }
                break;
            }
        }
    }
    m_server.setActivationHandler(
        [this](const RunningApplication& application) { activated(application); });
}

DesktopWindowReader::~DesktopWindowReader() {
    m_server.setActivationHandler({});
}

void DesktopWindowReader::activated(const RunningApplication& application) {
    if (application.processID == m_own) {
        return;
    }
    std::erase_if(m_recent, [&](const RunningApplication& known) {
        return known.processID == application.processID || m_server.isTerminated(known);
    });
    m_recent.insert(m_recent.begin(), application);
}

std::vector<DesktopWindowReader::Entry> DesktopWindowReader::windows(std::uint32_t options,
                                                                     std::uint32_t relativeTo) {
    std::vector<Entry> entries;
    const auto list = m_server.windowList(options, relativeTo);
    if (!list) {
        return entries;
    }
    for (const WindowInfo& info : *list) {
        if (!info.number || !info.ownerPID || !info.ownerName || !info.layer || !info.alpha ||
            !info.bounds) {
            continue;
        }
        entries.push_back(
            {WindowSnapshot{*info.number, *info.ownerPID, *info.ownerName, *info.bounds},
             *info.layer, *info.alpha});
    }
    return entries;
}

std::vector<DesktopWindowReader::Entry> DesktopWindowReader::visibleWindows() {
    auto entries =
        windows(WindowListOption::onScreenOnly | WindowListOption::excludeDesktopElements, 0);
    std::erase_if(entries, [](const Entry& entry) {
        return entry.layer != windowLevel(WindowLevelKey::normal) || !(entry.alpha > 0);
    });
    return entries;
}

std::optional<WindowSnapshot> DesktopWindowReader::window(std::uint32_t number) {
    auto entries = windows(WindowListOption::includingWindow, number);
    if (entries.empty()) {
        return std::nullopt;
    }
    return entries.front().snapshot;
}

std::optional<std::int32_t> DesktopWindowReader::userApplication(
    std::optional<std::int32_t> menuBarOwner) {
    if (menuBarOwner && *menuBarOwner != m_own) {
        return menuBarOwner;
    }
    for (const RunningApplication& application : m_recent) {
        if (!m_server.isTerminated(application) && !m_server.isHidden(application)) {
            return application.processID;
        }
    }
    return std::nullopt;
}

std::optional<WindowSnapshot> DesktopWindowReader::frontmostWindow() {
    const auto target = userApplication(m_server.menuBarOwningApplication());
    if (!target) {
        return std::nullopt;
    }
    for (const Entry& entry : visibleWindows()) {
        if (entry.snapshot.processID == *target) {
            return entry.snapshot;
        }
    }
    return std::nullopt;
}

std::vector<Display> DesktopWindowReader::displays() {
    std::vector<std::int32_t> agents;
    for (const RunningApplication& application : m_server.runningApplications(menuBarAgent)) {
        agents.push_back(application.processID);
    }
    std::vector<Rect> bars;
    // Without a menu-bar process there can be no bars, so the full window list is not read.
    if (!agents.empty()) {
        for (const Entry& entry : windows(WindowListOption::all, 0)) {
            if (entry.layer == windowLevel(WindowLevelKey::mainMenu) &&
                std::ranges::find(agents, entry.snapshot.processID) != agents.end()) {
                bars.push_back(entry.snapshot.frame);
            }
        }
    }

    std::vector<Display> result;
    const std::vector<Screen> screens = m_server.screens();
    // The main display's height, read once for the whole list.
    const double mainHeight = screens.empty() ? 0 : m_server.mainDisplayBounds().height;
    for (const Screen& screen : screens) {
        if (!screen.number) {
            continue;
        }
        const Rect frame = ScreenCoordinates::global(screen.frame, mainHeight);
        Rect usable = ScreenCoordinates::global(screen.visibleFrame, mainHeight);
        std::optional<double> bottom;
        for (const Rect& bar : bars) {
            if (bar.minX() == frame.minX() && bar.minY() == frame.minY() &&
                bar.width == frame.width) {
                bottom = std::max(bottom.value_or(bar.maxY()), bar.maxY());
            }
        }
        if (bottom && frame.minY() < usable.minY() && usable.minY() < *bottom &&
            *bottom < usable.maxY()) {
            usable = {usable.minX(), *bottom, usable.width, usable.maxY() - *bottom};
        }
        result.push_back(Display{*screen.number, frame, usable});
    }
    return result;
}

}  // namespace orvane
