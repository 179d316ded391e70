// GnomeKeyRegistrar.cpp: bindings to accelerators and back.
#include "WindowSystem/gnome/GnomeKeyRegistrar.h"

#include <charconv>

#include "WindowSystem/KeyCodes.h"

namespace orvane::gnome {

GnomeKeyRegistrar::~GnomeKeyRegistrar() {
    ungrabAll();
}

std::optional<std::string> GnomeKeyRegistrar::accelerator(const KeyCombination& keys) {
    const auto keycode = KeyCodes::xKeycode(keys.keyCode);
    if (!keycode) {
        return std::nullopt;
    }
    using M = KeyCombination::Modifiers;
    std::string text;
    if (keys.modifiers.contains(M::control())) {
        text += "<Control>";
    }
    if (keys.modifiers.contains(M::option())) {
        text += "<Alt>";
    }
    if (keys.modifiers.contains(M::shift())) {
        text += "<Shift>";
    }
    if (keys.modifiers.contains(M::command())) {
        text += "<Super>";
    }
    char hex[8];
    const auto end = std::to_chars(hex, hex + sizeof hex, *keycode, 16).ptr;
    return text + "0x" + std::string(hex, end);
}

void GnomeKeyRegistrar::ungrabAll() {
    for (const auto& [action, command] : m_commands) {
        (void)m_extension.ungrabAccelerator(action);
    }
    m_commands.clear();
}

std::unordered_map<KeyCommand, KeyRegistrationError> GnomeKeyRegistrar::registerBindings(
    const std::vector<KeyBinding>& bindings) {
    ungrabAll();
    std::unordered_map<KeyCommand, KeyRegistrationError> result;
    if (!bindings.empty() && !m_presses.isActive()) {
        if (auto slot = m_extension.onAccelerator([this](std::uint32_t a) { pressed(a); })) {
            m_presses = std::move(*slot);
        }
    }
    for (const KeyBinding& binding : bindings) {
        const auto text = accelerator(binding.keys);
        if (!text) {
            result.insert_or_assign(binding.command, KeyRegistrationError::failed(noSuchKey));
            continue;
        }
        const auto action = m_extension.grabAccelerator(*text);
        if (!action || !m_presses.isActive()) {
            result.insert_or_assign(binding.command, KeyRegistrationError::failed(unreachable));
        } else if (*action == 0) {
            result.insert_or_assign(binding.command, KeyRegistrationError::alreadyInUse());
        } else {
            m_commands.insert_or_assign(*action, binding.command);
        }
    }
    return result;
}

void GnomeKeyRegistrar::pressed(std::uint32_t action) {
    const auto found = m_commands.find(action);
    if (found == m_commands.end() || !m_onPress) {
        return;
    }
    // Copies, so that the handler may replace onPress or register again while it runs.
    const KeyCommand command = found->second;
    const PressHandler handler = m_onPress;
    handler(command);
}

}  // namespace orvane::gnome
