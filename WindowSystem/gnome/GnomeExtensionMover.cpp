// GnomeExtensionMover.cpp: the extension's presence before the stand-in's status; enabling it
// after the stand-in's install.
#include "WindowSystem/gnome/GnomeExtensionMover.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "WindowSystem/ChildProcess.h"
#include "WindowSystem/gnome/ShellExtension.h"

namespace orvane::gnome {
namespace {

constexpr std::chrono::seconds enableTimeout{10};

// The first `name` in PATH; the name alone when there is none (its launch then fails).
std::filesystem::path inPath(const std::string& name) {
    // An unset PATH reads as an empty one: the loop finds no folder and the bare name is returned.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        // Empty entries, as in "/usr/bin::/bin", are skipped, so a relative candidate in the
        // working directory is not picked up through them. The error_code overload keeps an
        // unreadable folder from throwing; it just does not match.
        if (!folder.empty() && std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return name;
}

// The bus is asked first because a present extension settles the matter without starting a
// process. A gsettings that fails, times out or exits non-zero counts as off.
GnomeExtensionMover::Presence lookForExtension() {
    using Presence = GnomeExtensionMover::Presence;
    if (auto extension = ShellExtension::open(); extension && extension->isPresent()) {
        return Presence::onBus;
    }
    auto enabled =
        ChildProcess::run(inPath("gsettings"), {"get", "org.gnome.shell", "enabled-extensions"},
                          std::nullopt, enableTimeout);
    // The quotes are part of the search, since gsettings prints the list as ['a@x', 'b@y']:
    // without them a uuid that is the tail of a longer one would match too.
    std::string quoted = "'";
    quoted += extensionUuid;
    quoted += '\'';
    return enabled && enabled->status == 0 && enabled->output.find(quoted) != std::string::npos
               ? Presence::enabledForNextLogin
               : Presence::off;
}

}  // namespace

// The PATH search for the enabler happens once, here, so a later change of PATH does not affect
// install().
GnomeExtensionMover::GnomeExtensionMover(std::unique_ptr<WindowMover> standIn,
                                         PresenceCheck presence, std::filesystem::path enabler)
    : m_standIn(std::move(standIn)),
      m_presence(presence ? std::move(presence) : PresenceCheck(lookForExtension)),
      m_enabler(enabler.empty() ? inPath("gnome-extensions") : std::move(enabler)) {}

void GnomeExtensionMover::status(StatusCompletion done) {
    m_standIn->status([this, done = std::move(done)](MoverStatus status) {
        if (status != MoverStatus::ready) {
            done(status);
            return;
        }
        switch (m_presence()) {
            case Presence::onBus:
                done(MoverStatus::ready);
                return;
            case Presence::enabledForNextLogin:
                done(MoverStatus::awaitingLogin);
                return;
            case Presence::off:
                done(MoverStatus::notInstalled);
                return;
        }
    });
}

void GnomeExtensionMover::install(Completion done) {
    m_standIn->install([this, done = std::move(done)](std::expected<void, MoverFailure> installed) {
        if (!installed) {
            done(installed);
            return;
        }
        auto enabled =
            ChildProcess::run(m_enabler, {"enable", extensionUuid}, std::nullopt, enableTimeout);
        // The caller gets the error the run ended with, as a system or a mover error; the one
        // remaining kind is reported as ECANCELED.
        if (!enabled) {
            if (const auto* system = std::get_if<SystemError>(&enabled.error())) {
                done(std::unexpected(MoverFailure(*system)));
            } else if (const auto* mover = std::get_if<MoverError>(&enabled.error())) {
                done(std::unexpected(MoverFailure(*mover)));
            } else {
                done(std::unexpected(MoverFailure(SystemError::fromErrno(ECANCELED))));
            }
            return;
        }
        if (enabled->status != 0) {
            done(std::unexpected(MoverFailure(MoverError::failed(enabled->status))));
            return;
        }
        // A shell that knew the extension loads it at once: the status read next is then
        // "ready" rather than a moment of "awaiting login".
        const auto until = std::chrono::steady_clock::now() + loadWait;
        // The deadline is tested only between looks, so a slow look can overrun loadWait. Running
        // out of time is still a success: the extension is enabled, and the next status() tells
        // whether a login is needed.
        while (m_presence() != Presence::onBus && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        done({});
    });
}

void GnomeExtensionMover::move(std::vector<WindowMove> moves, MoveCompletion done) {
    m_standIn->move(std::move(moves), std::move(done));
}

void GnomeExtensionMover::prepare() {
    m_standIn->prepare();
}

}  // namespace orvane::gnome
