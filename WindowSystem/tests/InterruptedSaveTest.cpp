// InterruptedSaveTest.cpp: a process killed in the middle of saving never spoils the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "WindowSystem/FileLayoutRepository.h"
#include "WindowSystem/tests/StorageFixtures.h"

namespace orvane {
namespace {

// A child saves three different libraries in turn, as fast as it can, and is killed with
// SIGKILL at a random moment. Each time the file must load, and to one of the three.
TEST(InterruptedSaveTest, TheFileAlwaysHoldsOneWholeSavedLibrary) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "org.example" / "layouts.json";
    const std::vector<LayoutLibrary> libraries{testing::sampleLibrary(40, 0),
                                               testing::sampleLibrary(60, 1),
                                               testing::sampleLibrary(80, 2)};
    FileLayoutRepository repository{file};
    ASSERT_TRUE(repository.save(libraries[0]).has_value());

    // Kill moments spread over about three saves, however fast this build saves.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(repository.save(libraries[2]).has_value());
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::int64_t> delay{0, 3 * oneSave.count()};
    std::vector<bool> seen(libraries.size(), false);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::size_t i = round;; ++i) {
                if (!repository.save(libraries[i % libraries.size()])) {
                    ::_exit(1);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds{delay(random)});
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended on its own failed a save; that must not happen here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        const auto loaded = repository.load();
        ASSERT_TRUE(loaded.has_value()) << "round " << round;
        ASSERT_TRUE(loaded->has_value()) << "round " << round << ": the file is missing";
        const auto found = std::find(libraries.begin(), libraries.end(), **loaded);
        ASSERT_NE(found, libraries.end()) << "round " << round;
        seen[static_cast<std::size_t>(found - libraries.begin())] = true;
    }
    // The children really saved: the file was left holding more than one of the libraries.
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 1);
}

}  // namespace
}  // namespace orvane
