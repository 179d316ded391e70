// The KWin back end on a real headless KWin 5.27 (tools/kwin-desktop.sh, one for the whole
// program): the reader's screens and windows, the move step on a Wayland Qt window and an
// Xwayland xterm, and the global shortcuts through kglobalaccel with keys sent by kwin-input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowSystem/KeyCodes.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/kwin/KGlobalAccelKeyRegistrar.h"
#include "WindowSystem/kwin/KWinMoveStep.h"
#include "WindowSystem/kwin/KWinScriptMover.h"
#include "WindowSystem/kwin/KWinWindowReader.h"
#include "WindowSystem/x11/KeyboardLayout.h"

extern char** environ;

namespace orvane::kwin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: KWin and its clients start in seconds on a loaded machine.
constexpr auto patience = 30s;

std::string output(const std::string& command) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        text += buffer.data();
    }
    return text;
}

pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void end(pid_t pid) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

// The desktop of the whole program: its variables go into this process's environment, so
// that the code under test reaches it and nothing else.
std::string state;

class KWinBackEndTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        const std::string out = output("bash " ORVANE_SOURCE_DIR "/tools/kwin-desktop.sh start");
        std::istringstream lines(out);
        for (std::string text; std::getline(lines, text);) {
            const auto equals = text.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string name = text.substr(0, equals);
            const std::string value = text.substr(equals + 1);
            ::setenv(name.c_str(), value.c_str(), 1);
            if (name == "STATE") {
                state = value;
            }
        }
        ::unsetenv("QT_QPA_PLATFORM");
    }
    static void TearDownTestSuite() {
        if (!state.empty()) {
            // A desktop that does not stop cleanly is the harness's to report; the suite is done.
            const std::string stop =
                "bash " ORVANE_SOURCE_DIR "/tools/kwin-desktop.sh stop " + state;
            if (std::system(stop.c_str()) != 0) {
                std::fprintf(stderr, "KWinBackEndTest: the KWin desktop did not stop cleanly\n");
            }
        }
    }

protected:
    void SetUp() override {
        ASSERT_FALSE(state.empty()) << "the KWin desktop did not start";
        auto connection = bus::BusConnection::session();
        ASSERT_TRUE(connection.has_value()) << connection.error().message;
        m_bus = std::make_unique<bus::BusConnection>(std::move(*connection));
        auto reader = KWinWindowReader::start(*m_bus);
        ASSERT_TRUE(reader.has_value()) << reader.error().message;
        m_reader = std::move(*reader);
    }
    void TearDown() override {
        m_reader.reset();
        for (pid_t pid : m_children) {
            end(pid);
        }
    }

    pid_t start(const std::vector<std::string>& argv) {
        const pid_t pid = spawn(argv);
        m_children.push_back(pid);
        return pid;
    }

    // Processes the bus until `condition` holds or the patience runs out.
    bool waitFor(const std::function<bool()>& condition) {
        const auto until = Clock::now() + patience;
        while (!condition()) {
            if (Clock::now() > until) {
                return false;
            }
            static_cast<void>(m_bus->wait(50ms));
            static_cast<void>(m_bus->process());
        }
        return true;
    }

    // The front-most window once it is one of `app`.
    std::optional<WindowSnapshot> frontmostOf(const std::string& app) {
        std::optional<WindowSnapshot> found;
        waitFor([&] {
            found = m_reader->frontmostWindow();
            return found && found->appName == app;
        });
        return found && found->appName == app ? found : std::nullopt;
    }

    std::unique_ptr<bus::BusConnection> m_bus;
    std::unique_ptr<KWinWindowReader> m_reader;
    std::vector<pid_t> m_children;
};

TEST_F(KWinBackEndTest, TheScreensAreKWinsWithThePanelLeftOut) {
    const auto displays = m_reader->displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].frame, (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(displays[1].frame, (Rect{1440, 0, 1920, 1080}));
    // The layer-shell panel stands on the bottom edge of one screen.
    int smaller = 0;
    for (const auto& display : displays) {
        EXPECT_EQ(display.usableFrame.minX(), display.frame.minX());
        EXPECT_EQ(display.usableFrame.width, display.frame.width);
        EXPECT_EQ(display.usableFrame.minY(), display.frame.minY());
        smaller += display.usableFrame.height < display.frame.height ? 1 : 0;
    }
    EXPECT_EQ(smaller, 1);
}

