// StorageFixtures.h: temporary folders, raw file access and sample libraries for storage tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "WindowSystem/LayoutDocument.h"
#include "model/LayoutLibrary.h"
#include "model/LayoutRepositoryError.h"

namespace orvane::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The file's bytes; empty when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A library of `count` layouts that uses every feature of the file: all three actions, both
// units, shortcuts with and without modifiers, a name with "/" and non-ASCII text, grid and
// undo shortcuts. Libraries of different `variant` differ in every layout and setting.
inline LayoutLibrary sampleLibrary(std::size_t count, int variant = 0) {
    LayoutLibrary library;
    for (std::size_t i = 0; i < count; ++i) {
        const double step = static_cast<double>(i % 100) / 100.0 + variant;
        WindowAction action = WindowAction::center();
        switch (i % 4) {
            case 0:
                action = WindowAction::place({Length::fraction(step / 7), Length::fraction(0),
                                              Length::fraction(0.5), Length::fraction(1)});
                break;
            case 1:
                action = WindowAction::place({Length::points(10 * step), Length::points(-20.5),
                                              Length::fraction(0.3334), Length::points(600)});
                break;
            case 2:
                action = WindowAction::moveToDisplay(variant % 2 ? DisplayDirection::previous
                                                                 : DisplayDirection::next);
                break;
            default:
                break;
        }
        std::ostringstream name;
        name << "Layout " << i << " / variant " << variant << (i % 3 == 0 ? " – ½ écran" : "");
        std::optional<KeyCombination> keys;
        if (i % 2 == 0) {
            keys = KeyCombination{static_cast<std::uint16_t>((i + variant) % 128),
                                  KeyCombination::Modifiers::fromRawValue(
                                      static_cast<std::uint8_t>((i / 2 + variant) % 16))};
        }
        library.layouts.push_back({Uuid::random(), name.str(), action, keys});
    }
    library.spacing = Spacing{variant * 2, variant % 2 == 0};
    library.grid = *WindowGrid::make(1 + variant % 24, 24 - variant % 24);
    library.gridKeys = KeyCombination{
        5, {KeyCombination::Modifiers::control(), KeyCombination::Modifiers::option()}};
    if (variant % 2 == 1) {
        library.undoKeys = KeyCombination{6, KeyCombination::Modifiers::command()};
    }
    if (variant % 4 >= 2) {
        library.panelKeys = KeyCombination{35, KeyCombination::Modifiers::option()};
    }
    library.repeatResizes = variant % 3 != 0;
    return library;
}

// A layout file's content that cannot be used, and the error reading it gives.
struct BadLayoutFile {
    const char* what;
    std::string bytes;
    LayoutRepositoryError error;
};

// One file for each way a layout file can be spoilt: cut short, not JSON, wrong member types,
// a repeated id, a grid too wide, a version too old and one too new.
inline std::vector<BadLayoutFile> badLayoutFiles() {
    const std::string valid = *LayoutDocument::write(sampleLibrary(4));
    const std::string oneLayout = R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "A",
                                      "action": {"type": "center"}})";
    const auto unreadable = LayoutRepositoryError::unreadable();
    return {
        {"a truncated file", valid.substr(0, valid.size() * 2 / 3), unreadable},
        {"a lone brace", "{", unreadable},
        // Whatever follows a NUL byte is part of the file too, and would be lost on the next save.
        {"a NUL byte after the document", valid + std::string(1, '\0') + R"({"more": 1})",
         unreadable},
        {"bytes that are not JSON", std::string("\0\x01\x02\xfe\xff garbage", 12), unreadable},
        {"wrong member types", R"({"version": 4, "layouts": {}, "spacing": 8})", unreadable},
        {"duplicate ids",
         R"({"version": 3, "spacing": {"points": 0, "screenEdges": true},
             "grid": {"columns": 6, "rows": 4}, "layouts": [)" +
             oneLayout + "," + oneLayout + "]}",
         unreadable},
        {"a grid of 25 columns",
         R"({"version": 3, "layouts": [], "spacing": {"points": 0, "screenEdges": true},
             "grid": {"columns": 25, "rows": 4}})",
         unreadable},
        {"version 0", R"({"version": 0, "layouts": []})", unreadable},
        {"version 7", R"({"version": 7, "layouts": "anything"})",
         LayoutRepositoryError::newerVersion(7)},
    };
}

}  // namespace orvane::testing
