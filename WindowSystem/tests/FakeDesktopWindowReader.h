// FakeDesktopWindowReader.h: the reader's rules over facts held in memory, for logic tests.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WindowSystem/DesktopWindowReader.h"

namespace orvane::testing {

// Windows, monitors and the active process as plain data the test sets; start() seeds the
// rules as a back end's construction does, activate() reports an activation as a back end does.
class FakeDesktopWindowReader final : public DesktopWindowReader {
public:
    explicit FakeDesktopWindowReader(std::int32_t ownProcessID)
        : DesktopWindowReader(ownProcessID) {}

    // Front to back.
    std::vector<DesktopWindow> windowList;
    bool listAvailable = true;
    std::vector<DesktopMonitor> monitorList;
    std::optional<std::int32_t> active;

    // A complete ordinary window of `pid` named after its process.
    DesktopWindow& addWindow(std::uint32_t id, std::int32_t pid, Rect frame) {
        windowList.push_back({id, pid, "app" + std::to_string(pid), frame});
        return windowList.back();
    }
    // Minimizes every window of `pid`.
    void hide(std::int32_t pid) {
        for (DesktopWindow& w : windowList) {
            w.minimized = w.minimized || w.processID == pid;
        }
    }
    // Closes every window of `pid`.
    void terminate(std::int32_t pid) {
        std::erase_if(windowList, [&](const DesktopWindow& w) { return w.processID == pid; });
    }

    void start() { follow(); }
    // Makes `pid` active and reports it, as an activation does.
    void activate(std::int32_t pid) {
        active = pid;
        activated(pid);
    }

private:
    std::optional<std::vector<DesktopWindow>> windows() override {
        if (!listAvailable) {
            return std::nullopt;
        }
        return windowList;
    }
    std::optional<DesktopWindow> readWindow(std::uint32_t id) override {
        const auto found = std::ranges::find(windowList, id, &DesktopWindow::id);
        if (!listAvailable || found == windowList.end()) {
            return std::nullopt;
        }
        return *found;
    }
    std::vector<DesktopMonitor> monitors() override { return monitorList; }
    std::optional<std::int32_t> activeProcess() override { return active; }
};

}  // namespace orvane::testing
