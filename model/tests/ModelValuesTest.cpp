// Rounding, rectangles, lengths, placements, identifiers and modifier sets.
#include <gtest/gtest.h>

#include <unordered_set>

#include "model/Display.h"
#include "model/KeyCombination.h"
#include "model/Placement.h"
#include "model/Uuid.h"

namespace orvane {
namespace {

// Rounding takes two stages: 100.4999999999 is first cleaned to 100.5 and then goes up to 101,
// where a single rounding would give 100. A real difference such as 100.49 survives the first
// stage and goes down.
TEST(RoundedEdge, AbsorbsNoiseThenRoundsHalvesAwayFromZero) {
    struct Case {
        double input;
        double expected;
    };
    for (const auto& c : std::vector<Case>{{99.9999999, 100},
                                           {100.4999999999, 101},
                                           {100.49, 100},
                                           {100.5, 101},
                                           {-0.5, -1},
                                           {-0.4999999999, -1},
                                           {333.333, 333},
                                           {666.6666, 667}}) {
        EXPECT_EQ(roundedEdge(c.input), c.expected) << c.input;
    }
}

TEST(Length, ResolvesWithoutClamping) {
    EXPECT_EQ(Length::fraction(0.5).resolved(1440), 720);
    EXPECT_EQ(Length::points(300).resolved(1440), 300);
    EXPECT_EQ(Length::fraction(1.5).resolved(1440), 2160);
    EXPECT_EQ(Length::fraction(-0.25).resolved(100), -25);
}

TEST(Length, EditedNormalisesStartAndSide) {
    struct Case {
        Length start, side, expectedStart, expectedSide;
    };
    // When both lengths are of one kind, the start and the end are rounded and the side is their
    // difference: 1/3 + 1/3 ends at 0.6667, and 0.6667 - 0.3333 = 0.3334. In points, 10.4 + 20.4 =
    // 30.8 ends at 31, so the side is 21. Lengths of different kinds have no common end and are
    // rounded separately, fractions to four decimals and points to whole numbers.
    const std::vector<Case> cases{
        {Length::fraction(1.0 / 3), Length::fraction(1.0 / 3), Length::fraction(0.3333),
         Length::fraction(0.3334)},
        {Length::fraction(2.0 / 3), Length::fraction(1.0 / 3), Length::fraction(0.6667),
         Length::fraction(0.3333)},
        {Length::fraction(0.05), Length::fraction(0.9), Length::fraction(0.05),
         Length::fraction(0.9)},
        {Length::points(10.4), Length::points(20.4), Length::points(10), Length::points(21)},
        {Length::fraction(0.12345), Length::points(99.5), Length::fraction(0.1235),
         Length::points(100)},
        {Length::points(-2.5), Length::fraction(0.66666), Length::points(-3),
         Length::fraction(0.6667)},
    };
    for (const auto& c : cases) {
        const auto [start, side] = Length::edited(c.start, c.side);
        EXPECT_EQ(start.kind(), c.expectedStart.kind());
        // The side may come from a subtraction of decimals that binary cannot hold exactly, hence
        // a comparison that tolerates the last few bits.
        EXPECT_DOUBLE_EQ(start.value(), c.expectedStart.value());
        EXPECT_EQ(side.kind(), c.expectedSide.kind());
        EXPECT_DOUBLE_EQ(side.value(), c.expectedSide.value());
    }
}

TEST(Placement, FrameRoundsEachEdgeSoNeighboursShareEdges) {
    const Rect area{0, 0, 1000, 500};
    const Placement first{Length::fraction(0), Length::fraction(0), Length::fraction(1.0 / 3),
                          Length::fraction(1)};
    const Placement second{Length::fraction(1.0 / 3), Length::fraction(0),
                           Length::fraction(1.0 / 3), Length::fraction(1)};
    // The shared edge at 333.33 rounds to 333 for both, and the far edge at 666.67 to 667, so the
    // second is 334 wide. Rounding widths instead would give 333 twice and end a point short.
    EXPECT_EQ(first.frame(area), (Rect{0, 0, 333, 500}));
    EXPECT_EQ(second.frame(area), (Rect{333, 0, 334, 500}));
    EXPECT_EQ(first.frame(area).maxX(), second.frame(area).minX());
}

TEST(Placement, FrameInAreaWithFractionalEdgesRoundsThem) {
    const Placement top{Length::fraction(0), Length::fraction(0), Length::fraction(1),
                        Length::fraction(0.5)};
    // The area's own origin is rounded as well, with the half going up.
    EXPECT_EQ(top.frame(Rect{0, 24.5, 1440, 875}).y, 25);
}

TEST(Rect, IntersectionInsetAndContainment) {
    const Rect a{0, 0, 100, 100};
    EXPECT_EQ(a.intersection(Rect{50, 50, 100, 100}), (Rect{50, 50, 50, 50}));
    EXPECT_TRUE(a.intersection(Rect{200, 0, 10, 10}).isNull());
    EXPECT_TRUE(a.intersection(Rect{100, 0, 10, 10}).isNull()) << "touching is no overlap";
    EXPECT_EQ(a.intersection(Rect{200, 0, 10, 10}).area(), 0);
    // The inset is taken from both sides of an axis: 100 - 2 x 10 = 80 and 100 - 2 x 20 = 60. An
    // inset of 60 would need 120, so nothing is left and the result is null.
    EXPECT_EQ(a.insetBy(10, 20), (Rect{10, 20, 80, 60}));
    EXPECT_TRUE(a.insetBy(60, 0).isNull());
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on an edge shared by two neighbours is in just one.
    EXPECT_TRUE(a.contains(Point{0, 0}));
    EXPECT_FALSE(a.contains(Point{100, 50}));
    EXPECT_FALSE(a.contains(Point{50, 100}));
}

TEST(Display, EqualityCoversEveryField) {
    const Display a{1, Rect{0, 0, 1440, 900}, Rect{0, 25, 1440, 875}};
    Display b = a;
    b.usableFrame.height = 870;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (Display{1, Rect{0, 0, 1440, 900}, Rect{0, 25, 1440, 875}}));
    // Unequal values may in general share a hash; this checks that the changed height reaches it
    // for this pair.
    EXPECT_NE(std::hash<Display>{}(a), std::hash<Display>{}(b));
}

TEST(Uuid, RandomIsVersionFourAndRoundTripsInEitherCase) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const Uuid id = Uuid::random();
        const std::string text = id.string();
        ASSERT_EQ(text.size(), 36u);
        // In the text form, character 14 holds the version and character 19 the variant, whose two
        // fixed bits leave only 8, 9, A or B.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << "upper case only";
        std::string lower = text;
        for (auto& c : lower) {
            // `std::tolower` is defined only for values an unsigned char can hold, hence the inner
            // cast.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(Uuid::parse(text), id);
        EXPECT_EQ(Uuid::parse(lower), id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, ParseRejectsMalformedText) {
    // One of these has the right length of 36 but a hyphen in the wrong place, so counting
    // characters is not enough; others fail on braces, a digit that is not hexadecimal, or a
    // missing digit.
    for (const char* text :
         {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
          "E621E1F8-C36C-495A-93FC-0C247A3E6E5G", "E621E1F8-C36C-495A93FC-0C247A3E6E5F-",
          "E621E1F8-C36C-495A-93FC-0C247A3E6E5"}) {
        EXPECT_FALSE(Uuid::parse(text).has_value()) << text;
    }
    EXPECT_EQ(Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")->string(),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(Modifiers, BehaveAsASetOfBits) {
    using M = KeyCombination::Modifiers;
    const M controlOption{M::control(), M::option()};
    // Control and option fill the two lowest bits, 1 + 2 = 3; command and shift are the next two,
    // 4 + 8 = 12.
    EXPECT_EQ(controlOption.rawValue(), 3);
    EXPECT_TRUE(controlOption.contains(M::option()));
    EXPECT_FALSE(controlOption.contains(M::shift()));
    EXPECT_TRUE(M::control().isSubset(controlOption));
    EXPECT_EQ(controlOption.subtracting(M::control()), M::option());
    EXPECT_EQ(controlOption.intersected(M{M::option(), M::command()}), M::option());
    M m;
    m.insert(M::command());
    m.insert(M::shift());
    EXPECT_EQ(m.rawValue(), 12);
    m.remove(M::command());
    EXPECT_EQ(m, M::shift());
    // Bits outside the four named modifiers are kept as given, not masked away.
    EXPECT_EQ(M::fromRawValue(0xF0).rawValue(), 0xF0);
    EXPECT_NE((KeyCombination{123, M::control()}),
              (KeyCombination{123, M{M::control(), M::shift()}}));
}

}  // namespace
}  // namespace orvane
