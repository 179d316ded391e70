// PanelViewTest.cpp: the panel's items under their conditions, its rows, and what clicks do.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "app/components/Card.h"
#include "app/components/FooterButton.h"
#include "app/components/Note.h"
#include "app/components/ReturnPresses.h"
#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/panel/PanelView.h"
#include "app/panel/TrayPanel.h"
#include "app/texts/Localization.h"
#include "app/texts/PlanningErrorText.h"

namespace orvane {
namespace {

// Builds a PanelView from a Content value, presses its widgets, and checks what it shows and which
// callbacks fire. The fixture's make() wires the actions to a Calls record, so a test clicks first
// and reads the record afterwards. Many tests take basic(), change one condition and build the
// view from it. Tests about the window itself hand the view to OpenedPanel, which opens a
// TrayPanel on the primary screen. The language, the application's palette and its event filters
// are shared by the whole process, so tests that change them put them back at their end.
const Display screen{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};

// Each call draws a new random id, so layouts of the same name stay distinct. A test that checks
// ids has to keep the Content it built, because a second call to basic() gives different ones.
WindowLayout layout(const char* name, WindowAction action,
                    std::optional<KeyCombination> keys = std::nullopt) {
    return {Uuid::random(), name, std::move(action), keys};
}

// Needs only one display, so with the single test screen it can be planned and its row can run,
// unlike a move to the next display.
WindowAction leftHalf() {
    return WindowAction::place(
        {Length::fraction(0), Length::fraction(0), Length::fraction(0.5), Length::fraction(1)});
}

// The fixture's key text is made from the key code alone, so this combination shows as "keys 123"
// and the modifiers do not appear.
const KeyCombination controlOptionLeft{
    123, {KeyCombination::Modifiers::control(), KeyCombination::Modifiers::option()}};

// Records every action the panel calls.
struct Calls {
    // Keeps the order and the repeats, so a test can tell one run from two and see which layout
    // came first.
    std::vector<Uuid> runs;
    int undos = 0;
    int grids = 0;
    std::vector<MainSection> opened;
    int quits = 0;
};

// GoogleTest makes a new fixture for each test, so the record starts empty every time. Views made
// within one test share it, and a loop that builds two views sees the calls of both added up.
class PanelViewTest : public ::testing::Test {
protected:
    // Set before every test, so a language left behind by an earlier one cannot change the texts
    // compared here.
    PanelViewTest() { Language::shared().setCode(QStringLiteral("en")); }

    // The actions capture the fixture, so a view must not be used after its test ends. The caller
    // owns the result; tests that pass it on to a TrayPanel release it first.
    std::unique_ptr<PanelView> make(PanelView::Content content) {
        PanelView::Actions actions{
            [this](const Uuid& id) { calls.runs.push_back(id); }, [this] { ++calls.undos; },
            [this] { ++calls.grids; },
            [this](const MainSection& section) { calls.opened.push_back(section); },
            [this] { ++calls.quits; }};
        // Stands in for the real key names, so the expected texts do not depend on the machine's
        // keyboard layout.
        PanelView::Pieces pieces{
            [](const KeyCombination& keys) { return QStringLiteral("keys %1").arg(keys.keyCode); },
            {}};
        auto view = std::make_unique<PanelView>(std::move(content), actions, pieces);
        view->show();                    // lays the items out
        view->resize(view->sizeHint());  // as the panel's window sizes it
        QApplication::processEvents();   // and lays it out at that size
        return view;
    }

    // One layout with keys and one without, on a single display. With nothing else set the view
    // has three rows, the two layouts and the grid, and neither a card nor an undo row.
    static PanelView::Content basic() {
        PanelView::Content content;
        content.layouts = {layout("Left", leftHalf(), controlOptionLeft),
                           layout("Centre", WindowAction::center())};
        content.displays = {screen};
        return content;
    }

