// LengthFieldTest.cpp: the rules of a placement field: what typing stores, unit switches both
// ways, rounding, clamping, and input that is no number.
#include "app/editors/LengthField.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>
#include <limits>

#include "app/components/Segmented.h"
#include "app/tests/QtTesting.h"

namespace orvane {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Length's namespace,
// outside the unnamed one below. It lets a failed comparison print the unit and the value.
void PrintTo(const Length& l, std::ostream* out) {
    *out << (l.isFraction() ? "fraction(" : "points(") << l.value() << ')';
}

namespace {

using Unit = LengthField::Unit;
using test::q;

constexpr double inf = std::numeric_limits<double>::infinity();

Length fraction(double v) {
    return Length::fraction(v);
}
Length points(double v) {
    return Length::points(v);
}

// Number formats depend on the shared Language, which some tests here switch to Spanish.
// Expectations such as "33.33" need each test to start in English.
class LengthFieldTest : public test::InEnglish {};

TEST_F(LengthFieldTest, TypedNumbersAreRoundedClampedOrLeftAlone) {
    struct Case {
        const char* what;
        Length current;
        // A position may be negative, down to -100 percent, while a size stops at 0.
        bool isPosition;
        double typed;
        // An empty optional means that there is nothing to store and the current length stays as
        // it is.
        std::optional<Length> stored;
    };
    // The typed number is first compared as it would be shown: 33.334 and a stored 0.3333 both
    // show 33.33, so nothing is written and the stored value loses no precision. Otherwise a
    // percentage is divided by 100, rounded to four decimals and clamped, so 12.3456 becomes
    // 0.1235. Points round to whole numbers, so 100.4 is no change from 100 but 100.6 gives 101.
    // Infinity and NaN store nothing.
    const Case cases[] = {
        {"a stored third is not re-rounded", fraction(0.3333), true, 33.33, std::nullopt},
        {"nor by a value that shows the same", fraction(0.3333), false, 33.334, std::nullopt},
        {"a percentage to two decimals", fraction(0.5), false, 25.5, fraction(0.255)},
        {"percent rounds to 1/10,000", fraction(0), true, 12.3456, fraction(0.1235)},
        {"above 100 percent", fraction(0.5), false, 150, fraction(1)},
        {"below -100 percent, a position", fraction(0.5), true, -150, fraction(-1)},
        {"below 0 percent, a size", fraction(0.5), false, -150, fraction(0)},
        {"negative points, a position", points(100), true, -20, points(-20)},
        {"negative points, a size", points(100), false, -20, points(0)},
        {"a fraction of a point that shows the same", points(100), false, 100.4, std::nullopt},
        {"points round to whole points", points(100), false, 100.6, points(101)},
        {"halves away from zero", points(0), true, -2.5, points(-3)},
        {"points have no upper bound", points(100), false, 1e12, points(1e12)},
        {"infinity", points(100), false, inf, std::nullopt},
        {"not a number", fraction(0.5), true, std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LengthField::written(c.current, c.typed, c.isPosition), c.stored);
    }
}

TEST_F(LengthFieldTest, UnitSwitchesConvertBothWays) {
    struct Case {
        const char* what;
        Length current;
        Unit unit;
        // The full extent in points that 100 percent stands for: the factor when switching to
        // points, the divisor when switching to percent.
        double side;
        std::optional<Length> stored;
    };
    // 500 / 1440 = 0.34722 is kept as 0.3472, and 0.3333 × 875 = 291.6 becomes 292. A side of 0
    // cannot be divided by and gives fraction 0. 1e308 / 0.5 exceeds the range of a double, so
    // that switch is refused, as is one to the unit already in use.
    const Case cases[] = {
        {"half of 1440 to points", fraction(0.5), Unit::points, 1440, points(720)},
        {"720 of 1440 to percent", points(720), Unit::percent, 1440, fraction(0.5)},
        {"to percent rounds to 1/10,000", points(500), Unit::percent, 1440, fraction(0.3472)},
        {"to points rounds to whole points", fraction(0.3333), Unit::points, 875, points(292)},
        {"no side gives fraction 0", points(720), Unit::percent, 0, fraction(0)},
        {"already percent", fraction(0.5), Unit::percent, 1440, std::nullopt},
        {"already points", points(720), Unit::points, 1440, std::nullopt},
        {"too large to convert keeps its unit", points(1e308), Unit::percent, 0.5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LengthField::switched(c.current, c.unit, c.side), c.stored);
    }
}

TEST_F(LengthFieldTest, OnlyFiniteNumbersAreReadFromTheText) {
    struct Case {
        const char* language;
        const char* text;
        std::optional<double> number;
    };
    // Spanish takes both the comma and the point as decimal sign. English refuses "1,440" instead
    // of reading a group separator, and "1e999" fails because it overflows to infinity. Outer
    // spaces are ignored, but trailing letters as in "12px" make the whole text invalid.
    const Case cases[] = {
        {"en", "33.33", 33.33},        {"en", " 42 ", 42.0},          {"en", "-20", -20.0},
        {"es", "33,33", 33.33},        {"es", "33.33", 33.33},        {"en", "", std::nullopt},
        {"en", "  ", std::nullopt},    {"en", "abc", std::nullopt},   {"en", "12px", std::nullopt},
        {"en", "1,440", std::nullopt}, {"en", "1e999", std::nullopt}, {"en", "inf", std::nullopt},
        {"en", "nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " '" + c.text + "'");
        // Parsing takes its decimal sign from the shared language, so the language has to be set
        // before the text is read.
        Language::shared().setCode(q(c.language));
        EXPECT_EQ(LengthField::parse(q(c.text)), c.number);
    }
}

TEST_F(LengthFieldTest, FractionsShowAsPercentagesInTheLanguagesFormat) {
    // value() turns the fraction into the number shown, 33.33, and format() writes it with at most
    // two decimals and no trailing zeros, hence "50" below.
    EXPECT_EQ(LengthField::format(LengthField::value(fraction(0.3333)), Length::Kind::fraction),
              q("33.33"));
    EXPECT_EQ(LengthField::format(LengthField::value(fraction(0.5)), Length::Kind::fraction),
              q("50"));
    EXPECT_EQ(LengthField::format(LengthField::value(points(1440)), Length::Kind::points),
              q("1440"));
    Language::shared().setCode(q("es"));
    EXPECT_EQ(LengthField::format(LengthField::value(fraction(0.3333)), Length::Kind::fraction),
              q("33,33"));
}

// A field bound to a length of its own, counting what is stored.
struct BoundField {
    // The field reads and writes through closures that hold this, so a BoundField has to stay
    // where it was built. With the default side of 1440, one half equals 720 points.
    explicit BoundField(Length start, bool isPosition = false, double side = 1440)
        : length(start),
          field(q("Width"),
                {[this] { return length; },
                 [this](const Length& l) {
                     length = l;
                     // Counting the calls tells a length that was left alone from one that was
                     // stored again with the same value.
                     ++stores;
                 }},
                side, isPosition) {}

    // Members are initialised in the order of declaration, so length and stores have to come
    // before field, whose constructor receives the closures that use them.
    Length length;
    int stores = 0;
    LengthField field;
};

TEST_F(LengthFieldTest, TheFieldShowsWhatItKeeps) {
    struct Case {
        const char* typed;
        Length start;
        Length kept;
        const char* shown;
    };
    // The fields are sizes, because isPosition defaults to false, so "-5" is stored as 0. Text
    // that gives no number stores nothing.
    const Case cases[] = {
        {"abc", fraction(0.3333), fraction(0.3333), "33.33"},
        {"", points(640), points(640), "640"},
        {"1e999", points(640), points(640), "640"},
        {"150", fraction(0.5), fraction(1), "100"},
        {"-5", points(640), points(0), "0"},
        {"100.4", points(100), points(100), "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BoundField bound(c.start);
        bound.field.edit()->setText(q(c.typed));
        bound.field.commit(bound.field.edit()->text());
        EXPECT_EQ(bound.length, c.kept);
        EXPECT_EQ(bound.stores, c.kept == c.start ? 0 : 1);
        // The text is rewritten even when nothing was stored: "abc" turns back into "33.33" and
        // "100.4" into "100".
        EXPECT_EQ(bound.field.text(), q(c.shown));
    }
}

TEST_F(LengthFieldTest, TheSwitchFollowsTheUnitAndConverts) {
    BoundField bound(fraction(0.5));
    // Segment 1 is percent and segment 0 is points.
    EXPECT_EQ(bound.field.unitSwitch()->selection(), 1);
    EXPECT_EQ(bound.field.text(), q("50"));
    bound.field.choose(Unit::points);
    EXPECT_EQ(bound.length, points(720));
    EXPECT_EQ(bound.field.unitSwitch()->selection(), 0);
    EXPECT_EQ(bound.field.text(), q("720"));
    bound.field.choose(Unit::percent);
    EXPECT_EQ(bound.length, fraction(0.5));
    // One store for each switch. Refreshing the text and the selection afterwards must not store
    // anything itself.
    EXPECT_EQ(bound.stores, 2);
}

TEST_F(LengthFieldTest, TextBeingTypedStaysUntilTheStoredLengthChanges) {
    BoundField bound(points(640));
    bound.field.edit()->setText(q("70"));
    // QLineEdit clears its modified flag in setText(), so the flag is set by hand to make the text
    // count as typed.
    bound.field.edit()->setModified(true);
    bound.field.refresh();  // another field was stored: this one keeps its typing
    EXPECT_EQ(bound.field.text(), q("70"));
    // Assigning the length directly bypasses the field's setter, so the field learns of the change
    // only at the next refresh(), which then replaces the typed text.
    bound.length = points(800);  // this length changed elsewhere (a capture)
    bound.field.refresh();
    EXPECT_EQ(bound.field.text(), q("800"));
}

}  // namespace
}  // namespace orvane
