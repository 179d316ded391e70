// ShortcutsToolTest.cpp: the shortcuts stand-in's commands and its refusals, run as a program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "WindowSystem/ChildProcess.h"
#include "WindowSystem/ShortcutsWindowMover.h"
#include "WindowSystem/tests/TemporaryFolder.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The shortcut text these tests open with success. RefusesWhatIsNotAShortcutFile changes one value
// of it at a time: format 2 or the action eraseDisk is refused with status 1.
const std::string shortcut = R"({"format":1,"action":"moveWindows"})";
// A well-formed request for one move, so a run that gets it here fails for want of a display or
// desktop and not because of its input.
const std::string oneMove =
    R"({"version":1,"moves":[{"window":{"app":"a","x":0,"y":0,"width":1,"height":1},)"
    R"("frame":{"x":0,"y":0,"width":1,"height":1}}]})";

// Runs the real tool as a child process. GoogleTest builds a new fixture for each test, and with
// it new temporary folders, so a shortcut opened in one test is not listed in another.
class ShortcutsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Child processes inherit this environment, so it must be set before the first tool()
        // call; the last argument, 1, replaces a value that is already set.
        setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
        // Nothing here may reach a display.
        setenv("DISPLAY", "", 1);
    }

    ChildProcess::Result tool(const std::vector<std::string>& arguments,
                              std::optional<std::string> input = std::nullopt) {
        auto result = ChildProcess::run(ShortcutsWindowMover::defaultTool(), arguments,
                                        std::move(input), 10s);
        // An error from run() marks the test as failed, and the caller gets status -1 with no
        // output, so it can go on comparing.
        EXPECT_TRUE(result.has_value());
        return result.value_or(ChildProcess::Result{-1, {}});
    }

    // Runs `program` with `arguments` and `input` in a session of these environment variables
    // ("NAME=value") alone, with this test's shortcut folder; its standard error in its output.
    ChildProcess::Result inSession(const std::filesystem::path& program,
                                   const std::vector<std::string>& variables,
                                   const std::vector<std::string>& arguments,
                                   const std::string& input) {
        // With sh -c, the word after the script becomes $0 and the rest "$@". env -i starts from
        // an empty environment, takes the leading NAME=value words as variables and runs the next
        // word, as in env -i XDG_DATA_HOME=/d DISPLAY=:97 /p/shortcuts run ID. exec replaces the
        // shell, so the status returned is the program's own.
        std::vector<std::string> command = {"-c", R"(exec 2>&1; exec env -i "$@")", "sh",
                                            "XDG_DATA_HOME=" + m_data.path().string()};
        command.insert(command.end(), variables.begin(), variables.end());
        // The program must come after the variables, since env passes a NAME=value word that
        // follows it on as a plain argument.
        command.push_back(program.string());
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto result = ChildProcess::run("/bin/sh", command, input, 10s);
        EXPECT_TRUE(result.has_value());
        return result.value_or(ChildProcess::Result{-1, {}});
    }

    // The identifier of the mover shortcut, added to the folder.
    std::string moverShortcut() {
        // The shortcut is listed under its file name without the extension, here Orvane v1. EXPECT
        // is used because ASSERT cannot leave a function that returns a value.
        EXPECT_EQ(tool({"open", file("Orvane v1.shortcut", shortcut).string()}).status, 0);
        // The whole list is handed over, so no shortcut listed after this one may be in the
        // folder.
        return identifierOf(tool({"list", "--show-identifiers"}).output);
    }

    // Writes a file for the tool to open, outside the tool's own folder. Binary mode keeps the
    // bytes as given, and an earlier file of the same name is overwritten.
    std::filesystem::path file(const std::string& name, const std::string& text) {
        const auto path = m_files.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The text must end in ")" and a line break. For "Notes (old) (AB-1)\n", 19 characters long,
    // the last " (" is at 11, so this takes 19 - 11 - 4 = 4 characters from position 13: "AB-1".
    // Of several lines, the last one counts.
    std::string identifierOf(const std::string& line) {
        const auto open = line.rfind(" (");
        return line.substr(open + 2, line.size() - open - 4);
    }

    // Tests that write here open a shortcut first, since neither std::ofstream nor
    // create_directory makes missing parent folders.
    std::filesystem::path folder() const {
        return m_data.path() / "org.orvane.Orvane" / "shortcuts";
    }

    TemporaryFolder m_data;
    TemporaryFolder m_files;
};

TEST_F(ShortcutsToolTest, OpensListsAndReplacesByName) {
    EXPECT_EQ(tool({"list", "--show-identifiers"}).output, "");

    ASSERT_EQ(tool({"open", file("Orvane v1.shortcut", shortcut).string()}).status, 0);
    ASSERT_EQ(tool({"open", file("Notes (old).shortcut", shortcut).string()}).status, 0);
    const auto first = tool({"list", "--show-identifiers"});
    EXPECT_EQ(first.status, 0);
    // The two were opened in the opposite order, so the list does not follow the order of opening.
    // The parentheses in a name are kept.
    EXPECT_EQ(tool({"list"}).output, "Notes (old)\nOrvane v1\n");

    // Adding it again replaces it under a new identifier, as deleting and re-adding would.
    ASSERT_EQ(tool({"open", file("Orvane v1.shortcut", shortcut).string()}).status, 0);
    const auto second = tool({"list", "--show-identifiers"});
    // Orvane v1 is the last entry, so the text from its name onwards is its line alone, with the
    // ending identifierOf() relies on.
    const auto firstLine = first.output.substr(first.output.find("Orvane v1"));
    const auto secondLine = second.output.substr(second.output.find("Orvane v1"));
    EXPECT_NE(identifierOf(firstLine), identifierOf(secondLine));
    // Still two lines: the second opening replaced the entry and did not add one.
    EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 2);
}

