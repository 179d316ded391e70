// CommandHandler.cpp: running, listing and the rest for the command line, inside Orvane.
#include "app/instance/CommandHandler.h"

#include <type_traits>

#include "app/instance/CommandLine.h"
#include "app/instance/LayoutMatch.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"
#include "app/texts/OutcomeText.h"

namespace orvane {

namespace {

// `text` with every control character (C0, DEL and C1) but those in `kept` written as \xHH, so
// that what reaches a terminal or a pipe never steers it: no escape sequence, no NUL
// that ends the text early, no carriage return that overwrites a line.
QString escaped(const QString& text, QStringView kept) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const bool control = unit < 0x20 || (unit >= 0x7f && unit <= 0x9f);
        if (control && !kept.contains(c)) {
            out += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

// One or more lines of output: control characters escaped but for tabs and line breaks.
QString line(const QString& text) {
    return escaped(text, u"\t\n") + QLatin1Char('\n');
}

// A name as one field of a line: its tabs and line breaks as spaces, its other control
// characters escaped.
QString field(const std::string& name) {
    QString text = QString::fromStdString(name);
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            c = QLatin1Char(' ');
        }
    }
    return escaped(text, {});
}

}  // namespace

CommandHandler::CommandHandler(LayoutStore& store, LayoutRunner& runner, Actions actions)
    : m_store(store), m_runner(runner), m_actions(std::move(actions)) {}

void CommandHandler::handle(const QStringList& words, const InstanceChannel::Reply& reply) {
    const auto command = CommandLine::parse(words);
    if (!command) {
        reply({CommandLine::unavailable, {}, line(CommandLine::text(command.error()))});
        return;
    }
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Command::Run>) {
                runLayout(c.name, reply);
            } else if constexpr (std::is_same_v<C, Command::Undo>) {
                m_actions.beforeRun();
                m_runner.run(LayoutRunner::Request::undo(),
                             [reply](const auto& result) { reply(CommandHandler::reply(result)); });
            } else if constexpr (std::is_same_v<C, Command::List>) {
                reply({CommandLine::succeeded, listing(m_store.layouts()), {}});
            } else if constexpr (std::is_same_v<C, Command::Help>) {
                reply({CommandLine::succeeded, line(CommandLine::help()), {}});
            } else if constexpr (std::is_same_v<C, Command::Export>) {
                const auto written = m_store.exportLibrary(c.file.toStdString());
                reply(written ? InstanceReply{CommandLine::succeeded,
                                              line(orvane::tr("cli.export.done", c.file)),
                                              {}}
                              : InstanceReply{CommandLine::failed,
                                              {},
                                              line(orvane::tr("cli.export.failed", c.file,
                                                              written.error()))});
            } else if constexpr (std::is_same_v<C, Command::Import>) {
                const auto taken = m_store.importLibrary(c.file.toStdString(), c.replace);
                const char* done =
                    c.replace ? textKey("cli.import.replaced") : textKey("cli.import.added");
                reply(
                    taken
                        ? InstanceReply{CommandLine::succeeded, line(orvane::tr(done, c.file)), {}}
                        : InstanceReply{
                              CommandLine::failed,
                              {},
                              line(orvane::tr("cli.import.failed", c.file, taken.error()))});
            } else if constexpr (std::is_same_v<C, Command::Version>) {
                reply({CommandLine::succeeded, line(CommandLine::version()), {}});
            } else if constexpr (std::is_same_v<C, Command::Grid>) {
                m_actions.showGrid();
                reply({});
            } else if constexpr (std::is_same_v<C, Command::Panel>) {
                m_actions.showPanel();
                reply({});
            } else if constexpr (std::is_same_v<C, Command::Quit>) {
                reply({});
                m_actions.quit();
            } else {
                static_assert(std::is_same_v<C, Command::Show> ||
                              std::is_same_v<C, Command::Settings>);
                m_actions.showMainWindow();
                reply({});
            }
        },
        command->value);
}

void CommandHandler::runLayout(const std::string& typed, const InstanceChannel::Reply& reply) {
    const auto match = LayoutMatch::find(m_store.layouts(), typed);
    if (const auto* found = std::get_if<LayoutMatch::Found>(&match.value)) {
        // As the layout's own shortcut: pressed again on the same window it steps the size.
        m_actions.beforeRun();
        m_runner.run(LayoutRunner::Request::layout(found->id, true),
                     [reply](const auto& result) { reply(CommandHandler::reply(result)); });
        return;
    }
    QString errors;
    if (const auto* ambiguous = std::get_if<LayoutMatch::Ambiguous>(&match.value)) {
        errors = line(orvane::tr("cli.run.ambiguous", field(typed)));
        for (const WindowLayout& layout : ambiguous->layouts) {
            errors +=
                line(QStringLiteral("  %1\t%2")
                         .arg(field(layout.name), QString::fromStdString(layout.id.string())));
        }
    } else {
        const auto& unknown = std::get<LayoutMatch::Unknown>(match.value);
        errors = line(orvane::tr("cli.run.unknown", field(typed)));
        if (unknown.closest.empty()) {
            errors += line(orvane::tr("cli.run.listHint"));
        } else {
            errors += line(orvane::tr("cli.run.closest"));
            for (const std::string& name : unknown.closest) {
                errors += line(QStringLiteral("  ") + field(name));
            }
        }
    }
    reply({CommandLine::failed, {}, errors});
}

InstanceReply CommandHandler::reply(const std::optional<LayoutRunner::Result>& result) {
    if (!result) {
        return {CommandLine::failed, {}, line(orvane::tr("cli.run.dropped"))};
    }
    return {status(result->outcome), line(outcomeText(*result)), {}};
}

int CommandHandler::status(const LayoutRunner::Outcome& outcome) {
    // A window that settled at the nearest size it accepts did move where the layout put it.
    const bool placed = std::holds_alternative<LayoutRunner::Outcome::Placed>(outcome.value) ||
                        std::holds_alternative<LayoutRunner::Outcome::Adjusted>(outcome.value);
    return placed ? CommandLine::succeeded : CommandLine::failed;
}

QString CommandHandler::listing(const std::vector<WindowLayout>& layouts) {
    QString text;
    for (const WindowLayout& layout : layouts) {
        text += line(QStringLiteral("%1\t%2\t%3")
                         .arg(field(layout.name),
                              layout.keys ? KeyNames::name(*layout.keys) : QString(),
                              QString::fromStdString(layout.id.string())));
    }
    return text;
}

}  // namespace orvane