    // The texts of the buttons and labels of a view, in creation order.
    static QStringList buttonTexts(const QWidget& view) {
        QStringList texts;
        for (const auto* button : view.findChildren<QAbstractButton*>()) {
            // isVisibleTo asks whether the button would show whenever the view does, so a button
            // hidden on purpose is left out even though findChildren returns it.
            if (button->isVisibleTo(&view)) {
                texts << button->text();
            }
        }
        return texts;
    }

    Calls calls;
};

// Both states give the same card with a different message. The file problem adds a second card,
// which makes the order of the two worth checking.
TEST_F(PanelViewTest, AMissingMoverShortcutPutsTheInstallCardFirst) {
    for (const auto status : {MoverStatus::notInstalled, MoverStatus::unavailable}) {
        auto content = basic();
        content.shortcutStatus = status;
        content.hasFileProblem = true;
        const auto view = make(content);
        const auto cards = view->findChildren<Card*>();
        // An assertion that stops the test, because the lines below index the list and take its
        // front and back.
        ASSERT_EQ(cards.size(), 2);
        const auto* first = cards.front()->findChild<ThemeLabel*>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(),
                  orvane::tr(status == MoverStatus::notInstalled ? "shortcut.missing"
                                                                 : "shortcut.unavailable"));
        // findChildren follows the object tree, not the places on screen, so the vertical
        // positions are compared as well.
        EXPECT_LT(cards[0]->y(), cards[1]->y());
        auto* install = cards.front()->findChild<QPushButton*>();
        ASSERT_NE(install, nullptr);
        EXPECT_EQ(install->text(), orvane::tr("shortcut.install"));
        install->click();
        auto* openFile = cards.back()->findChild<QPushButton*>();
        EXPECT_EQ(openFile->text(), orvane::tr("file.problem.open"));
        openFile->click();
    }
    // Each round of the loop adds the install card's welcome section and then the file card's
    // general one, so two rounds leave four entries in this order.
    EXPECT_EQ(calls.opened, (std::vector{MainSection::welcome(), MainSection::general(),
                                         MainSection::welcome(), MainSection::general()}));
}

// Waiting for a login is not something a button could hurry, so the card carries only its message
// and findChild has to come back null.
TEST_F(PanelViewTest, AMoverWaitingForTheNextLoginSaysSoWithNothingToPress) {
    auto content = basic();
    content.shortcutStatus = MoverStatus::awaitingLogin;
    const auto view = make(content);
    const auto cards = view->findChildren<Card*>();
    ASSERT_EQ(cards.size(), 1);
    const auto* message = cards.front()->findChild<ThemeLabel*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), orvane::tr("shortcut.awaitingLogin.short"));
    EXPECT_EQ(cards.front()->findChild<QPushButton*>(), nullptr);
}

// Built without make() because it needs a key text much longer than the fixture's "keys 123". The
// check reads shownTexts() rather than texts(), so a name shortened to make room for the keys
// would fail.
TEST_F(PanelViewTest, ARowWithALongShortcutKeepsItsName) {
    PanelView::Content content;
    content.layouts = {layout("Left Half", leftHalf(), controlOptionLeft)};
    content.displays = {screen};
    PanelView::Actions actions{[](const Uuid&) {}, [] {}, [] {}, [](const MainSection&) {}, [] {}};
    PanelView::Pieces pieces{
        [](const KeyCombination&) { return QStringLiteral("Ctrl+Alt+Shift+Super+2"); }, {}};
    PanelView view(std::move(content), actions, pieces);
    view.show();
    // What fits in a row depends on its width, so the view has to be laid out at its real size
    // before the texts are read.
    view.resize(view.sizeHint());
    QApplication::processEvents();
    const RowTexts shown = view.rows().front()->shownTexts();
    EXPECT_EQ(shown.name, QStringLiteral("Left Half"));
}

