// StoreFixture.h: a layout store on an in-memory repository and a registrar that records what
// it is asked to register, for tests of the views built on the store.
#pragma once

#include <memory>
#include <vector>

#include "app/LayoutStore.h"
#include "model/KeyRegistrar.h"
#include "model/LayoutRepository.h"

namespace orvane::testing {

class MemoryRepository final : public LayoutRepository {
public:
    std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() override {
        return stored;
    }
    std::expected<void, RepositoryFailure> save(const LayoutLibrary& library) override {
        stored = library;
        return {};
    }
    std::expected<std::filesystem::path, RepositoryFailure> setAside() override {
        stored.reset();
        return std::filesystem::path("set-aside");
    }

    std::optional<LayoutLibrary> stored;
};

class RecordingRegistrar final : public KeyRegistrar {
public:
    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    const PressHandler& onPress() const override { return m_onPress; }
    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) override {
        calls.push_back(bindings);
        return {};
    }

    // Every list registered, in order.
    std::vector<std::vector<KeyBinding>> calls;

private:
    PressHandler m_onPress;
};

// A store that has loaded a fresh library (the initial layouts).
class StoreFixture {
public:
    StoreFixture() : m_store(std::make_unique<LayoutStore>(repository, registrar)) {}
    LayoutStore& store() { return *m_store; }

    MemoryRepository repository;
    RecordingRegistrar registrar;

private:
    std::unique_ptr<LayoutStore> m_store;
};

}  // namespace orvane::testing
