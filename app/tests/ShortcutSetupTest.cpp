// ShortcutSetupTest.cpp: status checks joined into one, the install flow and its errors.
#include "app/logic/ShortcutSetup.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <mutex>
#include <thread>

#include "app/tests/Fakes.h"
#include "app/texts/Localization.h"

namespace orvane {
namespace {

// A mover that keeps each request until the test answers it, and then answers on a thread of
// its own, as the real mover's worker does.
class HeldMover final : public WindowMover {
public:
    // Only stores the callback, so a check stays open until answerStatus is called with its index.
    // That lets a test look at the state while an answer is outstanding.
    void status(StatusCompletion done) override {
        std::lock_guard lock(m_mutex);
        m_statusCalls.push_back(std::move(done));
    }
    void install(Completion done) override {
        std::lock_guard lock(m_mutex);
        m_installCalls.push_back(std::move(done));
    }
    // Not held like the other two: the answer, a default-constructed result, has been delivered by
    // the time this returns.
    void move(std::vector<WindowMove>, MoveCompletion done) override {
        std::thread([done = std::move(done)] { done({}); }).join();
    }

    std::size_t statusCalls() {
        std::lock_guard lock(m_mutex);
        return m_statusCalls.size();
    }
    // The join means the callback has returned before the test goes on. Its effect on the setup
    // may still be queued for the test's own thread, which is why the tests follow an answer with
    // waitUntil.
    void answerStatus(std::size_t call, MoverStatus status) {
        auto done = take(m_statusCalls, call);
        std::thread([done, status] { done(status); }).join();
    }
    void answerInstall(std::size_t call, std::expected<void, MoverFailure> result) {
        auto done = take(m_installCalls, call);
        std::thread([done, result] { done(result); }).join();
    }

private:
    template <typename F>
    F take(std::vector<F>& calls, std::size_t call) {
        // The lock covers only the copy. The callback runs after it is released, so an answer that
        // leads to another status() or install() call can't deadlock on this mutex. Entries are
        // copied, not removed: indexes stay stable and statusCalls() counts answered calls too. An
        // index not yet requested makes at() throw.
        std::lock_guard lock(m_mutex);
        return calls.at(call);
    }

    std::mutex m_mutex;
    std::vector<StatusCompletion> m_statusCalls;
    std::vector<Completion> m_installCalls;
};

class ShortcutSetupTest : public ::testing::Test {
protected:
    // As a fixture member it outlives the setups, which are locals of the test bodies.
    HeldMover mover;
};

TEST_F(ShortcutSetupTest, ConcurrentRefreshesShareOneCheck) {
    ShortcutSetup setup(mover);
    QSignalSpy changes(&setup, &ShortcutSetup::statusChanged);
    int finished = 0;
    setup.refresh([&] { ++finished; });
    // Arrives while call 0 is unanswered, so it joins that check instead of asking the mover
    // again. Its callback must still run: one answer has to bring finished to 2.
    setup.refresh([&] { ++finished; });
    EXPECT_EQ(mover.statusCalls(), 1u);
    EXPECT_TRUE(setup.isChecking());
    EXPECT_FALSE(setup.status().has_value());

    mover.answerStatus(0, MoverStatus::unavailable);
    ASSERT_TRUE(test::waitUntil([&] { return finished == 2; }));
    EXPECT_EQ(setup.status(), MoverStatus::unavailable);
    EXPECT_FALSE(setup.isChecking());
    // Two waiting callers, but the status went from empty to unavailable once, so there is one
    // signal.
    EXPECT_EQ(changes.count(), 1);

    // The same answer again publishes nothing; a refresh after the check starts a new one.
    setup.refresh();
    ASSERT_EQ(mover.statusCalls(), 2u);
    mover.answerStatus(1, MoverStatus::unavailable);
    // The status doesn't change this time, so the end of the check is the only thing to wait for.
    ASSERT_TRUE(test::waitUntil([&] { return !setup.isChecking(); }));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ShortcutSetupTest, FailedInstallKeepsTheReasonAndChecksAgain) {
    ShortcutSetup setup(mover);
    setup.install();
    EXPECT_TRUE(setup.isInstalling());
    mover.answerInstall(0, std::unexpected(MoverFailure{SystemError{2, "No such file"}}));
    ASSERT_TRUE(test::waitUntil([&] { return !setup.isInstalling(); }));
    EXPECT_EQ(setup.installError(), QStringLiteral("No such file"));
    // No refresh was called here: the failed install started this check itself, and had done so by
    // the time isInstalling() turned false.
    EXPECT_EQ(mover.statusCalls(), 1u);
    mover.answerStatus(0, MoverStatus::notInstalled);
    ASSERT_TRUE(test::waitUntil([&] { return setup.status().has_value(); }));
    EXPECT_EQ(setup.status(), MoverStatus::notInstalled);

    // A new install clears the earlier error at once; a success leaves none.
    setup.install();
    // Read before call 1 is answered, so the clearing has to happen inside install() and not when
    // the result arrives.
    EXPECT_FALSE(setup.installError().has_value());
    EXPECT_TRUE(setup.isInstalling());
    // An empty initializer is the success value of the expected. The index is 1 because the
    // answered first install is still in the list.
    mover.answerInstall(1, {});
    ASSERT_TRUE(test::waitUntil([&] { return !setup.isInstalling(); }));
    EXPECT_FALSE(setup.installError().has_value());
    // Success leads to a check as well: one after the failure plus one now.
    EXPECT_EQ(mover.statusCalls(), 2u);
}

TEST_F(ShortcutSetupTest, MoverErrorsAreDescribedByTheirOutcomeTexts) {
    ShortcutSetup setup(mover);
    setup.install();
    mover.answerInstall(0, std::unexpected(MoverFailure{MoverError::failed(3)}));
    ASSERT_TRUE(test::waitUntil([&] { return !setup.isInstalling(); }));
    EXPECT_EQ(setup.installError(), orvane::tr("outcome.moverFailed", 3));
    // Guards the comparison above, which would still hold if the lookup gave back the bare key on
    // both sides.
    EXPECT_NE(setup.installError(), QStringLiteral("outcome.moverFailed"));
}

TEST_F(ShortcutSetupTest, AnAnswerAfterTheSetupIsGoneIsDropped) {
    {
        // The inner scope destroys the setup with both requests open, while the mover keeps their
        // callbacks.
        ShortcutSetup setup(mover);
        setup.refresh();
        setup.install();
    }
    mover.answerStatus(0, MoverStatus::ready);
    mover.answerInstall(0, {});
    // Nothing left to run: the posted work finds its setup gone.
    QCoreApplication::processEvents();
    // A handled install answer would have started a second check, so a count still at 1 shows that
    // it was dropped.
    EXPECT_EQ(mover.statusCalls(), 1u);
}

}  // namespace
}  // namespace orvane