TEST_F(PanelViewTest, ReturnAndEnterRunTheFocusedRow) {
    ReturnPresses presses;
    // Installed on the application, the filter sees a key event before the row does. It is removed
    // at the end so that later tests run without it.
    qApp->installEventFilter(&presses);
    const auto content = basic();
    const auto view = make(content);
    PanelRow* row = view->rows().front();
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    // Enter on the number pad arrives with KeypadModifier set, which must not count as a modifier
    // held by the user. Three key clicks therefore give two runs.
    QTest::keyClick(row, Qt::Key_Enter, Qt::KeypadModifier);
    // With another modifier it is not a press.
    QTest::keyClick(row, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls.runs, (std::vector{content.layouts[0].id, content.layouts[0].id}));
    qApp->removeEventFilter(&presses);
}

TEST_F(PanelViewTest, NoCardWhileTheShortcutIsReadyOrUnchecked) {
    // The empty optional means no status is known yet. Both values are written as optionals
    // because the elements of a braced list in a range loop must share one type.
    for (const auto status : {std::optional(MoverStatus::ready), std::optional<MoverStatus>()}) {
        auto content = basic();
        content.shortcutStatus = status;
        EXPECT_TRUE(make(content)->findChildren<Card*>().empty());
    }
}

TEST_F(PanelViewTest, RowsFollowTheLibraryAndRunTheirLayout) {
    auto content = basic();
    // Conflicts are looked up by command, and the command of a layout carries its id, so only the
    // first row gets this one.
    content.conflicts[KeyCommand::runLayout(content.layouts[0].id)] = QStringLiteral("taken");
    const auto view = make(content);
    const auto rows = view->rows();
    ASSERT_EQ(rows.size(), 3);  // two layouts, then the grid row
    EXPECT_EQ(rows[0]->texts().name, QStringLiteral("Left"));
    EXPECT_EQ(rows[0]->texts().keys, QStringLiteral("keys 123"));
    // The paragraph tags make the tool tip rich text, which Qt wraps; a plain one would stay on a
    // single line however long the reason.
    EXPECT_EQ(rows[0]->toolTip(), QStringLiteral("<p>taken</p>"));
    // The conflict is joined to the keys for screen readers, which would otherwise miss what the
    // tool tip says.
    EXPECT_EQ(rows[0]->accessibleValue(), QStringLiteral("keys 123, taken"));
    EXPECT_EQ(rows[1]->texts().name, QStringLiteral("Centre"));
    EXPECT_FALSE(rows[1]->texts().keys);
    EXPECT_TRUE(rows[1]->toolTip().isEmpty());
    EXPECT_EQ(rows[2]->texts().name, orvane::tr("grid.title"));
    // A click on a layout's row must report that layout's id, and a click on the grid row must not
    // count as a run.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(calls.runs, std::vector{content.layouts[1].id});
    EXPECT_EQ(calls.grids, 1);
}

TEST_F(PanelViewTest, ALayoutThatCannotBePlannedSaysWhyAndCannotRun) {
    auto content = basic();
    // There is one display in basic(), so "next" has nowhere to go and planning ends in
    // noOtherDisplay.
    content.layouts = {layout("Next display", WindowAction::moveToDisplay(DisplayDirection::next))};
    const auto view = make(content);
    PanelRow* row = view->rows().front();
    EXPECT_EQ(row->texts().unavailability, text(PlanningError::noOtherDisplay));
    // Qt does not deliver mouse presses to a disabled widget, so the click below must leave the
    // record empty.
    EXPECT_FALSE(row->isEnabled());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(calls.runs.empty());
}

TEST_F(PanelViewTest, UnavailabilityNeedsKnownDisplays) {
    // An empty list of displays means they are not known yet, so no reason is given, not even that
    // there is no display.
    EXPECT_FALSE(PanelView::unavailability(leftHalf(), {}, {}));
    EXPECT_FALSE(PanelView::unavailability(leftHalf(), {screen}, {}));
    // A spacing of 5000 is larger than the whole 1440 by 900 display, so no room is left for a
    // window.
    EXPECT_EQ(PanelView::unavailability(leftHalf(), {screen}, {5000, true}),
              text(PlanningError::spacingDoesNotFit));
}

