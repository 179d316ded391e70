// BusMessage.cpp: the header fields of a message, read through sd-bus.
#include "WindowSystem/bus/BusMessage.h"

#include <type_traits>

namespace orvane::bus {
namespace {

// A header field that sd-bus reports as null becomes an empty view. Any other view points into
// memory the message owns, so it must not outlive the last reference to that message.
std::string_view orEmpty(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

std::string_view BusMessage::sender() const {
    return orEmpty(sd_bus_message_get_sender(m_message));
}
std::string_view BusMessage::path() const {
    return orEmpty(sd_bus_message_get_path(m_message));
}
std::string_view BusMessage::interface() const {
    return orEmpty(sd_bus_message_get_interface(m_message));
}
std::string_view BusMessage::member() const {
    return orEmpty(sd_bus_message_get_member(m_message));
}
std::string_view BusMessage::signature() const {
    // The 1 asks for the complete signature, whatever container the reader currently stands in, so
    // BusMessage::read can quote it even after a mismatch deep inside an array.
    return orEmpty(sd_bus_message_get_signature(m_message, 1));
}

std::optional<double> BusVariant::number() const {
    return std::visit(
        [](const auto& held) -> std::optional<double> {
            using T = std::remove_cvref_t<decltype(held)>;
            // C++ counts bool as arithmetic, so it is excluded by name; otherwise a held true
            // would read as 1.0. Integers of 64 bits beyond 2^53 lose precision: 9007199254740993
            // comes back as 9007199254740992.
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                return static_cast<double>(held);
            } else {
                return std::nullopt;
            }
        },
        value);
}

std::optional<std::string> BusVariant::text() const {
    if (const auto* held = std::get_if<std::string>(&value)) {
        return *held;
    }
    return std::nullopt;
}

std::optional<bool> BusVariant::boolean() const {
    if (const auto* held = std::get_if<bool>(&value)) {
        return *held;
    }
    return std::nullopt;
}

// The held alternative decides the signature written into the variant. An int32 7 opens a variant
// of "i", appends 7 and closes it; a list of strings opens one of "as".
int BusType<BusVariant>::append(sd_bus_message* message, const BusVariant& variant) {
    return std::visit(
        [&](const auto& held) -> int {
            using T = std::remove_cvref_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // An empty variant has no D-Bus type to announce, so it is refused before anything
                // is opened.
                return -EINVAL;
            } else {
                const std::string contents = BusType<T>::signature();
                int result = sd_bus_message_open_container(message, 'v', contents.c_str());
                if (result >= 0) {
                    result = BusType<T>::append(message, held);
                }
                return result < 0 ? result : sd_bus_message_close_container(message);
            }
        },
        variant.value);
}

namespace {

// Reads a variant's value of type T into `variant`.
template <typename T>
int readHeld(sd_bus_message* message, BusVariant& variant) {
    // Reading goes into a temporary, so that on failure or at the end of the contents the variant
    // keeps the monostate its caller has set.
    T held{};
    const int result = BusType<T>::read(message, held);
    if (result > 0) {
        variant.value = std::move(held);
    }
    return result;
}

}  // namespace

// The type is not known beforehand, so the contained signature is peeked first and then selects
// the C++ type to read. Returns 1 when a variant was read, 0 at the end of the arguments or
// container, and a negative errno otherwise.
int BusType<BusVariant>::read(sd_bus_message* message, BusVariant& variant) {
    char type = 0;
    const char* contents = nullptr;
    int result = sd_bus_message_peek_type(message, &type, &contents);
    if (result <= 0) {
        return result;
    }
    if (type != 'v') {
        return -ENXIO;
    }
    const std::string_view held = contents ? contents : "";
    result = sd_bus_message_enter_container(message, 'v', contents);
    if (result <= 0) {
        return result;
    }
    // Clears what an earlier read left behind, so a skipped type cannot show a stale value.
    variant.value = std::monostate{};
    if (held == "b") {
        result = readHeld<bool>(message, variant);
    } else if (held == "i") {
        result = readHeld<std::int32_t>(message, variant);
    } else if (held == "u") {
        result = readHeld<std::uint32_t>(message, variant);
    } else if (held == "x") {
        result = readHeld<std::int64_t>(message, variant);
    } else if (held == "t") {
        result = readHeld<std::uint64_t>(message, variant);
    } else if (held == "d") {
        result = readHeld<double>(message, variant);
    } else if (held == "s") {
        result = readHeld<std::string>(message, variant);
    } else if (held == "as") {
        result = readHeld<std::vector<std::string>>(message, variant);
    } else {
        // The contents must be consumed even though they are not kept, because a container can be
        // left only at its end. Success is then mapped to 1, the value the other branches give.
        result = sd_bus_message_skip(message, contents);
        result = result < 0 ? result : 1;
    }
    // A 0 here would look to the caller like the regular end of the arguments, but a variant
    // already entered must hold a value, so it becomes -EBADMSG.
    return result <= 0 ? (result < 0 ? result : -EBADMSG) : sd_bus_message_exit_container(message);
}

int BusType<BusDictionary>::append(sd_bus_message* message, const BusDictionary& dictionary) {
    int result = sd_bus_message_open_container(message, 'a', "{sv}");
    // The loop stops at the first failure and the containers opened so far stay open. An empty
    // dictionary skips the loop and is written as an empty array.
    for (auto it = dictionary.begin(); result >= 0 && it != dictionary.end(); ++it) {
        result = sd_bus_message_open_container(message, 'e', "sv");
        if (result >= 0) {
            result = BusType<std::string>::append(message, it->first);
        }
        if (result >= 0) {
            result = BusType<BusVariant>::append(message, it->second);
        }
        if (result >= 0) {
            result = sd_bus_message_close_container(message);
        }
    }
    return result < 0 ? result : sd_bus_message_close_container(message);
}

int BusType<BusDictionary>::read(sd_bus_message* message, BusDictionary& dictionary) {
    int result = sd_bus_message_enter_container(message, 'a', "{sv}");
    if (result <= 0) {
        return result;
    }
    dictionary.clear();
    // Entering an entry gives 0 once the array is exhausted, which ends the loop normally; a
    // negative result is passed on below.
    while ((result = sd_bus_message_enter_container(message, 'e', "sv")) > 0) {
        std::string key;
        BusVariant value;
        result = BusType<std::string>::read(message, key);
        if (result > 0) {
            result = BusType<BusVariant>::read(message, value);
        }
        if (result <= 0) {
            // A key or value missing inside an entry is a malformed message, not the end of the
            // dictionary.
            return result < 0 ? result : -EBADMSG;
        }
        if ((result = sd_bus_message_exit_container(message)) < 0) {
            return result;
        }
        // When a peer sends the same key twice, the later value wins.
        dictionary.insert_or_assign(std::move(key), std::move(value));
    }
    return result < 0 ? result : sd_bus_message_exit_container(message);
}

}  // namespace orvane::bus
