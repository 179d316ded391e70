// X11HotKeysTest.cpp: shortcuts pressed with xdotool on a real desktop reach the registrar's
// onPress, whatever the locks, and a combination another client holds is reported in use.
#include <gtest/gtest.h>

#include <memory>

#include "WindowSystem/CarbonKeyRegistrar.h"
#include "WindowSystem/X11/X11HotKeys.h"
#include "WindowSystem/tests/TestDesktop.h"

namespace orvane {
namespace {

using testing::TestDesktop;
using testing::waitUntil;
using M = KeyCombination::Modifiers;

// Presses real key combinations on a private desktop and checks which commands come out. The suite
// shares one desktop, while each test opens its own X11HotKeys and registrar. A test registers
// bindings, then calls press(), which runs xdotool and pumps handleEvents() itself; the
// registrar's callback collects the commands in `m_pressed`, which press() returns.
const KeyBinding left{KeyCommand::runLayout(*Uuid::parse("00000000-0000-0000-0000-000000000001")),
                      {123, M{M::control(), M::option()}}};
const KeyBinding right{KeyCommand::runLayout(*Uuid::parse("00000000-0000-0000-0000-000000000002")),
                       {124, M{M::control(), M::option()}}};
const KeyBinding grid{KeyCommand::openGrid(), {5, M{M::command(), M::shift()}}};
const KeyBinding undo{KeyCommand::undo(), {6, M{M::control()}}};

// A press that should fire nothing always waits its full time, so this is kept well below
// press()'s default, which is only an upper limit when a command does arrive.
constexpr std::chrono::milliseconds quietly{300};

class X11HotKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto desktop = TestDesktop::start();
        ASSERT_TRUE(desktop.has_value()) << desktop.error();
        // The local desktop is left empty by the move, so its destructor does not stop the one now
        // held here.
        s_desktop = std::make_unique<TestDesktop>(std::move(*desktop));
    }
    static void TearDownTestSuite() { s_desktop.reset(); }

    void SetUp() override {
        // The pointer stays null if the desktop did not start; this fails the test before it is
        // dereferenced.
        ASSERT_TRUE(s_desktop);
        auto hotKeys = x11::X11HotKeys::open(s_desktop->display());
        ASSERT_TRUE(hotKeys.has_value());
        m_hotKeys = std::move(*hotKeys);
        m_registrar = std::make_unique<CarbonKeyRegistrar>(*m_hotKeys);
        m_registrar->setOnPress([this](const KeyCommand& c) { m_pressed.push_back(c); });
    }
    void TearDown() override {
        // The registrar was built on `*m_hotKeys`, so it goes first.
        m_registrar.reset();
        m_hotKeys.reset();
    }

    // Presses `keys` with xdotool and lets the layer deliver what arrives; the commands seen.
    // A press that should fire nothing waits `quiet` for a stray delivery.
    std::vector<KeyCommand> press(const std::string& keys,
                                  std::chrono::milliseconds quiet = std::chrono::seconds(2)) {
        // Drops commands from an earlier press, which would otherwise end the wait at once.
        m_pressed.clear();
        EXPECT_EQ(TestDesktop::run({"xdotool", "key", keys}), 0);
        // The result is not needed: a timeout simply leaves the list empty, and the caller judges
        // that.
        waitUntil(
            [&] {
                m_hotKeys->handleEvents();
                return !m_pressed.empty();
            },
            quiet);
        // Anything else that the same press might wrongly produce.
        m_hotKeys->handleEvents();
        return m_pressed;
    }

    static inline std::unique_ptr<TestDesktop> s_desktop;
    std::unique_ptr<x11::X11HotKeys> m_hotKeys;
    std::unique_ptr<CarbonKeyRegistrar> m_registrar;
    std::vector<KeyCommand> m_pressed;
};

TEST_F(X11HotKeysTest, PressesReachOnPressWithTheirCommandWhateverTheLocks) {
    // registerBindings() returns only the bindings that failed, so an empty map means all were
    // taken.
    ASSERT_TRUE(m_registrar->registerBindings({left, grid, undo}).empty());
    for (const char* lock : {"", "Num_Lock", "Caps_Lock"}) {
        SCOPED_TRACE(*lock ? lock : "no lock");
        // Pressing a lock key toggles it. The second press below matters because the desktop is
        // shared: a lock left on would carry over into the next round and the next test.
        if (*lock) {
            ASSERT_EQ(TestDesktop::run({"xdotool", "key", lock}), 0);
        }
        EXPECT_EQ(press("ctrl+alt+Left"), std::vector{left.command});
        EXPECT_EQ(press("super+shift+g"), std::vector{grid.command});
        EXPECT_EQ(press("ctrl+z"), std::vector{undo.command});
        if (*lock) {
            ASSERT_EQ(TestDesktop::run({"xdotool", "key", lock}), 0);  // off again
        }
    }
}

TEST_F(X11HotKeysTest, OtherModifiersOrNoneDoNotFire) {
    ASSERT_TRUE(m_registrar->registerBindings({left}).empty());
    // One modifier too few, then one too many: apart from locks, the match must be exact. The
    // final press shows that the binding was live all along.
    EXPECT_TRUE(press("ctrl+Left", quietly).empty());
    EXPECT_TRUE(press("ctrl+alt+shift+Left", quietly).empty());
    EXPECT_EQ(press("ctrl+alt+Left"), std::vector{left.command});
}

TEST_F(X11HotKeysTest, CombinationHeldByAnotherClientIsInUseAndTheRestStillFire) {
    // A second connection counts as a different client to the X server, even within this process.
    // Its events are never pumped and it has no part in `m_pressed`, so a press it receives looks
    // like silence here.
    auto other = x11::X11HotKeys::open(s_desktop->display());
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE((*other)->registerHotKey(124,
                                         CarbonKeyRegistrar::carbonModifiers(right.keys.modifiers),
                                         HotKeyID{fourCharCode("OTHR"), 1}));

    const auto result = m_registrar->registerBindings({left, right, grid});
    // One refused combination is reported under its command and does not undo the others.
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {right.command, KeyRegistrationError::alreadyInUse()}}));
    EXPECT_EQ(press("ctrl+alt+Left"), std::vector{left.command});
    EXPECT_EQ(press("super+shift+g"), std::vector{grid.command});
    EXPECT_TRUE(press("ctrl+alt+Right", quietly).empty());

    other->reset();  // the other client lets go; registering again now takes it
    // The whole set is passed again because each call replaces the previous one; combinations this
    // registrar already held must not count as in use.
    EXPECT_TRUE(m_registrar->registerBindings({left, right, grid}).empty());
    EXPECT_EQ(press("ctrl+alt+Right"), std::vector{right.command});
}

TEST_F(X11HotKeysTest, ReplacedBindingsNoLongerFire) {
    ASSERT_TRUE(m_registrar->registerBindings({left, right}).empty());
    ASSERT_TRUE(m_registrar->registerBindings({grid}).empty());
    // Checked before the new binding is pressed, so silence here comes from the old binding being
    // released.
    EXPECT_TRUE(press("ctrl+alt+Left", quietly).empty());
    EXPECT_EQ(press("super+shift+g"), std::vector{grid.command});
}

}  // namespace
}  // namespace orvane
