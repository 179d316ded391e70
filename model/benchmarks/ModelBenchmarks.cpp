// Cost of planning a frame per action kind, of capturing a placement, and of resolving the
// shortcuts of a large library.
#include <benchmark/benchmark.h>

#include "model/KeyAssignment.h"
#include "model/LayoutPlanner.h"

namespace orvane {
namespace {

// Display 1 keeps 25 points free at its top, so usable and full frames differ there; on display 2
// they are equal.
const std::vector<Display> displays{
    {1, Rect{0, 0, 1440, 900}, Rect{0, 25, 1440, 875}},
    {2, Rect{1440, 0, 1920, 1080}, Rect{1440, 0, 1920, 1080}},
};
const Rect window{100, 100, 800, 600};
const Spacing spacing{10, true};

// The action is bound before the loop starts, so only the planner call is timed, not building the
// action.
void planning(benchmark::State& state, const WindowAction& action, int step) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutPlanner::frame(action, window, displays, spacing, step));
    }
}

const Placement leftHalf{Length::fraction(0), Length::fraction(0), Length::fraction(0.5),
                         Length::fraction(1)};
BENCHMARK_CAPTURE(planning, place, WindowAction::place(leftHalf), 0);
// Step 1 is a repeated press, which widens the left half to two thirds and so adds the size cycle
// to the plain placing.
BENCHMARK_CAPTURE(planning, placeRepeated, WindowAction::place(leftHalf), 1);
BENCHMARK_CAPTURE(planning, center, WindowAction::center(), 0);
BENCHMARK_CAPTURE(planning, moveToDisplay, WindowAction::moveToDisplay(DisplayDirection::next), 0);

void capturing(benchmark::State& state) {
    for (auto _ : state) {
        // `leftHalf` serves only as the choice of units here: all four measures come back as
        // fractions.
        benchmark::DoNotOptimize(LayoutPlanner::placement(window, displays, spacing, leftHalf));
    }
}
BENCHMARK(capturing);

void assigningKeys(benchmark::State& state) {
    using M = KeyCombination::Modifiers;
    LayoutLibrary library;
    for (int i = 0; i < 200; ++i) {
        // Every fourth layout clashes with an earlier one.
        const auto code = static_cast<std::uint16_t>(i % 4 == 3 ? i - 1 : i);
        // Indexes 3, 7, 11 and so on reuse the code just before them, which makes 50 of the 200
        // layouts lose their shortcut.
        library.layouts.push_back(WindowLayout{Uuid::random(), "Layout",
                                               WindowAction::place(leftHalf),
                                               KeyCombination{code, M{M::control(), M::option()}}});
    }
    // Layouts use codes 5 and 6 too, but with control and option, so these two commands clash with
    // none of them.
    library.gridKeys = KeyCombination{5, M::command()};
    library.undoKeys = KeyCombination{6, M::command()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyAssignment{library});
    }
}
BENCHMARK(assigningKeys);

}  // namespace
}  // namespace orvane
