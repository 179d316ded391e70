// MainWindowTest.cpp: the main window offscreen: the sidebar (adding, reordering, its menu,
// selection), the section shown, and the window's frame memory.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "app/components/ReturnPresses.h"
#include "app/components/Segmented.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/editors/LayoutEditor.h"
#include "app/editors/NameField.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/Preferences.h"
#include "app/logic/ShortcutSetup.h"
#include "app/logic/StateFiles.h"
#include "app/logic/Updates.h"
#include "app/logic/UserDefaults.h"
#include "app/mainwindow/AddLayoutMenu.h"
#include "app/mainwindow/MainView.h"
#include "app/mainwindow/MainWindowFrame.h"
#include "app/mainwindow/Sidebar.h"
#include "app/mainwindow/SidebarLayoutRow.h"
#include "app/mainwindow/SidebarPageRow.h"
#include "app/settings/GeneralView.h"
#include "app/settings/GridSettingsView.h"
#include "app/settings/WelcomeView.h"
#include "app/tests/MainWindowFixture.h"
#include "app/tests/QtTesting.h"

namespace orvane {
namespace {

using test::q;

// GoogleTest builds a new fixture object for each test here, so layouts added or deleted in one do
// not reach the next. The usual course is to build a MainView over services(), change the store,
// the state or a widget, call settle(), and then read the view again. Rows and pages can be
// replaced by a rebuild, so they are fetched afresh after settle() rather than kept.
class MainWindowTest : public test::MainWindowFixture {};

// Lets the posted rebuilds of the sidebar and the page run.
void settle() {
    // Work run in one pass can post more work, as when a changed section leads to a new page, so
    // the queue is emptied three times. This is a fixed number of passes and not a wait for time:
    // nothing that depends on a timer is sure to have run afterwards.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// Searches depth first and returns the first match. An item is compared before its own submenu is
// entered, so a submenu whose title matches is returned itself, not something inside it. The text
// must be equal in full, which is why callers pass the string translated for the current language.
QAction* actionTitled(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            return action;
        }
        if (action->menu()) {
            if (QAction* found = actionTitled(action->menu(), title)) {
                return found;
            }
        }
    }
    // Also the result for a submenu without a match, after which the caller's loop goes on with
    // its next item.
    return nullptr;
}

// Copies the names in the store's order. A list taken before a move therefore stays as it was and
// can be compared with the order afterwards.
std::vector<std::string> names(const LayoutStore& store) {
    std::vector<std::string> names;
    for (const auto& layout : store.layouts()) {
        names.push_back(layout.name);
    }
    return names;
}

// One view serves all the cases, so each layout is added to a list that already holds the earlier
// ones, and the new one has to be the last in the store and in the sidebar.
TEST_F(MainWindowTest, AddingFromTheMenuCreatesSelectsAndRenamesTheLayout) {
    struct Case {
        const char* label;
        const char* name;
        WindowAction action;
    };
    // The label is the key of the menu item's text and the name is the key of the name the new
    // layout gets. The last case takes both, and its action, from the first template of the first
    // placement group, so it follows that table when the table changes.
    const std::vector<Case> cases{
        {"new.center", "name.center", WindowAction::center()},
        {"new.next", "name.next", WindowAction::moveToDisplay(DisplayDirection::next)},
        {"new.previous", "name.previous", WindowAction::moveToDisplay(DisplayDirection::previous)},
        {"new.place", "layout.new",
         WindowAction::place({Length::fraction(0.25), Length::fraction(0), Length::fraction(0.5),
                              Length::fraction(1)})},
        {placements().front().templates.front().label, placements().front().templates.front().name,
         placements().front().templates.front().action},
    };
    MainView view(services());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The menu is looked up again for each case because the previous one changed the layouts,
        // after which the sidebar may have been rebuilt.
        QAction* action = actionTitled(view.sidebar()->addMenu()->menu(), orvane::tr(c.label));
        ASSERT_NE(action, nullptr);
        action->trigger();
        settle();
        // A reference into the store's list, good only while the list is not changed. It is taken
        // after settle() and used up before the next case adds a layout.
        const WindowLayout& added = store().layouts().back();
        EXPECT_EQ(added.name, orvane::tr(c.name).toStdString());
        EXPECT_EQ(added.action, c.action);
        // Three things must agree on the new id: the layout being renamed, the section in the
        // state, and the editor on the page.
        EXPECT_EQ(state.renaming(), added.id);
        EXPECT_EQ(state.section(), MainSection::layout(added.id));
        ASSERT_FALSE(view.sidebar()->layoutRows().empty());
        EXPECT_TRUE(view.sidebar()->layoutRows().back()->isSelected());
        const auto* page = qobject_cast<LayoutEditor*>(view.page());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->id(), added.id);
    }
}

TEST_F(MainWindowTest, TheAddMenuIsOffWhileTheFileCannotBeSaved) {
    MainView view(services());
    EXPECT_TRUE(view.sidebar()->addMenu()->isEnabled());
    // The view is already open when the load fails, so the button has to react to the store's
    // change and not only read its condition when it is built.
    makeUnreadable();
    settle();
    EXPECT_FALSE(view.sidebar()->addMenu()->isEnabled());
}

