// LayoutDocument.cpp: decoding, checking, building and encoding the layout file's document.
#include "WindowSystem/LayoutDocument.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <concepts>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>

#include "WindowSystem/JsonText.h"

namespace orvane::LayoutDocument {

namespace {

using nlohmann::json;

// ---- decoding: each returns none when the JSON does not have the stored type's shape ----

// An optional member that is absent and one that is null are alike: both give nullptr.
const json* member(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    // Points into `object`, so the result is good only while that tree lives and is not changed.
    return &*it;
}

// A JSON integer that fits T. Numbers written with a fraction or an exponent are not integers.
template <std::integral T>
std::optional<T> integer(const json& value) {
    // The unsigned case comes first because is_number_integer() is true for unsigned numbers too.
    // The parser stores 36 as unsigned and -1 as signed. For a std::uint16_t, 36 passes, while
    // 70000 and -1 are out of range and give none; 36.0 is a floating-point number and fails both
    // tests.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (std::in_range<T>(v)) {
            return static_cast<T>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (std::in_range<T>(v)) {
            return static_cast<T>(v);
        }
    }
    return std::nullopt;
}

// Absent, null, of another type and out of range all give none here, so this suits members the
// stored type requires. An optional member goes through decodeOptional(), which keeps absent and
// malformed apart.
template <std::integral T>
std::optional<T> integerMember(const json& object, const char* name) {
    const json* value = member(object, name);
    return value ? integer<T>(*value) : std::nullopt;
}

std::optional<bool> booleanMember(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

// Borrows the string inside the tree without copying it; whoever keeps it beyond the tree has to
// copy it.
const std::string* stringMember(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value || !value->is_string()) {
        return nullptr;
    }
    return value->get_ptr<const std::string*>();
}

// The index of `text` among `names`, as the enumeration E; none for any other text.
template <typename E, std::size_t N>
std::optional<E> named(const std::string* text, const std::array<const char*, N>& names) {
    // A null `text` is what stringMember() gives for a missing member or one that is no string, so
    // callers can pass its result on unchecked.
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (*text == names[i]) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// The position of a name is the number of its enumerator: named() casts the index to the
// enumeration and encode() indexes with the enumerator. "fraction", at index 1, is read as the
// Unit of value 1. The order here must therefore match the enumerations, and changing a word makes
// files that hold the old one fail to decode.
constexpr std::array<const char*, 2> unitNames{"points", "fraction"};
constexpr std::array<const char*, 3> kindNames{"place", "center", "moveToDisplay"};
constexpr std::array<const char*, 2> targetNames{"next", "previous"};
constexpr std::array<const char*, 4> modifierNames{"control", "option", "shift", "command"};

// The amount may be written as an integer or with a fraction: 10 and 10.0 both give the double 10.
// Its range is not looked at here.
std::optional<StoredLength> decodeLength(const json* value) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto unit = named<StoredLength::Unit>(stringMember(*value, "unit"), unitNames);
    const json* amount = member(*value, "value");
    if (!unit || !amount || !amount->is_number()) {
        return std::nullopt;
    }
    return StoredLength{*unit, amount->get<double>()};
}

std::optional<StoredPlacement> decodePlacement(const json* value) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    auto x = decodeLength(member(*value, "x"));
    auto y = decodeLength(member(*value, "y"));
    auto width = decodeLength(member(*value, "width"));
    auto height = decodeLength(member(*value, "height"));
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return StoredPlacement{*x, *y, *width, *height};
}

