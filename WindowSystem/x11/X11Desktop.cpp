// X11Desktop.cpp: the X11 back end: its services, and its entry among the back ends.
#include "WindowSystem/x11/X11Desktop.h"

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/x11/X11DesktopChanges.h"
#include "WindowSystem/x11/X11MoveStep.h"

namespace orvane::x11 {

// The reader is opened first. If the registrar then fails, the reader is released on return, and
// the caller gets only the error.
std::expected<std::unique_ptr<X11Desktop>, SystemError> X11Desktop::open(
    std::string_view displayName) {
    auto reader = X11WindowReader::open(displayName);
    if (!reader) {
        return std::unexpected(reader.error());
    }
    auto registrar = X11KeyRegistrar::open(displayName);
    if (!registrar) {
        return std::unexpected(registrar.error());
    }
    return std::make_unique<X11Desktop>(std::move(*reader), std::move(*registrar), displayName);
}

// The name is copied into a string, because watchChanges() needs it long after the caller's view
// may have ended.
X11Desktop::X11Desktop(std::unique_ptr<X11WindowReader> reader,
                       std::unique_ptr<X11KeyRegistrar> registrar, std::string_view displayName)
    : m_reader(std::move(reader)), m_registrar(std::move(registrar)), m_displayName(displayName) {}

std::vector<int> X11Desktop::fileDescriptors() const {
    return {m_registrar->fileDescriptor(), m_reader->fileDescriptor()};
}

// Serves both connections whichever descriptor became readable, so the caller need not tell them
// apart.
void X11Desktop::handleEvents() {
    m_registrar->handleEvents();
    m_reader->handleEvents();
}

// Each call opens a further connection to the same display, and the caller owns the watch that
// comes back.
std::expected<std::unique_ptr<DesktopChanges>, SystemError> X11Desktop::watchChanges() {
    auto changes = X11DesktopChanges::open(m_displayName);
    if (!changes) {
        return std::unexpected(changes.error());
    }
    return std::make_unique<X11DesktopChanges>(std::move(*changes));
}

DesktopBackEnd backEnd() {
    // Starts from the entry that moveStep() fills in and adds only the way to open a session.
    DesktopBackEnd backEnd = moveStep();
    backEnd.open = []() -> std::expected<std::unique_ptr<DesktopSession>, SystemError> {
        auto desktop = X11Desktop::open();
        if (!desktop) {
            return std::unexpected(desktop.error());
        }
        // The move lets the pointer convert to one to the base class, DesktopSession, inside the
        // expected.
        return std::move(*desktop);
    };
    return backEnd;
}

}  // namespace orvane::x11
