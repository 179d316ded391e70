// PressToPlace.cpp: how long a window takes from a shortcut's key press to its target frame,
// against a spawned `wmctrl -e` and a spawned `xdotool windowmove … windowsize …` (peers that
// also start a process per move) and a _NET_MOVERESIZE_WINDOW message sent directly (the floor),
// interleaved round by round in a shuffled order; it prints the medians and orvane's ratio to
// each, xdotool's last.
//
//   PressToPlace <window> <presses> <left x,y,w,h> <right x,y,w,h>
//
// Run on a desktop where orvane runs with its initial layouts (⌃⌥← and ⌃⌥→ put the active
// window in the left and the right half) and `window` is the active window. Every timing is
// taken on this program's own connection: the key events go out through XTEST with no delay
// between them, and the clock stops at the first ConfigureNotify after which the window's frame,
// read from the X server (client area, root position and _NET_FRAME_EXTENTS), is the target.
// Every move takes the window to the other half, so that each of them really moves it.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "WindowSystem/ChildProcess.h"
#include "WindowSystem/x11/WindowFrame.h"
#include "WindowSystem/x11/XConnection.h"

namespace {

using namespace orvane;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds moveDeadline{10};
// The pause after each move: orvane's request (its child settles after the frame is reached) and
// the spawned xdotool end before the next move starts, so that no move waits for the last one.
constexpr std::chrono::milliseconds settle{60};
constexpr xcb_keysym_t controlKeysym = 0xffe3;  // Control_L
constexpr xcb_keysym_t altKeysym = 0xffe9;      // Alt_L
constexpr xcb_keysym_t leftKeysym = 0xff51;
constexpr xcb_keysym_t rightKeysym = 0xff53;

std::optional<Rect> parseRect(std::string_view text) {
    double values[4];
    for (double& value : values) {
        const auto comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc{} || end != part.data() + part.size()) {
            return std::nullopt;
        }
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Bench {
public:
    Bench(x11::XConnection connection, xcb_window_t window)
        : m_c(std::move(connection)),
          m_window(window),
          m_symbols(xcb_key_symbols_alloc(m_c.get())) {
        m_c.internAtoms({"_NET_MOVERESIZE_WINDOW"});
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c.get(), m_window, XCB_CW_EVENT_MASK, &mask);
        m_c.flush();
    }

    [[nodiscard]] bool usable() const { return !m_c.hasError() && m_symbols != nullptr; }
    [[nodiscard]] std::optional<x11::FrameParts> parts() {
        return x11::FrameRequest::send(m_c, m_window).collect(m_c);
    }

    // Milliseconds from `start` (which sends the move) to the frame at `target`; none when the
    // window does not get there within the deadline.
    std::optional<double> timed(const Rect& target, const std::function<void()>& start) {
        std::this_thread::sleep_for(settle);
        drain();
        const auto begin = Clock::now();
        start();
        m_c.flush();
        const auto until = begin + moveDeadline;
        while (Clock::now() < until) {
            if (auto event = m_c.nextEvent(until);
                event && (event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY &&
                x11::readFrame(m_c, m_window) == target) {
                return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            }
        }
        return std::nullopt;
    }

    // The shortcut ⌃⌥ and `arrow`: the modifiers go down first, and the clock starts with the
    // arrow's press, the event the shortcut's grab answers.
    std::optional<double> press(xcb_keysym_t arrow, const Rect& target) {
        const xcb_keycode_t control = keycode(controlKeysym);
        const xcb_keycode_t alt = keycode(altKeysym);
        const xcb_keycode_t key = keycode(arrow);
        fake(XCB_KEY_PRESS, control);
        fake(XCB_KEY_PRESS, alt);
        return timed(target, [&] {
            fake(XCB_KEY_PRESS, key);
            fake(XCB_KEY_RELEASE, key);
            fake(XCB_KEY_RELEASE, alt);
            fake(XCB_KEY_RELEASE, control);
        });
    }

    // What a pager sends: a _NET_MOVERESIZE_WINDOW for the frame's top-left corner and the
    // client size the decorations leave.
    void sendMoveResize(const x11::FrameParts& parts, const Rect& target) {
        const Rect client = parts.clientFor(target);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_window;
        event.type = m_c.atom("_NET_MOVERESIZE_WINDOW");
        event.data.data32[0] = 1u | (0xFu << 8) | (2u << 12);  // NorthWest, all four, a pager
        event.data.data32[1] = static_cast<std::uint32_t>(static_cast<std::int32_t>(target.x));
        event.data.data32[2] = static_cast<std::uint32_t>(static_cast<std::int32_t>(target.y));
        event.data.data32[3] = static_cast<std::uint32_t>(client.width);
        event.data.data32[4] = static_cast<std::uint32_t>(client.height);
        xcb_send_event(m_c.get(), 0, m_c.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

private:
    xcb_keycode_t keycode(xcb_keysym_t keysym) {
        x11::Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(m_symbols.get(), keysym));
        return codes ? codes.get()[0] : 0;
    }
    void fake(std::uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(m_c.get(), type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    // Events left from the previous move are not this move's answer.
    void drain() {
        while (x11::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_c.get())}) {
        }
    }

    struct SymbolsFree {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };
    x11::XConnection m_c;
    xcb_window_t m_window;
    std::unique_ptr<xcb_key_symbols_t, SymbolsFree> m_symbols;
};

std::string number(double value) {
    return std::to_string(static_cast<long>(value));
}

int fail(const char* message) {
    std::fprintf(stderr, "PressToPlace: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        return fail("usage: PressToPlace <window> <presses> <left x,y,w,h> <right x,y,w,h>");
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int presses = std::atoi(argv[2]);
    const auto left = parseRect(argv[3]);
    const auto right = parseRect(argv[4]);
    if (window == 0 || presses < 1 || !left || !right) {
        return fail("a malformed argument");
    }
    auto connection = x11::XConnection::open();
    if (!connection) {
        return fail(connection.error().description.c_str());
    }
    Bench bench(std::move(*connection), window);
    const auto parts = bench.parts();
    if (!bench.usable() || !parts) {
        return fail("the window or the keyboard cannot be read");
    }
    const auto targetOf = [&](int i) { return i % 2 == 0 ? *left : *right; };

    // Into the right half first, so that the first timed press really moves the window.
    if (!bench.press(rightKeysym, *right) && bench.parts()->frame() != *right) {
        return fail("the first shortcut press did not place the window");
    }
    // A spawned program's move: timed from the spawn to the frame at the target.
    const auto spawned = [&](const char* program, std::vector<std::string> arguments,
                             const Rect& target) {
        std::jthread child;
        return bench.timed(target, [&] {
            child = std::jthread([program, &arguments] {
                (void)ChildProcess::run(program, arguments, std::nullopt, std::chrono::seconds(10));
            });
        });
    };
    const std::string id = std::to_string(window);
    // The same moves, made by each way in turn, round by round in a shuffled order; every move
    // takes the window to the other half.
    enum Way { orvaneKey, wmctrl, direct, xdotool };
    const char* names[] = {"orvane", "wmctrl -e", "_NET_MOVERESIZE_WINDOW", "xdotool"};
    std::vector<double> times[4];
    std::mt19937 shuffle(20261220);
    int moves = 1;  // the window is in the right half: the next move goes left
    for (int round = 0; round < presses; ++round) {
        std::array<Way, 4> order{orvaneKey, wmctrl, direct, xdotool};
        std::ranges::shuffle(order, shuffle);
        for (const Way way : order) {
            const Rect target = targetOf(moves + 1);
            const Rect client = parts->clientFor(target);
            std::optional<double> ms;
            switch (way) {
                case orvaneKey:
                    ms = bench.press(moves % 2 == 1 ? leftKeysym : rightKeysym, target);
                    break;
                case wmctrl:
                    ms = spawned("/usr/bin/wmctrl",
                                 {"-i", "-r", id, "-e",
                                  "0," + number(target.x) + "," + number(target.y) + "," +
                                      number(client.width) + "," + number(client.height)},
                                 target);
                    break;
                case direct:
                    ms = bench.timed(target, [&] { bench.sendMoveResize(*parts, target); });
                    break;
                case xdotool:
                    ms = spawned("/usr/bin/xdotool",
                                 {"windowmove", id, number(target.x), number(target.y),
                                  "windowsize", id, number(client.width), number(client.height)},
                                 target);
                    break;
            }
            if (!ms) {
                std::fprintf(stderr, "PressToPlace: %s did not place the window in time\n",
                             names[way]);
                return 1;
            }
            times[way].push_back(*ms);
            ++moves;
        }
    }

    const double o = median(times[orvaneKey]);
    std::printf("key press to frame at target (orvane), median of %d: %.2f ms\n", presses, o);
    std::printf("wmctrl -e, median of %d: %.2f ms\n", presses, median(times[wmctrl]));
    std::printf("_NET_MOVERESIZE_WINDOW sent directly, median of %d: %.2f ms\n", presses,
                median(times[direct]));
    std::printf("xdotool windowmove + windowsize, median of %d: %.2f ms\n", presses,
                median(times[xdotool]));
    std::printf("press-to-place ratio to wmctrl -e: %.2f\n", o / median(times[wmctrl]));
    std::printf("press-to-place ratio to _NET_MOVERESIZE_WINDOW: %.2f\n",
                o / median(times[direct]));
    std::printf("press-to-place ratio to xdotool: %.2f\n", o / median(times[xdotool]));
    return 0;
}
