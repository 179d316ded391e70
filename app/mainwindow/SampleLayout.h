// SampleLayout.h: a layout that exists only in memory, for measuring the layout editor off
// screen.
#pragma once

#include <memory>
#include <vector>

#include "model/Uuid.h"
#include "model/WindowAction.h"

namespace orvane {

class LayoutStore;

// A store of its own over the settings of another (spacing, grid, both shortcuts, repeated
// resizes) with one layout of the given action, named "layout.new" with ⌃⌥ and key code 12.
// Nothing it holds is saved to a file or registered as a shortcut.
//
//   SampleLayout sample(store, WindowAction::center());
//   auto* editor = new LayoutEditor(sample.id(), sample.store(), state);
class SampleLayout final {
public:
    SampleLayout(const LayoutStore& from, const WindowAction& action);
    ~SampleLayout();
    SampleLayout(const SampleLayout&) = delete;
    SampleLayout& operator=(const SampleLayout&) = delete;

    // One sample action of each kind: a place in fractions (x 0.25, y 0, width 0.5, height 1),
    // a center and a move to the next display.
    [[nodiscard]] static std::vector<WindowAction> actions();

    [[nodiscard]] const Uuid& id() const { return m_id; }
    [[nodiscard]] LayoutStore& store() const;

private:
    struct Parts;
    Uuid m_id;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace orvane
