// KWinWindowReader.h: the window reader on KDE Plasma (KWin on Wayland): the screens, their
// usable areas and the active window, kept current by a script Orvane runs inside KWin.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/kwin/KWinReport.h"
#include "WindowSystem/kwin/KWinScript.h"
#include "model/Display.h"
#include "model/WindowReader.h"
#include "model/WindowSnapshot.h"

namespace orvane::kwin {

// Reads windows and screens from KWin without asking it at each key press: the resident script
// (scripts/reader.js) pushes the screens (KWin's screen areas and its MaximizeArea, which leaves
// out panels, layer-shell ones included), the active window on each activation and each change
// of its frame, and closed windows, to an object this reader exports on `bus`; the pushes are
// taken in whenever the bus is processed, and before each answer. A window read again by number
// is asked of KWin afresh (getWindowInfo), so that a frame just changed by a move is exact.
//
// Windows are known by KWin's id (a UUID), behind a number of the reader's own (1, 2, …, never
// reused while the reader lives). Never picks a window of `ownProcessID`: while one of Orvane's
// windows is active, the window activated most recently before it that is still open stands
// in. Only normal windows and dialogs count; a panel or the desktop being active means none.
//
// Main thread only; the bus is processed by whoever owns it (see BusConnection). REQUIRES:
// `bus` outlives the reader.
class KWinWindowReader final : public WindowReader {
public:
    // How long start() waits for the script's first push.
    static constexpr std::chrono::milliseconds startDeadline{10000};

    // Loads and starts the resident script and waits until its first push has come in. An
    // error when KWin is not on the bus, refuses the script, or the script does not report in
    // time (a script that throws at its start reports that error).
    [[nodiscard]] static std::expected<std::unique_ptr<KWinWindowReader>, bus::BusError> start(
        bus::BusConnection& bus, std::int32_t ownProcessID = getpid(),
        std::chrono::milliseconds deadline = startDeadline);
    // Unloads the script.
    ~KWinWindowReader() override;
    KWinWindowReader(const KWinWindowReader&) = delete;
    KWinWindowReader& operator=(const KWinWindowReader&) = delete;

    // Each screen in KWin's order, numbered from 0, with its usable area; empty when KWin
    // reports none.
    [[nodiscard]] std::vector<Display> displays() override;
    // The active window when it is a normal window or dialog of another process; while one of
    // this process's windows is active, the most recently active one before it still open;
    // none otherwise.
    [[nodiscard]] std::optional<WindowSnapshot> frontmostWindow() override;
    // The window with this number as KWin has it now; none when it has closed or the number is
    // not one this reader gave.
    [[nodiscard]] std::optional<WindowSnapshot> window(std::uint32_t number) override;

    // Called with the text of each error the script reports (a handler of it that threw), on
    // the main thread; by default the error goes to standard error.
    void setOnScriptError(std::function<void(const std::string&)> handler) {
        m_onScriptError = std::move(handler);
    }

    // KWin's id of the window with this number; none when the number is unknown.
    [[nodiscard]] std::optional<std::string> kwinId(std::uint32_t number) const;

    // The bus interface the script pushes to.
    static constexpr const char* objectPath = "/org/orvane/KWinReader";
    static constexpr const char* interfaceName = "org.orvane.KWinReader";

private:
    KWinWindowReader(bus::BusConnection& bus, std::int32_t ownProcessID)
        : m_bus(bus), m_own(ownProcessID) {}

    [[nodiscard]] std::expected<void, bus::BusError> handlePush(const std::string& method,
                                                                const std::string& json);
    void activated(std::optional<KWinWindow> window);
    [[nodiscard]] std::uint32_t numberOf(const std::string& id);
    [[nodiscard]] WindowSnapshot snapshotOf(const KWinWindow& window);
    void takePushes();

    bus::BusConnection& m_bus;
    std::int32_t m_own;
    std::string m_kwinPeer;
    bus::BusSlot m_object;
    std::optional<KWinScript> m_script;
    bool m_ready = false;
    std::function<void(const std::string&)> m_onScriptError;

    std::vector<Display> m_displays;
    std::optional<KWinWindow> m_active;
    // Other processes' normal windows, most recently activated first; closed ones leave.
    std::vector<KWinWindow> m_recent;
    std::map<std::string, std::uint32_t> m_numbers;
    std::map<std::uint32_t, KWinWindow> m_known;
    std::uint32_t m_nextNumber = 1;
};

}  // namespace orvane::kwin
