// ShortcutSetup.h: whether the mover shortcut is installed, checked on request, and its install.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "model/MoverStatus.h"
#include "model/WindowMover.h"

namespace orvane {

// The observable state of the mover shortcut. Main thread only; each change signal fires only
// when its value really changed. The mover's completions arrive on its worker thread and are
// carried back to the main thread here; one that arrives after the setup is gone is dropped.
//
//   setup.refresh([&] { if (setup.status() == MoverStatus::notInstalled) showWelcome(); });
class ShortcutSetup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortcutSetup)

public:
    // REQUIRES: `mover` outlives the setup. No check runs until refresh() is called.
    explicit ShortcutSetup(WindowMover& mover, QObject* parent = nullptr);

    // The answer of the last check; none before the first check has answered.
    [[nodiscard]] std::optional<MoverStatus> status() const { return m_status; }
    // True from install() until the mover has finished installing.
    [[nodiscard]] bool isInstalling() const { return m_isInstalling; }
    // The description of the last install failure; none before any and once a new install
    // starts.
    [[nodiscard]] const std::optional<QString>& installError() const { return m_installError; }
    // Whether a check is running now.
    [[nodiscard]] bool isChecking() const { return m_checking; }

    // Asks the mover for its status, or joins the check already running: `done` (may be empty)
    // is called on the main thread once that check has answered and `status` holds the answer.
    void refresh(std::function<void()> done = {});

    // Starts installing the mover shortcut and returns at once; when the mover has finished,
    // `isInstalling` falls back to false (with `installError` on failure) and a check follows.
    // It does not guard against a second call while one runs: the install button is disabled
    // while `isInstalling` is true.
    void install();

    // The text shown for a mover failure: the system's own description of a system error, the
    // outcome texts for the mover's own errors.
    [[nodiscard]] static QString describe(const MoverFailure& failure);

Q_SIGNALS:
    void statusChanged();
    void isInstallingChanged();
    void installErrorChanged();

private:
    void finishCheck(MoverStatus status);
    void finishInstall(const std::expected<void, MoverFailure>& result);
    void setStatus(std::optional<MoverStatus> status);
    void setIsInstalling(bool installing);
    void setInstallError(std::optional<QString> error);

    WindowMover& m_mover;
    std::optional<MoverStatus> m_status;
    bool m_isInstalling = false;
    std::optional<QString> m_installError;
    bool m_checking = false;
    std::vector<std::function<void()>> m_waiting;
};

}  // namespace orvane
