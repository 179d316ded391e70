// FakeHotKeyRegistrar.h: the registrar's rules over grabs held in memory, for logic tests.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "WindowSystem/HotKeyRegistrar.h"

namespace orvane::testing {

// What the fake desktop holds and refuses, kept apart from the registrar so that a test can
// look at it after the registrar is gone.
struct FakeGrabs {
    // The status that keeps every grab from being made; none when grabs can be made.
    std::optional<std::int32_t> unavailableStatus;
    // Refusals by key code.
    std::map<std::uint16_t, KeyRegistrationError> refusals;
    // The combinations grabbed, in the order they were grabbed.
    std::vector<KeyCombination> live;
};

// Grabs and releases in `grabs`; press() delivers a press the way a back end does.
class FakeHotKeyRegistrar final : public HotKeyRegistrar {
public:
    explicit FakeHotKeyRegistrar(FakeGrabs& grabs) : m_grabs(grabs) {}
    ~FakeHotKeyRegistrar() override { releaseAll(); }
    FakeHotKeyRegistrar(const FakeHotKeyRegistrar&) = delete;
    FakeHotKeyRegistrar& operator=(const FakeHotKeyRegistrar&) = delete;

    void press(const KeyCombination& keys) { pressed(keys); }

private:
    std::optional<std::int32_t> unavailable() override { return m_grabs.unavailableStatus; }
    std::expected<void, KeyRegistrationError> grab(const KeyCombination& keys) override {
        if (const auto refused = m_grabs.refusals.find(keys.keyCode);
            refused != m_grabs.refusals.end()) {
            return std::unexpected(refused->second);
        }
        m_grabs.live.push_back(keys);
        return {};
    }
    void release(const KeyCombination& keys) override { std::erase(m_grabs.live, keys); }

    FakeGrabs& m_grabs;
};

}  // namespace orvane::testing
