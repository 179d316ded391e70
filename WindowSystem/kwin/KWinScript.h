// KWinScript.h: one script run inside KWin through its scripting service (org.kde.KWin
// /Scripting), unloaded again when it goes.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "WindowSystem/bus/BusConnection.h"

namespace orvane::kwin {

// A script loaded into KWin under a name of its own and started. KWin runs it in its own
// process: what it does to windows is KWin's doing, and it talks back over the bus with
// callDBus. Its text is a file in a folder only this user can open (made for it, removed with
// it), so that nobody else can change what KWin runs. Destroying it unloads it (KWin then drops
// its signal connections) and removes the file. Movable, not copyable.
//
//   auto script = KWinScript::start(bus, "orvane-reader", config, readerScript);
class KWinScript {
public:
    // Writes `prelude` (typically `var orvane = {…};`) and then `source` to a fresh file, loads
    // it into KWin as `name` and runs it. An error when KWin is not on the bus, refuses the
    // script (a name already loaded: KWin answers -1) or the file cannot be written. A script
    // that throws at its start is KWin's to report: scripts tell their caller themselves.
    // REQUIRES: `bus` outlives the script.
    [[nodiscard]] static std::expected<KWinScript, bus::BusError> start(bus::BusConnection& bus,
                                                                        const std::string& name,
                                                                        std::string_view prelude,
                                                                        std::string_view source);

    KWinScript(KWinScript&& other) noexcept;
    KWinScript& operator=(KWinScript&& other) noexcept;
    KWinScript(const KWinScript&) = delete;
    KWinScript& operator=(const KWinScript&) = delete;
    ~KWinScript();

    [[nodiscard]] const std::string& name() const { return m_name; }

    // Unloads the script now (nothing when it is unloaded already) and removes its file.
    void unload();

private:
    KWinScript(bus::BusConnection* bus, std::string name, std::filesystem::path folder)
        : m_bus(bus), m_name(std::move(name)), m_folder(std::move(folder)) {}

    bus::BusConnection* m_bus = nullptr;
    std::string m_name;
    std::filesystem::path m_folder;
};

// The scripting service's address.
inline constexpr const char* kwinService = "org.kde.KWin";

}  // namespace orvane::kwin
