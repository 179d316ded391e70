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

// The combination of a key in the service's numbering, the reverse of serviceKey: its keysym,
// the physical key that gives it in the active layout by `keycodeOf` (X keycode), that key in
// the table (KeyCodes). None when a step finds nothing.
[[nodiscard]] std::optional<KeyCombination> combinationOf(
    std::int32_t serviceKey,
    const std::function<std::optional<std::uint32_t>(std::uint32_t)>& keycodeOf);

// Registers each command as an action of the component "orvane" ("Orvane" in System Settings'
// Shortcuts page) and gives it its combination, Orvane's choice winning over one saved in the
// service. The rules are the other back ends': bindings are registered in order; a combination
// the service gives to another component (it answers with no key) or that an earlier binding
// holds is `alreadyInUse`, with the holder's name as the service gives it ("KWin"; empty when
// it names none or an earlier binding holds the combination); a key without a service
// key is `failed` (EINVAL); while the service is not on the bus every command is `failed`
// (ENOTCONN), and the next registration tries again. An action no binding names any more is
// taken off the service. A press (globalShortcutPressed) calls onPress with its command; a
// change made in System Settings (yourShortcutsChanged) calls onServiceChange with the new
// combination, none when the shortcut was removed there (a key sequence of several keys, or a
// key the table lacks, is ignored).
//
// Main thread only; presses arrive while the bus is processed (see BusConnection). Destroying
// the registrar marks its actions inactive, as KDE's own applications do when they quit: they
// stay listed, and fire again at the next start. REQUIRES: `bus` outlives the registrar.
class KGlobalAccelKeyRegistrar final : public KeyRegistrar {
public:
    // The keysym a physical key (X keycode) gives in the active layout, none when it gives none.
    using KeysymOf = std::function<std::optional<std::uint32_t>(std::uint32_t xKeycode)>;
    // The physical key (X keycode) that gives a keysym in the active layout, none when none does.
    using KeycodeOf = std::function<std::optional<std::uint32_t>(std::uint32_t keysym)>;
    // The name System Settings shows for a command's action.
    using ActionName = std::function<std::string(const KeyCommand&)>;
    // A command's new combination as the user set it in the service (none: removed there).
    using ServiceChange =
        std::function<void(const KeyCommand&, const std::optional<KeyCombination>& keys)>;

    // Subscribes to the service's signals. An error when the bus refuses the subscriptions.
    [[nodiscard]] static std::expected<std::unique_ptr<KGlobalAccelKeyRegistrar>, bus::BusError>
    open(bus::BusConnection& bus, KeysymOf keysymOf, KeycodeOf keycodeOf);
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

    // The service's name for a command's action ("layout-<id>", "grid", "undo", "panel").
    [[nodiscard]] static std::string actionUniqueName(const KeyCommand& command);

private:
    KGlobalAccelKeyRegistrar(bus::BusConnection& bus, KeysymOf keysymOf, KeycodeOf keycodeOf)
        : m_bus(bus), m_keysymOf(std::move(keysymOf)), m_keycodeOf(std::move(keycodeOf)) {}

    [[nodiscard]] std::vector<std::string> actionId(const KeyCommand& command) const;
    // The friendly name of the other component holding `key`; empty when the service names none.
    [[nodiscard]] std::string holderOf(std::int32_t key);
    void handlePressed(bus::BusMessage& signal);
    void handleChanged(bus::BusMessage& signal);

    bus::BusConnection& m_bus;
    KeysymOf m_keysymOf;
    KeycodeOf m_keycodeOf;
    ActionName m_actionName;
    PressHandler m_onPress;
    ServiceChange m_onServiceChange;
    bus::BusSlot m_pressed;
    bus::BusSlot m_changed;
    // The registered actions by their unique names.
    std::map<std::string, KeyCommand> m_actions;
};

}  // namespace orvane::kwin
