// GnomeWindowReader.cpp: the extension's answers as the facts the shared reader works on.
#include "WindowSystem/gnome/GnomeWindowReader.h"

namespace orvane::gnome {

// Turns the extension's answers into the base reader's types. Each 64-bit window id passes through
// WindowNumbers, whose map finds the number of an id and whose vector finds the id of a number;
// the two grow together and nothing is removed. Queries go to the bus afresh, while focus signals
// push the active process to the base class.
std::uint32_t WindowNumbers::number(std::uint64_t id) {
    // The size is read before the id is appended, so the first id gets 1 and sits at index 0. An
    // id already known keeps its number.
    const auto [found, added] =
        m_numbers.try_emplace(id, static_cast<std::uint32_t>(m_ids.size() + 1));
    if (added) {
        m_ids.push_back(id);
    }
    return found->second;
}

std::optional<std::uint64_t> WindowNumbers::id(std::uint32_t number) const {
    if (number == 0 || number > m_ids.size()) {
        return std::nullopt;
    }
    return m_ids[number - 1];
}

GnomeWindowReader::GnomeWindowReader(ShellExtension& extension, std::int32_t ownProcessID)
    : DesktopWindowReader(ownProcessID), m_extension(extension) {
    if (auto slot = m_extension.onFocus([this](const std::optional<ShellWindow>& window) {
            // A focus change to no window, or to one of unknown process, is not passed on.
            if (window && window->processID > 0) {
                activated(window->processID);
            }
        })) {
        m_focus = std::move(*slot);
    }
    follow();
}

DesktopWindow GnomeWindowReader::desktopWindow(const ShellWindow& window) {
    DesktopWindow d;
    d.id = m_numbers.number(window.id);
    if (window.processID > 0) {
        d.processID = window.processID;
    }
    if (!window.app.empty()) {
        d.appName = window.app;
    }
    d.frame = window.frame;
    return d;
}

std::optional<std::vector<DesktopWindow>> GnomeWindowReader::windows() {
    auto listed = m_extension.windows();
    if (!listed) {
        return std::nullopt;
    }
    std::vector<DesktopWindow> windows;
    for (const auto& window : *listed) {
        windows.push_back(desktopWindow(window));
    }
    return windows;
}

std::optional<DesktopWindow> GnomeWindowReader::readWindow(std::uint32_t id) {
    const auto shellId = m_numbers.id(id);
    if (!shellId) {
        return std::nullopt;
    }
    auto found = m_extension.window(*shellId);
    // Two layers: the call failed, or it succeeded and the window is gone.
    if (!found || !*found) {
        return std::nullopt;
    }
    return desktopWindow(**found);
}

std::vector<DesktopMonitor> GnomeWindowReader::monitors() {
    std::vector<DesktopMonitor> monitors;
    if (auto listed = m_extension.monitors()) {
        for (const auto& monitor : *listed) {
            // The last field is true for the first monitor alone, because the list is still empty
            // when it is evaluated.
            monitors.push_back(
                {monitor.index, monitor.geometry, monitor.workArea, monitors.empty()});
        }
    }
    return monitors;
}

std::optional<std::int32_t> GnomeWindowReader::activeProcess() {
    auto focused = m_extension.focusedWindow();
    if (!focused || !*focused || (*focused)->processID <= 0) {
        return std::nullopt;
    }
    return (*focused)->processID;
}

}  // namespace orvane::gnome