// "type" decides which further member is required: "placement" for a place, "target" for a move to
// a display, none for a center. Members the type does not use are ignored, so a center that also
// carries a placement is still a center.
std::optional<StoredAction> decodeAction(const json* value) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto kind = named<StoredAction::Kind>(stringMember(*value, "type"), kindNames);
    if (!kind) {
        return std::nullopt;
    }
    switch (*kind) {
        case StoredAction::Kind::place:
            if (auto placement = decodePlacement(member(*value, "placement"))) {
                return StoredAction{StoredAction::Place{*placement}};
            }
            return std::nullopt;
        case StoredAction::Kind::center:
            return StoredAction{StoredAction::Center{}};
        case StoredAction::Kind::moveToDisplay:
            if (auto target =
                    named<StoredAction::Target>(stringMember(*value, "target"), targetNames)) {
                return StoredAction{StoredAction::MoveToDisplay{*target}};
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<StoredKeys> decodeKeys(const json* value) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto keyCode = integerMember<std::uint16_t>(*value, "keyCode");
    const json* names = member(*value, "modifiers");
    if (!keyCode || !names || !names->is_array()) {
        return std::nullopt;
    }
    StoredKeys keys{*keyCode, {}};
    for (const auto& name : *names) {
        // An element that is not a string becomes a null pointer, for which named() gives none.
        // One unknown modifier fails the whole combination; dropping it instead would leave a
        // different shortcut.
        const auto modifier = named<StoredKeys::Modifier>(
            name.is_string() ? name.get_ptr<const std::string*>() : nullptr, modifierNames);
        if (!modifier) {
            return std::nullopt;
        }
        keys.modifiers.push_back(*modifier);
    }
    return keys;
}

// An optional member of a stored type: absent is fine (an empty optional inside), present but
// malformed is a failure (none outside).
template <typename T, typename Decode>
std::optional<std::optional<T>> decodeOptional(const json& object, const char* name,
                                               Decode decode) {
    const json* value = member(object, name);
    if (!value) {
        // This has to be a typed empty optional: it becomes an outer optional that holds an empty
        // inner one, meaning absent. Returning std::nullopt here would mean malformed, and every
        // document without the member would be refused.
        return std::optional<T>{};
    }
    auto decoded = decode(value);
    if (!decoded) {
        return std::nullopt;
    }
    return std::optional<T>{std::move(*decoded)};
}

// Checks the shape alone: a negative number of points passes here and is refused in
// Document::library().
std::optional<StoredSpacing> decodeSpacing(const json* value) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto points = integerMember<int>(*value, "points");
    const auto screenEdges = booleanMember(*value, "screenEdges");
    if (!points || !screenEdges) {
        return std::nullopt;
    }
    return StoredSpacing{*points, *screenEdges};
}

std::optional<StoredGrid> decodeGrid(const json* value) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto columns = integerMember<int>(*value, "columns");
    const auto rows = integerMember<int>(*value, "rows");
    auto keys = decodeOptional<StoredKeys>(*value, "keys", decodeKeys);
    // `keys` is the outer optional of decodeOptional(), so this test fails for malformed keys and
    // passes for absent ones. Whether the numbers make a valid grid is left to WindowGrid::make()
    // in Document::library().
    if (!columns || !rows || !keys) {
        return std::nullopt;
    }
    return StoredGrid{*columns, *rows, std::move(*keys)};
}

// LayoutsReader calls this for one element while the parse is running and drops the element
// afterwards, so the result owns copies of what it keeps. Only "keys" may be absent; any other
// missing or malformed member makes the layout none.
std::optional<StoredLayout> decodeLayout(const json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::string* idText = stringMember(value, "id");
    const auto id = idText ? Uuid::parse(*idText) : std::nullopt;
    const std::string* name = stringMember(value, "name");
    auto action = decodeAction(member(value, "action"));
    auto keys = decodeOptional<StoredKeys>(value, "keys", decodeKeys);
    if (!id || !name || !action || !keys) {
        return std::nullopt;
    }
    return StoredLayout{*id, *name, std::move(*action), std::move(*keys)};
}

// Looks at nothing but the version, so that read() can recognise a newer document whose other
// members may have shapes unknown to this code.
std::optional<Header> decodeHeader(const json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    // The version travels in LayoutRepositoryError as an int; one beyond that range cannot be
    // reported faithfully and is treated as no version at all.
    const auto version = integerMember<int>(value, "version");
    if (!version) {
        return std::nullopt;
    }
    return Header{*version};
}

