// main.cpp: the shortcuts tool: lists, runs and adds the shortcuts of the user's shortcut folder.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "WindowSystem/shortcuts/MoverShortcut.h"
#include "WindowSystem/shortcuts/ShortcutFolder.h"

namespace {

using orvane::ShortcutFolder;

constexpr int failure = 1;
constexpr int usageError = 2;

int usage() {
    std::cerr << "usage: shortcuts list [--show-identifiers]\n"
                 "       shortcuts run <identifier> [--input-path <file>|-] "
                 "[--output-path <file>|-]\n"
                 "       shortcuts open <file.shortcut>\n";
    return usageError;
}

int fail(const std::string& message) {
    std::cerr << "shortcuts: " << message << "\n";
    return failure;
}

int list(const ShortcutFolder& folder, std::span<char*> options) {
    bool identifiers = false;
    for (std::string_view option : options) {
        if (option != "--show-identifiers") {
            return usage();
        }
        identifiers = true;
    }
    for (const auto& shortcut : folder.list()) {
        std::cout << shortcut.name;
        if (identifiers) {
            std::cout << " (" << shortcut.identifier << ")";
        }
        std::cout << "\n";
    }
    std::cout.flush();
    return std::cout ? 0 : fail("cannot write the list");
}

int run(const ShortcutFolder& folder, std::span<char*> arguments) {
    if (arguments.empty()) {
        return usage();
    }
    const std::string identifier = arguments[0];
    std::string inputPath = "-";
    std::string outputPath = "-";
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string_view option = arguments[i];
        if (i + 1 >= arguments.size()) {
            return usage();
        }
        if (option == "--input-path") {
            inputPath = arguments[i + 1];
        } else if (option == "--output-path") {
            outputPath = arguments[i + 1];
        } else {
            return usage();
        }
    }

    // The error of running the shortcut as the folder has it now; none when it can run.
    const auto refusal = [&]() -> std::optional<std::string> {
        const auto shortcut = folder.find(identifier);
        if (!shortcut) {
            return "no shortcut has the identifier " + identifier;
        }
        if (!ShortcutFolder::isKnownAction(shortcut->action)) {
            return "shortcut \"" + shortcut->name + "\" asks for an unknown action";
        }
        return std::nullopt;
    };
    if (const auto error = refusal()) {
        return fail(*error);
    }
    // Orvane may start this run long before its request (it keeps one waiting for the next key
    // press): everything that does not depend on the request is done before reading it, so
    // that the request costs only the moves.
    const auto step = orvane::MoverShortcut::readiedMoveStep();

    std::string input;
    if (inputPath == "-") {
        input.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(inputPath, std::ios::binary);
        if (!in) {
            return fail("cannot read " + inputPath);
        }
        input.assign(std::istreambuf_iterator<char>(in), {});
    }

    // Looked up again: the user may have removed or changed the shortcut while this run waited.
    if (const auto error = refusal()) {
        return fail(*error);
    }
    const auto output = orvane::MoverShortcut::run(input, step);
    if (!output) {
        return fail(output.error());
    }
    if (outputPath == "-") {
        std::cout << *output;
        std::cout.flush();
        return std::cout ? 0 : fail("cannot write the output");
    }
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out << *output;
    out.flush();
    return out ? 0 : fail("cannot write " + outputPath);
}

int open(const ShortcutFolder& folder, std::span<char*> arguments) {
    if (arguments.size() != 1) {
        return usage();
    }
    const auto added = folder.add(arguments[0]);
    if (!added) {
        return fail(added.error());
    }
    std::cout << "Added \"" << added->name << "\" (" << added->identifier << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::span<char*> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    if (arguments.empty()) {
        return usage();
    }
    const auto folder = ShortcutFolder::standard();
    if (!folder) {
        return fail(folder.error());
    }
    const std::string_view command = arguments[0];
    const auto rest = arguments.subspan(1);
    if (command == "list") {
        return list(*folder, rest);
    }
    if (command == "run") {
        return run(*folder, rest);
    }
    if (command == "open") {
        return open(*folder, rest);
    }
    return usage();
}
