// KGlobalAccelKeyRegistrar.cpp: doRegister and setShortcut on org.kde.kglobalaccel, the
// component's globalShortcutPressed signal, and Qt's key numbering for the service's wire format.
#include "WindowSystem/kwin/KGlobalAccelKeyRegistrar.h"

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "WindowSystem/KeyCodes.h"

namespace orvane::kwin {
namespace {

using bus::BusError;

constexpr const char* service = "org.kde.kglobalaccel";
constexpr const char* component = "orvane";
constexpr const char* componentFriendly = "Orvane";
// The component's object: "/component/" and its unique name.
constexpr const char* componentPath = "/component/orvane";

const bus::BusMethodAddress accel(const char* member) {
    return {service, "/kglobalaccel", "org.kde.KGlobalAccel", member};
}

// setShortcut's flags: SetPresent (the action is live now) and NoAutoloading (the keys given
// win over those saved in the service's configuration: Orvane's layout file is the record).
constexpr std::uint32_t setPresent = 2;
constexpr std::uint32_t noAutoloading = 4;

// Qt's modifier bits and the keys that are not characters (Qt::Key).
constexpr std::int32_t qtShift = 0x02000000;
constexpr std::int32_t qtControl = 0x04000000;
constexpr std::int32_t qtAlt = 0x08000000;
constexpr std::int32_t qtMeta = 0x10000000;

struct SpecialKey {
    std::uint32_t keysym;
    std::int32_t qtKey;
};

constexpr SpecialKey specialKeys[] = {
    {0xff1b, 0x01000000},  // Escape
    {0xff09, 0x01000001},  // Tab
    {0xff08, 0x01000003},  // BackSpace
    {0xff0d, 0x01000004},  // Return
    {0xff8d, 0x01000005},  // KP_Enter: Qt's Enter
    {0xffff, 0x01000007},  // Delete
    {0xff50, 0x01000010},  // Home
    {0xff57, 0x01000011},  // End
    {0xff51, 0x01000012},  // Left
    {0xff52, 0x01000013},  // Up
    {0xff53, 0x01000014},  // Right
    {0xff54, 0x01000015},  // Down
    {0xff55, 0x01000016},  // Prior: Page Up
    {0xff56, 0x01000017},  // Next: Page Down
};

// The Qt key of an X keysym: characters of Latin-1 as their (capital) code, F1 to F35, and the
// keys above; none for others.
std::optional<std::int32_t> qtKey(std::uint32_t keysym) {
    if (keysym >= 'a' && keysym <= 'z') {
        return static_cast<std::int32_t>(keysym - 'a' + 'A');
    }
    // Latin-1 small letters à…þ (not ÷) are Qt keys of their capitals.
    if (keysym >= 0xe0 && keysym <= 0xfe && keysym != 0xf7) {
        return static_cast<std::int32_t>(keysym - 0x20);
    }
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        return static_cast<std::int32_t>(keysym);
    }
    if (keysym >= 0xffbe && keysym <= 0xffe0) {  // F1 … F35
        return static_cast<std::int32_t>(0x01000030 + (keysym - 0xffbe));
    }
    for (const auto& special : specialKeys) {
        if (special.keysym == keysym) {
            return special.qtKey;
        }
    }
    return std::nullopt;
}

// The X keysym of a Qt key, the reverse of qtKey: a letter as its small letter, as the key's
// first level gives it.
std::optional<std::uint32_t> keysymOfQtKey(std::int32_t key) {
    if (key >= 'A' && key <= 'Z') {
        return static_cast<std::uint32_t>(key - 'A' + 'a');
    }
    if (key >= 0xc0 && key <= 0xde && key != 0xd7) {
        return static_cast<std::uint32_t>(key + 0x20);
    }
    if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff)) {
        return static_cast<std::uint32_t>(key);
    }
    if (key >= 0x01000030 && key <= 0x01000052) {  // F1 … F35
        return static_cast<std::uint32_t>(0xffbe + (key - 0x01000030));
    }
    for (const auto& special : specialKeys) {
        if (special.qtKey == key) {
            return special.keysym;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyCombination> combinationOf(
    std::int32_t serviceKey,
    const std::function<std::optional<std::uint32_t>(std::uint32_t)>& keycodeOf) {
    constexpr std::int32_t modifierBits = qtShift | qtControl | qtAlt | qtMeta;
    const auto keysym = keysymOfQtKey(serviceKey & ~modifierBits);
    const auto xKeycode = keysym ? keycodeOf(*keysym) : std::nullopt;
    const auto keyCode = xKeycode ? KeyCodes::keyCode(*xKeycode) : std::nullopt;
    if (!keyCode) {
        return std::nullopt;
    }
    using M = KeyCombination::Modifiers;
    M modifiers;
    const auto add = [&](std::int32_t bit, M modifier) {
        if ((serviceKey & bit) != 0) {
            modifiers.insert(modifier);
        }
    };
    add(qtShift, M::shift());
    add(qtControl, M::control());
    add(qtAlt, M::option());
    add(qtMeta, M::command());
    return KeyCombination{*keyCode, modifiers};
}

std::optional<std::int32_t> serviceKey(
    const KeyCombination& keys,
    const std::function<std::optional<std::uint32_t>(std::uint32_t)>& keysymOf) {
    const auto xKeycode = KeyCodes::xKeycode(keys.keyCode);
    const auto keysym = xKeycode ? keysymOf(*xKeycode) : std::nullopt;
    const auto key = keysym ? qtKey(*keysym) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    using M = KeyCombination::Modifiers;
    std::int32_t modifiers = 0;
    modifiers |= keys.modifiers.contains(M::shift()) ? qtShift : 0;
    modifiers |= keys.modifiers.contains(M::control()) ? qtControl : 0;
    modifiers |= keys.modifiers.contains(M::option()) ? qtAlt : 0;
    modifiers |= keys.modifiers.contains(M::command()) ? qtMeta : 0;
    return *key | modifiers;
}

std::expected<std::unique_ptr<KGlobalAccelKeyRegistrar>, BusError> KGlobalAccelKeyRegistrar::open(
    bus::BusConnection& bus, KeysymOf keysymOf, KeycodeOf keycodeOf) {
    std::unique_ptr<KGlobalAccelKeyRegistrar> registrar(
        new KGlobalAccelKeyRegistrar(bus, std::move(keysymOf), std::move(keycodeOf)));
    auto pressed = bus.subscribe(
        {service, componentPath, "org.kde.kglobalaccel.Component", "globalShortcutPressed"},
        [raw = registrar.get()](bus::BusMessage& signal) { raw->handlePressed(signal); });
    if (!pressed) {
        return std::unexpected(pressed.error());
    }
    registrar->m_pressed = std::move(*pressed);
    auto changed = bus.subscribe(
        {service, "/kglobalaccel", "org.kde.KGlobalAccel", "yourShortcutsChanged"},
        [raw = registrar.get()](bus::BusMessage& signal) { raw->handleChanged(signal); });
    if (!changed) {
        return std::unexpected(changed.error());
    }
    registrar->m_changed = std::move(*changed);
    return registrar;
}

KGlobalAccelKeyRegistrar::~KGlobalAccelKeyRegistrar() {
    for (const auto& [name, command] : m_actions) {
        static_cast<void>(m_bus.call(accel("setInactive"), bus::BusConnection::defaultDeadline,
                                     actionId(command)));
    }
}

void KGlobalAccelKeyRegistrar::setActionName(ActionName name) {
    m_actionName = std::move(name);
    // Registering an action again gives it the friendly name of the call.
    for (const auto& [unique, command] : m_actions) {
        static_cast<void>(m_bus.call(accel("doRegister"), bus::BusConnection::defaultDeadline,
                                     actionId(command)));
    }
}

std::string KGlobalAccelKeyRegistrar::actionUniqueName(const KeyCommand& command) {
    if (const Uuid* id = command.layoutId()) {
        return "layout-" + id->string();
    }
    if (std::holds_alternative<KeyCommand::OpenGrid>(command.value)) {
        return "grid";
    }
    return std::holds_alternative<KeyCommand::OpenPanel>(command.value) ? "panel" : "undo";
}

std::vector<std::string> KGlobalAccelKeyRegistrar::actionId(const KeyCommand& command) const {
    // [component, action, component's friendly name, action's friendly name]
    return {component, actionUniqueName(command), componentFriendly,
            m_actionName ? m_actionName(command) : actionUniqueName(command)};
}

std::string KGlobalAccelKeyRegistrar::holderOf(std::int32_t key) {
    using Info = std::tuple<std::string, std::string, std::string, std::string, std::string,
                            std::string, std::vector<std::int32_t>, std::vector<std::int32_t>>;
    auto reply =
        m_bus.call(accel("getGlobalShortcutsByKey"), bus::BusConnection::defaultDeadline, key);
    auto holders = reply ? reply->read<std::vector<Info>>() : std::unexpected(reply.error());
    if (!holders) {
        return {};
    }
    // Each entry: the action's unique and friendly names, the component's, the context's.
    for (const auto& info : std::get<0>(*holders)) {
        if (std::get<2>(info) != component) {
            return std::get<3>(info).empty() ? std::get<2>(info) : std::get<3>(info);
        }
    }
    return {};
}

std::unordered_map<KeyCommand, KeyRegistrationError> KGlobalAccelKeyRegistrar::registerBindings(
    const std::vector<KeyBinding>& bindings) {
    std::unordered_map<KeyCommand, KeyRegistrationError> result;
    if (!m_bus.nameOwner(service)) {
        for (const KeyBinding& binding : bindings) {
            result.insert_or_assign(binding.command, KeyRegistrationError::failed(ENOTCONN));
        }
        return result;
    }
    std::map<std::string, KeyCommand> registered;
    std::vector<std::int32_t> held;
    for (const KeyBinding& binding : bindings) {
        const auto action = actionId(binding.command);
        const auto key = serviceKey(binding.keys, m_keysymOf);
        if (!key) {
            result.insert_or_assign(binding.command, KeyRegistrationError::failed(EINVAL));
            continue;
        }
        if (std::ranges::find(held, *key) != held.end()) {
            result.insert_or_assign(binding.command, KeyRegistrationError::alreadyInUse());
            continue;
        }
        auto done = m_bus.call(accel("doRegister"), bus::BusConnection::defaultDeadline, action);
        auto set =
            done ? m_bus.call(accel("setShortcut"), bus::BusConnection::defaultDeadline, action,
                              std::vector<std::int32_t>{*key}, setPresent | noAutoloading)
                 : std::unexpected(done.error());
        auto keys = set ? set->read<std::vector<std::int32_t>>() : std::unexpected(set.error());
        if (!keys) {
            result.insert_or_assign(binding.command, KeyRegistrationError::failed(EIO));
            continue;
        }
        registered.insert_or_assign(action[1], binding.command);
        // The service gives back the keys it set: a key another component holds comes back
        // as none (0) or not at all.
        const auto& given = std::get<0>(*keys);
        if (given.empty() || given.front() != *key) {
            result.insert_or_assign(binding.command,
                                    KeyRegistrationError::alreadyInUse(holderOf(*key)));
            continue;
        }
        held.push_back(*key);
    }
    for (const auto& [name, command] : m_actions) {
        if (!registered.contains(name)) {
            static_cast<void>(m_bus.call(accel("unRegister"), bus::BusConnection::defaultDeadline,
                                         actionId(command)));
        }
    }
    m_actions = std::move(registered);
    return result;
}

void KGlobalAccelKeyRegistrar::handlePressed(bus::BusMessage& signal) {
    auto args = signal.read<std::string, std::string, std::int64_t>();
    if (!args || std::get<0>(*args) != component) {
        return;
    }
    const auto found = m_actions.find(std::get<1>(*args));
    if (found == m_actions.end() || !m_onPress) {
        return;
    }
    // Copies, so that the handler may replace onPress or re-register while it runs.
    const KeyCommand command = found->second;
    const PressHandler handler = m_onPress;
    handler(command);
}

void KGlobalAccelKeyRegistrar::handleChanged(bus::BusMessage& signal) {
    // The action and its key sequences, each up to four keys pressed one after another, 0 for
    // none.
    using Sequence = std::tuple<std::vector<std::int32_t>>;
    auto args = signal.read<std::vector<std::string>, std::vector<Sequence>>();
    if (!args || std::get<0>(*args).size() < 2 || std::get<0>(*args)[0] != component) {
        return;
    }
    const auto found = m_actions.find(std::get<0>(*args)[1]);
    if (found == m_actions.end() || !m_onServiceChange) {
        return;
    }
    const KeyCommand command = found->second;
    const ServiceChange handler = m_onServiceChange;
    std::vector<std::int32_t> keys;
    for (const auto& [sequence] : std::get<1>(*args)) {
        std::ranges::copy_if(sequence, std::back_inserter(keys),
                             [](std::int32_t key) { return key != 0; });
        if (!keys.empty()) {
            break;
        }
    }
    if (keys.empty()) {
        handler(command, std::nullopt);
        return;
    }
    // Orvane's shortcuts are single combinations: a sequence of several, or a key Orvane cannot
    // record (one its key table lacks), is not taken, and the next registration gives the
    // service Orvane's own again.
    const auto combination =
        keys.size() == 1 ? combinationOf(keys.front(), m_keycodeOf) : std::nullopt;
    if (combination) {
        handler(command, *combination);
    }
}

}  // namespace orvane::kwin