TEST_F(MainWindowTest, DroppingARowMovesItToTheTargetsPlace) {
    MainView view(services());
    const auto before = names(store());  // Left Half, Right Half, Full Screen, Center
    // Stops the test here if the initial layouts are not four, since the indexes 0 to 3 below
    // would otherwise run past the lists.
    ASSERT_EQ(before.size(), 4u);
    const auto rows = view.sidebar()->layoutRows();
    const QString first = QString::fromStdString(rows[0]->layout().id.string());

    // Refused: not a layout id, an unknown id, the row's own id.
    EXPECT_FALSE(rows[2]->drop(q("not an id")));
    // A well-formed id that no layout has, so this gets past the parsing that refuses the text
    // above and has to be refused by the lookup.
    EXPECT_FALSE(rows[2]->drop(QString::fromStdString(Uuid::random().string())));
    EXPECT_FALSE(rows[0]->drop(first));
    EXPECT_EQ(names(store()), before);

    // A real drop event on the third row, carrying the first row's id.
    QMimeData data;
    // The events below keep only a pointer to this data, so it has to outlive both of them.
    data.setText(first);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, without the queue, so the row's highlight can be read on the
    // next line. The row pointers from before the move are used up to settle() and not after it.
    QCoreApplication::sendEvent(rows[2], &enter);
    EXPECT_TRUE(rows[2]->isTargeted());
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows[2], &drop);
    EXPECT_TRUE(drop.isAccepted());
    settle();
    // The dragged row takes the target's index and the rows between close up: with A B C D,
    // dropping A on C gives B C A D, so A ends at index 2 where C was.
    EXPECT_EQ(names(store()), (std::vector{before[1], before[2], before[0], before[3]}));
    ASSERT_EQ(view.sidebar()->layoutRows().size(), 4u);
    EXPECT_EQ(view.sidebar()->layoutRows()[2]->layout().name, before[0]);
    EXPECT_FALSE(view.sidebar()->layoutRows()[2]->isTargeted());
}

TEST_F(MainWindowTest, TheContextMenuMovesByOneWithinTheList) {
    MainView view(services());
    const auto before = names(store());
    // The caller owns the menu that contextMenu() returns, hence the unique_ptr. The row is looked
    // up on each call, so a menu made after a move belongs to the row that is at that index now.
    const auto menuOf = [&](std::size_t row) {
        return std::unique_ptr<QMenu>(view.sidebar()->layoutRows()[row]->contextMenu());
    };
    const auto items = [](QMenu& menu) {
        const auto actions = menu.actions();
        return std::pair{actions.at(0), actions.at(1)};
    };
    // Relies on the order of the menu: moving up is its first item and moving down its second. The
    // texts are checked once, for the first item, just below.
    auto first = menuOf(0);
    EXPECT_EQ(items(*first).first->text(), orvane::tr("layout.moveUp"));
    EXPECT_FALSE(items(*first).first->isEnabled());
    EXPECT_TRUE(items(*first).second->isEnabled());
    // With four layouts index 3 is the last row, so only moving up is left to it, the mirror of
    // the first row.
    auto last = menuOf(3);
    EXPECT_TRUE(items(*last).first->isEnabled());
    EXPECT_FALSE(items(*last).second->isEnabled());

    items(*first).second->trigger();  // the first one down
    settle();
    EXPECT_EQ(names(store()), (std::vector{before[1], before[0], before[2], before[3]}));
    // The last row's menu is made anew because the move above changed the list. From B A C D,
    // moving the last one up gives B A D C.
    auto lastAgain = menuOf(3);
    items(*lastAgain).first->trigger();  // the last one up
    settle();
    EXPECT_EQ(names(store()), (std::vector{before[1], before[0], before[3], before[2]}));
}

TEST_F(MainWindowTest, AssistiveTechnologiesMoveRowsWithTheContextMenusTitles) {
    MainView view(services());
    const auto before = names(store());
    const QString up = orvane::tr("layout.moveUp");
    const QString down = orvane::tr("layout.moveDown");
    // Fetches the row and its accessible interface on each call, as a rebuild can delete both. The
    // result is nullptr when Qt has no interface for the row.
    const auto actionsOf = [&](std::size_t row) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(view.sidebar()->layoutRows()[row]);
        return accessible ? accessible->actionInterface() : nullptr;
    };
    QAccessibleActionInterface* first = actionsOf(0);
    ASSERT_NE(first, nullptr);
    // Only the moves that are possible are offered: the first row has no move up and the last none
    // down. The press action stays beside them, so adding the moves must not replace what
    // activates the row.
    EXPECT_TRUE(first->actionNames().contains(down));
    EXPECT_FALSE(first->actionNames().contains(up));
    EXPECT_TRUE(first->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(actionsOf(3)->actionNames().contains(down));

    // Asking for an action that the row does not offer must do nothing. The same interface is used
    // again after settle(), which relies on the refused move leaving the row in place.
    first->doAction(up);  // refused on the first row
    settle();
    EXPECT_EQ(names(store()), before);
    first->doAction(down);
    settle();
    EXPECT_EQ(names(store()), (std::vector{before[1], before[0], before[2], before[3]}));
    actionsOf(3)->doAction(up);
    settle();
    EXPECT_EQ(names(store()), (std::vector{before[1], before[0], before[3], before[2]}));
}

TEST_F(MainWindowTest, ADeletedSelectionFallsBackToTheFirstLayoutThenGeneral) {
    MainView view(services());
    // No section yet: the first layout.
    EXPECT_EQ(view.shownSection(), MainSection::layout(store().layouts().front().id));
    // A copy of the id, since the layout it comes from is deleted below while the id is still
    // needed.
    const Uuid second = store().layouts()[1].id;
    view.sidebar()->layoutRows()[1]->click();
    settle();
    EXPECT_EQ(state.section(), MainSection::layout(second));
    EXPECT_TRUE(view.sidebar()->layoutRows()[1]->isSelected());

    store().deleteLayout(second);
    settle();
    // The fallback is read from shownSection(), the section the view really shows, and not from
    // the state's own section, which may be unset as it was at the start of the test.
    EXPECT_EQ(view.shownSection(), MainSection::layout(store().layouts().front().id));
    EXPECT_TRUE(view.sidebar()->layoutRows().front()->isSelected());

    // The front is read anew on each turn because every deletion shifts the list. The view handles
    // the whole series in one settle(), so it must cope with several layouts gone at once.
    while (!store().layouts().empty()) {
        store().deleteLayout(store().layouts().front().id);
    }
    settle();
    EXPECT_EQ(view.shownSection(), MainSection::general());
    EXPECT_NE(qobject_cast<GeneralView*>(view.page()), nullptr);
    // Index 1 of the page rows is General, and index 0 is the grid page, as the next test shows.
    EXPECT_TRUE(view.sidebar()->pageRows()[1]->isSelected());
}

