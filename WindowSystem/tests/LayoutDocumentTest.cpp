// LayoutDocumentTest.cpp: reading and writing the layout file's document.
#include "WindowSystem/LayoutDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "WindowSystem/tests/StorageFixtures.h"

namespace orvane {
namespace {

using nlohmann::json;

// One id is given in lower case and one in upper case. The tests below use the pair to show that
// ids are written in upper case and compared without regard to case. Both literals must parse,
// since the result is dereferenced unchecked while the program starts.
const Uuid firstId = *Uuid::parse("0f8a6b1e-2c3d-4e5f-8a9b-0c1d2e3f4a5b");
const Uuid secondId = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

constexpr KeyCombination::Modifiers controlOption{KeyCombination::Modifiers::control(),
                                                  KeyCombination::Modifiers::option()};

// The two-layout library of the format's worked example.
LayoutLibrary exampleLibrary() {
    // The first layout has a shortcut and the second has none, and undoKeys and panelKeys stay
    // unset, so one library covers optional members both present and absent.
    LayoutLibrary library;
    library.layouts = {
        {firstId, "Left / half",
         WindowAction::place({Length::fraction(0), Length::fraction(0), Length::fraction(0.5),
                              Length::fraction(1)}),
         KeyCombination{123, controlOption}},
        {secondId, "Next display", WindowAction::moveToDisplay(DisplayDirection::next),
         std::nullopt},
    };
    library.spacing = Spacing{8, true};
    library.grid = WindowGrid::standard();
    library.gridKeys = KeyCombination{5, controlOption};
    library.repeatResizes = true;
    return library;
}

// nlohmann turns a braced list into an object when each element is a pair that starts with a
// string. The value is stored as a double, but it still compares equal to an integer of the same
// value, so 0 and 0.0 match.
json fraction(double v) {
    return {{"unit", "fraction"}, {"value", v}};
}

// A valid version-4 document for the faults below to spoil one member at a time.
json validDocument() {
    // The edits below count on this shape: layout 0 is a place action with keys, layout 1 is a
    // moveToDisplay action without keys. The optional shortcuts are left out, so a case that needs
    // one adds it itself.
    return {
        {"version", 4},
        {"layouts",
         {{{"id", firstId.string()},
           {"name", "Left"},
           {"action",
            {{"type", "place"},
             {"placement",
              {{"x", fraction(0)},
               {"y", fraction(0)},
               {"width", fraction(0.5)},
               {"height", fraction(1)}}}}},
           {"keys", {{"keyCode", 123}, {"modifiers", {"control", "option"}}}}},
          {{"id", secondId.string()},
           {"name", "Next"},
           {"action", {{"type", "moveToDisplay"}, {"target", "next"}}}}}},
        {"spacing", {{"points", 8}, {"screenEdges", true}}},
        {"grid", {{"columns", 6}, {"rows", 4}}},
        {"repeatResizes", true},
    };
}

// Goes through text so that each edited document passes the real parser. dump() throws on strings
// that are not UTF-8, so faults at the level of bytes are given to read() directly in the last
// test.
std::expected<LayoutLibrary, LayoutRepositoryError> readJson(const json& document) {
    return LayoutDocument::read(document.dump());
}

TEST(LayoutDocumentTest, WritesTheWorkedExample) {
    // Checked in two steps: first the parsed content against the expected document, then the
    // details of the text that parsing throws away.
    const auto text = LayoutDocument::write(exampleLibrary());
    ASSERT_TRUE(text.has_value());
    const json expected = {
        {"grid",
         {{"columns", 6},
          {"keys", {{"keyCode", 5}, {"modifiers", {"control", "option"}}}},
          {"rows", 4}}},
        {"layouts",
         {{{"action",
            {{"placement",
              {{"height", fraction(1)},
               {"width", fraction(0.5)},
               {"x", fraction(0)},
               {"y", fraction(0)}}},
             {"type", "place"}}},
           {"id", "0F8A6B1E-2C3D-4E5F-8A9B-0C1D2E3F4A5B"},
           {"keys", {{"keyCode", 123}, {"modifiers", {"control", "option"}}}},
           {"name", "Left / half"}},
          {{"action", {{"target", "next"}, {"type", "moveToDisplay"}}},
           {"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
           {"name", "Next display"}}}},
        {"repeatResizes", true},
        {"spacing", {{"points", 8}, {"screenEdges", true}}},
        {"version", 4},
    };
    // This comparison ignores white space and member order, and takes 4 and 4.0 as equal. The
    // searches in the text below cover those points.
    EXPECT_EQ(json::parse(*text), expected);
    // The text itself: pretty-printed, members in name order, the slash and the upper-case
    // id as they are, integers without a fraction.
    EXPECT_NE(text->find("\n  \"grid\": {\n    \"columns\": 6,\n    \"keys\""), std::string::npos)
        << *text;
    EXPECT_NE(text->find("\"name\": \"Left / half\""), std::string::npos);
    EXPECT_NE(text->find("\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\""), std::string::npos);
    // Positions in the text show the order, which the parsed objects cannot, because nlohmann's
    // default object sorts its members by name.
    EXPECT_LT(text->find("\"grid\""), text->find("\"layouts\""));
    EXPECT_LT(text->find("\"repeatResizes\""), text->find("\"spacing\""));
    EXPECT_EQ(text->find("\"version\": 4.0"), std::string::npos);
}

// Compares libraries, not texts, so a mistake made alike in write() and read() would pass here.
// The worked example above is what pins the names and the form of the members.
TEST(LayoutDocumentTest, WritingThenReadingGivesTheSameLibrary) {
    for (int variant = 0; variant < 4; ++variant) {
        const LayoutLibrary library = testing::sampleLibrary(40, variant);
        const auto text = LayoutDocument::write(library);
        ASSERT_TRUE(text.has_value());
        const auto back = LayoutDocument::read(*text);
        ASSERT_TRUE(back.has_value()) << *text;
        EXPECT_EQ(*back, library) << "variant " << variant;
    }
}

TEST(LayoutDocumentTest, WritesTheTextOfTheWholeDocumentsDump) {
    // The layouts are written one at a time; the text must be the one dump() gives for the
    // whole document, byte for byte, also with names that need escaping or are not UTF-8.
    LayoutLibrary awkward = exampleLibrary();
    // The last byte is not valid UTF-8. It must already be replaced in the written text, because
    // json::parse() below throws on such a byte.
    awkward.layouts[0].name = "Two\nlines, a \"quote\", a tab\t and a bad byte \xff";
    // A name that looks like the document's own member. It would mislead a writer that found the
    // place for the layouts by searching the text.
    awkward.layouts[1].name = "{\"layouts\": []}";
    for (const LayoutLibrary& library :
         {LayoutLibrary{}, awkward, testing::sampleLibrary(1), testing::sampleLibrary(40, 3)}) {
        const auto text = LayoutDocument::write(library);
        ASSERT_TRUE(text.has_value());
        // The reference is made from the written text itself: parsed, then dumped with an indent
        // of 2, without escaping non-ASCII characters, and ended with one newline. So this checks
        // the form only, including the empty layouts array of a default library; the content is
        // the business of the tests above.
        const std::string whole =
            json::parse(*text).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        EXPECT_EQ(*text, whole);
    }
}

TEST(LayoutDocumentTest, ReadsTheLayoutsArrayAsTheWholeDocumentHasIt) {
    // The layouts are decoded as the parser reads them; what counts is still the document's
    // one top-level "layouts" member, its last value when it is repeated.
    const std::string layout =
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "A", "action": {"type": "center"}})";
    // The expected value is the number of layouts when the text is readable, and the error when it
    // is not.
    struct Case {
        const char* what;
        std::string text;
        std::expected<std::size_t, LayoutRepositoryError> expected;
    };
    const auto unreadable = std::unexpected(LayoutRepositoryError::unreadable());
    // These are raw texts because a json object can hold neither a repeated member nor a chosen
    // member order. When the layouts come before the version, a bad layout cannot be reported at
    // once: with version 9 after it, the answer has to be the newer version. In the same way, the
    // 5 in a first "layouts" must not count once a good second one follows. In the last case the
    // nested arrays add nothing, so the count is 0.
    const Case cases[] = {
        {"layouts before the version", R"({"layouts": [)" + layout + R"(], "version": 1})", 1},
        {"a newer version with layouts this one cannot read", R"({"layouts": [5], "version": 9})",
         std::unexpected(LayoutRepositoryError::newerVersion(9))},
        {"a number among the layouts", R"({"version": 1, "layouts": [)" + layout + ", 5]}",
         unreadable},
        {"an array among the layouts", R"({"version": 1, "layouts": [[)" + layout + "]]}",
         unreadable},
        {"repeated, the last one good",
         R"({"version": 1, "layouts": [5], "layouts": [)" + layout + "]}", 1},
        {"repeated, the last one bad",
         R"({"version": 1, "layouts": [)" + layout + R"(], "layouts": [5]})", unreadable},
        {"repeated, the last one no array",
         R"({"version": 1, "layouts": [)" + layout + R"(], "layouts": {}})", unreadable},
        {"a member of that name deeper down",
         R"({"version": 1, "layouts": [], "x": {"layouts": [5, [)" + layout + "]]}}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto library = LayoutDocument::read(c.text);
        // Both sides must agree on success first, because the branches below read the value or the
        // error of each without asking again.
        ASSERT_EQ(library.has_value(), c.expected.has_value());
        if (library) {
            EXPECT_EQ(library->layouts.size(), *c.expected);
        } else {
            EXPECT_EQ(library.error(), c.expected.error());
        }
    }
}

TEST(LayoutDocumentTest, LeavesOutUnsetShortcutsInsteadOfWritingNull) {
    LayoutLibrary library = exampleLibrary();
    // The grid's shortcut is the only one outside the layouts that the example sets, so clearing
    // it leaves all three of them unset.
    library.gridKeys.reset();
    const json written = json::parse(*LayoutDocument::write(library));
    // Compares the whole grid object, so a "keys" member would fail the test even if it held null.
    EXPECT_EQ(written["grid"], json({{"columns", 6}, {"rows", 4}}));
    EXPECT_FALSE(written.contains("undoKeys"));
    EXPECT_FALSE(written.contains("panelKeys"));
    EXPECT_FALSE(written["layouts"][1].contains("keys"));

    // Set again to show the member appears once it has a value, and at the top level, whereas the
    // grid's shortcut is kept inside "grid".
    library.panelKeys = KeyCombination{35, controlOption};
    EXPECT_EQ(json::parse(*LayoutDocument::write(library))["panelKeys"],
              json({{"keyCode", 35}, {"modifiers", {"control", "option"}}}));
}

TEST(LayoutDocumentTest, WritesModifiersOnceEachInTheirOrder) {
    json document = validDocument();
    // Out of order and with a repeat. The reader gathers the names into a set of flags, so the
    // order and the repeat are gone before anything is written back.
    document["layouts"][0]["keys"]["modifiers"] = {"shift", "control", "shift"};
    const auto library = readJson(document);
    ASSERT_TRUE(library.has_value());
    const auto& keys = library->layouts[0].keys;
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->modifiers, (KeyCombination::Modifiers{KeyCombination::Modifiers::control(),
                                                          KeyCombination::Modifiers::shift()}));
    // The writer goes by its own fixed order, so the file says control, shift although it was read
    // as shift, control, shift.
    const json written = json::parse(*LayoutDocument::write(*library));
    EXPECT_EQ(written["layouts"][0]["keys"]["modifiers"], json({"control", "shift"}));

