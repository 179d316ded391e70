// LayoutRunner.cpp: preparing, carrying out and recording window moves one request at a time.
#include "app/logic/LayoutRunner.h"

#include <QPointer>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "WindowSystem/Trace.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/MainThread.h"
#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"
#include "model/WindowMove.h"

namespace orvane {

namespace {

// Whether an entry's frame overlaps the whole frame (not the usable area) of some display.
bool isOnScreen(const LayoutRunner::Past& past, const std::vector<Display>& displays) {
    // With no displays at all this is false for every entry, which is why prepareUndo() does not
    // prune on an empty list.
    return std::ranges::any_of(displays,
                               [&](const Display& d) { return past.frame.intersects(d.frame); });
}

// The failure a failed move stands for. windowNotFound and notInstalled are decided before the
// window is read back; the rest only if it did not move.
LayoutRunner::Failure failureOf(const MoverFailure& error) {
    using Failure = LayoutRunner::Failure;
    // Taken first because the visit below reads the MoverError alternative, and std::get would
    // throw on any other.
    if (const auto* system = std::get_if<SystemError>(&error)) {
        return Failure::other(system->description);
    }
    return std::visit(
        [](const auto& e) -> Failure {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, MoverError::NotInstalled>) {
                return Failure::notInstalled();
            } else if constexpr (std::is_same_v<E, MoverError::UnexpectedResponse>) {
                return Failure::unexpectedResponse();
            } else if constexpr (std::is_same_v<E, MoverError::WindowNotFound>) {
                return Failure::windowNotFound();
            } else if constexpr (std::is_same_v<E, MoverError::TimedOut>) {
                return Failure::timedOut();
            } else {
                // An alternative added to MoverError without a branch here stops the build instead
                // of passing as a plain failure.
                static_assert(std::is_same_v<E, MoverError::Failed>);
                return Failure::moverFailed(e.code);
            }
        },
        std::get<MoverError>(error).value);
}

}  // namespace

LayoutRunner::LayoutRunner(LayoutStore& store, WindowReader& reader, WindowMover& mover,
                           QObject* parent)
    : QObject(parent), m_store(store), m_reader(reader), m_mover(mover) {}

LayoutRunner::~LayoutRunner() = default;

void LayoutRunner::run(const Request& request, Done done) {
    // True also while the first request is only posted or waits for the mover, so a new one can
    // never overtake it.
    if (m_isRunning) {
        // One request in progress and four waiting is the most held: a sixth is refused, and its
        // callback runs inside this very call.
        if (m_queue.size() < queueLimit) {
            m_queue.push_back(Pending{request, std::move(done)});
        } else if (done) {
            done(std::nullopt);
        }
        return;
    }
    // Set before posting, so that a second run() made before the event loop gets to the first one
    // queues instead of starting alongside it.
    setRunning(true);
    MainThread::post(
        [this, pending = Pending{request, std::move(done)}]() mutable {
            process(std::move(pending));
        },
        this);
}

void LayoutRunner::process(Pending current) {
    // A false carryOut() means the request waits for the mover: handleMoveFinished() carries on.
    while (carryOut(current)) {
        auto next = takeNext();
        if (!next) {
            return;
        }
        // Requests answered without the mover are worked off in this loop rather than by
        // recursion. After a false carryOut() the callback in `current` has been moved away, so it
        // must not be used again.
        current = std::move(*next);
    }
}

std::optional<LayoutRunner::Pending> LayoutRunner::takeNext() {
    if (m_queue.empty()) {
        // The only place the runner turns idle, so isRunning() stays true without a gap from one
        // queued request to the next.
        setRunning(false);
        return std::nullopt;
    }
    Pending next = std::move(m_queue.front());
    m_queue.pop_front();
    return next;
}