// The layouts of the top-level "layouts" array, decoded one by one as the parser finishes each
// and then left out of the parsed tree, which keeps the rest of the document. A repeated
// "layouts" member counts with its last value, as in the tree.
class LayoutsReader {
public:
    // The parser's callback; its result says whether the value stays in the tree. In {"layouts":
    // [{"id": ...}]} the outer object has depth 0, the key "layouts" and the start and end of its
    // array depth 1, each element depth 2 and an element's own members depth 3. The key sets
    // m_named, the array's start turns that into m_inArray, and each element is decoded when its
    // end event delivers it complete.
    bool see(int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        // Start events at depth 2 are left to the final return true: refusing an element at its
        // start would discard its members before decodeLayout() could see them. A bare number or
        // string in the array arrives as a value event and counts as malformed.
        if (m_inArray && depth == 2 &&
            (event == Event::object_end || event == Event::array_end || event == Event::value)) {
            if (auto layout = decodeLayout(parsed)) {
                m_layouts.push_back(std::move(*layout));
            } else {
                // Noted rather than reported at once, because the version may come later in the
                // text: the encoder's members are sorted by name, which puts "layouts" before
                // "version". read() must still be able to call a newer document newer when its
                // layouts do not decode here.
                m_malformed = true;
            }
            return false;
        }
        if (depth == 1) {
            if (event == Event::key) {
                m_named = parsed == "layouts";
            } else if (event == Event::array_start && m_named) {
                m_inArray = true;
                // A second "layouts" array starts afresh, and malformed elements of the first no
                // longer count, since the tree keeps the later array too.
                m_layouts.clear();
                m_malformed = false;
            } else if (event == Event::array_end) {
                m_inArray = false;
            }
            // m_named holds just from the key to the first event of its value. Without the reset,
            // a "layouts" that is a number or an object would let the next member's array pass for
            // the layouts.
            if (event != Event::key) {
                m_named = false;
            }
        }
        return true;
    }

    // None when one of them was malformed.
    [[nodiscard]] std::optional<std::vector<StoredLayout>> take() {
        // To be called once, after the parse: the vector is moved out.
        if (m_malformed) {
            return std::nullopt;
        }
        return std::move(m_layouts);
    }

private:
    std::vector<StoredLayout> m_layouts;
    bool m_named = false;
    bool m_inArray = false;
    bool m_malformed = false;
};

// The document of the top-level object `value`, whose "layouts" array the LayoutsReader
// emptied into `layouts`.
std::optional<Document> decodeDocument(const json& value,
                                       std::optional<std::vector<StoredLayout>> layouts) {
    const auto header = decodeHeader(value);
    // The reader hands over an empty vector both for an empty array and for no array at all. The
    // array left in the tree tells them apart: [] is an empty library, a missing or null "layouts"
    // is malformed.
    const json* array = member(value, "layouts");
    if (!header || !array || !array->is_array() || !layouts) {
        return std::nullopt;
    }
    Document document{header->version, std::move(*layouts), {}, {}, {}, {}, {}};
    auto spacing = decodeOptional<StoredSpacing>(value, "spacing", decodeSpacing);
    auto grid = decodeOptional<StoredGrid>(value, "grid", decodeGrid);
    auto undoKeys = decodeOptional<StoredKeys>(value, "undoKeys", decodeKeys);
    auto panelKeys = decodeOptional<StoredKeys>(value, "panelKeys", decodeKeys);
    const json* repeatResizes = member(value, "repeatResizes");
    // The four decoded members fail here only when malformed; absent ones pass as empty optionals.
    // Which of them a version must have is checked in Document::library(). repeatResizes is a
    // plain boolean and is tested by hand to the same rule.
    if (!spacing || !grid || !undoKeys || !panelKeys ||
        (repeatResizes && !repeatResizes->is_boolean())) {
        return std::nullopt;
    }
    document.spacing = *spacing;
    document.grid = std::move(*grid);
    document.undoKeys = std::move(*undoKeys);
    document.panelKeys = std::move(*panelKeys);
    if (repeatResizes) {
        document.repeatResizes = repeatResizes->get<bool>();
    }
    return document;
}

// ---- encoding ----

json encode(const StoredLength& length) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array of arrays; the other encoders rely on this too.
    return {{"unit", unitNames[static_cast<std::size_t>(length.unit)]}, {"value", length.value}};
}

// Writes the member that decodeAction() requires for each type; a center has its "type" alone.
json encode(const StoredAction& action) {
    json object{{"type", kindNames[static_cast<std::size_t>(action.kind())]}};
    if (const auto* place = std::get_if<StoredAction::Place>(&action.value)) {
        const auto& p = place->placement;
        object["placement"] = {{"x", encode(p.x)},
                               {"y", encode(p.y)},
                               {"width", encode(p.width)},
                               {"height", encode(p.height)}};
    } else if (const auto* move = std::get_if<StoredAction::MoveToDisplay>(&action.value)) {
        object["target"] = targetNames[static_cast<std::size_t>(move->target)];
    }
    return object;
}

