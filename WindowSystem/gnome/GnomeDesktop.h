// GnomeDesktop.h: the GNOME back end's services for one run: the reader and the registrar over
// one connection to Orvane's Shell extension, and watches of desktop changes.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "WindowSystem/DesktopSession.h"
#include "WindowSystem/gnome/GnomeKeyRegistrar.h"
#include "WindowSystem/gnome/GnomeWindowReader.h"
#include "WindowSystem/gnome/ShellExtension.h"
#include "model/SystemError.h"

namespace orvane::gnome {

// The DesktopSession of GNOME Shell on Wayland. gnome::backEnd() (declared in DesktopBackEnd.h)
// names it "gnome", detects it by a Wayland session whose XDG_CURRENT_DESKTOP names GNOME, runs
// Orvane's own windows on Qt's "xcb" platform (through Xwayland, where they can place
// themselves) and moves windows with moveWindows() (GnomeMoveStep.h). It opens without the
// extension too: the reader then sees no window and the registrar refuses every combination
// until the extension is on the bus. Main thread only.
class GnomeDesktop final : public DesktopSession {
public:
    // Connects to the session bus; the failure when there is none.
    [[nodiscard]] static std::expected<std::unique_ptr<GnomeDesktop>, SystemError> open();
    explicit GnomeDesktop(ShellExtension extension);

    [[nodiscard]] WindowReader& reader() override { return *m_reader; }
    [[nodiscard]] KeyRegistrar& registrar() override { return *m_registrar; }
    [[nodiscard]] std::vector<int> fileDescriptors() const override {
        return {m_extension.fileDescriptor()};
    }
    void handleEvents() override { m_extension.handleEvents(); }
    [[nodiscard]] std::expected<std::unique_ptr<DesktopChanges>, SystemError> watchChanges()
        override;
    // The stand-in, ready only while the extension is on the bus (GnomeExtensionMover).
    [[nodiscard]] std::unique_ptr<WindowMover> mover(std::unique_ptr<WindowMover> standIn) override;
    // The extension appeared on the bus or left it (its shell restarted, it was enabled).
    void setOnServicesChanged(std::function<void()> handler) override;
    // In the top bar, through the extension; shown again whenever the extension appears.
    bool showIndicator(DesktopIndicator indicator) override;
    // mutter gives the keyboard to no Xwayland window outside its care (an X keyboard grab
    // takes nothing from Wayland clients).
    [[nodiscard]] bool focusesOnlyManagedWindows() const override { return true; }

    [[nodiscard]] ShellExtension& extension() { return m_extension; }

private:
    ShellExtension m_extension;
    std::unique_ptr<GnomeWindowReader> m_reader;
    std::unique_ptr<GnomeKeyRegistrar> m_registrar;
    std::function<void()> m_onServicesChanged;
    bus::BusSlot m_presence;
    std::optional<DesktopIndicator> m_indicator;
    bus::BusSlot m_indicatorActivations;
};

}  // namespace orvane::gnome