TEST_F(PanelViewTest, TheUndoRowOnlyWhenUndoIsPossible) {
    auto content = basic();
    content.undoKeys = KeyCombination{6, {KeyCombination::Modifiers::command()}};
    content.conflicts[KeyCommand::undo()] = QStringLiteral("held elsewhere");
    // The undo keys and their conflict are already set here, and still there are only the three
    // usual rows: canUndo alone decides whether the undo row appears.
    EXPECT_EQ(make(content)->rows().size(), 3);
    content.canUndo = true;
    const auto view = make(content);
    const auto rows = view->rows();
    // Undo comes last, after two layouts and the grid, so its index is 3.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3]->texts().name, orvane::tr("undo.title"));
    EXPECT_EQ(rows[3]->texts().keys, QStringLiteral("keys 6"));
    EXPECT_EQ(rows[3]->texts().conflict, QStringLiteral("held elsewhere"));
    QTest::mouseClick(rows[3], Qt::LeftButton);
    EXPECT_EQ(calls.undos, 1);
}

// The settings button normally opens the first layout. Without one it falls back to the general
// section, so the empty list must not be indexed.
TEST_F(PanelViewTest, WithoutLayoutsANoteAndTheFooterOpensGeneral) {
    auto content = basic();
    content.layouts.clear();
    const auto view = make(content);
    const auto notes = view->findChildren<Note*>();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.front()->text(), orvane::tr("layouts.empty"));
    const auto footer = view->findChildren<FooterButton*>();
    // Settings comes first and quit second; the clicks below depend on that order.
    ASSERT_EQ(footer.size(), 2);
    footer[0]->click();
    footer[1]->click();
    EXPECT_EQ(calls.opened, std::vector{MainSection::general()});
    EXPECT_EQ(calls.quits, 1);
}

// While the layout file cannot be read the library shows empty, yet the user's layouts are in
// that file and none can be added: only the file's card speaks, not "add one in the settings".
TEST_F(PanelViewTest, AnUnreadableFileShowsItsCardWithoutTheNoteOfAnEmptyLibrary) {
    auto content = basic();
    content.layouts.clear();
    content.hasFileProblem = true;
    const auto view = make(content);
    // Also passes when the view has no note at all; only the empty library's text is ruled out.
    for (const Note* note : view->findChildren<Note*>()) {
        EXPECT_NE(note->text(), orvane::tr("layouts.empty"));
    }
    EXPECT_EQ(view->findChildren<Card*>().size(), 1);

    content.fileUnsaved = true;  // a failed save: the library is what it shows
    // Changes the content of a live view, so this also covers going from the unreadable file to
    // the failed save without building a new view.
    view->setContent(content);
    QCoreApplication::processEvents();
    QStringList notes;
    for (const Note* note : view->findChildren<Note*>()) {
        notes << note->text();
    }
    EXPECT_TRUE(notes.contains(orvane::tr("layouts.empty"))) << notes.join(u'|').toStdString();
}

// basic() has layouts, so the settings button leads to the first one's own section. The id is read
// from the kept content, since make() received a copy of it.
TEST_F(PanelViewTest, TheFooterOpensTheFirstLayout) {
    const auto content = basic();
    const auto view = make(content);
    const auto footer = view->findChildren<FooterButton*>();
    EXPECT_EQ(footer[0]->text(), orvane::tr("nav.settings"));
    EXPECT_EQ(footer[0]->symbol(), "slider.horizontal.3");
    EXPECT_EQ(footer[1]->symbol(), "power");
    footer[0]->click();
    EXPECT_EQ(calls.opened, std::vector{MainSection::layout(content.layouts[0].id)});
}

