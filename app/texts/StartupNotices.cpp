// StartupNotices.cpp: the start-up messages, built from the store's shortcuts and conflicts.
#include "app/texts/StartupNotices.h"

#include <variant>
#include <vector>

#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane::StartupNotices {

namespace {

// Each line starts with its own line break, so lines append straight to a message's heading. The
// two-argument arg() fills both places in one pass, so a "%2" inside a layout's name stays as
// typed.
QString shortcutLine(const KeyCombination& keys, const QString& what) {
    return QStringLiteral("\n  %1  %2").arg(KeyNames::name(keys), what);
}

}  // namespace

QString trayMissing(const LayoutStore& store) {
    // Stays empty when no layout has a shortcut; the message is returned all the same.
    QString lines;
    for (const WindowLayout& layout : store.layouts()) {
        if (layout.keys) {
            lines += shortcutLine(*layout.keys, QString::fromStdString(layout.name));
        }
    }
    return orvane::tr("tray.missing", lines);
}

std::optional<QString> takenShortcuts(const LayoutStore& store) {
    // The commands set the order of the lines: each is looked up in the conflicts, which are never
    // walked themselves.
    std::vector<KeyCommand> commands;
    for (const WindowLayout& layout : store.layouts()) {
        commands.push_back(KeyCommand::runLayout(layout.id));
    }
    commands.insert(commands.end(),
                    {KeyCommand::openGrid(), KeyCommand::undo(), KeyCommand::openPanel()});
    QString lines;
    for (const KeyCommand& command : commands) {
        const auto found = store.conflicts().find(command);
        if (found == store.conflicts().end()) {
            continue;
        }
        // A conflict of another kind is passed over, since only `InUse` carries a holder to
        // report.
        if (const auto* taken = std::get_if<KeyConflict::InUse>(&found->second.value)) {
            const QString what = KeyNames::commandName(command, store);
            lines += shortcutLine(
                taken->keys,
                taken->holder.empty()
                    ? what
                    : orvane::tr("keys.taken.holder", what, QString::fromStdString(taken->holder)));
        }
    }
    // Without this test, a start with no taken shortcut would yield a heading with nothing under
    // it.
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    return orvane::tr("keys.taken.notice", lines);
}

std::optional<QString> sessionNotice(std::string_view sessionType, std::string_view windowSystem) {
    // Both must match: "wayland" with a window system other than "x11" gives no notice.
    if (sessionType != "wayland" || windowSystem != "x11") {
        return std::nullopt;
    }
    return orvane::tr("session.wayland");
}

}  // namespace orvane::StartupNotices
