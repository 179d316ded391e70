// DesktopBackEnds.cpp: the back ends of this build with their sessions, and the choice among them
// (DesktopBackEnd.h).
#include "WindowSystem/DesktopBackEnd.h"

namespace orvane {

std::expected<DesktopBackEnd, std::string> chooseBackEnd(const Environment& environment) {
    // Wayland desktops first: their sessions set DISPLAY too, for Xwayland.
    const DesktopBackEnd all[] = {sway::backEnd(), kwin::backEnd(), gnome::backEnd(),
                                  x11::backEnd()};
    return chooseAmong(all, environment);
}

std::expected<DesktopBackEnd, std::string> chooseBackEnd() {
    return chooseBackEnd(processEnvironment());
}

}  // namespace orvane
