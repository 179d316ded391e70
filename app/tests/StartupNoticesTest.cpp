// StartupNoticesTest.cpp: the start-up messages for shortcuts another program holds, a missing
// tray and a Wayland session.
#include "app/texts/StartupNotices.h"

#include <gtest/gtest.h>

#include "app/logic/LayoutStore.h"
#include "app/tests/Fakes.h"
#include "app/texts/Localization.h"

namespace orvane {
namespace {

using Modifiers = KeyCombination::Modifiers;

// Control with Option, which the expected texts write as Ctrl+Alt.
KeyCombination controlOption(std::uint16_t keyCode) {
    return {keyCode, Modifiers{Modifiers::control(), Modifiers::option()}};
}

// The initial layouts on a desktop whose window manager holds the given combinations, and
// refuses one more with another status.
class StartupNoticesTest : public ::testing::Test {
protected:
    // The refusals are registered before the store is made, because the store meets them when it
    // registers its initial layouts. The fixture owns the store, and a second call would replace
    // it and leave the earlier reference dangling.
    LayoutStore& storeRefusing(std::initializer_list<KeyCombination> taken) {
        for (const KeyCombination& keys : taken) {
            registrar.refuse(keys, KeyRegistrationError::alreadyInUse());
        }
        // Present in every test of this fixture, so each expected list of taken shortcuts also
        // shows that a refusal with a status is left out.
        registrar.refuse(controlOption(8), KeyRegistrationError::failed(-9878));
        m_store = std::make_unique<LayoutStore>(repository, registrar);
        return *m_store;
    }

    // Declared before m_store, so the repository and registrar are destroyed after the store built
    // on them.
    test::MemoryLayoutRepository repository;
    test::RecordingKeyRegistrar registrar;

private:
    std::unique_ptr<LayoutStore> m_store;
};

TEST_F(StartupNoticesTest, TakenShortcutsAreListedInLayoutOrderWithTheirNames) {
    // Refused in the order 124, 123, 35 but expected as ←, →, P: the list follows the layouts,
    // with the panel last, and not the order of refusal.
    LayoutStore& store = storeRefusing({controlOption(124), controlOption(123), controlOption(35)});
    // The panel's keys are set after the store is built, so a refusal met later must be listed as
    // well.
    store.setPanelKeys(controlOption(35));
    const QString left = QString::fromStdString(store.layouts()[0].name);
    const QString right = QString::fromStdString(store.layouts()[1].name);
    const auto text = StartupNotices::takenShortcuts(store);
    ASSERT_TRUE(text.has_value());
    // Only those another program holds: the shortcut refused with a status is not among them.
    EXPECT_EQ(*text,
              orvane::tr("keys.taken.notice",
                         QStringLiteral("\n  Ctrl+Alt+←  %1\n  Ctrl+Alt+→  %2\n  Ctrl+Alt+P  %3")
                             .arg(left, right, orvane::tr("panel.title"))));
}

TEST_F(StartupNoticesTest, AHolderTheDesktopNamesIsNamedBesideItsShortcut) {
    // Has to come before storeRefusing, which builds the store. Only 123 gets a holder name, so
    // the left layout's name is wrapped in the holder text while the right one, refused without a
    // name, stays plain.
    registrar.refuse(controlOption(123), KeyRegistrationError::alreadyInUse("KWin"));
    LayoutStore& store = storeRefusing({controlOption(124)});
    const QString left = QString::fromStdString(store.layouts()[0].name);
    const QString right = QString::fromStdString(store.layouts()[1].name);
    EXPECT_EQ(
        StartupNotices::takenShortcuts(store),
        orvane::tr("keys.taken.notice",
                   QStringLiteral("\n  Ctrl+Alt+←  %1\n  Ctrl+Alt+→  %2")
                       .arg(orvane::tr("keys.taken.holder", left, QStringLiteral("KWin")), right)));
}

TEST_F(StartupNoticesTest, NothingToSayWhenNoShortcutIsTaken) {
    // The refusal with a status is still in place here, so the result is empty although one
    // shortcut failed to register.
    EXPECT_EQ(StartupNotices::takenShortcuts(storeRefusing({})), std::nullopt);
}

TEST_F(StartupNoticesTest, TheTrayMessageNamesEveryShortcutInBothLanguages) {
    LayoutStore& store = storeRefusing({});
    for (const char* code : {"en", "es"}) {
        SCOPED_TRACE(code);
        // The language is shared by the whole process. The text is built while the code is set,
        // and English is restored before the checks so that later tests don't inherit the other
        // language.
        Language::shared().setCode(QString::fromLatin1(code));
        const QString text = StartupNotices::trayMissing(store);
        Language::shared().setCode(QStringLiteral("en"));
        // The match covers the line break, the keys and the spacing but not the name after them,
        // so the same check works in both languages.
        EXPECT_TRUE(text.contains(QStringLiteral("\n  Ctrl+Alt+↩  "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n  Ctrl+Alt+C  "))) << text.toStdString();
    }
}

TEST(StartupNoticesSessionTest, OnlyAWaylandSessionLeftToX11IsToldWhatItCannotPlace) {
    // Both arguments matter: a notice needs "wayland" first and "x11" second. The loops below
    // change one of them at a time and expect nothing.
    EXPECT_EQ(StartupNotices::sessionNotice("wayland", "x11"), orvane::tr("session.wayland"));
    for (const char* other : {"x11", "tty", ""}) {
        EXPECT_EQ(StartupNotices::sessionNotice(other, "x11"), std::nullopt) << other;
    }
    for (const char* own : {"sway", "kwin", "gnome"}) {
        EXPECT_EQ(StartupNotices::sessionNotice("wayland", own), std::nullopt) << own;
    }
}

}  // namespace
}  // namespace orvane
