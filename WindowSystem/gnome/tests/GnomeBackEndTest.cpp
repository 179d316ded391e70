// GnomeBackEndTest.cpp: the GNOME back end against a real headless GNOME Shell running Orvane's
// extension (tools/gnome-desktop.sh run, two monitors, the shell in its unsafe mode so that this
// test program is answered: the caller check is the extension test's business), with a GTK 4
// window (Wayland) and an xterm (Xwayland).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/gnome/GnomeKeyRegistrar.h"
#include "WindowSystem/gnome/GnomeMoveStep.h"
#include "WindowSystem/gnome/GnomeWindowReader.h"
#include "WindowSystem/gnome/ShellExtension.h"
#include "WindowSystem/tests/TestDesktop.h"

// Drives the reader, the move step and the key registrar against a live shell, then checks key
// naming and window numbering without one. The suite opens two bus connections and starts two
// programs once, and the fixture's tests share them. Windows therefore keep the place an earlier
// test gave them, so each test reads the current frames before it acts. Because the shell and the
// programs work in their own time, conditions are polled with a time limit instead of being
// expected at once. The environment declared here is handed to the started programs, so that they
// find the same display and bus.
extern char** environ;

namespace orvane::gnome {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// Key presses through mutter's remote desktop interface, by evdev key code.
class RemoteKeyboard {
public:
    static constexpr std::uint32_t leftControl = 29;
    static constexpr std::uint32_t leftAlt = 56;
    static constexpr std::uint32_t c = 46;

    // Asks for a session and keeps its object path, which later calls are addressed to. If the
    // session is refused the path stays empty and isReady() is false.
    explicit RemoteKeyboard(bus::BusConnection& bus) : m_bus(bus) {
        auto created =
            m_bus.call({"org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                        "org.gnome.Mutter.RemoteDesktop", "CreateSession"},
                       5s);
        if (created) {
            m_session = std::get<0>(created->read<bus::ObjectPath>().value()).value;
            (void)m_bus.call(method("Start"), 5s);
        }
    }

    [[nodiscard]] bool isReady() const { return !m_session.empty(); }

    // Holds `modifiers`, presses `key`, and lets go of all in the opposite order.
    void press(const std::vector<std::uint32_t>& modifiers, std::uint32_t key) {
        for (auto m : modifiers) {
            notify(m, true);
        }
        notify(key, true);
        notify(key, false);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
            notify(*it, false);
        }
    }

private:
    bus::BusMethodAddress method(const char* member) const {
        return {"org.gnome.Mutter.RemoteDesktop", m_session,
                "org.gnome.Mutter.RemoteDesktop.Session", member};
    }
    // Each call waits for its reply before the next is sent, which keeps the presses and releases
    // in order.
    void notify(std::uint32_t key, bool pressed) {
        (void)m_bus.call(method("NotifyKeyboardKeycode"), 5s, key, pressed);
    }

    // Borrowed: the connection must outlive the keyboard.
    bus::BusConnection& m_bus;
    std::string m_session;
};

class GnomeBackEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This connection is for the simulated keyboard; the extension object has its own. With no
        // session bus, value() throws and the suite fails here.
        s_bus = new bus::BusConnection(bus::BusConnection::session().value());
        s_extension = new ShellExtension(ShellExtension::open().value());
        s_xterm = spawn({"xterm", "-geometry", "80x24+200+200"});
        s_gtk = spawn({"gtk4-demo"});
    }
    static void TearDownTestSuite() {
        for (pid_t pid : {s_gtk, s_xterm}) {
            // A program that failed to start has pid -1, and kill() with -1 would signal every
            // process this user may signal.
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                // Reaps the child so that no zombie is left.
                waitpid(pid, nullptr, 0);
            }
        }
        delete s_extension;
        delete s_bus;
    }

    static pid_t spawn(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const auto& a : argv) {
            // The pointers refer to the caller's strings, which outlive the spawn call. The cast
            // is there because posix_spawnp takes pointers to non-const characters, though it does
            // not change them.
            args.push_back(const_cast<char*>(a.c_str()));
        }
        // The argument list must end with a null pointer.
        args.push_back(nullptr);
        pid_t pid = -1;
        return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
    }

    // The listed window of `app`, once there is one.
    static std::optional<ShellWindow> windowOf(const std::string& app) {
        std::optional<ShellWindow> found;
        waitUntil(
            [&] {
                // A failed call reads as an empty list, so it is simply tried again until the time
                // is up. When an application has several windows the front-most is taken, as the
                // list starts with it.
                for (const auto& w : s_extension->windows().value_or(std::vector<ShellWindow>{})) {
                    if (w.app == app) {
                        found = w;
                        return true;
                    }
                }
                return false;
            },
            30s);
        return found;
    }

    static std::vector<Display> displays() { return GnomeWindowReader(*s_extension).displays(); }

    static inline bus::BusConnection* s_bus = nullptr;
    static inline ShellExtension* s_extension = nullptr;
    static inline pid_t s_xterm = -1;
    static inline pid_t s_gtk = -1;
};

