// CatalogueTest.cpp: action kinds, the placement catalogue, the initial layouts, the size text
// and the planning-error texts.
#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"

#include <cmath>
#include <set>
#include <string>

#include "app/logic/ActionKind.h"
#include "app/logic/InitialLayouts.h"
#include "app/texts/Localization.h"
#include "app/texts/Measure.h"
#include "app/texts/PlanningErrorText.h"
#include "model/KeyAssignment.h"
#include "model/LayoutLibrary.h"

namespace orvane {
namespace {

using test::q;

using CatalogueTest = test::InEnglish;

// Pins the fixed data offered for window actions and the texts made from it: the kinds, the
// placement templates with their fractions, the initial layouts, the size text and the planning
// errors. The catalogue tests compare text keys, so they hold in whatever language is set. Tests
// that compare translated text run on the CatalogueTest fixture and switch Language::shared(),
// which is common to the whole program, so the order of setCode() and the call that makes the text
// matters.
TEST(ActionKindTest, KindsComeInPickerOrderWithTheirLabels) {
    ASSERT_EQ(allActionKinds.size(), 3U);
    EXPECT_EQ(allActionKinds[0], ActionKind::place);
    EXPECT_EQ(allActionKinds[1], ActionKind::center);
    EXPECT_EQ(allActionKinds[2], ActionKind::moveToDisplay);
    EXPECT_STREQ(labelKey(ActionKind::place), "kind.place");
    EXPECT_STREQ(labelKey(ActionKind::center), "kind.center");
    EXPECT_STREQ(labelKey(ActionKind::moveToDisplay), "kind.moveToDisplay");
}

// The kind leaves out the action's payload: both display directions give moveToDisplay.
TEST(ActionKindTest, TheKindOfAnActionIsItsCase) {
    EXPECT_EQ(kindOf(WindowAction::place(Placement{})), ActionKind::place);
    EXPECT_EQ(kindOf(WindowAction::center()), ActionKind::center);
    EXPECT_EQ(kindOf(WindowAction::moveToDisplay(DisplayDirection::next)),
              ActionKind::moveToDisplay);
    EXPECT_EQ(kindOf(WindowAction::moveToDisplay(DisplayDirection::previous)),
              ActionKind::moveToDisplay);
}

// Flattens the groups into one sequence and walks it beside the expected rows with a single
// running index, so a template that moves within its group or to another group fails at its own
// row.
TEST(PlacementCatalogueTest, GroupsAndTemplatesComeInOrderWithTheirFractions) {
    const struct {
        const char* group;
        const char* key;
        double x, y, width, height;
    } expected[] = {
        {"new.halves", "name.half.left", 0, 0, 0.5, 1},
        {"new.halves", "name.half.right", 0.5, 0, 0.5, 1},
        {"new.halves", "name.half.top", 0, 0, 1, 0.5},
        {"new.halves", "name.half.bottom", 0, 0.5, 1, 0.5},
        {"new.thirds", "name.third.left", 0, 0, 0.3333, 1},
        {"new.thirds", "name.third.center", 0.3333, 0, 0.3334, 1},
        {"new.thirds", "name.third.right", 0.6667, 0, 0.3333, 1},
        {"new.thirds", "name.twoThirds.left", 0, 0, 0.6667, 1},
        {"new.thirds", "name.twoThirds.right", 0.3333, 0, 0.6667, 1},
        {"new.quarters", "name.quarter.topLeft", 0, 0, 0.5, 0.5},
        {"new.quarters", "name.quarter.topRight", 0.5, 0, 0.5, 0.5},
        {"new.quarters", "name.quarter.bottomLeft", 0, 0.5, 0.5, 0.5},
        {"new.quarters", "name.quarter.bottomRight", 0.5, 0.5, 0.5, 0.5},
        {"new.large", "name.full", 0, 0, 1, 1},
        {"new.large", "name.almostFull", 0.05, 0.05, 0.9, 0.9},
    };
    const auto& groups = placements();
    ASSERT_EQ(groups.size(), 4U);
    std::size_t i = 0;
    for (const PlacementGroup& group : groups) {
        for (const PlacementTemplate& t : group.templates) {
            // Must come before the row is read: a surplus template ends the test here instead of
            // indexing past the table.
            ASSERT_LT(i, std::size(expected));
            const auto& e = expected[i++];
            SCOPED_TRACE(e.key);
            EXPECT_STREQ(group.label, e.group);
            EXPECT_STREQ(t.label, e.key);
            // The template's name is a text key as well, the same one as its label, and not a
            // translated text.
            EXPECT_STREQ(t.name, e.key);
            const Placement f{Length::fraction(e.x), Length::fraction(e.y),
                              Length::fraction(e.width), Length::fraction(e.height)};
            EXPECT_EQ(t.action, WindowAction::place(f));
        }
    }
    // Catches a catalogue that is too short, which the loop alone would pass: all 15 rows must
    // have been used.
    EXPECT_EQ(i, std::size(expected));
    // Other tests here reach templates by position, such as placements()[3].templates[0] for the
    // full placement, so the group sizes are fixed too.
    EXPECT_EQ(groups[0].templates.size(), 4U);
    EXPECT_EQ(groups[1].templates.size(), 5U);
    EXPECT_EQ(groups[2].templates.size(), 4U);
    EXPECT_EQ(groups[3].templates.size(), 2U);
}

TEST(PlacementCatalogueTest, EachThirdEndsWhereTheNextStarts) {
    const auto& thirds = placements()[1].templates;
    // Rounds to whole ten-thousandths so that the sums compare exactly; adding the fractions as
    // doubles could miss by a last digit.
    const auto ten000ths = [](const Length& l) { return std::llround(l.value() * 10'000); };
    // Stops at the first three templates; the two-thirds ones that follow in the group overlap
    // them and do not join edge to edge.
    for (std::size_t i = 0; i + 1 < 3; ++i) {
        const Placement& here = *thirds[i].action.placement();
        const Placement& next = *thirds[i + 1].action.placement();
        EXPECT_EQ(ten000ths(here.x) + ten000ths(here.width), ten000ths(next.x));
    }
    const Placement& last = *thirds[2].action.placement();
    EXPECT_EQ(ten000ths(last.x) + ten000ths(last.width), 10'000);
}

TEST_F(CatalogueTest, InitialLayoutsAreNamedInTheLanguageOfTheMoment) {
    const std::vector<WindowLayout> english = initialLayouts();
    ASSERT_EQ(english.size(), 4U);
    EXPECT_EQ(english[0].name, "Left Half");
    EXPECT_EQ(english[1].name, "Right Half");
    EXPECT_EQ(english[2].name, "Full Screen");
    EXPECT_EQ(english[3].name, "Center");

    // The names are looked up when initialLayouts() runs, so the switch has to come before the
    // second call.
    Language::shared().setCode(q("es"));
    const std::vector<WindowLayout> spanish = initialLayouts();
    EXPECT_EQ(spanish[0].name, "Mitad izquierda");
    EXPECT_EQ(spanish[3].name, "Centrada");
}

TEST_F(CatalogueTest, InitialLayoutsHaveTheirActionsFreshIdsAndClashFreeShortcuts) {
    // Builds a full-height placement from its left edge and width; with a width of 1 it also gives
    // the full-screen one below.
    const auto half = [](double x, double width) {
        return WindowAction::place(Placement{Length::fraction(x), Length::fraction(0),
                                             Length::fraction(width), Length::fraction(1)});
    };
    const std::vector<WindowLayout> layouts = initialLayouts();
    ASSERT_EQ(layouts.size(), 4U);
    EXPECT_EQ(layouts[0].action, half(0, 0.5));
    EXPECT_EQ(layouts[1].action, half(0.5, 0.5));
    EXPECT_EQ(layouts[2].action, half(0, 1));
    EXPECT_EQ(layouts[3].action, WindowAction::center());

    using Modifiers = KeyCombination::Modifiers;
    // All four layouts share these modifiers, so the key codes alone keep their shortcuts apart.
    // The codes pair with the layouts by position.
    const Modifiers controlOption{Modifiers::control(), Modifiers::option()};
    const std::uint16_t keyCodes[] = {123, 124, 36, 8};
    std::set<Uuid> ids;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        EXPECT_EQ(layouts[i].keys, (KeyCombination{keyCodes[i], controlOption}));
        // The set below would still count four ids if one of them were the default Uuid, so each
        // is checked against it as well.
        EXPECT_NE(layouts[i].id, Uuid());
        ids.insert(layouts[i].id);
    }
    EXPECT_EQ(ids.size(), 4U);
    // Ids are made anew on every call, not fixed per layout.
    EXPECT_NE(initialLayouts()[0].id, layouts[0].id);

    // Runs the shortcuts through the real assignment: four owners and nothing shadowed mean that
    // no layout loses its keys to another.
    LayoutLibrary library;
    library.layouts = layouts;
    const KeyAssignment assignment{library};
    EXPECT_EQ(assignment.owners.size(), 4U);
    EXPECT_TRUE(assignment.shadowed.empty());
}

const Display laptop{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};

TEST_F(CatalogueTest, SizeTextGivesThePlannedAndTheUsableSize) {
    // Half of the usable width is 1440 × 0.5 = 720, and the height is the usable 875, not the
    // frame's 900.
    const WindowAction leftHalf = placements()[0].templates[0].action;
    EXPECT_EQ(measures(leftHalf, laptop, Spacing{}), q("720 × 875 of 1440 × 875"));
    // The language stays Spanish until it is set again, which is why the spacing case below first
    // returns to English.
    Language::shared().setCode(q("es"));
    EXPECT_EQ(measures(leftHalf, laptop, Spacing{}), q("720 × 875 de 1440 × 875"));
    // With a gap of 10 points around and between windows.
    Language::shared().setCode(q("en"));
    // Three gaps across leave 1440 - 30 = 1410, half of which is 705; two gaps down leave 875 - 20
    // = 855. The size after "of" stays the whole usable area, without the gaps taken off.
    EXPECT_EQ(measures(leftHalf, laptop, Spacing{10, true}), q("705 × 855 of 1440 × 875"));
}

TEST_F(CatalogueTest, SizeTextIsNoneForOtherKindsAndForPlacementsThatDoNotFit) {
    EXPECT_EQ(measures(WindowAction::center(), laptop, Spacing{}), std::nullopt);
    EXPECT_EQ(measures(WindowAction::moveToDisplay(DisplayDirection::next), laptop, Spacing{}),
              std::nullopt);
    const WindowAction full = placements()[3].templates[0].action;
    // Gaps of 1000 at both sides would take 2000 of the 1440 points, leaving no width to report.
    EXPECT_EQ(measures(full, laptop, Spacing{1000, true}), std::nullopt);
    // A negative gap gives no text either, although it would leave room for the window.
    EXPECT_EQ(measures(full, laptop, Spacing{-1, true}), std::nullopt);
}

TEST_F(CatalogueTest, PlanningErrorsHaveTheirMessages) {
    EXPECT_EQ(text(PlanningError::noDisplay), tr("outcome.noDisplay"));
    EXPECT_EQ(text(PlanningError::invalidMeasure), tr("outcome.invalidMeasure"));
    EXPECT_EQ(text(PlanningError::spacingDoesNotFit), tr("outcome.spacingDoesNotFit"));
    // Compared with the English words themselves, not with tr(), so this line also shows that a
    // key resolves to real text; it relies on the fixture's language.
    EXPECT_EQ(text(PlanningError::noOtherDisplay), q("There is no other display to move to."));
}

}  // namespace
}  // namespace orvane
