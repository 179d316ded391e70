// SettingsPagesTest.cpp: each settings card offscreen: what it shows, what its controls store,
// the disabled states while the layout file has a problem, start over, the welcome page's
// install on a fake mover, the update confirmation; and screenshots of every page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <vector>

#include "app/components/KeyRecorder.h"
#include "app/components/Note.h"
#include "app/components/RowList.h"
#include "app/components/Segmented.h"
#include "app/components/ShortcutStatus.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/components/ToggleRow.h"
#include "app/mainwindow/MainView.h"
#include "app/settings/AboutView.h"
#include "app/settings/ConflictNote.h"
#include "app/settings/FileProblemCard.h"
#include "app/settings/GeneralView.h"
#include "app/settings/GridSettingsView.h"
#include "app/settings/KeysCard.h"
#include "app/settings/PreferencesCard.h"
#include "app/settings/SpacingCard.h"
#include "app/settings/UpdatesCard.h"
#include "app/settings/WelcomeView.h"
#include "app/tests/MainWindowFixture.h"

namespace orvane {
namespace {

using test::buttonTitled;
using test::MemoryLayoutRepository;
using test::q;

// Works the settings cards and pages as a user would, by clicking, typing and choosing, and checks
// both what the objects behind them then hold and what the widgets show. Each test builds its
// widgets on the fixture's store, preferences, updates, setup and window state; the repository,
// shortcut registrar, display reader and mover can be told what to answer, so failures are set up
// by hand. Changes also run the other way, from those objects to widgets already made. Some of
// them arrive only through the event loop, so tests run pending events or wait for a condition
// before they check.
class SettingsPagesTest : public test::MainWindowFixture {};

// Keeps the order of the buttons, so one comparison checks which are offered and in what sequence.
QStringList texts(const QList<QPushButton*>& buttons) {
    QStringList texts;
    for (const auto* button : buttons) {
        texts.append(button->text());
    }
    return texts;
}

TEST_F(SettingsPagesTest, TypedSpacingIsClampedAndStored) {
    SpacingCard card(store());
    struct Case {
        const char* typed;
        int stored;
        const char* shown;
    };
    // The cases run in order on one card and each builds on the last: 250 is cut to 200, -5 is
    // raised to 0, "abc" leaves that 0 in place, and the spaces around 42 are dropped. The 42 is
    // then what the toggle below must keep.
    const std::vector<Case> cases{
        {"10", 10, "10"},   {"250", 200, "200"},
        {"-5", 0, "0"},     {"abc", 0, "0"},  // not a number: the stored value comes back
        {" 42 ", 42, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        card.pointsField()->setText(q(c.typed));
        // Setting the text from code does not count as finished editing, so the typed value is
        // committed by hand.
        card.commit(card.pointsField()->text());
        EXPECT_EQ(store().spacing().points, c.stored);
        EXPECT_EQ(card.pointsField()->text(), q(c.shown));
    }
    card.edgesRow()->toggle()->click();
    // The edges switch changes its own field and leaves the points at 42.
    EXPECT_EQ(store().spacing(), (Spacing{42, false}));
}

TEST_F(SettingsPagesTest, SpacingIsTypedInTheLanguagesDigits) {
    Language::shared().setCode(q("es"));
    SpacingCard card(store());
    // 150 lies within 0 to 200, so it is stored and shown unchanged.
    card.commit(q("150"));
    EXPECT_EQ(card.pointsField()->text(), q("150"));
    EXPECT_EQ(store().spacing().points, 150);
}

TEST_F(SettingsPagesTest, AnUnreadableFileDisablesTheEditingCardsAndOffersRetryAndStartOver) {
    // Both views are made while the file is still readable, so the checks below show that cards
    // already open follow the change.
    GeneralView general(services());
    GridSettingsView grid(store(), state);
    EXPECT_TRUE(general.fileProblem()->isHidden());
    makeUnreadable();
    EXPECT_FALSE(general.spacing()->isEnabled());
    EXPECT_FALSE(general.keys()->isEnabled());
    EXPECT_FALSE(grid.gridCard()->isEnabled());
    EXPECT_FALSE(general.fileProblem()->isHidden());
    EXPECT_EQ(general.fileProblem()->noteText(), orvane::tr("file.unreadable"));
    // Retry comes first and start over second; the clicks by index further down rely on this
    // order.
    EXPECT_EQ(texts(general.fileProblem()->buttons()),
              (QStringList{orvane::tr("file.retry"), orvane::tr("file.startOver")}));

    // A failed start over leaves only retry.
    storeFixture.repository.setFailure(MemoryLayoutRepository::Operation::setAside,
                                       SystemError{13, "Permission denied"});
    // Returns while the question is still open, so the test can find the box and press its button.
    general.fileProblem()->askToStartOver();
    QMessageBox* confirmation = general.fileProblem()->confirmation();
    ASSERT_NE(confirmation, nullptr);
    buttonTitled(confirmation, orvane::tr("file.startOver"))->click();
    // The answer is handled through the event loop, so the note is checked only after pending
    // events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(general.fileProblem()->noteText(),
              orvane::tr("file.notSetAside", q("Permission denied")));
    EXPECT_EQ(texts(general.fileProblem()->buttons()), QStringList{orvane::tr("file.retry")});
    EXPECT_FALSE(general.spacing()->isEnabled());

    // Retry finds it still unreadable; start over then works and names the file set aside.
    storeFixture.repository.setFailure(MemoryLayoutRepository::Operation::setAside, std::nullopt);
    general.fileProblem()->buttons().at(0)->click();
    // Stops the test here if start over is not offered again, since at(1) below would be out of
    // range.
    ASSERT_EQ(general.fileProblem()->buttons().size(), 2);
    general.fileProblem()->buttons().at(1)->click();
    confirmation = general.fileProblem()->confirmation();
    ASSERT_NE(confirmation, nullptr);
    buttonTitled(confirmation, orvane::tr("file.startOver"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(general.fileProblem()->noteText(),
              orvane::tr("file.setAside", q("layouts.2025-03-14T09-26-53.json")));
    EXPECT_EQ(texts(general.fileProblem()->buttons()), QStringList{orvane::tr("file.show")});
    EXPECT_TRUE(general.spacing()->isEnabled());
    EXPECT_TRUE(grid.gridCard()->isEnabled());
    // Starting over leaves a library of four layouts, ready to be edited.
    EXPECT_EQ(store().layouts().size(), 4u);
}

TEST_F(SettingsPagesTest, TheDisabledCardsLookDisabledInBothAppearances) {
    store().setGridKeys(KeyCombination{5, {KeyCombination::Modifiers::control()}});
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        preferences.setAppearance(appearance);
        // In the second round this makes the store readable again after the first round's problem;
        // the repository's failure was lifted at the end of the loop.
        store().load();
        GeneralView general(services());
        general.resize(520, general.fittingHeight(520));
        general.show();
        // Lets the shown page be laid out, so that the parts have their final sizes when they are
        // drawn.
        QCoreApplication::processEvents();
        // Each label and the key recorder, drawn while the card is on and while it is off.
        QList<QWidget*> parts{general.keys()->undoRecorder(), general.keys()->panelRecorder()};
        for (ThemeLabel* label : general.keys()->findChildren<ThemeLabel*>()) {
            parts.append(label);
        }
        // One picture for each part, in the order of parts, so the same index finds the picture to
        // compare with later.
        std::vector<QImage> enabled;
        for (QWidget* part : parts) {
            enabled.push_back(part->grab().toImage());
        }
        makeUnreadable();
        ASSERT_FALSE(general.keys()->isEnabled());
        for (qsizetype i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(parts[i]->metaObject()->className());
            // A part that ignored the disabled state would be drawn exactly as before, and the two
            // images would be equal.
            EXPECT_NE(parts[i]->grab().toImage(), enabled[static_cast<std::size_t>(i)]);
        }
        // Without this the load() at the top of the next round would fail, and the cards would be
        // off when their enabled pictures are taken.
        storeFixture.repository.setFailure(MemoryLayoutRepository::Operation::load, std::nullopt);
    }
    // The appearance applies to the whole application, so the dark palette of the last round must
    // not stay behind.
    preferences.setAppearance(Appearance::system);
}

TEST_F(SettingsPagesTest, ReturnOnTheStartOverConfirmationKeepsTheFile) {
    GeneralView general(services());
    makeUnreadable();
    general.fileProblem()->askToStartOver();
    QMessageBox* confirmation = general.fileProblem()->confirmation();
    ASSERT_NE(confirmation, nullptr);
    // Return presses the default button of a message box, so this shows that the default is not
    // the one that starts over.
    QTest::keyClick(confirmation, Qt::Key_Return);
    QCoreApplication::processEvents();
    // No file was set aside, and the problem is still there to be solved.
    EXPECT_EQ(store().setAsideFile(), std::nullopt);
    EXPECT_EQ(general.fileProblem()->noteText(), orvane::tr("file.unreadable"));
}

TEST_F(SettingsPagesTest, AFailedSaveIsAnErrorButEditingGoesOn) {
    GeneralView general(services());
    storeFixture.repository.setFailure(MemoryLayoutRepository::Operation::save,
                                       SystemError{28, "No space left on device"});
    // The note is checked right after this call without running events, so the failed save has to
    // reach the card from within it.
    store().setSpacing({4, true});
    EXPECT_EQ(general.fileProblem()->noteText(),
              orvane::tr("file.unsaved", q("No space left on device")));
    // Unlike an unreadable file, a failed save offers no buttons and disables nothing: the store
    // still holds a valid library to edit.
    EXPECT_TRUE(general.fileProblem()->buttons().isEmpty());
    EXPECT_TRUE(general.spacing()->isEnabled());
    EXPECT_TRUE(general.keys()->isEnabled());
}

// What could not be saved when Orvane last quit is offered at the next start, and taken with
// one click.
TEST_F(SettingsPagesTest, TheNextStartOffersTheRecoveryCopy) {
    auto& repository = storeFixture.repository;
    repository.setFailure(MemoryLayoutRepository::Operation::save,
                          SystemError{28, "No space left on device"});
    store().setSpacing({4, true});
    // With saving still failing, this keeps the changes in a recovery copy and gives its path.
    const auto kept = store().finishSaving();
    // Both levels must hold a value, since the path is read through the two of them below.
    ASSERT_TRUE(kept && *kept);
    repository.setFailure(MemoryLayoutRepository::Operation::save, std::nullopt);

    // A second store on the same repository stands for the next start of the program.
    LayoutStore next(repository, storeFixture.registrar);
    FileProblemCard card(next);
    EXPECT_FALSE(card.isHidden());
    EXPECT_EQ(card.noteText(),
              orvane::tr("file.recovery", QString::fromStdString((*kept)->string())));
    EXPECT_EQ(texts(card.buttons()),
              (QStringList{orvane::tr("file.recover"), orvane::tr("file.show")}));
    card.buttons().at(0)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(next.spacing(), (Spacing{4, true}));
    // Recovering also saves: the spacing is now in the repository itself, and no problem is left
    // to show.
    EXPECT_EQ(repository.stored()->spacing, (Spacing{4, true}));
    EXPECT_TRUE(card.isHidden());
}

TEST_F(SettingsPagesTest, KeysCardRecordsBothShortcutsShowsTheirConflictsAndStoresRepeat) {
    using M = KeyCombination::Modifiers;
    // Used further down as the combination the desktop refuses.
    const KeyCombination taken{6, {M::control(), M::option()}};
    KeysCard card(store());
    // Holds the widgets of one shortcut with the functions that read and set it in the store, so
    // the same steps run for undo and for the panel.
    struct Case {
        const char* what;
        KeyRecorder* recorder;
        ConflictNote* conflict;
        std::optional<KeyCombination> (*stored)(const LayoutStore&);
        // A pointer to a member function; the loop calls it on the store, which changes the
        // shortcut without going through the recorder.
        void (LayoutStore::*set)(const std::optional<KeyCombination>&);
    };
    const Case cases[] = {
        {"undo", card.undoRecorder(), card.undoConflict(),
         [](const LayoutStore& s) { return s.undoKeys(); }, &LayoutStore::setUndoKeys},
        {"panel", card.panelRecorder(), card.panelConflict(),
         [](const LayoutStore& s) { return s.panelKeys(); }, &LayoutStore::setPanelKeys},
    };
    // Each chip is announced by its row's label.
    QStringList names;
    for (const Case& c : cases) {
        // The chip is the button inside the recorder, and the one that assistive tools read out,
        // so its accessible name is what counts.
        auto* chip = c.recorder->findChild<QAbstractButton*>();
        ASSERT_NE(chip, nullptr);
        names << QAccessible::queryAccessibleInterface(chip)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{orvane::tr("undo.detail"), orvane::tr("panel.detail")}));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stored(store()), std::nullopt);  // off until the user records one
        EXPECT_TRUE(c.conflict->isHidden());