TEST_F(GnomeBackEndTest, DisplaysAreTheMonitorsWithTheTopBarLeftOutOfThePrimary) {
    const auto found = displays();
    ASSERT_EQ(found.size(), 2u);
    // The shell lays the two virtual monitors side by side; the primary (first) holds the bar.
    EXPECT_EQ(found[0].frame.y, found[0].frame.y);
    EXPECT_GT(found[0].usableFrame.y, found[0].frame.y);
    EXPECT_EQ(found[0].usableFrame.maxY(), found[0].frame.maxY());
    EXPECT_EQ(found[1].usableFrame, found[1].frame);
    // Comparing the sum of the areas, 1296000 + 2073600 = 3369600, leaves open which of the two
    // monitors is the primary.
    EXPECT_EQ(
        found[0].frame.width * found[0].frame.height + found[1].frame.width * found[1].frame.height,
        1440.0 * 900 + 1920.0 * 1080);
}

TEST_F(GnomeBackEndTest, TheFrontmostWindowIsTheFocusedOneAndReadsBackByItsNumber) {
    ASSERT_TRUE(windowOf("XTerm") && windowOf("org.gtk.Demo4"));
    GnomeWindowReader reader(*s_extension);
    std::optional<WindowSnapshot> front;
    // A window may be listed before it has the focus or can be read, so the front one is awaited.
    ASSERT_TRUE(waitUntil([&] { return (front = reader.frontmostWindow()).has_value(); }, 10s));
    const auto focused = s_extension->focusedWindow().value();
    ASSERT_TRUE(focused);
    EXPECT_EQ(front->appName, focused->app);
    EXPECT_EQ(front->frame, focused->frame);
    EXPECT_EQ(reader.window(front->id), front);
    // No number that high has been handed out by this reader, so there is no id to ask the
    // extension about.
    EXPECT_EQ(reader.window(front->id + 1000), std::nullopt);

    // While the focused window is one of this process's, the next one in front is picked.
    GnomeWindowReader asOwner(*s_extension, focused->processID);
    const auto other = asOwner.frontmostWindow();
    ASSERT_TRUE(other);
    EXPECT_NE(other->processID, focused->processID);
}

TEST_F(GnomeBackEndTest, TheMoveStepPlacesAWaylandAndAnXwaylandWindowExactly) {
    const auto screens = displays();
    ASSERT_EQ(screens.size(), 2u);
    // The first target fills half of the primary monitor below the bar; the second lies on the
    // other monitor, so each application is also moved across monitors.
    const Rect area = screens[0].usableFrame;
    const Rect leftHalf{area.x, area.y, area.width / 2, area.height};
    const Rect other = screens[1].usableFrame;
    const Rect centred{other.x + 200, other.y + 150, 800, 500};
    for (const std::string app : {"org.gtk.Demo4", "XTerm"}) {
        SCOPED_TRACE(app);
        for (const Rect& target : {leftHalf, centred}) {
            // Read anew for each target, because the move step finds a window by its application
            // and its exact current frame, and the previous round changed that frame.
            const auto before = windowOf(app);
            ASSERT_TRUE(before);
            const RequestedMove move[] = {{app, before->frame, target}};
            const auto found = moveWindows(*s_extension, move);
            ASSERT_TRUE(found) << found.error();
            EXPECT_EQ(*found, std::vector<bool>{true});
            // Read back by id, which stays the same when the frame changes.
            const auto after = s_extension->window(before->id).value();
            ASSERT_TRUE(after);
            if (app == "XTerm") {
                // An xterm takes whole character cells: the corner is exact, the size at most
                // one cell smaller.
                EXPECT_EQ(after->frame.x, target.x);
                EXPECT_EQ(after->frame.y, target.y);
                EXPECT_LE(after->frame.width, target.width);
                // For a target 800 wide, whole-pixel widths from 781 to 800 pass.
                EXPECT_GT(after->frame.width, target.width - 20);
                EXPECT_LE(after->frame.height, target.height);
                EXPECT_GT(after->frame.height, target.height - 20);
            } else {
                EXPECT_EQ(after->frame, target);
            }
        }
    }
}

TEST_F(GnomeBackEndTest, AMaximizedWindowIsGivenItsSizeBackThenPlaced) {
    ASSERT_TRUE(windowOf("XTerm"));
    // wmctrl speaks X11, so it can reach the xterm, which runs under Xwayland.
    ASSERT_EQ(testing::TestDesktop::run(
                  {"wmctrl", "-x", "-r", "xterm.XTerm", "-b", "add,maximized_vert,maximized_horz"}),
              0);
    std::optional<ShellWindow> maximized;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Maximizing takes effect some time after wmctrl returns. The window counts as
            // maximized once it fills the usable area of either monitor, since an earlier test may
            // have left it on the second one.
            maximized = windowOf("XTerm");
            for (const auto& d : displays()) {
                if (maximized && maximized->frame == d.usableFrame) {
                    return true;
                }
            }
            return false;
        },
        10s));
    const Rect area = displays()[0].usableFrame;
    // Both smaller than the usable area and away from its corner, so a window that stayed
    // maximized would fail the checks below.
    const Rect target{area.x + 100, area.y + 100, 600, 400};
    // The maximized frame is the one to match, as it is the frame the extension lists now.
    const RequestedMove move[] = {{"XTerm", maximized->frame, target}};
    ASSERT_EQ(moveWindows(*s_extension, move), std::vector<bool>{true});
    const auto after = s_extension->window(maximized->id).value();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->frame.x, target.x);
    EXPECT_EQ(after->frame.y, target.y);
    EXPECT_LE(after->frame.width, target.width);
    EXPECT_GT(after->frame.width, target.width - 20);
}

