// HotKeyRegistrarTest.cpp: the registrar's order, error mapping and press dispatch on fake grabs.
#include "WindowSystem/HotKeyRegistrar.h"

#include <gtest/gtest.h>

#include <thread>

#include "WindowSystem/tests/FakeHotKeyRegistrar.h"

namespace orvane {
namespace {

using testing::FakeGrabs;
using testing::FakeHotKeyRegistrar;
using M = KeyCombination::Modifiers;

// The IDs differ in the last digit only, which is enough to make two distinct commands.
const Uuid layoutA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid layoutB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

// The three bindings use different key codes because the fake refuses by key code alone, whatever
// the modifiers. A and B share their modifiers, so only the key code tells them apart.
const KeyBinding bindingA{KeyCommand::runLayout(layoutA), {123, M{M::control(), M::option()}}};
const KeyBinding bindingB{KeyCommand::runLayout(layoutB), {124, M{M::control(), M::option()}}};
const KeyBinding bindingC{KeyCommand::openGrid(), {5, M{M::command(), M::shift()}}};

class HotKeyRegistrarTest : public ::testing::Test {
protected:
    std::vector<KeyCommand> pressed;
    // Must stay above `registrar`: members are destroyed in reverse order, and the registrar's
    // destructor still releases its grabs in here.
    FakeGrabs grabs;
    FakeHotKeyRegistrar registrar{grabs};

    void SetUp() override {
        registrar.setOnPress([this](const KeyCommand& command) { pressed.push_back(command); });
    }
};

TEST_F(HotKeyRegistrarTest, BindingsAreGrabbedInOrderAndATakenCombinationIsAlreadyInUse) {
    // Key code 124 is binding B's, the middle one, so the test also shows that a refusal does not
    // stop the bindings after it.
    grabs.refusals.insert({124, KeyRegistrationError::alreadyInUse()});
    const auto result = registrar.registerBindings({bindingA, bindingB, bindingC});
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {bindingB.command, KeyRegistrationError::alreadyInUse()}}));
    EXPECT_EQ(grabs.live, (std::vector{bindingA.keys, bindingC.keys}));

    registrar.press(bindingC.keys);
    EXPECT_EQ(pressed, std::vector{bindingC.command});
}

TEST_F(HotKeyRegistrarTest, ACombinationOfTwoBindingsIsInUseForTheSecond) {
    // The same keys as A under another command. The fake would accept the combination twice, so
    // the refusal has to come from the registrar's own rules, and the first binding keeps the
    // keys.
    const KeyBinding alsoA{bindingB.command, bindingA.keys};
    EXPECT_EQ(registrar.registerBindings({bindingA, alsoA}),
              (std::unordered_map<KeyCommand, KeyRegistrationError>{
                  {alsoA.command, KeyRegistrationError::alreadyInUse()}}));
    EXPECT_EQ(grabs.live, std::vector{bindingA.keys});
    registrar.press(bindingA.keys);
    EXPECT_EQ(pressed, std::vector{bindingA.command});
}

TEST_F(HotKeyRegistrarTest, OtherRefusalsAreFailedWithTheirStatus) {
    grabs.refusals.insert({123, KeyRegistrationError::failed(2)});
    // A status of 0 is still a failure and must be reported, not read as success.
    grabs.refusals.insert({124, KeyRegistrationError::failed(0)});
    // A second binding for A's command on key code 5. Its status 11 arrives after the 2 of key
    // code 123 and is the one left in the result.
    const KeyBinding againA{bindingA.command, {5, {}}};
    grabs.refusals.insert({5, KeyRegistrationError::failed(11)});
    const auto result = registrar.registerBindings({bindingA, bindingB, againA});
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {bindingA.command, KeyRegistrationError::failed(11)},
                          {bindingB.command, KeyRegistrationError::failed(0)}}))
        << "the later failure of a command replaces the earlier one";
    EXPECT_TRUE(grabs.live.empty());
}

