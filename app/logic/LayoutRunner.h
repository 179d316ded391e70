// LayoutRunner.h: the one place windows are moved; runs requests one at a time, keeps undo history.
#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/Display.h"
#include "model/Geometry.h"
#include "model/Placement.h"
#include "model/PlanningError.h"
#include "model/Spacing.h"
#include "model/Uuid.h"
#include "model/WindowMover.h"
#include "model/WindowReader.h"
#include "model/WindowSnapshot.h"

namespace orvane {

class LayoutStore;

// Turns requests into window moves and publishes what came of each as `last`. Requests run
// strictly one at a time in arrival order, each reading the windows and displays afresh when its
// turn comes; while one waits for the mover the event loop keeps serving and further requests
// queue (at most four; more are dropped without a trace). Every failure ends as an outcome in
// `last`, never as an error or an exception. Lives on the main thread, as do all its calls.
//
//   runner.run(LayoutRunner::Request::layout(id, /*byKeys=*/true));
class LayoutRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutRunner)

public:
    // What the runner is asked to do. A tagged variant in this order: `layout` (run this layout
    // on the frontmost window; `byKeys` when it came from the layout's own global shortcut),
    // `placement` (place the window with this number at this placement on the display with this
    // id), `undo` (put the frontmost window back where it was before its last recorded move).
    struct Request {
        struct Layout {
            Uuid id;
            bool byKeys = false;
            friend bool operator==(const Layout&, const Layout&) = default;
        };
        struct Placement {
            orvane::Placement placement;
            std::uint32_t display = 0;
            std::uint32_t window = 0;
            friend bool operator==(const Placement&, const Placement&) = default;
        };
        struct Undo {
            friend bool operator==(const Undo&, const Undo&) = default;
        };

        std::variant<Layout, Placement, Undo> value;

        [[nodiscard]] static Request layout(const Uuid& id, bool byKeys) {
            return {Layout{id, byKeys}};
        }
        [[nodiscard]] static Request placement(const orvane::Placement& placement,
                                               std::uint32_t display, std::uint32_t window) {
            return {Placement{placement, display, window}};
        }
        [[nodiscard]] static Request undo() { return {Undo{}}; }

        friend bool operator==(const Request&, const Request&) = default;
    };

    // Why a move failed. A tagged variant in this order: `moverFailed` (a mover command ended
    // with this non-zero status), `other` (an error that is not the mover's own, with its
    // description), `notInstalled`, `unexpectedResponse`, `windowNotFound`, `timedOut` (the
    // mover's errors of those names), `unchanged` (the mover reported success but the window
    // kept its old frame), `windowClosed` (the window was gone when looked up by its number).
    struct Failure {
        struct MoverFailed {
            std::int32_t code = 0;
            friend bool operator==(const MoverFailed&, const MoverFailed&) = default;
        };
        struct Other {
            std::string description;
            friend bool operator==(const Other&, const Other&) = default;
        };
        struct NotInstalled {
            friend bool operator==(const NotInstalled&, const NotInstalled&) = default;
        };
        struct UnexpectedResponse {
            friend bool operator==(const UnexpectedResponse&, const UnexpectedResponse&) = default;
        };
        struct WindowNotFound {
            friend bool operator==(const WindowNotFound&, const WindowNotFound&) = default;
        };
        struct TimedOut {
            friend bool operator==(const TimedOut&, const TimedOut&) = default;
        };
        struct Unchanged {
            friend bool operator==(const Unchanged&, const Unchanged&) = default;
        };
        struct WindowClosed {
            friend bool operator==(const WindowClosed&, const WindowClosed&) = default;
        };

        std::variant<MoverFailed, Other, NotInstalled, UnexpectedResponse, WindowNotFound, TimedOut,
                     Unchanged, WindowClosed>
            value;

        [[nodiscard]] static Failure moverFailed(std::int32_t code) { return {MoverFailed{code}}; }
        [[nodiscard]] static Failure other(std::string description) {
            return {Other{std::move(description)}};
        }
        [[nodiscard]] static Failure notInstalled() { return {NotInstalled{}}; }
        [[nodiscard]] static Failure unexpectedResponse() { return {UnexpectedResponse{}}; }
        [[nodiscard]] static Failure windowNotFound() { return {WindowNotFound{}}; }
        [[nodiscard]] static Failure timedOut() { return {TimedOut{}}; }
        [[nodiscard]] static Failure unchanged() { return {Unchanged{}}; }
        [[nodiscard]] static Failure windowClosed() { return {WindowClosed{}}; }

        friend bool operator==(const Failure&, const Failure&) = default;
    };

    // What came of a request. A tagged variant in this order: `placed` (the window is at the
    // target frame), `adjusted` (it changed its frame but not to the target; the frame read
    // back), `notPlanned` (the planner refused), `failed`, `noWindow` (nothing to act on),
    // `nothingToUndo` (no history entry for the frontmost window). A placed or adjusted window
    // was `madeFloating` when the mover said that the desktop made it floating to place it (a
    // tiled window on sway).
    struct Outcome {
        struct Placed {
            bool madeFloating = false;
            friend bool operator==(const Placed&, const Placed&) = default;
        };
        struct Adjusted {
            Rect frame;
            bool madeFloating = false;
            friend bool operator==(const Adjusted&, const Adjusted&) = default;
        };
        struct NotPlanned {
            PlanningError error = PlanningError::noDisplay;
            friend bool operator==(const NotPlanned&, const NotPlanned&) = default;
        };
        struct Failed {
            Failure failure;
            friend bool operator==(const Failed&, const Failed&) = default;
        };
        struct NoWindow {
            friend bool operator==(const NoWindow&, const NoWindow&) = default;
        };
        struct NothingToUndo {
            friend bool operator==(const NothingToUndo&, const NothingToUndo&) = default;
        };

        std::variant<Placed, Adjusted, NotPlanned, Failed, NoWindow, NothingToUndo> value;

        [[nodiscard]] static Outcome placed(bool madeFloating = false) {
            return {Placed{madeFloating}};
        }
        [[nodiscard]] static Outcome adjusted(const Rect& frame, bool madeFloating = false) {
            return {Adjusted{frame, madeFloating}};
        }
        [[nodiscard]] static Outcome notPlanned(PlanningError e) { return {NotPlanned{e}}; }
        [[nodiscard]] static Outcome failed(Failure f) { return {Failed{std::move(f)}}; }
        [[nodiscard]] static Outcome noWindow() { return {NoWindow{}}; }
        [[nodiscard]] static Outcome nothingToUndo() { return {NothingToUndo{}}; }

        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // A finished request: what was run (the layout's name, or the localized title of grid
    // placements and of undo) and what came of it.
    struct Result {
        std::string name;
        Outcome outcome;
        friend bool operator==(const Result&, const Result&) = default;
    };

    // One undo history entry: a window's number and the frame it had before it was moved.
    struct Past {
        std::uint32_t window = 0;
        Rect frame;
        friend bool operator==(const Past&, const Past&) = default;
    };

    // The last layout applied to a window: which, to which window, the frame read back after the
    // move, the step passed to the planner, and whether the sequence of repeated presses this
    // move belongs to already has its starting frame in the history.
    struct Applied {
        Uuid layout;
        std::uint32_t window = 0;
        Rect frame;
        int step = 0;
        bool isInHistory = false;
        friend bool operator==(const Applied&, const Applied&) = default;
    };

    // The most entries the history keeps; the oldest goes first.
    static constexpr std::size_t historyLimit = 50;
    // The most requests that wait while one runs; later ones are dropped.
    static constexpr std::size_t queueLimit = 4;

    // Idle, with no result, an empty queue and history and no applied record.
    // REQUIRES: the three services outlive the runner.
    LayoutRunner(LayoutStore& store, WindowReader& reader, WindowMover& mover,
                 QObject* parent = nullptr);
    ~LayoutRunner() override;

    // Called on the main thread once a request is over: with its result, or with none when the
    // request was dropped (four already waiting) or ignored (its layout was deleted meanwhile).
    using Done = std::function<void(const std::optional<Result>&)>;

    // Carries out `request` after every earlier one, or drops it when four are already waiting.
    // Returns at once: even on an idle runner the work starts from the event loop; `done`, when
    // given, hears how it ended (a dropped request's at once). Main thread.
    void run(const Request& request, Done done = {});

    // True from the first run() on an idle runner until the queue is found empty.
    [[nodiscard]] bool isRunning() const { return m_isRunning; }

    // The result of the most recently finished request; none before the first. Never cleared.
    [[nodiscard]] const std::optional<Result>& last() const { return m_last; }

    // Called, on the main thread, after a move failed because the mover shortcut is not
    // installed; never for an answer found without moving. An empty function calls nothing.
    [[nodiscard]] const std::function<void()>& onShortcutMissing() const {
        return m_onShortcutMissing;
    }
    void setOnShortcutMissing(std::function<void()> callback) {
        m_onShortcutMissing = std::move(callback);
    }

    // Whether an undo request would find something to undo now for the given displays: false
    // without a frontmost window or without a history entry of that window that is on one of
    // `displays` and differs from its present frame. Reads the frontmost window; changes nothing.
    [[nodiscard]] bool canUndo(const std::vector<Display>& displays) const;

    // The undo history, oldest first, at most historyLimit entries. Not observed.
    [[nodiscard]] const std::vector<Past>& history() const { return m_history; }
    // The last layout applied to a window; none at start and after a placement or an undo.
    [[nodiscard]] const std::optional<Applied>& applied() const { return m_applied; }

Q_SIGNALS:
    void isRunningChanged();
    void lastChanged();
    // Each request that finished with a result, also one equal to the last.
    void finished(const orvane::LayoutRunner::Result& result);

private:
    using Plan = std::function<std::expected<Rect, PlanningError>(const WindowSnapshot&,
                                                                  const std::vector<Display>&)>;
    using Record = std::function<void(const WindowSnapshot&, const Rect&)>;

    // A request with whoever waits for its end.
    struct Pending {
        Request request;
        Done done;
    };
    // A move to carry out: named as the result will be, for the window as read when prepared.
    struct Job {
        std::string name;
        WindowSnapshot window;
        Plan plan;
        Record record;
    };
    // A job waiting for the mover, with the frame it asked for.
    struct Waiting {
        Job job;
        Rect target;
        Done done;
    };
    using Prepared = std::variant<Job, Result>;

    void process(Pending current);
    // The oldest waiting request; none, and the runner idle again, when nothing waits.
    [[nodiscard]] std::optional<Pending> takeNext();
    // Carries out one request up to its result; false when it waits for the mover.
    bool carryOut(Pending& pending);
    [[nodiscard]] std::optional<Prepared> prepare(const Request& request);
    [[nodiscard]] std::optional<Prepared> prepareLayout(const Request::Layout& request,
                                                        const Spacing& spacing);
    [[nodiscard]] std::optional<Prepared> preparePlacement(const Request::Placement& request,
                                                           const Spacing& spacing);
    [[nodiscard]] std::optional<Prepared> prepareUndo();
    // The outcome when none needs the mover; otherwise hands the move over and returns none.
    [[nodiscard]] std::optional<Outcome> perform(Job job, Done& done);
    void handleMoveFinished(const std::expected<MoverAnswer, MoverFailure>& moved);
    [[nodiscard]] Outcome readBack(const Waiting& waiting,
                                   const std::expected<MoverAnswer, MoverFailure>& moved);
    void finish(const std::string& name, const Outcome& outcome, const Done& done);

    void remember(const WindowSnapshot& window, const Rect& movedTo);
    [[nodiscard]] std::optional<std::size_t> undoEntry(const WindowSnapshot& window,
                                                       const std::vector<Display>& displays) const;

    void setRunning(bool running);
    void setLast(const Result& result);

    LayoutStore& m_store;
    WindowReader& m_reader;
    WindowMover& m_mover;
    bool m_isRunning = false;
    std::optional<Result> m_last;
    std::function<void()> m_onShortcutMissing;
    std::deque<Pending> m_queue;
    std::vector<Past> m_history;
    std::optional<Applied> m_applied;
    std::optional<Waiting> m_waiting;
};

}  // namespace orvane