TEST_F(MainWindowTest, PageRowsShowTheirPages) {
    MainView view(services());
    view.sidebar()->pageRows()[0]->click();
    settle();
    EXPECT_NE(qobject_cast<GridSettingsView*>(view.page()), nullptr);
    EXPECT_TRUE(view.sidebar()->pageRows()[0]->isSelected());
    for (const auto* row : view.sidebar()->layoutRows()) {
        EXPECT_FALSE(row->isSelected());
    }
}

// Collects the warnings about the focus chain that Qt gives while it lives.
class Warnings {
public:
    // Qt has one message handler for the whole process, so the previous one is kept and put back
    // by the destructor. While this object lives nothing is passed on to the old handler, and
    // messages that note() does not keep are dropped.
    Warnings() { m_previous = qInstallMessageHandler(&Warnings::note); }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time, possibly over one installed since.
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    // Static because Qt takes a plain function as its handler, which has no object to store into.
    // The list therefore outlives each Warnings object, and a test has to clear it before it
    // counts on its contents.
    [[nodiscard]] static QStringList& seen() {
        static QStringList seen;
        return seen;
    }

private:
    static void note(QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug and info messages are left out even when they mention the tab order; warnings and
        // anything graver are kept.
        if (type != QtDebugMsg && type != QtInfoMsg && message.contains(q("setTabOrder"))) {
            seen().append(message);
        }
    }
    QtMessageHandler m_previous;
};

TEST_F(MainWindowTest, TheTabChainIsBuiltWithoutWarnings) {
    Warnings warnings;
    Warnings::seen().clear();
    MainView view(services());
    view.show();
    // The layout comes last so that the page left open is the LayoutEditor that the steps below
    // need.
    for (const MainSection& section :
         {MainSection::general(), MainSection::grid(), MainSection::welcome(), MainSection::about(),
          MainSection::layout(store().layouts().front().id)}) {
        state.setSection(section);
        settle();
    }
    // A confirmation is a window of its own: a rebuilt sidebar leaves it out of the chain.
    auto* editor = qobject_cast<LayoutEditor*>(view.page());
    ASSERT_NE(editor, nullptr);
    editor->askToDelete();
    // Changes the store while the confirmation is open, so that the rebuild happens with that
    // extra window present.
    store().setSpacing({3, true});
    settle();
    editor->confirmation()->reject();
    settle();
    Language::shared().setCode(q("es"));
    settle();
    EXPECT_EQ(Warnings::seen(), QStringList());
}

// A user without a mouse sees where the focus is: every control that Tab reaches on a page
// draws itself otherwise while it has the focus.
TEST_F(MainWindowTest, EveryControlTabReachesShowsTheKeyboardFocus) {
    using M = KeyCombination::Modifiers;
    store().setUndoKeys(KeyCombination{6, {M::control(), M::option()}});
    store().setPanelKeys(KeyCombination{35, {M::control(), M::option()}});
    MainView view(services());
    view.resize(760, 2000);
    view.show();
    view.activateWindow();
    // Qt gives the keyboard focus to a widget only in the active window. Without this wait
    // focusWidget() could be nullptr and the key presses would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    for (const MainSection& section :
         {MainSection::general(), MainSection::grid(), MainSection::welcome(),
          MainSection::layout(store().layouts().front().id)}) {
        state.setSection(section);
        settle();
        // Holds the controls already visited on this page. It starts empty for each section, and
        // meeting a control for the second time means that the chain has come round.
        std::set<QWidget*> seen;
        // Keys go where a user's would: to the focused control, or to the window without one.
        const auto focusedOrWindow = [&view]() -> QWidget* {
            QWidget* focused = QApplication::focusWidget();
            return focused ? focused : &view;
        };
        // The limit only keeps a chain that never comes back to a known control from looping
        // forever.
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(focusedOrWindow(), Qt::Key_Tab);
            settle();
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            if (!seen.insert(focused).second) {
                break;  // round the chain once
            }
            // The focused picture is taken first, then Tab moves on and the same control is drawn
            // without the focus. With controls A, B and C, Tab reaches A, Tab goes to B so that A
            // can be compared, and Backtab returns to A, from where the next turn's Tab reaches B.
            const QImage withFocus = focused->grab().toImage();
            QTest::keyClick(focused, Qt::Key_Tab);
            settle();
            if (QApplication::focusWidget() == focused) {
                continue;  // a control that takes Tab itself
            }
            // The class and the accessible name are printed because a failure inside this loop
            // would not otherwise tell which control it was.
            EXPECT_NE(focused->grab().toImage(), withFocus)
                << focused->metaObject()->className() << " \""
                << focused->accessibleName().toStdString() << "\"";
            QTest::keyClick(focusedOrWindow(), Qt::Key_Backtab);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), focused);
        }
        // Guards against passing on an empty walk: at least six different controls must have been
        // reached on each page.
        EXPECT_GT(seen.size(), 5U);
    }
}

