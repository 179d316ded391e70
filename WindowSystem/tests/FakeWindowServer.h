// FakeWindowServer.h: a window server held in memory, for the reader's logic tests.
#pragma once

#include <algorithm>
#include <map>
#include <utility>

#include "WindowSystem/WindowServer.h"

namespace orvane::testing {

// Windows, screens and applications as plain data the test sets; activate() delivers an
// activation event the way the real server does.
class FakeWindowServer final : public WindowServer {
public:
    // The flags stay on this side of the server: windowList() filters on them and hands out `info`
    // alone.
    struct Window {
        WindowInfo info;
        bool onScreen = true;
        bool desktopElement = false;
    };
    // `terminated` hides an entry from runningApplications(), while runningApplication() still
    // finds it by process ID.
    struct Application {
        RunningApplication application;
        bool terminated = false;
        bool hidden = false;
    };

    // Front to back.
    std::vector<Window> windows;
    // False makes windowList() fail with nullopt, which differs from succeeding with an empty
    // list.
    bool listAvailable = true;
    std::vector<Screen> screenList;
    Rect mainBounds;
    std::optional<std::int32_t> active;
    std::map<std::int32_t, Application> applications;

    // A complete normal window of `pid` named after its application.
    Window& addWindow(std::uint32_t number, std::int32_t pid, Rect bounds,
                      std::int32_t layer = windowLevel(WindowLevelKey::normal),
                      double alpha = 1.0) {
        const std::string name = "app" + std::to_string(pid);
        // An entry already there is kept, so a second window of the same process does not reset
        // its `terminated` or `hidden` flag. Process 7 gets the name "app7" for both the
        // application and its windows.
        applications.try_emplace(pid, Application{{pid, name, std::nullopt}});
        windows.push_back({WindowInfo{number, pid, name, layer, alpha, bounds}});
        // The reference holds only until `windows` next grows or is reordered, so change the
        // window before adding another.
        return windows.back();
    }

    // Makes `pid` active and tells the handler, as an activation does.
    void activate(std::int32_t pid) {
        // Set before the handler runs, so a handler that asks menuBarOwningApplication() already
        // sees the new process. With a handler set, `pid` must be in `applications`, or at()
        // throws.
        active = pid;
        if (m_handler) {
            m_handler(applications.at(pid).application);
        }
    }

    [[nodiscard]] bool hasHandler() const { return static_cast<bool>(m_handler); }

    std::optional<std::vector<WindowInfo>> windowList(std::uint32_t options,
                                                      std::uint32_t relativeTo) override {
        if (!listAvailable) {
            return std::nullopt;
        }
        std::vector<WindowInfo> result;
        for (const Window& w : windows) {
            // This option picks one window by number and skips the other filters, so an off-screen
            // window or a desktop element is still found. Without the option `relativeTo` has no
            // effect.
            if (options & WindowListOption::includingWindow) {
                if (w.info.number == relativeTo) {
                    result.push_back(w.info);
                }
                continue;
            }
            if ((options & WindowListOption::onScreenOnly) && !w.onScreen) {
                continue;
            }
            if ((options & WindowListOption::excludeDesktopElements) && w.desktopElement) {
                continue;
            }
            result.push_back(w.info);
        }
        return result;
    }
    std::vector<Screen> screens() override { return screenList; }
    Rect mainDisplayBounds() override { return mainBounds; }
    std::optional<std::int32_t> menuBarOwningApplication() override { return active; }
    std::optional<RunningApplication> runningApplication(std::int32_t pid) override {
        auto found = applications.find(pid);
        if (found == applications.end()) {
            return std::nullopt;
        }
        return found->second.application;
    }
    std::vector<RunningApplication> runningApplications(const std::string& identifier) override {
        std::vector<RunningApplication> result;
        for (const auto& [pid, app] : applications) {
            // The result follows the map's order, by ascending process ID, not the order in which
            // applications were added or activated.
            if (app.application.bundleIdentifier == identifier && !app.terminated) {
                result.push_back(app.application);
            }
        }
        return result;
    }
    bool isTerminated(const RunningApplication& application) override {
        auto found = applications.find(application.processID);
        // A process the fake has no entry for counts as terminated, yet isHidden() reports it as
        // not hidden.
        return found == applications.end() || found->second.terminated;
    }
    bool isHidden(const RunningApplication& application) override {
        auto found = applications.find(application.processID);
        return found != applications.end() && found->second.hidden;
    }
    void setActivationHandler(ActivationHandler handler) override {
        // Replaces the handler set before; an empty one turns delivery off, and hasHandler() is
        // then false.
        m_handler = std::move(handler);
    }

private:
    ActivationHandler m_handler;
};

}  // namespace orvane::testing
