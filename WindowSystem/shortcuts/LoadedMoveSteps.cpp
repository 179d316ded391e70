// LoadedMoveSteps.cpp: the stand-in's entries of the move steps in the bus module
// (BusMoveSteps.h): each loads the module when it is first needed and hands over to the entry
// the module has, so that the choice and the moves are those of the back end's own entry.
#include <dlfcn.h>

#include <bit>
#include <filesystem>
#include <string>
#include <system_error>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/shortcuts/BusMoveSteps.h"

namespace orvane {
namespace {

// The module's entry, loaded once per run; the error text when it cannot be loaded.
const std::expected<BusMoveSteps::MoveStepOf, std::string>& module() {
    static const auto loaded = []() -> std::expected<BusMoveSteps::MoveStepOf, std::string> {
        std::error_code error;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) {
            return std::unexpected("cannot find the stand-in's own folder: " + error.message());
        }
        const auto path = program.parent_path() / BusMoveSteps::moduleFile;
        const auto failed = [] {
            const char* reason = dlerror();
            return std::unexpected(std::string("cannot load the move steps of KWin and GNOME: ") +
                                   (reason != nullptr ? reason : "no reason given"));
        };
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return failed();
        }
        void* entry = dlsym(handle, BusMoveSteps::entryName);
        if (entry == nullptr) {
            return failed();
        }
        return std::bit_cast<BusMoveSteps::MoveStepOf>(entry);
    }();
    return loaded;
}

// The module's entry of the back end `name`.
std::expected<DesktopBackEnd, std::string> moduleEntry(std::string_view name) {
    const auto& moveStepOf = module();
    if (!moveStepOf) {
        return std::unexpected(moveStepOf.error());
    }
    DesktopBackEnd entry;
    if (!(*moveStepOf)(std::string(name).c_str(), &entry)) {
        return std::unexpected(std::string(BusMoveSteps::moduleFile) + " has no move step of " +
                               std::string(name));
    }
    return entry;
}

// The entry of the module's back end `name`, a Wayland desktop's: it detects nothing where
// WAYLAND_DISPLAY is not set, without loading the module. Where the module cannot be loaded it
// detects a Wayland session that is not sway's as its own, so that the stand-in says why it
// cannot move rather than moving by another desktop's rules.
DesktopBackEnd loaded(std::string_view name) {
    const auto failing = [](std::string error) {
        return [error = std::move(error)](const std::vector<RequestedMove>&)
                   -> std::expected<std::vector<FoundWindow>, std::string> {
            return std::unexpected(error);
        };
    };
    return {
        name,
        // The stand-in shows no window.
        "",
        [name](const Environment& environment) {
            const auto wayland = environment("WAYLAND_DISPLAY");
            if (!wayland || wayland->empty()) {
                return false;
            }
            const auto entry = moduleEntry(name);
            return !entry || entry->detects(environment);
        },
        {},
        [name, failing](const std::vector<RequestedMove>& moves) {
            const auto entry = moduleEntry(name);
            return entry ? entry->moveWindows(moves) : failing(entry.error())(moves);
        },
        [name, failing]() -> MoveWindows {
            const auto entry = moduleEntry(name);
            if (!entry) {
                return failing(entry.error());
            }
            return entry->readyMoveStep ? entry->readyMoveStep() : entry->moveWindows;
        },
    };
}

}  // namespace

DesktopBackEnd kwin::moveStep() {
    return loaded("kwin");
}

DesktopBackEnd gnome::moveStep() {
    return loaded("gnome");
}

}  // namespace orvane
