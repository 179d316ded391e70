// LayoutRunnerTest.cpp: requests, outcomes, the queue, undo and repeated presses of the runner.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <memory>
#include <ostream>
#include <string>

#include "app/logic/LayoutRunner.h"
#include "app/logic/LayoutStore.h"
#include "app/tests/Fakes.h"
#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"

namespace orvane {

// Readable failure messages for the values these tests compare.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, which searches the namespace that
// encloses LayoutRunner. These overloads therefore stand in orvane itself; inside the unnamed
// namespace below they would be missed.
void PrintTo(const LayoutRunner::Past& p, std::ostream* os) {
    *os << "window " << p.window << " at ";
    PrintTo(p.frame, os);
}
// Outcome and failure are printed as their position in their variant, so the number in a failure
// message has to be matched against the order of the alternatives in LayoutRunner.
void PrintTo(const LayoutRunner::Result& r, std::ostream* os) {
    *os << "\"" << r.name << "\": outcome " << r.outcome.value.index();
    // get_if returns null unless that alternative is held, so at most one branch adds detail and
    // the other outcomes print as the index alone.
    if (const auto* failed = std::get_if<LayoutRunner::Outcome::Failed>(&r.outcome.value)) {
        *os << ", failure " << failed->failure.value.index();
    } else if (const auto* adjusted =
                   std::get_if<LayoutRunner::Outcome::Adjusted>(&r.outcome.value)) {
        *os << " ";
        PrintTo(adjusted->frame, os);
    }
}

namespace {

using Reader = test::ScriptedWindowReader;
using Step = test::ScriptedWindowMover::Step;
using Request = LayoutRunner::Request;
using Result = LayoutRunner::Result;
using Outcome = LayoutRunner::Outcome;
using Failure = LayoutRunner::Failure;
using Past = LayoutRunner::Past;

// The two rectangles differ at the top: the second starts at y 25 and still ends at 25 + 875 =
// 900.
const Display screen{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
// Begins at x 1440, where `screen` ends, so the two displays do not overlap. Its two rectangles
// are equal, so the numbers expected in GridPlacements do not depend on which one is used.
const Display second{2, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};

constexpr std::uint32_t windowA = 11;
constexpr std::uint32_t windowB = 12;
// Both start frames differ from the layouts' targets, so a first request has something to move and
// leaves a history entry.
const Rect startA{100, 100, 600, 400};
const Rect startB{300, 200, 500, 500};

Placement fractions(double x, double y, double width, double height) {
    return {Length::fraction(x), Length::fraction(y), Length::fraction(width),
            Length::fraction(height)};
}

// The ids are drawn afresh on each run, so tests reach a layout through its constant. library()
// copies these same constants, which is what lets the store find a requested id.
const WindowLayout leftHalf{Uuid::random(), "Left Half",
                            WindowAction::place(fractions(0, 0, 0.5, 1)), std::nullopt};
const WindowLayout rightHalf{Uuid::random(), "Right Half",
                             WindowAction::place(fractions(0.5, 0, 0.5, 1)), std::nullopt};
const WindowLayout topHalf{Uuid::random(), "Top Half", WindowAction::place(fractions(0, 0, 1, 0.5)),
                           std::nullopt};
const WindowLayout bottomHalf{Uuid::random(), "Bottom Half",
                              WindowAction::place(fractions(0, 0.5, 1, 0.5)), std::nullopt};
// With `screen` as the sole display there is nowhere else to go and planning fails with
// noOtherDisplay; the first row of the outcome table relies on that.
const WindowLayout nextDisplay{Uuid::random(), "Next Display",
                               WindowAction::moveToDisplay(DisplayDirection::next), std::nullopt};

// Where a layout puts a window on `screen` with no spacing, as the planner decides.
Rect planned(const WindowLayout& layout, int step = 0) {
    // Taking the expected frames from LayoutPlanner means the tests check what the runner does
    // with a plan, not the planner's geometry. value() needs a plan to exist, so nextDisplay
    // cannot be passed here.
    return LayoutPlanner::frame(layout.action, startA, {screen}, Spacing{}, step).value();
}

LayoutLibrary library(bool repeatResizes = true) {
    LayoutLibrary l;
    l.layouts = {leftHalf, rightHalf, topHalf, bottomHalf, nextDisplay};
    // Has to yield the same frames as the default Spacing{} in planned(); a real gap here would
    // make the target comparisons fail.
    l.spacing = Spacing{0, true};
    l.repeatResizes = repeatResizes;
    return l;
}

// One runner with a real store over an in-memory library, a scripted desktop of one display
// and window A in front, and a scripted mover that moves the desktop's windows.
struct Rig {
    // Members are initialised in declaration order, so the library is already in the repository
    // when the store is built on it, and the reader and runner exist by the time the body sets
    // them up.
    explicit Rig(LayoutLibrary lib = library()) : repository(std::move(lib)) {
        reader.setDisplays({screen});
        reader.addWindow({windowA, 501, "xterm", startA});
        // The callback holds `this`, so a Rig has to stay where it was built; a copy would go on
        // counting into the old object.
        runner.setOnShortcutMissing([this] { ++missing; });
    }

    // Runs a request and serves the event loop until the runner is idle again.
    void finish(const Request& request) {
        runner.run(request);
        // A failed ASSERT returns from finish() alone, so after a wait that runs out the calling
        // test still goes on to its own checks.
        ASSERT_TRUE(test::waitUntil([&] { return !runner.isRunning(); }));
    }

    // value() requires the window to exist, so this is not for tests in which a step has closed
    // it.
    [[nodiscard]] Rect frame(std::uint32_t id) const { return reader.peek(id).value().frame; }

    // The frames the mover was asked for, one per move() call.
    [[nodiscard]] std::vector<Rect> targets() const {
        std::vector<Rect> frames;
        for (const auto& moves : mover.received()) {
            // The runner is expected to send one window per move() call; front() below depends on
            // the list not being empty.
            EXPECT_EQ(moves.size(), 1u);
            frames.push_back(moves.front().frame);
        }
        return frames;
    }

    // The order of these members matters: the mover, store and runner are given references or
    // pointers to members above them. Destruction runs in reverse, so the runner goes first, while
    // all it refers to is still alive.
    Reader reader;
    test::ScriptedWindowMover mover{&reader};
    test::MemoryLayoutRepository repository;
    test::RecordingKeyRegistrar registrar;
    LayoutStore store{repository, registrar};
    LayoutRunner runner{store, reader, mover};
    int missing = 0;
};

TEST(LayoutRunnerOutcomes, EveryRowOfTheOutcomeTable) {
    const Rect target = planned(leftHalf);
    // Half a point wider than the target, for instance 720.5 instead of 720. The rows that use it
    // expect Adjusted, so any tolerance in the runner's comparison has to stay below 0.5.
    const Rect elsewhere{target.x, target.y, target.width + 0.5, target.height};
    // Picks the request and the starting frame: `left` starts at startA, `leftAlreadyThere` starts
    // on the target, and `next` asks for a display that does not exist.
    enum class Run { left, next, leftAlreadyThere };
    struct Row {
        const char* row;
        Run run;
        std::optional<Step> step;  // none: the mover must not be called
        Outcome outcome;
        std::optional<Rect> recorded;  // the frame the record was told; none: no record
        bool readBack;
        int missing = 0;
    };
    // The rows follow one pattern. windowNotFound and notInstalled are final and the window is not
    // read again. After success or another error the runner reads it back and lets the frame
    // decide: gone is windowClosed, on target is Placed, elsewhere is Adjusted. If it is still at
    // the old frame, success becomes Unchanged and an error is reported as itself. Only that last
    // pair differs in the record: Unchanged is recorded with startA, the errors leave none.
    const Row rows[] = {
        {"plan failed", Run::next, std::nullopt, Outcome::notPlanned(PlanningError::noOtherDisplay),
         std::nullopt, false},
        {"target equals the current frame", Run::leftAlreadyThere, std::nullopt, Outcome::placed(),
         target, false},
        {"moved, window gone", Run::left, Step::closesWindow(),
         Outcome::failed(Failure::windowClosed()), std::nullopt, true},
        {"moved, at target", Run::left, Step::movesToTarget(), Outcome::placed(), target, true},
        {"moved, at the old frame", Run::left, Step::staysPut(),
         Outcome::failed(Failure::unchanged()), startA, true},
        {"moved, half a point off", Run::left, Step::movesTo(elsewhere),
         Outcome::adjusted(elsewhere), elsewhere, true},
        {"made floating, at target", Run::left, Step::movesToTarget().floating(),
         Outcome::placed(true), target, true},
        {"made floating, half a point off", Run::left, Step::movesTo(elsewhere).floating(),
         Outcome::adjusted(elsewhere, true), elsewhere, true},
        {"window not found", Run::left,
         Step::movesToTarget().failing(MoverError::windowNotFound({windowA})),
         Outcome::failed(Failure::windowNotFound()), std::nullopt, false},
        {"not installed", Run::left, Step::staysPut().failing(MoverError::notInstalled()),
         Outcome::failed(Failure::notInstalled()), std::nullopt, false, 1},
        {"timed out, window gone", Run::left, Step::closesWindow().failing(MoverError::timedOut()),
         Outcome::failed(Failure::windowClosed()), std::nullopt, true},
        {"timed out, at target", Run::left, Step::movesToTarget().failing(MoverError::timedOut()),
         Outcome::placed(), target, true},
        {"timed out, at the old frame", Run::left, Step::staysPut().failing(MoverError::timedOut()),
         Outcome::failed(Failure::timedOut()), std::nullopt, true},
        {"exit status 3, at the old frame", Run::left,
         Step::staysPut().failing(MoverError::failed(3)), Outcome::failed(Failure::moverFailed(3)),
         std::nullopt, true},
        {"unexpected response, at the old frame", Run::left,
         Step::staysPut().failing(MoverError::unexpectedResponse()),
         Outcome::failed(Failure::unexpectedResponse()), std::nullopt, true},
        {"system error, at the old frame", Run::left,
         Step::staysPut().failing(SystemError{5, "Input/output error"}),
         Outcome::failed(Failure::other("Input/output error")), std::nullopt, true},
        {"exit status 3, elsewhere", Run::left,
         Step::movesTo(elsewhere).failing(MoverError::failed(3)), Outcome::adjusted(elsewhere),
         elsewhere, true},
    };

    // Each row gets its own Rig, so no record, history or scripted step carries over from the row
    // before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        Rig rig;
        const Rect before = row.run == Run::leftAlreadyThere ? target : startA;
        rig.reader.setFrame(windowA, before);
        if (row.step) {
            rig.mover.script(*row.step);
        }
        const WindowLayout& layout = row.run == Run::next ? nextDisplay : leftHalf;
        // Counted from here, so the difference after the request is the read-back alone. Finding
        // the front window is a separate kind of call, frontmostWindow, and does not disturb it.
        const int readsBefore = rig.reader.calls(Reader::Call::window);

        rig.finish(Request::layout(layout.id, true));

        EXPECT_EQ(rig.runner.last(), (Result{layout.name, row.outcome}));
        // Exactly one move per row with a step: the runner does not retry after an error.
        EXPECT_EQ(rig.mover.received().size(), row.step ? 1u : 0u);
        EXPECT_EQ(rig.reader.calls(Reader::Call::window) - readsBefore, row.readBack ? 1 : 0);
        EXPECT_EQ(rig.missing, row.missing);
        if (row.recorded) {
            ASSERT_TRUE(rig.runner.applied());
            EXPECT_EQ(rig.runner.applied()->frame, *row.recorded);
            EXPECT_EQ(rig.runner.applied()->layout, layout.id);
            // History holds frames to go back to, so it gains an entry only if the window really
            // moved. The row that ends at the old frame records startA, equal to `before`, and
            // expects an empty history although a record exists.
            const auto history = *row.recorded == before ? std::vector<Past>{}
                                                         : std::vector<Past>{{windowA, before}};
            EXPECT_EQ(rig.runner.history(), history);
        } else {
            EXPECT_FALSE(rig.runner.applied());
            EXPECT_TRUE(rig.runner.history().empty());
        }
    }
}

// The user drags the window after the request read it, and the mover then gives up: the runner
// judges by the frame it prepared from, so the window moved, and undo can take it back.
TEST(LayoutRunner, AWindowDraggedWhileTheMoverFailsCountsAsMoved) {
    Rig rig;
    const Rect dragged{400, 300, 600, 400};
    // The window is read before the displays, so a change hooked to the first displays read falls
    // between reading the window and moving it.
    rig.reader.changeBefore(Reader::Call::displays, 1,
                            [&](Reader& r) { r.setFrame(windowA, dragged); });
    rig.mover.script(Step::staysPut().failing(MoverError::timedOut()));
    rig.finish(Request::layout(leftHalf.id, true));

    // The mover left the window alone and timed out, yet the answer is not timedOut: the window is
    // at (400, 300) while the request was prepared at (100, 100), so it counts as moved.
    EXPECT_EQ(rig.runner.last()->outcome, Outcome::adjusted(dragged));
    EXPECT_EQ(rig.mover.received().front().front().window.frame, startA);
    EXPECT_EQ(rig.runner.history(), (std::vector<Past>{{windowA, startA}}));
    // The script held one step and it is used up; this move goes to its target in the ordinary
    // way.
    rig.finish(Request::undo());
    EXPECT_EQ(rig.frame(windowA), startA);
}

TEST(LayoutRunner, IgnoresALayoutNoLongerInTheStore) {
    Rig rig;
    QSignalSpy lastChanged(&rig.runner, &LayoutRunner::lastChanged);
    rig.finish(Request::layout(Uuid::random(), true));
    EXPECT_FALSE(rig.runner.last());
    EXPECT_EQ(lastChanged.count(), 0);
    // The layout is looked up before the desktop is touched, so an unknown id costs no window
    // read.
    EXPECT_EQ(rig.reader.calls(Reader::Call::frontmostWindow), 0);
    EXPECT_TRUE(rig.mover.received().empty());
}

TEST(LayoutRunner, WithoutAFrontmostWindowAnswersNoWindowAndNotifiesOncePerChange) {
    Rig rig;
    rig.reader.setFrontmost(std::nullopt);
    QSignalSpy lastChanged(&rig.runner, &LayoutRunner::lastChanged);
    QSignalSpy runningChanged(&rig.runner, &LayoutRunner::isRunningChanged);

    rig.finish(Request::layout(leftHalf.id, false));
    rig.finish(Request::layout(leftHalf.id, true));
    EXPECT_EQ(rig.runner.last(), (Result{leftHalf.name, Outcome::noWindow()}));
    EXPECT_EQ(lastChanged.count(), 1) << "two equal results in a row";
    // Two requests, each switching the running state on and off again: 2 x 2 = 4.
    EXPECT_EQ(runningChanged.count(), 4);

    // The outcome is again noWindow, but the layout's name is part of the result, so this one
    // counts as a change.
    rig.finish(Request::layout(rightHalf.id, false));
    EXPECT_EQ(lastChanged.count(), 2);
    EXPECT_TRUE(rig.mover.received().empty());
}

TEST(LayoutRunner, GridPlacements) {
    const std::string title = tr("grid.title").toStdString();
    // On the second display this starts at 1440 + 1920 x 2/3 = 2720 and is 1920 / 3 = 640 wide.
    const Placement rightThird = fractions(2.0 / 3, 0, 1.0 / 3, 1);
    struct Case {
        const char* what;
        std::uint32_t display;
        std::uint32_t window;
        Outcome outcome;
        bool planned;
    };
    // 99 and 404 match no display and no window in the rig. The last case expects no displays
    // read, because the runner finds the window missing before it gets to planning.
    const Case cases[] = {
        {"on the second display", second.id, windowB, Outcome::placed(), true},
        {"display gone", 99, windowB, Outcome::notPlanned(PlanningError::noDisplay), true},
        {"window closed", second.id, 404, Outcome::failed(Failure::windowClosed()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.reader.setDisplays({screen, second});
        // Window A stays in front, so a placement that used the front window instead of the given
        // id would move the wrong one and fail the checks below.
        rig.reader.addWindow({windowB, 502, "gedit", startB}, /*front=*/false);
        rig.finish(Request::layout(leftHalf.id, true));  // leaves an applied record on A
        const int displayReads = rig.reader.calls(Reader::Call::displays);

        rig.finish(Request::placement(rightThird, c.display, c.window));

        EXPECT_EQ(rig.runner.last(), (Result{title, c.outcome}));
        EXPECT_EQ(rig.reader.calls(Reader::Call::displays) - displayReads, c.planned ? 1 : 0);
        if (c.outcome == Outcome::placed()) {
            EXPECT_EQ(rig.frame(windowB), (Rect{2720, 0, 640, 1080}));
            // The entry before this one belongs to window A, from the layout run above, so the
            // newest is the one to compare.
            EXPECT_EQ(rig.runner.history().back(), (Past{windowB, startB}));
            EXPECT_FALSE(rig.runner.applied()) << "a placement ends a repeat sequence";
        } else {
            EXPECT_EQ(rig.mover.received().size(), 1u) << "only the layout moved";
            // A placement that moved nothing leaves the earlier record alone, so a repeat sequence
            // on A is not broken by it.
            EXPECT_TRUE(rig.runner.applied());
        }
    }
}

// Requests that arrive while the mover works only queue, at most four, and run in arrival order,
// each reading the window as the previous one left it; the event loop keeps serving meanwhile.
TEST(LayoutRunner, QueuesWhileTheMoverWorksAndKeepsTheEventLoopServing) {
    Rig rig;
    // Held steps keep the mover busy until release(), which gives the test a fixed moment at which
    // to queue requests.
    rig.mover.script(Step::movesToTarget().heldUntilReleased());
    std::vector<bool> onMainThread;
    // Connected without a context object, the lambda runs directly on whichever thread emits the
    // signal. That is why currentThread() tells where the runner publishes its results.
    QObject::connect(&rig.runner, &LayoutRunner::lastChanged, [&] {
        onMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    });

    rig.runner.run(Request::layout(leftHalf.id, true));
    EXPECT_TRUE(rig.runner.isRunning());
    EXPECT_EQ(rig.mover.started(), 0) << "run() returns before any work starts";
    ASSERT_TRUE(test::waitUntil([&] { return rig.mover.started() == 1; }));

    bool served = false;
    // A zero timer fires only when the event loop turns, so it would not be served if the runner
    // blocked the main thread while the mover is held.
    QTimer::singleShot(0, [&] { served = true; });
    EXPECT_TRUE(test::waitUntil([&] { return served; }));

    // The request in the mover's hands does not count as waiting, so right, top, bottom and left
    // fill the four places and the second rightHalf finds none.
    for (const auto* layout : {&rightHalf, &topHalf, &bottomHalf, &leftHalf, &rightHalf}) {
        rig.runner.run(Request::layout(layout->id, false));
    }
    EXPECT_TRUE(test::waitUntil([&] { return served; }));
    EXPECT_EQ(rig.mover.received().size(), 1u) << "nothing is prepared while the mover works";
    EXPECT_FALSE(rig.runner.last());
    EXPECT_TRUE(rig.runner.isRunning());

    rig.mover.release();
    ASSERT_TRUE(test::waitUntil([&] { return !rig.runner.isRunning(); }));

    // One running request plus four waiting ones makes five moves.
    const std::vector<Rect> expected{planned(leftHalf), planned(rightHalf), planned(topHalf),
                                     planned(bottomHalf), planned(leftHalf)};
    EXPECT_EQ(rig.targets(), expected) << "the fifth waiting request was dropped";
    const auto received = rig.mover.received();
    EXPECT_EQ(received[1].front().window.frame, planned(leftHalf))
        << "a queued request reads the window when its turn comes";
    EXPECT_EQ(rig.runner.last(), (Result{leftHalf.name, Outcome::placed()}));
    // Neighbouring results have different names (left, right, top, bottom, left), so each of the
    // five is a change and emits the signal.
    EXPECT_EQ(onMainThread, std::vector<bool>(5, true));
    EXPECT_EQ(rig.mover.completionThreads(), std::pair(5, 0));
    EXPECT_EQ(rig.runner.history().size(), 5u);
}

// Whoever asked for a request hears how it ended, once, in order: its own result even when an
// equal one was published before (so no change was), none when it was dropped or ignored.
TEST(LayoutRunner, TellsEachAskerHowItsRequestEnded) {
    Rig rig;
    rig.mover.script(Step::movesToTarget().heldUntilReleased());
    std::vector<std::pair<int, std::optional<Result>>> heard;
    const auto asker = [&](int n) {
        // `n` is captured by value because it is a parameter that ends with this call; `heard`
        // outlives the callbacks' use and is shared by reference.
        return [&heard, n](const std::optional<Result>& result) { heard.emplace_back(n, result); };
    };
    rig.runner.run(Request::layout(leftHalf.id, true), asker(0));
    ASSERT_TRUE(test::waitUntil([&] { return rig.mover.started() == 1; }));
    rig.runner.run(Request::layout(leftHalf.id, false), asker(1));    // already there: no move
    // An unknown layout still takes one of the four waiting places, since its id is looked up when
    // its turn comes. Askers 1 to 4 therefore fill the queue.
    rig.runner.run(Request::layout(Uuid::random(), true), asker(2));  // no such layout
    rig.runner.run(Request::undo(), asker(3));
    rig.runner.run(Request::layout(rightHalf.id, false), asker(4));
    rig.runner.run(Request::layout(rightHalf.id, false), asker(5));  // a fifth waiting one
    // A dropped request is answered at once, while the mover is still held, which puts asker 5
    // ahead of asker 0.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::pair(5, std::optional<Result>()));

    rig.mover.release();
    ASSERT_TRUE(test::waitUntil([&] { return !rig.runner.isRunning(); }));
    const Result placedLeft{leftHalf.name, Outcome::placed()};
    const std::vector<std::pair<int, std::optional<Result>>> expected{
        {5, std::nullopt},
        {0, placedLeft},
        {1, placedLeft},
        {2, std::nullopt},
        {3, Result{tr("undo.title").toStdString(), Outcome::placed()}},
        {4, Result{rightHalf.name, Outcome::placed()}},
    };
    EXPECT_EQ(heard, expected);
}

// The mover may finish after the runner is gone (at quit): its completion then touches nothing.
TEST(LayoutRunner, AMoveFinishingAfterTheRunnerIsGoneIsDropped) {
    Reader reader;
    reader.setDisplays({screen});
    reader.addWindow({windowA, 501, "xterm", startA});
    test::ScriptedWindowMover mover{&reader};
    test::MemoryLayoutRepository repository{library()};
    test::RecordingKeyRegistrar registrar;
    LayoutStore store{repository, registrar};
    // Held by pointer, and not in a Rig, so that the runner can be destroyed while the mover,
    // store and reader live on.
    auto runner = std::make_unique<LayoutRunner>(store, reader, mover);
    mover.script(Step::movesToTarget().heldUntilReleased());
    runner->run(Request::layout(leftHalf.id, true));
    ASSERT_TRUE(test::waitUntil([&] { return mover.started() == 1; }));

    runner.reset();
    mover.release();
    ASSERT_TRUE(test::waitUntil([&] { return mover.completionThreads().first == 1; }));
    QCoreApplication::processEvents();  // delivers the posted completion
    // Dropping the completion does not cancel the move: the window still ends up at its target.
    EXPECT_EQ(reader.peek(windowA)->frame, planned(leftHalf));
}

TEST(LayoutRunnerUndo, UndoesEachWindowItsOwnMoves) {
    Rig rig;
    rig.reader.addWindow({windowB, 502, "gedit", startB}, /*front=*/false);
    rig.finish(Request::layout(leftHalf.id, true));  // A
    rig.reader.setFrontmost(windowB);
    rig.finish(Request::layout(rightHalf.id, true));  // B
    // A different layout starts a new sequence, so window B gets a second entry. The history is
    // now A at startA, B at startB, B at the right half, and the next request adds A at the left
    // half.
    rig.finish(Request::layout(topHalf.id, true));    // B again
    rig.reader.setFrontmost(windowA);
    rig.finish(Request::layout(bottomHalf.id, true));  // A again
    ASSERT_EQ(rig.runner.history().size(), 4u);

    const std::string title = tr("undo.title").toStdString();
    rig.reader.setFrontmost(windowB);
    EXPECT_TRUE(rig.runner.canUndo({screen}));
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last(), (Result{title, Outcome::placed()}));
    EXPECT_EQ(rig.frame(windowB), planned(rightHalf));
    EXPECT_EQ(rig.frame(windowA), planned(bottomHalf)) << "the other window stays";
    // Undo clears the applied record, so a following press of the same shortcut starts again at
    // step 0.
    EXPECT_FALSE(rig.runner.applied());
    rig.finish(Request::undo());
    EXPECT_EQ(rig.frame(windowB), startB);
    rig.finish(Request::undo());
    // Two entries remain at this point, but both belong to window A.
    EXPECT_EQ(rig.runner.last(), (Result{title, Outcome::nothingToUndo()}));
    EXPECT_FALSE(rig.runner.canUndo({screen}));

    rig.reader.setFrontmost(windowA);
    EXPECT_TRUE(rig.runner.canUndo({screen}));
    rig.finish(Request::undo());
    EXPECT_EQ(rig.frame(windowA), planned(leftHalf));
    rig.finish(Request::undo());
    EXPECT_EQ(rig.frame(windowA), startA);
    EXPECT_TRUE(rig.runner.history().empty());
    // Four layouts and four undos that found an entry; the one that answered nothingToUndo sent no
    // move.
    EXPECT_EQ(rig.mover.received().size(), 8u);
}

// History [A at P, A at Q] with A back at Q: undo passes over Q, moves A to P and drops both.
TEST(LayoutRunnerUndo, PassesOverAnEntryAtThePresentFrame) {
    Rig rig;
    const Rect q{50, 60, 700, 500};
    rig.finish(Request::layout(leftHalf.id, true));
    rig.reader.setFrame(windowA, q);  // moved by hand
    // The window is read afresh for each request, so the entry made here is q, not the left half
    // where the runner last put it.
    rig.finish(Request::layout(rightHalf.id, true));
    rig.reader.setFrame(windowA, q);  // and back by hand
    ASSERT_EQ(rig.runner.history(), (std::vector<Past>{{windowA, startA}, {windowA, q}}));

    rig.finish(Request::undo());
    EXPECT_EQ(rig.targets().back(), startA);
    EXPECT_EQ(rig.frame(windowA), startA);
    EXPECT_TRUE(rig.runner.history().empty());
}

TEST(LayoutRunnerUndo, NeverUsesAnotherWindowsEntries) {
    Rig rig;
    rig.finish(Request::layout(leftHalf.id, true));
    // Added without front=false, window B becomes the front window, and the front window is the
    // one undo acts on.
    rig.reader.addWindow({windowB, 502, "gedit", startB});
    EXPECT_FALSE(rig.runner.canUndo({screen}));
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last(),
              (Result{tr("undo.title").toStdString(), Outcome::nothingToUndo()}));
    EXPECT_EQ(rig.mover.received().size(), 1u);
    EXPECT_EQ(rig.runner.history().size(), 1u);
}

TEST(LayoutRunnerUndo, WithoutAFrontmostWindow) {
    Rig rig;
    rig.finish(Request::layout(leftHalf.id, true));
    rig.reader.setFrontmost(std::nullopt);
    EXPECT_FALSE(rig.runner.canUndo({screen}));
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last(), (Result{tr("undo.title").toStdString(), Outcome::noWindow()}));
    // The entry survives, so undo works again once window A is back in front.
    EXPECT_EQ(rig.runner.history().size(), 1u);
}

// An entry lying on no display is never offered, and the next undo drops it, unless no display
// is known at all.
TEST(LayoutRunnerUndo, DropsEntriesThatLieOnNoDisplay) {
    Rig rig;
    rig.reader.setDisplays({screen, second});
    // Spans x 1600 to 2400, wholly on the second display and clear of `screen`, which ends at
    // 1440.
    const Rect onSecond{1600, 100, 800, 600};
    rig.reader.setFrame(windowA, onSecond);
    rig.finish(Request::placement(fractions(0, 0, 0.5, 1), screen.id, windowA));
    ASSERT_EQ(rig.frame(windowA), planned(leftHalf));
    ASSERT_TRUE(rig.runner.canUndo({screen, second}));
    // canUndo judges by the displays it is given, not by those the reader reports, so unplugging
    // can be tried without changing the rig.
    EXPECT_FALSE(rig.runner.canUndo({screen})) << "the second display was unplugged";
    EXPECT_FALSE(rig.runner.canUndo({}));

    rig.reader.setDisplays({});
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last()->outcome, Outcome::nothingToUndo());
    EXPECT_EQ(rig.runner.history().size(), 1u) << "nothing is dropped without displays";

