// KGlobalAccelKeyRegistrar.h: global shortcuts on KDE Plasma through KDE's global-shortcut
// service (org.kde.kglobalaccel), so that they show, and can be changed, in System Settings.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "WindowSystem/bus/BusConnection.h"
#include "model/KeyBinding.h"
#include "model/KeyRegistrar.h"

namespace orvane::kwin {

// The key of `keys` as KDE's service numbers keys (Qt's key codes with Qt's modifier bits, the
// service's wire format): the physical key's X keycode (KeyCodes), its keysym in the active
// layout by `keysymOf`, that keysym as a Qt key. None when the key is not in the table, gives
// no keysym, or its keysym has no Qt key.
[[nodiscard]] std::optional<std::int32_t> serviceKey(
    const KeyCombination& keys,
    const std::function<std::optional<std::uint32_t>(std::uint32_t)>& keysymOf);

// Registers each command as an action of the component "orvane" ("Orvane" in System Settings'
// Shortcuts page) and gives it its combination, Orvane's choice winning over one saved in the
// service. The rules are the other back ends': bindings are registered in order; a combination
// the service gives to another component (it answers with no key) or that an earlier binding
// holds is `alreadyInUse`, and the holder's name is kept (holder()); a key without a service
// key is `failed` (EINVAL); while the service is not on the bus every command is `failed`
// (ENOTCONN), and the next registration tries again. An action no binding names any more is
// taken off the service. A press (globalShortcutPressed) calls onPress with its command; a
// change made in System Settings (yourShortcutGotChanged) calls onServiceChange.
//
// Main thread only; presses arrive while the bus is processed (see BusConnection). Destroying
// the registrar marks its actions inactive, as KDE's own applications do when they quit: they
// stay listed, and fire again at the next start. REQUIRES: `bus` outlives the registrar.
class KGlobalAccelKeyRegistrar final : public KeyRegistrar {
public:
    // The keysym a physical key (X keycode) gives in the active layout, none when it gives none.
    using KeysymOf = std::function<std::optional<std::uint32_t>(std::uint32_t xKeycode)>;
    // The name System Settings shows for a command's action.
    using ActionName = std::function<std::string(const KeyCommand&)>;
    // The service's new keys for a command (none: the user removed its shortcut).
    using ServiceChange = std::function<void(const KeyCommand&, std::vector<std::int32_t> keys)>;

    // Subscribes to the service's signals. An error when the bus refuses the subscriptions.
    [[nodiscard]] static std::expected<std::unique_ptr<KGlobalAccelKeyRegistrar>, bus::BusError>
    open(bus::BusConnection& bus, KeysymOf keysymOf);
    ~KGlobalAccelKeyRegistrar() override;
    KGlobalAccelKeyRegistrar(const KGlobalAccelKeyRegistrar&) = delete;
    KGlobalAccelKeyRegistrar& operator=(const KGlobalAccelKeyRegistrar&) = delete;

    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    [[nodiscard]] const PressHandler& onPress() const override { return m_onPress; }
    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) override;

    // Names the actions from now on, and renames those registered already.
    void setActionName(ActionName name);
    void setOnServiceChange(ServiceChange handler) { m_onServiceChange = std::move(handler); }

    // The name of the component that holds the combination refused to `command` at the last
    // registration, as the service names it ("KWin"); none when the service named none.
    [[nodiscard]] std::optional<std::string> holder(const KeyCommand& command) const;

    // The service's name for a command's action ("layout-<id>", "grid", "undo", "panel").
    [[nodiscard]] static std::string actionUniqueName(const KeyCommand& command);

private:
    KGlobalAccelKeyRegistrar(bus::BusConnection& bus, KeysymOf keysymOf)
        : m_bus(bus), m_keysymOf(std::move(keysymOf)) {}

    [[nodiscard]] std::vector<std::string> actionId(const KeyCommand& command) const;
    [[nodiscard]] std::optional<std::string> holderOf(std::int32_t key);
    void handlePressed(bus::BusMessage& signal);
    void handleChanged(bus::BusMessage& signal);

    bus::BusConnection& m_bus;
    KeysymOf m_keysymOf;
    ActionName m_actionName;
    PressHandler m_onPress;
    ServiceChange m_onServiceChange;
    bus::BusSlot m_pressed;
    bus::BusSlot m_changed;
    // The registered actions by their unique names.
    std::map<std::string, KeyCommand> m_actions;
    std::unordered_map<KeyCommand, std::string> m_holders;
};

}  // namespace orvane::kwin
