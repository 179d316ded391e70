// OutcomeTextTest.cpp: the text of every outcome, with its arguments, in both languages.
#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"
#include "app/texts/Localization.h"
#include "app/texts/Measure.h"
#include "app/texts/OutcomeText.h"

namespace orvane {
namespace {

using Outcome = LayoutRunner::Outcome;
using Failure = LayoutRunner::Failure;

// Runs one table of outcomes through outcomeText and compares each text with what tr gives for the
// expected key and arguments, once per language. The fixture sets the shared Language from the
// test parameter before the body runs and puts English back afterwards, because that object
// outlives the test. The expected texts are looked up inside the body, so both sides of a
// comparison use the same language. The closing checks search for literal values, since two equal
// tr results cannot show that an argument was filled in.
class OutcomeTextTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Language::shared().setCode(test::q(GetParam())); }
    void TearDown() override { Language::shared().setCode(test::q("en")); }
};

TEST_P(OutcomeTextTest, EveryOutcomeHasItsKeyAndArguments) {
    const std::string name = "Left Half";
    // The two sizes round in opposite directions at zero decimals: 1234.6 becomes 1235 and 874.4
    // becomes 874. Cutting the decimals off would give 1234 and fail below.
    const Rect frame{0, 25, 1234.6, 874.4};
    struct Row {
        Outcome outcome;
        const char* key;
        QString expected;  // the key's text with the row's arguments
    };
    // Formatted with Measure::number like any other expected size, so a wrong rounding there could
    // pass the table; the literal 1235 and 874 further down pin it.
    const QString size = tr("unit.size", Measure::number(1234.6, 0), Measure::number(874.4, 0));
    const Row rows[] = {
        {Outcome::placed(), "outcome.placed", tr("outcome.placed", name)},
        {Outcome::adjusted(frame), "outcome.adjusted", tr("outcome.adjusted", name, size)},
        {Outcome::placed(true), "outcome.placedFloating", tr("outcome.placedFloating", name)},
        {Outcome::adjusted(frame, true), "outcome.adjustedFloating",
         tr("outcome.adjustedFloating", name, size)},
        {Outcome::noWindow(), "window.none", tr("window.none")},
        {Outcome::nothingToUndo(), "outcome.nothingToUndo", tr("outcome.nothingToUndo")},
        {Outcome::notPlanned(PlanningError::noDisplay), "outcome.noDisplay",
         tr("outcome.noDisplay")},
        {Outcome::notPlanned(PlanningError::invalidMeasure), "outcome.invalidMeasure",
         tr("outcome.invalidMeasure")},
        {Outcome::notPlanned(PlanningError::spacingDoesNotFit), "outcome.spacingDoesNotFit",
         tr("outcome.spacingDoesNotFit")},
        {Outcome::notPlanned(PlanningError::noOtherDisplay), "outcome.noOtherDisplay",
         tr("outcome.noOtherDisplay")},
        {Outcome::failed(Failure::moverFailed(-7)), "outcome.moverFailed",
         tr("outcome.moverFailed", -7)},
        {Outcome::failed(Failure::other("Permission denied")), "outcome.other",
         tr("outcome.other", std::string("Permission denied"))},
        {Outcome::failed(Failure::notInstalled()), "shortcut.missing", tr("shortcut.missing")},
        {Outcome::failed(Failure::unexpectedResponse()), "outcome.unexpectedResponse",
         tr("outcome.unexpectedResponse")},
        {Outcome::failed(Failure::windowNotFound()), "outcome.windowNotFound",
         tr("outcome.windowNotFound")},
        {Outcome::failed(Failure::timedOut()), "outcome.timedOut", tr("outcome.timedOut")},
        {Outcome::failed(Failure::unchanged()), "outcome.unchanged", tr("outcome.unchanged")},
        {Outcome::failed(Failure::windowClosed()), "outcome.windowClosed",
         tr("outcome.windowClosed")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const QString text = outcomeText({name, row.outcome});
        EXPECT_EQ(text, row.expected);
        // Equality alone would also hold if both sides came back as the bare key.
        EXPECT_NE(text, QString::fromUtf8(row.key)) << "the table has no text for the key";
    }

    // The arguments really arrive in the texts.
    EXPECT_TRUE(outcomeText({name, Outcome::placed()}).contains(QStringLiteral("Left Half")));
    const QString adjusted = outcomeText({name, Outcome::adjusted(frame)});
    // The digits must stand together, so a thousands separator in either language would fail here.
    EXPECT_TRUE(adjusted.contains(QStringLiteral("1235"))) << adjusted.toStdString();
    EXPECT_TRUE(adjusted.contains(QStringLiteral("874"))) << adjusted.toStdString();
    // Both rows could pass the table with identical wording; the floating variant has to read
    // differently.
    EXPECT_NE(outcomeText({name, Outcome::placed(true)}), outcomeText({name, Outcome::placed()}));
    EXPECT_TRUE(
        outcomeText({name, Outcome::adjusted(frame, true)}).contains(QStringLiteral("874")));
    EXPECT_TRUE(outcomeText({name, Outcome::failed(Failure::moverFailed(-7))})
                    .contains(QStringLiteral("-7")));
    EXPECT_TRUE(outcomeText({name, Outcome::failed(Failure::other("Permission denied"))})
                    .contains(QStringLiteral("Permission denied")));
}

// GetParam() returns one of these codes in each run, so the whole table is checked twice.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OutcomeTextTest, ::testing::Values("en", "es"));

}  // namespace
}  // namespace orvane
