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
// layouts), `help` (print the usage), `panel` (open the panel, its first row focused), `version`
// (print the version and build), `export` (write the library to a file), `import` (add a file's
// layouts, or replace the library with it).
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
    struct Version {
        friend bool operator==(const Version&, const Version&) = default;
    };
    // The file is an absolute path: the one given, read from the asking process's folder.
    struct Export {
        QString file;
        friend bool operator==(const Export&, const Export&) = default;
    };
    struct Import {
        QString file;
        bool replace = false;
        friend bool operator==(const Import&, const Import&) = default;
    };

    std::variant<Show, Run, Undo, Grid, Settings, Quit, List, Help, Panel, Version, Export, Import>
        value;

    // The words that ask a running Orvane for this command; CommandLine::parse gives the command
    // back from them.
    [[nodiscard]] QStringList words() const;

    // Whether the command starts Orvane when none runs: show, grid, settings and panel do; run,
    // undo and list only talk to a running one, quit has nothing to end, help and version need
    // none.
    [[nodiscard]] bool startsOrvane() const;

    friend bool operator==(const Command&, const Command&) = default;
};

namespace CommandLine {

// Why the arguments ask for nothing Orvane does: an unknown command word, `run` without a
// name, a word after a complete command (a name of several words must be quoted), or `export`
// or `import` without a file.
struct UsageError {
    enum class Kind { unknownCommand, missingName, extraArgument, missingFile };
    Kind kind = Kind::unknownCommand;
    QString word;  // the unknown or extra word; empty for a missing name
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// The exit statuses: done (the window is where the layout puts it, already was, or settled at
// the nearest size it accepts); the layout did not move the window (or no layout has that
// name); no Orvane runs, or the arguments are wrong.
inline constexpr int succeeded = 0;
inline constexpr int failed = 1;
inline constexpr int unavailable = 2;

// The program's arguments, without the program's own name, from the locale's encoding.
[[nodiscard]] QStringList arguments(int argc, char** argv);

// The command the arguments ask for. `run` takes exactly one word, which may follow "--" (for
// a name that starts with a dash); "-h", "--help" and "help" ask for the usage, "-V" and
// "--version" for the version. `export` and `import` take one file, which may follow "--";
// `import --replace FILE` replaces the library. A relative file is made absolute from the
// current folder.
[[nodiscard]] std::expected<Command, UsageError> parse(const QStringList& arguments);

// The usage, as `orvane --help` prints it. REQUIRES: the main thread of a QCoreApplication.
[[nodiscard]] QString help();

// What `orvane --version` prints: the program's name, its version and its build number.
[[nodiscard]] QString version();

// The sentence that says what is wrong with the arguments. REQUIRES: as help().
[[nodiscard]] QString text(const UsageError& error);

}  // namespace CommandLine

}  // namespace orvane
