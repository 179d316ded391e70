// BusMessage.h: one D-Bus message (a call, a reply, a signal), its arguments written and read
// as C++ values.
#pragma once

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "WindowSystem/bus/BusError.h"

namespace orvane::bus {

// An object path argument ("o"), so that it is not taken for a string ("s").
struct ObjectPath {
    std::string value;

    friend bool operator==(const ObjectPath&, const ObjectPath&) = default;
};

// A variant argument ("v") holding one of the types below; a variant of any other type (a
// struct, a nested dictionary) reads as std::monostate, its contents skipped. A monostate
// cannot be written.
struct BusVariant {
    std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t,
                 double, std::string, std::vector<std::string>>
        value;

    // The value as a number when it holds one of the integer types or a double; none otherwise.
    [[nodiscard]] std::optional<double> number() const;
    // The value when it holds a string (or a boolean); none otherwise.
    [[nodiscard]] std::optional<std::string> text() const;
    [[nodiscard]] std::optional<bool> boolean() const;

    friend bool operator==(const BusVariant&, const BusVariant&) = default;
};

// A dictionary of variants ("a{sv}"), the usual way D-Bus peers hand over a record.
using BusDictionary = std::map<std::string, BusVariant>;

// The D-Bus types an argument may have, and how each is written and read:
//   bool "b", std::int32_t "i", std::uint32_t "u", std::int64_t "x", std::uint64_t "t",
//   double "d", std::string "s", ObjectPath "o", std::vector<T> "aT",
//   std::tuple<T...> "(T...)" (a struct), BusVariant "v", BusDictionary "a{sv}".
// Other dictionaries are left out on purpose: no peer here needs them yet.
template <typename T>
struct BusType;

// A message, shared: copies refer to the same message (sd-bus counts the references). A
// default-constructed message is none; every other member REQUIRES a message.
//
//   auto reply = connection.call(kwin, std::chrono::seconds(5), path, name);
//   auto [id] = reply->read<std::int32_t>().value();
class BusMessage {
public:
    BusMessage() = default;
    // Takes over one reference to `message` (none when null).
    [[nodiscard]] static BusMessage adopt(sd_bus_message* message) { return BusMessage(message); }
    // Adds a reference to `message`, which the caller keeps.
    [[nodiscard]] static BusMessage share(sd_bus_message* message) {
        return BusMessage(sd_bus_message_ref(message));
    }
    BusMessage(const BusMessage& other) : m_message(sd_bus_message_ref(other.m_message)) {}
    BusMessage(BusMessage&& other) noexcept : m_message(std::exchange(other.m_message, nullptr)) {}
    BusMessage& operator=(BusMessage other) noexcept {
        std::swap(m_message, other.m_message);
        return *this;
    }
    ~BusMessage() { sd_bus_message_unref(m_message); }

    [[nodiscard]] bool isValid() const { return m_message != nullptr; }
    [[nodiscard]] sd_bus_message* get() const { return m_message; }

    // The header's fields; empty when the message has none.
    [[nodiscard]] std::string_view sender() const;
    [[nodiscard]] std::string_view path() const;
    [[nodiscard]] std::string_view interface() const;
    [[nodiscard]] std::string_view member() const;
    // The arguments' signature ("sai" for a string and an array of int32).
    [[nodiscard]] std::string_view signature() const;

    // Appends `values` as the next arguments, in order. REQUIRES: the message is not sent yet.
    template <typename... T>
    [[nodiscard]] std::expected<void, BusError> append(const T&... values) {
        int result = 0;
        ((result = result < 0 ? result : BusType<T>::append(m_message, values)), ...);
        if (result < 0) {
            return std::unexpected(BusError::fromResult(result, "cannot write a D-Bus argument"));
        }
        return {};
    }

    // Reads the next arguments as `T...`. An error (InvalidArgs) when the message holds fewer
    // arguments or others of another type; what was read before the mismatch is consumed.
    template <typename... T>
    [[nodiscard]] std::expected<std::tuple<T...>, BusError> read() {
        std::tuple<T...> values;
        int result = 1;
        std::apply(
            [&](auto&... value) {
                ((result = result <= 0 ? result
                                       : BusType<std::remove_cvref_t<decltype(value)>>::read(
                                             m_message, value)),
                 ...);
            },
            values);
        if (result <= 0) {
            return std::unexpected(BusError{BusErrorName::invalidArgs,
                                            "the message's arguments (" + std::string(signature()) +
                                                ") are not what was expected"});
        }
        return values;
    }

private:
    explicit BusMessage(sd_bus_message* message) : m_message(message) {}

