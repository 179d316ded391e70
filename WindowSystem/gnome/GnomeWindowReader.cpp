// GnomeWindowReader.cpp: the extension's answers turned into the model's displays and windows.
#include "WindowSystem/gnome/GnomeWindowReader.h"

namespace orvane::gnome {

std::uint32_t WindowNumbers::number(std::uint64_t id) {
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

WindowSnapshot GnomeWindowReader::snapshot(const ShellWindow& window) {
    return {m_numbers.number(window.id), window.processID, window.app, window.frame};
}

std::vector<Display> GnomeWindowReader::displays() {
    std::vector<Display> displays;
    if (auto monitors = m_extension.monitors()) {
        for (const auto& monitor : *monitors) {
            displays.push_back({monitor.index, monitor.geometry, monitor.workArea});
        }
    }
    return displays;
}

std::optional<WindowSnapshot> GnomeWindowReader::frontmostWindow() {
    auto focused = m_extension.focusedWindow();
    if (!focused || !*focused) {
        return std::nullopt;
    }
    if ((*focused)->processID != m_own) {
        return snapshot(**focused);
    }
    auto windows = m_extension.windows();
    if (!windows) {
        return std::nullopt;
    }
    for (const auto& window : *windows) {
        if (window.processID != m_own) {
            return snapshot(window);
        }
    }
    return std::nullopt;
}

std::optional<WindowSnapshot> GnomeWindowReader::window(std::uint32_t number) {
    const auto id = m_numbers.id(number);
    if (!id) {
        return std::nullopt;
    }
    auto found = m_extension.window(*id);
    if (!found || !*found) {
        return std::nullopt;
    }
    return snapshot(**found);
}

}  // namespace orvane::gnome