TEST_F(ShortcutsToolTest, RefusesWhatIsNotAShortcutFile) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first three have a good name and bad contents, the last two good contents and a bad
    // name: a line break would split the entry in a list of one line per shortcut, and ".shortcut"
    // has nothing before the extension.
    const Case cases[] = {
        {"Not JSON.shortcut", "garbage"},
        {"Other format.shortcut", R"({"format":2,"action":"moveWindows"})"},
        {"Unknown action.shortcut", R"({"format":1,"action":"eraseDisk"})"},
        {"Line\nbreak.shortcut", shortcut},
        {".shortcut", shortcut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool({"open", file(c.name, c.text).string()}).status, 1);
    }
    EXPECT_EQ(tool({"open", (m_files.path() / "missing.shortcut").string()}).status, 1);
    // A refused file must leave nothing behind, so the list is still empty after all the attempts.
    EXPECT_EQ(tool({"list"}).output, "");
}

TEST_F(ShortcutsToolTest, ListLeavesOutStrayFiles) {
    ASSERT_EQ(tool({"open", file("Orvane v1.shortcut", shortcut).string()}).status, 0);
    std::ofstream(folder() / "notes.txt") << "hello";
    // This stray has a name in the form of an identifier, so its contents alone can rule it out;
    // the one after it is a folder with such a name.
    std::ofstream(folder() / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.shortcut") << "broken";
    std::filesystem::create_directory(folder() / "A621E1F8-C36C-495A-93FC-0C247A3E6E5F.shortcut");
    EXPECT_EQ(tool({"list"}).output, "Orvane v1\n");
}

TEST_F(ShortcutsToolTest, RunFailsWithAStatusOnBadInput) {
    ASSERT_EQ(tool({"open", file("Orvane v1.shortcut", shortcut).string()}).status, 0);
    const auto line = tool({"list", "--show-identifiers"}).output;
    const auto id = identifierOf(line);
    const std::vector<std::string> run = {"run", id, "--input-path", "-", "--output-path", "-"};
    // Files an identifier names that are no shortcut: a run of one is refused as unknown.
    const std::string broken = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    std::ofstream(folder() / (broken + ".shortcut")) << "broken";
    const std::string folderNamed = "A621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    std::filesystem::create_directory(folder() / (folderNamed + ".shortcut"));
    // The lower-case form differs from the real identifier only if that contains a letter, which
    // the case further down depends on.
    std::string lowerCase = id;
    for (char& c : lowerCase) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::int32_t status;
    };
    // Status 1 stands for a run that was understood but could not be carried out, status 2 for a
    // wrong command line. The identifier with ../ in it must be refused as unknown and not be
    // followed as a path out of the folder.
    const Case cases[] = {
        {"not JSON", run, "nonsense", 1},
        // What a run started ahead reads when its caller goes away without a request.
        {"empty", run, "", 1},
        {"version 2", run, R"({"version":2,"moves":[]})", 1},
        {"move without frame", run, R"({"version":1,"moves":[{"window":{"app":"a"}}]})", 1},
        {"no display", run, oneMove, 1},
        {"unknown identifier", {"run", "../../etc/passwd", "--input-path", "-"}, "{}", 1},
        {"a broken file's identifier", {"run", broken, "--input-path", "-"}, "{}", 1},
        {"a folder's identifier", {"run", folderNamed, "--input-path", "-"}, "{}", 1},
        // Identifiers are matched exactly, as `list` shows them.
        {"identifier in lower case", {"run", lowerCase, "--input-path", "-"}, "{}", 1},
        {"no identifier", {"run"}, "", 2},
        {"unknown option", {"run", id, "--shell", "-"}, "", 2},
        {"unknown command", {"delete", id}, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = tool(c.arguments, c.input);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, "") << "errors go to standard error only";
    }
}

TEST_F(ShortcutsToolTest, ARunLooksItsShortcutUpAgainOnceTheRequestHasCome) {
    ASSERT_EQ(tool({"open", file("Orvane v1.shortcut", shortcut).string()}).status, 0);
    const auto id = identifierOf(tool({"list", "--show-identifiers"}).output);
    // Started ahead of its request, as the mover keeps one; the shortcut goes meanwhile.
    auto started =
        ChildProcess::start(ShortcutsWindowMover::defaultTool(),
                            {"run", id, "--input-path", "-", "--output-path", "-"}, true, 10s);
    ASSERT_TRUE(started.has_value());
    // The run is already waiting for its input when the folder goes. The request sent next is well
    // formed and asks for no moves, so it gives no reason of its own to fail.
    std::filesystem::remove_all(folder());
    const auto result = ChildProcess::finish(std::move(*started), R"({"version":1,"moves":[]})");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(result->output, "");
}