        // Recorded with a key press: Ctrl+Super+P (the X keycode 33).
        c.recorder->toggleRecording();
        // The recorder goes by the native key number: the X keycode 33 becomes key 35 in the
        // stored combination, with Ctrl as control() and Meta as command().
        QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::MetaModifier, 33,
                        0x70, 0);
        // Delivered straight to the recorder, so the card needs neither to be shown nor to have
        // the keyboard focus.
        QApplication::sendEvent(c.recorder, &press);
        const KeyCombination recorded{35, {M::control(), M::command()}};
        EXPECT_EQ(c.stored(store()), recorded);
        EXPECT_EQ(c.recorder->keys(), recorded);
        EXPECT_TRUE(c.conflict->isHidden());

        // Refused by the desktop, the note says so; cleared, it goes.
        storeFixture.registrar.refuse(taken, KeyRegistrationError::alreadyInUse());
        (store().*c.set)(taken);
        EXPECT_FALSE(c.conflict->isHidden());
        EXPECT_EQ(c.recorder->keys(), taken);
        EXPECT_FALSE(c.conflict->text().isEmpty());
        // Clearing in the recorder reaches the store, and with no shortcut left there is no
        // conflict to report.
        c.recorder->clear();
        EXPECT_EQ(c.stored(store()), std::nullopt);
        EXPECT_TRUE(c.conflict->isHidden());
    }

    // The undo shortcut comes first: the panel's, on the same keys, is the one that gives way.
    const KeyCombination same{35, {M::control(), M::option()}};
    // Both are accepted and stored; only the note on the panel's row tells that its keys are
    // taken, and it names the undo shortcut.
    store().setUndoKeys(same);
    store().setPanelKeys(same);
    EXPECT_TRUE(card.undoConflict()->isHidden());
    EXPECT_EQ(card.panelConflict()->text(),
              orvane::tr("keys.conflict.layout", orvane::tr("undo.title")));

    // Compared with the value before the click, so the check does not depend on the default.
    const bool repeating = store().repeatResizes();
    card.repeatRow()->toggle()->click();
    EXPECT_EQ(store().repeatResizes(), !repeating);
}

