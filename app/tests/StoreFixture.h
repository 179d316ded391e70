// StoreFixture.h: a layout store that has loaded a fresh library (the initial layouts), on an
// in-memory repository and a registrar that records what it is asked to register.
#pragma once

#include <memory>

#include "app/logic/LayoutStore.h"
#include "app/tests/Fakes.h"

namespace orvane::test {

class StoreFixture {
public:
    StoreFixture() : m_store(std::make_unique<LayoutStore>(repository, registrar)) {}
    LayoutStore& store() { return *m_store; }

    MemoryLayoutRepository repository;
    RecordingKeyRegistrar registrar;

private:
    std::unique_ptr<LayoutStore> m_store;
};

}  // namespace orvane::test