TEST_F(PanelViewTest, TheUpdateNoticeNamesTheVersionAndOpensGeneral) {
    auto content = basic();
    // Without a known version there must be no such button, which shows that the notice found
    // below comes from availableVersion.
    EXPECT_FALSE(buttonTexts(*make(content))
                     .contains(orvane::tr("updates.available", QStringLiteral("2.1"))));
    content.availableVersion = QStringLiteral("2.1");
    const auto view = make(content);
    const QString notice = orvane::tr("updates.available", QStringLiteral("2.1"));
    for (auto* button : view->findChildren<QAbstractButton*>()) {
        // The button is found by its text. If none matches, nothing is clicked and the check on
        // the opened sections fails.
        if (button->text() == notice) {
            button->click();
        }
    }
    EXPECT_EQ(calls.opened, std::vector{MainSection::general()});
}

TEST_F(PanelViewTest, TheOutcomeLineShowsTheLastResult) {
    auto content = basic();
    // Before any layout has run there is no result, so the line is left out altogether rather than
    // shown empty.
    EXPECT_TRUE(make(content)->findChildren<OutcomeLine*>().empty());
    content.last = LayoutRunner::Result{"Left", LayoutRunner::Outcome::placed()};
    const auto view = make(content);
    const auto lines = view->findChildren<OutcomeLine*>();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.front()->shown().symbol, "checkmark.circle.fill");
    // A theme colour depends on the palette, so the expected one is resolved against the view's
    // own. The text stays secondary and only the symbol takes the positive colour.
    EXPECT_EQ(lines.front()->label()->shownColour(), Theme::secondary().resolved(view->palette()));
    EXPECT_EQ(lines.front()->symbol()->shownColour(), Theme::positive().resolved(view->palette()));
}

// look() is called without a view, so this needs no fixture and can go through many outcomes
// cheaply.
TEST(OutcomeLineLook, SymbolsAndColoursByOutcome) {
    using Outcome = LayoutRunner::Outcome;
    using Failure = LayoutRunner::Failure;
    using Tone = OutcomeLine::Tone;
    struct Case {
        Outcome outcome;
        const char* symbol;
        Tone symbolTone;
        Tone textTone;
    };
    const char* warning = "exclamationmark.triangle.fill";
    for (const auto& c : {
             // Of the planning errors listed, noOtherDisplay gets a quiet symbol and tone, while
             // noDisplay and spacingDoesNotFit count as errors. An adjusted size is neither a
             // success nor an error in tone.
             Case{Outcome::placed(), "checkmark.circle.fill", Tone::positive, Tone::secondary},
             Case{Outcome::adjusted({0, 0, 700, 800}),
                  "arrow.down.right.and.arrow.up.left.circle.fill", Tone::secondary,
                  Tone::secondary},
             Case{Outcome::noWindow(), "macwindow", Tone::secondary, Tone::secondary},
             Case{Outcome::nothingToUndo(), "arrow.uturn.backward", Tone::secondary,
                  Tone::secondary},
             Case{Outcome::notPlanned(PlanningError::noOtherDisplay), "display", Tone::secondary,
                  Tone::secondary},
             Case{Outcome::notPlanned(PlanningError::noDisplay), warning, Tone::error, Tone::error},
             Case{Outcome::notPlanned(PlanningError::spacingDoesNotFit), warning, Tone::error,
                  Tone::error},
             Case{Outcome::failed(Failure::moverFailed(3)), warning, Tone::error, Tone::error},
             Case{Outcome::failed(Failure::notInstalled()), warning, Tone::error, Tone::error},
             Case{Outcome::failed(Failure::windowClosed()), warning, Tone::error, Tone::error},
         }) {
        const auto look = OutcomeLine::look({"Left", c.outcome});
        EXPECT_EQ(look.symbol, c.symbol);
        // A matching name is not enough: Symbols must know it too, or the expected name and the
        // real one could agree on a symbol that does not exist.
        EXPECT_TRUE(Symbols::has(look.symbol)) << look.symbol;
        EXPECT_EQ(look.symbolTone, c.symbolTone) << look.symbol;
        EXPECT_EQ(look.textTone, c.textTone) << look.symbol;
        EXPECT_FALSE(look.text.isEmpty());
    }
}

