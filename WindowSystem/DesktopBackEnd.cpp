// DesktopBackEnd.cpp: the rules that choose the back end of the session, and the choice among the
// move steps. The choice among the whole back ends is in DesktopBackEnds.cpp, so that the
// stand-in, which needs only the move steps, links none of what a session needs.
#include "WindowSystem/DesktopBackEnd.h"

#include <cstdlib>

namespace orvane {

std::expected<DesktopBackEnd, std::string> chooseAmong(std::span<const DesktopBackEnd> backEnds,
                                                       const Environment& environment) {
    if (const auto asked = environment("ORVANE_WINDOW_SYSTEM"); asked && !asked->empty()) {
        for (const DesktopBackEnd& backEnd : backEnds) {
            if (backEnd.name == *asked) {
                if (!backEnd.isBuilt()) {
                    return std::unexpected("ORVANE_WINDOW_SYSTEM=" + *asked +
                                           ": that window system is not available in this build");
                }
                return backEnd;
            }
        }
        return std::unexpected("ORVANE_WINDOW_SYSTEM=" + *asked +
                               " is not a window system; use x11, sway, kwin or gnome");
    }
    for (const DesktopBackEnd& backEnd : backEnds) {
        if (backEnd.isBuilt() && backEnd.detects(environment)) {
            return backEnd;
        }
    }
    // A session without a display gets X11's, whose opening then says what is missing.
    return backEnds.back();
}

std::expected<DesktopBackEnd, std::string> chooseMoveStep(const Environment& environment) {
    // In the order of chooseBackEnd()'s back ends.
    const DesktopBackEnd all[] = {sway::moveStep(), kwin::moveStep(), gnome::moveStep(),
                                  x11::moveStep()};
    return chooseAmong(all, environment);
}

std::expected<DesktopBackEnd, std::string> chooseMoveStep() {
    return chooseMoveStep(processEnvironment());
}

Environment processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
}

std::expected<std::vector<FoundWindow>, std::string> foundWindows(
    const std::expected<std::vector<bool>, std::string>& found) {
    if (!found) {
        return std::unexpected(found.error());
    }
    std::vector<FoundWindow> answer;
    answer.reserve(found->size());
    for (const bool f : *found) {
        answer.push_back(f ? FoundWindow::found : FoundWindow::notFound);
    }
    return answer;
}

}  // namespace orvane