TEST_F(HotKeyRegistrarTest, RegisteringReplacesTheWholeSet) {
    ASSERT_TRUE(registrar.registerBindings({bindingA, bindingB}).empty());
    // Repeating the same set must not stack up grabs: the fake records every grab, so without
    // releases the count below would be 4 instead of 2.
    ASSERT_TRUE(registrar.registerBindings({bindingA, bindingB}).empty());
    EXPECT_EQ(grabs.live.size(), 2u);

    ASSERT_TRUE(registrar.registerBindings({bindingC}).empty());
    EXPECT_EQ(grabs.live, std::vector{bindingC.keys});
    registrar.press(bindingB.keys);
    EXPECT_TRUE(pressed.empty()) << "B's combination is no longer held";

    // An empty list is the way to release everything.
    EXPECT_TRUE(registrar.registerBindings({}).empty());
    EXPECT_TRUE(grabs.live.empty());
}

TEST_F(HotKeyRegistrarTest, AnUnreachableDesktopFailsEveryCommandAndIsTriedAgain) {
    // No refusals are set, so the fake's grab() would succeed; the failures can only come from the
    // availability status. Three bindings give two entries, because A's command occurs twice and
    // the result is keyed by command.
    grabs.unavailableStatus = -1;
    const KeyBinding secondKeyForA{bindingA.command, {6, {}}};
    const auto result = registrar.registerBindings({bindingA, bindingC, secondKeyForA});
    const auto failed = KeyRegistrationError::failed(-1);
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {bindingA.command, failed}, {bindingC.command, failed}}));
    EXPECT_TRUE(grabs.live.empty());
    // The desktop is still unreachable here, but without commands there is nothing to report.
    EXPECT_TRUE(registrar.registerBindings({}).empty()) << "an empty list fails nothing";

    // The status is asked for again on the next registration, so the same registrar recovers
    // without being rebuilt.
    grabs.unavailableStatus.reset();
    EXPECT_TRUE(registrar.registerBindings({bindingA}).empty());
    EXPECT_EQ(grabs.live, std::vector{bindingA.keys});
}

TEST_F(HotKeyRegistrarTest, PressesOfCombinationsNotHeldAreIgnored) {
    ASSERT_TRUE(registrar.registerBindings({bindingA}).empty());
    registrar.press(bindingB.keys);
    // A's key code with control alone: a press matches only if the modifiers are equal as well.
    registrar.press({bindingA.keys.keyCode, M{M::control()}});
    EXPECT_TRUE(pressed.empty());

    registrar.setOnPress(nullptr);
    registrar.press(bindingA.keys);  // a known press without a handler is dropped
    EXPECT_TRUE(pressed.empty());
}

TEST_F(HotKeyRegistrarTest, HandlerMayReRegisterWhileAPressIsDelivered) {
    ASSERT_TRUE(registrar.registerBindings({bindingA}).empty());
    // The handler removes the binding being delivered and then itself. Delivery therefore must not
    // depend on either still being stored in the registrar once the handler has started.
    registrar.setOnPress([&](const KeyCommand& command) {
        pressed.push_back(command);
        (void)registrar.registerBindings({bindingB});
        registrar.setOnPress(nullptr);
    });
    registrar.press(bindingA.keys);
    EXPECT_EQ(pressed, std::vector{bindingA.command});
    // The new set stays in place after the delivery ends: A is released and B is held.
    EXPECT_EQ(grabs.live, std::vector{bindingB.keys});
}

TEST(HotKeyRegistrarLifetimeTest, DestructionReleasesEveryGrab) {
    // Lives outside the inner block, so it can still be inspected once the registrar is gone.
    FakeGrabs grabs;
    {
        FakeHotKeyRegistrar registrar(grabs);
        ASSERT_TRUE(registrar.registerBindings({bindingA, bindingB}).empty());
        EXPECT_EQ(grabs.live.size(), 2u);
    }
    EXPECT_TRUE(grabs.live.empty());
}

TEST(HotKeyRegistrarDeathTest, PressOffTheMainThreadAborts) {
    // This style runs the test binary anew for the death check instead of only forking, which
    // suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeGrabs grabs;
    FakeHotKeyRegistrar registrar(grabs);
    ASSERT_TRUE(registrar.registerBindings({bindingA}).empty());
    // The statement runs in the child process, so the abort does not end the test run. The last
    // argument is a pattern that the child's error output has to match, so a death for another
    // reason does not pass.
    EXPECT_DEATH(
        {
            std::thread other([&] { registrar.press(bindingA.keys); });
            other.join();
        },
        "off the main thread");
}

}  // namespace
}  // namespace orvane
