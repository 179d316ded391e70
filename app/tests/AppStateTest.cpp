// AppStateTest.cpp: the shared interface state notifies only real changes; the main display.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <unordered_set>

#include "app/logic/AppState.h"
#include "app/tests/Fakes.h"

namespace orvane {
namespace {

// Checks that the shared state signals only when a value really differs from the one it holds.
// AppState reads the displays through a WindowReader when it is built and again on each
// refreshDisplays(); the tests script that reader, change its answer between refreshes and count
// the signals with a QSignalSpy. The three displays here, of which only `primary` has its frame at
// the origin, also feed the table for main() and its fallback to the first display.
const Display left{2, {-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1040}};
const Display primary{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
const Display above{3, {0, -900, 1440, 900}, {0, -900, 1440, 900}};

TEST(MainDisplay, IsTheDisplayAtTheOriginElseTheFirst) {
    struct Case {
        const char* what;
        std::vector<Display> displays;
        std::optional<Display> main;
    };
    const Case cases[] = {
        {"empty list", {}, std::nullopt},
        {"origin display listed second", {left, primary}, primary},
        {"origin display first", {primary, above}, primary},
        {"none at the origin", {left, above}, left},
        {"origin only in x", {above}, above},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(main(c.displays), c.main) << c.what;
    }
}

class AppStateTest : public ::testing::Test {
protected:
    // Each test gets a fresh reader, so call counts start at zero. As a fixture member it outlives
    // the AppState made inside the test, which reads it again on every refresh.
    test::ScriptedWindowReader reader;
};

TEST_F(AppStateTest, ReadsTheDisplaysOnceAtCreation) {
    reader.setDisplays({primary});
    AppState state(reader);
    EXPECT_EQ(state.displays(), std::vector<Display>{primary});
    // Still one after the displays() call above, which therefore answers from the stored list and
    // not from the reader.
    EXPECT_EQ(reader.calls(test::ScriptedWindowReader::Call::displays), 1);
    EXPECT_FALSE(state.section());
    EXPECT_FALSE(state.renaming());
}

TEST_F(AppStateTest, RefreshNotifiesOnlyWhenTheDisplaysChanged) {
    reader.setDisplays({primary, left});
    AppState state(reader);
    QSignalSpy changed(&state, &AppState::displaysChanged);

    state.refreshDisplays();
    EXPECT_EQ(changed.count(), 0) << "the same displays again";

    reader.setDisplays({primary, left, above});
    state.refreshDisplays();
    state.refreshDisplays();
    EXPECT_EQ(changed.count(), 1) << "a display was added";
    EXPECT_EQ(state.displays().size(), 3u);

    // Only the usable height differs, 875 becoming 835; the id and the frame stay equal, so
    // comparing those alone would miss the change.
    Display docked = primary;
    docked.usableFrame.height -= 40;  // a panel appeared at the bottom
    reader.setDisplays({docked, left, above});
    state.refreshDisplays();
    EXPECT_EQ(changed.count(), 2) << "a usable frame changed";

    // Order is part of the value, since main() takes the first display when none is at the origin.
    reader.setDisplays({left, docked, above});
    state.refreshDisplays();
    EXPECT_EQ(changed.count(), 3) << "the same displays in another order";
    EXPECT_EQ(state.displays().front(), left);
}

TEST_F(AppStateTest, SectionAndRenamingNotifyOnlyRealChanges) {
    AppState state(reader);
    QSignalSpy sections(&state, &AppState::sectionChanged);
    QSignalSpy renamings(&state, &AppState::renamingChanged);
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();

    state.setSection(MainSection::layout(a));
    state.setSection(MainSection::layout(a));
    EXPECT_EQ(sections.count(), 1);
    state.setSection(MainSection::layout(b));
    EXPECT_EQ(sections.count(), 2) << "another layout is another section";
    state.setSection(MainSection::grid());
    state.setSection(std::nullopt);
    state.setSection(std::nullopt);
    // Two more than before: the grid, then none. The repeated none adds nothing.
    EXPECT_EQ(sections.count(), 4);

    state.setRenaming(a);
    state.setRenaming(a);
    state.setRenaming(std::nullopt);
    EXPECT_EQ(renamings.count(), 2);
}

TEST(MainSectionTest, EqualityAndHashingCoverThePayload) {
    const Uuid a = Uuid::random();
    const std::unordered_set<MainSection> sections{
        MainSection::layout(a), MainSection::layout(a), MainSection::layout(Uuid::random()),
        MainSection::welcome(), MainSection::grid(),    MainSection::general(),
        MainSection::about(),   MainSection::welcome()};
    // Eight entries, with layout(a) and welcome() given twice, leave six.
    EXPECT_EQ(sections.size(), 6u);
    EXPECT_TRUE(sections.contains(MainSection::layout(a)));
    EXPECT_EQ(*MainSection::layout(a).layoutId(), a);
    EXPECT_EQ(MainSection::about().layoutId(), nullptr);
}

}  // namespace
}  // namespace orvane
