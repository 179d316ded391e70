// X11Desktop.h: the X11 back end's services for one run: the reader, the registrar and watches
// of desktop changes, each on a connection of its own to the X server.
#pragma once

#include <expected>
#include <memory>
#include <string_view>
#include <vector>

#include "WindowSystem/DesktopSession.h"
#include "WindowSystem/x11/X11KeyRegistrar.h"
#include "WindowSystem/x11/X11WindowReader.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// The DesktopSession of an X11 desktop (an EWMH window manager; also Xwayland in a Wayland
// session, where only X11 applications' windows can be placed). x11::backEnd() (declared in
// DesktopBackEnd.h) names it "x11", detects it by DISPLAY, runs Orvane on Qt's "xcb" platform and
// moves windows with moveWindows() (X11MoveStep.h). Main thread only.
class X11Desktop final : public DesktopSession {
public:
    // Opens the reader's and the registrar's connections to `displayName` (empty: $DISPLAY);
    // the failure of the first that cannot be opened.
    [[nodiscard]] static std::expected<std::unique_ptr<X11Desktop>, SystemError> open(
        std::string_view displayName = {});
    X11Desktop(std::unique_ptr<X11WindowReader> reader, std::unique_ptr<X11KeyRegistrar> registrar,
               std::string_view displayName);

    [[nodiscard]] WindowReader& reader() override { return *m_reader; }
    [[nodiscard]] KeyRegistrar& registrar() override { return *m_registrar; }
    [[nodiscard]] std::vector<int> fileDescriptors() const override;
    void handleEvents() override;
    [[nodiscard]] std::expected<std::unique_ptr<DesktopChanges>, SystemError> watchChanges()
        override;

private:
    std::unique_ptr<X11WindowReader> m_reader;
    std::unique_ptr<X11KeyRegistrar> m_registrar;
    std::string m_displayName;
};

}  // namespace orvane::x11