TEST_F(GnomeBackEndTest, AWindowThatIsNotThereIsNotFound) {
    const RequestedMove move[] = {{"NoSuchApp", Rect{0, 0, 10, 10}, Rect{0, 0, 100, 100}}};
    const auto found = moveWindows(*s_extension, move);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, std::vector<bool>{false});
    // An unknown id is answered with false. A bus error would not compare equal to false, so this
    // also shows that the call itself succeeded.
    EXPECT_EQ(s_extension->moveResizeFrame(1, Rect{0, 0, 100, 100}), false);
}

TEST_F(GnomeBackEndTest, APressOfAGrabbedCombinationRunsItsCommand) {
    ASSERT_TRUE(windowOf("XTerm"));
    GnomeKeyRegistrar registrar(*s_extension);
    std::vector<KeyCommand> presses;
    registrar.setOnPress([&](const KeyCommand& command) { presses.push_back(command); });
    const KeyCommand command = KeyCommand::openGrid();
    using M = KeyCombination::Modifiers;
    // The same key has two numbers here: 8 in the application's combinations and 46 as the evdev
    // code that the simulated keyboard sends. The registrar has to translate between them for the
    // press to match.
    const KeyCombination ctrlAltC{8, {M::control(), M::option()}};
    // The result lists the commands that could not be bound, so empty means that the binding was
    // granted.
    ASSERT_TRUE(registrar.registerBindings({{command, ctrlAltC}}).empty());

    RemoteKeyboard keyboard(*s_bus);
    ASSERT_TRUE(keyboard.isReady());
    keyboard.press({RemoteKeyboard::leftControl, RemoteKeyboard::leftAlt}, RemoteKeyboard::c);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Presses are delivered only inside handleEvents(), so the wait has to run it on each
            // try.
            s_extension->handleEvents();
            return !presses.empty();
        },
        10s));
    // One press must run the command once; a second delivery handled in the same call would make
    // the lists differ.
    EXPECT_EQ(presses, std::vector<KeyCommand>{command});

    // A second registrar cannot take what the first holds, nor what mutter holds (Ctrl+Alt+Left
    // switches workspaces as GNOME ships).
    GnomeKeyRegistrar second(*s_extension);
    EXPECT_EQ(second.registerBindings({{command, ctrlAltC}}).at(command),
              KeyRegistrationError::alreadyInUse());
    const KeyCombination ctrlAltLeft{123, {M::control(), M::option()}};
    EXPECT_EQ(second.registerBindings({{command, ctrlAltLeft}}).at(command),
              KeyRegistrationError::alreadyInUse());

    // Once the first gives its combinations back, the second can have them.
    ASSERT_TRUE(registrar.registerBindings({}).empty());
    EXPECT_TRUE(second.registerBindings({{command, ctrlAltC}}).empty());
}

TEST(GnomeKeyRegistrarAccelerator, NamesTheKeyByItsKeycodeAndTheModifiersInMuttersWords) {
    using M = KeyCombination::Modifiers;
    // The key number is translated, not just printed: 123 comes out as 0x71, which is 113. In the
    // next case both numbers happen to be 36, or 0x24.
    EXPECT_EQ(GnomeKeyRegistrar::accelerator({123, {M::control(), M::option()}}),
              "<Control><Alt>0x71");
    EXPECT_EQ(GnomeKeyRegistrar::accelerator({36, {M::shift(), M::command()}}),
              "<Shift><Super>0x24");
    // A key without a translation gives no text at all, even though its modifier is valid.
    EXPECT_EQ(GnomeKeyRegistrar::accelerator({0xFFF, {M::control()}}), std::nullopt);
}

TEST(GnomeWindowNumbers, EachIdKeepsTheNumberItWasFirstGiven) {
    WindowNumbers numbers;
    // This id needs more than 32 bits; cutting it down would leave 2, so the expected 1 shows that
    // numbers are assigned in order of first sight.
    const std::uint64_t big = 0x1'0000'0002ULL;
    EXPECT_EQ(numbers.number(big), 1u);
    EXPECT_EQ(numbers.number(7), 2u);
    EXPECT_EQ(numbers.number(big), 1u);
    EXPECT_EQ(numbers.id(1), big);
    EXPECT_EQ(numbers.id(2), 7u);
    // Two numbers were handed out, so 0 and 3 are the nearest values on either side that have no
    // id.
    EXPECT_EQ(numbers.id(0), std::nullopt);
    EXPECT_EQ(numbers.id(3), std::nullopt);
}

}  // namespace
}  // namespace orvane::gnome
