// KeyRecorderTest.cpp: recording one shortcut: what is swallowed, cleared, cancelled and
// recorded, and that every global shortcut is withdrawn meanwhile.
#include "app/components/KeyRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "app/tests/StoreFixture.h"
#include "app/texts/Localization.h"

namespace orvane {
namespace {

using Modifiers = KeyCombination::Modifiers;

// These scan codes are X keycodes, so scanLeft 113 is the Left key. Each event below carries one
// together with a keysym, since both can name the key.
constexpr quint32 scanLeft = 113, scanA = 38, scanEscape = 9, scanBackSpace = 22;
constexpr quint32 symLeft = 0xff51, symA = 0x61, symEscape = 0xff1b, symBackSpace = 0xff08;

// Members are built in the order they are declared and destroyed in reverse. The store and `sets`
// must come before `recorder`, which holds the store and a callback that appends to `sets`.
class KeyRecorderTest : public ::testing::Test {
protected:
    KeyRecorderTest()
        : recorder(fixture.store(),
                   [this](std::optional<KeyCombination> keys) { sets.push_back(keys); }) {
        // The field stands for any other widget with the focus. Keys are sent to it and not to the
        // recorder, so the recorder has to catch them before the field does.
        field.show();
        field.setFocus();
    }

    // A key-down sent to a text field elsewhere in the application, as a user types it.
    bool type(quint32 scanCode, quint32 keysym, Qt::KeyboardModifiers modifiers,
              const QString& text = {}) {
        // The Qt key is left at 0, so only the scan code, keysym and modifiers say which key was
        // pressed. `text` is what a line edit would insert if the event got through.
        QKeyEvent event(QEvent::KeyPress, 0, modifiers, scanCode, keysym, 0, text);
        QApplication::sendEvent(&field, &event);
        return event.isAccepted();
    }

    test::StoreFixture fixture;
    std::vector<std::optional<KeyCombination>> sets;
    QLineEdit field;
    KeyRecorder recorder;
};

TEST_F(KeyRecorderTest, RecordingWithdrawsEveryShortcutUntilACombinationIsTaken) {
    const int before = fixture.registrar.registrations();
    // The live bindings are copied before recording starts, because the registrar's list is empty
    // meanwhile and the same list has to be back afterwards.
    const std::vector<KeyBinding> live = fixture.registrar.registered();
    ASSERT_FALSE(live.empty());

    recorder.toggleRecording();
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(fixture.store().isRecording());
    // Withdrawing is a single registration of an empty list, hence exactly one call more and
    // nothing registered.
    ASSERT_EQ(fixture.registrar.registrations(), before + 1);
    EXPECT_TRUE(fixture.registrar.registered().empty());
    EXPECT_EQ(recorder.shownText(), orvane::tr("keys.recording"));
    EXPECT_FALSE(recorder.showsClearButton());

    // Shift and a letter is no shortcut: swallowed, and recording goes on.
    type(scanA, symA, Qt::ShiftModifier, QStringLiteral("A"));
    EXPECT_TRUE(recorder.isRecording());
    // The event carried the text "A", so an empty field shows that the key was swallowed even
    // though it was not recorded.
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(sets.empty());

    type(scanLeft, symLeft, Qt::ControlModifier | Qt::AltModifier);
    const KeyCombination recorded{123, Modifiers{Modifiers::control(), Modifiers::option()}};
    // One entry means that the rejected Shift+A never reached the callback; 123 is the code of the
    // left arrow.
    EXPECT_EQ(sets, (std::vector<std::optional<KeyCombination>>{recorded}));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(fixture.store().isRecording());
    EXPECT_EQ(fixture.registrar.registered(), live);

    // Typing reaches the field again once recording has stopped.
    type(scanA, symA, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(field.text(), QStringLiteral("a"));
}

TEST_F(KeyRecorderTest, EscapeCancelsDeleteClearsCommandDeleteRecords) {
    recorder.setKeys(KeyCombination{8, Modifiers::command()});
    EXPECT_TRUE(recorder.showsClearButton());
    struct Case {
        const char* title;
        quint32 scanCode, keysym;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::optional<KeyCombination>> sets;
    };
    // An empty list means that nothing was reported, and a list holding nullopt that the shortcut
    // was cleared. Escape cancels with or without Command, while Delete clears only without a real
    // modifier: the keypad flag does not count, but with Command it is recorded as key 51.
    const Case cases[] = {
        {"escape", scanEscape, symEscape, Qt::NoModifier, {}},
        {"command escape", scanEscape, symEscape, Qt::MetaModifier, {}},
        {"delete", scanBackSpace, symBackSpace, Qt::NoModifier, {std::nullopt}},
        {"delete on the keypad flag",
         scanBackSpace,
         symBackSpace,
         Qt::KeypadModifier,
         {std::nullopt}},
        {"command delete",
         scanBackSpace,
         symBackSpace,
         Qt::MetaModifier,
         {KeyCombination{51, Modifiers::command()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // One recorder serves all cases, so earlier reports are dropped before each round.
        sets.clear();
        recorder.toggleRecording();
        ASSERT_TRUE(recorder.isRecording());
        type(c.scanCode, c.keysym, c.modifiers);
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_FALSE(fixture.store().isRecording());
        EXPECT_EQ(sets, c.sets);
    }
}

TEST_F(KeyRecorderTest, StopsWhenHiddenAndShowsTheShortcut) {
    recorder.show();
    recorder.toggleRecording();
    recorder.hide();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(fixture.store().isRecording());

    EXPECT_EQ(recorder.shownText(), orvane::tr("keys.none"));
    recorder.setKeys(KeyCombination{123, Modifiers{Modifiers::control(), Modifiers::option()}});
    EXPECT_EQ(recorder.shownText(), QStringLiteral("Ctrl+Alt+←"));
    recorder.clear();
    // The single entry comes from clear(). Neither hiding the recorder nor setKeys() reports
    // anything through the callback.
    EXPECT_EQ(sets, (std::vector<std::optional<KeyCombination>>{std::nullopt}));
}

// Reached with Tab, the chip and the clear button each show that they have the keyboard focus.
TEST_F(KeyRecorderTest, TheChipAndTheClearButtonShowTheKeyboardFocus) {
    // A shortcut has to be set for the clear button to show; without it there would be only the
    // chip to focus.
    recorder.setKeys(KeyCombination{123, Modifiers{Modifiers::control(), Modifiers::option()}});
    recorder.show();
    recorder.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder));
    const auto buttons = recorder.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (QAbstractButton* button : buttons) {
        // The picture without focus is taken first, so the two grabs differ by the focus mark
        // alone.
        button->clearFocus();
        const QImage unfocused = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        EXPECT_NE(button->grab().toImage(), unfocused) << (button == buttons[0] ? "chip" : "clear");
    }
}

TEST(KeyRecorderLifetimeTest, DestroyingARecordingControlGivesTheShortcutsBack) {
    test::StoreFixture fixture;
    {
        // The inner scope destroys the recorder while it is still recording, so its destructor has
        // to end the recording in the store. The empty callback is enough, as no keys are pressed.
        KeyRecorder recorder(fixture.store(), {});
        recorder.toggleRecording();
        EXPECT_TRUE(fixture.store().isRecording());
    }
    EXPECT_FALSE(fixture.store().isRecording());
    EXPECT_FALSE(fixture.registrar.registered().empty());
}

}  // namespace
}  // namespace orvane
