// main.cpp: the orvane program. It hands `run`, `undo` and `list` to the running Orvane itself,
// over its socket or the session bus, so that scripts and key bindings never load the graphical
// libraries; every other command line, and every request that no running Orvane received, goes
// to the application program, which then takes this process's place.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "app/client/ClientRequest.h"
#include "app/client/RunningOrvane.h"

namespace {

// The application program: ORVANE_APPLICATION_PATH from this program's own folder.
std::string applicationProgram() {
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return self.substr(0, self.rfind('/') + 1) + ORVANE_APPLICATION_PATH;
}

void print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane::client;
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (const auto words = clientRequest(arguments)) {
        const auto result = RunningOrvane::ask(*words);
        if (result) {
            print(stdout, result->output);
            print(stderr, result->errors);
            return result->status;
        }
        // Reached but unanswered: it must not be sent again, only reported.
        if (const auto* failure = std::get_if<Unanswered>(&result.error())) {
            ::setenv(unansweredVariable, failure->description.c_str(), 1);
        }
    }
    const std::string program = applicationProgram();
    ::execv(program.c_str(), argv);
    const int error = errno;
    std::fprintf(stderr, "orvane: %s: %s\n", program.c_str(), std::strerror(error));
    return 2;
}
