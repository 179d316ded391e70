// ShortcutSetup.cpp: status checks that run one at a time, and the install flow.
#include "app/logic/ShortcutSetup.h"

#include <QPointer>

#include <type_traits>
#include <utility>
#include <variant>

#include "app/logic/LayoutRunner.h"
#include "app/logic/MainThread.h"
#include "app/texts/OutcomeText.h"

namespace orvane {

namespace {

// Runs `work` with the setup on the main thread, unless the setup is gone by then. The weak
// pointer is made on the main thread and only read there.
template <typename Work>
void backOnMainThread(const QPointer<ShortcutSetup>& setup, Work work) {
    MainThread::post([setup, work = std::move(work)]() mutable {
        if (setup) {
            work(*setup);
        }
    });
}

}  // namespace

ShortcutSetup::ShortcutSetup(WindowMover& mover, QObject* parent)
    : QObject(parent), m_mover(mover) {}

void ShortcutSetup::refresh(std::function<void()> done) {
    if (done) {
        m_waiting.push_back(std::move(done));
    }
    if (m_checking) {
        return;
    }
    m_checking = true;
    QPointer<ShortcutSetup> self(this);
    m_mover.status([self](MoverStatus status) {
        backOnMainThread(self, [status](ShortcutSetup& setup) { setup.finishCheck(status); });
    });
}

void ShortcutSetup::finishCheck(MoverStatus status) {
    m_checking = false;
    setStatus(status);
    // A waiter may start another refresh; it then waits for that new check.
    auto waiting = std::exchange(m_waiting, {});
    for (auto& done : waiting) {
        done();
    }
}

void ShortcutSetup::install() {
    setIsInstalling(true);
    setInstallError(std::nullopt);
    QPointer<ShortcutSetup> self(this);
    m_mover.install([self](std::expected<void, MoverFailure> result) {
        backOnMainThread(self, [result = std::move(result)](ShortcutSetup& setup) {
            setup.finishInstall(result);
        });
    });
}

void ShortcutSetup::finishInstall(const std::expected<void, MoverFailure>& result) {
    if (!result) {
        setInstallError(describe(result.error()));
    }
    setIsInstalling(false);
    refresh();
}

QString ShortcutSetup::describe(const MoverFailure& failure) {
    if (const auto* system = std::get_if<SystemError>(&failure)) {
        return QString::fromStdString(system->description);
    }
    // The mover's own errors read as the outcome line reads them.
    using Failure = LayoutRunner::Failure;
    const Failure shown = std::visit(
        [](const auto& c) -> Failure {
            using Case = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Case, MoverError::NotInstalled>) {
                return Failure::notInstalled();
            } else if constexpr (std::is_same_v<Case, MoverError::UnexpectedResponse>) {
                return Failure::unexpectedResponse();
            } else if constexpr (std::is_same_v<Case, MoverError::WindowNotFound>) {
                return Failure::windowNotFound();
            } else if constexpr (std::is_same_v<Case, MoverError::TimedOut>) {
                return Failure::timedOut();
            } else {
                return Failure::moverFailed(c.code);
            }
        },
        std::get<MoverError>(failure).value);
    return outcomeText({std::string(), LayoutRunner::Outcome::failed(shown)});
}

void ShortcutSetup::setStatus(std::optional<MoverStatus> status) {
    if (m_status != status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
}

void ShortcutSetup::setIsInstalling(bool installing) {
    if (m_isInstalling != installing) {
        m_isInstalling = installing;
        Q_EMIT isInstallingChanged();
    }
}

void ShortcutSetup::setInstallError(std::optional<QString> error) {
    if (m_installError != error) {
        m_installError = std::move(error);
        Q_EMIT installErrorChanged();
    }
}

}  // namespace orvane
