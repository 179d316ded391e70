// WindowAction.h: what a layout does to a window.
#pragma once

#include <functional>
#include <variant>

#include "model/Display.h"
#include "model/Placement.h"

namespace orvane {

// A tagged variant, in this order: `place` at a placement inside the usable area of the
// window's display; `center` on that usable area, keeping the size where it fits;
// `moveToDisplay` the next or previous display, keeping relative position and size.
struct WindowAction {
    struct Place {
        Placement placement;
        friend bool operator==(const Place&, const Place&) = default;
    };
    struct Center {
        friend bool operator==(const Center&, const Center&) = default;
    };
    struct MoveToDisplay {
        DisplayDirection direction = DisplayDirection::next;
        friend bool operator==(const MoveToDisplay&, const MoveToDisplay&) = default;
    };

    std::variant<Place, Center, MoveToDisplay> value;

    [[nodiscard]] static WindowAction place(const Placement& p) { return {Place{p}}; }
    [[nodiscard]] static WindowAction center() { return {Center{}}; }
    [[nodiscard]] static WindowAction moveToDisplay(DisplayDirection d) {
        return {MoveToDisplay{d}};
    }

    // The placement of a `place` action; nullptr for the other cases.
    [[nodiscard]] const Placement* placement() const {
        const auto* p = std::get_if<Place>(&value);
        return p ? &p->placement : nullptr;
    }

    friend bool operator==(const WindowAction&, const WindowAction&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::WindowAction> {
    std::size_t operator()(const orvane::WindowAction& a) const noexcept {
        return std::visit(
            [&](const auto& c) -> std::size_t {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, orvane::WindowAction::Place>) {
                    return orvane::hashValues(a.value.index(), c.placement);
                } else if constexpr (std::is_same_v<C, orvane::WindowAction::MoveToDisplay>) {
                    return orvane::hashValues(a.value.index(), static_cast<int>(c.direction));
                } else {
                    return orvane::hashValues(a.value.index());
                }
            },
            a.value);
    }
};
