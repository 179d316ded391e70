// StrutsTest.cpp: which part of a monitor the docks' struts leave.
#include "WindowSystem/x11/Struts.h"

#include <gtest/gtest.h>

#include "WindowSystem/tests/TestDesktop.h"

namespace orvane::x11 {
namespace {

// The desktop of the x11 tests: A (1440x900) at the origin, B (1920x1080) to its right, so the
// root window is 3360x1080 and A ends 180 above its bottom.
constexpr double rootWidth = 3360;
constexpr double rootHeight = 1080;
const Rect monitorA{0, 0, 1440, 900};
const Rect monitorB{1440, 0, 1920, 1080};

Strut bottom(std::uint32_t height, std::uint32_t startX, std::uint32_t endX) {
    Strut s;
    s.bottom = height;
    s.bottomStartX = startX;
    s.bottomEndX = endX;
    return s;
}

struct StrutCase {
    const char* name;
    std::vector<Strut> struts;
    Rect a;
    Rect b;
};

class UsableAreaCases : public ::testing::TestWithParam<StrutCase> {};

TEST_P(UsableAreaCases, EachMonitorLosesOnlyWhatReachesIntoIt) {
    EXPECT_EQ(usableArea(monitorA, GetParam().struts, rootWidth, rootHeight), GetParam().a);
    EXPECT_EQ(usableArea(monitorB, GetParam().struts, rootWidth, rootHeight), GetParam().b);
}

Strut left(std::uint32_t width) {
    Strut s;
    s.left = width;
    s.leftEndY = 1079;
    return s;
}

Strut top(std::uint32_t height, std::uint32_t startX, std::uint32_t endX) {
    Strut s;
    s.top = height;
    s.topStartX = startX;
    s.topEndX = endX;
    return s;
}

Strut right(std::uint32_t width, std::uint32_t startY, std::uint32_t endY) {
    Strut s;
    s.right = width;
    s.rightStartY = startY;
    s.rightEndY = endY;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Struts, UsableAreaCases,
    ::testing::Values(
        StrutCase{"none", {}, monitorA, monitorB},
        StrutCase{"dock on each monitor",
                  {bottom(210, 0, 1439), bottom(30, 1440, 3359)},
                  {0, 0, 1440, 870},
                  {1440, 0, 1920, 1050}},
        StrutCase{"dock on the taller monitor only",
                  {bottom(30, 1440, 3359)},
                  monitorA,
                  {1440, 0, 1920, 1050}},
        // Starting at B's first column: A's last column is 1439, so A is untouched.
        StrutCase{
            "range ends are inclusive", {top(25, 1440, 2000)}, monitorA, {1440, 25, 1920, 1055}},
        StrutCase{"left dock beside A", {left(48)}, {48, 0, 1392, 900}, monitorB},
        StrutCase{"right dock along B's lower half",
                  {right(64, 600, 1079)},
                  monitorA,
                  {1440, 0, 1856, 1080}},
        StrutCase{
            "covering everything", {top(2000, 0, 3359)}, {0, 900, 1440, 0}, {1440, 1080, 1920, 0}}),
    [](const auto& parameter) {
        std::string name = parameter.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(StrutTest, ReadsTwelveOrFourValues) {
    EXPECT_EQ(Strut::fromPartial({0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 1440, 3359}),
              bottom(30, 1440, 3359));
    EXPECT_EQ(Strut::fromPartial({0, 0, 0, 30}), std::nullopt);
    const auto full = Strut::fromFull({0, 0, 0, 30}, 3360, 1080);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(usableArea(monitorA, {*full}, rootWidth, rootHeight), monitorA)
        << "a full-width bottom strut of 30 ends below A";
    EXPECT_EQ(usableArea(monitorB, {*full}, rootWidth, rootHeight), (Rect{1440, 0, 1920, 1050}));
}

// The work area cuts the struts' area where it is smaller (a panel the struts do not tell in
// full), never where it would leave nothing, and never grows it.
TEST(StrutTest, TheWorkAreaCutsTheUsableAreaWhereItIsSmaller) {
    const Rect usable{0, 0, 1440, 870};
    struct Case {
        Rect workArea;
        Rect kept;
    };
    const Case cases[] = {
        {{0, 0, 1440, 860}, {0, 0, 1440, 860}},    // a taller panel than its strut says
        {{40, 0, 1400, 900}, {40, 0, 1400, 870}},  // a panel on the left the struts miss
        {{0, 0, 1440, 900}, usable},               // the whole screen: the struts' area stays
        {{0, 0, 3360, 1080}, usable},              // larger than the monitor
        {{2000, 0, 100, 100}, usable},             // elsewhere: it would leave nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keptInWorkArea(usable, c.workArea), c.kept)
            << c.workArea.x << "," << c.workArea.y << " " << c.workArea.width << "x"
            << c.workArea.height;
    }
}

}  // namespace
}  // namespace orvane::x11
