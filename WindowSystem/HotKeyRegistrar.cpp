// HotKeyRegistrar.cpp: registering bindings in order and mapping presses to commands.
#include "WindowSystem/HotKeyRegistrar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace orvane {

void HotKeyRegistrar::releaseAll() {
    for (const auto& [keys, command] : m_held) {
        release(keys);
    }
    m_held.clear();
}

std::unordered_map<KeyCommand, KeyRegistrationError> HotKeyRegistrar::registerBindings(
    const std::vector<KeyBinding>& bindings) {
    releaseAll();
    std::unordered_map<KeyCommand, KeyRegistrationError> result;
    if (bindings.empty()) {
        return result;
    }
    if (const auto status = unavailable()) {
        for (const KeyBinding& binding : bindings) {
            result.insert_or_assign(binding.command, KeyRegistrationError::failed(*status));
        }
        return result;
    }
    for (const KeyBinding& binding : bindings) {
        // A desktop may let a process grab a combination it holds already; as a shortcut that
        // is a clash.
        if (std::ranges::find(m_held, binding.keys, &decltype(m_held)::value_type::first) !=
            m_held.end()) {
            result.insert_or_assign(binding.command, KeyRegistrationError::alreadyInUse());
        } else if (auto grabbed = grab(binding.keys); grabbed) {
            m_held.emplace_back(binding.keys, binding.command);
        } else {
            result.insert_or_assign(binding.command, grabbed.error());
        }
    }
    return result;
}

void HotKeyRegistrar::pressed(const KeyCombination& keys) {
    if (std::this_thread::get_id() != m_mainThread) {
        std::fputs("orvane: a hot-key press was delivered off the main thread\n", stderr);
        std::abort();
    }
    const auto found = std::ranges::find(m_held, keys, &decltype(m_held)::value_type::first);
    if (found == m_held.end() || !m_onPress) {
        return;
    }
    // Copies, so that the handler may replace onPress or re-register while it runs.
    const KeyCommand command = found->second;
    const PressHandler handler = m_onPress;
    handler(command);
}

}  // namespace orvane
