// BusConnection.cpp: sd-bus underneath: sd_bus_call for calls, bus matches for signals, a
// vtable built at run time for exported objects.
#include "WindowSystem/bus/BusConnection.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace orvane::bus {
namespace {

// Takes the error sd-bus filled in, or maps `result` when it filled in none.
BusError errorFrom(sd_bus_error& error, int result, const std::string& what) {
    // The strings are copied into the BusError before sd_bus_error_free releases them. A peer may
    // send an error without text, hence the null check on the message.
    BusError converted = sd_bus_error_is_set(&error)
                             ? BusError{error.name, error.message ? error.message : ""}
                             : BusError::fromResult(result, what);
    sd_bus_error_free(&error);
    return converted;
}

// sd-bus takes a null pointer for "not given": a match then accepts any value, and a call leaves
// the field out. The pointer borrows from `text`, so it is valid only as long as that string is
// alive and unchanged.
const char* orNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// What an exported object's callbacks reach: its methods and the vtable sd-bus reads (which
// points into the strings of `object`, so both live as long as the slot).
struct ExportedObject {
    BusInterface object;
    std::vector<sd_bus_vtable> vtable;
};

// One callback serves the methods of every exported object: `userdata` tells the object, the
// member name the method. A negative return makes sd-bus answer with an error, 1 means the call is
// dealt with, and 0 means it was not handled here.
int handleMethod(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    const auto& exported = *static_cast<const ExportedObject*>(userdata);
    // Only this user's processes may call: the session bus lets other users' connections in
    // when it is configured so, and what Orvane exports acts on the user's windows.
    sd_bus_creds* creds = nullptr;
    // The 0 is a placeholder, not an answer: `read` is tested first, so a failed lookup refuses
    // the call even when this process runs as root.
    uid_t caller = 0;
    const int queried = sd_bus_query_sender_creds(call, SD_BUS_CREDS_EUID, &creds);
    const int read = queried < 0 ? queried : sd_bus_creds_get_euid(creds, &caller);
    // The uid has been copied out by now. After a failed query `creds` is still null, which the
    // unref accepts.
    sd_bus_creds_unref(creds);
    if (read < 0 || caller != geteuid()) {
        return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED,
                                "only the session's own user may call this object");
    }
    const char* member = sd_bus_message_get_member(call);
    for (const auto& method : exported.object.methods) {
        // The null test comes first because a std::string must not be compared with a null
        // pointer.
        if (member == nullptr || method.name != member) {
            continue;
        }
        // sd-bus only lends `call` to the callback, so it is shared; the reply created below
        // belongs to this function and is adopted.
        BusMessage request = BusMessage::share(call);
        sd_bus_message* created = nullptr;
        if (const int r = sd_bus_message_new_method_return(call, &created); r < 0) {
            return r;
        }
        BusMessage reply = BusMessage::adopt(created);
        // When the handler fails, whatever it had appended to the reply is dropped unsent, and the
        // caller gets the error instead. sd_bus_error_set copies both strings, so they may go away
        // with `handled`.
        if (auto handled = method.handler(request, reply); !handled) {
            return sd_bus_error_set(error, handled.error().name.c_str(),
                                    handled.error().message.c_str());
        }
        // With a null bus, sd-bus sends the reply over the connection the message belongs to.
        const int sent = sd_bus_send(nullptr, reply.get(), nullptr);
        return sent < 0 ? sent : 1;
    }
    return 0;
}

}  // namespace

// Accepts an errno with either sign. On Linux -EACCES is -13: the code becomes 13, sd-bus supplies
// the AccessDenied name, and the text reads "cannot own the name x: Permission denied".
BusError BusError::fromResult(int result, const std::string& what) {
    const int code = result < 0 ? -result : result;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    sd_bus_error_set_errno(&error, code);
    BusError converted{error.name ? error.name : BusErrorName::failed,
                       what + ": " + std::strerror(code)};
    sd_bus_error_free(&error);
    return converted;
}

// Takes over the bus before looking at the result, so that on failure the destructor closes a
// half-prepared one. `bus` may be null then.
std::expected<BusConnection, BusError> BusConnection::started(sd_bus* bus, int setupResult) {
    BusConnection connection(bus);
    if (setupResult < 0) {
        return std::unexpected(BusError::fromResult(setupResult, "cannot reach the D-Bus bus"));
    }
    return connection;
}