bool LayoutRunner::carryOut(Pending& pending) {
    // The mover starts getting ready for the move while the request is worked out.
    m_mover.prepare();
    auto prepared = prepare(pending.request);
    if (!prepared) {
        if (pending.done) {
            pending.done(std::nullopt);
        }
        return true;
    }
    // An answer found without moving bypasses finish(), so it leaves no published mark and never
    // calls the missing-shortcut callback.
    if (const auto* answer = std::get_if<Result>(&*prepared)) {
        setLast(*answer);
        if (pending.done) {
            pending.done(*answer);
        }
        return true;
    }
    auto& job = std::get<Job>(*prepared);
    // Copied because the job is moved into perform(), while the name is still needed for the
    // result.
    const std::string name = job.name;
    // perform() takes the callback only when it hands the move to the mover. In the other cases it
    // is still in `pending` for finish() below.
    const auto outcome = perform(std::move(job), pending.done);
    if (!outcome) {
        return false;
    }
    finish(name, *outcome, pending.done);
    return true;
}

std::optional<LayoutRunner::Prepared> LayoutRunner::prepare(const Request& request) {
    // Read when the request's turn comes, so a spacing changed while it was queued already
    // applies.
    const Spacing spacing = m_store.spacing();
    if (const auto* layout = std::get_if<Request::Layout>(&request.value)) {
        return prepareLayout(*layout, spacing);
    }
    if (const auto* placement = std::get_if<Request::Placement>(&request.value)) {
        return preparePlacement(*placement, spacing);
    }
    return prepareUndo();
}

std::optional<LayoutRunner::Prepared> LayoutRunner::prepareLayout(const Request::Layout& request,
                                                                  const Spacing& spacing) {
    const auto layout = m_store.layout(request.id);
    if (!layout) {
        return std::nullopt;  // deleted meanwhile: the request is ignored
    }
    const auto window = m_reader.frontmostWindow();
    if (!window) {
        return Result{layout->name, Outcome::noWindow()};
    }

    // A repeated press of the same shortcut on the untouched window continues the sequence.
    std::optional<Applied> matched;
    // The frame must equal the one read back after the last move, so a window moved or resized
    // since then starts again at step 0, as does a run that did not come from the shortcut.
    if (request.byKeys && m_store.repeatResizes() && m_applied && m_applied->layout == request.id &&
        m_applied->window == window->id && m_applied->frame == window->frame) {
        matched = m_applied;
    }
    // The first press plans with step 0, the second with 1, the third with 2. The count is not
    // wrapped here but handed to the planner as it is.
    const int step = matched ? matched->step + 1 : 0;

    Job job;
    job.name = layout->name;
    job.window = *window;
    // Everything is captured by value because the plan is called after this function has returned.
    job.plan = [action = layout->action, spacing, step](const WindowSnapshot& snapshot,
                                                        const std::vector<Display>& displays) {
        return LayoutPlanner::frame(action, snapshot.frame, displays, spacing, step);
    };
    job.record = [this, id = request.id, step, matched](const WindowSnapshot& snapshot,
                                                        const Rect& frame) {
        bool isInHistory = true;  // the sequence's starting frame is already in the history
        // A sequence leaves one history entry. If the first press moves the window from A to B, A
        // is remembered; the second, from B to C, adds nothing, so one undo goes back to A. If the
        // first press left the window where it was, nothing was stored, and a later press that
        // does move it stores the start.
        if (!matched || !matched->isInHistory) {
            remember(snapshot, frame);
            isInHistory = frame != snapshot.frame;
        }
        // The frame is the one the window really has, not the one asked for, so a repeat is
        // recognised even when the window settled on a different size.
        m_applied = Applied{id, snapshot.id, frame, step, isInHistory};
    };
    return job;
}

std::optional<LayoutRunner::Prepared> LayoutRunner::preparePlacement(
    const Request::Placement& request, const Spacing& spacing) {
    std::string name = orvane::tr("grid.title").toStdString();
    // Looked up by number, so a change of the frontmost window while the request was queued does
    // not redirect the placement.
    const auto window = m_reader.window(request.window);
    if (!window) {
        return Result{std::move(name), Outcome::failed(Failure::windowClosed())};
    }
    Job job;
    job.name = std::move(name);
    job.window = *window;
    // The window's present frame plays no part: the placement alone decides.
    job.plan = [request, spacing](
                   const WindowSnapshot&,
                   const std::vector<Display>& displays) -> std::expected<Rect, PlanningError> {
        const auto display = std::ranges::find_if(
            displays, [&](const Display& d) { return d.id == request.display; });
        // The display may have gone since the request was made; the result is then notPlanned and
        // the window is left alone.
        if (display == displays.end()) {
            return std::unexpected(PlanningError::noDisplay);
        }
        return LayoutPlanner::framePlacing(request.placement, *display, spacing);
    };
    job.record = [this](const WindowSnapshot& snapshot, const Rect& frame) {
        remember(snapshot, frame);
        // Ends any sequence of repeated presses: the next shortcut press starts at step 0.
        m_applied.reset();
    };
    return job;
}

