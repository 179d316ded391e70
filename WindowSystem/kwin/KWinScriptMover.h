// KWinScriptMover.h: the window mover on KDE Plasma: the mover stand-in, which moves through
// KWin scripts, and the failures of Orvane's resident KWin script as the outcome of a move.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/WindowMover.h"

namespace orvane::kwin {

// Wraps the stand-in's mover. The resident script (KWinWindowReader) may fail after it loaded
// (a handler of it that threw), and the facts Orvane plans from may then be wrong: the next move
// is not made and fails with the script's error instead ("Orvane's KWin script failed: …"), once;
// the moves after it go to the stand-in again. status, install and prepare are the stand-in's.
// Completions run on the stand-in's worker thread, as WindowMover asks.
class KWinScriptMover final : public WindowMover {
public:
    // The script's failure since the last call, none when there was none; called on the main
    // thread, where move() is called.
    using TakeFailure = std::function<std::optional<std::string>()>;

    KWinScriptMover(std::unique_ptr<WindowMover> standIn, TakeFailure takeFailure);

    void status(StatusCompletion done) override;
    void install(Completion done) override;
    void move(std::vector<WindowMove> moves, MoveCompletion done) override;
    void prepare() override;

private:
    std::unique_ptr<WindowMover> m_standIn;
    TakeFailure m_takeFailure;
};

}  // namespace orvane::kwin
