// TrayPanelX11Test.cpp: the tray panel on a real X server and window manager: where it lands,
// that it takes the keyboard, and that Escape, a click elsewhere and a click on the icon close it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "WindowSystem/tests/TestDesktop.h"
#include "app/logic/X11Native.h"
#include "app/panel/TrayPanel.h"
#include "app/tests/TemporaryHome.h"

namespace orvane {
namespace {

using testing::TestDesktop;
using testing::waitUntil;

// The desktop the whole program runs on (started by main before the application).
TestDesktop* desktop = nullptr;

// Lets Qt handle what the server sent until `condition` holds or `timeout` passes.
bool settleUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return waitUntil(
        [&] {
            QApplication::processEvents();
            return condition();
        },
        timeout);
}

// A stand-in for the tray's icon: a small window that never takes the focus and toggles the
// panel on a click, as the icon a tray embeds does.
class Icon final : public QWidget {
public:
    explicit Icon(TrayPanel& panel)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus),
          m_panel(panel) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_panel.toggle(geometry()); }

private:
    TrayPanel& m_panel;
};

class TrayPanelX11Test : public ::testing::Test {
protected:
    TrayPanelX11Test()
        : panel([] {
              auto* content = new QWidget;
              content->setFixedSize(300, 200);
              auto* column = new QVBoxLayout(content);
              column->addWidget(new QLabel(QStringLiteral("Panel")));
              return content;
          }),
          icon(panel) {
        // Near the top right corner of the 1440 × 900 screen. A window manager that has only
        // just started may place the first window itself; it is put back where it belongs.
        const QRect place(1400, 2, 22, 22);
        icon.setGeometry(place);
        icon.show();
        settleUntil([&] {
            if (icon.geometry() != place) {
                icon.setGeometry(place);
            }
            return icon.geometry() == place && icon.windowHandle() &&
                   icon.windowHandle()->isExposed();
        });
    }

    ~TrayPanelX11Test() override { panel.close(); }

    static int xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return TestDesktop::run(argv);
    }

    void clickAt(int x, int y) {
        // One command, so the server sees the motion before the click.
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }

    // The window that has the server's input focus, which receives the keys pressed now.
    static xcb_window_t inputFocus() {
        xcb_connection_t* connection = qtX11Connection();
        auto* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return focus;
    }

    [[nodiscard]] bool hasInputFocus() {
        return inputFocus() == static_cast<xcb_window_t>(panel.panel().winId());
    }

    // Open, active for Qt, and holding the server's input focus: Qt makes a window active when
    // a FocusIn reaches it, but a key pressed with xdotool goes to whichever window has the
    // focus when the server takes the key, so both are waited for.
    bool openAndFocused() {
        const bool ok = settleUntil(
            [&] { return panel.isOpen() && panel.panel().isActiveWindow() && hasInputFocus(); });
        if (!ok) {
            std::fprintf(stderr, "open %d, active %d, input focus 0x%x (the panel: 0x%llx)\n",
                         panel.isOpen(), panel.panel().isActiveWindow(), inputFocus(),
                         static_cast<unsigned long long>(panel.panel().winId()));
        }
        return ok;
    }

    TrayPanel panel;
    Icon icon;
};

TEST_F(TrayPanelX11Test, OpensEightPointsInsideTheScreenUnderTheIconWithTheFocus) {
    clickAt(1410, 12);
    ASSERT_TRUE(openAndFocused());
    const QRect expected(1440 - 300 - 8, 2 + 22 + 6, 300, 200);
    EXPECT_TRUE(settleUntil([&] { return panel.panel().geometry() == expected; }))
        << panel.panel().geometry().x() << "," << panel.panel().geometry().y();
}

TEST_F(TrayPanelX11Test, EscapeCloses) {
    clickAt(1410, 12);
    ASSERT_TRUE(openAndFocused());
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    EXPECT_TRUE(settleUntil([&] { return !panel.isOpen(); }))
        << "active " << panel.panel().isActiveWindow() << ", input focus " << std::hex
        << inputFocus() << ", the panel " << panel.panel().winId();
}

TEST_F(TrayPanelX11Test, AClickOnAnotherApplicationsWindowCloses) {
    ASSERT_GT(desktop->spawn({"xterm", "-geometry", "40x10+100+300"}), 0);
    // A search can fail while windows come and go; it is repeated until xterm shows.
    ASSERT_TRUE(waitUntil([] {
        return xdotool({"search", "--onlyvisible", "--class", "xterm"}) == 0;
    }));
    clickAt(1410, 12);
    ASSERT_TRUE(openAndFocused());
    clickAt(150, 340);
    EXPECT_TRUE(settleUntil([&] { return !panel.isOpen(); }));
}

TEST_F(TrayPanelX11Test, AClickOnTheDesktopClosesAndOneInsideDoesNot) {
    clickAt(1410, 12);
    ASSERT_TRUE(openAndFocused());
    const QPoint inside = panel.panel().geometry().center();
    clickAt(inside.x(), inside.y());
    settleUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(panel.isOpen());
    clickAt(700, 700);  // the root window: no focus moves
    EXPECT_TRUE(settleUntil([&] { return !panel.isOpen(); }));
}

TEST_F(TrayPanelX11Test, AClickOnTheIconClosesAndDoesNotReopen) {
    clickAt(1410, 12);
    ASSERT_TRUE(openAndFocused());
    clickAt(1410, 12);
    EXPECT_TRUE(settleUntil([&] { return !panel.isOpen(); }));
    // Nothing reopens it afterwards.
    settleUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(panel.isOpen());
}

TEST_F(TrayPanelX11Test, WithoutACompositorItIsAPlainRectangle) {
    clickAt(1410, 12);
    ASSERT_TRUE(openAndFocused());
    EXPECT_FALSE(panel.panel().roundsCorners());
    EXPECT_FALSE(panel.panel().testAttribute(Qt::WA_TranslucentBackground));
    // No mask cuts steps into its corners.
    EXPECT_TRUE(panel.panel().mask().isEmpty());
}

TEST(PanelWindowX11, WhereACompositorRunsItIsTranslucentForRoundCorners) {
    // A stand-in compositing manager: a window of another connection owning _NET_WM_CM_S0.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t owner = xcb_generate_id(other);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    xcb_create_window(other, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string name = "_NET_WM_CM_S0";
    auto* atom = xcb_intern_atom_reply(
        other, xcb_intern_atom(other, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    xcb_set_selection_owner(other, owner, selection, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    {
        PanelWindow translucent;
        EXPECT_TRUE(translucent.roundsCorners());
        EXPECT_TRUE(translucent.testAttribute(Qt::WA_TranslucentBackground));
    }
    // The compositor gives the selection up; the round trip makes sure the server has done so.
    xcb_set_selection_owner(other, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    PanelWindow plain;
    EXPECT_FALSE(plain.roundsCorners());
    xcb_disconnect(other);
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
    orvane::desktop = &*started;
    QTemporaryDir home;
    if (!orvane::testing::useTemporaryHome(home)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Nothing here needs a D-Bus service, and the test keeps off the user's session bus (whose
    // connection thread Qt also never frees, which the leak checker reports).
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
