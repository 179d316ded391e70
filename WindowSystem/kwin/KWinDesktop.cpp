// KWinDesktop.cpp: the KDE Plasma back end: its services, watches fed by the reader through an
// eventfd each, and its entry among the back ends.
#include "WindowSystem/kwin/KWinDesktop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/FileDescriptor.h"
#include "WindowSystem/kwin/KWinMoveStep.h"
#include "WindowSystem/kwin/KWinScriptMover.h"
#include "WindowSystem/x11/KeyboardLayout.h"
#include "WindowSystem/x11/XConnection.h"

namespace orvane::kwin {

struct KWinDesktop::Watch {
    FileDescriptor event{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    int desktopAtStart = 0;
    int desktop = 0;
    bool activated = false;
    std::optional<std::int32_t> activeProcess;

    void note(std::optional<std::int32_t> process, int shown, bool activation) {
        desktop = shown;
        if (activation) {
            activated = true;
            activeProcess = process;
        }
        const std::uint64_t one = 1;
        // A full counter already wakes the reader; a cast to void does not silence
        // warn_unused_result, which fortified builds (the package's) declare.
        [[maybe_unused]] const auto written = ::write(event.get(), &one, sizeof one);
    }
};

namespace {

SystemError failure(const bus::BusError& error) {
    return SystemError{0, error.message};
}

// A watch of the desktop as the reader's pushes tell it.
class KWinDesktopChanges final : public DesktopChanges {
public:
    explicit KWinDesktopChanges(std::shared_ptr<KWinDesktop::Watch> watch)
        : m_watch(std::move(watch)) {}

    [[nodiscard]] int fileDescriptor() const override { return m_watch->event.get(); }
    [[nodiscard]] Changes take() override {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto taken = ::read(m_watch->event.get(), &count, sizeof count);
        Changes changes;
        changes.otherDesktop = m_watch->desktop != m_watch->desktopAtStart;
        if (m_watch->activated) {
            changes.activeProcess = m_watch->activeProcess;
            m_watch->activated = false;
        }
        return changes;
    }

private:
    std::shared_ptr<KWinDesktop::Watch> m_watch;
};

// The keyboard layout the service's keys are read in: Xwayland's keymap, which follows KWin's;
// xkbcommon's default one without it. None when neither can be read.
std::shared_ptr<const std::optional<x11::KeyboardLayout>> keyboardLayout() {
    std::optional<x11::KeyboardLayout> layout;
    if (auto connection = x11::XConnection::open()) {
        layout = x11::KeyboardLayout::fromServer(connection->get());
    }
    if (!layout) {
        layout = x11::KeyboardLayout::fromDefaults();
    }
    return std::make_shared<const std::optional<x11::KeyboardLayout>>(std::move(layout));
}

}  // namespace

std::expected<std::unique_ptr<KWinDesktop>, SystemError> KWinDesktop::open() {
    auto bus = bus::BusConnection::session();
    if (!bus) {
        return std::unexpected(failure(bus.error()));
    }
    std::unique_ptr<KWinDesktop> desktop(
        new KWinDesktop(std::make_unique<bus::BusConnection>(std::move(*bus))));
    auto reader = KWinWindowReader::start(*desktop->m_bus);
    if (!reader) {
        return std::unexpected(failure(reader.error()));
    }
    desktop->m_reader = std::move(*reader);
    const auto layout = keyboardLayout();
    auto registrar = KGlobalAccelKeyRegistrar::open(
        *desktop->m_bus,
        [layout](std::uint32_t keycode) -> std::optional<std::uint32_t> {
            return *layout ? (*layout)->baseKeysym(keycode) : std::nullopt;
        },
        [layout](std::uint32_t keysym) -> std::optional<std::uint32_t> {
            return *layout ? (*layout)->keycodeGiving(keysym) : std::nullopt;
        });
    if (!registrar) {
        return std::unexpected(failure(registrar.error()));
    }
    desktop->m_registrar = std::move(*registrar);
    desktop->m_reader->setOnChange(
        [raw = desktop.get()](bool activation, std::optional<std::int32_t> process, int shown) {
            std::erase_if(raw->m_watches, [](const auto& w) { return w.expired(); });
            for (const auto& weak : raw->m_watches) {
                if (auto watch = weak.lock()) {
                    watch->note(process, shown, activation);
                }
            }
        });
    return desktop;
}

KWinDesktop::~KWinDesktop() {
    // The registrar and the reader talk to KWin as they go; the bus goes last.
    m_registrar.reset();
    m_reader.reset();
}

std::unique_ptr<WindowMover> KWinDesktop::mover(std::unique_ptr<WindowMover> standIn) {
    return std::make_unique<KWinScriptMover>(
        std::move(standIn), [reader = m_reader.get()] { return reader->takeScriptFailure(); });
}

std::vector<int> KWinDesktop::fileDescriptors() const {
    return {m_bus->fileDescriptor()};
}

void KWinDesktop::handleEvents() {
    // A broken bus (KWin's session ended) leaves the services with what they had.
    static_cast<void>(m_bus->process());
}

std::expected<std::unique_ptr<DesktopChanges>, SystemError> KWinDesktop::watchChanges() {
    auto watch = std::make_shared<Watch>();
    if (!watch->event.isOpen()) {
        return std::unexpected(SystemError::fromErrno(errno));
    }
    watch->desktopAtStart = watch->desktop = m_reader->currentDesktop();
    m_watches.push_back(watch);
    return std::make_unique<KWinDesktopChanges>(std::move(watch));
}

DesktopBackEnd backEnd() {
    DesktopBackEnd backEnd = moveStep();
    backEnd.open = []() -> std::expected<std::unique_ptr<DesktopSession>, SystemError> {
        auto desktop = KWinDesktop::open();
        if (!desktop) {
            return std::unexpected(desktop.error());
        }
        return std::move(*desktop);
    };
    return backEnd;
}

}  // namespace orvane::kwin
