// SwayKeyRegistrar.cpp: bindsym and unbindsym over RUN_COMMAND, binding events back as presses.
#include "WindowSystem/sway/SwayKeyRegistrar.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace orvane::sway {
namespace {

// The command every binding of Orvane runs: sway does nothing for it and reports it.
constexpr std::string_view commandPrefix = "nop orvane:";

// The folder of the configuration sway read: $XDG_CONFIG_HOME/sway or ~/.config/sway when it
// holds a config, else sway's system folder. Relative include patterns are taken from there.
std::filesystem::path configFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path user = configHome && *configHome ? std::filesystem::path(configHome)
                                       : home && *home ? std::filesystem::path(home) / ".config"
                                                       : std::filesystem::path();
    std::error_code ignored;
    if (!user.empty() && std::filesystem::exists(user / "sway" / "config", ignored)) {
        return user / "sway";
    }
    return "/etc/sway";
}

}  // namespace

std::expected<std::unique_ptr<SwayKeyRegistrar>, SystemError> SwayKeyRegistrar::open(
    std::string_view socketPath) {
    auto keys = SwayKeys::create();
    if (!keys) {
        return std::unexpected(SystemError{ENOENT, "XKB cannot compile a US keyboard layout"});
    }
    auto requests = SwayConnection::open(socketPath);
    if (!requests) {
        return std::unexpected(requests.error());
    }
    auto events = SwayConnection::subscribed(socketPath, {"binding", "workspace"});
    if (!events) {
        return std::unexpected(events.error());
    }
    return std::unique_ptr<SwayKeyRegistrar>(
        new SwayKeyRegistrar(std::move(*requests), std::move(*events), std::move(*keys)));
}

SwayKeyRegistrar::SwayKeyRegistrar(SwayConnection requests, SwayConnection events, SwayKeys keys)
    : m_requests(std::move(requests)), m_events(std::move(events)), m_keys(std::move(keys)) {}

SwayKeyRegistrar::~SwayKeyRegistrar() {
    releaseAll();
}

std::vector<SwayCombination> SwayKeyRegistrar::configured() {
    if (m_configured) {
        return *m_configured;
    }
    auto reply = m_requests.request(Request::getConfig);
    if (!reply || !reply->is_object() || !reply->contains("config") ||
        !(*reply)["config"].is_string()) {
        // Read again next time; what cannot be read is not taken for bound.
        return {};
    }
    const std::filesystem::path folder = configFolder();
    m_configured = configuredCombinations(
        (*reply)["config"].get<std::string>(),
        [&](const std::string& pattern) { return includedFiles(pattern, folder); });
    return *m_configured;
}

std::optional<std::int32_t> SwayKeyRegistrar::unavailable() {
    if (!m_requests.isOpen()) {
        return ENOTCONN;
    }
    return std::nullopt;
}

std::expected<void, SystemError> SwayKeyRegistrar::bind(const Live& live) {
    return m_requests.run("bindsym --no-repeat " + live.text + " " + std::string(commandPrefix) +
                          std::to_string(live.number));
}

std::expected<void, KeyRegistrationError> SwayKeyRegistrar::grab(const KeyCombination& keys) {
    const auto text = m_keys.bindsymText(keys);
    const auto combination = m_keys.combination(keys);
    if (!text || !combination) {
        return std::unexpected(KeyRegistrationError::failed(EINVAL));
    }
    const auto configuredKeys = configured();
    if (std::ranges::any_of(configuredKeys, [&](const SwayCombination& taken) {
            return sameKeys(taken, *combination);
        })) {
        return std::unexpected(KeyRegistrationError::alreadyInUse());
    }
    Live live{keys, *text, m_nextNumber++};
    if (auto bound = bind(live); !bound) {
        return std::unexpected(KeyRegistrationError::failed(bound.error().code));
    }
    m_live.push_back(std::move(live));
    return {};
}

void SwayKeyRegistrar::release(const KeyCombination& keys) {
    const auto found = std::ranges::find(m_live, keys, &Live::keys);
    if (found == m_live.end()) {
        return;
    }
    // After a reload sway has dropped it already and says so; either way it is gone.
    (void)m_requests.run("unbindsym --no-repeat " + found->text);
    m_live.erase(found);
}

void SwayKeyRegistrar::handleEvents() {
    for (const Event& event : m_events.takeEvents()) {
        if (!event.payload.is_object()) {
            continue;
        }
        if (event.type == EventType::workspace &&
            event.payload.value("change", std::string()) == "reload") {
            // sway has dropped every binding made at run time, and the configuration may bind
            // other keys now.
            m_configured.reset();
            std::erase_if(m_live, [&](const Live& live) {
                const auto combination = m_keys.combination(live.keys);
                const bool taken = std::ranges::any_of(configured(), [&](const SwayCombination& c) {
                    return sameKeys(c, *combination);
                });
                return taken || !bind(live);
            });
            continue;
        }
        if (event.type != EventType::binding) {
            continue;
        }
        const auto binding = event.payload.value("binding", nlohmann::json());
        const std::string command =
            binding.is_object() ? binding.value("command", std::string()) : std::string();
        if (!command.starts_with(commandPrefix)) {
            continue;
        }
        const std::string number = command.substr(commandPrefix.size());
        const auto live = std::ranges::find_if(
            m_live, [&](const Live& l) { return std::to_string(l.number) == number; });
        if (live != m_live.end()) {
            // A copy: the handler may register again, which replaces the list.
            const KeyCombination keys = live->keys;
            pressed(keys);
        }
    }
}

}  // namespace orvane::sway
