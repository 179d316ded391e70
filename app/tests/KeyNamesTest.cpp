// KeyNamesTest.cpp: combinations read from key events, their names on a keyboard layout, and
// the texts of conflicts.
#include "app/texts/KeyNames.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <cstdlib>

#include "app/tests/StoreFixture.h"
#include "app/texts/Localization.h"

namespace orvane {
namespace {

using Modifiers = KeyCombination::Modifiers;

// X keycodes (evdev + 8) and keysyms of the keys the cases press.
constexpr quint32 scanLeft = 113, scan5 = 14, scanA = 38, scanSuperL = 133, scanBackSpace = 22;
constexpr quint32 symLeft = 0xff51, symPercent = 0x25, symA = 0x41, symSuperL = 0xffeb,
                  symBackSpace = 0xff08;

QKeyEvent press(quint32 scanCode, quint32 keysym, Qt::KeyboardModifiers modifiers) {
    return QKeyEvent(QEvent::KeyPress, 0, modifiers, scanCode, keysym, 0);
}

// The layout the offscreen keymap is built with, for the length of one test.
class KeyboardLayoutChoice {
public:
    explicit KeyboardLayoutChoice(const char* layout) {
        setenv("XKB_DEFAULT_LAYOUT", layout, 1);
        KeyNames::forgetKeyboardLayout();
    }
    ~KeyboardLayoutChoice() {
        setenv("XKB_DEFAULT_LAYOUT", "us", 1);
        KeyNames::forgetKeyboardLayout();
    }
};

TEST(KeyNamesTest, CombinationsFromKeyEvents) {
    KeyboardLayoutChoice us("us");
    struct Case {
        const char* title;
        QKeyEvent event;
        std::optional<KeyCombination> expected;
    };
    const Case cases[] = {
        {"control option left arrow",
         press(scanLeft, symLeft, Qt::ControlModifier | Qt::AltModifier),
         KeyCombination{123, Modifiers{Modifiers::control(), Modifiers::option()}}},
        // The event's keysym is the shifted one; the key's own symbol decides.
        {"command shift 5", press(scan5, symPercent, Qt::MetaModifier | Qt::ShiftModifier),
         KeyCombination{23, Modifiers{Modifiers::shift(), Modifiers::command()}}},
        {"shift A is no shortcut", press(scanA, symA, Qt::ShiftModifier), std::nullopt},
        {"a letter alone is no shortcut", press(scanA, symA, Qt::NoModifier), std::nullopt},
        {"command alone is no shortcut", press(scanSuperL, symSuperL, Qt::MetaModifier),
         std::nullopt},
        {"command delete", press(scanBackSpace, symBackSpace, Qt::MetaModifier),
         KeyCombination{51, Modifiers::command()}},
        // An event without a scan code (a synthetic one) is read by its keysym.
        {"synthetic control A", press(0, symA, Qt::ControlModifier),
         KeyCombination{0, Modifiers::control()}},
        {"the keypad flag is no modifier",
         press(scanA, symA, Qt::KeypadModifier | Qt::ShiftModifier), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(KeyNames::combination(c.event), c.expected);
    }
}

TEST(KeyNamesTest, NamesInGlyphOrderWithNamedAndTypedKeys) {
    KeyboardLayoutChoice us("us");
    const Modifiers all{Modifiers::command(), Modifiers::shift(), Modifiers::option(),
                        Modifiers::control()};
    struct Case {
        KeyCombination keys;
        QString expected;
    };
    const Case cases[] = {
        {{123, Modifiers{Modifiers::option(), Modifiers::control()}}, QStringLiteral("Ctrl+Alt+←")},
        {{23, Modifiers{Modifiers::command(), Modifiers::shift()}},
         QStringLiteral("Shift+Super+5")},
        {{8, all}, QStringLiteral("Ctrl+Alt+Shift+Super+C")},
        {{105, Modifiers::command()}, QStringLiteral("Super+F13")},
        {{36, Modifiers::control()}, QStringLiteral("Ctrl+↩")},
        {{51, Modifiers::command()}, QStringLiteral("Super+⌫")},
        {{49, Modifiers::option()}, QStringLiteral("Alt+") + orvane::tr("key.space")},
        {{41, Modifiers::command()}, QStringLiteral("Super+;")},
        // No entry and no key of the table: the code itself.
        {{10, Modifiers::command()}, QStringLiteral("Super+#10")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(KeyNames::name(c.keys), c.expected);
    }
    EXPECT_NE(orvane::tr("key.space"), QStringLiteral("key.space"));
}

TEST(KeyNamesTest, ModifiersAreNamedInTheChosenLanguage) {
    KeyboardLayoutChoice us("us");
    Language::shared().setCode(QStringLiteral("es"));
    const QString spanish =
        KeyNames::name({0, Modifiers{Modifiers::shift(), Modifiers::control()}});
    Language::shared().setCode(QStringLiteral("en"));
    EXPECT_EQ(spanish, QStringLiteral("Ctrl+Mayús+A"));
}

// Codes are physical keys: a name is what that key types on the layout, and a recorded key is
// the key pressed, whatever it types.
TEST(KeyNamesTest, KeysAreNamedByWhatTheyTypeOnTheLayout) {
    KeyboardLayoutChoice german("de");
    struct Case {
        std::uint16_t keyCode;
        const char16_t* name;
    };
    // The keys that type Y, Z and ; on a US layout, and the one right of P.
    for (const Case& c : {Case{16, u"Z"}, Case{6, u"Y"}, Case{41, u"Ö"}, Case{33, u"Ü"}}) {
        EXPECT_EQ(KeyNames::name({c.keyCode, Modifiers{}}), QString::fromUtf16(c.name));
    }
    constexpr quint32 scanY = 29, symZ = 0x7a;
    EXPECT_EQ(KeyNames::combination(press(scanY, symZ, Qt::ControlModifier)),
              (KeyCombination{16, Modifiers::control()}));
    // A synthetic event names its key by keysym: the German key that types Z.
    EXPECT_EQ(KeyNames::combination(press(0, symZ, Qt::ControlModifier)),
              (KeyCombination{16, Modifiers::control()}));
}

TEST(KeyNamesTest, ConflictTexts) {
    test::StoreFixture fixture;
    LayoutStore& store = fixture.store();
    const WindowLayout& first = store.layouts().front();
    const Uuid gone = Uuid::random();
    struct Case {
        KeyConflict conflict;
        QString expected;
    };
    const Case cases[] = {
        {KeyConflict::command(KeyCommand::runLayout(first.id)),
         orvane::tr("keys.conflict.layout", first.name)},
        {KeyConflict::command(KeyCommand::runLayout(gone)),
         orvane::tr("keys.conflict.layout", QString())},
        {KeyConflict::command(KeyCommand::openGrid()),
         orvane::tr("keys.conflict.layout", orvane::tr("grid.title"))},
        {KeyConflict::command(KeyCommand::undo()),
         orvane::tr("keys.conflict.layout", orvane::tr("undo.title"))},
        {KeyConflict::command(KeyCommand::openPanel()),
         orvane::tr("keys.conflict.layout", orvane::tr("panel.title"))},
        {KeyConflict::failed(-9868), orvane::tr("keys.conflict.failed", -9868)},
        {KeyConflict::inUse({124, Modifiers{Modifiers::control(), Modifiers::option()}}),
         orvane::tr("keys.conflict.inUse", QStringLiteral("Ctrl+Alt+→"))},
        {KeyConflict::inUse({124, Modifiers{Modifiers::control(), Modifiers::option()}}, "KWin"),
         orvane::tr("keys.conflict.inUseBy", QStringLiteral("Ctrl+Alt+→"), QStringLiteral("KWin"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(KeyNames::text(c.conflict, store), c.expected);
    }
}

}  // namespace
}  // namespace orvane
