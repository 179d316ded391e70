// SwayDesktop.h: the sway back end's services for one run: the reader, the registrar and
// watches of desktop changes, each on connections of its own to sway's IPC socket.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "WindowSystem/DesktopSession.h"
#include "WindowSystem/sway/SwayConnection.h"
#include "WindowSystem/sway/SwayKeyRegistrar.h"
#include "WindowSystem/sway/SwayWindowReader.h"
#include "model/SystemError.h"

namespace orvane::sway {

// The DesktopSession of sway and the desktops that speak its IPC. sway::backEnd() (declared in
// DesktopBackEnd.h) names it "sway", detects it by SWAYSOCK, runs Orvane's own windows through
// XWayland (Qt's "xcb" platform: Qt 6.4 has no layer-shell, and there the windows place
// themselves), and moves windows with moveWindows() (SwayMoveStep.h). Main thread only.
class SwayDesktop final : public DesktopSession {
public:
    // Opens the reader's and the registrar's connections to $SWAYSOCK; the failure of the
    // first that cannot be opened.
    [[nodiscard]] static std::expected<std::unique_ptr<SwayDesktop>, SystemError> open();
    SwayDesktop(std::unique_ptr<SwayWindowReader> reader,
                std::unique_ptr<SwayKeyRegistrar> registrar)
        : m_reader(std::move(reader)), m_registrar(std::move(registrar)) {}

    [[nodiscard]] WindowReader& reader() override { return *m_reader; }
    [[nodiscard]] KeyRegistrar& registrar() override { return *m_registrar; }
    [[nodiscard]] std::vector<int> fileDescriptors() const override;
    void handleEvents() override;
    [[nodiscard]] std::expected<std::unique_ptr<DesktopChanges>, SystemError> watchChanges()
        override;
    // `[id=N] move absolute position X Y` on a connection of its own, opened at the first call.
    [[nodiscard]] bool placesOwnWindows() const override { return true; }
    // sway gives the keyboard to an XWayland window outside its care only when the window's type
    // asks for it, never to a utility window such as the grid overlay's panels.
    [[nodiscard]] bool focusesOnlyManagedWindows() const override { return true; }
    bool placeOwnWindow(std::uint32_t x11Window, Point topLeft) override;

private:
    std::optional<SwayConnection> m_commands;
    std::unique_ptr<SwayWindowReader> m_reader;
    std::unique_ptr<SwayKeyRegistrar> m_registrar;
};

}  // namespace orvane::sway