// A Wayland Qt window (Qt Linguist) and an Xwayland terminal, each moved to frames on both
// screens: the frame read back is the target, or for the terminal, whose size goes by its
// character cells, a frame at the target's corner no larger than the target.
TEST_F(KWinBackEndTest, WindowsOfBothKindsLandWhereTheMoveStepPutsThem) {
    struct Client {
        std::vector<std::string> argv;
        std::string app;
        bool exact;
    };
    const Client clients[] = {
        {{"env", "QT_QPA_PLATFORM=wayland", "/usr/lib/qt6/bin/linguist"}, "linguist", true},
        {{"env", "-u", "WAYLAND_DISPLAY", "xterm"}, "xterm", false},
    };
    const Rect targets[] = {
        {0, 0, 720, 450}, {720, 0, 720, 450}, {1440, 0, 960, 540}, {2000, 300, 800, 600}};
    for (const auto& client : clients) {
        SCOPED_TRACE(client.app);
        start(client.argv);
        auto window = frontmostOf(client.app);
        ASSERT_TRUE(window) << "no " << client.app << " window became active";
        for (const Rect& target : targets) {
            SCOPED_TRACE(::testing::Message() << target.x << "," << target.y);
            auto found = moveWindows({{window->appName, window->frame, target}});
            ASSERT_TRUE(found.has_value()) << found.error();
            EXPECT_EQ(*found, std::vector<bool>{true});
            auto moved = m_reader->window(window->id);
            ASSERT_TRUE(moved);
            if (client.exact) {
                EXPECT_EQ(moved->frame, target);
            } else {
                EXPECT_EQ(moved->frame.x, target.x);
                EXPECT_EQ(moved->frame.y, target.y);
                EXPECT_LE(moved->frame.width, target.width);
                EXPECT_LE(moved->frame.height, target.height);
                EXPECT_GT(moved->frame.width, target.width - 20);
                EXPECT_GT(moved->frame.height, target.height - 20);
            }
            window = moved;
        }
    }
}

TEST_F(KWinBackEndTest, AWindowThatIsNotThereIsNotFound) {
    auto found = moveWindows({{"nothing", Rect{1, 2, 300, 200}, Rect{0, 0, 400, 300}}});
    ASSERT_TRUE(found.has_value()) << found.error();
    EXPECT_EQ(*found, std::vector<bool>{false});
}

TEST_F(KWinBackEndTest, AClosedWindowIsNoLongerReadAndOrvanesOwnAreSkipped) {
    const pid_t terminal = start({"env", "-u", "WAYLAND_DISPLAY", "xterm"});
    auto window = frontmostOf("xterm");
    ASSERT_TRUE(window);
    EXPECT_TRUE(m_reader->window(window->id));
    end(terminal);
    EXPECT_TRUE(waitFor([&] { return !m_reader->window(window->id); }));
}

// A second reader whose own process is the terminal's: while the terminal is active, the
// window activated before it stands in.
TEST_F(KWinBackEndTest, WhileAnOwnWindowIsActiveTheOneBeforeItCounts) {
    start({"env", "QT_QPA_PLATFORM=wayland", "/usr/lib/qt6/bin/linguist"});
    ASSERT_TRUE(frontmostOf("linguist"));
    const pid_t terminal = start({"env", "-u", "WAYLAND_DISPLAY", "xterm"});
    ASSERT_TRUE(frontmostOf("xterm"));
    auto second = bus::BusConnection::session();
    ASSERT_TRUE(second.has_value());
    auto own = KWinWindowReader::start(*second, terminal);
    ASSERT_TRUE(own.has_value()) << own.error().message;
    const auto front = (*own)->frontmostWindow();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->appName, "linguist");
}

// A stand-in's mover that moves nothing and counts the moves it is given.
class CountingMover final : public WindowMover {
public:
    void status(StatusCompletion done) override { done(MoverStatus::ready); }
    void install(Completion done) override { done({}); }
    void move(std::vector<WindowMove>, MoveCompletion done) override {
        ++moves;
        done(MoverAnswer{});
    }
    int moves = 0;
};

// The resident script reports a handler that threw with a Failed push from inside KWin (sent
// here by a script of the test's own, as the resident one sends it): the next move fails with
// that error without reaching the stand-in, once.
TEST_F(KWinBackEndTest, AScriptFailureAfterLoadingIsTheOutcomeOfTheNextMove) {
    std::vector<std::string> heard;
    m_reader->setOnScriptError([&](const std::string& text) { heard.push_back(text); });
    const std::string script = "callDBus('" + m_bus->uniqueName() + "', '" +
                               KWinWindowReader::objectPath + "', '" +
                               KWinWindowReader::interfaceName +
                               "', 'Failed', 'TypeError: client is null'); report('sent');";
    const std::string probe =
        "bash " ORVANE_SOURCE_DIR "/tools/kwin-desktop.sh probe " + state + " \"" + script + "\"";
    ASSERT_NE(output(probe).find("sent"), std::string::npos);
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));

    auto standIn = std::make_unique<CountingMover>();
    CountingMover& counted = *standIn;
    KWinScriptMover mover(std::move(standIn), [&] { return m_reader->takeScriptFailure(); });
    std::vector<std::expected<MoverAnswer, MoverFailure>> outcomes;
    const auto record = [&](std::expected<MoverAnswer, MoverFailure> moved) {
        outcomes.push_back(std::move(moved));
    };
    const std::vector<WindowMove> moves{WindowMove{WindowSnapshot{}, Rect{0, 0, 100, 100}}};
    mover.move(moves, record);
    mover.move(moves, record);
    ASSERT_EQ(outcomes.size(), 2u);
    ASSERT_FALSE(outcomes[0].has_value());
    EXPECT_EQ(
        outcomes[0].error(),
        MoverFailure(SystemError{0, "Orvane's KWin script failed: TypeError: client is null"}));
    EXPECT_TRUE(outcomes[1].has_value());
    EXPECT_EQ(counted.moves, 1);
}

