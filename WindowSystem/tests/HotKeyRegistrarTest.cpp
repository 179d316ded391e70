// HotKeyRegistrarTest.cpp: the registrar's ids, masks, error mapping and press dispatch on a
// fake hot-key layer.
#include "WindowSystem/HotKeyRegistrar.h"

#include <gtest/gtest.h>

#include <thread>

#include "WindowSystem/tests/FakeHotKeyEvents.h"

namespace orvane {
namespace {

using testing::FakeHotKeyEvents;
using M = KeyCombination::Modifiers;

const Uuid layoutA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid layoutB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

const KeyBinding bindingA{KeyCommand::runLayout(layoutA), {123, M{M::control(), M::option()}}};
const KeyBinding bindingB{KeyCommand::runLayout(layoutB), {124, M{M::control(), M::option()}}};
const KeyBinding bindingC{KeyCommand::openGrid(), {5, M{M::command(), M::shift()}}};

class HotKeyRegistrarTest : public ::testing::Test {
protected:
    std::vector<KeyCommand> pressed;
    FakeHotKeyEvents events;
    HotKeyRegistrar registrar{events};

    void SetUp() override {
        registrar.setOnPress([this](const KeyCommand& command) { pressed.push_back(command); });
    }

    std::int32_t press(std::uint32_t id) {
        return events.press({HotKeyID{HotKeyRegistrar::signature, id}});
    }
};

TEST_F(HotKeyRegistrarTest, IdsFollowBindingOrderAndATakenCombinationIsAlreadyInUse) {
    events.taken.insert({124, 0x1800});
    const auto result = registrar.registerBindings({bindingA, bindingB, bindingC});
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {bindingB.command, KeyRegistrationError::alreadyInUse()}}));
    ASSERT_NE(events.hotKey(123), nullptr);
    ASSERT_NE(events.hotKey(5), nullptr);
    EXPECT_EQ(events.hotKey(123)->id, (HotKeyID{fourCharCode("ORVN"), 1}));
    EXPECT_EQ(events.hotKey(5)->id, (HotKeyID{fourCharCode("ORVN"), 3}));
    EXPECT_EQ(events.hotKey(123)->modifiers, 0x1800u);

    EXPECT_EQ(press(3), HotKeyStatus::noErr);
    EXPECT_EQ(pressed, std::vector{bindingC.command});
}

TEST_F(HotKeyRegistrarTest, ModifierMasksHaveOneBitPerMember) {
    struct Case {
        M modifiers;
        std::uint32_t mask;
    };
    for (const Case& c : {Case{M{}, 0}, Case{M{M::control(), M::option()}, 0x1800},
                          Case{M{M::shift()}, 0x0200}, Case{M{M::command()}, 0x0100},
                          Case{M{M::control(), M::option(), M::shift(), M::command()}, 0x1B00},
                          Case{M::fromRawValue(0xF0), 0}}) {
        EXPECT_EQ(HotKeyRegistrar::modifierMask(c.modifiers), c.mask)
            << "raw " << int(c.modifiers.rawValue());
    }
}

TEST_F(HotKeyRegistrarTest, OtherRefusalsAreFailedWithTheirStatus) {
    events.failingKeys[123] = HotKeyStatus::paramErr;
    events.referenceless.insert(124);
    const KeyBinding againA{bindingA.command, {5, {}}};
    events.failingKeys[5] = 11;
    const auto result = registrar.registerBindings({bindingA, bindingB, againA});
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {bindingA.command, KeyRegistrationError::failed(11)},
                          {bindingB.command, KeyRegistrationError::failed(0)}}))
        << "the later failure of a command replaces the earlier one";
    EXPECT_TRUE(events.live.empty());
}