TEST_F(SettingsPagesTest, GridStepperStoresTheGridAndThePreviewFollowsTheDisplays) {
    GridSettingsView page(store(), state);
    page.columns()->setValue(8);
    // Only the columns were set, so the rows keep their initial 4.
    EXPECT_EQ(store().grid(), *WindowGrid::make(8, 4));
    page.rows()->setValue(24);
    EXPECT_EQ(store().grid(), *WindowGrid::make(8, 24));
    // 25 is above the limit of 24, so the whole call is dropped: the valid 3 is not taken either,
    // and nothing is cut to fit as typed spacing is.
    page.setCounts(25, 3);  // out of range: ignored
    EXPECT_EQ(store().grid(), *WindowGrid::make(8, 24));
    EXPECT_EQ(page.columns()->maximum(), 24);
    EXPECT_NE(page.previewCard(), nullptr);

    // With no display there is nothing to preview, so the card is taken away until a refresh finds
    // one.
    reader.setDisplays({});
    state.refreshDisplays();
    EXPECT_EQ(page.previewCard(), nullptr);
}

TEST_F(SettingsPagesTest, PreferencesCardChangesLanguageAppearanceAndLogin) {
    PreferencesCard card(preferences);
    ASSERT_EQ(card.languages()->count(), 3);
    // A language is listed under its own name, whatever the interface language is.
    EXPECT_EQ(card.languages()->itemText(1), q("Español"));
    card.languages()->setCurrentIndex(1);
    // Setting the index from code does not send activated, which QComboBox keeps for a choice by
    // the user, so the test sends it.
    Q_EMIT card.languages()->activated(1);
    EXPECT_EQ(Language::shared().code(), q("es"));
    Q_EMIT card.languages()->activated(0);
    // The first entry stores no language of its own, which is different from choosing one by its
    // code.
    EXPECT_EQ(Language::shared().code(), std::nullopt);

    // Starts with no option marked, so the selection of 2 checked below has to come from the
    // click.
    card.appearances()->setSelection(std::nullopt);
    QTest::mouseClick(card.appearances(), Qt::LeftButton, {},
                      card.appearances()->optionRect(2).center().toPoint());
    EXPECT_EQ(preferences.appearance(), Appearance::dark);
    EXPECT_EQ(card.appearances()->selection(), 2);
    // The other direction: a change made outside the card moves its selection, here to option 0
    // for system.
    preferences.setAppearance(Appearance::system);
    EXPECT_EQ(card.appearances()->selection(), 0);

    card.loginRow()->toggle()->click();
    EXPECT_TRUE(preferences.opensAtLogin());
    // The row and the preference are checked separately, because the row shows the result and not
    // just the click.
    EXPECT_TRUE(card.loginRow()->isOn());
    card.loginRow()->toggle()->click();
    EXPECT_FALSE(preferences.opensAtLogin());
}

