// DesktopBackEndTest.cpp: which back end the environment chooses, and the errors of a wrong one.
#include "WindowSystem/DesktopBackEnd.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

using Variables = std::map<std::string, std::string>;

// The variables are copied into the function, which may therefore outlive a temporary map. An
// unset variable gives nullopt and one set to nothing an empty string, so the chooser can tell
// them apart.
Environment environmentOf(const Variables& variables) {
    return [variables](std::string_view name) -> std::optional<std::string> {
        // The map's default ordering compares strings only, so the view has to be converted for
        // the lookup.
        const auto found = variables.find(std::string(name));
        return found != variables.end() ? std::optional(found->second) : std::nullopt;
    };
}

std::expected<DesktopBackEnd, std::string> chosen(const Variables& variables) {
    return chooseBackEnd(environmentOf(variables));
}

// The name chosen, or the error text.
std::string outcome(const std::expected<DesktopBackEnd, std::string>& choice) {
    return choice ? std::string(choice->name) : choice.error();
}

TEST(DesktopBackEndTest, TheSessionOrTheOverrideChooses) {
    struct Case {
        const char* what;
        Variables variables;
        std::optional<std::string_view> backEnd;  // none: an error
        const char* error = "";
    };
    // The rules in these rows: an override that is set and not empty beats the session, and one
    // with an unknown name is an error rather than a fall back to the display. Names are
    // case-sensitive, so X11 fails where x11 works. The desktop variable may be a list, as in
    // "ubuntu:GNOME", and it leads to gnome only along with a Wayland display.
    const Case cases[] = {
        {"an X display", {{"DISPLAY", ":0"}}, "x11"},
        {"Xwayland in a Wayland session",
         {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         "x11"},
        {"GNOME on Wayland",
         {{"DISPLAY", ":1"},
          {"WAYLAND_DISPLAY", "wayland-0"},
          {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         "gnome"},
        {"GNOME's X11 session", {{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}}, "x11"},
        {"asked for", {{"ORVANE_WINDOW_SYSTEM", "x11"}}, "x11"},
        {"asked for empty", {{"ORVANE_WINDOW_SYSTEM", ""}, {"DISPLAY", ":0"}}, "x11"},
        {"no display: X11, whose opening says so", {}, "x11"},
        {"an empty display", {{"DISPLAY", ""}}, "x11"},
        {"unknown",
         {{"ORVANE_WINDOW_SYSTEM", "X11"}, {"DISPLAY", ":0"}},
         std::nullopt,
         "ORVANE_WINDOW_SYSTEM=X11 is not a window system; use x11, sway, kwin or gnome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto backEnd = chosen(c.variables);
        if (c.backEnd) {
            ASSERT_TRUE(backEnd.has_value()) << backEnd.error();
            EXPECT_EQ(backEnd->name, *c.backEnd);
        } else {
            ASSERT_FALSE(backEnd.has_value()) << backEnd->name;
            EXPECT_EQ(backEnd.error(), c.error);
        }
        // The stand-in chooses the same among the move steps alone.
        const auto step = chooseMoveStep(environmentOf(c.variables));
        // Compares names and error texts alike, so a wrong override has to read the same from both
        // choosers.
        EXPECT_EQ(outcome(step), outcome(backEnd));
        if (step) {
            // A move step can move windows but has no way to open a desktop; a caller must not
            // call its open.
            EXPECT_FALSE(step->open);
            EXPECT_TRUE(step->moveWindows);
        }
    }
}

TEST(DesktopBackEndTest, EveryNameIsKnownAndABackEndNotBuiltSaysSo) {
    for (const char* name : {"x11", "sway", "kwin", "gnome"}) {
        SCOPED_TRACE(name);
        const auto backEnd = chosen({{"ORVANE_WINDOW_SYSTEM", name}, {"DISPLAY", ":0"}});
        // Which back ends are built in varies, so a refusal is accepted for each name, but only
        // with this exact text. An unknown name would give the other message and fail here.
        if (!backEnd) {
            EXPECT_EQ(backEnd.error(), "ORVANE_WINDOW_SYSTEM=" + std::string(name) +
                                           ": that window system is not available in this build");
            continue;
        }
        EXPECT_EQ(backEnd->name, name);
        EXPECT_FALSE(backEnd->qtPlatform.empty());
        // Unlike a move step, a full back end must have all three functions set.
        EXPECT_TRUE(backEnd->detects && backEnd->open && backEnd->moveWindows);
    }
}

}  // namespace
}  // namespace orvane
