// KWinWindowReader.cpp: the cache the resident script fills over the bus, and getWindowInfo for
// windows read again.
#include "WindowSystem/kwin/KWinWindowReader.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "WindowSystem/JsonText.h"
#include "WindowSystem/kwin/KWinScripts.h"

namespace orvane::kwin {
namespace {

using bus::BusError;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

BusError malformed(const std::string& what) {
    return BusError{bus::BusErrorName::invalidArgs, "the KWin script sent " + what};
}

}  // namespace

std::expected<std::unique_ptr<KWinWindowReader>, BusError> KWinWindowReader::start(
    bus::BusConnection& bus, std::int32_t ownProcessID, std::chrono::milliseconds deadline) {
    std::unique_ptr<KWinWindowReader> reader(new KWinWindowReader(bus, ownProcessID));
    auto peer = bus.nameOwner(kwinService);
    if (!peer) {
        return std::unexpected(peer.error());
    }
    reader->m_kwinPeer = *peer;
    std::vector<bus::BusMethod> methods;
    for (const char* method : {"Ready", "Screens", "Active", "Closed", "Failed"}) {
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
    auto object = bus.exportObject({objectPath, interfaceName, std::move(methods), {}});
    if (!object) {
        return std::unexpected(object.error());
    }
    reader->m_object = std::move(*object);

    // A name of this connection's own, so that two Orvanes (or a test beside a running one)
    // never unload each other's script.
    const Json config{{"service", bus.uniqueName()},
                      {"path", objectPath},
                      {"interface", interfaceName}};
    auto script = KWinScript::start(bus, "orvane-reader-" + bus.uniqueName(),
                                    "var orvane = " + config.dump(-1, ' ', true) + ";",
                                    scripts::reader);
    if (!script) {
        return std::unexpected(script.error());
    }
    reader->m_script = std::move(*script);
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
    if (failure) {
        return std::unexpected(BusError{bus::BusErrorName::failed,
                                        "Orvane's KWin script failed: " + *failure});
    }
    if (!reader->m_ready) {
        return std::unexpected(BusError{bus::BusErrorName::noReply,
                                        "Orvane's KWin script did not report in time"});
    }
    reader->m_onScriptError = [](const std::string& text) {
        std::cerr << "orvane: Orvane's KWin script failed: " << text << "\n";
    };
    return reader;
}

KWinWindowReader::~KWinWindowReader() = default;

std::expected<void, BusError> KWinWindowReader::handlePush(const std::string& method,
                                                           const std::string& text) {
    if (method == "Failed") {
        if (m_onScriptError) {
            m_onScriptError(text);
        }
        return {};
    }
    if (method == "Closed") {
        std::erase_if(m_recent, [&](const KWinWindow& w) { return w.id == text; });
        if (m_active && m_active->id == text) {
            m_active.reset();
        }
        return {};
    }
    const std::optional<Json> json = parsedJson(text);
    if (!json) {
        return std::unexpected(malformed("no JSON"));
    }
    if (method == "Ready") {
        if (!json->is_object() || !json->contains("screens") || !json->contains("active")) {
            return std::unexpected(malformed("an incomplete first report"));
        }
        auto screens = screensFrom((*json)["screens"]);
        auto active = windowFrom((*json)["active"]);
        if (!screens || !active) {
            return std::unexpected(malformed(!screens ? screens.error() : active.error()));
        }
        m_displays = std::move(*screens);
        activated(std::move(*active));
        m_ready = true;
        return {};
    }
    if (method == "Screens") {
        auto screens = screensFrom(*json);
        if (!screens) {
            return std::unexpected(malformed(screens.error()));
        }
        m_displays = std::move(*screens);
        return {};
    }
    // Active
    auto active = windowFrom(*json);
    if (!active) {
        return std::unexpected(malformed(active.error()));
    }
    activated(std::move(*active));
    return {};
}

void KWinWindowReader::activated(std::optional<KWinWindow> window) {
    m_active = window;
    if (window && window->normal && window->pid != m_own) {
        std::erase_if(m_recent, [&](const KWinWindow& w) { return w.id == window->id; });
        m_recent.insert(m_recent.begin(), *window);
    }
}

void KWinWindowReader::takePushes() {
    if (auto processed = m_bus.process(); !processed) {
        // The bus is gone: what the cache holds is all there is.
        return;
    }
}

std::vector<Display> KWinWindowReader::displays() {
    takePushes();
    return m_displays;
}

std::uint32_t KWinWindowReader::numberOf(const std::string& id) {
    const auto [it, added] = m_numbers.try_emplace(id, m_nextNumber);
    if (added) {
        ++m_nextNumber;
    }
    return it->second;
}

WindowSnapshot KWinWindowReader::snapshotOf(const KWinWindow& window) {
    const std::uint32_t number = numberOf(window.id);
    m_known[number] = window;
    return {number, window.pid, window.app, window.frame};
}

std::optional<WindowSnapshot> KWinWindowReader::frontmostWindow() {
    takePushes();
    if (!m_active || !m_active->normal) {
        return std::nullopt;
    }
    if (m_active->pid != m_own) {
        return snapshotOf(*m_active);
    }
    // One of Orvane's windows is active (the panel, the overlay): the window before it.
    for (const auto& recent : m_recent) {
        const std::uint32_t number = numberOf(recent.id);
        m_known[number] = recent;
        if (auto fresh = window(number)) {
            return fresh;
        }
    }
    return std::nullopt;
}

std::optional<WindowSnapshot> KWinWindowReader::window(std::uint32_t number) {
    const auto known = m_known.find(number);
    if (known == m_known.end()) {
        return std::nullopt;
    }
    auto frame = windowFrame(m_bus, known->second.id);
    // A push that came in while the call waited is taken in before the next answer.
    takePushes();
    if (!frame || !*frame) {
        return std::nullopt;
    }
    known->second.frame = **frame;
    return WindowSnapshot{number, known->second.pid, known->second.app, **frame};
}

std::optional<std::string> KWinWindowReader::kwinId(std::uint32_t number) const {
    const auto known = m_known.find(number);
    return known == m_known.end() ? std::nullopt : std::optional(known->second.id);
}

}  // namespace orvane::kwin