json encode(const StoredKeys& keys) {
    // Made an array explicitly, so that a key without modifiers is written with []. A default json
    // value is null, which decodeKeys() would take for a missing member and refuse.
    json names = json::array();
    for (const auto modifier : keys.modifiers) {
        names.push_back(modifierNames[static_cast<std::size_t>(modifier)]);
    }
    return {{"keyCode", keys.keyCode}, {"modifiers", std::move(names)}};
}

json encode(const StoredLayout& layout) {
    json object{
        {"id", layout.id.string()}, {"name", layout.name}, {"action", encode(layout.action)}};
    if (layout.keys) {
        object["keys"] = encode(*layout.keys);
    }
    return object;
}

// The document without its layouts: "layouts" is an empty array, which write() fills.
json encodeSettings(const Document& document) {
    // Optional members without a value are left out rather than written as null. "layouts" has to
    // be an explicit empty array, since write() searches the text for its [].
    json object{{"version", document.version}, {"layouts", json::array()}};
    if (document.spacing) {
        object["spacing"] = {{"points", document.spacing->points},
                             {"screenEdges", document.spacing->screenEdges}};
    }
    if (document.grid) {
        json grid{{"columns", document.grid->columns}, {"rows", document.grid->rows}};
        if (document.grid->keys) {
            grid["keys"] = encode(*document.grid->keys);
        }
        object["grid"] = std::move(grid);
    }
    if (document.undoKeys) {
        object["undoKeys"] = encode(*document.undoKeys);
    }
    if (document.repeatResizes) {
        object["repeatResizes"] = *document.repeatResizes;
    }
    if (document.panelKeys) {
        object["panelKeys"] = encode(*document.panelKeys);
    }
    return object;
}

