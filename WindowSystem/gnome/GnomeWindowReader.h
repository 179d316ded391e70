// GnomeWindowReader.h: the window reader on GNOME Shell: the facts from Orvane's extension.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "WindowSystem/DesktopWindowReader.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/gnome/ShellExtension.h"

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

// The windows are those the extension lists (normal windows shown on the active workspace,
// front-most first), the monitors the shell's with their work areas (the primary first), and
// the active application the owner of the focused window, followed through the extension's
// focus signal. A failed call reads as no window and no monitor.
//
// Main thread only. REQUIRES: `extension` outlives the reader.
class GnomeWindowReader final : public DesktopWindowReader {
public:
    explicit GnomeWindowReader(ShellExtension& extension, std::int32_t ownProcessID = getpid());

private:
    std::optional<std::vector<DesktopWindow>> windows() override;
    std::optional<DesktopWindow> readWindow(std::uint32_t id) override;
    std::vector<DesktopMonitor> monitors() override;
    std::optional<std::int32_t> activeProcess() override;

    [[nodiscard]] DesktopWindow desktopWindow(const ShellWindow& window);

    ShellExtension& m_extension;
    WindowNumbers m_numbers;
    bus::BusSlot m_focus;
};

}  // namespace orvane::gnome