// The libraries a whole run loads, as the dynamic loader reports them (LD_DEBUG=files), by file
// name: the stand-in loads the bus module and the bus library only in a session that may be
// KWin's or GNOME's.
TEST_F(ShortcutsToolTest, ARunLoadsTheBusLibraryOnlyWhereTheDesktopMayUseIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime loads libraries of its own";
#else
    const auto id = moverShortcut();
    // The address names a socket that does not exist, so no real bus is reached even where the
    // library is loaded. env sets LD_DEBUG for the program alone, which keeps the libraries of the
    // shell and of env out of the report.
    const std::vector<std::string> noBus = {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                                            "LD_DEBUG=files"};
    struct Case {
        const char* session;
        std::vector<std::string> variables;
        bool loadsTheBus;
    };
    // WAYLAND_DISPLAY alone does not decide: sway sets it and needs no bus. GNOME loads the bus
    // although DISPLAY is set too, and ORVANE_WINDOW_SYSTEM=kwin does so with no desktop named.
    const Case cases[] = {
        {"X11", {"DISPLAY=:97"}, false},
        {"X11 without a display", {"DISPLAY="}, false},
        {"sway", {"WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/nonexistent", "DISPLAY=:97"}, false},
        {"GNOME", {"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=GNOME", "DISPLAY=:97"}, true},
        {"KDE Plasma", {"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=KDE"}, true},
        {"asked for KWin", {"ORVANE_WINDOW_SYSTEM=kwin", "DISPLAY=:97"}, true},
    };
    // The loader writes lines such as "file=libc.so.6 [0];  needed by ...", from which this
    // captures libc.so.6.
    const std::regex loaded(R"(file=(\S+) \[)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        std::vector<std::string> variables = noBus;
        variables.insert(variables.end(), c.variables.begin(), c.variables.end());
        const auto result =
            inSession(ShortcutsWindowMover::defaultTool(), variables, {"run", id}, oneMove);
        // Each fails: there is no desktop to move on.
        EXPECT_EQ(result.status, 1);
        std::set<std::string> libraries;
        for (std::sregex_iterator i(result.output.begin(), result.output.end(), loaded), end;
             i != end; ++i) {
            // The loader may report a full path, so the folder is dropped before names are
            // compared.
            libraries.insert(std::filesystem::path((*i)[1].str()).filename().string());
        }
        // Shows that the report was printed and parsed. With an empty set, the checks that a
        // library is absent would pass without proving anything.
        ASSERT_TRUE(libraries.contains("libc.so.6")) << result.output;
        EXPECT_EQ(libraries.contains("bus-move-steps.so"), c.loadsTheBus) << result.output;
        EXPECT_EQ(libraries.contains("libsystemd.so.0"), c.loadsTheBus) << result.output;
        if (!c.loadsTheBus) {
            // The math library may be loaded or not; beyond it, a run without the bus may load
            // nothing but the C library.
            libraries.erase("libm.so.6");
            EXPECT_EQ(libraries, std::set<std::string>{"libc.so.6"}) << result.output;
        }
    }
#endif
}

// A stand-in whose bus module is missing or is no module says so on the desktops that need it,
// and still moves elsewhere as before.
TEST_F(ShortcutsToolTest, AMissingOrBrokenBusModuleIsReported) {
    const auto id = moverShortcut();
    const std::vector<std::string> gnome = {"WAYLAND_DISPLAY=wayland-0",
                                            "XDG_CURRENT_DESKTOP=GNOME"};
    const auto program = m_files.path() / "shortcuts";
    // The copy stands in a folder without the module, so the test decides what, if anything, lies
    // beside it as bus-move-steps.so.
    std::filesystem::copy_file(ShortcutsWindowMover::defaultTool(), program);
    struct Case {
        const char* module;
        std::optional<std::string> contents;  // none: missing
    };
    const Case cases[] = {{"missing", std::nullopt}, {"not a module", "not a module\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        // Clears what the case before left; removing a file that does not exist is no error.
        std::filesystem::remove(m_files.path() / "bus-move-steps.so");
        if (c.contents) {
            file("bus-move-steps.so", *c.contents);
        }
        auto result = inSession(program, gnome, {"run", id}, oneMove);
        EXPECT_EQ(result.status, 1);
        // Just the start is compared, as the reason after the colon differs from case to case.
        EXPECT_TRUE(
            result.output.starts_with("shortcuts: cannot load the move steps of KWin and GNOME: "))
            << result.output;
        // X11's move step needs no module.
        result = inSession(program, {"DISPLAY=:97"}, {"run", id}, oneMove);
        EXPECT_EQ(result.status, 1);
        // The whole output is compared, so a word about the module would fail here. It needs a
        // machine with no X server at display 97.
        EXPECT_EQ(result.output, "shortcuts: cannot connect to the X display \":97\"\n");
    }
}

}  // namespace
}  // namespace orvane