    LayoutLibrary all = *library;
    // 0x0F sets all four flags, which shows the full order: control, option, shift, command.
    all.layouts[0].keys->modifiers = KeyCombination::Modifiers::fromRawValue(0x0F);
    EXPECT_EQ(json::parse(*LayoutDocument::write(all))["layouts"][0]["keys"]["modifiers"],
              json({"control", "option", "shift", "command"}));
}

TEST(LayoutDocumentTest, RefusesToWriteALengthThatIsNotFinite) {
    // JSON has no form for these three, and nlohmann's dump() would write null in their place, so
    // the length would be lost without any error. write() has to look at the numbers itself.
    for (const double bad : {NAN, INFINITY, -INFINITY}) {
        LayoutLibrary library = exampleLibrary();
        // Only y is bad, and it is in points while the others are fractions, so neither the first
        // length nor the unit alone can be what is checked.
        library.layouts[0].action = WindowAction::place(
            {Length::fraction(0), Length::points(bad), Length::fraction(1), Length::fraction(1)});
        const auto text = LayoutDocument::write(library);
        ASSERT_FALSE(text.has_value());
        EXPECT_EQ(text.error().code, EINVAL);
    }
}

// Version 1 has layouts and nothing else that is required. These are the values a library gets for
// what such a file cannot say: no spacing, but with screen edges on, the standard grid, no
// shortcuts, and repeated resizing on.
TEST(LayoutDocumentTest, AVersionOneDocumentGetsTheDefaults) {
    const auto library = LayoutDocument::read(R"({"version": 1, "layouts": []})");
    ASSERT_TRUE(library.has_value());
    EXPECT_TRUE(library->layouts.empty());
    EXPECT_EQ(library->spacing, (Spacing{0, true}));
    EXPECT_EQ(library->grid, WindowGrid::standard());
    EXPECT_FALSE(library->gridKeys.has_value());
    EXPECT_FALSE(library->undoKeys.has_value());
    EXPECT_TRUE(library->repeatResizes);
}

TEST(LayoutDocumentTest, ReadsTheMembersEachVersionHas) {
    // Each version adds one required member: 2 the spacing, 3 the grid, 4 repeatResizes. The
    // values here differ from the defaults, so they can only have come from the text.
    const auto v2 = LayoutDocument::read(
        R"({"version": 2, "layouts": [], "spacing": {"points": 3, "screenEdges": false}})");
    ASSERT_TRUE(v2.has_value());
    EXPECT_EQ(v2->spacing, (Spacing{3, false}));
    EXPECT_EQ(v2->grid, WindowGrid::standard());
    EXPECT_TRUE(v2->repeatResizes);

    // 24 columns and 1 row are the outermost values on their sides: 25 columns and 0 rows are
    // refused further down.
    const auto v3 = LayoutDocument::read(R"({"version": 3, "layouts": [],
        "spacing": {"points": 0, "screenEdges": true},
        "grid": {"columns": 24, "rows": 1, "keys": {"keyCode": 5, "modifiers": []}}})");
    ASSERT_TRUE(v3.has_value());
    EXPECT_EQ(v3->grid, *WindowGrid::make(24, 1));
    EXPECT_EQ(v3->gridKeys, (KeyCombination{5, {}}));
    EXPECT_TRUE(v3->repeatResizes);