// Compares row pointers. Setting equal content must keep the same row objects, while dropping the
// last layout makes new ones, even for the first row, whose own layout did not change.
TEST_F(PanelViewTest, EqualContentKeepsTheViewsAndNewContentRebuilds) {
    const auto view = make(basic());
    PanelRow* first = view->rows().front();
    view->setContent(view->content());
    EXPECT_EQ(view->rows().front(), first);
    auto changed = view->content();
    changed.layouts.pop_back();
    view->setContent(changed);
    EXPECT_EQ(view->rows().size(), 2);
    EXPECT_NE(view->rows().front(), first);
}

// Switches on the install card, the undo row, a long failure text and the update notice together,
// so that each has a chance to push the view wider than 300.
TEST_F(PanelViewTest, IsThreeHundredPointsWideOnTheThemeBackground) {
    auto content = basic();
    content.shortcutStatus = MoverStatus::notInstalled;
    content.canUndo = true;
    content.last = LayoutRunner::Result{
        "Left", LayoutRunner::Outcome::failed(LayoutRunner::Failure::other(
                    "the window manager refused the request for a reason it did not give"))};
    content.availableVersion = QStringLiteral("2.1");
    // When the variable names a folder, the two images are saved there for a person to look at.
    // When it is unset or empty nothing is written and the checks are the same.
    const QString folder = qEnvironmentVariable("ORVANE_PANEL_SCREENSHOTS");
    for (const bool dark : {false, true}) {
        // The desktop's own window colour, which the panel does not draw on.
        QPalette desktop = Theme::palette(dark);
        desktop.setColor(QPalette::Window,
                         dark ? QColor(0x30, 0x30, 0x30) : QColor(0xdc, 0xdc, 0xdc));
        QApplication::setPalette(desktop);
        // Made after the palette is set, so each round draws a new view in its own colours.
        const auto view = make(content);
        const QImage image = view->grab().toImage();
        EXPECT_EQ(view->width(), 300);
        const QRgb background = Theme::background().resolved(Theme::palette(dark)).rgba();
        EXPECT_EQ(image.pixelColor(2, 2).rgba(), background);
        // The rows sit on the panel's own background, not on a block of the scroll area's.
        const PanelRow* row = view->rows()[1];  // the second layout, not focused
        // Four pixels in from the row's left edge at half its height, translated to the view's
        // coordinates because the image shows the whole view.
        const QPoint besideTheName = row->mapTo(view.get(), QPoint(4, row->height() / 2));
        EXPECT_EQ(image.pixelColor(besideTheName).rgba(), background);
        if (!folder.isEmpty()) {
            image.save(QDir(folder).filePath(dark ? QStringLiteral("panel-dark.png")
                                                  : QStringLiteral("panel-light.png")));
        }
    }
    QApplication::setPalette(QPalette());
}

// The panel's window around a view: as the tray opens it, under an icon at the top of the
// screen.
struct OpenedPanel {
    // Takes a function because the panel asks for its view itself. That happens before this
    // constructor returns, so a test can use the pointer its function stored. The function returns
    // a bare pointer released by the test, which then no longer deletes the view.
    explicit OpenedPanel(std::function<QWidget*()> make) : panel(std::move(make)) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // An icon of 22 by 22 close to the right edge. On an area 1440 wide, right() is 1439 and
        // the icon starts at 1409; a panel of 300 starting there would run to 1708, so it has to
        // be moved back to stay on the screen.
        panel.toggle({area.right() - 30, area.top(), 22, 22});
        QApplication::processEvents();
    }
    TrayPanel panel;
};

