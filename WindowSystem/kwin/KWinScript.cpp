// KWinScript.cpp: loadScript, start and unloadScript on KWin's scripting service; the script's
// file in a private folder from mkdtemp.
#include "WindowSystem/kwin/KWinScript.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace orvane::kwin {
namespace {

using bus::BusError;

const bus::BusMethodAddress scripting(const char* member) {
    return {kwinService, "/Scripting", "org.kde.kwin.Scripting", member};
}

// A fresh folder that only this user can open, under XDG_RUNTIME_DIR (else the temporary
// folder).
std::expected<std::filesystem::path, BusError> privateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    const std::filesystem::path base = runtime && *runtime
                                           ? std::filesystem::path(runtime)
                                           : std::filesystem::temp_directory_path(ignored);
    std::string pattern = (base / "orvane-kwin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::unexpected(
            BusError::fromResult(-errno, "cannot make a folder for a KWin script"));
    }
    return std::filesystem::path(pattern);
}

}  // namespace

std::expected<KWinScript, BusError> KWinScript::start(bus::BusConnection& bus,
                                                      const std::string& name,
                                                      std::string_view prelude,
                                                      std::string_view source) {
    auto folder = privateFolder();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    // Not loaded yet: until it is, destroying it only removes the folder.
    KWinScript script(nullptr, name, *folder);
    const std::filesystem::path file = *folder / (name + ".js");
    {
        std::ofstream out(file, std::ios::binary);
        out << prelude << "\n" << source;
        out.close();
        if (!out) {
            return std::unexpected(BusError::fromResult(-EIO, "cannot write " + file.string()));
        }
    }
    auto loaded =
        bus.call(scripting("loadScript"), bus::BusConnection::defaultDeadline, file.string(), name);
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    auto id = loaded->read<std::int32_t>();
    if (!id) {
        return std::unexpected(id.error());
    }
    if (std::get<0>(*id) < 0) {
        // KWin loads one script per name: the name is taken by an earlier one.
        return std::unexpected(BusError{
            bus::BusErrorName::failed,
            "KWin did not load the script " + name + ": a script of that name is loaded already"});
    }
    script.m_bus = &bus;
    // start() runs every loaded script that is not running yet. The script's own object
    // ("/<id>", run()) is no way to it: KWin numbers scripts by their count and so reuses the
    // number of one unloaded, whose object may still be withdrawing when the new one comes.
    auto ran = bus.call(scripting("start"), bus::BusConnection::defaultDeadline);
    if (!ran) {
        return std::unexpected(ran.error());
    }
    return script;
}

KWinScript::KWinScript(KWinScript&& other) noexcept
    : m_bus(std::exchange(other.m_bus, nullptr)),
      m_name(std::move(other.m_name)),
      m_folder(std::exchange(other.m_folder, {})) {}

KWinScript& KWinScript::operator=(KWinScript&& other) noexcept {
    if (this != &other) {
        unload();
        m_bus = std::exchange(other.m_bus, nullptr);
        m_name = std::move(other.m_name);
        m_folder = std::exchange(other.m_folder, {});
    }
    return *this;
}

KWinScript::~KWinScript() {
    unload();
}

void KWinScript::unload() {
    if (m_bus != nullptr) {
        // KWin may be gone already (the session ends): then there is nothing to unload.
        static_cast<void>(
            m_bus->call(scripting("unloadScript"), bus::BusConnection::defaultDeadline, m_name));
        m_bus = nullptr;
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }
}

}  // namespace orvane::kwin