std::optional<LayoutRunner::Prepared> LayoutRunner::prepareUndo() {
    std::string name = orvane::tr("undo.title").toStdString();
    const auto window = m_reader.frontmostWindow();
    if (!window) {
        return Result{std::move(name), Outcome::noWindow()};
    }
    const auto displays = m_reader.displays();
    // An empty list would make every entry look off screen and wipe the whole history.
    if (!displays.empty()) {
        std::erase_if(m_history, [&](const Past& past) { return !isOnScreen(past, displays); });
    }
    // Searched after the pruning, because erasing entries shifts the indices.
    const auto index = undoEntry(*window, displays);
    if (!index) {
        return Result{std::move(name), Outcome::nothingToUndo()};
    }
    Job job;
    job.name = std::move(name);
    job.window = *window;
    // The frame is copied out of the history, so the plan does not depend on the entry staying in
    // place.
    job.plan = [frame = m_history[*index].frame](const WindowSnapshot&, const std::vector<Display>&)
        -> std::expected<Rect, PlanningError> { return frame; };
    // Drops the undone entry and every later one of the same window; other windows keep theirs.
    job.record = [this, i = *index](const WindowSnapshot& snapshot, const Rect&) {
        std::vector<Past> kept;
        kept.reserve(m_history.size());
        for (std::size_t k = 0; k < m_history.size(); ++k) {
            // With entries A1, B1, A2, A3 for windows A and B and i = 2, A1 and B1 stay and A2 and
            // A3 go. The index still fits when the mover answers, since only one request runs at a
            // time. The undo itself is not remembered, so the next one reaches further back.
            if (k < i || m_history[k].window != snapshot.id) {
                kept.push_back(m_history[k]);
            }
        }
        m_history = std::move(kept);
        m_applied.reset();
    };
    return job;
}

std::optional<LayoutRunner::Outcome> LayoutRunner::perform(Job job, Done& done) {
    const auto displays = m_reader.displays();
    const Rect before = job.window.frame;
    // A refused plan returns before `record` is called, so history and applied layout stay as they
    // were.
    const auto target = job.plan(job.window, displays);
    if (!target) {
        return Outcome::notPlanned(target.error());
    }
    // Nothing to move, but the record still runs, so that a repeated press advances to the next
    // step.
    if (*target == before) {
        job.record(job.window, *target);
        return Outcome::placed();
    }

    Trace::mark(Trace::Point::planned);
    // Built before the next line moves the job away.
    std::vector<WindowMove> moves{WindowMove{job.window, *target}};
    // Stored before the mover is called, because handleMoveFinished() ignores a completion that
    // finds nothing waiting.
    m_waiting = Waiting{std::move(job), *target, std::move(done)};
    // The completion comes on the mover's worker thread. It only posts to the main thread; the
    // weak pointer is read there, so a runner destroyed meanwhile is never touched.
    QPointer<LayoutRunner> self(this);
    m_mover.move(std::move(moves), [self](std::expected<MoverAnswer, MoverFailure> moved) {
        MainThread::post([self, moved = std::move(moved)] {
            if (self) {
                self->handleMoveFinished(moved);
            }
        });
    });
    return std::nullopt;
}

void LayoutRunner::handleMoveFinished(const std::expected<MoverAnswer, MoverFailure>& moved) {
    if (!m_waiting) {
        return;  // a completion called more than once; the first one counted
    }
    // Taken out first, because process() below may store the next job in m_waiting.
    Waiting waiting = std::move(*m_waiting);
    m_waiting.reset();
    finish(waiting.job.name, readBack(waiting, moved), waiting.done);
    // Fetched after finish(), so callbacks still see the runner busy and a run() made from them
    // joins the queue.
    if (auto next = takeNext()) {
        process(std::move(*next));
    }
}

