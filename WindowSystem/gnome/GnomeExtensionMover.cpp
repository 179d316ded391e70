// GnomeExtensionMover.cpp: the extension's presence before the stand-in's status; enabling it
// after the stand-in's install.
#include "WindowSystem/gnome/GnomeExtensionMover.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>

#include "WindowSystem/ChildProcess.h"
#include "WindowSystem/gnome/ShellExtension.h"

namespace orvane::gnome {
namespace {

constexpr std::chrono::seconds enableTimeout{10};

bool extensionOnBus() {
    auto extension = ShellExtension::open();
    return extension && extension->isPresent();
}

// The first `name` in PATH; the name alone when there is none (its launch then fails).
std::filesystem::path inPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return name;
}

}  // namespace

GnomeExtensionMover::GnomeExtensionMover(std::unique_ptr<WindowMover> standIn, Presence presence,
                                         std::filesystem::path enabler)
    : m_standIn(std::move(standIn)),
      m_presence(presence ? std::move(presence) : Presence(extensionOnBus)),
      m_enabler(enabler.empty() ? inPath("gnome-extensions") : std::move(enabler)) {}

void GnomeExtensionMover::status(StatusCompletion done) {
    m_standIn->status([this, done = std::move(done)](MoverStatus status) {
        done(status == MoverStatus::ready && !m_presence() ? MoverStatus::notInstalled : status);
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
