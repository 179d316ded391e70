// CommandHandler.h: what the running Orvane does with a request from its command line.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "app/instance/InstanceChannel.h"
#include "app/logic/LayoutRunner.h"
#include "model/WindowLayout.h"

namespace orvane {

class LayoutStore;

// Answers the requests that reach the running Orvane through its instance channel: a run or
// an undo goes to the runner as the layout's shortcut or the undo shortcut would send it, and
// is answered with its outcome once it is over; a list is answered at once; show, grid, panel,
// settings and quit call the application's own operations. Main thread only.
class CommandHandler {
public:
    // The application's operations the requests reach.
    struct Actions {
        std::function<void()> showMainWindow;  // no arguments, and settings
        std::function<void()> showGrid;
        std::function<void()> showPanel;
        std::function<void()> quit;       // called after the reply is handed over
        std::function<void()> beforeRun;  // before a run or an undo, as a shortcut's press
    };

    // REQUIRES: the store and the runner outlive the handler.
    CommandHandler(LayoutStore& store, LayoutRunner& runner, Actions actions);

    // Carries out the command that `words` give (Command::words) and answers through `reply`,
    // once, possibly later. Words that are no command are answered with their usage error and
    // status 2.
    void handle(const QStringList& words, const InstanceChannel::Reply& reply);

    // The reply to a finished run or undo: its outcome line on standard output, status 0 when
    // the window is placed (or already was, or settled at the nearest size it accepts), 1
    // otherwise; a request that was dropped or whose
    // layout was deleted meanwhile says so on standard error with status 1.
    [[nodiscard]] static InstanceReply reply(const std::optional<LayoutRunner::Result>& result);
    // The status of that reply for a finished run or undo.
    [[nodiscard]] static int status(const LayoutRunner::Outcome& outcome);

    // What `orvane list` prints: one line per layout in library order, with its name, the name
    // of its shortcut (empty when it has none) and its id, separated by tabs. Tabs and line
    // breaks in a name are printed as spaces, so that every layout stays one line of three
    // fields. REQUIRES: the main thread (key names read the keyboard layout).
    [[nodiscard]] static QString listing(const std::vector<WindowLayout>& layouts);

private:
    void runLayout(const std::string& typed, const InstanceChannel::Reply& reply);

    LayoutStore& m_store;
    LayoutRunner& m_runner;
    Actions m_actions;
};

}  // namespace orvane
