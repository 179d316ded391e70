// MoverError.h: why the mover could not carry out a move.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <variant>

#include "model/Hashing.h"

namespace orvane {

// A tagged variant, cases in this order: `notInstalled` (the mover shortcut is not installed),
// `unexpectedResponse` (its answer is not in the expected form), `windowNotFound` (it found no
// window with these numbers), `timedOut` (it did not finish within its deadline), `failed`
// (a command of the mover ended with this non-zero exit status).
struct MoverError {
    struct NotInstalled {
        friend bool operator==(const NotInstalled&, const NotInstalled&) = default;
    };
    struct UnexpectedResponse {
        friend bool operator==(const UnexpectedResponse&, const UnexpectedResponse&) = default;
    };
    struct WindowNotFound {
        std::set<std::uint32_t> windows;
        friend bool operator==(const WindowNotFound&, const WindowNotFound&) = default;
    };
    struct TimedOut {
        friend bool operator==(const TimedOut&, const TimedOut&) = default;
    };
    struct Failed {
        std::int32_t code = 0;
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    std::variant<NotInstalled, UnexpectedResponse, WindowNotFound, TimedOut, Failed> value;

    [[nodiscard]] static MoverError notInstalled() { return {NotInstalled{}}; }
    [[nodiscard]] static MoverError unexpectedResponse() { return {UnexpectedResponse{}}; }
    [[nodiscard]] static MoverError windowNotFound(std::set<std::uint32_t> windows) {
        return {WindowNotFound{std::move(windows)}};
    }
    [[nodiscard]] static MoverError timedOut() { return {TimedOut{}}; }
    [[nodiscard]] static MoverError failed(std::int32_t code) { return {Failed{code}}; }

    template <typename Case>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<Case>(value);
    }

    friend bool operator==(const MoverError&, const MoverError&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::MoverError> {
    std::size_t operator()(const orvane::MoverError& e) const noexcept {
        std::size_t seed = orvane::hashValues(e.value.index());
        if (const auto* n = std::get_if<orvane::MoverError::WindowNotFound>(&e.value)) {
            for (auto w : n->windows) {
                orvane::hashCombine(seed, w);
            }
        } else if (const auto* f = std::get_if<orvane::MoverError::Failed>(&e.value)) {
            orvane::hashCombine(seed, f->code);
        }
        return seed;
    }
};