TEST_F(SettingsPagesTest, AFailedLoginChangeShowsTheSystemsReason) {
    // An autostart folder that is a file cannot hold the entry.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A folder left at this path would keep the blocking file from being created.
    QDir(config + q("/autostart")).removeRecursively();
    // Makes the configuration folder itself, which need not exist yet.
    QDir(config).mkpath(q("."));
    QFile blocker(config + q("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferencesCard card(preferences);
    card.loginRow()->toggle()->click();
    // The click asked for on, but the entry could not be written, so the row goes back to the real
    // state.
    EXPECT_FALSE(card.loginRow()->isOn());
    ASSERT_NE(card.loginErrorNote(), nullptr);
    EXPECT_TRUE(card.loginErrorNote()->isError());
    // Takes the blocking file away, so the autostart folder can be made again under this
    // XDG_CONFIG_HOME.
    QFile::remove(config + q("/autostart"));
}

TEST_F(SettingsPagesTest, CheckingForUpdatesAsksFirst) {
    UpdatesCard card(updates);
    EXPECT_TRUE(card.statusLabel()->text().isEmpty());
    EXPECT_TRUE(card.downloadButton()->isHidden());

    // Cancelled: nothing is fetched.
    card.checkButton()->click();
    // The click only asks: the request is held in Updates and the card shows the box for it.
    EXPECT_TRUE(updates.isConfirming());
    ASSERT_NE(card.confirmation(), nullptr);
    buttonTitled(card.confirmation(), orvane::tr("updates.cancel"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(updates.isConfirming());
    // Cancelling leaves the status as it was, so no check has started.
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Idle{}));

    // Confirmed: a manual check starts, and the button waits for it; nobody answers, so it fails.
    card.checkButton()->click();
    ASSERT_NE(card.confirmation(), nullptr);
    buttonTitled(card.confirmation(), orvane::tr("updates.warning.confirm"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(updates.isConfirming());
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Checking{}));
    // Disabled while a check runs, so a second one cannot be started from here.
    EXPECT_FALSE(card.checkButton()->isEnabled());
    EXPECT_EQ(card.statusLabel()->text(), orvane::tr("updates.checking"));
    ASSERT_TRUE(
        test::waitUntil([&] { return updates.status() == Updates::Status(Updates::Failed{}); }));
    EXPECT_EQ(card.statusLabel()->text(), orvane::tr("updates.failed"));
    // The colour is resolved with the card's own palette, since the red differs between light and
    // dark.
    EXPECT_EQ(card.statusLabel()->shownColour(), systemRed().resolved(card.palette()));

    // Automatic checks are switched on directly, without the confirmation a manual one needs.
    card.automaticRow()->toggle()->click();
    EXPECT_TRUE(updates.isAutomatic());
}

TEST_F(SettingsPagesTest, AConfirmationAskedBeforeTheCardExistsIsShown) {
    updates.setConfirming(true);  // the tray menu's Check for Updates
    UpdatesCard card(updates);
    // The box for a request made earlier may open only after the constructor is done, so pending
    // events run first.
    QCoreApplication::processEvents();
    EXPECT_NE(card.confirmation(), nullptr);
}

TEST_F(SettingsPagesTest, AWelcomePageMakesOnlyTheRowsNearTheView) {
    // With the four layouts the store starts with, this makes 1004.
    for (int i = 0; i < 1000; ++i) {
        store().add(WindowAction::center(), "Centre " + std::to_string(i));
    }
    // In a scroll area inside a window, as the main window holds its pages.
    QWidget window;
    auto* area = new QScrollArea(&window);
    // Makes the page take the width of the view, while its height still follows its content.
    area->setWidgetResizable(true);
    auto* page = new WelcomeView(store(), setup, {});
    area->setWidget(page);
    area->resize(600, 500);
    window.resize(600, 500);
    window.show();
    QCoreApplication::processEvents();
    // Every layout has its row's room, so the page is as tall as the whole list at once.
    EXPECT_GT(page->fittingHeight(600), 1004 * page->layoutList()->row(0)->height());
    const auto atFirst = page->listedLayouts();
    // Loose bounds: more rows than the four first layouts, yet far fewer than 1004. The exact
    // number depends on the row height and the view.
    EXPECT_GT(atFirst.size(), 4);
    EXPECT_LT(atFirst.size(), 400);
    EXPECT_EQ(atFirst[0].first, QString::fromStdString(store().layouts()[0].name));
    EXPECT_FALSE(atFirst[0].second.isEmpty());
    // The first four places are the store's own layouts, so "Centre 0" is at index 4 and "Centre
    // 1" at index 5.
    EXPECT_EQ(atFirst[5].first, QStringLiteral("Centre 1"));

    // Scrolled to the end, the last layout's row is made, and the ones between are not.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const auto scrolled = page->listedLayouts();
    EXPECT_EQ(scrolled.back().first, QStringLiteral("Centre 999"));
    // Higher than the first bound, as rows made before the scrolling may still be counted, but
    // still short of the whole list.
    EXPECT_LT(scrolled.size(), 800);

    // An edit lists the library anew.
    store().deleteLayout(store().layouts().back().id);
    QCoreApplication::processEvents();
    // One of the 1004 is gone. The list is rebuilt through the event loop, hence the events run
    // just before.
    EXPECT_EQ(page->layoutList()->count(), 1003u);
}

// A scroll area that is a window of its own still sends its viewport's events while it is being
// destroyed; the list must not ask the half-destroyed area for anything then (UBSan's check).
TEST_F(SettingsPagesTest, ARowListGoesCleanlyWithAScrollAreaThatIsAWindow) {
    auto area = std::make_unique<QScrollArea>();
    area->setWidgetResizable(true);
    std::size_t made = 0;
    // The factory counts its calls, so made tells how many of the 200 rows were really created.
    area->setWidget(new RowList(std::vector<int>(200, 24), 2, [&](std::size_t) {
        ++made;
        return new QWidget;
    }));
    area->resize(300, 200);
    area->show();
    QCoreApplication::processEvents();
    // A taller view makes the list fill in more rows, so it has handled a resize of the area
    // before the area goes.
    area->resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 200u);
    // The list is destroyed along with the area. There is nothing to check afterwards: the test
    // passes if this runs without an error.
    area.reset();
}

TEST_F(SettingsPagesTest, WelcomeInstallsTheMoverShortcutAndDoneLeaves) {
    int done = 0;
    mover.setStatus(MoverStatus::notInstalled);
    setup.refresh();
    // The check runs in the background, so the page is built only once its result is known.
    ASSERT_TRUE(test::waitUntil([&] { return setup.status() == MoverStatus::notInstalled; }));
    WelcomeView page(store(), setup, [&] { ++done; });
    EXPECT_EQ(page.status()->statusLabel()->text(), orvane::tr("shortcut.notInstalled"));
    ASSERT_EQ(page.listedLayouts().size(), 4);
    EXPECT_EQ(page.listedLayouts().front().first,
              QString::fromStdString(store().layouts()[0].name));
    EXPECT_FALSE(page.listedLayouts().front().second.isEmpty());

    // The install hands the file over; the check after it finds the shortcut.
    mover.setStatus(MoverStatus::ready);
    page.status()->installButton()->click();
    // Checked before any events run: the button must be off at once, so that a second click cannot
    // start another install.
    EXPECT_FALSE(page.status()->installButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return setup.status() == MoverStatus::ready; }));
    EXPECT_EQ(page.status()->statusLabel()->text(), orvane::tr("shortcut.ready"));
    EXPECT_TRUE(page.status()->installButton()->isHidden());

    // A failed install says why.
    mover.setStatus(MoverStatus::notInstalled);
    mover.setInstallResult(std::unexpected(MoverFailure(SystemError{2, "No such file"})));
    setup.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return setup.status() == MoverStatus::notInstalled; }));
    page.status()->installButton()->click();
    // The status is notInstalled both before and after a failed install, so it cannot tell when
    // the attempt is over; the two flags can.
    ASSERT_TRUE(test::waitUntil([&] { return !setup.isInstalling() && !setup.isChecking(); }));
    EXPECT_TRUE(page.status()->noteTexts().contains(
        orvane::tr("shortcut.install.failed", q("No such file"))));

    // As the default button it also answers to Return.
    EXPECT_TRUE(page.doneButton()->isDefault());
    page.doneButton()->click();
    EXPECT_EQ(done, 1);
}