    const auto v4 = readJson(validDocument());
    ASSERT_TRUE(v4.has_value());
    EXPECT_FALSE(v4->panelKeys.has_value());  // a file from before the panel had a shortcut
    json off = validDocument();
    // True is also the default, so only false proves that the member is really read.
    off["repeatResizes"] = false;
    EXPECT_FALSE(readJson(off)->repeatResizes);
}

// Documents that are read although they are not what write() produces.
TEST(LayoutDocumentTest, AcceptsWhatTheFormatAllows) {
    // Each case starts from validDocument(), changes it with edit, and looks with check at the
    // part of the library that the change should show up in.
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::function<void(const LayoutLibrary&)> check;
    };
    const Case cases[] = {
        {"undo keys in a version-1 document",
         [](json& d) {
             // Replaces the whole document, because changing only the version would leave a
             // spacing and a grid that version 1 refuses. The undo shortcut is not tied to a
             // version, so it is read here too.
             d = {{"version", 1},
                  {"layouts", json::array()},
                  {"undoKeys", {{"keyCode", 6}, {"modifiers", {"command"}}}}};
         },
         [](const LayoutLibrary& l) {
             EXPECT_EQ(l.undoKeys, (KeyCombination{6, KeyCombination::Modifiers::command()}));
         }},
        {"panel keys in a version-2 document",
         [](json& d) {
             // Version 2 requires the spacing, so it is given along with the panel shortcut, the
             // one member under test.
             d = {{"version", 2},
                  {"layouts", json::array()},
                  {"spacing", {{"points", 0}, {"screenEdges", true}}},
                  {"panelKeys", {{"keyCode", 35}, {"modifiers", {"option"}}}}};
         },
         [](const LayoutLibrary& l) {
             EXPECT_EQ(l.panelKeys, (KeyCombination{35, KeyCombination::Modifiers::option()}));
         }},
        {"an id in lower case",
         [](json& d) { d["layouts"][1]["id"] = "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"; },
         [](const LayoutLibrary& l) { EXPECT_EQ(l.layouts[1].id, secondId); }},
        {"an empty name", [](json& d) { d["layouts"][0]["name"] = ""; },
         [](const LayoutLibrary& l) { EXPECT_EQ(l.layouts[0].name, ""); }},
        {"null for an optional member",
         [](json& d) {
             // For a shortcut, null means the same as leaving it out. That holds for optional
             // members only: a null repeatResizes is refused in version 4.
             d["layouts"][0]["keys"] = nullptr;
             d["undoKeys"] = nullptr;
             d["panelKeys"] = nullptr;
         },
         [](const LayoutLibrary& l) {
             EXPECT_FALSE(l.layouts[0].keys.has_value());
             EXPECT_FALSE(l.undoKeys.has_value());
             EXPECT_FALSE(l.panelKeys.has_value());
         }},
        {"members the format does not know",
         [](json& d) {
             // Unknown names are passed over at the top and inside a layout. A name that belongs
             // to a later version is another matter: spacing in a version-1 document is a fault.
             d["comment"] = "hello";
             d["layouts"][0]["colour"] = 3;
         },
         [](const LayoutLibrary& l) { EXPECT_EQ(l.layouts.size(), 2u); }},
        {"a placement beside a center action, which is not read",
         [](json& d) {
             // The type decides which members are looked at. 17 is no placement and 1 is no
             // target, yet neither matters for center.
             d["layouts"][1]["action"] = {{"type", "center"}, {"placement", 17}, {"target", 1}};
         },
         [](const LayoutLibrary& l) { EXPECT_EQ(l.layouts[1].action, WindowAction::center()); }},
        {"lengths out of any sensible range, in points",
         [](json& d) {
             // The reader does not judge sizes: a negative number of points and a huge fraction
             // both come through unchanged. A change that clamped or refused them here would make
             // such files unreadable or different.
             d["layouts"][0]["action"]["placement"]["x"] = {{"unit", "points"}, {"value", -5}};
             d["layouts"][0]["action"]["placement"]["width"] = fraction(1e300);
         },
         [](const LayoutLibrary& l) {
             EXPECT_EQ(*l.layouts[0].action.placement(),
                       (Placement{Length::points(-5), Length::fraction(0), Length::fraction(1e300),
                                  Length::fraction(1)}));
         }},
        {"the previous display and the highest key code",
         [](json& d) {
             // 65535 is the largest key code that fits 16 bits; 65536 is refused in the next test.
             // The empty list needs json::array(), since empty braces would not make an array.
             d["layouts"][1]["action"]["target"] = "previous";
             d["layouts"][1]["keys"] = {{"keyCode", 65535}, {"modifiers", json::array()}};
         },
         [](const LayoutLibrary& l) {
             EXPECT_EQ(l.layouts[1].action,
                       WindowAction::moveToDisplay(DisplayDirection::previous));
             EXPECT_EQ(l.layouts[1].keys, (KeyCombination{65535, {}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case, so that no edit carries over into the next one.
        json document = validDocument();
        c.edit(document);
        const auto library = readJson(document);
        ASSERT_TRUE(library.has_value());
        c.check(*library);
    }
}

// Every fault makes the whole document unusable; only a version above 4 says so differently.
TEST(LayoutDocumentTest, RejectsEveryFault) {
    const auto unreadable = LayoutRepositoryError::unreadable();
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        LayoutRepositoryError expected;
    };
    // Each edit aims to leave one fault in an otherwise good document, so a case fails if the
    // reader stops checking that one point. A version counts as newer only if it is a whole number
    // in range: 5 and 7 do, while 4.5 and 2 to the power of 40 are merely unreadable.
    const Case cases[] = {
        {"version 5 alone",
         [](json& d) {
             // There are no layouts either, which would be a fault in version 4. The version has
             // to be judged before the members it calls for.
             d = {{"version", 5}};
         },
         LayoutRepositoryError::newerVersion(5)},
        {"version 7 with a bad layout",
         [](json& d) {
             // A newer format may hold layouts of another shape, so the bad layout must not hide
             // the version: the answer is 7, not unreadable.
             d["version"] = 7;
             d["layouts"][0] = 1;
         },
         LayoutRepositoryError::newerVersion(7)},
        {"version 0",
         [](json& d) {
             // Apart from the number this is a complete version-1 document, so the version is all
             // there is to refuse.
             d = {{"version", 0}, {"layouts", json::array()}};
         },
         unreadable},
        {"version -1", [](json& d) { d["version"] = -1; }, unreadable},
        {"no version", [](json& d) { d.erase("version"); }, unreadable},
        {"version as text", [](json& d) { d["version"] = "4"; }, unreadable},
        {"version with a fraction", [](json& d) { d["version"] = 4.5; }, unreadable},
        {"version beyond 32 bits", [](json& d) { d["version"] = 1LL << 40; }, unreadable},
        {"an array at the top", [](json& d) { d = json::array({d}); }, unreadable},
        {"no layouts", [](json& d) { d.erase("layouts"); }, unreadable},
        {"layouts not an array", [](json& d) { d["layouts"] = json::object(); }, unreadable},
        {"a layout that is not an object", [](json& d) { d["layouts"][1] = "x"; }, unreadable},
        {"two layouts with one id", [](json& d) { d["layouts"][1]["id"] = firstId.string(); },
         unreadable},
        {"the same id in another case",
         [](json& d) { d["layouts"][1]["id"] = "0F8A6B1E-2C3D-4E5F-8A9B-0C1D2E3F4A5B"; },
         unreadable},
        {"an id that is no UUID", [](json& d) { d["layouts"][0]["id"] = "left"; }, unreadable},
        {"an id with braces",
         [](json& d) {
             // Some UUID parsers accept the form in braces. Here an id is the plain text only, so
             // the 38 characters made this way must fail.
             std::string braced = firstId.string();
             braced.insert(braced.begin(), '{');
             braced.push_back('}');
             d["layouts"][0]["id"] = braced;
         },
         unreadable},
        {"a name that is a number", [](json& d) { d["layouts"][0]["name"] = 3; }, unreadable},
        {"no action", [](json& d) { d["layouts"][0].erase("action"); }, unreadable},
        {"an unknown action type", [](json& d) { d["layouts"][0]["action"]["type"] = "maximize"; },
         unreadable},
        {"place without a placement", [](json& d) { d["layouts"][0]["action"].erase("placement"); },
         unreadable},
        {"a placement without a height",
         [](json& d) { d["layouts"][0]["action"]["placement"].erase("height"); }, unreadable},
        {"an unknown unit",
         [](json& d) { d["layouts"][0]["action"]["placement"]["x"]["unit"] = "pixels"; },
         unreadable},
        {"a length value as text",
         [](json& d) { d["layouts"][0]["action"]["placement"]["y"]["value"] = "0"; }, unreadable},
        {"an unknown target", [](json& d) { d["layouts"][1]["action"]["target"] = "left"; },
         unreadable},
        {"moveToDisplay without a target",
         [](json& d) { d["layouts"][1]["action"].erase("target"); }, unreadable},
        {"a key code above 65535", [](json& d) { d["layouts"][0]["keys"]["keyCode"] = 65536; },
         unreadable},
        {"a negative key code", [](json& d) { d["layouts"][0]["keys"]["keyCode"] = -1; },
         unreadable},
        {"keys without modifiers", [](json& d) { d["layouts"][0]["keys"].erase("modifiers"); },
         unreadable},
        {"an unknown modifier",
         [](json& d) {
             // One known name does not save the list: the unknown one makes the document
             // unreadable instead of being dropped, which would leave a different shortcut from
             // the one in the file.
             d["layouts"][0]["keys"]["modifiers"] = {"control", "hyper"};
         },
         unreadable},
        {"a modifier that is a number", [](json& d) { d["layouts"][0]["keys"]["modifiers"] = {1}; },
         unreadable},
        {"a grid of 25 columns", [](json& d) { d["grid"]["columns"] = 25; }, unreadable},
        {"a grid of 0 rows", [](json& d) { d["grid"]["rows"] = 0; }, unreadable},
        {"a grid without rows", [](json& d) { d["grid"].erase("rows"); }, unreadable},
        {"bad grid keys",
         [](json& d) {
             // The grid itself is good, but its shortcut lacks the modifiers. A bad optional
             // member is a fault; it is not treated as absent.
             d["grid"]["keys"] = {{"keyCode", 5}};
         },
         unreadable},
        {"negative spacing", [](json& d) { d["spacing"]["points"] = -1; }, unreadable},
        {"spacing with a fraction", [](json& d) { d["spacing"]["points"] = 1.5; }, unreadable},
        {"screen edges as a number", [](json& d) { d["spacing"]["screenEdges"] = 1; }, unreadable},
        {"repeatResizes as text", [](json& d) { d["repeatResizes"] = "yes"; }, unreadable},
        {"bad undo keys",
         [](json& d) {
             d["undoKeys"] = {{"modifiers", json::array()}};
         },
         unreadable},
        {"panel keys that are a list", [](json& d) { d["panelKeys"] = json::array({35}); },
         unreadable},
        {"version 4 without repeatResizes", [](json& d) { d.erase("repeatResizes"); }, unreadable},
        {"version 4 with repeatResizes null", [](json& d) { d["repeatResizes"] = nullptr; },
         unreadable},
        {"version 4 without a grid", [](json& d) { d.erase("grid"); }, unreadable},
        {"version 3 with repeatResizes", [](json& d) { d["version"] = 3; }, unreadable},
        {"version 2 with a grid",
         [](json& d) {
             // Version 2 knows neither the grid nor repeatResizes. The latter is removed so that
             // the grid is the one member too many.
             d["version"] = 2;
             d.erase("repeatResizes");
         },
         unreadable},
        {"version 2 without spacing",
         [](json& d) {
             // Spacing is required from version 2 on, so the default that version 1 gets must not
             // be filled in here.
             d = {{"version", 2}, {"layouts", json::array()}};
         },
         unreadable},
        {"version 1 with spacing",
         [](json& d) {
             // The spacing is well formed; it is refused because version 1 does not have it.
             d = {{"version", 1},
                  {"layouts", json::array()},
                  {"spacing", {{"points", 0}, {"screenEdges", true}}}};
         },
         unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json document = validDocument();
        c.edit(document);
        const auto library = readJson(document);
        // Stops this test at the first document that is wrongly accepted, since error() may only
        // be called when there is no value.
        ASSERT_FALSE(library.has_value());
        EXPECT_EQ(library.error(), c.expected);
    }
}

TEST(LayoutDocumentTest, RejectsBytesThatAreNotADocument) {
    // A good document, from which the cut-off text and the one with an extra closing brace are
    // made.
    const std::string whole = validDocument().dump();
    // Covers an empty file, text that breaks off, text that goes on after the document, text that
    // is not JSON, and JSON whose top is not an object. The length 10 keeps the two zero bytes at
    // the end of the PNG text, where a plain C string would stop. In the raw string, \xff is four
    // characters and not one byte, so the parser meets an escape that JSON does not have.
    const std::string inputs[] = {
        "",
        "{",
        whole.substr(0, whole.size() / 2),
        whole + "}",
        "version: 4",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
        R"({"version": 4, "layouts": [], "x": "\xff"})",
        "null",
        "4",
    };
    for (const auto& input : inputs) {
        // read() must report all of this through its result; an exception from the parser that got
        // out would fail the test.
        const auto library = LayoutDocument::read(input);
        ASSERT_FALSE(library.has_value()) << input;
        EXPECT_EQ(library.error(), LayoutRepositoryError::unreadable()) << input;
    }
}

}  // namespace
}  // namespace orvane