// The indented text of a value, as dump() gives it.
std::string text(const json& value) {
    return value.dump(2, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
}

// ---- between the stored types and the model ----

StoredLength stored(const Length& length) {
    return {length.isFraction() ? StoredLength::Unit::fraction : StoredLength::Unit::points,
            length.value()};
}

Length model(const StoredLength& length) {
    return length.unit == StoredLength::Unit::fraction ? Length::fraction(length.value)
                                                       : Length::points(length.value);
}

StoredAction stored(const WindowAction& action) {
    if (const auto* p = action.placement()) {
        return {
            StoredAction::Place{{stored(p->x), stored(p->y), stored(p->width), stored(p->height)}}};
    }
    if (const auto* move = std::get_if<WindowAction::MoveToDisplay>(&action.value)) {
        return {StoredAction::MoveToDisplay{move->direction == DisplayDirection::next
                                                ? StoredAction::Target::next
                                                : StoredAction::Target::previous}};
    }
    // Whatever is neither a placement nor a move to a display is stored as a center, so a new kind
    // of WindowAction needs its own case above this line.
    return {StoredAction::Center{}};
}

WindowAction model(const StoredAction& action) {
    if (const auto* place = std::get_if<StoredAction::Place>(&action.value)) {
        const auto& p = place->placement;
        return WindowAction::place({model(p.x), model(p.y), model(p.width), model(p.height)});
    }
    if (const auto* move = std::get_if<StoredAction::MoveToDisplay>(&action.value)) {
        return WindowAction::moveToDisplay(move->target == StoredAction::Target::next
                                               ? DisplayDirection::next
                                               : DisplayDirection::previous);
    }
    return WindowAction::center();
}

// In the order of modifierNames, as stored() and model() use the index as the
// StoredKeys::Modifier: shift and command are indexes 2 and 3 and are written as ["shift",
// "command"].
constexpr std::array<KeyCombination::Modifiers, 4> modifierMembers{
    KeyCombination::Modifiers::control(), KeyCombination::Modifiers::option(),
    KeyCombination::Modifiers::shift(), KeyCombination::Modifiers::command()};

StoredKeys stored(const KeyCombination& keys) {
    StoredKeys result{keys.keyCode, {}};
    // Going through the members in a fixed order gives one combination the same list each time,
    // whatever order a file had them in.
    for (std::size_t i = 0; i < modifierMembers.size(); ++i) {
        if (keys.modifiers.contains(modifierMembers[i])) {
            result.modifiers.push_back(static_cast<StoredKeys::Modifier>(i));
        }
    }
    return result;
}

KeyCombination model(const StoredKeys& keys) {
    KeyCombination result{keys.keyCode, {}};
    for (const auto modifier : keys.modifiers) {
        result.modifiers.insert(modifierMembers[static_cast<std::size_t>(modifier)]);
    }
    return result;
}

// Ordinary name lookup in this template sees only the stored() overloads declared above it, so the
// one for KeyCombination has to stay before it.
template <typename T>
auto mapped(const std::optional<T>& value) -> std::optional<decltype(stored(*value))> {
    return value ? std::optional{stored(*value)} : std::nullopt;
}

std::optional<KeyCombination> modelKeys(const std::optional<StoredKeys>& keys) {
    return keys ? std::optional{model(*keys)} : std::nullopt;
}

StoredLayout stored(const WindowLayout& layout) {
    return {layout.id, layout.name, stored(layout.action), mapped(layout.keys)};
}

// The version-4 document of the library's settings, without its layouts.
Document settingsOf(const LayoutLibrary& library) {
    Document document;
    document.version = currentVersion;
    // Spacing, grid and repeatResizes are set whatever their values, because Document::library()
    // refuses a version-4 document that lacks one of them. The shortcuts stay empty when the
    // library has none.
    document.spacing = StoredSpacing{library.spacing.points, library.spacing.includesScreenEdges};
    document.grid =
        StoredGrid{library.grid.columns(), library.grid.rows(), mapped(library.gridKeys)};
    document.undoKeys = mapped(library.undoKeys);
    document.repeatResizes = library.repeatResizes;
    document.panelKeys = mapped(library.panelKeys);
    return document;
}

// JSON has no notation for NaN or infinity, and dump() writes them as null. decodeLength() would
// refuse that null and with it the whole document, so write() tests every placement with this
// first.
bool isFinite(const Placement& p) {
    return std::isfinite(p.x.value()) && std::isfinite(p.y.value()) &&
           std::isfinite(p.width.value()) && std::isfinite(p.height.value());
}

}  // namespace

Document Document::from(const LayoutLibrary& library) {
    Document document = settingsOf(library);
    document.layouts.reserve(library.layouts.size());
    for (const auto& layout : library.layouts) {
        document.layouts.push_back(stored(layout));
    }
    return document;
}

// Checks what the shapes cannot show, then builds the model. One broken rule gives none for the
// whole document; no layout is dropped or repaired on its own.
std::optional<LayoutLibrary> Document::library() const {
    std::unordered_set<Uuid> ids;
    ids.reserve(layouts.size());
    for (const auto& layout : layouts) {
        // insert() reports false for an id that is already in the set, so two layouts with the
        // same id make the document invalid.
        if (!ids.insert(layout.id).second) {
            return std::nullopt;
        }
    }
    // Each version must have exactly the members introduced up to it: version 1 none of the three,
    // 2 spacing, 3 spacing and grid, 4 all three. A version 2 document with a grid is refused just
    // like a version 3 document without one. undoKeys and panelKeys are accepted in any version,
    // and absent means no shortcut.
    if (spacing.has_value() != (version >= 2) || grid.has_value() != (version >= 3) ||
        repeatResizes.has_value() != (version >= 4)) {
        return std::nullopt;
    }
    if (spacing && spacing->points < 0) {
        return std::nullopt;
    }
    // Documents before version 3 have no grid and get the standard one. make() gives none for
    // columns and rows it does not accept, hence the optional.
    std::optional<WindowGrid> windowGrid = WindowGrid::standard();
    if (grid) {
        windowGrid = WindowGrid::make(grid->columns, grid->rows);
        if (!windowGrid) {
            return std::nullopt;
        }
    }

    LayoutLibrary library;
    library.layouts.reserve(layouts.size());
    for (const auto& layout : layouts) {
        library.layouts.push_back(
            {layout.id, layout.name, model(layout.action), modelKeys(layout.keys)});
    }
    // Versions without these members get fixed values: a version 1 document loads with 0 points
    // and the screen edges included, and anything before version 4 with repeatResizes true.
    library.spacing = spacing ? Spacing{spacing->points, spacing->screenEdges} : Spacing{0, true};
    library.grid = *windowGrid;
    library.gridKeys = grid ? modelKeys(grid->keys) : std::nullopt;
    library.undoKeys = modelKeys(undoKeys);
    library.repeatResizes = repeatResizes.value_or(true);
    library.panelKeys = modelKeys(panelKeys);
    return library;
}

