// UpdateStatusTextTest.cpp: the updates card's line for each status, in both languages.
#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"
#include "app/texts/Localization.h"
#include "app/texts/UpdateStatusText.h"

namespace orvane {
namespace {

// The parameter is a language code, set in the shared Language before the body runs, so the
// expected texts from tr come out in the language under test.
class UpdateStatusTextTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Language::shared().setCode(test::q(GetParam())); }
    // The language is shared by the whole process, so English is put back for the tests that
    // follow.
    void TearDown() override { Language::shared().setCode(test::q("en")); }
};

TEST_P(UpdateStatusTextTest, EachStatusHasItsTextAndFailuresAreMarked) {
    const struct {
        Updates::Status status;
        QString text;
        bool failure;
    } rows[] = {
        {Updates::Available{"1.2.0"}, tr("updates.available", test::q("1.2.0")), false},
        {Updates::Idle{}, QString(), false},
        {Updates::Checking{}, tr("updates.checking"), false},
        {Updates::UpToDate{}, tr("updates.upToDate"), false},
        {Updates::Failed{}, tr("updates.failed"), true},
        {Updates::Downloading{}, tr("updates.downloading"), false},
        {Updates::Downloaded{}, tr("updates.downloaded"), false},
        {Updates::DownloadFailed{}, tr("updates.downloadFailed"), true},
        {Updates::DownloadFailed{"/home/ana/Descargas"},
         tr("updates.openFailed", test::q("/home/ana/Descargas")), true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(updateStatusText(row.status), row.text);
        EXPECT_EQ(isUpdateFailure(row.status), row.failure);
    }
    // The table compares with tr, so a translation without its placeholder could match on both
    // sides. This asks for the folder itself in the line.
    EXPECT_TRUE(updateStatusText(Updates::DownloadFailed{"/home/ana/Descargas"})
                    .contains(test::q("/home/ana/Descargas")));
}

// Each code runs the whole table once.
INSTANTIATE_TEST_SUITE_P(Languages, UpdateStatusTextTest, ::testing::Values("en", "es"));

}  // namespace
}  // namespace orvane
