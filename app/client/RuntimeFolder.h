// RuntimeFolder.h: the folder of the instance lock and socket where no session bus is used.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "model/SystemError.h"

namespace orvane::client {

// The folder found, and the folders passed over because they are not this user's own.
struct RuntimeFolder {
    std::string path;
    std::vector<std::string> refused;
    friend bool operator==(const RuntimeFolder&, const RuntimeFolder&) = default;
};

// "org.orvane.Orvane" in $XDG_RUNTIME_DIR. Where that is unset the folder lies in a place every
// user can write to, so another user may have made it first: the candidates are then
// "org.orvane.Orvane-<uid>" in $TMPDIR (else /tmp) and, should that be taken,
// "org.orvane.Orvane-<uid>" in $XDG_CACHE_HOME (else ~/.cache), a folder nobody else can make.
// A candidate counts when it is a real folder (no link) owned by this user.
//
// `create` (the running Orvane, and a start): a missing candidate is made with mode 0700 and
// taken, one that counts loses any access of group and others; an error when none can be had.
// Without it (the command-line client): the first candidate that counts, if it is closed to
// everyone else; none (ENOENT) where the running Orvane would have made a missing one.
//
// `home` is the user's home folder, for ~/.cache; empty where it is not known, which leaves that
// candidate out unless $XDG_CACHE_HOME names one.
[[nodiscard]] std::expected<RuntimeFolder, SystemError> runtimeFolder(bool create,
                                                                      const std::string& home);

// The home folder $HOME names; empty when it is unset. The command-line client knows no other:
// it is linked statically, and so cannot ask the password database (whose modules are loaded
// at run time). Where that leaves it without a folder, the application program takes the
// request over and asks.
[[nodiscard]] std::string homeFromEnvironment();

}  // namespace orvane::client