LayoutRunner::Outcome LayoutRunner::readBack(
    const Waiting& waiting, const std::expected<MoverAnswer, MoverFailure>& moved) {
    const Job& job = waiting.job;
    const Rect before = job.window.frame;
    // Stands when the mover reports success but the window has not moved; a reported error
    // replaces it.
    Failure failure = Failure::unchanged();
    if (!moved) {
        failure = failureOf(moved.error());
        if (failure == Failure::windowNotFound() || failure == Failure::notInstalled()) {
            return Outcome::failed(failure);
        }
    }
    // The window's real frame decides, not the mover's answer: a move that timed out still counts
    // as placed if the window is at the target.
    const auto now = m_reader.window(job.window.id);
    Trace::mark(Trace::Point::readBack);
    if (!now) {
        return Outcome::failed(Failure::windowClosed());
    }
    // Always after a successful move; after a failed one only if the window did move.
    if (moved || now->frame != before) {
        job.record(job.window, now->frame);
    }
    const bool madeFloating = moved && moved->madeFloating.contains(job.window.id);
    // Compared exactly: with a target x of 500 and an old x of 0, a window found at 480 is
    // adjusted. perform() has already dealt with a target equal to the old frame, so this test and
    // the one against `before` cannot both hold.
    if (now->frame == waiting.target) {
        return Outcome::placed(madeFloating);
    }
    if (now->frame == before) {
        return Outcome::failed(failure);
    }
    return Outcome::adjusted(now->frame, madeFloating);
}

void LayoutRunner::finish(const std::string& name, const Outcome& outcome, const Done& done) {
    const Result result{name, outcome};
    // Published before `done` is called, so the callback already finds this result in last().
    setLast(result);
    Trace::mark(Trace::Point::published);
    if (done) {
        done(result);
    }
    if (outcome == Outcome::failed(Failure::notInstalled()) && m_onShortcutMissing) {
        m_onShortcutMissing();
    }
}

void LayoutRunner::remember(const WindowSnapshot& window, const Rect& movedTo) {
    // An entry equal to the present frame would give undo nothing to do, and could push out a
    // useful one.
    if (movedTo == window.frame) {
        return;
    }
    // Makes room before adding, so the history never exceeds historyLimit.
    if (m_history.size() >= historyLimit) {
        m_history.erase(m_history.begin());
    }
    m_history.push_back(Past{window.id, window.frame});
}

std::optional<std::size_t> LayoutRunner::undoEntry(const WindowSnapshot& window,
                                                   const std::vector<Display>& displays) const {
    // Newest first. The test compares before it decrements, so the unsigned index stops after 0
    // without wrapping: for three entries it visits 2, 1, 0.
    for (std::size_t i = m_history.size(); i-- > 0;) {
        const Past& past = m_history[i];
        // Entries matching the present frame are passed over, so an undo always asks for a visible
        // change.
        if (past.window == window.id && past.frame != window.frame && isOnScreen(past, displays)) {
            return i;
        }
    }
    return std::nullopt;
}

bool LayoutRunner::canUndo(const std::vector<Display>& displays) const {
    const auto window = m_reader.frontmostWindow();
    // The same search as in prepareUndo(), but without dropping off-screen entries.
    return window && undoEntry(*window, displays).has_value();
}

void LayoutRunner::setRunning(bool running) {
    if (running == m_isRunning) {
        return;
    }
    // Changed before the signal, so slots that call isRunning() read the new value.
    m_isRunning = running;
    Q_EMIT isRunningChanged();
}

void LayoutRunner::setLast(const Result& result) {
    // Emitted before m_last changes: a slot here must use the result it is given, as last() still
    // returns the previous one.
    Q_EMIT finished(result);
    if (m_last == result) {
        return;
    }
    m_last = result;
    Q_EMIT lastChanged();
}

}  // namespace orvane
