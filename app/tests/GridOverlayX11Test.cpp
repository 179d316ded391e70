// GridOverlayX11Test.cpp: the grid overlay on a real X server and window manager without a
// compositor, where it draws over a picture of the desktop: the picture shows what lies under
// Orvane's main window, which is out of sight while the overlay shows and comes back after it with
// the focus where it was, and each showing takes the picture anew on the panels kept from the
// last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "WindowSystem/tests/TestDesktop.h"
#include "WindowSystem/x11/DesktopPicture.h"
#include "app/canvas/GridSurfaceView.h"
#include "app/logic/LayoutRunner.h"
#include "app/logic/X11Native.h"
#include "app/mainwindow/MainView.h"
#include "app/mainwindow/MainWindow.h"
#include "app/overlay/GridOverlay.h"
#include "app/overlay/GridOverlayView.h"
#include "app/tests/MainWindowFixture.h"
#include "app/tests/TemporaryHome.h"

namespace orvane {
namespace {

// The one monitor of tools/desktop.sh, and a window on its left half.
const Display screenDisplay{1, {0, 0, 1440, 900}, {0, 0, 1440, 900}};
const QRect screenArea(0, 0, 1440, 900);

// What the screen shows now, read on Qt's connection after everything it has sent.
QImage screenNow() {
    x11::DesktopPicture picture(qtX11Connection());
    const auto pixels = picture.take(0, 0, screenArea.width(), screenArea.height());
    if (!pixels) {
        ADD_FAILURE() << pixels.error().description;
        return {};
    }
    return QImage(pixels->data, pixels->width, pixels->height, pixels->bytesPerLine,
                  QImage::Format_RGB32)
        .copy();
}

class GridOverlayX11Test : public test::MainWindowFixture {
protected:
    GridOverlayX11Test() {
        overlayReader.setDisplays({screenDisplay});
        overlayReader.addWindow({7, 501, "xclock", {0, 0, 720, 900}});
    }

    // A copy of the picture the first display's grid is drawn over.
    QImage backdrop() const {
        auto* view = overlay.panels().at(0)->findChild<GridOverlayView*>();
        return view ? view->canvas().surface().underlay().copy() : QImage();
    }

    test::ScriptedWindowReader overlayReader;
    LayoutRunner runner{store(), overlayReader, mover};
    GridOverlay overlay{overlayReader, runner, store()};
};

// Drawn once two readings in a row agree and differ from `before`; the last reading.
QImage screenChangedFrom(const QImage& before) {
    QImage now = before;
    EXPECT_TRUE(test::waitUntil([&] {
        QImage last = std::exchange(now, screenNow());
        return now != before && now == last;
    }));
    return now;
}

TEST_F(GridOverlayX11Test, ThePictureUnderTheGridShowsWhatLiesBelowTheMainWindow) {
    // The main window is the active window, or another application's window is, when the
    // overlay opens; that one is active again once it closes.
    for (const bool otherActive : {false, true}) {
        SCOPED_TRACE(otherActive ? "another window active" : "the main window active");
        auto connection = x11::XConnection::open();
        ASSERT_TRUE(connection);
        std::optional<testing::TestWindow> other;
        QImage bare = screenNow();
        if (otherActive) {
            other.emplace(*connection, testing::TestWindow::Options{});
            bare = screenChangedFrom(bare);
        }

        MainWindow window(services());
        overlay.setOnVisibilityChange(
            [&](bool shown) { window.setOverlayShowing(shown, overlay.isTranslucent()); });
        window.open();
        QRect frame;
        const auto windowShows = [&] {
            if (!window.view() || !window.view()->isVisible()) {
                return false;
            }
            frame = window.view()->frameGeometry() & screenArea;
            return !frame.isEmpty() && screenNow().copy(frame) != bare.copy(frame);
        };
        // Framed, and placed inside the screen with its decorations, as the window places itself.
        ASSERT_TRUE(test::waitUntil([&] {
            return windowShows() && window.view()->frameGeometry() != window.view()->geometry();
        }));
        const QRect before = window.view()->frameGeometry();
        const xcb_window_t active = other ? other->id() : xcb_window_t(window.view()->winId());
        // Asked again while it is not: the window manager may still be giving the focus to the
        // main window it has just mapped when the first request arrives.
        ASSERT_TRUE(test::waitUntil([&] {
            if (testing::activeWindow(*connection) == active) {
                return true;
            }
            if (other) {
                other->activate();
            }
            return false;
        }));

        overlay.show();
        ASSERT_TRUE(overlay.isShowing());
        EXPECT_FALSE(overlay.isTranslucent());
        const QImage picture = backdrop();
        ASSERT_EQ(picture.size(), screenArea.size());
        EXPECT_TRUE(picture.copy(frame) == bare.copy(frame))
            << "the main window shows in the picture at " << frame.x() << ", " << frame.y();

        // It comes back where it was once the overlay closes.
        overlay.close();
        EXPECT_TRUE(test::waitUntil([&] {
            return windowShows() && window.view()->frameGeometry() == before;
        })) << "at "
            << window.view()->frameGeometry().x() << ", " << window.view()->frameGeometry().y();
        EXPECT_TRUE(test::waitUntil([&] { return testing::activeWindow(*connection) == active; }))
            << "active: " << testing::activeWindow(*connection);
        overlay.setOnVisibilityChange({});
    }
}

TEST_F(GridOverlayX11Test, APanelKeptFromTheLastShowingShowsTheDesktopAsItIsNow) {
    overlay.show();
    ASSERT_TRUE(overlay.isShowing());
    const OverlayPanel* panel = overlay.panels().at(0).get();
    overlay.close();

    // A white window comes up where the grid lies.
    auto connection = x11::XConnection::open();
    ASSERT_TRUE(connection);
    const QImage before = screenNow();
    testing::TestWindow::Options options;
    options.frame = {200, 150, 300, 200};
    testing::TestWindow white(*connection, options);
    const QImage now = screenChangedFrom(before);

    overlay.show();
    ASSERT_TRUE(overlay.isShowing());
    EXPECT_EQ(overlay.panels().at(0).get(), panel);
    EXPECT_TRUE(backdrop() == now) << "the picture is not the desktop of this showing";
    overlay.close();
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto started = orvane::testing::TestDesktop::start();
    if (!started) {
        std::fprintf(stderr, "no test desktop: %s\n", started.error().c_str());
        return 1;
    }
    QTemporaryDir home;
    if (!orvane::testing::useTemporaryHome(home)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Nothing here needs a D-Bus service, and the test keeps off the user's session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
