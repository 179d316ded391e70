// X11KeyRegistrarTest.cpp: shortcuts pressed with xdotool on a real desktop reach the
// registrar's onPress, whatever the locks, and a combination another client holds is reported in
// use.
#include <gtest/gtest.h>

#include <memory>

#include "WindowSystem/tests/DesktopTest.h"
#include "WindowSystem/x11/X11KeyRegistrar.h"

namespace orvane {
namespace {

using testing::TestDesktop;
using testing::waitUntil;
using M = KeyCombination::Modifiers;

const KeyBinding left{KeyCommand::runLayout(*Uuid::parse("00000000-0000-0000-0000-000000000001")),
                      {123, M{M::control(), M::option()}}};
const KeyBinding right{KeyCommand::runLayout(*Uuid::parse("00000000-0000-0000-0000-000000000002")),
                       {124, M{M::control(), M::option()}}};
const KeyBinding grid{KeyCommand::openGrid(), {5, M{M::command(), M::shift()}}};
const KeyBinding undo{KeyCommand::undo(), {6, M{M::control()}}};

constexpr std::chrono::milliseconds quietly{300};

class X11KeyRegistrarTest : public testing::DesktopTest {
protected:
    static void SetUpTestSuite() { startDesktop(); }

    void SetUp() override {
        DesktopTest::SetUp();
        auto registrar = x11::X11KeyRegistrar::open(s_desktop->display());
        ASSERT_TRUE(registrar.has_value());
        m_registrar = std::move(*registrar);
        m_registrar->setOnPress([this](const KeyCommand& c) { m_pressed.push_back(c); });
    }
    void TearDown() override { m_registrar.reset(); }

    // Presses `keys` with xdotool and lets the layer deliver what arrives; the commands seen.
    // A press that should fire nothing waits `quiet` for a stray delivery.
    std::vector<KeyCommand> press(const std::string& keys,
                                  std::chrono::milliseconds quiet = std::chrono::seconds(2)) {
        m_pressed.clear();
        EXPECT_EQ(TestDesktop::run({"xdotool", "key", keys}), 0);
        waitUntil(
            [&] {
                m_registrar->handleEvents();
                return !m_pressed.empty();
            },
            quiet);
        // Anything else that the same press might wrongly produce.
        m_registrar->handleEvents();
        return m_pressed;
    }

    std::unique_ptr<x11::X11KeyRegistrar> m_registrar;
    std::vector<KeyCommand> m_pressed;
};

TEST_F(X11KeyRegistrarTest, PressesReachOnPressWithTheirCommandWhateverTheLocks) {
    ASSERT_TRUE(m_registrar->registerBindings({left, grid, undo}).empty());
    for (const char* lock : {"", "Num_Lock", "Caps_Lock"}) {
        SCOPED_TRACE(*lock ? lock : "no lock");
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

TEST_F(X11KeyRegistrarTest, OtherModifiersOrNoneDoNotFire) {
    ASSERT_TRUE(m_registrar->registerBindings({left}).empty());
    EXPECT_TRUE(press("ctrl+Left", quietly).empty());
    EXPECT_TRUE(press("ctrl+alt+shift+Left", quietly).empty());
    EXPECT_EQ(press("ctrl+alt+Left"), std::vector{left.command});
}

TEST_F(X11KeyRegistrarTest, CombinationHeldByAnotherClientIsInUseAndTheRestStillFire) {
    auto other = x11::X11KeyRegistrar::open(s_desktop->display());
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE((*other)->registerBindings({right}).empty());

    const auto result = m_registrar->registerBindings({left, right, grid});
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {right.command, KeyRegistrationError::alreadyInUse()}}));
    EXPECT_EQ(press("ctrl+alt+Left"), std::vector{left.command});
    EXPECT_EQ(press("super+shift+g"), std::vector{grid.command});
    EXPECT_TRUE(press("ctrl+alt+Right", quietly).empty());

    other->reset();  // the other client lets go; registering again now takes it
    EXPECT_TRUE(m_registrar->registerBindings({left, right, grid}).empty());
    EXPECT_EQ(press("ctrl+alt+Right"), std::vector{right.command});
}

// Shortcuts are keys by position. On a layout with a US and a German group the keys that type Y
// and Z in one type Z and Y in the other; on the German one 8 and [ share a key (AltGr+8 types
// [). Each shortcut is its own key, fires from it alone, and stays on it when the layout
// changes while the grabs are held.
TEST_F(X11KeyRegistrarTest, ShortcutsStayOnTheirKeysWhateverTheLayout) {
    const auto binding = [](int n, std::uint16_t keyCode) {
        return KeyBinding{KeyCommand::runLayout(*Uuid::parse("00000000-0000-0000-0000-00000000001" +
                                                             std::to_string(n))),
                          {keyCode, M{M::control(), M::option()}}};
    };
    // The keys that type Y, Z, 8 and [ on a US layout, and their X keycodes.
    struct Key {
        KeyBinding binding;
        const char* keycode;
    };
    const Key keys[] = {{binding(1, 16), "29"},
                        {binding(2, 6), "52"},
                        {binding(3, 28), "17"},
                        {binding(4, 33), "34"}};
    std::vector<KeyBinding> bindings;
    for (const Key& key : keys) {
        bindings.push_back(key.binding);
    }
    const auto setLayout = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"setxkbmap", "-display", s_desktop->display()});
        ASSERT_EQ(TestDesktop::run(arguments), 0);
    };

    setLayout({"-layout", "us,de"});
    EXPECT_TRUE(m_registrar->registerBindings(bindings).empty()) << "two groups";
    for (const auto& layout : {"de", "us,de", "us"}) {
        SCOPED_TRACE(layout);
        // At run time, the grabs held from before.
        setLayout({"-layout", layout});
        for (const Key& key : keys) {
            EXPECT_EQ(press(std::string("ctrl+alt+") + key.keycode),
                      std::vector{key.binding.command});
        }
    }
    setLayout({"-layout", "de"});
    EXPECT_TRUE(m_registrar->registerBindings(bindings).empty()) << "German";
    for (const Key& key : keys) {
        EXPECT_EQ(press(std::string("ctrl+alt+") + key.keycode), std::vector{key.binding.command});
    }
    setLayout({"-layout", "us"});
}

TEST_F(X11KeyRegistrarTest, ReplacedBindingsNoLongerFire) {
    ASSERT_TRUE(m_registrar->registerBindings({left, right}).empty());
    ASSERT_TRUE(m_registrar->registerBindings({grid}).empty());
    EXPECT_TRUE(press("ctrl+alt+Left", quietly).empty());
    EXPECT_EQ(press("super+shift+g"), std::vector{grid.command});
}

}  // namespace
}  // namespace orvane
