// DesktopBackEnd.cpp: choosing the back end of the session.
#include "WindowSystem/DesktopBackEnd.h"

#include <cstdlib>

namespace orvane {

std::expected<DesktopBackEnd, std::string> chooseBackEnd(const Environment& environment) {
    // Wayland desktops first: their sessions set DISPLAY too, for Xwayland.
    const DesktopBackEnd all[] = {sway::backEnd(), kwin::backEnd(), gnome::backEnd(),
                                  x11::backEnd()};
    if (const auto asked = environment("ORVANE_WINDOW_SYSTEM"); asked && !asked->empty()) {
        for (const DesktopBackEnd& backEnd : all) {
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
    for (const DesktopBackEnd& backEnd : all) {
        if (backEnd.isBuilt() && backEnd.detects(environment)) {
            return backEnd;
        }
    }
    // A session without a display gets X11's, whose opening then says what is missing.
    return x11::backEnd();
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

std::expected<DesktopBackEnd, std::string> chooseBackEnd() {
    return chooseBackEnd([](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace orvane