    sd_bus_message* m_message = nullptr;
};

// Basic types: the value is written and read through sd-bus's basic functions, which return
// a negative errno on failure and 0 at the end of the arguments (or of a container).
template <typename T, char Code, typename Wire = T>
struct BasicBusType {
    static std::string signature() { return std::string(1, Code); }
    static int append(sd_bus_message* message, const T& value) {
        const Wire wire = static_cast<Wire>(value);
        return sd_bus_message_append_basic(message, Code, &wire);
    }
    static int read(sd_bus_message* message, T& value) {
        Wire wire{};
        const int result = sd_bus_message_read_basic(message, Code, &wire);
        if (result > 0) {
            value = static_cast<T>(wire);
        }
        return result;
    }
};

template <>
struct BusType<bool> : BasicBusType<bool, 'b', int> {};
template <>
struct BusType<std::int32_t> : BasicBusType<std::int32_t, 'i'> {};
template <>
struct BusType<std::uint32_t> : BasicBusType<std::uint32_t, 'u'> {};
template <>
struct BusType<std::int64_t> : BasicBusType<std::int64_t, 'x'> {};
template <>
struct BusType<std::uint64_t> : BasicBusType<std::uint64_t, 't'> {};
template <>
struct BusType<double> : BasicBusType<double, 'd'> {};

// Strings and object paths: sd-bus lends the text for as long as the message lives; it is
// copied out at once.
template <typename T, char Code>
struct TextBusType {
    static std::string signature() { return std::string(1, Code); }
    static const std::string& text(const std::string& value) { return value; }
    static const std::string& text(const ObjectPath& value) { return value.value; }
    static std::string& text(std::string& value) { return value; }
    static std::string& text(ObjectPath& value) { return value.value; }
    static int append(sd_bus_message* message, const T& value) {
        return sd_bus_message_append_basic(message, Code, text(value).c_str());
    }
    static int read(sd_bus_message* message, T& value) {
        const char* lent = nullptr;
        const int result = sd_bus_message_read_basic(message, Code, &lent);
        if (result > 0) {
            text(value) = lent;
        }
        return result;
    }
};

template <>
struct BusType<std::string> : TextBusType<std::string, 's'> {};
template <>
struct BusType<ObjectPath> : TextBusType<ObjectPath, 'o'> {};

template <typename T>
struct BusType<std::vector<T>> {
    static std::string signature() {
        // Appended rather than "a" + …: g++ 12 at -O3 reports a false -Wrestrict for the
        // inserting operator+.
        std::string result(1, 'a');
        result.append(BusType<T>::signature());
        return result;
    }
    static int append(sd_bus_message* message, const std::vector<T>& values) {
        const std::string contents = BusType<T>::signature();
        int result = sd_bus_message_open_container(message, 'a', contents.c_str());
        for (auto it = values.begin(); result >= 0 && it != values.end(); ++it) {
            result = BusType<T>::append(message, *it);
        }
        return result < 0 ? result : sd_bus_message_close_container(message);
    }
    static int read(sd_bus_message* message, std::vector<T>& values) {
        const std::string contents = BusType<T>::signature();
        int result = sd_bus_message_enter_container(message, 'a', contents.c_str());
        if (result <= 0) {
            return result;
        }
        values.clear();
        while ((result = sd_bus_message_at_end(message, 0)) == 0) {
            T value{};
            result = BusType<T>::read(message, value);
            if (result <= 0) {
                return result < 0 ? result : -EBADMSG;
            }
            values.push_back(std::move(value));
        }
        return result < 0 ? result : sd_bus_message_exit_container(message);
    }
};

template <typename... T>
struct BusType<std::tuple<T...>> {
    static std::string contents() { return (BusType<T>::signature() + ... + std::string()); }
    static std::string signature() {
        std::string result(1, '(');
        result.append(contents());
        result.push_back(')');
        return result;
    }
    static int append(sd_bus_message* message, const std::tuple<T...>& values) {
        int result = sd_bus_message_open_container(message, 'r', contents().c_str());
        std::apply(
            [&](const auto&... value) {
                ((result = result < 0 ? result
                                      : BusType<std::remove_cvref_t<decltype(value)>>::append(
                                            message, value)),
                 ...);
            },
            values);
        return result < 0 ? result : sd_bus_message_close_container(message);
    }
    static int read(sd_bus_message* message, std::tuple<T...>& values) {
        int result = sd_bus_message_enter_container(message, 'r', contents().c_str());
        std::apply(
            [&](auto&... value) {
                ((result = result <= 0 ? result
                                       : BusType<std::remove_cvref_t<decltype(value)>>::read(
                                             message, value)),
                 ...);
            },
            values);
        return result <= 0 ? result : sd_bus_message_exit_container(message);
    }
};

template <>
struct BusType<BusVariant> {
    static std::string signature() { return "v"; }
    static int append(sd_bus_message* message, const BusVariant& variant);
    static int read(sd_bus_message* message, BusVariant& variant);
};

template <>
struct BusType<BusDictionary> {
    static std::string signature() { return "a{sv}"; }
    static int append(sd_bus_message* message, const BusDictionary& dictionary);
    static int read(sd_bus_message* message, BusDictionary& dictionary);
};

}  // namespace orvane::bus
