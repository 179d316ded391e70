// ClientReply.h: what the `orvane` program gets back when it hands a request to the running
// Orvane itself.
#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <variant>

namespace orvane::client {

// How long a request may take: a run waits for up to four earlier ones and for the window's
// move, each bounded by the mover's ten seconds.
inline constexpr std::chrono::seconds replyDeadline{120};

// The running Orvane's answer: the exit status and what to print on standard output and on
// standard error, in UTF-8.
struct ClientReply {
    int status = 0;
    std::string output;
    std::string errors;
    friend bool operator==(const ClientReply&, const ClientReply&) = default;
};

// The request reached no running Orvane, or never left: no channel this client can speak, none
// listening, the bus name without an owner. The application program may try again.
struct Undelivered {
    friend bool operator==(const Undelivered&, const Undelivered&) = default;
};

// The request may have reached the running Orvane, but no whole answer came back: it must not be
// sent again. `description` says why, as the system describes the error.
struct Unanswered {
    std::string description;
    friend bool operator==(const Unanswered&, const Unanswered&) = default;
};

using ClientResult = std::expected<ClientReply, std::variant<Undelivered, Unanswered>>;

// The variable through which the `orvane` program hands an Unanswered request's description to
// the application program, which reports it in the interface's language.
inline constexpr char unansweredVariable[] = "ORVANE_UNANSWERED";

}  // namespace orvane::client