TEST_F(SettingsPagesTest, InstallingFromTheGeneralPageLeavesTheSpacingAlone) {
    mover.setStatus(MoverStatus::notInstalled);
    setup.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return setup.status() == MoverStatus::notInstalled; }));
    // The whole main window is used, because where the focus goes next depends on the other
    // controls around the button.
    MainView view(services());
    state.setSection(MainSection::general());
    view.showPage();
    view.show();
    view.activateWindow();
    // Focus is given only in an active window, so without this the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* page = qobject_cast<GeneralView*>(view.page());
    ASSERT_NE(page, nullptr);
    QPushButton* install = page->findChild<ShortcutStatus*>()->installButton();
    // The button holds the focus when it is hidden after the install, and Qt then hands the focus
    // on to another widget.
    install->setFocus();
    mover.setStatus(MoverStatus::ready);
    install->click();
    ASSERT_TRUE(test::waitUntil([&] { return setup.status() == MoverStatus::ready; }));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The focus must not land in a text field, where the next key pressed would change a setting.
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused), nullptr) << focused->metaObject()->className();
    // Focus moved on by Qt selects all the text of a line edit, so an empty selection shows that
    // the spacing field was passed over.
    EXPECT_EQ(page->spacing()->pointsField()->selectedText(), QString());
}