    // Now one display is known and the entry does not touch it, so undo drops it for good instead
    // of keeping it.
    rig.reader.setDisplays({screen});
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last()->outcome, Outcome::nothingToUndo());
    EXPECT_TRUE(rig.runner.history().empty());
    EXPECT_EQ(rig.mover.received().size(), 1u);
}

TEST(LayoutRunnerUndo, AFailedUndoThatMovedNothingCanBeTriedAgain) {
    Rig rig;
    rig.finish(Request::layout(leftHalf.id, true));
    // The step serves the next move alone, so the first undo fails and the second goes through.
    rig.mover.script(Step::staysPut().failing(MoverError::timedOut()));
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last()->outcome, Outcome::failed(Failure::timedOut()));
    // An entry is removed only once its undo has moved the window; dropping it on a timeout would
    // lose the way back.
    EXPECT_EQ(rig.runner.history().size(), 1u);
    rig.finish(Request::undo());
    EXPECT_EQ(rig.runner.last()->outcome, Outcome::placed());
    EXPECT_EQ(rig.frame(windowA), startA);
}

TEST(LayoutRunnerHistory, KeepsTheNewestFiftyMoves) {
    Rig rig;
    // One move more than the limit. Move 0 records startA, move 1 the left half, and move 50 the
    // right half; dropping the oldest leaves the left half in front. A new limit needs a new count
    // here.
    for (int i = 0; i < 51; ++i) {
        rig.finish(Request::layout(i % 2 == 0 ? leftHalf.id : rightHalf.id, false));
    }
    ASSERT_EQ(rig.runner.history().size(), LayoutRunner::historyLimit);
    EXPECT_EQ(rig.runner.history().front(), (Past{windowA, planned(leftHalf)}))
        << "the entry for the window's first frame was dropped";
    EXPECT_EQ(rig.runner.history().back(), (Past{windowA, planned(rightHalf)}));
    rig.finish(Request::layout(leftHalf.id, false));  // already there: nothing moves
    EXPECT_EQ(rig.runner.history().size(), LayoutRunner::historyLimit);
    EXPECT_EQ(rig.runner.history().back(), (Past{windowA, planned(rightHalf)}));
}

