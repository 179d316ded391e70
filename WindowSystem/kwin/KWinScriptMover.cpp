// KWinScriptMover.cpp: a failure of the resident script in place of the next move.
#include "WindowSystem/kwin/KWinScriptMover.h"

#include <string>

#include "model/SystemError.h"

namespace orvane::kwin {

KWinScriptMover::KWinScriptMover(std::unique_ptr<WindowMover> standIn, TakeFailure takeFailure)
    : m_standIn(std::move(standIn)), m_takeFailure(std::move(takeFailure)) {}

void KWinScriptMover::status(StatusCompletion done) {
    m_standIn->status(std::move(done));
}

void KWinScriptMover::install(Completion done) {
    m_standIn->install(std::move(done));
}

void KWinScriptMover::prepare() {
    m_standIn->prepare();
}

void KWinScriptMover::move(std::vector<WindowMove> moves, MoveCompletion done) {
    auto failure = m_takeFailure ? m_takeFailure() : std::nullopt;
    if (!failure) {
        m_standIn->move(std::move(moves), std::move(done));
        return;
    }
    // The failure is told on the stand-in's worker thread, in turn with its other operations:
    // a status check is the one of them that changes nothing.
    std::string description = "Orvane's KWin script failed: ";
    description += *failure;
    m_standIn->status([done = std::move(done), description = std::move(description)](MoverStatus) {
        done(std::unexpected(SystemError{0, description}));
    });
}

}  // namespace orvane::kwin
