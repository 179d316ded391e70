// GnomeExtensionMover.h: the window mover on GNOME Shell: the mover stand-in, ready only while
// Orvane's Shell extension is on the bus, and an install that also enables the extension.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "model/WindowMover.h"

namespace orvane::gnome {

// Wraps the stand-in's mover (which carries the moves out through the extension):
// - status: the stand-in's while the extension is on the session bus; without it,
//   `awaitingLogin` when the extension is enabled in GNOME Shell's settings (on Wayland the shell
//   loads an extension enabled since the login only at the next login), else `notInstalled`
//   (missing or disabled); a stand-in that is not ready says so first;
// - install: the stand-in's install, then `gnome-extensions enable <uuid>`, which also works
//   when the running shell does not know the extension yet (it is then loaded at the next
//   login); it completes once the shell has loaded the extension, or after `loadWait` without
//   it;
// - move and prepare: the stand-in's.
// Completions run on the stand-in's worker thread, as WindowMover asks.
class GnomeExtensionMover final : public WindowMover {
public:
    enum class Presence { onBus, enabledForNextLogin, off };
    // Where the extension stands now; called on the worker thread.
    using PresenceCheck = std::function<Presence()>;

    // How long an install waits for the shell to load the extension it enabled.
    static constexpr std::chrono::milliseconds loadWait{2000};

    // `presence` defaults to a look on a connection of the worker's own, then at the shell's
    // settings (`gsettings`); `enabler` is the program that enables extensions (found in PATH
    // when empty).
    GnomeExtensionMover(std::unique_ptr<WindowMover> standIn, PresenceCheck presence = {},
                        std::filesystem::path enabler = {});

    void status(StatusCompletion done) override;
    void install(Completion done) override;
    void move(std::vector<WindowMove> moves, MoveCompletion done) override;
    void prepare() override;

private:
    std::unique_ptr<WindowMover> m_standIn;
    PresenceCheck m_presence;
    std::filesystem::path m_enabler;
};

}  // namespace orvane::gnome
