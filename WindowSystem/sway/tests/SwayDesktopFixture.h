// SwayDesktopFixture.h: a test fixture whose suite shares one private sway desktop.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowSystem/sway/tests/SwayTestDesktop.h"
#include "model/Geometry.h"

namespace orvane::testing {

// Derived fixtures start the desktop in their SetUpTestSuite() with startDesktop(config).
class SwayDesktopFixture : public ::testing::Test {
protected:
    static void startDesktop(const std::string& extraConfig = {}) {
        auto desktop = SwayTestDesktop::start(extraConfig);
        ASSERT_TRUE(desktop.has_value()) << desktop.error();
        s_desktop = std::make_unique<SwayTestDesktop>(std::move(*desktop));
    }
    static void TearDownTestSuite() { s_desktop.reset(); }

    void SetUp() override { ASSERT_TRUE(s_desktop) << "the sway desktop did not start"; }

    static inline std::unique_ptr<SwayTestDesktop> s_desktop;
};

// The two outputs of the test desktop and the room swaybar leaves on each.
inline constexpr Rect firstOutput{0, 0, 1440, 900};
inline constexpr Rect secondOutput{1440, 0, 1920, 1080};

}  // namespace orvane::testing
