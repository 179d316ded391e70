// CommandLine.h: what `orvane` is asked to do by its arguments, and how that is said back.
#pragma once

#include <QString>
#include <QStringList>

#include <expected>
#include <string>
#include <variant>

namespace orvane {

// One request to Orvane from its command line. A tagged variant in this order: `show` (no
// arguments: show the main window), `run` (run the layout with this name or id on the active
// window), `undo`, `grid` (show the grid overlay), `settings`, `quit`, `list` (print the
// layouts), `help` (print the usage), `panel` (open the panel, its first row focused).
struct Command {
    struct Show {
        friend bool operator==(const Show&, const Show&) = default;
    };
    struct Run {
        std::string name;
        friend bool operator==(const Run&, const Run&) = default;
    };
    struct Undo {
        friend bool operator==(const Undo&, const Undo&) = default;
    };
    struct Grid {
        friend bool operator==(const Grid&, const Grid&) = default;
    };
    struct Settings {
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    struct Quit {
        friend bool operator==(const Quit&, const Quit&) = default;
    };
    struct List {
        friend bool operator==(const List&, const List&) = default;
    };
    struct Help {
        friend bool operator==(const Help&, const Help&) = default;
    };
    struct Panel {
        friend bool operator==(const Panel&, const Panel&) = default;
    };

    std::variant<Show, Run, Undo, Grid, Settings, Quit, List, Help, Panel> value;

    // The words that ask a running Orvane for this command; CommandLine::parse gives the command
    // back from them.
    [[nodiscard]] QStringList words() const;

    // Whether the command starts Orvane when none runs: show, grid, settings and panel do; run,
    // undo and list only talk to a running one, quit has nothing to end, help needs none.
    [[nodiscard]] bool startsOrvane() const;

    friend bool operator==(const Command&, const Command&) = default;
};

namespace CommandLine {

// Why the arguments ask for nothing Orvane does: an unknown command word, `run` without a
// name, or a word after a complete command (a name of several words must be quoted).
struct UsageError {
    enum class Kind { unknownCommand, missingName, extraArgument };
    Kind kind = Kind::unknownCommand;
    QString word;  // the unknown or extra word; empty for a missing name
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// The exit statuses: done; the layout did not place the window (or no layout has that name);
// no Orvane runs, or the arguments are wrong.
inline constexpr int succeeded = 0;
inline constexpr int failed = 1;
inline constexpr int unavailable = 2;

// The program's arguments, without the program's own name, from the locale's encoding.
[[nodiscard]] QStringList arguments(int argc, char** argv);

// The command the arguments ask for. `run` takes exactly one word, which may follow "--" (for
// a name that starts with a dash); "-h", "--help" and "help" ask for the usage.
[[nodiscard]] std::expected<Command, UsageError> parse(const QStringList& arguments);

// The usage, as `orvane --help` prints it. REQUIRES: the main thread of a QCoreApplication.
[[nodiscard]] QString help();

// The sentence that says what is wrong with the arguments. REQUIRES: as help().
[[nodiscard]] QString text(const UsageError& error);

}  // namespace CommandLine

}  // namespace orvane