TEST_F(PanelViewTest, StaysThreeHundredWideWhateverTheNames) {
    auto content = basic();
    // Eighty wide letters need far more than 300, so the name has to give way and not the panel.
    content.layouts.push_back(layout(std::string(80, 'W').c_str(), WindowAction::center()));
    OpenedPanel opened([&] { return make(content).release(); });
    EXPECT_EQ(opened.panel.panel().width(), 300);
    EXPECT_EQ(opened.panel.panel().content()->width(), 300);
    // Named in the accessibility tree.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&opened.panel.panel())->text(QAccessible::Name),
              QStringLiteral("Orvane"));
}

// The card's text differs in length between languages and states, so all four combinations are
// tried. The language is set before the view is made, and every round opens a panel of its own.
TEST_F(PanelViewTest, StaysThreeHundredWideWithTheMoverShortcutsCard) {
    for (const char* language : {"en", "es"}) {
        for (const MoverStatus status : {MoverStatus::notInstalled, MoverStatus::unavailable}) {
            SCOPED_TRACE(testing::Message() << language << " " << static_cast<int>(status));
            Language::shared().setCode(QString::fromLatin1(language));
            auto content = basic();
            content.shortcutStatus = status;
            content.hasFileProblem = true;
            OpenedPanel opened([&] { return make(content).release(); });
            EXPECT_EQ(opened.panel.panel().width(), 300);
            EXPECT_EQ(opened.panel.panel().content()->width(), 300);
        }
    }
    Language::shared().setCode(QStringLiteral("en"));
}

TEST_F(PanelViewTest, ALongListScrollsInsideAPanelThatFitsItsScreen) {
    auto content = basic();
    // With the two from basic() this makes 46 layouts.
    for (int i = 0; i < 44; ++i) {
        content.layouts.push_back(layout("Another", WindowAction::center()));
    }
    PanelView* view = nullptr;
    OpenedPanel opened([&] { return view = make(content).release(); });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = opened.panel.panel().geometry();
    EXPECT_TRUE(area.contains(frame)) << frame.height() << " in " << area.height();
    // The view would like to be taller than the screen, which shows that the panel was held back
    // and did not simply happen to fit.
    EXPECT_GT(view->sizeHint().height(), area.height());

    // The rows scroll; the footer stays in sight.
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    const auto footer = view->findChildren<FooterButton*>();
    ASSERT_FALSE(footer.empty());
    // Mapped to the view's coordinates, because the button's own geometry is relative to its
    // parent.
    const QRect footerFrame(footer.front()->mapTo(view, QPoint(0, 0)), footer.front()->size());
    EXPECT_TRUE(view->rect().contains(footerFrame));

    // The last row can be reached.
    PanelRow* last = view->layoutRow(content.layouts.size() - 1);
    ASSERT_NE(last, nullptr);
    scroll->ensureWidgetVisible(last);
    const QPoint inViewport = last->mapTo(scroll->viewport(), QPoint(0, 0));
    // Measured from the top of the viewport: a top of at least 0 and a bottom within its height
    // mean the whole row is in sight.
    EXPECT_GE(inViewport.y(), 0);
    EXPECT_LE(inViewport.y() + last->height(), scroll->viewport()->height());
}

