// Which binding owns each key combination of a library.
#include <gtest/gtest.h>

#include "model/KeyAssignment.h"

namespace orvane {
namespace {

using M = KeyCombination::Modifiers;
const KeyCombination controlOptionLeft{123, M{M::control(), M::option()}};
const KeyCombination controlOptionRight{124, M{M::control(), M::option()}};

// Each call draws a fresh id, so two layouts made with the same keys are still different commands
// to the assignment.
WindowLayout layout(std::optional<KeyCombination> keys) {
    return WindowLayout{Uuid::random(), "L", WindowAction::center(), keys};
}

// A layout without a shortcut is neither an owner nor shadowed; it must not turn up in either
// result.
TEST(KeyAssignment, NoShortcutsGiveNothing) {
    LayoutLibrary library;
    library.layouts = {layout(std::nullopt), layout(std::nullopt)};
    const KeyAssignment assignment{library};
    EXPECT_TRUE(assignment.owners.empty());
    EXPECT_TRUE(assignment.shadowed.empty());
}

// The library is changed step by step and the assignment built anew after each change, so every
// block depends on the shortcuts left by the one before.
TEST(KeyAssignment, GridBeatsUndoBeatsPanelAndAllBeatLayouts) {
    LayoutLibrary library;
    const auto first = layout(controlOptionRight);
    library.layouts = {first};
    library.gridKeys = controlOptionLeft;
    library.undoKeys = controlOptionLeft;
    KeyAssignment assignment{library};
    // The vectors are compared in order: the grid's binding comes before the layout's. Undo asked
    // for the grid's combination, so it is missing from the owners and recorded as shadowed
    // instead.
    EXPECT_EQ(assignment.owners,
              (std::vector<KeyBinding>{{KeyCommand::openGrid(), controlOptionLeft},
                                       {KeyCommand::runLayout(first.id), controlOptionRight}}));
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::undo()), KeyCommand::openGrid());

    library.gridKeys.reset();
    // Undo now takes the layout's combination, which leaves a single owner and moves the layout to
    // the shadowed commands.
    library.undoKeys = controlOptionRight;
    assignment = KeyAssignment{library};
    EXPECT_EQ(assignment.owners,
              (std::vector<KeyBinding>{{KeyCommand::undo(), controlOptionRight}}));
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::runLayout(first.id)), KeyCommand::undo());

    // The panel's shortcut gives way to undo's and beats the layouts'.
    library.panelKeys = controlOptionRight;
    assignment = KeyAssignment{library};
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::openPanel()), KeyCommand::undo());
    // With undo out of the way, the panel moves from shadowed to owner, and the layout now points
    // at the panel.
    library.undoKeys.reset();
    assignment = KeyAssignment{library};
    EXPECT_EQ(assignment.owners,
              (std::vector<KeyBinding>{{KeyCommand::openPanel(), controlOptionRight}}));
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::runLayout(first.id)), KeyCommand::openPanel());
}

TEST(KeyAssignment, AmongLayoutsTheEarlierOneWins) {
    const auto l1 = layout(controlOptionLeft);
    const auto l2 = layout(std::nullopt);
    const auto l3 = layout(controlOptionLeft);
    LayoutLibrary library;
    library.layouts = {l1, l2, l3};
    KeyAssignment assignment{library};
    EXPECT_EQ(assignment.owners,
              (std::vector<KeyBinding>{{KeyCommand::runLayout(l1.id), controlOptionLeft}}));
    // One entry, for `l3`: `l2` has no keys and must not be counted as a loser.
    ASSERT_EQ(assignment.shadowed.size(), 1u);
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::runLayout(l3.id)), KeyCommand::runLayout(l1.id));

    // Same layouts, ids and keys in reverse order: the position in the list alone decides the
    // winner.
    library.layouts = {l3, l2, l1};
    assignment = KeyAssignment{library};
    EXPECT_EQ(assignment.owners.front().command, KeyCommand::runLayout(l3.id));
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::runLayout(l1.id)), KeyCommand::runLayout(l3.id));
}

// Three claimants show that shadowing does not chain: `c` points at `a`, which owns the keys, and
// not at `b`, which lost them as well.
TEST(KeyAssignment, ShadowedCommandsPointAtTheFirstOwner) {
    const auto a = layout(controlOptionLeft);
    const auto b = layout(controlOptionLeft);
    const auto c = layout(controlOptionLeft);
    LayoutLibrary library;
    library.layouts = {a, b, c};
    const KeyAssignment assignment{library};
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::runLayout(b.id)), KeyCommand::runLayout(a.id));
    EXPECT_EQ(assignment.shadowed.at(KeyCommand::runLayout(c.id)), KeyCommand::runLayout(a.id));
}

// Modifiers are matched as an exact set. Key code 123 with and without shift gives two owners,
// even though one set contains the other.
TEST(KeyAssignment, ShiftMakesAnotherCombination) {
    const auto plain = layout(controlOptionLeft);
    const auto shifted = layout(KeyCombination{123, M{M::control(), M::option(), M::shift()}});
    LayoutLibrary library;
    library.layouts = {plain, shifted};
    const KeyAssignment assignment{library};
    EXPECT_EQ(assignment.owners.size(), 2u);
    EXPECT_TRUE(assignment.shadowed.empty());
}

}  // namespace
}  // namespace orvane