// Three presses of one shortcut on an untouched window pass steps 0, 1, 2 and leave one history
// entry; one undo restores the frame from before the first press.
TEST(LayoutRunnerRepeat, ThreePressesThenOneUndo) {
    Rig rig;
    for (int press = 0; press < 3; ++press) {
        rig.finish(Request::layout(leftHalf.id, true));
        // The step counts from 0, so it equals the number of earlier presses in the sequence.
        EXPECT_EQ(rig.runner.applied()->step, press);
    }
    EXPECT_EQ(rig.targets(), (std::vector<Rect>{planned(leftHalf, 0), planned(leftHalf, 1),
                                                planned(leftHalf, 2)}));
    // Guards the test itself: if steps 0 and 1 gave the same frame, the second press would move
    // nothing and the repeat would not be exercised.
    EXPECT_NE(planned(leftHalf, 1), planned(leftHalf, 0));
    EXPECT_EQ(rig.runner.history(), (std::vector<Past>{{windowA, startA}}));

    rig.finish(Request::undo());
    EXPECT_EQ(rig.frame(windowA), startA);
    EXPECT_TRUE(rig.runner.history().empty());
    EXPECT_FALSE(rig.runner.canUndo({screen}));
}

TEST(LayoutRunnerRepeat, WhenASequenceContinuesAndWhenItRestarts) {
    struct Case {
        const char* what;
        bool repeatResizes;
        std::vector<bool> byKeys;  // one press each
        std::vector<int> steps;
        bool movedByHandBeforeLastPress = false;
    };
    // byKeys and steps pair up by index. A click starts a sequence at step 0 but does not advance
    // one, while a shortcut press advances a sequence that a click began.
    const Case cases[] = {
        {"repeat resizes off", false, {true, true, true}, {0, 0, 0}},
        {"panel clicks", true, {false, false}, {0, 0}},
        {"a panel click, then the shortcut", true, {false, true}, {0, 1}},
        {"moved by hand in between", true, {true, true, true}, {0, 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(library(c.repeatResizes));
        for (std::size_t i = 0; i < c.byKeys.size(); ++i) {
            if (c.movedByHandBeforeLastPress && i + 1 == c.byKeys.size()) {
                // The frame no longer matches the one in the applied record, so the last press
                // begins again at step 0 instead of going on to step 2.
                rig.reader.setFrame(windowA, startA);
            }
            rig.finish(Request::layout(leftHalf.id, c.byKeys[i]));
            EXPECT_EQ(rig.runner.applied()->step, c.steps[i]) << "press " << i;
        }
    }
}

// A first press that found the window already in place moved nothing; the second press (step 1)
// records the frame from before its own move.
TEST(LayoutRunnerRepeat, AFirstPressThatMovedNothing) {
    Rig rig;
    rig.reader.setFrame(windowA, planned(leftHalf));
    // Nothing moves, but the applied record is still made with step 0; without it the next press
    // would not count as the second.
    rig.finish(Request::layout(leftHalf.id, true));
    EXPECT_TRUE(rig.mover.received().empty());
    EXPECT_TRUE(rig.runner.history().empty());
    rig.finish(Request::layout(leftHalf.id, true));
    EXPECT_EQ(rig.targets(), std::vector<Rect>{planned(leftHalf, 1)});
    EXPECT_EQ(rig.runner.history(), (std::vector<Past>{{windowA, planned(leftHalf)}}));
    rig.finish(Request::layout(leftHalf.id, true));
    // Step 2 belongs to the same sequence, which already has its entry, so one undo goes back past
    // both moves.
    EXPECT_EQ(rig.runner.history().size(), 1u);
    rig.finish(Request::undo());
    EXPECT_EQ(rig.frame(windowA), planned(leftHalf));
}

}  // namespace
}  // namespace orvane
