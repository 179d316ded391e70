// GnomeKeyRegistrar.cpp: combinations to accelerators and the extension's actions back.
#include "WindowSystem/gnome/GnomeKeyRegistrar.h"

#include <algorithm>
#include <charconv>

#include "WindowSystem/KeyCodes.h"

namespace orvane::gnome {

// Keeps a list of grabs, each pairing a combination with the action number the extension gave for
// it, and uses it both ways: release() goes from keys to action, activated() from action back to
// keys. unavailable() sets up the press signal that feeds activated(). The release happens in this
// destructor because m_grabs and the override of release() are gone once the base's destructor
// runs.
GnomeKeyRegistrar::~GnomeKeyRegistrar() {
    releaseAll();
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
    // Eight digits hold any 32-bit value in hex. to_chars writes no terminator, so the string is
    // built up to `end`: keycode 113 gives "71" and the text ends in "0x71".
    char hex[8];
    const auto end = std::to_chars(hex, hex + sizeof hex, *keycode, 16).ptr;
    return text + "0x" + std::string(hex, end);
}

// None means grabs can go ahead. The press signal is subscribed on first need and its slot kept,
// so later calls skip that step; a failed subscription is tried again next time.
std::optional<std::int32_t> GnomeKeyRegistrar::unavailable() {
    if (!m_extension.isPresent()) {
        return unreachable;
    }
    if (!m_presses.isActive()) {
        auto slot = m_extension.onAccelerator([this](std::uint32_t action) { activated(action); });
        if (!slot) {
            return unreachable;
        }
        m_presses = std::move(*slot);
    }
    return std::nullopt;
}

std::expected<void, KeyRegistrationError> GnomeKeyRegistrar::grab(const KeyCombination& keys) {
    const auto text = accelerator(keys);
    if (!text) {
        return std::unexpected(KeyRegistrationError::failed(noSuchKey));
    }
    const auto action = m_extension.grabAccelerator(*text);
    if (!action) {
        return std::unexpected(KeyRegistrationError::failed(unreachable));
    }
    if (*action == 0) {
        return std::unexpected(KeyRegistrationError::alreadyInUse());
    }
    // Recorded only once the extension has given a non-zero action, so a refused combination is
    // never ungrabbed later.
    m_grabs.push_back({keys, *action});
    return {};
}

// Unknown keys are ignored. The entry goes even when the ungrab call fails, as it does if the
// extension has left the bus.
void GnomeKeyRegistrar::release(const KeyCombination& keys) {
    const auto found = std::ranges::find(m_grabs, keys, &Grab::keys);
    if (found != m_grabs.end()) {
        (void)m_extension.ungrabAccelerator(found->action);
        m_grabs.erase(found);
    }
}

// An action that is not in the list, such as one already released, is dropped.
void GnomeKeyRegistrar::activated(std::uint32_t action) {
    const auto found = std::ranges::find(m_grabs, action, &Grab::action);
    if (found != m_grabs.end()) {
        // A copy: the press may register the bindings again, which replaces the grabs.
        const KeyCombination keys = found->keys;
        pressed(keys);
    }
}

}  // namespace orvane::gnome
