// KeyNames.cpp: combinations from key events and their names, through the
// key-code table and the keyboard layout in use.
#include "app/texts/KeyNames.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "WindowSystem/KeyCodes.h"
#include "WindowSystem/x11/KeyboardLayout.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/X11Native.h"
#include "app/texts/Localization.h"

namespace orvane::KeyNames {

namespace {

// Turns Qt key events into combinations of a virtual key code and modifiers, and turns
// combinations, commands and conflicts into the text shown for them. An event passes through
// keyCode and modifiers into combination, which drops what cannot be a shortcut; in the other
// direction name joins modifierNames and keyName, and text uses it for conflicts. Both directions
// may consult one cached keyboard layout, which is created on first use and fed by the
// application's native events. Nothing here takes a lock, so the calls that reach the layout or
// the localized texts belong on the main thread.
struct NamedKey {
    std::uint16_t keyCode;
    // A glyph or a function key's name, or a localization key when it starts with
    // "key.".
    const char* text;
};

// Return, keypad enter, tab, delete, forward delete, escape, the arrows, home,
// end, page up and page down, the function keys, and space.
constexpr std::array<NamedKey, 35> namedKeys{{
    {49, "key.space"}, {36, "↩"},    {76, "⌤"},    {48, "⇥"},    {51, "⌫"},    {117, "⌦"},
    {53, "⎋"},         {123, "←"},   {124, "→"},   {126, "↑"},   {125, "↓"},   {115, "↖"},
    {119, "↘"},        {116, "⇞"},   {121, "⇟"},   {122, "F1"},  {120, "F2"},  {99, "F3"},
    {118, "F4"},       {96, "F5"},   {97, "F6"},   {98, "F7"},   {100, "F8"},  {101, "F9"},
    {109, "F10"},      {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"}, {113, "F15"},
    {106, "F16"},      {64, "F17"},  {79, "F18"},  {80, "F19"},  {90, "F20"},
}};

// The one keyboard layout of the process, read once and kept current: on X11 from the events of
// Qt's own connection (a keymap change, a switch of group), so that naming a key costs no round
// trip to the server; without an X server xkbcommon's default layout.
class KeyboardFollower final : public QAbstractNativeEventFilter {
public:
    KeyboardFollower() : m_cache(qtX11Connection()) {
        // The filter is installed only if the application object already exists, and this
        // constructor runs once per process. The first call that reaches keyboard() therefore has
        // to come after QCoreApplication is created for the layout to follow events.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->installNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // The type name decides what message points to: only under this name is it an xcb event,
        // so the check has to come before the cast.
        if (type == QByteArrayLiteral("xcb_generic_event_t")) {
            m_cache.handle(*static_cast<const xcb_generic_event_t*>(message));
        }
        return false;  // Qt needs the same events
    }

    x11::KeyboardLayoutCache& cache() { return m_cache; }

private:
    x11::KeyboardLayoutCache m_cache;
};

x11::KeyboardLayoutCache& keyboard() {
    // A function-local static is built on the first call, not at program load, so Qt's connection
    // is asked for only when a layout is first needed. There is one follower, hence one installed
    // filter and one cache for all callers.
    static KeyboardFollower follower;
    return follower.cache();
}

// The character the key types with no modifier on the current layout.
std::optional<QString> typedCharacter(std::uint16_t keyCode) {
    const std::optional<std::uint8_t> keycode = KeyCodes::xKeycode(keyCode);
    const x11::KeyboardLayout* layout = keyboard().layout();
    // Both are needed: the keycode says which key, the layout what it types. Without either the
    // caller falls back to the numeric name.
    if (!keycode || !layout) {
        return std::nullopt;
    }
    const std::optional<std::string> text = layout->typedCharacter(*keycode);
    if (!text) {
        return std::nullopt;
    }
    return QString::fromStdString(*text);
}

QString keyName(std::uint16_t keyCode) {
    // The table is searched before the layout, so a code listed there keeps its fixed name
    // whatever the layout types: 123 is "←" on every layout.
    const auto* named = std::find_if(namedKeys.begin(), namedKeys.end(),
                                     [&](const NamedKey& k) { return k.keyCode == keyCode; });
    if (named != namedKeys.end()) {
        const QString text = QString::fromUtf8(named->text);
        // Only entries with the "key." prefix are localization keys, so 49 is looked up in the
        // string table while 122 gives "F1" as it stands.
        return text.startsWith(QLatin1StringView("key.")) ? orvane::tr(named->text) : text;
    }
    if (const std::optional<QString> typed = typedCharacter(keyCode)) {
        return typed->toUpper();
    }
    // Reached when the code has no X keycode, no layout is available, or the layout gives no
    // character for the key.
    return QStringLiteral("#%1").arg(keyCode);
}

}  // namespace

KeyCombination::Modifiers modifiers(Qt::KeyboardModifiers flags) {
    KeyCombination::Modifiers held;
    const std::pair<Qt::KeyboardModifier, KeyCombination::Modifiers> pairs[] = {
        {Qt::ControlModifier, KeyCombination::Modifiers::control()},
        {Qt::AltModifier, KeyCombination::Modifiers::option()},
        {Qt::ShiftModifier, KeyCombination::Modifiers::shift()},
        {Qt::MetaModifier, KeyCombination::Modifiers::command()},
    };
    // Each flag is tested on its own, and flags without a pair are dropped: control, shift and
    // keypad together give control and shift.
    for (const auto& [flag, modifier] : pairs) {
        if (flags.testFlag(flag)) {
            held.insert(modifier);
        }
    }
    return held;
}

std::optional<std::uint16_t> keyCode(const QKeyEvent& event) {
    // A scan code settles the result: if the table has no code for it the answer is nullopt, and
    // the keysym is not tried as a second chance.
    if (event.nativeScanCode() != 0) {
        return KeyCodes::keyCode(event.nativeScanCode());
    }
    const x11::KeyboardLayout* layout = keyboard().layout();
    if (event.nativeVirtualKey() == 0 || !layout) {
        return std::nullopt;
    }
    // Goes backwards from the keysym to a key that gives it on the current layout, then through
    // the same table as a real scan code, so both paths yield codes of one kind.
    const std::optional<std::uint32_t> keycode = layout->keycodeGiving(event.nativeVirtualKey());
    return keycode ? KeyCodes::keyCode(*keycode) : std::nullopt;
}

void forgetKeyboardLayout() {
    // Works on the cache that naming and keyCode share. If nothing has used the layout yet, this
    // call creates the follower.
    keyboard().forget();
}

std::optional<KeyCombination> combination(std::uint16_t keyCode,
                                          KeyCombination::Modifiers modifiers) {
    const KeyCombination::Modifiers needed{KeyCombination::Modifiers::control(),
                                           KeyCombination::Modifiers::option(),
                                           KeyCombination::Modifiers::command()};
    // One of the three is enough. Shift alone intersects to nothing and is refused; shift with
    // option leaves option and passes, and the result below still carries both because the
    // original set is stored, not the intersection.
    if (modifiers.intersected(needed).isEmpty()) {
        return std::nullopt;
    }
    // Pressing a modifier while another is held also arrives as a key: control (59) with option
    // down would pass the check above, so the key itself is tested too.
    if (std::find(modifierKeys.begin(), modifierKeys.end(), keyCode) != modifierKeys.end()) {
        return std::nullopt;
    }
    return KeyCombination{keyCode, modifiers};
}

std::optional<KeyCombination> combination(const QKeyEvent& event) {
    const std::optional<std::uint16_t> code = keyCode(event);
    if (!code) {
        return std::nullopt;
    }
    return combination(*code, modifiers(event.modifiers()));
}

QString modifierNames(KeyCombination::Modifiers modifiers) {
    QString text;
    // The array fixes the order of the names, since the loop follows it and not the set. textKey
    // marks the keys because tr receives them through a variable.
    const std::pair<KeyCombination::Modifiers, const char*> ordered[] = {
        {KeyCombination::Modifiers::control(), textKey("key.control")},
        {KeyCombination::Modifiers::option(), textKey("key.option")},
        {KeyCombination::Modifiers::shift(), textKey("key.shift")},
        {KeyCombination::Modifiers::command(), textKey("key.command")},
    };
    for (const auto& [modifier, key] : ordered) {
        if (modifiers.contains(modifier)) {
            // The trailing plus is kept so that name can append the key directly: control and
            // shift give "Ctrl+Shift+" in English.
            text += orvane::tr(key) + QLatin1Char('+');
        }
    }
    return text;
}

QString name(const KeyCombination& keys) {
    return modifierNames(keys.modifiers) + keyName(keys.keyCode);
}

QString commandName(const KeyCommand& command, const LayoutStore& store) {
    return std::visit(
        [&store](const auto& c) -> QString {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, KeyCommand::RunLayout>) {
                const std::optional<WindowLayout> layout = store.layout(c.id);
                return layout ? QString::fromStdString(layout->name) : QString();
            } else if constexpr (std::is_same_v<C, KeyCommand::OpenGrid>) {
                return orvane::tr("grid.title");
            } else if constexpr (std::is_same_v<C, KeyCommand::Undo>) {
                return orvane::tr("undo.title");
            } else {
                // The assertion makes a new kind of command a compile error here, so it cannot
                // silently take the panel's title.
                static_assert(std::is_same_v<C, KeyCommand::OpenPanel>);
                return orvane::tr("panel.title");
            }
        },
        command.value);
}

QString text(const KeyConflict& conflict, const LayoutStore& store) {
    if (const auto* taken = std::get_if<KeyConflict::Command>(&conflict.value)) {
        return orvane::tr("keys.conflict.layout", commandName(taken->owner, store));
    }
    if (const auto* failed = std::get_if<KeyConflict::Failed>(&conflict.value)) {
        return orvane::tr("keys.conflict.failed", failed->code);
    }
    // The two other kinds have returned by now. std::get throws std::bad_variant_access for
    // anything but InUse, so a kind added to the variant needs its own branch above; the compiler
    // will not ask for it as it does in commandName.
    const auto& taken = std::get<KeyConflict::InUse>(conflict.value);
    if (!taken.holder.empty()) {
        return orvane::tr("keys.conflict.inUseBy", name(taken.keys),
                          QString::fromStdString(taken.holder));
    }
    return orvane::tr("keys.conflict.inUse", name(taken.keys));
}

}  // namespace orvane::KeyNames
