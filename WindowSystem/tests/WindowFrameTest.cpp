// WindowFrameTest.cpp: the frame arithmetic shared by reading and moving windows.
#include "WindowSystem/x11/WindowFrame.h"

#include <gtest/gtest.h>

namespace orvane::x11 {
namespace {

// Checks the conversion between a client's rectangle and its visible frame, in both directions and
// from a configure event. Each case gives the parts and the frame worked out by hand, and three
// parameterised tests run over the same cases, so a new case must satisfy all of them.
struct FrameCase {
    const char* name;
    FrameParts parts;
    Rect frame;
};

class WindowFrameCases : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WindowFrameCases, FrameGrowsByDecorationsAndShrinksByShadow) {
    EXPECT_EQ(GetParam().parts.frame(), GetParam().frame);
}

TEST_P(WindowFrameCases, ClientForIsTheInverseOfFrame) {
    const FrameParts& parts = GetParam().parts;
    EXPECT_EQ(parts.clientFor(parts.frame()), parts.client);
    // A negative x checks that the inverse also holds for a frame partly off the left edge.
    const Rect target{-300, 25, 640, 480};
    FrameParts moved = parts;
    moved.client = parts.clientFor(target);
    EXPECT_EQ(moved.frame(), target);
}

TEST_P(WindowFrameCases, FrameAtTheCornerOfAWindowManagersConfigureNotify) {
    const FrameParts& parts = GetParam().parts;
    // The corner is the border's: the client's inside starts a border's width further in.
    xcb_configure_notify_event_t configured{};
    // In the "bare" case the event carries (7, 17), and the frame must still come out at (10, 20).
    configured.x = static_cast<std::int16_t>(parts.client.x - 3);
    configured.y = static_cast<std::int16_t>(parts.client.y - 3);
    configured.width = static_cast<std::uint16_t>(parts.client.width);
    configured.height = static_cast<std::uint16_t>(parts.client.height);
    configured.border_width = 3;
    EXPECT_EQ(parts.frameAt(configured), GetParam().frame);
}

// Extents run left, right, top, bottom. In "both", x is 100 - 2 + 20 = 118, y is 100 - 30 + 15 =
// 85, the width 340 + 4 - 40 = 304 and the height 260 + 32 - 40 = 252.
INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrameCases,
    ::testing::Values(
        FrameCase{"bare", {{10, 20, 300, 200}, {}, {}}, {10, 20, 300, 200}},
        FrameCase{"decorated", {{10, 40, 300, 200}, {1, 2, 25, 4}, {}}, {9, 15, 303, 229}},
        FrameCase{"shadowed", {{100, 100, 340, 260}, {}, {20, 20, 15, 25}}, {120, 115, 300, 220}},
        FrameCase{
            "both", {{100, 100, 340, 260}, {2, 2, 30, 2}, {20, 20, 15, 25}}, {118, 85, 304, 252}}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(ExtentsTest, NeedsExactlyFourValues) {
    EXPECT_EQ(Extents::fromCardinals({1, 2, 3, 4}), (Extents{1, 2, 3, 4}));
    // A wrong count gives all zeros, not a partly filled result.
    EXPECT_EQ(Extents::fromCardinals({1, 2, 3}), Extents{});
    EXPECT_EQ(Extents::fromCardinals({}), Extents{});
}

}  // namespace
}  // namespace orvane::x11
