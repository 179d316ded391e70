// LayoutDocument.h: the stored form of the layout library (layouts.json), read and written.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/LayoutLibrary.h"
#include "model/LayoutRepositoryError.h"
#include "model/SystemError.h"
#include "model/Uuid.h"

// The types below mirror the JSON document member by member; they belong to this module only,
// so that the model can change without changing the file. Usage:
//
//   auto library = LayoutDocument::read(bytes);       // a LayoutLibrary or why not
//   auto text = LayoutDocument::write(*library);      // a version-4 document
namespace orvane::LayoutDocument {

// The format version that write() produces and the highest one read() accepts.
inline constexpr int currentVersion = 4;

// {"unit": "points" | "fraction", "value": number}
struct StoredLength {
    enum class Unit { points, fraction };
    Unit unit = Unit::points;
    double value = 0;

    friend bool operator==(const StoredLength&, const StoredLength&) = default;
};

// {"x", "y", "width", "height"}, each a StoredLength.
struct StoredPlacement {
    StoredLength x;
    StoredLength y;
    StoredLength width;
    StoredLength height;

    friend bool operator==(const StoredPlacement&, const StoredPlacement&) = default;
};

// {"type": "place" | "center" | "moveToDisplay", "placement"?, "target"?}: a tagged variant in
// the order of Kind; "placement" is read only for place and "target" only for moveToDisplay.
struct StoredAction {
    enum class Kind { place, center, moveToDisplay };
    enum class Target { next, previous };

    struct Place {
        StoredPlacement placement;
        friend bool operator==(const Place&, const Place&) = default;
    };
    struct Center {
        friend bool operator==(const Center&, const Center&) = default;
    };
    struct MoveToDisplay {
        Target target = Target::next;
        friend bool operator==(const MoveToDisplay&, const MoveToDisplay&) = default;
    };

    std::variant<Place, Center, MoveToDisplay> value;

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(value.index()); }

    friend bool operator==(const StoredAction&, const StoredAction&) = default;
};

// {"keyCode": 0...65535, "modifiers": [names]}; the names are read in any order, repeated or
// not, and written once each in the order of Modifier.
struct StoredKeys {
    enum class Modifier { control, option, shift, command };
    std::uint16_t keyCode = 0;
    std::vector<Modifier> modifiers;

    friend bool operator==(const StoredKeys&, const StoredKeys&) = default;
};

// {"points": integer, "screenEdges": boolean}; points must not be negative.
struct StoredSpacing {
    int points = 0;
    bool screenEdges = true;

    friend bool operator==(const StoredSpacing&, const StoredSpacing&) = default;
};

// {"columns", "rows", "keys"?}; columns and rows must lie in 1 to 24.
struct StoredGrid {
    int columns = 0;
    int rows = 0;
    std::optional<StoredKeys> keys;

    friend bool operator==(const StoredGrid&, const StoredGrid&) = default;
};

// {"id": UUID text, "name", "action", "keys"?}
struct StoredLayout {
    Uuid id;
    std::string name;
    StoredAction action;
    std::optional<StoredKeys> keys;

    friend bool operator==(const StoredLayout&, const StoredLayout&) = default;
};

// The top-level object read for its "version" alone, before anything else is looked at.
struct Header {
    int version = 0;
};

// The top-level object. Which optional members must be present depends on the version:
// "spacing" from 2, "grid" from 3, "repeatResizes" from 4; "undoKeys" and "panelKeys" are
// optional in all (a file of an Orvane that had no panel shortcut has no "panelKeys", and such
// an Orvane ignores it, as it ignores every member it does not know).
struct Document {
    int version = currentVersion;
    std::vector<StoredLayout> layouts;
    std::optional<StoredSpacing> spacing;
    std::optional<StoredGrid> grid;
    std::optional<StoredKeys> undoKeys;
    std::optional<bool> repeatResizes;
    std::optional<StoredKeys> panelKeys;

    // The version-4 document of a library: every member present except the unset shortcuts.
    [[nodiscard]] static Document from(const LayoutLibrary& library);

    // The library this document describes, with the defaults of older versions filled in;
    // none when a check fails (a repeated id, a member present or absent against its version,
    // negative spacing, a grid side outside 1 to 24).
    [[nodiscard]] std::optional<LayoutLibrary> library() const;

    friend bool operator==(const Document&, const Document&) = default;
};

// Reads a whole file's bytes. `newerVersion` when "version" is an integer above
// currentVersion, whatever the rest holds; `unreadable` for every other fault (not JSON, not an
// object, a version missing, below 1 or not an integer, any member missing or of the wrong
// type, an unknown name, a failed check). Nothing is ever partly read.
[[nodiscard]] std::expected<LayoutLibrary, LayoutRepositoryError> read(std::string_view bytes);

// The library as a version-4 document: UTF-8, indented, members sorted by name, "/" left as
// is, absent shortcuts left out (never null). Fails with EINVAL when a length is not a finite
// number, which JSON cannot hold. Text that is not valid UTF-8 is written with U+FFFD in place
// of the bad bytes.
[[nodiscard]] std::expected<std::string, SystemError> write(const LayoutLibrary& library);

}  // namespace orvane::LayoutDocument
