// SwayTestDesktop.cpp: the sway desktop script run through ChildProcess, clients through exec.
#include "WindowSystem/sway/tests/SwayTestDesktop.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <xcb/xcb.h>

#include "WindowSystem/ChildProcess.h"
#include "WindowSystem/x11/XConnection.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// Starts and stops a private sway through a shell script and drives it over IPC. start() reads the
// script's NAME=value lines, keeps the state and socket, and puts everything but the state into
// this process's environment, where clients look for their desktop. The queries and commands each
// open a fresh connection, so no IPC state is shared between calls. Sway and its clients act on
// their own time, so launch() and focus() poll the tree with eventually() until the effect shows.
// The object owns the running desktop, and its destructor stops it.
const std::string script = std::string(ORVANE_SOURCE_DIR) + "/tools/sway-desktop.sh";

// None covers both a script that could not be run and one that ended with a nonzero status, so the
// caller can't tell them apart.
std::optional<std::string> output(const std::vector<std::string>& arguments,
                                  std::chrono::seconds timeout = 60s) {
    auto result = ChildProcess::run("/bin/bash", arguments, std::nullopt, timeout);
    if (!result || result->status != 0) {
        return std::nullopt;
    }
    return result->output;
}

// The node with container id `id` in a tree; null when there is none.
const nlohmann::json* nodeWithId(const nlohmann::json& node, std::uint32_t id) {
    if (sway::idOf(node) == id) {
        return &node;
    }
    // Tiled children are in one list and floating ones in the other; both are searched, depth
    // first. The result points into the caller's tree and is valid no longer than that tree.
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (node.contains(children) && node[children].is_array()) {
            for (const auto& child : node[children]) {
                if (const auto* found = nodeWithId(child, id)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

std::expected<SwayTestDesktop, std::string> SwayTestDesktop::start(const std::string& extraConfig) {
    std::vector<std::string> arguments{script, "start"};
    std::string configFile;
    if (!extraConfig.empty()) {
        // An array rather than a pointer to a literal, because mkstemp() writes the chosen name
        // over the X's.
        char path[] = "/tmp/orvane-sway-config.XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) {
            return std::unexpected("cannot write the extra configuration");
        }
        close(fd);
        configFile = path;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the script runs.
        std::ofstream(configFile) << extraConfig;
        arguments.insert(arguments.end(), {"--config", configFile});
    }
    const auto printed = output(arguments);
    // Removed whether or not the script succeeded, and before the early return below. The script
    // must be done with the file when it returns.
    if (!configFile.empty()) {
        std::remove(configFile.c_str());
    }
    if (!printed) {
        return std::unexpected("sway-desktop.sh start failed");
    }
    std::string state;
    std::string socket;
    std::istringstream lines(*printed);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        // Lines without an equals sign are passed over. The split is at the first one, so a value
        // may contain more.
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (name == "STATE") {
            state = value;
        } else {
            if (name == "SWAYSOCK") {
                socket = value;
            }
            // Replaces a value already set, such as the user's own SWAYSOCK. The variables stay
            // set after the desktop has stopped.
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Both are needed: the state to stop the desktop, the socket to reach it.
    if (state.empty() || socket.empty()) {
        return std::unexpected("sway-desktop.sh printed no desktop");
    }
    return SwayTestDesktop(state, socket);
}

// The exchange leaves the other state empty, so the moved-from object's destructor does not stop
// the desktop. A plain move would not promise an empty string.
SwayTestDesktop::SwayTestDesktop(SwayTestDesktop&& other) noexcept
    : m_state(std::exchange(other.m_state, {})), m_socket(std::move(other.m_socket)) {}

SwayTestDesktop::~SwayTestDesktop() {
    if (!m_state.empty()) {
        (void)output({script, "stop", m_state});
    }
}

sway::SwayConnection SwayTestDesktop::connect() const {
    auto connection = sway::SwayConnection::open(m_socket);
    // The return type has no room for an error, so a desktop that can't be reached ends the test
    // program.
    if (!connection) {
        std::fprintf(stderr, "cannot connect to the test desktop: %s\n",
                     connection.error().description.c_str());
        std::abort();
    }
    return std::move(*connection);
}

std::vector<sway::SwayWindow> SwayTestDesktop::windows() const {
    auto sway = connect();
    auto tree = sway.request(sway::Request::getTree);
    // A failed request looks the same as a desktop without windows.
    return tree ? sway::windowsOf(*tree) : std::vector<sway::SwayWindow>{};
}

std::optional<sway::SwayWindow> SwayTestDesktop::window(std::uint32_t id) const {
    return sway::windowWithId(windows(), id);
}

bool SwayTestDesktop::command(const std::string& commands) const {
    auto sway = connect();
    return sway.run(commands).has_value();
}

std::optional<sway::SwayWindow> SwayTestDesktop::launch(const std::string& command,
                                                        const std::string& app) {
    // Windows of the same application may be open already, so the new one is told apart by an id
    // not in this list.
    std::vector<std::uint32_t> before;
    for (const auto& window : windows()) {
        before.push_back(window.id);
    }
    // Success means sway accepted the exec, not that the program runs or has a window.
    if (!this->command("exec " + command)) {
        return std::nullopt;
    }
    std::optional<sway::SwayWindow> found;
    // A client's first start on a loaded machine (Qt's, XWayland's) may take seconds.
    eventually(
        [&] {
            for (const auto& window : windows()) {
                if (window.appName == app && std::ranges::find(before, window.id) == before.end()) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        30s);
    // An X11 client answers sway's first configure on its own time; until its window has the
    // size sway gave it, sway may still take the size it commits over any later one.
    if (found && !eventually([&] { return isSettled(found->id); }, 30s)) {
        return std::nullopt;
    }
    // This is the window as it first appeared. Its frame may have changed while it settled;
    // window() gives the present one.
    return found;
}

bool SwayTestDesktop::isSettled(std::uint32_t id) const {
    auto sway = connect();
    const auto tree = sway.request(sway::Request::getTree);
    const auto* node = tree ? nodeWithId(*tree, id) : nullptr;
    if (!node) {
        return false;
    }
    // A Wayland client has no X11 window number here, so there is nothing to compare.
    if (!node->contains("window") || !(*node)["window"].is_number_integer()) {
        return true;
    }
    auto x = x11::XConnection::open();
    // Counts as not settled, so a caller that polls tries again.
    if (!x) {
        return false;
    }
    const auto window = (*node)["window"].get<xcb_window_t>();
    x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x->get(), xcb_get_geometry(x->get(), window), nullptr));
    const auto& content = (*node)["window_rect"];
    // X11's size is compared with the content area, without decorations. A missing width or height
    // becomes -1, which no X11 size equals, so it reads as not settled.
    return geometry && geometry->width == content.value("width", -1) &&
           geometry->height == content.value("height", -1);
}

bool SwayTestDesktop::focus(std::uint32_t id) const {
    return command("[con_id=" + std::to_string(id) + "] focus") && eventually([&] {
               const auto w = window(id);
               return w && w->focused;
           });
}

bool SwayTestDesktop::press(const std::vector<std::string>& modifiers,
                            const std::string& key) const {
    // wtype acts on its arguments in order. For ctrl and alt with Left they are -M ctrl -M alt -k
    // Left -m ctrl -m alt: hold, type, release.
    std::vector<std::string> arguments;
    for (const auto& modifier : modifiers) {
        arguments.insert(arguments.end(), {"-M", modifier});
    }
    arguments.insert(arguments.end(), {"-k", key});
    for (const auto& modifier : modifiers) {
        arguments.insert(arguments.end(), {"-m", modifier});
    }
    auto result = ChildProcess::run("/usr/bin/wtype", arguments, std::nullopt, 30s);
    // Says that wtype succeeded, not that sway has acted on the key; callers wait for the effect
    // themselves.
    return result && result->status == 0;
}

}  // namespace orvane::testing
