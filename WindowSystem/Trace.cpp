// Trace.cpp: one line per step on standard error, on the monotonic clock.
#include "WindowSystem/Trace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace orvane::Trace {
namespace {

const char* nameOf(Point point) {
    switch (point) {
        case Point::pressed:
            return "pressed";
        case Point::planned:
            return "planned";
        case Point::spawned:
            return "spawned";
        case Point::requested:
            return "requested";
        case Point::exited:
            return "exited";
        case Point::readBack:
            return "readBack";
        case Point::published:
            return "published";
        case Point::panelClicked:
            return "panelClicked";
        case Point::panelShown:
            return "panelShown";
        case Point::gridShown:
            return "gridShown";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler that
    // checks enum switches can report an unnamed new point.
    return "?";
}

// Number of the latest request, 0 before the first press.
std::atomic<unsigned> requests{0};

}  // namespace

bool enabled() {
    // Initialised once even when threads race to the first call, so later marks never read the
    // environment.
    static const bool on = [] {
        const char* value = std::getenv("ORVANE_TRACE");
        return value != nullptr && *value != '\0';
    }();
    return on;
}

void mark(Point point) {
    if (!enabled()) {
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    // fetch_add returns the old count, so the first press gets 1. Other points take the latest
    // number: after a second press, a step still finishing for request 1 prints 2.
    const unsigned request = point == Point::pressed ? requests.fetch_add(1) + 1 : requests.load();
    std::fprintf(stderr, "orvane-trace: %u %s %.3f\n", request, nameOf(point), ms);
}

}  // namespace orvane::Trace
