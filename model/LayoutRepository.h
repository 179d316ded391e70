// LayoutRepository.h: the service that loads and stores the layout library.
#pragma once

#include <cerrno>
#include <expected>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "model/LayoutLibrary.h"
#include "model/LayoutRepositoryError.h"
#include "model/SystemError.h"

namespace orvane {

// A failed repository operation: the stored library is unusable, or an input/output error.
using RepositoryFailure = std::variant<LayoutRepositoryError, SystemError>;

// Synchronous and may fail. Calls come one at a time, not necessarily all from one thread: the
// store saves from a thread of its own and does everything else on the main thread, never both
// at once.
class LayoutRepository {
public:
    virtual ~LayoutRepository() = default;

    // None means nothing was stored yet (a first start); failure means something was stored
    // but cannot be used. What was loaded is what later saves and changedElsewhere() compare
    // the stored library with.
    [[nodiscard]] virtual std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() = 0;

    // Stores the library so that the next load() returns it; failure leaves what was stored
    // untouched. Fails with LayoutRepositoryError::changed() when another program changed the
    // stored library since this repository last loaded or saved it: that change is never
    // overwritten.
    [[nodiscard]] virtual std::expected<void, RepositoryFailure> save(
        const LayoutLibrary& library) = 0;

    // Moves what is stored out of the way, so that the next load() returns none; returns
    // where it went, to show to the user.
    [[nodiscard]] virtual std::expected<std::filesystem::path, RepositoryFailure> setAside() = 0;

    // The rest have defaults for a repository that nobody else changes and that keeps no
    // recovery copies (one in memory).

    // Whether the stored library is no longer what this repository last loaded or saved (it
    // changed, appeared or went away); false before either.
    [[nodiscard]] virtual bool changedElsewhere() { return false; }

    // The file the library is stored in, to watch for changes; none when it is kept elsewhere.
    [[nodiscard]] virtual std::optional<std::filesystem::path> storedFile() const {
        return std::nullopt;
    }

    // Keeps a library that could not be saved where the next start finds it, under a new name
    // of its own; returns that file.
    [[nodiscard]] virtual std::expected<std::filesystem::path, RepositoryFailure> saveRecoveryCopy(
        const LayoutLibrary&) {
        return std::unexpected(RepositoryFailure{SystemError::fromErrno(ENOTSUP)});
    }
    // The recovery copies kept so far, oldest first.
    [[nodiscard]] virtual std::vector<std::filesystem::path> recoveryCopies() const { return {}; }
    // The library a recovery copy holds.
    [[nodiscard]] virtual std::expected<LayoutLibrary, RepositoryFailure> loadRecoveryCopy(
        const std::filesystem::path&) {
        return std::unexpected(RepositoryFailure{SystemError::fromErrno(ENOENT)});
    }
    // Removes a recovery copy once its library has been saved.
    [[nodiscard]] virtual std::expected<void, RepositoryFailure> removeRecoveryCopy(
        const std::filesystem::path&) {
        return {};
    }
};

}  // namespace orvane