std::expected<BusConnection, BusError> BusConnection::session() {
    sd_bus* bus = nullptr;
    const int result = sd_bus_open_user(&bus);
    return started(bus, result);
}

std::expected<BusConnection, BusError> BusConnection::open(const std::string& address) {
    sd_bus* bus = nullptr;
    // Each step runs only if the one before succeeded, so `result` keeps the first failure. The
    // address and the client flag have to be set before the start.
    int result = sd_bus_new(&bus);
    if (result >= 0) {
        result = sd_bus_set_address(bus, address.c_str());
    }
    if (result >= 0) {
        // Makes the connection register with a bus daemon and get a unique name. Without it sd-bus
        // would treat the other end as a direct peer, with no names to own.
        result = sd_bus_set_bus_client(bus, 1);
    }
    if (result >= 0) {
        result = sd_bus_start(bus);
    }
    return started(bus, result);
}

BusConnection& BusConnection::operator=(BusConnection&& other) noexcept {
    // Without this test, assigning a connection to itself would close the very bus it is meant to
    // keep.
    if (this != &other) {
        sd_bus_flush_close_unref(m_bus);
        m_bus = std::exchange(other.m_bus, nullptr);
    }
    return *this;
}

BusConnection::~BusConnection() {
    // A moved-from connection holds null, which sd-bus accepts here.
    sd_bus_flush_close_unref(m_bus);
}

std::string BusConnection::uniqueName() const {
    const char* name = nullptr;
    // The name belongs to the bus object, so it is copied out. Empty when there is none to be had.
    return sd_bus_get_unique_name(m_bus, &name) >= 0 && name ? name : "";
}

std::expected<BusMessage, BusError> BusConnection::newMethodCall(const BusMethodAddress& method) {
    sd_bus_message* message = nullptr;
    // Destination and interface may be left out of a D-Bus call; path and member may not, so those
    // two are passed as they are.
    const int result = sd_bus_message_new_method_call(m_bus, &message, orNull(method.destination),
                                                      method.path.c_str(), orNull(method.interface),
                                                      method.member.c_str());
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "cannot make a D-Bus call"));
    }
    return BusMessage::adopt(message);
}

std::expected<BusMessage, BusError> BusConnection::newSignal(const std::string& path,
                                                             const std::string& interface,
                                                             const std::string& member) {
    sd_bus_message* message = nullptr;
    const int result =
        sd_bus_message_new_signal(m_bus, &message, path.c_str(), interface.c_str(), member.c_str());
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "cannot make a D-Bus signal"));
    }
    return BusMessage::adopt(message);
}

std::expected<BusMessage, BusError> BusConnection::call(BusMessage& request,
                                                        std::chrono::milliseconds deadline) {
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    sd_bus_message* reply = nullptr;
    // The default of 5000 ms becomes 5,000,000 µs.
    const auto usec = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(deadline).count());
    // sd-bus takes 0 for its own default (25 s); the shortest deadline it can keep is 1 µs.
    const int result = sd_bus_call(m_bus, request.get(), usec == 0 ? 1 : usec, &error, &reply);
    if (result < 0) {
        const std::string what = "the call to " + std::string(request.member()) + " failed";
        // Handled apart from other failures so that callers can recognise a timeout by its name.
        // errorFrom is not reached on this path, so the error is freed here.
        if (result == -ETIMEDOUT) {
            sd_bus_error_free(&error);
            return std::unexpected(
                BusError{BusErrorName::noReply, what + ": no reply before its deadline"});
        }
        return std::unexpected(errorFrom(error, result, what));
    }
    return BusMessage::adopt(reply);
}

std::expected<void, BusError> BusConnection::send(BusMessage& message) {
    // The null cookie tells sd-bus that no reply is expected. Sending may merely queue the
    // message, so the flush pushes it out even if the caller never runs process().
    int result = sd_bus_send(m_bus, message.get(), nullptr);
    if (result >= 0) {
        result = sd_bus_flush(m_bus);
    }
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "cannot send a D-Bus message"));
    }
    return {};
}

