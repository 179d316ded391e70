// CommandLineClient.h: the `orvane` process that only talks to the running Orvane.
#pragma once

#include <expected>

#include "app/instance/CommandLine.h"

namespace orvane::CommandLineClient {

// Carries out what needs no Orvane of its own: prints the usage, says what is wrong with the
// arguments (status 2), or hands run, undo, list or quit to the running Orvane and prints its
// reply. With none running, run, undo and list say so with status 2; quit has nothing to do.
// Returns the exit status. REQUIRES: a QCoreApplication, on its main thread.
[[nodiscard]] int run(const std::expected<Command, CommandLine::UsageError>& parsed);

// Says that a request reached the running Orvane but got no answer, for this reason; returns the
// exit status (1). REQUIRES: as run().
[[nodiscard]] int reportUnanswered(const QString& description);

// Hands `command` to the Orvane that holds the session, waiting for it if it is still
// starting, and prints its reply; returns the exit status. REQUIRES: as run().
[[nodiscard]] int handOver(const Command& command);

}  // namespace orvane::CommandLineClient