TEST_F(HotKeyRegistrarTest, RegisteringReplacesTheWholeSet) {
    ASSERT_TRUE(registrar.registerBindings({bindingA, bindingB}).empty());
    ASSERT_TRUE(registrar.registerBindings({bindingA, bindingB}).empty());
    EXPECT_EQ(events.live.size(), 2u);

    ASSERT_TRUE(registrar.registerBindings({bindingC}).empty());
    EXPECT_EQ(events.live.size(), 1u);
    EXPECT_EQ(events.hotKey(5)->id.id, 1u) << "ids restart at 1";
    EXPECT_EQ(press(2), HotKeyStatus::eventNotHandledErr) << "B's old id is gone";

    EXPECT_TRUE(registrar.registerBindings({}).empty());
    EXPECT_TRUE(events.live.empty());
    EXPECT_EQ(events.handlers.size(), 1u) << "the handler stays installed";
    EXPECT_EQ(events.installCalls, 1);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(HotKeyRegistrarTest, FailedInstallationFailsEveryCommandAndIsRetried) {
    events.installStatus = HotKeyStatus::eventInternalErr;
    const KeyBinding secondKeyForA{bindingA.command, {6, {}}};
    const auto result = registrar.registerBindings({bindingA, bindingC, secondKeyForA});
    const auto failed = KeyRegistrationError::failed(HotKeyStatus::eventInternalErr);
    EXPECT_EQ(result, (std::unordered_map<KeyCommand, KeyRegistrationError>{
                          {bindingA.command, failed}, {bindingC.command, failed}}));
    EXPECT_TRUE(events.live.empty());

    events.installStatus = HotKeyStatus::noErr;
    EXPECT_TRUE(registrar.registerBindings({bindingA}).empty());
    EXPECT_EQ(events.installCalls, 2);
    EXPECT_TRUE(registrar.registerBindings({}).empty());
    EXPECT_EQ(events.installCalls, 2) << "an empty list installs nothing";
}

TEST_F(HotKeyRegistrarTest, PressesOfOthersAreLeftToOtherHandlers) {
    ASSERT_TRUE(registrar.registerBindings({bindingA}).empty());
    EXPECT_EQ(events.press({HotKeyID{fourCharCode("XXXX"), 1}}), HotKeyStatus::eventNotHandledErr);
    EXPECT_EQ(events.press({std::nullopt}), HotKeyStatus::eventNotHandledErr);
    EXPECT_EQ(press(2), HotKeyStatus::eventNotHandledErr);
    EXPECT_TRUE(pressed.empty());

    registrar.setOnPress(nullptr);
    EXPECT_EQ(press(1), HotKeyStatus::noErr) << "a known press is consumed without a handler";
}

TEST_F(HotKeyRegistrarTest, HandlerMayReRegisterWhileAPressIsDelivered) {
    ASSERT_TRUE(registrar.registerBindings({bindingA}).empty());
    registrar.setOnPress([&](const KeyCommand& command) {
        pressed.push_back(command);
        (void)registrar.registerBindings({bindingB});
        registrar.setOnPress(nullptr);
    });
    EXPECT_EQ(press(1), HotKeyStatus::noErr);
    EXPECT_EQ(pressed, std::vector{bindingA.command});
    EXPECT_NE(events.hotKey(124), nullptr);
}

TEST(HotKeyRegistrarLifetimeTest, DestructionUnregistersAndRemovesTheHandler) {
    FakeHotKeyEvents events;
    {
        HotKeyRegistrar registrar(events);
        ASSERT_TRUE(registrar.registerBindings({bindingA, bindingB}).empty());
    }
    EXPECT_TRUE(events.live.empty());
    EXPECT_TRUE(events.handlers.empty());
}

TEST(HotKeyRegistrarDeathTest, PressOffTheMainThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeHotKeyEvents events;
    HotKeyRegistrar registrar(events);
    ASSERT_TRUE(registrar.registerBindings({bindingA}).empty());
    EXPECT_DEATH(
        {
            std::thread other([&] {
                (void)events.press({HotKeyID{HotKeyRegistrar::signature, 1}});
            });
            other.join();
        },
        "off the main thread");
}

}  // namespace
}  // namespace orvane
