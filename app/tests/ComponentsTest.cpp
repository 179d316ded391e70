// ComponentsTest.cpp: the shared components' behaviour, labels following the appearance, and the
// tray icon's drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "app/components/DesktopPlacement.h"
#include "app/components/FooterButton.h"
#include "app/components/Note.h"
#include "app/components/RowTexts.h"
#include "app/components/Segmented.h"
#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/components/ToggleRow.h"
#include "app/panel/TrayIcon.h"

namespace orvane {
namespace {

TEST(RowTexts, TheKeysGiveWayBeforeTheNamesReadableMinimum) {
    const QFont font = systemFont(13);
    const QFontMetricsF metrics(font);
    const QString name = QStringLiteral("Left Half of the Screen");
    const QString keys = QStringLiteral("Ctrl+Alt+Shift+Super+2");
    const double nameWidth = metrics.horizontalAdvance(name);
    const double keysWidth = metrics.horizontalAdvance(keys);
    const double readable = 10 * metrics.averageCharWidth();
    struct Case {
        const char* title;
        double width;
        bool wholeName;
        bool wholeKeys;
        bool keysShown;
    };
    for (const Case& c : std::vector<Case>{
             {"room for both", nameWidth + keysWidth + 20, true, true, true},
             {"the keys shortened", readable + 8 + keysWidth / 2, false, false, true},
             {"no room for keys", readable + 8, false, false, false},
         }) {
        SCOPED_TRACE(c.title);
        const RowTexts shown = RowTexts::fitted(name, font, keys, font, c.width, 8);
        EXPECT_EQ(shown.name == name, c.wholeName);
        EXPECT_EQ(shown.keys == keys, c.wholeKeys);
        EXPECT_EQ(!shown.keys.isEmpty(), c.keysShown);
        // The name never drops below its readable minimum while the width allows it.
        EXPECT_GE(metrics.horizontalAdvance(shown.name), readable - metrics.maxWidth());
        EXPECT_LE(metrics.horizontalAdvance(shown.name) +
                      (shown.keys.isEmpty() ? 0 : metrics.horizontalAdvance(shown.keys) + 8),
                  c.width + 0.5);
    }
    // A short name stays whole; without keys the name has the whole width.
    EXPECT_EQ(RowTexts::fitted(QStringLiteral("A"), font, keys, font, 60, 8).name,
              QStringLiteral("A"));
    EXPECT_EQ(RowTexts::fitted(name, font, {}, font, nameWidth, 8), (RowTexts{name, {}}));
}

// A desktop that moves the window back where it likes after it was placed (sway centres a
// window at its client's late requests): the placement follows each such move, a bounded number
// of times, and leaves a hidden window alone.
TEST(DesktopPlacement, PlacesAgainWhenTheDesktopMovesTheWindowAway) {
    QWidget window;
    window.resize(200, 100);
    const QPoint wanted(300, 40);
    int asked = 0;
    DesktopPlacement placement(
        [&](QWidget& placed, QPoint topLeft) {
            ++asked;
            placed.move(topLeft);
            return true;
        },
        window);
    window.show();
    placement.place(wanted);
    ASSERT_EQ(window.pos(), wanted);
    const int first = asked;

    window.move(50, 60);  // the desktop centres it
    EXPECT_EQ(window.pos(), wanted);
    EXPECT_EQ(asked, first + 1);

    for (int i = 0; i < 40; ++i) {  // a desktop that never keeps the place
        window.move(50 + i, 60);
    }
    EXPECT_LE(asked, first + 20);

    window.hide();
    const int hidden = asked;
    window.move(10, 10);
    EXPECT_EQ(asked, hidden);
}

TEST(Segmented, PressingAnOptionAsksForItAndShowsOnlyWhatTheOwnerSets) {
    std::vector<int> asked;
    Segmented control({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, 0,
                      [&](int index) { asked.push_back(index); });
    control.resize(300, 24);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.optionRect(2).center().toPoint());
    EXPECT_EQ(asked, std::vector{2});
    EXPECT_EQ(control.selection(), 0);
    control.setSelection(2);
    EXPECT_EQ(control.selection(), 2);
    control.setSelection(3);
    EXPECT_EQ(control.selection(), std::nullopt);
    // The options share the width equally inside the 2-point padding.
    EXPECT_EQ(control.optionRect(0).width(), control.optionRect(2).width());
    EXPECT_EQ(control.optionAt({1, 12}), std::nullopt);
}

TEST(Segmented, AnOutOfRangeSelectionSelectsNothing) {
    Segmented control({QStringLiteral("One")}, 5, {});
    EXPECT_EQ(control.selection(), std::nullopt);
}

TEST(ToggleRow, FlippingTellsTheOwnerAndSettingDoesNot) {
    ToggleRow row(QStringLiteral("Open at login"), false);
    QSignalSpy toggled(&row, &ToggleRow::toggled);
    row.toggle()->click();
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_TRUE(toggled.front().front().toBool());
    row.setOn(false);  // the owner could not store it: the switch shows the real state
    EXPECT_FALSE(row.isOn());
    EXPECT_EQ(toggled.size(), 1);
    EXPECT_EQ(row.toggle()->accessibleName(), QStringLiteral("Open at login"));
}

TEST(FooterButton, ClickingCallsTheAction) {
    int clicks = 0;
    FooterButton button(QStringLiteral("Quit"), "power", [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ThemeLabel, SwitchesVariantWithTheAppearance) {
    // The application forwards its own palette changes only while its event loop runs, so the
    // test switches the window's palette, which reaches the labels the same way.
    QWidget window;
    window.setPalette(Theme::palette(false));
    auto* error = new Note(QStringLiteral("bad"), true, &window);
    auto* plain = new Note(QStringLiteral("fine"), false, &window);
    EXPECT_EQ(error->shownColour().rgba(), systemRed().light.rgba());
    EXPECT_EQ(plain->shownColour().rgba(), Theme::secondary().light.rgba());
    window.setPalette(Theme::palette(true));
    EXPECT_EQ(error->shownColour().rgba(), systemRed().dark.rgba());
    EXPECT_EQ(plain->shownColour().rgba(), Theme::secondary().dark.rgba());
    // The label keeps following: other roles still come from the window.
    EXPECT_EQ(plain->palette().color(QPalette::Window),
              Theme::palette(true).color(QPalette::Window));
}

TEST(Symbols, UnknownNamesDrawNothing) {
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    EXPECT_FALSE(Symbols::paint(painter, QRectF(0, 0, 20, 20), "no.such.symbol", Qt::black));
    EXPECT_TRUE(Symbols::paint(painter, QRectF(0, 0, 20, 20), "power", Qt::black));
    painter.end();
    EXPECT_GT(image.pixelColor(10, 3).alpha(), 0);  // the power symbol's stem
}

TEST(TrayIcon, ASolidLeftHalfAGapAndAFaintRightHalf) {
    const QColor label = TrayIcon::labelColour(false);
    const QImage image = TrayIcon::image(200, label);
    // u = 2: the disc spans 32..168; the gap is x in [93, 107).
    const QColor left = image.pixelColor(60, 100);
    const QColor gap = image.pixelColor(100, 100);
    const QColor right = image.pixelColor(140, 100);
    const QColor outside = image.pixelColor(20, 20);
    EXPECT_EQ(left.alpha(), label.alpha());
    EXPECT_EQ(gap.alpha(), 0);
    EXPECT_EQ(outside.alpha(), 0);
    EXPECT_NEAR(right.alpha(), 0.45 * label.alpha(), 2);
    // Monochrome: every drawn pixel has the label's colour.
    for (const auto& pixel : {left, right}) {
        EXPECT_EQ(pixel.rgb() & 0xffffff, label.rgb() & 0xffffff);
    }
    EXPECT_TRUE(TrayIcon::image(0, label).isNull());
    EXPECT_GT(TrayIcon::image(36, TrayIcon::labelColour(true)).pixelColor(12, 18).blue(), 250);
}

TEST(TrayIcon, IsDrawnForTheTraysBackgroundBesideIt) {
    // A 24-pixel picture at (100, 0) of a tray with a light icon in its middle.
    const QRect icon(102, 2, 20, 20);
    const auto picture = [&](QColor tray) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(tray);
        QPainter painter(&image);
        painter.fillRect(icon.translated(-100, 0), Qt::white);
        return image;
    };
    EXPECT_EQ(TrayIcon::isDarkAround(picture(Qt::black), {100, 0}, icon), true);
    EXPECT_EQ(TrayIcon::isDarkAround(picture(QColor(40, 40, 60)), {100, 0}, icon), true);
    EXPECT_EQ(TrayIcon::isDarkAround(picture(QColor(235, 235, 235)), {100, 0}, icon), false);
    // A neighbour's pixels on part of the ring do not outvote the tray.
    QImage mixed = picture(Qt::black);
    QPainter(&mixed).fillRect(QRect(0, 0, 2, 24), Qt::white);
    EXPECT_EQ(TrayIcon::isDarkAround(mixed, {100, 0}, icon), true);
    // Nothing of the ring in the picture: nothing is known.
    EXPECT_EQ(TrayIcon::isDarkAround(picture(Qt::black), {500, 500}, icon), std::nullopt);
}

}  // namespace
}  // namespace orvane