TEST_F(KWinBackEndTest, ShortcutsComeFromKGlobalAccelAndKWinsOwnAreTaken) {
    auto keyboard = x11::KeyboardLayout::fromDefaults();
    ASSERT_TRUE(keyboard);
    auto registrar = KGlobalAccelKeyRegistrar::open(
        *m_bus, [&](std::uint32_t keycode) { return keyboard->baseKeysym(keycode); },
        [&](std::uint32_t keysym) { return keyboard->keycodeGiving(keysym); });
    ASSERT_TRUE(registrar.has_value()) << registrar.error().message;
    using M = KeyCombination::Modifiers;
    const KeyCommand left =
        KeyCommand::runLayout(*Uuid::parse("2B6F0A4C-5D1E-4C3B-9A8F-1E2D3C4B5A69"));
    const KeyCommand grid = KeyCommand::openGrid();
    const KeyCommand undo = KeyCommand::undo();
    // Ctrl+Alt+← is free; Meta+← is KWin's "Quick Tile Window to the Left"; Ctrl+Alt+← twice
    // is a clash within Orvane.
    const auto errors = (*registrar)
                            ->registerBindings({
                                {left, {123, M{M::control(), M::option()}}},
                                {grid, {123, M{M::command()}}},
                                {undo, {123, M{M::control(), M::option()}}},
                            });
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.at(grid), KeyRegistrationError::alreadyInUse("KWin"));
    EXPECT_EQ(errors.at(undo), KeyRegistrationError::alreadyInUse());

    std::vector<KeyCommand> pressed;
    (*registrar)->setOnPress([&](const KeyCommand& command) { pressed.push_back(command); });
    ASSERT_EQ(std::system(KWIN_INPUT " key ctrl+alt+Left"), 0);
    EXPECT_TRUE(waitFor([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<KeyCommand>{left});

    // Registered again with other combinations, the old one no longer fires: of three presses
    // in a row, the second and third do.
    EXPECT_TRUE((*registrar)
                    ->registerBindings({{left, {124, M{M::control(), M::option()}}},
                                        {undo, {125, M{M::control(), M::option()}}}})
                    .empty());
    pressed.clear();
    ASSERT_EQ(std::system(KWIN_INPUT " key ctrl+alt+Left key ctrl+alt+Right key ctrl+alt+Down"), 0);
    EXPECT_TRUE(waitFor([&] { return pressed.size() >= 2; }));
    EXPECT_EQ(pressed, (std::vector<KeyCommand>{left, undo}));

    // System Settings changes a shortcut with setForeignShortcutKeys: the registrar hears of
    // the new combination, of a shortcut removed there as none, and not of a sequence of two
    // combinations, which Orvane cannot hold.
    using Change = std::pair<KeyCommand, std::optional<KeyCombination>>;
    std::vector<Change> changes;
    (*registrar)
        ->setOnServiceChange(
            [&](const KeyCommand& command, const std::optional<KeyCombination>& keys) {
                changes.emplace_back(command, keys);
            });
    using Sequences = std::vector<std::tuple<std::vector<std::int32_t>>>;
    const auto change = [&](const KeyCommand& command, const Sequences& sequences) {
        const std::string name = KGlobalAccelKeyRegistrar::actionUniqueName(command);
        return m_bus
            ->call({"org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel",
                    "setForeignShortcutKeys"},
                   bus::BusConnection::defaultDeadline,
                   std::vector<std::string>{"orvane", name, "Orvane", name}, sequences)
            .has_value();
    };
    constexpr std::int32_t ctrlAlt = 0x04000000 | 0x08000000;
    constexpr std::int32_t up = 0x01000013;
    ASSERT_TRUE(change(undo, {{{ctrlAlt | 'A', ctrlAlt | 'B', 0, 0}}}));
    ASSERT_TRUE(change(left, {{{ctrlAlt | up, 0, 0, 0}}}));
    ASSERT_TRUE(change(undo, {}));
    EXPECT_TRUE(waitFor([&] { return changes.size() >= 2; }));
    EXPECT_EQ(changes,
              (std::vector<Change>{{left, KeyCombination{126, M{M::control(), M::option()}}},
                                   {undo, std::nullopt}}));
}

// The service keeps one shortcut per action name: two commands under one name would share it.
TEST(KGlobalAccelActionNames, EachCommandHasAnActionOfItsOwn) {
    const std::vector<KeyCommand> commands{
        KeyCommand::runLayout(Uuid::random()), KeyCommand::runLayout(Uuid::random()),
        KeyCommand::openGrid(), KeyCommand::undo(), KeyCommand::openPanel()};
    std::set<std::string> names;
    for (const KeyCommand& command : commands) {
        names.insert(KGlobalAccelKeyRegistrar::actionUniqueName(command));
    }
    EXPECT_EQ(names.size(), commands.size());
}

}  // namespace
}  // namespace orvane::kwin
