// ShortcutStatusTest.cpp: what the mover-shortcut row and its notes show in each state.
#include "app/components/ShortcutStatus.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/logic/ShortcutSetup.h"
#include "app/tests/Fakes.h"
#include "app/texts/Localization.h"

namespace orvane {
namespace {

// One state and what the row shows for it. An empty status stands for a setup that was never
// refreshed, and the notes are text keys in display order.
struct Case {
    const char* title;
    std::optional<MoverStatus> status;
    const char* statusKey;
    Theme::Colour colour;
    bool installShown;
    std::vector<const char*> notes;
};

class ShortcutStatusTest : public ::testing::Test {
protected:
    test::ScriptedWindowMover mover;
};

TEST_F(ShortcutStatusTest, ShowsEachStateWithItsNotes) {
    const std::vector<Case> cases{
        {"before the first answer",
         std::nullopt,
         "shortcut.checking",
         Theme::secondary(),
         true,
         {"shortcut.install.detail"}},
        {"ready", MoverStatus::ready, "shortcut.ready", Theme::positive(), false, {}},
        {"not installed",
         MoverStatus::notInstalled,
         "shortcut.notInstalled",
         systemRed(),
         true,
         {"shortcut.install.detail"}},
        {"enabled, loaded at the next login",
         MoverStatus::awaitingLogin,
         "shortcut.awaitingLogin",
         Theme::secondary(),
         false,
         {"shortcut.awaitingLogin.detail"}},
        {"unavailable",
         MoverStatus::unavailable,
         "shortcut.unavailable",
         systemRed(),
         true,
         {"shortcut.unavailable.detail", "shortcut.install.detail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new setup for each case, so no status carries over from the one before, though the
        // scripted mover is shared.
        ShortcutSetup setup(mover);
        if (c.status) {
            mover.setStatus(*c.status);
            setup.refresh();
            // The status is in place before the view exists, so the view has to read it on
            // construction and can't depend on a later change signal.
            ASSERT_TRUE(test::waitUntil([&] { return setup.status() == c.status; }));
        }
        ShortcutStatus view(setup);
        EXPECT_EQ(view.statusLabel()->text(), orvane::tr(c.statusKey));
        // The colour is resolved against the view's own palette, so both sides compare the same
        // concrete colour.
        EXPECT_EQ(view.statusLabel()->shownColour(), c.colour.resolved(view.palette()));
        // The view is never shown, so isVisible() would be false for every child. isHidden()
        // reports whether the button itself was hidden.
        EXPECT_EQ(!view.installButton()->isHidden(), c.installShown);
        EXPECT_TRUE(view.installButton()->isEnabled());
        QStringList expected;
        for (const char* key : c.notes) {
            expected.append(orvane::tr(key));
        }
        // List equality includes order and length: ready must give no notes at all, and
        // unavailable must give its own note before the install one.
        EXPECT_EQ(view.noteTexts(), expected);
    }
}

TEST_F(ShortcutStatusTest, FollowsAnInstallThatFails) {
    mover.setStatus(MoverStatus::notInstalled);
    mover.setInstallResult(std::unexpected(MoverFailure{SystemError{2, "No such file"}}));
    ShortcutSetup setup(mover);
    // Built while the status is still empty, so everything checked after the click reaches the
    // view through updates from the setup.
    ShortcutStatus view(setup);
    view.installButton()->click();
    // No events have been processed since the click, so the install still counts as running and
    // the button must be disabled.
    EXPECT_FALSE(view.installButton()->isEnabled());
    // Nothing here calls refresh, so a status can only come from the check that follows the
    // install. Once it has a value, the failure has been handled too.
    ASSERT_TRUE(test::waitUntil([&] { return setup.status().has_value(); }));
    EXPECT_TRUE(view.installButton()->isEnabled());
    EXPECT_EQ(view.statusLabel()->text(), orvane::tr("shortcut.notInstalled"));
    // The failure note is added after the usual install note and carries the system's message as
    // its reason.
    EXPECT_EQ(view.noteTexts(),
              (QStringList{orvane::tr("shortcut.install.detail"),
                           orvane::tr("shortcut.install.failed", QStringLiteral("No such file"))}));
}

}  // namespace
}  // namespace orvane