TEST_F(PanelViewTest, ALibraryOfTenThousandMakesOnlyTheRowsNearTheView) {
    auto content = basic();
    for (int i = 0; i < 10000; ++i) {
        content.layouts.push_back(
            layout(("Layout " + std::to_string(i)).c_str(), WindowAction::center()));
    }
    PanelView* view = nullptr;
    OpenedPanel opened([&] { return view = make(content).release(); });
    // rows() holds only the rows made so far, not one for each of the 10002 layouts, which is what
    // the two bounds below measure.
    const auto madeAtFirst = view->rows().size() - 1;  // the grid row follows the layouts'
    EXPECT_GT(madeAtFirst, 2);
    EXPECT_LT(madeAtFirst, 200);

    // Scrolled to the end: the last layout's row is made, in sight, and the ones between not.
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Jumps straight to the end. Pending events are then handled so that the rows there exist and
    // are in place before they are read.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    QList<PanelRow*> made = view->rows();
    // Drops the grid row, so the back of the list is the last layout made.
    made.removeLast();
    PanelRow* last = made.back();
    EXPECT_EQ(last->texts().name, QStringLiteral("Layout 9999"));
    const QPoint inViewport = last->mapTo(scroll->viewport(), QPoint(0, 0));
    EXPECT_GE(inViewport.y(), 0);
    EXPECT_LE(inViewport.y() + last->height(), scroll->viewport()->height());
    // Twice the bound at the start: the rows near the top may remain and those near the end are
    // added, but the thousands between must not be made.
    EXPECT_LT(made.size(), 400);

    // Tab walks the rows in the library's order, whenever each was made.
    ASSERT_NE(view->layoutRow(5000), nullptr);
    // Read again to include the new row. The grid row stays in this time, so the step from the
    // last layout to the grid is checked too.
    made = view->rows();
    for (qsizetype i = 0; i + 1 < made.size(); ++i) {
        QWidget* next = made[i]->nextInFocusChain();
        // The focus chain holds every widget of the window, so others are skipped until the next
        // row. It is a ring, and stopping at the starting row keeps the loop from running forever.
        while (next != made[i] && !qobject_cast<PanelRow*>(next)) {
            next = next->nextInFocusChain();
        }
        ASSERT_EQ(next, made[i + 1]) << made[i]->texts().name.toStdString();
    }
}

TEST_F(PanelViewTest, AShortListDoesNotScroll) {
    PanelView* view = nullptr;
    OpenedPanel opened([&] { return view = make(basic()).release(); });
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A maximum of 0 means there is nothing to scroll; the panel is then exactly as tall as the
    // view asks to be.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(opened.panel.panel().height(), view->sizeHint().height());
}

TEST_F(PanelViewTest, AKeptViewFollowsTheKeyboardLayoutAndTheLanguage) {
    QString arrow = QStringLiteral("⌃⌥←");
    // Holds the variable by reference, so assigning to arrow later acts like a change of keyboard
    // layout under a view that is already made.
    PanelView::Pieces pieces{[&](const KeyCombination&) { return arrow; }, {}};
    auto content = basic();
    content.gridKeys = controlOptionLeft;
    PanelView view(content, {}, pieces);
    PanelRow* first = view.rows().front();
    view.refreshKeyNames();
    EXPECT_EQ(view.rows().front(), first);  // nothing changed: nothing made again

    arrow = QStringLiteral("⌃⌥Ä");
    view.refreshKeyNames();
    ASSERT_EQ(view.rows().size(), 3);
    // Row 1 has no shortcut, so only the first layout and the grid can show the new text.
    EXPECT_EQ(view.rows()[0]->texts().keys, arrow);
    EXPECT_EQ(view.rows()[2]->texts().keys, arrow);  // the grid row too

    // Nothing is called on the view here: it has to follow the shared Language by itself.
    Language::shared().setCode(QStringLiteral("es"));
    EXPECT_EQ(view.rows()[2]->texts().name, orvane::tr("grid.title"));
    // Makes sure the Spanish title really differs, or the check above would pass with a row that
    // never changed.
    EXPECT_NE(orvane::tr("grid.title"), QStringLiteral("Grid"));
    Language::shared().setCode(QStringLiteral("en"));
    EXPECT_EQ(view.rows()[2]->texts().name, orvane::tr("grid.title"));
}

}  // namespace
}  // namespace orvane
