// SwayDesktop.cpp: the sway back end: its services, and its entry among the back ends.
#include "WindowSystem/sway/SwayDesktop.h"

#include <cmath>
#include <string>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/sway/SwayDesktopChanges.h"
#include "WindowSystem/sway/SwayMoveStep.h"

namespace orvane::sway {

// Assembles one sway session and offers it to the program as a back end. The window reader and the
// key registrar are opened up front and handle their events together, while change watches and the
// connection for placing windows are made on demand. backEnd() wraps open() in the factory that
// creates the session.
std::expected<std::unique_ptr<SwayDesktop>, SystemError> SwayDesktop::open() {
    auto reader = SwayWindowReader::open();
    if (!reader) {
        return std::unexpected(reader.error());
    }
    auto registrar = SwayKeyRegistrar::open();
    if (!registrar) {
        return std::unexpected(registrar.error());
    }
    return std::make_unique<SwayDesktop>(std::move(*reader), std::move(*registrar));
}

std::vector<int> SwayDesktop::fileDescriptors() const {
    return {m_registrar->fileDescriptor(), m_reader->fileDescriptor()};
}

void SwayDesktop::handleEvents() {
    m_registrar->handleEvents();
    m_reader->handleEvents();
}

// Each call opens a separate watch, which compares with the workspaces visible at that moment.
std::expected<std::unique_ptr<DesktopChanges>, SystemError> SwayDesktop::watchChanges() {
    auto changes = SwayDesktopChanges::open();
    if (!changes) {
        return std::unexpected(changes.error());
    }
    return std::move(*changes);
}

bool SwayDesktop::placeOwnWindow(std::uint32_t x11Window, Point topLeft) {
    // A timed-out command closes its connection, so the next call opens a new one; a refused
    // command leaves it open for reuse.
    if (!m_commands || !m_commands->isOpen()) {
        auto opened = SwayConnection::open();
        if (!opened) {
            return false;
        }
        m_commands.emplace(std::move(*opened));
    }
    // Refused ("No matching node") until sway has taken the window in.
    return m_commands
        ->run("[id=" + std::to_string(x11Window) + "] move absolute position " +
              std::to_string(std::lround(topLeft.x)) + " " + std::to_string(std::lround(topLeft.y)))
        .has_value();
}

DesktopBackEnd backEnd() {
    // moveStep() supplies the entry to start from; only its open function is set here.
    DesktopBackEnd backEnd = moveStep();
    backEnd.open = []() -> std::expected<std::unique_ptr<DesktopSession>, SystemError> {
        auto desktop = SwayDesktop::open();
        if (!desktop) {
            return std::unexpected(desktop.error());
        }
        return std::move(*desktop);
    };
    return backEnd;
}

}  // namespace orvane::sway
