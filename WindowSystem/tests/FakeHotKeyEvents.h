// FakeHotKeyEvents.h: hot keys held in memory, for the registrar's logic tests.
#pragma once

#include <map>
#include <ranges>
#include <set>
#include <utility>
#include <vector>

#include "WindowSystem/HotKeyEvents.h"

namespace orvane::testing {

// Records registrations; the test decides which combinations are taken by someone else, which
// fail otherwise, and whether installing a handler fails. press() delivers an event the way the
// layer does and returns the status the handlers gave.
class FakeHotKeyEvents final : public HotKeyEvents {
public:
    struct HotKey {
        std::uint32_t keyCode = 0;
        std::uint32_t modifiers = 0;
        HotKeyID id;
    };

    std::int32_t installStatus = HotKeyStatus::noErr;
    std::set<std::pair<std::uint32_t, std::uint32_t>> taken;
    std::map<std::uint32_t, std::int32_t> failingKeys;
    // Key codes whose registration succeeds without giving a reference.
    std::set<std::uint32_t> referenceless;

    int installCalls = 0;
    std::map<HotKeyRef, HotKey> live;
    std::map<EventHandlerRef, Handler> handlers;

    std::expected<EventHandlerRef, std::int32_t> installHandler(Handler handler) override {
        ++installCalls;
        if (installStatus != HotKeyStatus::noErr) {
            return std::unexpected(installStatus);
        }
        handlers.emplace(m_next, std::move(handler));
        return m_next++;
    }
    std::int32_t removeHandler(EventHandlerRef handler) override {
        return handlers.erase(handler) ? HotKeyStatus::noErr : HotKeyStatus::paramErr;
    }
    std::expected<HotKeyRef, std::int32_t> registerHotKey(std::uint32_t keyCode,
                                                          std::uint32_t modifiers,
                                                          HotKeyID id) override {
        if (taken.contains({keyCode, modifiers})) {
            return std::unexpected(HotKeyStatus::eventHotKeyExistsErr);
        }
        if (auto failing = failingKeys.find(keyCode); failing != failingKeys.end()) {
            return std::unexpected(failing->second);
        }
        if (referenceless.contains(keyCode)) {
            return HotKeyRef{0};
        }
        live.emplace(m_next, HotKey{keyCode, modifiers, id});
        return m_next++;
    }
    std::int32_t unregisterHotKey(HotKeyRef hotKey) override {
        return live.erase(hotKey) ? HotKeyStatus::noErr : HotKeyStatus::paramErr;
    }

    // The live hot key of a key code; nullptr when there is none.
    const HotKey* hotKey(std::uint32_t keyCode) const {
        for (const auto& [ref, key] : live) {
            if (key.keyCode == keyCode) {
                return &key;
            }
        }
        return nullptr;
    }

    std::int32_t press(const HotKeyEvent& event) {
        for (auto& [ref, handler] : std::views::reverse(handlers)) {
            const std::int32_t status = handler(event);
            if (status != HotKeyStatus::eventNotHandledErr) {
                return status;
            }
        }
        return HotKeyStatus::eventNotHandledErr;
    }

private:
    std::uint32_t m_next = 1;
};

}  // namespace orvane::testing
