// SwayKeyRegistrarTest.cpp: shortcuts on a real headless sway, pressed on its virtual keyboard
// (wtype): presses back as commands, a combination the configuration binds left alone,
// bindings back after a reload and gone once the registrar is.
#include "WindowSystem/sway/SwayKeyRegistrar.h"

#include <gtest/gtest.h>

#include <vector>

#include "WindowSystem/sway/tests/SwayDesktopFixture.h"
#include "model/Uuid.h"

namespace orvane::sway {
namespace {

using testing::eventually;
using M = KeyCombination::Modifiers;

constexpr std::uint16_t leftArrow = 123;
constexpr std::uint16_t upArrow = 126;
constexpr std::uint16_t cKey = 8;
const M controlOption{M::control(), M::option()};

class SwayKeyRegistrarTest : public testing::SwayDesktopFixture {
protected:
    // The configuration binds control+option+up itself, through a variable, and F12 for the
    // tests' own marker.
    static void SetUpTestSuite() {
        startDesktop(
            "set $hyper Ctrl+Mod1\n"
            "bindsym $hyper+Up exec true\n"
            "bindsym Ctrl+Mod1+F12 nop marker\n");
    }

    void SetUp() override {
        SwayDesktopFixture::SetUp();
        auto registrar = SwayKeyRegistrar::open();
        ASSERT_TRUE(registrar) << registrar.error().description;
        m_registrar = std::move(*registrar);
        m_registrar->setOnPress(
            [this](const KeyCommand& command) { m_pressed.push_back(command); });
    }

    // Presses control+option+`key` and waits until the registrar has delivered a press.
    bool pressed(const std::string& key) {
        const std::size_t before = m_pressed.size();
        if (!s_desktop->press({"ctrl", "alt"}, key)) {
            return false;
        }
        return eventually([&] {
            m_registrar->handleEvents();
            return m_pressed.size() > before;
        });
    }

    // Presses control+option+`key` until a press is delivered: one made before the registrar
    // has heard of a reload and bound its keys again is lost, as it is for a user.
    bool pressedOnceBoundAgain(const std::string& key) {
        return eventually([&] {
            m_registrar->handleEvents();
            const std::size_t before = m_pressed.size();
            return s_desktop->press({"ctrl", "alt"}, key) &&
                   eventually(
                       [&] {
                           m_registrar->handleEvents();
                           return m_pressed.size() > before;
                       },
                       std::chrono::milliseconds(500));
        });
    }

    std::unique_ptr<SwayKeyRegistrar> m_registrar;
    std::vector<KeyCommand> m_pressed;
};

TEST_F(SwayKeyRegistrarTest, PressesArriveAsTheirCommands) {
    const auto layout = KeyCommand::runLayout(Uuid::random());
    const auto failures = m_registrar->registerBindings(
        {{layout, {leftArrow, controlOption}}, {KeyCommand::undo(), {cKey, controlOption}}});
    EXPECT_TRUE(failures.empty());
    ASSERT_TRUE(pressed("Left"));
    EXPECT_EQ(m_pressed.back(), layout);
    ASSERT_TRUE(pressed("c"));
    EXPECT_EQ(m_pressed.back(), KeyCommand::undo());
}

TEST_F(SwayKeyRegistrarTest, ACombinationTheConfigurationBindsIsTakenAndLeftAlone) {
    const auto layout = KeyCommand::runLayout(Uuid::random());
    const auto failures =
        m_registrar->registerBindings({{layout, {upArrow, controlOption}},
                                       {KeyCommand::openGrid(), {leftArrow, controlOption}},
                                       {KeyCommand::undo(), {leftArrow, controlOption}}});
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures.at(layout), KeyRegistrationError::alreadyInUse());
    EXPECT_EQ(failures.at(KeyCommand::undo()), KeyRegistrationError::alreadyInUse());
    ASSERT_TRUE(pressed("Left"));
    EXPECT_EQ(m_pressed.back(), KeyCommand::openGrid());
}

TEST_F(SwayKeyRegistrarTest, BindingsComeBackAfterAReload) {
    EXPECT_TRUE(
        m_registrar->registerBindings({{KeyCommand::undo(), {leftArrow, controlOption}}}).empty());
    ASSERT_TRUE(s_desktop->command("reload"));
    ASSERT_TRUE(pressedOnceBoundAgain("Left"));
    EXPECT_EQ(m_pressed.back(), KeyCommand::undo());
}

TEST_F(SwayKeyRegistrarTest, RegisteringAgainOrEndingRemovesTheBindings) {
    EXPECT_TRUE(
        m_registrar->registerBindings({{KeyCommand::undo(), {leftArrow, controlOption}}}).empty());
    EXPECT_TRUE(
        m_registrar->registerBindings({{KeyCommand::openGrid(), {cKey, controlOption}}}).empty());
    m_registrar.reset();

    // Events arrive in order: once the marker's press is seen, any of Orvane's would have been.
    auto probe = s_desktop->connect();
    ASSERT_TRUE(probe.subscribe({"binding"}));
    ASSERT_TRUE(s_desktop->press({"ctrl", "alt"}, "Left"));
    ASSERT_TRUE(s_desktop->press({"ctrl", "alt"}, "c"));
    ASSERT_TRUE(s_desktop->press({"ctrl", "alt"}, "F12"));
    std::vector<std::string> commands;
    ASSERT_TRUE(eventually([&] {
        for (const auto& event : probe.takeEvents()) {
            commands.push_back(event.payload["binding"].value("command", ""));
        }
        return !commands.empty() && commands.back() == "nop marker";
    }));
    EXPECT_EQ(commands, std::vector<std::string>{"nop marker"});
}

}  // namespace
}  // namespace orvane::sway
