// SwayKeyRegistrar.cpp: bindsym and unbindsym over RUN_COMMAND, binding events back as commands.
#include "WindowSystem/sway/SwayKeyRegistrar.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ranges>

namespace orvane::sway {
namespace {

// The command every binding of Orvane runs: sway does nothing for it and reports it.
constexpr std::string_view commandPrefix = "nop orvane:";

// The folder of the configuration sway read: $XDG_CONFIG_HOME/sway, ~/.config/sway, else
// sway's system folder. Relative include patterns are taken from there.
std::filesystem::path configFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path user = configHome && *configHome ? std::filesystem::path(configHome)
                                 : home && *home           ? std::filesystem::path(home) / ".config"
                                                           : std::filesystem::path();
    if (!user.empty() && std::filesystem::exists(user / "sway" / "config")) {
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
    auto events = SwayConnection::open(socketPath);
    if (!events) {
        return std::unexpected(events.error());
    }
    if (auto subscribed = events->subscribe({"binding", "workspace"}); !subscribed) {
        return std::unexpected(subscribed.error());
    }
    return std::unique_ptr<SwayKeyRegistrar>(
        new SwayKeyRegistrar(std::move(*requests), std::move(*events), std::move(*keys)));
}

SwayKeyRegistrar::SwayKeyRegistrar(SwayConnection requests, SwayConnection events, SwayKeys keys)
    : m_requests(std::move(requests)),
      m_events(std::move(events)),
      m_keys(std::move(keys)),
      m_mainThread(std::this_thread::get_id()) {}

SwayKeyRegistrar::~SwayKeyRegistrar() {
    unbindAll();
}

std::vector<SwayCombination> SwayKeyRegistrar::configured() {
    auto reply = m_requests.request(Request::getConfig);
    if (!reply || !reply->is_object() || !reply->contains("config") ||
        !(*reply)["config"].is_string()) {
        return {};
    }
    const std::filesystem::path folder = configFolder();
    return configuredCombinations(
        (*reply)["config"].get<std::string>(),
        [&](const std::string& pattern) { return includedFiles(pattern, folder); });
}

void SwayKeyRegistrar::unbindAll() {
    std::string commands;
    for (const Live& live : m_live) {
        commands +=
            (commands.empty() ? "" : "; ") + std::string("unbindsym --no-repeat ") + live.keys;
    }
    m_live.clear();
    if (!commands.empty()) {
        // After a reload sway has dropped them already and says so; either way they are gone.
        (void)m_requests.run(commands);
    }
}

std::unordered_map<KeyCommand, KeyRegistrationError> SwayKeyRegistrar::bind(
    const std::vector<KeyBinding>& bindings) {
    std::unordered_map<KeyCommand, KeyRegistrationError> failures;
    if (bindings.empty()) {
        return failures;
    }
    const std::vector<SwayCombination> taken = configured();
    std::vector<SwayCombination> ours;
    for (const KeyBinding& binding : bindings) {
        const auto text = m_keys.bindsymText(binding.keys);
        const auto combination = m_keys.combination(binding.keys);
        if (!text || !combination) {
            failures.insert_or_assign(binding.command, KeyRegistrationError::failed(EINVAL));
            continue;
        }
        const auto same = [&](const SwayCombination& other) {
            return sameKeys(other, *combination);
        };
        if (std::ranges::any_of(taken, same) || std::ranges::any_of(ours, same)) {
            failures.insert_or_assign(binding.command, KeyRegistrationError::alreadyInUse());
            continue;
        }
        const std::uint64_t number = m_nextNumber++;
        const std::string command = "bindsym --no-repeat " + *text + " " +
                                    std::string(commandPrefix) + std::to_string(number);
        if (auto bound = m_requests.run(command); !bound) {
            failures.insert_or_assign(binding.command,
                                      KeyRegistrationError::failed(bound.error().code));
            continue;
        }
        ours.push_back(*combination);
        m_live.push_back({*text, number, binding.command});
    }
    return failures;
}

std::unordered_map<KeyCommand, KeyRegistrationError> SwayKeyRegistrar::registerBindings(
    const std::vector<KeyBinding>& bindings) {
    unbindAll();
    m_bindings = bindings;
    return bind(bindings);
}

void SwayKeyRegistrar::handleEvents() {
    if (std::this_thread::get_id() != m_mainThread) {
        std::fputs("orvane: sway's key events were read off the main thread\n", stderr);
        std::abort();
    }
    for (const Event& event : m_events.takeEvents()) {
        if (!event.payload.is_object()) {
            continue;
        }
        if (event.type == EventType::workspace && event.payload.value("change", "") == "reload") {
            // sway has dropped every binding made at run time.
            m_live.clear();
            (void)bind(m_bindings);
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
        if (live != m_live.end() && m_onPress) {
            // Copies, so that the handler may replace onPress or register again while it runs.
            const KeyCommand pressed = live->command;
            const PressHandler handler = m_onPress;
            handler(pressed);
        }
    }
}

}  // namespace orvane::sway
