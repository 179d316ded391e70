// GnomeWindowReader.h: the window reader on GNOME Shell, over Orvane's extension.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "WindowSystem/gnome/ShellExtension.h"
#include "model/Display.h"
#include "model/WindowReader.h"
#include "model/WindowSnapshot.h"

namespace orvane::gnome {

// Mutter's window ids are 64-bit; the model's window number is 32-bit. Each id gets the next
// number the first time it is seen, and keeps it while the process runs.
class WindowNumbers {
public:
    [[nodiscard]] std::uint32_t number(std::uint64_t id);
    // The id behind a number handed out before; none for any other number.
    [[nodiscard]] std::optional<std::uint64_t> id(std::uint32_t number) const;

private:
    std::unordered_map<std::uint64_t, std::uint32_t> m_numbers;
    std::vector<std::uint64_t> m_ids;
};

// Displays are the shell's monitors (primary first) with their work areas; the front-most
// window is the focused one, or, while a window of `ownProcessID` has the focus, the
// front-most window of another process; none while no window has the focus. A failed call reads as
// no display and no window.
//
// Main thread only. REQUIRES: `extension` outlives the reader.
class GnomeWindowReader final : public WindowReader {
public:
    explicit GnomeWindowReader(ShellExtension& extension, std::int32_t ownProcessID = getpid())
        : m_extension(extension), m_own(ownProcessID) {}

    [[nodiscard]] std::vector<Display> displays() override;
    [[nodiscard]] std::optional<WindowSnapshot> frontmostWindow() override;
    [[nodiscard]] std::optional<WindowSnapshot> window(std::uint32_t number) override;

private:
    [[nodiscard]] WindowSnapshot snapshot(const ShellWindow& window);

    ShellExtension& m_extension;
    std::int32_t m_own;
    WindowNumbers m_numbers;
};

}  // namespace orvane::gnome