// The selected row is filled with the accent, the colour of the focus ring elsewhere: its own
// ring must show on that fill, in both appearances.
TEST_F(MainWindowTest, TheSelectedSidebarRowShowsTheKeyboardFocusOnItsFill) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        preferences.setAppearance(appearance);
        // Built inside the loop, after the appearance is set, so that each round draws a new
        // window in its own appearance.
        MainView view(services());
        state.setSection(MainSection::general());
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        settle();
        QWidget* row = view.sidebar()->pageRows()[1];
        // Takes the focus away from the row first, so the picture that follows surely shows the
        // bare fill.
        view.setFocus();
        const QImage unfocused = row->grab().toImage();
        // Passes the reason that a Tab press would give, since a widget may draw its focus
        // differently when a click brought it.
        row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row->hasFocus());
        const QImage focused = row->grab().toImage();
        // Just inside the left edge, halfway down: the fill without the focus, the ring with it.
        const QPoint inside(static_cast<int>(2 * focused.devicePixelRatio()), focused.height() / 2);
        // The point is in image pixels, so the 2 is scaled by the pixel ratio: at a ratio of 2 it
        // reads x = 4. The image's height is already in those pixels and needs no scaling.
        const QColor before = unfocused.pixelColor(inside);
        const QColor after = focused.pixelColor(inside);
        EXPECT_EQ(before.rgb(), Theme::accentFill().rgb());
        // Lightness runs from 0 to 255. Asking for more than 80 above the fill means that the ring
        // must be clearly lighter than the accent in both appearances, not merely different from
        // it.
        EXPECT_GT(after.lightness(), before.lightness() + 80) << after.name().toStdString();
    }
    // The loop ends on dark, so the preference is set back to following the system.
    preferences.setAppearance(Appearance::system);
}

