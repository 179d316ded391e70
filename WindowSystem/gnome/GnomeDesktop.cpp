// GnomeDesktop.cpp: the GNOME back end: its services, its watch of desktop changes, and its
// entry among the back ends.
#include "WindowSystem/gnome/GnomeDesktop.h"

#include <cerrno>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/gnome/GnomeExtensionMover.h"
#include "WindowSystem/gnome/GnomeMoveStep.h"

namespace orvane::gnome {
namespace {

SystemError busFailure(const bus::BusError& error) {
    return SystemError{ECONNREFUSED, "cannot reach the session bus: " + error.message};
}

// Changes seen on a connection of its own, from the extension's focus and workspace signals.
class GnomeDesktopChanges final : public DesktopChanges {
public:
    explicit GnomeDesktopChanges(ShellExtension extension) : m_extension(std::move(extension)) {}

    [[nodiscard]] std::expected<void, bus::BusError> subscribe() {
        auto focus = m_extension.onFocus([this](const std::optional<ShellWindow>& window) {
            if (window) {
                m_changes.activeProcess = window->processID;
            }
        });
        if (!focus) {
            return std::unexpected(focus.error());
        }
        auto workspace = m_extension.onWorkspace([this] { m_changes.otherDesktop = true; });
        if (!workspace) {
            return std::unexpected(workspace.error());
        }
        m_focus = std::move(*focus);
        m_workspace = std::move(*workspace);
        return {};
    }

    [[nodiscard]] int fileDescriptor() const override { return m_extension.fileDescriptor(); }

    [[nodiscard]] Changes take() override {
        m_extension.handleEvents();
        return std::exchange(m_changes, Changes{});
    }

private:
    ShellExtension m_extension;
    bus::BusSlot m_focus;
    bus::BusSlot m_workspace;
    Changes m_changes;
};

}  // namespace

std::expected<std::unique_ptr<GnomeDesktop>, SystemError> GnomeDesktop::open() {
    auto extension = ShellExtension::open();
    if (!extension) {
        return std::unexpected(busFailure(extension.error()));
    }
    return std::make_unique<GnomeDesktop>(std::move(*extension));
}

GnomeDesktop::GnomeDesktop(ShellExtension extension)
    : m_extension(std::move(extension)),
      m_reader(std::make_unique<GnomeWindowReader>(m_extension)),
      m_registrar(std::make_unique<GnomeKeyRegistrar>(m_extension)) {
    // A new shell (a restart, a new login) or a newly enabled extension knows nothing of what
    // was asked of the one before: the icon is asked for again, then the application told.
    if (auto slot = m_extension.onPresence([this](bool present) {
            if (present && m_indicator) {
                (void)m_extension.showIndicator(m_indicator->menu);
            }
            if (m_onServicesChanged) {
                m_onServicesChanged();
            }
        })) {
        m_presence = std::move(*slot);
    }
}

std::expected<std::unique_ptr<DesktopChanges>, SystemError> GnomeDesktop::watchChanges() {
    auto extension = ShellExtension::open();
    if (!extension) {
        return std::unexpected(busFailure(extension.error()));
    }
    auto changes = std::make_unique<GnomeDesktopChanges>(std::move(*extension));
    if (auto subscribed = changes->subscribe(); !subscribed) {
        return std::unexpected(busFailure(subscribed.error()));
    }
    return changes;
}

std::unique_ptr<WindowMover> GnomeDesktop::mover(std::unique_ptr<WindowMover> standIn) {
    return std::make_unique<GnomeExtensionMover>(std::move(standIn));
}

void GnomeDesktop::setOnServicesChanged(std::function<void()> handler) {
    m_onServicesChanged = std::move(handler);
}

bool GnomeDesktop::showIndicator(DesktopIndicator indicator) {
    m_indicator = std::move(indicator);
    if (!m_indicatorActivations.isActive()) {
        if (auto slot =
                m_extension.onIndicator([this](std::optional<std::size_t> item, const Rect& icon) {
                    if (m_indicator && m_indicator->activated) {
                        m_indicator->activated(item, icon);
                    }
                })) {
            m_indicatorActivations = std::move(*slot);
        }
    }
    // While the extension is not on the bus the call fails; it is made again when it appears.
    (void)m_extension.showIndicator(m_indicator->menu);
    return true;
}

DesktopBackEnd backEnd() {
    DesktopBackEnd backEnd = moveStep();
    backEnd.open = []() -> std::expected<std::unique_ptr<DesktopSession>, SystemError> {
        auto desktop = GnomeDesktop::open();
        if (!desktop) {
            return std::unexpected(desktop.error());
        }
        return std::move(*desktop);
    };
    return backEnd;
}

}  // namespace orvane::gnome