TEST_F(SettingsPagesTest, AboutShowsTheVersion) {
    // Compared with the version the build passes in as a macro.
    EXPECT_EQ(AboutView::version(), q(ORVANE_VERSION));
}

// Every page in both languages and both appearances, saved for a person to look at when
// ORVANE_MAIN_WINDOW_SCREENSHOTS names a folder; each must fit the window's width without
// anything cut off.
TEST_F(SettingsPagesTest, EveryPageFitsTheWindowInBothLanguagesAndAppearances) {
    // Empty when the variable is not set; the pages are then only measured and no pictures are
    // saved.
    const QString folder = qEnvironmentVariable("ORVANE_MAIN_WINDOW_SCREENSHOTS");
    const std::vector<std::pair<const char*, MainSection>> pages{
        {"welcome", MainSection::welcome()},
        {"layout", MainSection::layout(store().layouts().front().id)},
        {"grid", MainSection::grid()},
        {"general", MainSection::general()},
        {"about", MainSection::about()}};
    for (const char* language : {"en", "es"}) {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Language::shared().setCode(q(language));
            preferences.setAppearance(appearance);
            for (const auto& [name, section] : pages) {
                SCOPED_TRACE(std::string(name) + " " + language);
                state.setSection(section);
                // A new window for each page, so its texts and colours are all made in the current
                // language and appearance.
                MainView view(services());
                // 760 wide less 240 beside the page leaves 520 for it. The height fits the tallest
                // page plus 24, but is at least 540: a tallest page of 600 gives 624, and one of
                // 400 gives 540.
                const int height = std::max(540, MainView::tallestPage(services(), 760 - 240) + 24);
                view.resize(760, height);
                view.show();
                QCoreApplication::processEvents();
                // Nothing is wider than the detail column: no control is cut off on the right.
                EXPECT_LE(view.page()->minimumSizeHint().width(), 760 - 240);
                if (!folder.isEmpty()) {
                    QDir().mkpath(folder);
                    // The name is made of page, language and appearance, as in
                    // welcome-en-light.png, so the pictures of one run do not overwrite each
                    // other.
                    view.grab().save(
                        QStringLiteral("%1/%2-%3-%4.png")
                            .arg(folder, q(name), q(language),
                                 q(appearance == Appearance::dark ? "dark" : "light")));
                }
            }
        }
    }
    // The loops end with the dark appearance, which would otherwise stay set for the whole
    // application.
    preferences.setAppearance(Appearance::system);
}

}  // namespace
}  // namespace orvane
