// DesktopWindowReader.cpp: choosing the front-most window and making displays of monitors.
#include "WindowSystem/DesktopWindowReader.h"

#include <algorithm>

namespace orvane {
namespace {

// Picks the window a layout acts on and turns monitors into displays, from facts a back end
// supplies through virtual calls. The back end feeds `m_recent` through follow() and activated(),
// newest first. frontmostWindow() takes one window list, lets userApplication() choose a process
// from the active one or that history, then returns that process's first candidate window.
bool hasWindow(const std::vector<DesktopWindow>& listed, std::int32_t processID) {
    return std::ranges::any_of(listed,
                               [&](const DesktopWindow& w) { return w.processID == processID; });
}

// Every window of the process is minimized (and it has one).
bool isHidden(const std::vector<DesktopWindow>& listed, std::int32_t processID) {
    // all_of is also true when no window belongs to the process, so hasWindow() must rule that
    // case out.
    return hasWindow(listed, processID) && std::ranges::all_of(listed, [&](const DesktopWindow& w) {
               return w.processID != processID || w.minimized;
           });
}

// `inner` kept inside `outer`; zero width or height where it leaves nothing.
Rect keptInside(const Rect& inner, const Rect& outer) {
    const double left = std::clamp(inner.minX(), outer.minX(), outer.maxX());
    // Each far edge is clamped from the near edge already found, so sizes never go negative: an
    // area spanning x 2000 to 2500 in a frame ending at 1920 gets left 1920, right 1920, width 0.
    const double top = std::clamp(inner.minY(), outer.minY(), outer.maxY());
    const double right = std::clamp(inner.maxX(), left, outer.maxX());
    const double bottom = std::clamp(inner.maxY(), top, outer.maxY());
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::optional<WindowSnapshot> DesktopWindowReader::snapshot(const DesktopWindow& window) {
    if (!window.processID || !window.appName) {
        return std::nullopt;
    }
    return WindowSnapshot{window.id, *window.processID, *window.appName, window.frame};
}

bool DesktopWindowReader::isCandidate(const DesktopWindow& window) {
    // Callers dereference `processID` without a check once this returns true.
    return window.ordinary && !window.transparent && !window.minimized && !window.elsewhere &&
           window.processID && window.appName;
}

void DesktopWindowReader::follow() {
    // A failed listing counts as empty, which leaves the history unseeded.
    const auto listed = windows().value_or(std::vector<DesktopWindow>{});
    if (const auto active = activeProcess();
        active && *active != m_own && hasWindow(listed, *active)) {
        m_recent.push_back(*active);
        return;
    }
    for (const DesktopWindow& w : listed) {
        if (isCandidate(w) && *w.processID != m_own) {
            m_recent.push_back(*w.processID);
            return;
        }
    }
}

void DesktopWindowReader::activated(std::int32_t processID) {
    if (processID == m_own) {
        return;
    }
    const auto listed = windows();
    // A process that shows no window is no application to come back to.
    if (!listed || !hasWindow(*listed, processID)) {
        return;
    }
    // Dropping the process's old entry keeps the list free of duplicates, and windowless processes
    // go too: with 9 windowless, [7, 5, 9] becomes [5, 7] when 5 is activated.
    std::erase_if(m_recent, [&](std::int32_t known) {
        return known == processID || !hasWindow(*listed, known);
    });
    m_recent.insert(m_recent.begin(), processID);
}

std::optional<std::int32_t> DesktopWindowReader::userApplication(
    const std::vector<DesktopWindow>& listed) {
    // Returned even if it has no listed window; frontmostWindow() then gives none instead of
    // falling back to the history.
    if (const auto active = activeProcess(); active && *active != m_own) {
        return active;
    }
    for (std::int32_t application : m_recent) {
        // Hidden applications are skipped but stay in the history, so they count again once
        // restored.
        if (hasWindow(listed, application) && !isHidden(listed, application)) {
            return application;
        }
    }
    return std::nullopt;
}

std::optional<WindowSnapshot> DesktopWindowReader::frontmostWindow() {
    const auto listed = windows();
    if (!listed) {
        return std::nullopt;
    }
    const auto target = userApplication(*listed);
    if (!target) {
        return std::nullopt;
    }
    // The list runs front to back, so the first match is the front-most.
    for (const DesktopWindow& w : *listed) {
        if (isCandidate(w) && *w.processID == *target) {
            return snapshot(w);
        }
    }
    return std::nullopt;
}

std::optional<WindowSnapshot> DesktopWindowReader::window(std::uint32_t number) {
    const auto found = readWindow(number);
    return found ? snapshot(*found) : std::nullopt;
}

std::vector<Display> DesktopWindowReader::displays() {
    std::vector<DesktopMonitor> all = monitors();
    auto main = std::ranges::find_if(
        all, [](const DesktopMonitor& m) { return m.frame.x == 0 && m.frame.y == 0; });
    if (main == all.end()) {
        main = std::ranges::find_if(all, &DesktopMonitor::primary);
    }
    if (main != all.end()) {
        // Rotating keeps the other monitors in order: [A, B, C] with C as main becomes [C, A, B].
        std::rotate(all.begin(), main, main + 1);
    }
    std::vector<Display> result;
    result.reserve(all.size());
    for (const DesktopMonitor& m : all) {
        result.push_back(Display{m.id, m.frame, keptInside(m.workArea, m.frame)});
    }
    return result;
}

}  // namespace orvane
