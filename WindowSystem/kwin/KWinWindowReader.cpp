// KWinWindowReader.cpp: the cache the resident script fills over the bus, and getWindowInfo for
// windows read again.
#include "WindowSystem/kwin/KWinWindowReader.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

#include "WindowSystem/JsonText.h"
#include "WindowSystem/kwin/KWinScripts.h"

namespace orvane::kwin {
namespace {

using bus::BusError;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Answers questions about windows, monitors and the active process from a cache that a script
// inside KWin keeps filled by calling back over the bus. Starting exports the receiving object,
// loads the script and handles bus traffic until the first full report is in; later reports each
// change one part of the cache. The queries first take in reports that are waiting, so their
// answers are as fresh as the bus allows. Windows go by small numbers here and by KWin's own ids
// in the script, and one map ties the two together.
BusError malformed(const std::string& what) {
    return BusError{bus::BusErrorName::invalidArgs, "the KWin script sent " + what};
}

}  // namespace

std::expected<std::unique_ptr<KWinWindowReader>, BusError> KWinWindowReader::start(
    bus::BusConnection& bus, std::int32_t ownProcessID, std::chrono::milliseconds deadline) {
    // The reader lives on the heap from the start because the bus handlers below keep its raw
    // address, which stays the same when the unique_ptr is returned.
    std::unique_ptr<KWinWindowReader> reader(new KWinWindowReader(bus, ownProcessID));
    // Read before the object is exported, so that the sender check in the handlers has a name to
    // compare with from the first call on.
    auto peer = bus.nameOwner(kwinService);
    if (!peer) {
        return std::unexpected(peer.error());
    }
    reader->m_kwinPeer = *peer;
    std::vector<bus::BusMethod> methods;
    for (const char* method :
         {"Ready", "Screens", "Window", "Active", "Closed", "Desktop", "Failed"}) {
        methods.push_back(
            {method, "s", "",
             [raw = reader.get(), name = std::string(method)](
                 bus::BusMessage& call, bus::BusMessage&) -> std::expected<void, BusError> {
                 // Only KWin's own connection speaks for KWin.
                 if (call.sender() != raw->m_kwinPeer) {
                     return std::unexpected(BusError{"org.freedesktop.DBus.Error.AccessDenied",
                                                     "only KWin reports windows"});
                 }
                 auto text = call.read<std::string>();
                 if (!text) {
                     return std::unexpected(text.error());
                 }
                 return raw->handlePush(name, std::get<0>(*text));
             }});
    }
    // Exported before the script is loaded: the script may report as soon as it runs, and its
    // calls need an object to arrive at.
    auto object = bus.exportObject({objectPath, interfaceName, std::move(methods), {}});
    if (!object) {
        return std::unexpected(object.error());
    }
    reader->m_object = std::move(*object);

    // A name of this connection's own, so that two Orvanes (or a test beside a running one)
    // never unload each other's script.
    const Json config{
        {"service", bus.uniqueName()}, {"path", objectPath}, {"interface", interfaceName}};
    // The config becomes the script's first line as a JavaScript object. The dump is compact (-1)
    // and escapes everything outside ASCII (true), so the file's encoding can't change it.
    auto script =
        KWinScript::start(bus, "orvane-reader-" + bus.uniqueName(),
                          "var orvane = " + config.dump(-1, ' ', true) + ";", scripts::reader);
    if (!script) {
        return std::unexpected(script.error());
    }
    reader->m_script = std::move(*script);
    // The deadline counts from here, after the script was loaded and started. It covers the whole
    // loop, not each wait: with 1000 ms and a wake-up after 300 ms that brought no report, the
    // next wait gets at most 700 ms.
    const auto until = Clock::now() + deadline;
    std::optional<std::string> failure;
    reader->m_onScriptError = [&failure](const std::string& text) { failure = text; };
    while (!reader->m_ready && !failure && Clock::now() < until) {
        if (auto waited = bus.wait(until - Clock::now()); !waited) {
            return std::unexpected(waited.error());
        }
        if (auto processed = bus.process(); !processed) {
            return std::unexpected(processed.error());
        }
    }
    // Tested before readiness, so a script that sent its report and then failed within the same
    // round of processing still counts as failed.
    if (failure) {
        return std::unexpected(
            BusError{bus::BusErrorName::failed, "Orvane's KWin script failed: " + *failure});
    }
    if (!reader->m_ready) {
        return std::unexpected(
            BusError{bus::BusErrorName::noReply, "Orvane's KWin script did not report in time"});
    }
    // The first handler writes to the local `failure`, which ends with this function, so it must
    // be replaced before the reader is handed out.
    reader->m_onScriptError = [](const std::string& text) {
        std::cerr << "orvane: Orvane's KWin script failed: " << text << "\n";
    };
    reader->follow();
    return reader;
}

KWinWindowReader::~KWinWindowReader() = default;

// Runs inside the bus's processing, for one report at a time. An error returned here goes back
// through the bus handler as the outcome of the script's call.
std::expected<void, BusError> KWinWindowReader::handlePush(const std::string& method,
                                                           const std::string& text) {
    // The text of "Failed" is a message and that of "Closed" a window id, so both are dealt with
    // before anything is parsed as JSON. A failure is stored only once the reader is ready; before
    // that, start() gets it through the handler and gives up.
    if (method == "Failed") {
        if (m_ready) {
            m_scriptFailure = text;
        }
        if (m_onScriptError) {
            m_onScriptError(text);
        }
        return {};
    }
    if (method == "Closed") {
        if (const auto known = m_numbers.find(text); known != m_numbers.end()) {
            // The window leaves the map, the order and the active mark together, because the
            // queries look up the numbers in `m_order` and `m_active` without checking that they
            // are still in the map.
            m_windows.erase(known->second);
            std::erase(m_order, known->second);
            if (m_active == known->second) {
                m_active.reset();
            }
        }
        return {};
    }
    const std::optional<Json> json = parsedJson(text);
    if (!json) {
        return std::unexpected(malformed("no JSON"));
    }
    // Shared by "Active" and the first report. JSON null means that no window is active.
    const auto activeFrom = [&](const Json& value) -> std::expected<void, BusError> {
        if (value.is_null()) {
            m_active.reset();
            if (m_onChange && m_ready) {
                m_onChange(true, std::nullopt, m_desktop);
            }
            return {};
        }
        auto window = windowFrom(value);
        if (!window) {
            return std::unexpected(malformed(window.error()));
        }
        const std::uint32_t number = updated(std::move(*window));
        m_active = number;
        // Moves the window to the front without listing it twice: with the order 1, 2, 3,
        // activating 3 gives 3, 1, 2.
        std::erase(m_order, number);
        m_order.insert(m_order.begin(), number);
        const auto process = m_windows[number].window.processID;
        if (process) {
            activated(*process);
        }
        // The listener gets 0 for an active window whose process is unknown, and none when no
        // window is active at all, so the two cases stay distinct.
        if (m_onChange && m_ready) {
            m_onChange(true, process.value_or(0), m_desktop);
        }
        return {};
    };
    if (method == "Desktop") {
        if (!json->is_number_integer()) {
            return std::unexpected(malformed("a desktop that is not a number"));
        }
        m_desktop = json->get<int>();
        if (m_onChange) {
            // The first argument is false for a change of desktop and true for a change of the
            // active window.
            m_onChange(false, std::nullopt, m_desktop);
        }
        return {};
    }
    if (method == "Ready") {
        if (!json->is_object() || !json->contains("screens") || !json->contains("windows") ||
            !(*json)["windows"].is_array() || !json->contains("active")) {
            return std::unexpected(malformed("an incomplete first report"));
        }
        auto screens = screensFrom((*json)["screens"]);
        if (!screens) {
            return std::unexpected(malformed(screens.error()));
        }
        m_monitors = std::move(*screens);
        for (const auto& entry : (*json)["windows"]) {
            auto window = windowFrom(entry);
            if (!window) {
                return std::unexpected(malformed(window.error()));
            }
            // Windows get their numbers and places in the order of the report; the active one is
            // moved to the front afterwards, which is why "active" is read last.
            static_cast<void>(updated(std::move(*window)));
        }
        if (json->contains("desktop") && (*json)["desktop"].is_number_integer()) {
            m_desktop = (*json)["desktop"].get<int>();
        }
        auto active = activeFrom((*json)["active"]);
        // Set only after the active window was taken in, so that the first report fills the cache
        // without calling the change listener.
        m_ready = true;
        return active;
    }
    if (method == "Screens") {
        auto screens = screensFrom(*json);
        if (!screens) {
            return std::unexpected(malformed(screens.error()));
        }
        m_monitors = std::move(*screens);
        return {};
    }
    if (method == "Window") {
        auto window = windowFrom(*json);
        if (!window) {
            return std::unexpected(malformed(window.error()));
        }
        static_cast<void>(updated(std::move(*window)));
        return {};
    }
    // Active
    return activeFrom(*json);
}

std::uint32_t KWinWindowReader::updated(KWinWindow window) {
    // A known id keeps its number and its place in the order; a new one takes the next number and
    // goes to the back. Reports for A, B and A again use two numbers, and the third only replaces
    // A's data.
    const auto [known, added] = m_numbers.try_emplace(window.id, m_nextNumber);
    if (added) {
        ++m_nextNumber;
        m_order.push_back(known->second);
    }
    window.window.id = known->second;
    m_windows[known->second] = std::move(window);
    return known->second;
}

void KWinWindowReader::takePushes() {
    // When the bus is gone, what the cache holds is all there is.
    static_cast<void>(m_bus.process());
}

std::optional<std::vector<DesktopWindow>> KWinWindowReader::windows() {
    takePushes();
    std::vector<DesktopWindow> listed;
    // The most recently activated window comes first; windows not activated since they were
    // reported follow in the order they came.
    for (const std::uint32_t number : m_order) {
        listed.push_back(m_windows[number].window);
    }
    return listed;
}

std::optional<DesktopWindow> KWinWindowReader::readWindow(std::uint32_t id) {
    const auto known = m_windows.find(id);
    if (known == m_windows.end()) {
        return std::nullopt;
    }
    // A copy, because reports taken in below may erase the entry that `known` points to.
    const std::string kwinId = known->second.id;
    auto frame = windowFrame(m_bus, kwinId);
    // A push that came in while the call waited (the window closed, say) is taken in first.
    takePushes();
    // Looked up afresh for the same reason. The new frame is also written to the cache, so later
    // lists show it too.
    const auto still = m_windows.find(id);
    if (!frame || !*frame || still == m_windows.end()) {
        return std::nullopt;
    }
    still->second.window.frame = **frame;
    return still->second.window;
}

std::vector<DesktopMonitor> KWinWindowReader::monitors() {
    takePushes();
    return m_monitors;
}

std::optional<std::int32_t> KWinWindowReader::activeProcess() {
    takePushes();
    if (!m_active) {
        return std::nullopt;
    }
    // None here as well when the active window's process is unknown.
    return m_windows[*m_active].window.processID;
}

std::optional<std::string> KWinWindowReader::takeScriptFailure() {
    takePushes();
    // The exchange clears the failure, so each one is told once; of several since the last call,
    // only the latest is kept.
    return std::exchange(m_scriptFailure, std::nullopt);
}

// Takes in no waiting reports, unlike the queries above, so it answers from the cache as it
// stands.
std::optional<std::string> KWinWindowReader::kwinId(std::uint32_t number) const {
    const auto known = m_windows.find(number);
    return known == m_windows.end() ? std::nullopt : std::optional(known->second.id);
}

}  // namespace orvane::kwin
