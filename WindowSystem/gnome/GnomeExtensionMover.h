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
// - status: `notInstalled` while the extension is not on the session bus (missing, disabled,
//   or enabled since the login: on Wayland GNOME Shell loads a newly enabled extension only at
//   the next login); otherwise the stand-in's status;
// - install: the stand-in's install, then `gnome-extensions enable <uuid>`, which also works
//   when the running shell does not know the extension yet (it is then loaded at the next
//   login);
// - move and prepare: the stand-in's.
// Completions run on the stand-in's worker thread, as WindowMover asks.
class GnomeExtensionMover final : public WindowMover {
public:
    // Whether the extension is on the bus now; called on the worker thread.
    using Presence = std::function<bool()>;

    // `presence` defaults to a look on a connection of the worker's own; `enabler` is the
    // program that enables extensions (found in PATH when empty).
    GnomeExtensionMover(std::unique_ptr<WindowMover> standIn, Presence presence = {},
                        std::filesystem::path enabler = {});

    void status(StatusCompletion done) override;
    void install(Completion done) override;
    void move(std::vector<WindowMove> moves, MoveCompletion done) override;
    void prepare() override;

private:
    std::unique_ptr<WindowMover> m_standIn;
    Presence m_presence;
    std::filesystem::path m_enabler;
};

}  // namespace orvane::gnome