// Parses once, with the layouts collected by the callback during the parse and the rest read from
// the remaining tree afterwards. The order of the checks decides which error the caller sees.
std::expected<LayoutLibrary, LayoutRepositoryError> read(std::string_view bytes) {
    LayoutsReader layouts;
    const std::optional<json> value =
        parsedJson(bytes, [&layouts](int depth, json::parse_event_t event, json& parsed) {
            return layouts.see(depth, event, parsed);
        });
    if (!value) {
        return std::unexpected(LayoutRepositoryError::unreadable());
    }
    const auto header = decodeHeader(*value);
    if (!header) {
        return std::unexpected(LayoutRepositoryError::unreadable());
    }
    // Comes before the rest is decoded, since a newer document may well fail there: with a
    // currentVersion of 4, version 5 is reported as newerVersion(5) whatever else it holds, while
    // 0 or -1 is unreadable.
    if (header->version > currentVersion) {
        return std::unexpected(LayoutRepositoryError::newerVersion(header->version));
    }
    if (header->version < 1) {
        return std::unexpected(LayoutRepositoryError::unreadable());
    }
    const auto document = decodeDocument(*value, layouts.take());
    auto library = document ? document->library() : std::nullopt;
    if (!library) {
        return std::unexpected(LayoutRepositoryError::unreadable());
    }
    return std::move(*library);
}

std::expected<std::string, SystemError> write(const LayoutLibrary& library) {
    // All layouts are checked before any text is built. The first one with such a number ends the
    // call, and its name goes into the message.
    for (const auto& layout : library.layouts) {
        const auto* placement = layout.action.placement();
        if (placement && !isFinite(*placement)) {
            return std::unexpected(SystemError{
                EINVAL,
                "The layout \"" + layout.name + "\" has a size that is not a finite number"});
        }
    }
    // The layouts are encoded one at a time into the text of the settings, where the empty
    // array stands: a library of any size never has its whole tree of JSON values in memory.
    // Each is indented as the whole document's dump would indent it, two levels down, so the
    // text is the one dump() gives for the whole document. No text of the user's is in the
    // settings, so the empty array is found only where it stands.
    const std::string settings = text(encodeSettings(settingsOf(library)));
    constexpr std::string_view empty = "\"layouts\": []";
    // Found in every case, because encodeSettings() puts the empty array in and an indented dump
    // still writes it as [] on the same line.
    const std::size_t at = settings.find(empty);
    // Copies up to and including the space after the colon: the pattern has 13 characters, and
    // leaving off the last 2, the brackets, keeps 11 of them.
    std::string written(settings, 0, at + empty.size() - 2);
    // The first layout opens the array and each later one is preceded by a comma, so no comma is
    // left after the last.
    const char* separator = "[\n    ";
    for (const auto& layout : library.layouts) {
        written.append(separator);
        separator = ",\n    ";
        const std::string element = text(encode(stored(layout)));
        // A value's text has line breaks only between its members (inside strings they are
        // escaped).
        for (const char c : element) {
            // Each line after an element's first gets four more spaces: a member that dump()
            // indents by 2 ends up at 6, and the closing brace at 4, under the opening one.
            written.push_back(c);
            if (c == '\n') {
                written.append("    ");
            }
        }
    }
    // With no layouts the loop has not opened an array, so the brackets are put back whole.
    // Otherwise the array is closed on a line of its own, at the indentation of "layouts".
    written.append(library.layouts.empty() ? "[]" : "\n  ]");
    // Goes on right after the pattern's brackets with the members that sort after "layouts", down
    // to the closing brace.
    written.append(settings, at + empty.size());
    // The final line break is white space after the value, which parsedJson() accepts.
    written.push_back('\n');
    return written;
}

}  // namespace orvane::LayoutDocument
