// KWinWindowReader.h: the window reader on KDE Plasma (KWin on Wayland): the facts of KWin's
// windows and screens, kept current by a script Orvane runs inside KWin.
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

#include "WindowSystem/DesktopWindowReader.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/kwin/KWinReport.h"
#include "WindowSystem/kwin/KWinScript.h"

namespace orvane::kwin {

// The facts of KWin, for DesktopWindowReader's rules, without asking KWin at each key press:
// the resident script (scripts/reader.js) pushes the screens (KWin's screen areas, and as work
// areas its MaximizeArea, which leaves out panels, layer-shell ones included), every window
// when it opens and whenever its frame or state changes, each activation, and the windows that
// close, to an object this reader exports on `bus`; the pushes are taken in whenever the bus
// is processed, and before each answer. A window read again by id is asked of KWin afresh
// (getWindowInfo), so that a frame just changed by a move is exact.
//
// Windows are known by KWin's id (a UUID), behind a number of the reader's own (1, 2, …, never
// reused while the reader lives). Front to back is the order of activation, most recent first
// (KWin raises the window it activates), windows never activated last.
//
// Main thread only; the bus is processed by whoever owns it (see BusConnection). REQUIRES:
// `bus` outlives the reader.
class KWinWindowReader final : public DesktopWindowReader {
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

    // Called with the text of each error the script reports (a handler of it that threw), on
    // the main thread; by default the error goes to standard error.
    void setOnScriptError(std::function<void(const std::string&)> handler) {
        m_onScriptError = std::move(handler);
    }
    // The last error the script reported since start() or the last call, after taking in the
    // pushes waiting; none when it reported none. (KWinScriptMover makes it the outcome of the
    // next move.)
    [[nodiscard]] std::optional<std::string> takeScriptFailure();

    // Called after each activation (`activation` true, with the process of the window that
    // became active, 0 when KWin does not tell it, none when no window is active now) and each
    // change of the virtual desktop shown (KWin's number of it), as the pushes are taken in.
    using ChangeHandler = std::function<void(
        bool activation, std::optional<std::int32_t> activeProcess, int desktop)>;
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    // The virtual desktop shown, by KWin's number.
    [[nodiscard]] int currentDesktop() const { return m_desktop; }

    // KWin's id of the window with this number; none when the number is unknown.
    [[nodiscard]] std::optional<std::string> kwinId(std::uint32_t number) const;

    // The bus object the script pushes to.
    static constexpr const char* objectPath = "/org/orvane/KWinReader";
    static constexpr const char* interfaceName = "org.orvane.KWinReader";

private:
    KWinWindowReader(bus::BusConnection& bus, std::int32_t ownProcessID)
        : DesktopWindowReader(ownProcessID), m_bus(bus) {}

    std::optional<std::vector<DesktopWindow>> windows() override;
    std::optional<DesktopWindow> readWindow(std::uint32_t id) override;
    std::vector<DesktopMonitor> monitors() override;
    std::optional<std::int32_t> activeProcess() override;

    [[nodiscard]] std::expected<void, bus::BusError> handlePush(const std::string& method,
                                                                const std::string& json);
    // Records a window's state; its number.
    std::uint32_t updated(KWinWindow window);
    void takePushes();

    bus::BusConnection& m_bus;
    std::string m_kwinPeer;
    bus::BusSlot m_object;
    std::optional<KWinScript> m_script;
    bool m_ready = false;
    std::function<void(const std::string&)> m_onScriptError;
    std::optional<std::string> m_scriptFailure;

    std::vector<DesktopMonitor> m_monitors;
    // Open windows by number, and their numbers front to back.
    std::map<std::uint32_t, KWinWindow> m_windows;
    std::vector<std::uint32_t> m_order;
    std::map<std::string, std::uint32_t> m_numbers;
    std::uint32_t m_nextNumber = 1;
    std::optional<std::uint32_t> m_active;
    int m_desktop = 0;
    ChangeHandler m_onChange;
};

}  // namespace orvane::kwin
