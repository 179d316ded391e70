// LayoutRepository.h: the service that loads and stores the layout library.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <variant>

#include "model/LayoutLibrary.h"
#include "model/LayoutRepositoryError.h"
#include "model/SystemError.h"

namespace orvane {

// A failed repository operation: the stored library is unusable, or an input/output error.
using RepositoryFailure = std::variant<LayoutRepositoryError, SystemError>;

// Synchronous, may fail, called on the main thread.
class LayoutRepository {
public:
    virtual ~LayoutRepository() = default;

    // None means nothing was stored yet (a first start); failure means something was stored
    // but cannot be used.
    [[nodiscard]] virtual std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() = 0;

    // Stores the library so that the next load() returns it; failure leaves what was stored
    // untouched.
    [[nodiscard]] virtual std::expected<void, RepositoryFailure> save(
        const LayoutLibrary& library) = 0;

    // Moves what is stored out of the way, so that the next load() returns none; returns
    // where it went, to show to the user.
    [[nodiscard]] virtual std::expected<std::filesystem::path, RepositoryFailure> setAside() = 0;
};

}  // namespace orvane