TEST_F(MainWindowTest, EveryPageFitsItsColumnWithALongLayoutName) {
    const std::string name =
        "Left two thirds of the wide monitor in the office, for the editor and its terminal";
    ASSERT_GT(name.size(), 80u);
    const Uuid first = store().layouts().front().id;
    store().update(first, [&](WindowLayout& l) { l.name = name; });
    MainView view(services());
    view.resize(760, 540);
    view.show();
    for (const MainSection& section :
         {MainSection::welcome(), MainSection::general(), MainSection::grid(), MainSection::about(),
          MainSection::layout(first)}) {
        state.setSection(section);
        settle();
        const QWidget* page = view.page();
        SCOPED_TRACE(page->metaObject()->className());
        // The page's parent is the area that it scrolls in. A long name that forced the page wider
        // than that area would push its right side out of sight.
        EXPECT_LE(page->width(), page->parentWidget()->width());
    }
    state.setSection(MainSection::welcome());
    settle();
    // The label is found by its whole text: text() keeps the full name even when shownText() is
    // cut to fit, and the tooltip gives the full name back to the user.
    const ThemeLabel* shown = nullptr;
    for (const auto* label : view.page()->findChildren<ThemeLabel*>()) {
        if (label->text() == QString::fromStdString(name)) {
            shown = label;
        }
    }
    ASSERT_NE(shown, nullptr);
    // The character is the ellipsis, the sign that the name was shortened and not simply clipped
    // at the edge.
    EXPECT_TRUE(shown->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(shown->toolTip(), QString::fromStdString(name));
    // Pictures are written only when the variable names a folder. Nothing is checked on them, so
    // an ordinary run leaves no files.
    if (const QString folder = qEnvironmentVariable("ORVANE_MAIN_WINDOW_SCREENSHOTS");
        !folder.isEmpty()) {
        QDir().mkpath(folder);
        view.grab().save(folder + QStringLiteral("/welcome-long-name.png"));
    }
}

TEST_F(MainWindowTest, ASidebarRowWithALongShortcutKeepsItsName) {
    using M = KeyCombination::Modifiers;
    const Uuid first = store().layouts().front().id;
    store().update(first, [](WindowLayout& l) {
        // All four modifiers together make the shortcut's text long, which is what squeezes the
        // name beside it.
        l.keys = KeyCombination{19, M{M::control(), M::option(), M::shift(), M::command()}};
    });
    MainView view(services());
    view.resize(760, 540);
    view.show();
    settle();
    const SidebarLayoutRow* row = view.sidebar()->layoutRows().front();
    // Makes sure that the case is a hard one: with a short text the name would fit anyway. A row
    // that shows no keys counts as length 0 and stops the test here too.
    ASSERT_GT(row->shownKeys().value_or(QString()).size(), 15);
    EXPECT_EQ(row->shownTexts().name, row->shownName());
}

TEST_F(MainWindowTest, ReturnAndEnterPressTheFocusedRowAndFinishTheWelcomePage) {
    ReturnPresses presses;
    // Installed on the application, the filter sees each key event before the widget that it is
    // sent to.
    qApp->installEventFilter(&presses);
    MainView view(services());
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    struct Case {
        const char* title;
        // A function and not a pointer, because the page is made anew when the section changes.
        // The widget must be looked up after the case has gone back to the welcome page.
        std::function<QWidget*()> target;
        Qt::Key key;
        MainSection shown;
    };
    const Uuid second = store().layouts()[1].id;
    const std::vector<Case> cases{
        {"a page row", [&]() -> QWidget* { return view.sidebar()->pageRows()[1]; }, Qt::Key_Return,
         MainSection::general()},
        {"a layout row, keypad Enter",
         [&]() -> QWidget* { return view.sidebar()->layoutRows()[1]; }, Qt::Key_Enter,
         MainSection::layout(second)},
        {"the page's Done button",
         [&]() -> QWidget* { return qobject_cast<WelcomeView*>(view.page())->doneButton(); },
         Qt::Key_Return, MainSection::layout(store().layouts().front().id)},
        {"the welcome page, the focus on no control", [&]() -> QWidget* { return &view; },
         Qt::Key_Return, MainSection::layout(store().layouts().front().id)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts from the welcome page, since the one before has left it. Without this
        // the section expected could already be the one shown.
        state.setSection(MainSection::welcome());
        settle();
        ASSERT_NE(qobject_cast<WelcomeView*>(view.page()), nullptr);
        QWidget* target = c.target();
        target->setFocus();
        // A real keypad Enter carries the keypad modifier, so the simulated one does too.
        QTest::keyClick(target, c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        settle();
        EXPECT_EQ(state.section(), c.shown);
    }
    qApp->removeEventFilter(&presses);
}

TEST_F(MainWindowTest, TheWindowGrowsWithItsPageAfterAConflictNoteOrALanguageSwitch) {
    const Uuid first = store().layouts()[0].id;
    const Uuid second = store().layouts()[1].id;
    state.setSection(MainSection::layout(second));
    MainView view(services());
    // As tall as the tallest page measured now, as a new window opens.
    view.resize(760, std::max(540, MainView::tallestPage(services(), 760 - 240)));
    view.show();
    settle();
    // Measures how far the page can be scrolled: 0 means that all of it is visible. The page sits
    // in the viewport and the viewport in the scroll area, hence the two parents. If that nesting
    // changes the result is -1, which fails the checks instead of passing as no scrolling.
    const auto scrolls = [&] {
        const auto* area = qobject_cast<QScrollArea*>(view.page()->parentWidget()->parentWidget());
        return area ? area->verticalScrollBar()->maximum() : -1;
    };
    EXPECT_EQ(scrolls(), 0);
    // Giving the second layout the first one's shortcut creates the conflict on the page that is
    // open. The note adds height, so the scroll range stays at 0 only if the window grows with it.
    const auto keys = store().layout(first)->keys;
    store().update(second, [&](WindowLayout& l) { l.keys = keys; });
    settle();
    EXPECT_EQ(scrolls(), 0) << "with the conflict note";
    Language::shared().setCode(q("es"));
    settle();
    EXPECT_EQ(scrolls(), 0) << "in Spanish";
}

TEST_F(MainWindowTest, TheMenuBarsItemsAndKeysWorkWhileTheWindowHasTheFocus) {
    std::vector<std::string> called;
    // Makes a callback that appends its word to the list. The list is captured by reference and
    // has to outlive the view's menu, while the pointer to the literal is copied.
    const auto note = [&](const char* what) { return [&called, what] { called.push_back(what); }; };
    state.setSection(MainSection::layout(store().layouts().front().id));
    MainView view(services());
    view.setMenu({note("about"), note("updates"), note("settings"), note("quit")});
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    settle();
    ASSERT_NE(view.menu(), nullptr);
    QStringList titles;
    for (QAction* menu : view.menu()->actions()) {
        titles.append(menu->text());
    }
    EXPECT_EQ(titles,
              (QStringList{q("Orvane"), orvane::tr("menu.edit"), orvane::tr("menu.window")}));
    QMenu* app = view.menu()->actions().front()->menu();
    actionTitled(app, orvane::tr("menu.about"))->trigger();
    actionTitled(app, orvane::tr("updates.check"))->trigger();
    // The tray menu's keys work in the window.
    QTest::keyClick(&view, Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    // The whole list is compared, so each command must have run exactly once and in this order; a
    // shortcut that fired twice would fail as well.
    EXPECT_EQ(called, (std::vector<std::string>{"about", "updates", "settings", "quit"}));

    // Edit acts on the field that has the focus: the layout's name.
    auto* editor = qobject_cast<LayoutEditor*>(view.page());
    ASSERT_NE(editor, nullptr);
    QLineEdit* name = editor->nameField();
    name->setFocus();
    // Clears any selection that taking the focus may have made, so that the text found selected
    // below can only come from the menu item.
    name->deselect();
    QMenu* edit = view.menu()->actions()[1]->menu();
    actionTitled(edit, orvane::tr("menu.selectAll"))->trigger();
    EXPECT_EQ(name->selectedText(), name->text());

    // In Spanish at once.
    Language::shared().setCode(q("es"));
    settle();
    // The menu is read from the view again because a language switch may replace its contents. The
    // next check makes sure that the translated title really differs from the English one, or this
    // one would pass without any switch.
    EXPECT_EQ(view.menu()->actions()[1]->text(), orvane::tr("menu.edit"));
    EXPECT_NE(orvane::tr("menu.edit"), q("Edit"));
    if (const QString folder = qEnvironmentVariable("ORVANE_MAIN_WINDOW_SCREENSHOTS");
        !folder.isEmpty()) {
        QDir().mkpath(folder);
        view.grab().save(folder + QStringLiteral("/menu-bar.png"));
    }
    // Close, on the desktop's keys for it (Ctrl+W), closes the window.
    QAction* close = actionTitled(view.menu()->actions()[2]->menu(), orvane::tr("menu.close"));
    EXPECT_EQ(close->shortcut(), QKeySequence(QKeySequence::Close));
    close->trigger();
    EXPECT_FALSE(view.isVisible());
}

// The menu's Export and Import: a file dialog, then for an import the add-or-replace question.
TEST_F(MainWindowTest, TheMenuExportsAndImportsTheLayouts) {
    state.setSection(MainSection::general());
    MainView view(services());
    view.setMenu({{}, {}, {}, {}});
    view.show();
    settle();
    QMenu* app = view.menu()->actions().front()->menu();
    const QTemporaryDir folder;
    const QString file = folder.filePath(q("my layouts.json"));
    // The dialog that opened on the window, given a file and accepted.
    const auto choose = [&](const QString& chosen) {
        // Finds the first file dialog under the window, so the one from an earlier step has to be
        // gone by then. That is one reason for choose() to end with settle().
        auto* dialog = view.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(chosen);
        // QFileDialog declares accept() protected while QDialog has it public. The cast makes the
        // call possible, and since the method is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        settle();
    };
    // Picks the button by its text in the current language. When none matches nothing is clicked,
    // and the checks after the call have to notice it.
    const auto answer = [&](const char* button) {
        auto* box = view.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == orvane::tr(button)) {
                b->click();
            }
        }
        settle();
    };

    actionTitled(app, orvane::tr("transfer.export"))->trigger();
    choose(file);
    EXPECT_TRUE(QFile::exists(file));
    // A copy of the layouts, with their ids and order, because the deletion below changes the
    // store's own list.
    const auto before = store().layouts();

    actionTitled(app, orvane::tr("transfer.import"))->trigger();
    choose(file);
    answer("transfer.import.add");  // each layout is already here: nothing is added
    EXPECT_EQ(store().layouts(), before);
    // Makes the store differ from the file, so that only a replacement that works can bring back
    // the same layouts in the same order.
    store().deleteLayout(before.front().id);
    actionTitled(app, orvane::tr("transfer.import"))->trigger();
    choose(file);
    answer("transfer.import.replace");
    EXPECT_EQ(store().layouts(), before);

    // A file that is not a layout file is refused and said so.
    QFile notes(folder.filePath(q("notes.json")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list");
    notes.close();
    actionTitled(app, orvane::tr("transfer.import"))->trigger();
    choose(notes.fileName());
    answer("transfer.import.add");
    auto* failure = view.findChild<QMessageBox*>();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text(), orvane::tr("transfer.import.failed"));
    // The reason is looked for at the end only, since other text may stand before it.
    EXPECT_TRUE(failure->informativeText().endsWith(orvane::tr("import.unreadable")));
    EXPECT_EQ(store().layouts(), before);
}

TEST_F(MainWindowTest, TheAccessibilityTreeNamesEachPageAndSaysWhichSegmentIsSelected) {
    // A reference into the store, which holds because this test changes sections and the
    // appearance but never the layouts.
    const WindowLayout& first = store().layouts().front();
    MainView view(services());
    view.show();
    const std::vector<std::pair<MainSection, QString>> pages{
        {MainSection::welcome(), orvane::tr("welcome.title")},
        {MainSection::grid(), orvane::tr("grid.title")},
        {MainSection::general(), orvane::tr("nav.general")},
        {MainSection::about(), orvane::tr("nav.about")},
        {MainSection::layout(first.id), QString::fromStdString(first.name)}};
    // Counts the controls over all the pages, so that the checks in the inner loop cannot pass by
    // finding none.
    int segmented = 0;
    for (const auto& [section, title] : pages) {
        SCOPED_TRACE(title.toStdString());
        state.setSection(section);
        settle();
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(view.page());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->text(QAccessible::Name), title);
        for (Segmented* control : view.page()->findChildren<Segmented*>()) {
            ++segmented;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
            // The selection is optional, so it is checked before it is used as the index into the
            // labels.
            ASSERT_TRUE(control->selection());
            EXPECT_EQ(
                accessible->text(QAccessible::Description),
                orvane::tr("segmented.selected", control->labels().at(*control->selection())));
        }
    }
    // The appearance, the editor's kind and its two units (x, y, width, height).
    EXPECT_GE(segmented, 6);

    // The appearance says its new choice as soon as it changes.
    state.setSection(MainSection::general());
    settle();
    Segmented* appearance = nullptr;
    for (Segmented* control : view.page()->findChildren<Segmented*>()) {
        if (control->accessibleName() == orvane::tr("settings.appearance")) {
            appearance = control;
        }
    }
    ASSERT_NE(appearance, nullptr);
    // Index 2 is the dark choice. There is no settle() before the check, so the description has to
    // change within the call itself and not in a posted update.
    appearance->setSelection(2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(appearance)->text(QAccessible::Description),
              orvane::tr("segmented.selected", orvane::tr("settings.appearance.dark")));
}

TEST_F(MainWindowTest, SwitchingTheLanguageRebuildsTheOpenWindowAtOnce) {
    state.setSection(MainSection::general());
    MainView view(services());
    const QWidget* before = view.page();
    Language::shared().setCode(q("es"));
    settle();
    // The old pointer is only compared and never followed, as the page it named may be deleted by
    // now.
    EXPECT_NE(view.page(), before);
    EXPECT_EQ(view.sidebar()->pageRows()[1]->text(), orvane::tr("nav.general"));
    // value() throws when the language has no text of its own for the key, so this also shows that
    // the title does not come from a fallback.
    EXPECT_EQ(orvane::tr("nav.general"), Language::shared().text("nav.general").value());
    EXPECT_NE(orvane::tr("nav.general"), q("General"));
}

TEST_F(MainWindowTest, TheHeightConditionsFollowWhatChangesAPagesHeight) {
    // The result serves as a key: equal for equal conditions and different as soon as something
    // that affects the height changes. A condition missing from it would let an old height be
    // taken for a current one.
    const QString first = MainView::heightConditions(services(), 520);
    EXPECT_EQ(MainView::heightConditions(services(), 520), first);
    EXPECT_NE(MainView::heightConditions(services(), 600), first);
    store().setSpacing({12, true});
    const QString spaced = MainView::heightConditions(services(), 520);
    EXPECT_NE(spaced, first);
    // Compared with the string taken after the spacing change, not with the first one, so the new
    // name alone has to make the difference.
    store().update(store().layouts().front().id, [](WindowLayout& l) { l.name = "Other"; });
    EXPECT_NE(MainView::heightConditions(services(), 520), spaced);
    EXPECT_GT(MainView::tallestPage(services(), 520), 300);
}

TEST_F(MainWindowTest, TheTallestPageHoldsAnEditorOfEachKindOfAction) {
    // Without layouts the editors are measured all the same, at the page width of a new window
    // (760 less the sidebar), where the editor of a place is taller than any settings page.
    while (!store().layouts().empty()) {
        store().deleteLayout(store().layouts().front().id);
    }
    const int width = 520;
    // Measured while the store has no layouts. The rest of the test works out the same height by
    // hand, page by page and editor by editor.
    const int tallest = MainView::tallestPage(services(), width);
    int pages = 0;
    for (const MainSection& section : {MainSection::grid(), MainSection::general(),
                                       MainSection::about(), MainSection::welcome()}) {
        // The caller owns the page that makePage() returns. The empty function stands for the
        // callback, which measuring does not need.
        std::unique_ptr<QWidget> page(MainView::makePage(services(), section, [] {}));
        pages = std::max(pages, static_cast<PageContent*>(page.get())->fittingHeight(width));
    }
    // The editor of one layout of the user's, switched through the three kinds.
    store().add(WindowAction::center(), "Centre");
    int editors = 0;
    for (const WindowAction& action :
         {WindowAction::place({Length::fraction(0.25), Length::fraction(0), Length::fraction(0.5),
                               Length::fraction(1)}),
          WindowAction::center(), WindowAction::moveToDisplay(DisplayDirection::next)}) {
        // The store was emptied above, so the front is the one layout just added. Its action is
        // changed before each new editor is built, which makes every editor measure its own kind.
        const Uuid id = store().layouts().front().id;
        store().update(id, [&action](WindowLayout& l) { l.action = action; });
        LayoutEditor editor(id, store(), state);
        editors = std::max(editors, editor.fittingHeight(width));
    }
    // Equality and not merely at least: a smaller result would leave some page to be scrolled, and
    // a larger one would open windows taller than any page needs.
    EXPECT_EQ(tallest, std::max(pages, editors));
}

// The frame memory.

using MainWindowFrame::Plan;
using MainWindowFrame::Saved;

TEST(MainWindowFrameTest, PlacesNewWindowsAsRemembered) {
    const QRect screen(0, 30, 1440, 840);
    const QRect other(1440, 0, 1920, 1080);
    // plan() takes a function from a width to a content height. This one gives the same height for
    // every width, so the expected numbers depend only on the frame.
    const auto content = [](int height) { return [height](int) { return height; }; };
    struct Case {
        const char* title;
        std::optional<Saved> saved;
        int content;
        QList<QRect> screens;
        QRect expected;
    };
    // On the 1440 × 840 screen that starts at y 30, a new 760 × 600 window has x = (1440 - 760) /
    // 2 = 340 and y = 30 + (840 - 600) / 2 = 150. For the display that is gone, x comes down from
    // 4000 to 1440 - 900 = 540, while y 100 already fits and stays.
    const std::vector<Case> cases{
        {"first launch: 760 wide, centred", std::nullopt, 600, {screen}, {340, 150, 760, 600}},
        {"first launch: at least 540 tall", std::nullopt, 300, {screen}, {340, 180, 760, 540}},
        {"first launch: clamped to the screen", std::nullopt, 2000, {screen}, {340, 30, 760, 840}},
        {"the user's size wins",
         Saved{{100, 60, 900, 700}, 600, {}},
         600,
         {screen},
         {100, 60, 900, 700}},
        {"grown content: taller, same top",
         Saved{{100, 60, 900, 700}, 600, {}},
         650,
         {screen},
         {100, 60, 900, 650}},
        {"a narrow record is widened",
         Saved{{100, 60, 500, 700}, 600, {}},
         600,
         {screen},
         {100, 60, 760, 700}},
        {"on the second screen",
         Saved{{1500, 100, 900, 700}, 600, {}},
         600,
         {screen, other},
         {1500, 100, 900, 700}},
        {"a display that is gone: onto the main one",
         Saved{{4000, 100, 900, 700}, 600, {}},
         600,
         {screen},
         {540, 100, 900, 700}},
        {"no screen at all", std::nullopt, 600, {}, {0, 0, 760, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(MainWindowFrame::plan(c.saved, content(c.content), {}, c.screens).frame,
                  c.expected);
    }
    // The decorations count on top of the window: the frame holds them, and a saved frame with
    // decorations gives back the window inside them, not a window as large as the frame.
    const QMargins title(1, 22, 1, 1);
    // The margins add 1 + 1 to the width and 22 + 1 to the height, so 760 × 600 becomes 762 × 623.
    // The whole frame is centred: x = (1440 - 762) / 2 = 339 and y = 30 + 217 / 2, rounded down to
    // 138. The plan keeps the content height of 600 without the margins.
    EXPECT_EQ(MainWindowFrame::plan(std::nullopt, content(600), title, {screen}),
              (Plan{{339, 138, 762, 623}, 600}));
    const Saved framed{{100, 60, 762, 623}, 600, title};
    for (int reopen = 0; reopen < 3; ++reopen) {
        EXPECT_EQ(MainWindowFrame::plan(framed, content(600), title, {screen}).frame, framed.frame);
    }
    // A screen smaller than the window: the whole frame fits, the decorations included.
    const QRect small(0, 0, 1024, 738);
    // The content's 760 plus 23 of decorations is 783, more than the screen's 738, so the frame is
    // cut to 738 and starts at the top. The width of 762 fits and is centred: (1024 - 762) / 2 =
    // 131.
    EXPECT_EQ(MainWindowFrame::plan(std::nullopt, content(760), title, {small}).frame,
              QRect(131, 0, 762, 738));
}

TEST(MainWindowFrameTest, FittingKeepsWhatIsInsideAndMovesTheLeastDistance) {
    const QRect area(0, 30, 1000, 700);
    struct Case {
        QRect frame;
        QRect expected;
    };
    // The area reaches from x 0 to 1000 and from y 30 to 730. A frame at x 700 that is 500 wide
    // ends at 1200, so it moves left by 200 to x 500. A size is cut only where it exceeds the
    // area: 800 tall becomes 700, and the top then has to be 30.
    for (const Case& c : std::vector<Case>{
             {{10, 40, 500, 500}, {10, 40, 500, 500}},
             {{700, 40, 500, 500}, {500, 40, 500, 500}},
             {{-50, 0, 500, 500}, {0, 30, 500, 500}},
             {{100, 300, 500, 800}, {100, 30, 500, 700}},
             {{-10, 10, 1200, 900}, {0, 30, 1000, 700}},
         }) {
        EXPECT_EQ(MainWindowFrame::fitted(c.frame, area), c.expected);
    }
}

TEST(MainWindowFrameTest, RecordsRoundTripAndBadOnesCountAsNone) {
    // The negative x is deliberate: a window partly off the left of a screen is a valid record,
    // and decoding must not refuse or correct it.
    const Saved saved{{-20, 40, 900, 700}, 610, {2, 24, 2, 3}};
    EXPECT_EQ(MainWindowFrame::decodeSaved(MainWindowFrame::encode(saved)), saved);
    // A record from before decorations were kept has none.
    EXPECT_EQ(MainWindowFrame::decodeSaved(
                  QByteArray(R"({"frame": [[1, 2], [300, 400]], "contentHeight": 4})")),
              (Saved{{1, 2, 300, 400}, 4, {}}));
    // Apart from text that is no JSON object, these are a size with one number missing, three
    // decorations instead of four, a negative one, decorations of 40 that leave no window inside a
    // frame of 30 × 40, a width of 0, no content height, and a number written as text. Each must
    // give no record at all, never a partly filled one.
    for (const char* bad :
         {"", "not json", "[]", R"({"frame": [[1, 2], [3]], "contentHeight": 4})",
          R"({"frame": [[1, 2], [30, 40]], "contentHeight": 4, "decorations": [1, 2, 3]})",
          R"({"frame": [[1, 2], [30, 40]], "contentHeight": 4, "decorations": [0, -1, 0, 0]})",
          R"({"frame": [[1, 2], [30, 40]], "contentHeight": 4, "decorations": [0, 40, 0, 0]})",
          R"({"frame": [[1, 2], [0, 4]], "contentHeight": 4})", R"({"frame": [[1, 2], [3, 4]]})",
          R"({"frame": [["1", 2], [3, 4]], "contentHeight": 4})"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(MainWindowFrame::decodeSaved(QByteArray(bad)), std::nullopt);
    }
    // A measure is refused in the same way when its conditions are a number and not text.
    EXPECT_EQ(MainWindowFrame::decodeMeasure(QByteArray(R"({"conditions": 3, "height": 4})")),
              std::nullopt);
}

TEST(MainWindowFrameTest, MeasuresAgainOnlyWhenTheConditionsChange) {
    int measured = 0;
    // Each real measurement gives the next number, 501, 502 and so on, so a result shows by itself
    // whether it was measured now or remembered.
    const auto measure = [&] {
        ++measured;
        return 500 + measured;
    };
    EXPECT_EQ(MainWindowFrame::remembered(q("a"), measure), 501);
    EXPECT_EQ(MainWindowFrame::remembered(q("a"), measure), 501);
    EXPECT_EQ(measured, 1);
    // Other conditions make the record for the first ones useless, so this is the second
    // measurement.
    EXPECT_EQ(MainWindowFrame::remembered(q("b"), measure), 502);
    // The cache holds a digest of the conditions, never the conditions (a copy of the library).
    const QString library = q("{\"layouts\": [\"a layout named Nowhere Else\"]}");
    EXPECT_EQ(MainWindowFrame::remembered(library, measure), 503);
    const auto cached = StateFiles::read(StateFiles::Kind::cache, q("main-window-content.json"),
                                         UserDefaults::mainWindowContent);
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->contains("Nowhere Else"));
    // An unreadable record is measured again.
    StateFiles::write(StateFiles::Kind::cache, q("main-window-content.json"), "{");
    // The conditions are the same as in the last call, so only the damaged record can cause this
    // measurement. It is the fourth in all, after those for a, b and the library.
    EXPECT_EQ(MainWindowFrame::remembered(library, measure), 504);
    EXPECT_EQ(measured, 4);
}

TEST(MainWindowFrameTest, MovesTheFrameOutOfTheSettingsFileOnce) {
    const QString file = StateFiles::path(StateFiles::Kind::state, q("main-window.json"));
    // Without a state file saved() has to turn to the settings, which is the path this test is
    // about. A file left by another test would hide it.
    QFile::remove(file);
    const MainWindowFrame::Saved earlier{QRect(40, 60, 900, 700), 610, QMargins(1, 24, 1, 1)};
    UserDefaults::open()->setValue(QLatin1String(UserDefaults::mainWindow),
                                   MainWindowFrame::encode(earlier));
    // An unrelated setting, put there to show that moving the frame out removes its own key and
    // nothing else.
    UserDefaults::open()->setValue(QLatin1String(UserDefaults::language), q("es"));

    // This call reads the frame and also moves it: the checks below find the state file written
    // and the settings key gone.
    EXPECT_EQ(MainWindowFrame::saved(), earlier);
    EXPECT_TRUE(file.startsWith(qEnvironmentVariable("XDG_STATE_HOME") + q("/orvane/")));
    EXPECT_TRUE(QFile::exists(file));
    // The settings file keeps only settings.
    EXPECT_FALSE(UserDefaults::open()->contains(QLatin1String(UserDefaults::mainWindow)));
    EXPECT_EQ(UserDefaults::open()->value(QLatin1String(UserDefaults::language)), q("es"));
    UserDefaults::open()->remove(QLatin1String(UserDefaults::language));
    // The settings no longer hold the frame, so this second call can only be answered from the
    // state file.
    EXPECT_EQ(MainWindowFrame::saved(), earlier);
}

TEST(MainWindowFrameTest, SavesTheWindowsFrame) {
    QWidget window;
    // The window is never shown, so it has no decorations yet and its frame is as large as its
    // geometry, 800 × 600. Only the size and the content height are compared, not the position.
    window.setGeometry(50, 70, 800, 600);
    MainWindowFrame::save(window, 580);
    const auto saved = MainWindowFrame::saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->frame.size(), QSize(800, 600));
    EXPECT_EQ(saved->contentHeight, 580);
}

}  // namespace
}  // namespace orvane
