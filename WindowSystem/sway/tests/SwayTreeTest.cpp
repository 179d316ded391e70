// SwayTreeTest.cpp: windows and displays from replies shaped as sway 1.7 sends them.
#include "WindowSystem/sway/SwayTree.h"

#include <gtest/gtest.h>

namespace orvane::sway {
namespace {

using Json = nlohmann::json;

// Feeds hand-built JSON to windowsOf() and displaysOf(), so no sway is needed. rect() and view()
// build the pieces of a reply, and the tests nest them into trees of outputs, workspaces and
// containers. The window tests check how frames, names and order are worked out from a tree; the
// display test joins two replies, outputs and workspaces, by name. Both functions are also given
// JSON of the wrong shape, which must yield nothing rather than fail.
Json rect(int x, int y, int width, int height) {
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

// A complete view node with pid 100 + id. `title` is the height of its title bar, which lies
// outside `rectangle`.
Json view(int id, Json rectangle, int title, Json extra) {
    Json node = {{"id", id},
                 {"type", "con"},
                 {"pid", 100 + id},
                 {"rect", rectangle},
                 {"deco_rect", rect(0, 0, rectangle["width"], title)},
                 {"focused", false},
                 {"visible", true},
                 {"marks", Json::array()},
                 {"fullscreen_mode", 0},
                 {"nodes", Json::array()},
                 {"floating_nodes", Json::array()}};
    // Keys in `extra` replace the defaults above, so a test can turn the node into a floating_con
    // or give it marks.
    node.update(extra);
    return node;
}

TEST(SwayTreeTest, ViewsWithTheirFramesNamesAndPlaces) {
    const Json tree = {
        {"id", 1},
        {"type", "root"},
        {"nodes",
         {{{"id", 3},
           {"type", "output"},
           {"nodes",
            {{{"id", 4},
              {"type", "workspace"},
              {"nodes",
               {view(7, rect(0, 48, 720, 852), 25, {{"app_id", "foot"}, {"focused", true}}),
                {{"id", 9},
                 {"type", "con"},
                 {"nodes",
                  {view(10, rect(720, 23, 720, 877), 0,
                        {{"app_id", nullptr},
                         {"window_properties", {{"class", "XTerm"}, {"instance", "xterm"}}},
                         {"marks", {"_a"}}})}},
                 {"floating_nodes", Json::array()}}}},
              {"floating_nodes",
               {view(12, rect(100, 125, 400, 300), 25,
                     {{"type", "floating_con"}, {"app_id", "org.qt"}, {"fullscreen_mode", 1}})}}}}},
           {"floating_nodes", Json::array()}}}},
        {"floating_nodes", Json::array()}};
    // No node here has a focus list, and the windows come in tree order, tiled before floating.
    const auto windows = windowsOf(tree);
    ASSERT_EQ(windows.size(), 3u);
    // The frame includes the title bar: a rect at y 48, 852 high, under a 25-pixel title becomes y
    // 23, 877 high. The floating window goes from 125 and 300 to 100 and 325 in the same way.
    EXPECT_EQ(windows[0],
              (SwayWindow{7, 107, "foot", {0, 23, 720, 877}, false, false, true, true, {}}));
    EXPECT_EQ(
        windows[1],
        (SwayWindow{10, 110, "XTerm", {720, 23, 720, 877}, false, false, false, true, {"_a"}}));
    EXPECT_EQ(windows[2],
              (SwayWindow{12, 112, "org.qt", {100, 100, 400, 325}, true, true, false, true, {}}));
    EXPECT_EQ(windowWithId(windows, 10), windows[1]);
    // Container 9 is a split that just holds a view; it has no pid and is not a window.
    EXPECT_FALSE(windowWithId(windows, 9));
}

TEST(SwayTreeTest, WindowsComeInFocusOrder) {
    // The workspace last focused its floating window, then the split; the split its second.
    const Json tree = {{"id", 4},
                       {"type", "workspace"},
                       {"focus", {12, 9}},
                       {"nodes",
                        {view(7, rect(0, 0, 10, 10), 0, {{"app_id", "a"}}),
                         {{"id", 9},
                          {"type", "con"},
                          {"focus", {11, 10}},
                          {"nodes",
                           {view(10, rect(0, 0, 10, 10), 0, {{"app_id", "b"}}),
                            view(11, rect(0, 0, 10, 10), 0, {{"app_id", "c"}})}}}}},
                       {"floating_nodes", {view(12, rect(0, 0, 10, 10), 0, {{"app_id", "d"}})}}};
    std::vector<std::uint32_t> order;
    for (const auto& window : windowsOf(tree)) {
        order.push_back(window.id);
    }
    // The workspace's list gives 12, then split 9, whose own list gives 11 before 10. Window 7 is
    // in no focus list but is still reported, after the listed ones.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{12, 11, 10, 7}));
}

TEST(SwayTreeTest, SomethingElseHasNoWindows) {
    // An array, a string, and a node with a pid and a name but no id or rect.
    EXPECT_TRUE(windowsOf(Json::array()).empty());
    EXPECT_TRUE(windowsOf(Json("tree")).empty());
    EXPECT_TRUE(windowsOf(Json{{"nodes", {{{"pid", 3}, {"app_id", "x"}}}}}).empty());
}

TEST(SwayTreeTest, DisplaysTakeTheirVisibleWorkspacesRect) {
    // C is inactive with an empty rect and must be left out. D is active, but its workspace 9 is
    // missing from the reply below.
    const Json outputs = {
        {{"id", 3},
         {"name", "A"},
         {"active", true},
         {"rect", rect(0, 0, 1440, 900)},
         {"current_workspace", "1"}},
        {{"id", 5},
         {"name", "B"},
         {"active", true},
         {"rect", rect(1440, 0, 1920, 1080)},
         {"current_workspace", "3"}},
        {{"id", 8},
         {"name", "C"},
         {"active", false},
         {"rect", rect(0, 0, 0, 0)},
         {"current_workspace", nullptr}},
        {{"id", 9},
         {"name", "D"},
         {"active", true},
         {"rect", rect(3360, 0, 800, 600)},
         {"current_workspace", "9"}},
    };
    // Output B has two workspaces; its current_workspace, "3", decides which rect counts.
    const Json workspaces = {
        {{"name", "1"}, {"output", "A"}, {"rect", rect(0, 23, 1440, 877)}},
        {{"name", "2"}, {"output", "B"}, {"rect", rect(1440, 0, 1920, 1000)}},
        {{"name", "3"}, {"output", "B"}, {"rect", rect(1440, 30, 1920, 1020)}},
    };
    const auto displays = displaysOf(outputs, workspaces);
    ASSERT_EQ(displays.size(), 3u);
    // A display holds the output's id, its full rect and the rect of its visible workspace, here
    // 23 pixels shorter at the top.
    EXPECT_EQ(displays[0], (Display{3, {0, 0, 1440, 900}, {0, 23, 1440, 877}}));
    EXPECT_EQ(displays[1], (Display{5, {1440, 0, 1920, 1080}, {1440, 30, 1920, 1020}}));
    // With no workspace to take a rect from, the output's full rect serves for both.
    EXPECT_EQ(displays[2], (Display{9, {3360, 0, 800, 600}, {3360, 0, 800, 600}}));
    // Outputs that are not an array give no displays, even beside valid workspaces.
    EXPECT_TRUE(displaysOf(Json::object(), workspaces).empty());
}

}  // namespace
}  // namespace orvane::sway
