// SwayTestDesktop.h: a private headless sway desktop for one test program, and its clients.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/sway/SwayConnection.h"
#include "WindowSystem/sway/SwayTree.h"
#include "WindowSystem/tests/TestDesktop.h"

namespace orvane::testing {

// Starts tools/sway-desktop.sh (with an extra configuration when given) and stops it on
// destruction. While it runs, $SWAYSOCK, $WAYLAND_DISPLAY and $DISPLAY name it, so code under
// test that reaches for the default socket reaches this desktop and never the user's.
class SwayTestDesktop {
public:
    // The desktop, or why it could not start.
    [[nodiscard]] static std::expected<SwayTestDesktop, std::string> start(
        const std::string& extraConfig = {});

    SwayTestDesktop(SwayTestDesktop&& other) noexcept;
    SwayTestDesktop& operator=(SwayTestDesktop&&) = delete;
    SwayTestDesktop(const SwayTestDesktop&) = delete;
    ~SwayTestDesktop();

    [[nodiscard]] const std::string& socket() const { return m_socket; }

    // A new connection to the desktop's sway.
    [[nodiscard]] sway::SwayConnection connect() const;

    // Runs `command` (a shell command line) on the desktop as its user, through sway's exec,
    // and waits until a new window of application `app` appears; that window, or none.
    [[nodiscard]] std::optional<sway::SwayWindow> launch(const std::string& command,
                                                         const std::string& app);
    // Whether the window has the size sway last gave it (an X11 client's window is read from
    // XWayland; a Wayland client's is taken as given).
    [[nodiscard]] bool isSettled(std::uint32_t id) const;
    // The desktop's windows now.
    [[nodiscard]] std::vector<sway::SwayWindow> windows() const;
    // The window with this container id now; none when it is gone.
    [[nodiscard]] std::optional<sway::SwayWindow> window(std::uint32_t id) const;
    // Runs sway commands; whether sway carried them all out.
    bool command(const std::string& commands) const;
    // Gives the window the focus and waits until sway reports it focused; whether it did.
    bool focus(std::uint32_t id) const;
    // Types keys with wtype on sway's virtual keyboard: `modifiers` held ("ctrl", "alt",
    // "shift", "logo") around the key named `key` (an XKB keysym name). Whether wtype ran.
    bool press(const std::vector<std::string>& modifiers, const std::string& key) const;

private:
    SwayTestDesktop(std::string state, std::string socket)
        : m_state(std::move(state)), m_socket(std::move(socket)) {}

    std::string m_state;
    std::string m_socket;
};

// waitUntil() with the deadline a sway client needs on a loaded machine.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return waitUntil(condition, timeout);
}

}  // namespace orvane::testing
