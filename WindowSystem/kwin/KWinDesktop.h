// KWinDesktop.h: the KDE Plasma back end's services for one run: the reader, the registrar and
// watches of desktop changes, on one connection to the session bus.
#pragma once

#include <expected>
#include <memory>
#include <vector>

#include "WindowSystem/DesktopSession.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/kwin/KGlobalAccelKeyRegistrar.h"
#include "WindowSystem/kwin/KWinWindowReader.h"
#include "model/SystemError.h"

namespace orvane::kwin {

// The DesktopSession of KDE Plasma on Wayland. kwin::backEnd() (declared in DesktopBackEnd.h)
// names it "kwin", detects it in a Wayland session whose desktop is KDE or whose session bus has
// KWin on it, runs Orvane's own windows through Xwayland (Qt's "xcb" platform) and moves windows
// with moveWindows() (KWinMoveStep.h). Everything goes over one bus connection, whose socket is
// the one file descriptor to watch. Main thread only.
class KWinDesktop final : public DesktopSession {
public:
    // Connects to the session bus, starts the reader's script in KWin and subscribes to the
    // shortcut service; the failure of the first step that fails.
    [[nodiscard]] static std::expected<std::unique_ptr<KWinDesktop>, SystemError> open();
    ~KWinDesktop() override;

    [[nodiscard]] WindowReader& reader() override { return *m_reader; }
    [[nodiscard]] KeyRegistrar& registrar() override { return *m_registrar; }
    [[nodiscard]] std::vector<int> fileDescriptors() const override;
    void handleEvents() override;
    // The names of the actions in KDE's shortcut service (System Settings, Shortcuts, Orvane).
    void nameCommands(std::function<std::string(const KeyCommand&)> name) override {
        m_registrar->setActionName(std::move(name));
    }
    // The stand-in's mover, with the resident script's failures as the outcome of the next move
    // (KWinScriptMover).
    [[nodiscard]] std::unique_ptr<WindowMover> mover(std::unique_ptr<WindowMover> standIn) override;
    // KWin gives the windows of Xwayland that bypass it neither the keyboard focus nor the keys
    // of an X keyboard grab.
    [[nodiscard]] bool focusesOnlyManagedWindows() const override { return true; }
    // The changes made in System Settings' Shortcuts page.
    void setOnShortcutChange(ShortcutChange handler) override {
        m_registrar->setOnServiceChange(std::move(handler));
    }
    [[nodiscard]] std::expected<std::unique_ptr<DesktopChanges>, SystemError> watchChanges()
        override;

    // A watch's state, which the reader's changes reach while the watch lives.
    struct Watch;

private:
    explicit KWinDesktop(std::unique_ptr<bus::BusConnection> bus) : m_bus(std::move(bus)) {}

    // The bus first: the reader and the registrar hold on to it.
    std::unique_ptr<bus::BusConnection> m_bus;
    std::unique_ptr<KWinWindowReader> m_reader;
    std::unique_ptr<KGlobalAccelKeyRegistrar> m_registrar;
    std::vector<std::weak_ptr<Watch>> m_watches;
};

}  // namespace orvane::kwin
