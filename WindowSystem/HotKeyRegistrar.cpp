// HotKeyRegistrar.cpp: registering bindings in order and mapping presses to commands.
#include "WindowSystem/HotKeyRegistrar.h"

#include <cstdio>
#include <cstdlib>

namespace orvane {

HotKeyRegistrar::HotKeyRegistrar(HotKeyEvents& events)
    : m_events(events), m_mainThread(std::this_thread::get_id()) {}

HotKeyRegistrar::~HotKeyRegistrar() {
    unregisterAll();
    if (m_handler) {
        (void)m_events.removeHandler(*m_handler);
    }
    m_onPress = nullptr;
}

std::uint32_t HotKeyRegistrar::modifierMask(KeyCombination::Modifiers modifiers) {
    using M = KeyCombination::Modifiers;
    std::uint32_t mask = 0;
    if (modifiers.contains(M::control())) {
        mask |= HotKeyModifier::controlKey;
    }
    if (modifiers.contains(M::option())) {
        mask |= HotKeyModifier::optionKey;
    }
    if (modifiers.contains(M::shift())) {
        mask |= HotKeyModifier::shiftKey;
    }
    if (modifiers.contains(M::command())) {
        mask |= HotKeyModifier::cmdKey;
    }
    return mask;
}

void HotKeyRegistrar::unregisterAll() {
    for (HotKeyRef hotKey : m_registered) {
        (void)m_events.unregisterHotKey(hotKey);
    }
    m_registered.clear();
    m_commands.clear();
}

std::int32_t HotKeyRegistrar::installHandler() {
    auto installed =
        m_events.installHandler([this](const HotKeyEvent& event) { return handlePress(event); });
    if (!installed) {
        return installed.error();
    }
    m_handler = *installed;
    return HotKeyStatus::noErr;
}

std::unordered_map<KeyCommand, KeyRegistrationError> HotKeyRegistrar::registerBindings(
    const std::vector<KeyBinding>& bindings) {
    unregisterAll();
    std::unordered_map<KeyCommand, KeyRegistrationError> result;
    if (bindings.empty()) {
        return result;
    }
    if (!m_handler) {
        const std::int32_t status = installHandler();
        if (status != HotKeyStatus::noErr) {
            for (const KeyBinding& binding : bindings) {
                result.insert_or_assign(binding.command, KeyRegistrationError::failed(status));
            }
            return result;
        }
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const KeyBinding& binding = bindings[i];
        const auto id = static_cast<std::uint32_t>(i + 1);
        auto registered = m_events.registerHotKey(
            binding.keys.keyCode, modifierMask(binding.keys.modifiers), HotKeyID{signature, id});
        if (registered && *registered != 0) {
            m_registered.push_back(*registered);
            m_commands.insert_or_assign(id, binding.command);
        } else if (!registered && registered.error() == HotKeyStatus::eventHotKeyExistsErr) {
            result.insert_or_assign(binding.command, KeyRegistrationError::alreadyInUse());
        } else {
            result.insert_or_assign(
                binding.command, KeyRegistrationError::failed(registered ? 0 : registered.error()));
        }
    }
    return result;
}

std::int32_t HotKeyRegistrar::handlePress(const HotKeyEvent& event) {
    if (std::this_thread::get_id() != m_mainThread) {
        std::fputs("orvane: a hot-key press was delivered off the main thread\n", stderr);
        std::abort();
    }
    if (!event.hotKeyID || event.hotKeyID->signature != signature) {
        return HotKeyStatus::eventNotHandledErr;
    }
    const auto found = m_commands.find(event.hotKeyID->id);
    if (found == m_commands.end()) {
        return HotKeyStatus::eventNotHandledErr;
    }
    if (m_onPress) {
        // A copy, so that the handler may replace onPress or re-register while it runs.
        const KeyCommand command = found->second;
        const PressHandler handler = m_onPress;
        handler(command);
    }
    return HotKeyStatus::noErr;
}

}  // namespace orvane
