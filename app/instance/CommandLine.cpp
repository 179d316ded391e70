// CommandLine.cpp: parsing the arguments of `orvane` and the texts of its usage.
#include "app/instance/CommandLine.h"

#include <QFileInfo>

#include <type_traits>

#include "app/texts/Localization.h"

namespace orvane {

namespace {

const QString runWord = QStringLiteral("run");

// The commands that take no argument, by their word.
std::optional<Command> bareCommand(const QString& word) {
    if (word == QLatin1StringView("undo")) {
        return Command{Command::Undo{}};
    }
    if (word == QLatin1StringView("grid")) {
        return Command{Command::Grid{}};
    }
    if (word == QLatin1StringView("settings")) {
        return Command{Command::Settings{}};
    }
    if (word == QLatin1StringView("quit")) {
        return Command{Command::Quit{}};
    }
    if (word == QLatin1StringView("list")) {
        return Command{Command::List{}};
    }
    if (word == QLatin1StringView("panel")) {
        return Command{Command::Panel{}};
    }
    if (word == QLatin1StringView("help") || word == QLatin1StringView("--help") ||
        word == QLatin1StringView("-h")) {
        return Command{Command::Help{}};
    }
    if (word == QLatin1StringView("--version") || word == QLatin1StringView("-V")) {
        return Command{Command::Version{}};
    }
    return std::nullopt;
}

// The one word a command takes from `at` on, which may follow "--" (for a word that starts with
// a dash); `missing` when there is none or it is empty.
std::expected<QString, CommandLine::UsageError> operand(const QStringList& arguments, qsizetype at,
                                                        CommandLine::UsageError::Kind missing) {
    using CommandLine::UsageError;
    if (at < arguments.size() && arguments[at] == QLatin1StringView("--")) {
        ++at;
    }
    if (at >= arguments.size() || arguments[at].isEmpty()) {
        return std::unexpected(UsageError{missing, {}});
    }
    if (at + 1 < arguments.size()) {
        return std::unexpected(UsageError{UsageError::Kind::extraArgument, arguments[at + 1]});
    }
    return arguments[at];
}

}  // namespace

QStringList Command::words() const {
    return std::visit(
        [](const auto& command) -> QStringList {
            using C = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<C, Run>) {
                return {runWord, QStringLiteral("--"), QString::fromStdString(command.name)};
            } else if constexpr (std::is_same_v<C, Show>) {
                return {};
            } else if constexpr (std::is_same_v<C, Undo>) {
                return {QStringLiteral("undo")};
            } else if constexpr (std::is_same_v<C, Grid>) {
                return {QStringLiteral("grid")};
            } else if constexpr (std::is_same_v<C, Settings>) {
                return {QStringLiteral("settings")};
            } else if constexpr (std::is_same_v<C, Quit>) {
                return {QStringLiteral("quit")};
            } else if constexpr (std::is_same_v<C, List>) {
                return {QStringLiteral("list")};
            } else if constexpr (std::is_same_v<C, Export>) {
                return {QStringLiteral("export"), QStringLiteral("--"), command.file};
            } else if constexpr (std::is_same_v<C, Import>) {
                QStringList words{QStringLiteral("import")};
                if (command.replace) {
                    words.append(QStringLiteral("--replace"));
                }
                return words + QStringList{QStringLiteral("--"), command.file};
            } else if constexpr (std::is_same_v<C, Panel>) {
                return {QStringLiteral("panel")};
            } else if constexpr (std::is_same_v<C, Help>) {
                return {QStringLiteral("--help")};
            } else {
                static_assert(std::is_same_v<C, Version>);
                return {QStringLiteral("--version")};
            }
        },
        value);
}

bool Command::startsOrvane() const {
    return std::holds_alternative<Show>(value) || std::holds_alternative<Grid>(value) ||
           std::holds_alternative<Settings>(value) || std::holds_alternative<Panel>(value);
}

namespace CommandLine {

QStringList arguments(int argc, char** argv) {
    QStringList list;
    for (int i = 1; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    return list;
}

std::expected<Command, UsageError> parse(const QStringList& arguments) {
    using Kind = UsageError::Kind;
    if (arguments.isEmpty()) {
        return Command{Command::Show{}};
    }
    const QString& word = arguments.front();
    if (word == runWord || word == QLatin1StringView("export") ||
        word == QLatin1StringView("import")) {
        const bool replace = word == QLatin1StringView("import") && arguments.size() > 1 &&
                             arguments[1] == QLatin1StringView("--replace");
        const auto given = operand(arguments, replace ? 2 : 1,
                                   word == runWord ? Kind::missingName : Kind::missingFile);
        if (!given) {
            return std::unexpected(given.error());
        }
        if (word == runWord) {
            return Command{Command::Run{given->toStdString()}};
        }
        const QString file = QFileInfo(*given).absoluteFilePath();
        if (word == QLatin1StringView("export")) {
            return Command{Command::Export{file}};
        }
        return Command{Command::Import{file, replace}};
    }
    auto command = bareCommand(word);
    if (!command) {
        return std::unexpected(UsageError{Kind::unknownCommand, word});
    }
    if (arguments.size() > 1) {
        return std::unexpected(UsageError{Kind::extraArgument, arguments[1]});
    }
    return *command;
}

QString help() {
    return orvane::tr("cli.help");
}

QString version() {
    return QStringLiteral("orvane " ORVANE_VERSION " (build " ORVANE_BUILD_NUMBER ")");
}

QString text(const UsageError& error) {
    switch (error.kind) {
        case UsageError::Kind::unknownCommand:
            return orvane::tr("cli.error.unknownCommand", error.word);
        case UsageError::Kind::missingName:
            return orvane::tr("cli.error.missingName");
        case UsageError::Kind::missingFile:
            return orvane::tr("cli.error.missingFile");
        case UsageError::Kind::extraArgument:
            return orvane::tr("cli.error.extraArgument", error.word);
    }
    return {};
}

}  // namespace CommandLine

}  // namespace orvane
