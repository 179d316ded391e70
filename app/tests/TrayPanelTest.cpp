// TrayPanelTest.cpp: where the tray panel opens, how it stays anchored, and how it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "app/panel/TrayMenu.h"
#include "app/panel/TrayPanel.h"

namespace orvane {
namespace {

using Anchor = TrayPanel::Anchor;

// Lets the layouts settle: a change of the content reaches the panel's window one turn later.
void settle() {
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::processEvents();
    }
}

TEST(TrayPanelPlace, OpensUnderTheIconAndStaysEightPointsInside) {
    struct Case {
        const char* what;
        QRect icon;
        TrayPanel::Placement expected;
    };
    const QRect area(0, 30, 1920, 1050);  // a 30-point panel at the top of a 1920 × 1080 screen
    const QSize size(300, 400);
    for (const auto& c : {
             Case{"in the middle", {900, 4, 22, 22}, {{900, 32}, Anchor::top}},
             Case{"near the right edge", {1890, 4, 22, 22}, {{1920 - 300 - 8, 32}, Anchor::top}},
             Case{"near the left edge", {2, 4, 22, 22}, {{8, 32}, Anchor::top}},
             Case{"on a bottom panel", {900, 1084, 22, 22}, {{900, 1078}, Anchor::bottom}},
         }) {
        EXPECT_EQ(TrayPanel::place(c.icon, size, area), c.expected) << c.what;
    }
    // Without a screen there is nothing to keep inside.
    EXPECT_EQ(TrayPanel::place({5000, 4, 22, 22}, size, std::nullopt),
              (TrayPanel::Placement{{5000, 32}, Anchor::top}));
}

TEST(TrayPanelPlace, ATrayThatTellsOnlyTheClickedPointHasTheBarsStripThere) {
    // Two displays side by side, a bar of 23 along the top of the first and the bottom of the
    // second.
    const std::vector<Display> displays{
        {1, {0, 0, 1440, 900}, {0, 23, 1440, 877}},
        {2, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1057}},
    };
    struct Case {
        const char* what;
        QPoint click;
        QRect icon;
    };
    const Case cases[] = {
        {"on the top bar", {1430, 10}, {1430, 0, 1, 23}},
        {"on the bottom bar", {3352, 1070}, {3352, 1057, 1, 23}},
        {"inside a usable area (the pointer)", {700, 400}, {700, 400, 1, 1}},
        {"off every display", {5000, 10}, {5000, 10, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayPanel::iconAt(c.click, displays), c.icon) << c.what;
    }
    // The panel then opens below the bar, 8 inside the display's right edge.
    EXPECT_EQ(TrayPanel::place(TrayPanel::iconAt({1430, 10}, displays), {300, 264},
                               QRect(0, 0, 1440, 900)),
              (TrayPanel::Placement{{1132, 29}, Anchor::top}));
}

TEST(TrayPanelPlace, AClickOnTheIconIsLeftToTheIcon) {
    struct Case {
        Anchor anchor;
        bool buttonDown;
        QPoint pointer;
        bool onIcon;
    };
    const QRect icon(100, 4, 22, 22);
    for (const auto& c : {
             Case{Anchor::top, true, {110, 10}, true},
             Case{Anchor::top, true, {110, 0}, true},  // the screen's top edge, above the icon
             Case{Anchor::top, false, {110, 10}, false},
             Case{Anchor::top, true, {130, 10}, false},
             Case{Anchor::top, true, {110, 200}, false},
             Case{Anchor::bottom, true, {110, 10}, true},
             Case{Anchor::bottom, true, {110, 0}, false},
         }) {
        EXPECT_EQ(TrayPanel::isClickOnIcon(icon, c.anchor, c.buttonDown, c.pointer), c.onIcon)
            << c.pointer.x() << "," << c.pointer.y();
    }
    EXPECT_FALSE(TrayPanel::isClickOnIcon(std::nullopt, Anchor::top, true, {110, 10}));
}

// A panel whose content is a column of labels that the test can grow.
class TrayPanelTest : public ::testing::Test {
protected:
    TrayPanelTest()
        : panel([this] {
              ++made;
              auto* content = new QWidget;
              content->setFixedWidth(300);
              column = new QVBoxLayout(content);
              column->addWidget(new QLabel(QStringLiteral("first")));
              return content;
          }) {
        panel.setOnShow([this] { ++shown; });
    }

    // An icon near the top right of the offscreen screen.
    QRect icon() const {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return {area.right() - 30, area.top(), 22, 22};
    }

    int made = 0;
    int shown = 0;
    QVBoxLayout* column = nullptr;
    TrayPanel panel;
};

TEST_F(TrayPanelTest, ToggleOpensAndClosesAndKeepsTheContentForTheNextOpening) {
    panel.toggle(icon());
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(made, 1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel.panel().geometry().right(), area.right() - 8);
    EXPECT_EQ(panel.panel().y(), icon().bottom() + 1 + 6);
    QWidget* const content = panel.panel().content();

    panel.toggle(icon());
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(panel.placement());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.panel().content(), content);

    // The next opening tells its owner (who brings the content up to date) and makes nothing.
    panel.toggle(icon());
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(panel.panel().content(), content);
}

TEST_F(TrayPanelTest, KeepsItsTopEdgeWhenTheContentGrows) {
    panel.toggle(icon());
    const QRect before = panel.panel().geometry();
    column->addWidget(new QLabel(QStringLiteral("second")));
    column->addWidget(new QLabel(QStringLiteral("third")));
    settle();
    const QRect after = panel.panel().geometry();
    EXPECT_GT(after.height(), before.height());
    EXPECT_EQ(after.topLeft(), before.topLeft());
}

TEST_F(TrayPanelTest, OnABottomTrayKeepsItsBottomEdge) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect low(area.left() + 100, area.bottom() - 22, 22, 22);
    panel.toggle(low);
    const QRect before = panel.panel().geometry();
    EXPECT_EQ(before.bottom() + 1, low.top() - 6);
    column->addWidget(new QLabel(QStringLiteral("second")));
    settle();
    const QRect after = panel.panel().geometry();
    EXPECT_GT(after.height(), before.height());
    EXPECT_EQ(after.bottom(), before.bottom());
}

TEST_F(TrayPanelTest, EscapeCloses) {
    panel.toggle(icon());
    QTest::keyClick(&panel.panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel.isOpen());
}

TEST_F(TrayPanelTest, LosingFocusCloses) {
    panel.toggle(icon());
    ASSERT_TRUE(panel.isOpen());
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    EXPECT_FALSE(panel.isOpen());
}

TEST(TrayMenu, ItsShortcutsWorkWhileItIsOpen) {
    TrayMenu menu;
    int settings = 0;
    int quits = 0;
    int updates = 0;
    menu.addAction(QStringLiteral("Settings…"), [&] { ++settings; })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    menu.addAction(QStringLiteral("Check for Updates…"), [&] { ++updates; });
    QAction* quit = menu.addAction(QStringLiteral("Quit"), [&] { ++quits; });
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    menu.popup({100, 100});
    QTest::keyClick(&menu, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settings, 1);
    EXPECT_FALSE(menu.isVisible());

    // A key without its modifier, or another one, is the menu's own business.
    menu.popup({100, 100});
    QTest::keyClick(&menu, Qt::Key_Q);
    QTest::keyClick(&menu, Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_EQ(quits, 0);
    quit->setEnabled(false);
    QTest::keyClick(&menu, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 0);
    quit->setEnabled(true);
    menu.popup({100, 100});
    QTest::keyClick(&menu, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace orvane
