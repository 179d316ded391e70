// GridOverlayBenchmarks.cpp: the grid overlay on a private desktop of two monitors: from show()
// to both displays drawn and on the X server, and the main-thread cost of one drag step within a
// cell and across cells (the step's mark and the repaint of what it changed).
#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>

#include "WindowSystem/tests/TestDesktop.h"
#include "app/canvas/GridSurfaceView.h"
#include "app/logic/LayoutRunner.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/X11Native.h"
#include "app/overlay/GridOverlay.h"
#include "app/tests/Fakes.h"

namespace orvane {
namespace {

// The monitors of tools/desktop.sh --monitors two, and a window on the first one.
const Display first{1, {0, 0, 1440, 900}, {0, 0, 1440, 900}};
const Display second{2, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};

// The private desktop and the application on it, made once, with the user defaults and the
// layout file in a temporary folder.
struct World {
    World() {
        auto started = testing::TestDesktop::start({"--monitors", "two"});
        if (!started) {
            std::fprintf(stderr, "no private desktop: %s\n", started.error().c_str());
            std::exit(1);
        }
        desktop = std::make_unique<testing::TestDesktop>(std::move(*started));
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        app = std::make_unique<QApplication>(argc, argv);
        reader.setDisplays({first, second});
        reader.addWindow({7, 501, "xterm", {0, 0, 720, 900}});
    }

    std::unique_ptr<testing::TestDesktop> desktop;
    QTemporaryDir home;
    int argc = 1;
    char name[22] = "GridOverlayBenchmarks";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    test::ScriptedWindowReader reader;
    test::ScriptedWindowMover mover{&reader};
    test::MemoryLayoutRepository repository;
    test::RecordingKeyRegistrar registrar;
    LayoutStore store{repository, registrar};
    LayoutRunner runner{store, reader, mover};
};

World& world() {
    static World w;
    return w;
}

// Waits until the X server has handled every request sent so far.
void sync() {
    if (xcb_connection_t* c = qtX11Connection()) {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

// Counts the paint events of the canvases' surfaces.
struct Paints : QObject {
    std::set<QObject*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<GridSurfaceView*>(watched)) {
            painted.insert(watched);
        }
        return false;
    }
};

// Argument 0: no compositor, so the overlay first takes a picture of the desktop; 1: under
// xcompmgr, translucent.
void BM_ShowUntilBothDisplaysAreDrawn(benchmark::State& state) {
    World& w = world();
    const bool composited = state.range(0) != 0;
    pid_t compositor = -1;
    if (composited) {
        compositor = w.desktop->spawn({"xcompmgr"});
        while (!GridOverlay::desktopComposites()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    GridOverlay overlay(w.reader, w.runner, w.store);
    Paints paints;
    w.app->installEventFilter(&paints);
    for (auto _ : state) {
        paints.painted.clear();
        const auto start = std::chrono::steady_clock::now();
        overlay.show();
        while (paints.painted.size() < 2) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // The paint that was started is finished and flushed once the loop turns again.
        QCoreApplication::processEvents();
        sync();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        overlay.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    w.app->removeEventFilter(&paints);
    if (compositor > 0) {
        w.desktop->kill(compositor);
    }
}
BENCHMARK(BM_ShowUntilBothDisplaysAreDrawn)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One drag step on a shown 1920 × 1080 surface: the pointer moves, the region is marked and the
// view repaints what changed. Within a cell the mark finds the same region; across
// cells the pointer alternates between two columns.
void dragSteps(benchmark::State& state, bool acrossCells) {
    const bool underlay = state.range(0) != 0;
    World& w = world();
    GridSurfaceView view;
    view.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    view.setGeometry(1440, 0, 1920, 1080);
    GridScene scene;
    scene.area = second.usableFrame;
    scene.window = Rect{1500, 100, 800, 600};
    if (underlay) {
        QImage desktop(1920, 1080, QImage::Format_RGB32);
        desktop.fill(QColor(40, 90, 160));
        view.setUnderlay(desktop);
    }
    view.setPen(GridPen{[](const GridRegion& region) -> std::optional<Rect> {
                            return WindowGrid::standard().frame(region, second.usableFrame);
                        },
                        {},
                        {}});
    view.showScene(scene);
    view.show();
    while (!view.isVisible() || view.fixedDrawCount() == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const QPointF anchor(100, 100);
    int i = 0;
    for (auto _ : state) {
        const double x = acrossCells ? (i % 2 ? 700 : 1000) : 700 + (i % 2 ? 10 : 0);
        view.mark(anchor, QPointF(x, 600));
        // What update() asked for is painted and flushed when the window's update request is
        // handled, as the event loop would next.
        QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest);
        ++i;
    }
    benchmark::DoNotOptimize(w);
    state.counters["fixedDraws"] = view.fixedDrawCount();
}

void BM_DragStepWithinACell(benchmark::State& state) {
    dragSteps(state, false);
}
// Argument 1: over a picture of the desktop (no compositor); 0: translucent.
BENCHMARK(BM_DragStepWithinACell)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DragStepAcrossCells(benchmark::State& state) {
    dragSteps(state, true);
}
BENCHMARK(BM_DragStepAcrossCells)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane
