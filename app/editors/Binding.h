// Binding.h: a value that a view reads from its owner and assigns back to it.
#pragma once

#include <functional>

namespace orvane {

// Read with get(), assign with set(); the owner decides where the value lives (the editors bind
// to the layout store's copy of a layout, so no view keeps a copy of its own).
//
//   Binding<Length> x{[&] { return placement.get().x; },
//                     [&](Length l) { auto p = placement.get(); p.x = l; placement.set(p); }};
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

}  // namespace orvane