std::expected<BusSlot, BusError> BusConnection::subscribe(
    const BusSignalMatch& match, std::function<void(BusMessage& signal)> handler) {
    // On the heap, so that the address sd-bus keeps as userdata stays the same while the BusSlot
    // is moved about. If the match fails, the handler is freed on return.
    auto state = std::make_shared<std::function<void(BusMessage&)>>(std::move(handler));
    sd_bus_slot* slot = nullptr;
    const int result = sd_bus_match_signal(
        m_bus, &slot, orNull(match.sender), orNull(match.path), orNull(match.interface),
        orNull(match.member),
        [](sd_bus_message* signal, void* userdata, sd_bus_error*) -> int {
            BusMessage message = BusMessage::share(signal);
            (*static_cast<std::function<void(BusMessage&)>*>(userdata))(message);
            // 0 lets sd-bus offer the same signal to other subscriptions that match it.
            return 0;
        },
        state.get());
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "cannot subscribe to a D-Bus signal"));
    }
    return BusSlot(slot, std::move(state));
}

std::expected<void, BusError> BusConnection::requestName(const std::string& name) {
    // With no flags the request neither queues nor replaces an owner. Asking again for a name this
    // connection already holds is an error too.
    const int result = sd_bus_request_name(m_bus, name.c_str(), 0);
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "cannot own the name " + name));
    }
    return {};
}

void BusConnection::releaseName(const std::string& name) {
    // Releasing a name that is not held gives an error code, which is dropped on purpose.
    static_cast<void>(sd_bus_release_name(m_bus, name.c_str()));
}

std::expected<std::string, BusError> BusConnection::nameOwner(const std::string& name) {
    // The bus daemon itself answers this call, under its own well-known name. `name` is the single
    // argument.
    auto reply = call(
        {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner"},
        defaultDeadline, name);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto owner = reply->read<std::string>();
    if (!owner) {
        return std::unexpected(owner.error());
    }
    return std::get<0>(*owner);
}

std::expected<BusSlot, BusError> BusConnection::exportObject(BusInterface object) {
    auto exported = std::make_shared<ExportedObject>();
    // The object must reach its final place before the table is built. The entries point into its
    // strings, and a short string keeps its characters inside the string object, so a later move
    // would leave them dangling.
    exported->object = std::move(object);
    auto& vtable = exported->vtable;
    // sd-bus reads the table from a start entry to an end entry: two methods and one signal make
    // five entries. It goes on reading this memory after registration, so the vector must not
    // change from then on.
    vtable.push_back(SD_BUS_VTABLE_START(0));
    for (const auto& method : exported->object.methods) {
        // The flag turns off sd-bus's own privilege check, which would refuse ordinary callers,
        // and leaves the decision to the uid comparison in handleMethod.
        vtable.push_back(SD_BUS_METHOD(method.name.c_str(), method.inSignature.c_str(),
                                       method.outSignature.c_str(), handleMethod,
                                       SD_BUS_VTABLE_UNPRIVILEGED));
    }
    for (const auto& signal : exported->object.signals) {
        vtable.push_back(SD_BUS_SIGNAL(signal.name.c_str(), signal.signature.c_str(), 0));
    }
    vtable.push_back(SD_BUS_VTABLE_END);
    sd_bus_slot* slot = nullptr;
    const int result =
        sd_bus_add_object_vtable(m_bus, &slot, exported->object.path.c_str(),
                                 exported->object.interface.c_str(), vtable.data(), exported.get());
    if (result < 0) {
        return std::unexpected(BusError::fromResult(
            result,
            "cannot export " + exported->object.interface + " at " + exported->object.path));
    }
    return BusSlot(slot, std::move(exported));
}

std::expected<void, BusError> BusConnection::wait(std::chrono::nanoseconds timeout) {
    const auto usec = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    // Whole microseconds: 1,500 ns becomes 1. A negative timeout becomes 0, which just polls; cast
    // unclamped, -1 would be the largest unsigned value, which sd-bus takes for no limit.
    const int result =
        sd_bus_wait(m_bus, static_cast<std::uint64_t>(std::max<decltype(usec)>(usec, 0)));
    // An interrupting signal counts as an early return, not a broken connection, so callers have
    // to check again what they were waiting for.
    if (result < 0 && result != -EINTR) {
        return std::unexpected(BusError::fromResult(result, "the D-Bus connection is broken"));
    }
    return {};
}

int BusConnection::fileDescriptor() const {
    return sd_bus_get_fd(m_bus);
}

std::expected<void, BusError> BusConnection::process() {
    int result = 0;
    // One sd_bus_process call handles at most one message and returns a positive number while
    // there was something to do. The loop therefore runs until 0, nothing left, or a negative
    // error.
    while ((result = sd_bus_process(m_bus, nullptr)) > 0) {
    }
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "the D-Bus connection is broken"));
    }
    return {};
}

}  // namespace orvane::bus
