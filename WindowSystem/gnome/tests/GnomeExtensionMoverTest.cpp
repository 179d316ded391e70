// GnomeExtensionMoverTest.cpp: the GNOME mover's status and install around a stand-in that
// answers at once, with the extension's presence given and true/false as the enabling program.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "WindowSystem/gnome/GnomeExtensionMover.h"

namespace orvane::gnome {
namespace {

// A stand-in mover that completes at once with what it was given.
class ImmediateMover final : public WindowMover {
public:
    MoverStatus statusAnswer = MoverStatus::ready;
    bool installs = true;
    int installCalls = 0;

    void status(StatusCompletion done) override { done(statusAnswer); }
    void install(Completion done) override {
        ++installCalls;
        if (installs) {
            done({});
        } else {
            done(std::unexpected(MoverFailure(MoverError::failed(3))));
        }
    }
    void move(std::vector<WindowMove>, MoveCompletion done) override { done({}); }
};

struct Made {
    ImmediateMover* standIn;
    std::unique_ptr<GnomeExtensionMover> mover;
};

using Presence = GnomeExtensionMover::Presence;

Made made(Presence presence, const char* enabler = "/bin/true") {
    auto standIn = std::make_unique<ImmediateMover>();
    auto* raw = standIn.get();
    return {raw, std::make_unique<GnomeExtensionMover>(
                     std::move(standIn), [presence] { return presence; }, enabler)};
}

std::optional<MoverStatus> statusOf(WindowMover& mover) {
    std::optional<MoverStatus> answer;
    mover.status([&](MoverStatus status) { answer = status; });
    return answer;
}

TEST(GnomeExtensionMover, IsReadyOnlyWhileTheExtensionIsOnTheBusAndTheStandInIsReady) {
    struct Case {
        Presence presence;
        MoverStatus standIn;
        MoverStatus expected;
    };
    const Case cases[] = {
        {Presence::onBus, MoverStatus::ready, MoverStatus::ready},
        {Presence::off, MoverStatus::ready, MoverStatus::notInstalled},
        // Enabled since the login: the shell loads it at the next one.
        {Presence::enabledForNextLogin, MoverStatus::ready, MoverStatus::awaitingLogin},
        {Presence::onBus, MoverStatus::notInstalled, MoverStatus::notInstalled},
        {Presence::enabledForNextLogin, MoverStatus::notInstalled, MoverStatus::notInstalled},
        {Presence::off, MoverStatus::unavailable, MoverStatus::unavailable},
    };
    for (const Case& c : cases) {
        auto [standIn, mover] = made(c.presence);
        standIn->statusAnswer = c.standIn;
        EXPECT_EQ(statusOf(*mover), c.expected);
    }
}

TEST(GnomeExtensionMover, InstallEnablesTheExtensionAfterTheStandInAndReportsARefusal) {
    std::optional<std::expected<void, MoverFailure>> result;
    auto capture = [&](std::expected<void, MoverFailure> r) { result = std::move(r); };

    auto [standIn, mover] = made(Presence::onBus, "/bin/true");
    mover->install(capture);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->has_value());
    EXPECT_EQ(standIn->installCalls, 1);

    // The enabling program refuses: the install fails with its status.
    result.reset();
    auto refused = made(Presence::off, "/bin/false");
    refused.mover->install(capture);
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), MoverFailure(MoverError::failed(1)));

    // A program that is not there is the launch's error.
    result.reset();
    auto missing = made(Presence::off, "/nonexistent/gnome-extensions");
    missing.mover->install(capture);
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->has_value());
    EXPECT_TRUE(std::holds_alternative<SystemError>(result->error()));

    // The stand-in's failure stops the install before anything is enabled.
    result.reset();
    auto failing = made(Presence::onBus, "/nonexistent/gnome-extensions");
    failing.standIn->installs = false;
    failing.mover->install(capture);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error(), MoverFailure(MoverError::failed(3)));
}

}  // namespace
}  // namespace orvane::gnome
