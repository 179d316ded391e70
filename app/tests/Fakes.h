// Fakes.h: scripted stand-ins for the service interfaces, for tests of the application's logic.
// Programs that include it link Qt6::Test (for waitUntil).
#pragma once

#include <QTest>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "model/KeyRegistrar.h"
#include "model/LayoutRepository.h"
#include "model/WindowMover.h"
#include "model/WindowReader.h"

namespace orvane::test {

// A window list and display list that tests change at will, also between the reader's calls.
// Thread-safe: a ScriptedWindowMover changes frames from its worker thread while the code under
// test reads on the main thread.
class ScriptedWindowReader final : public WindowReader {
public:
    enum class Call { displays, frontmostWindow, window };
    using Change = std::function<void(ScriptedWindowReader&)>;

    void setDisplays(std::vector<Display> displays) {
        std::lock_guard lock(m_mutex);
        m_displays = std::move(displays);
    }

    // Adds or replaces a window; it becomes the frontmost one unless `front` is false.
    void addWindow(const WindowSnapshot& window, bool front = true) {
        std::lock_guard lock(m_mutex);
        m_windows[window.id] = window;
        if (front) {
            m_frontmost = window.id;
        }
    }

    // Which window frontmostWindow() answers; none for no window.
    void setFrontmost(std::optional<std::uint32_t> id) {
        std::lock_guard lock(m_mutex);
        m_frontmost = id;
    }

    // Moves a window as the window manager would; an unknown window is ignored.
    void setFrame(std::uint32_t id, const Rect& frame) {
        std::lock_guard lock(m_mutex);
        if (auto it = m_windows.find(id); it != m_windows.end()) {
            it->second.frame = frame;
        }
    }

    // The window is gone: window() answers none, and it is no longer frontmost.
    void close(std::uint32_t id) {
        std::lock_guard lock(m_mutex);
        m_windows.erase(id);
        if (m_frontmost == id) {
            m_frontmost.reset();
        }
    }

    // The window as it is now, without counting as a call of the reader.
    [[nodiscard]] std::optional<WindowSnapshot> peek(std::uint32_t id) const {
        std::lock_guard lock(m_mutex);
        auto it = m_windows.find(id);
        return it == m_windows.end() ? std::nullopt : std::optional(it->second);
    }

    // Runs `change` just before the n-th call of this kind from now (1 = the next one), so the
    // windows or displays differ between two calls of the code under test.
    void changeBefore(Call call, int nth, Change change) {
        std::lock_guard lock(m_mutex);
        m_changes.emplace(std::pair(call, m_calls[call] + nth), std::move(change));
    }

    // How many calls of this kind were made so far.
    [[nodiscard]] int calls(Call call) const {
        std::lock_guard lock(m_mutex);
        auto it = m_calls.find(call);
        return it == m_calls.end() ? 0 : it->second;
    }

    std::vector<Display> displays() override {
        called(Call::displays);
        std::lock_guard lock(m_mutex);
        return m_displays;
    }

    std::optional<WindowSnapshot> frontmostWindow() override {
        called(Call::frontmostWindow);
        std::lock_guard lock(m_mutex);
        if (!m_frontmost) {
            return std::nullopt;
        }
        auto it = m_windows.find(*m_frontmost);
        return it == m_windows.end() ? std::nullopt : std::optional(it->second);
    }

    std::optional<WindowSnapshot> window(std::uint32_t number) override {
        called(Call::window);
        return peek(number);
    }

private:
    void called(Call call) {
        Change change;
        {
            std::lock_guard lock(m_mutex);
            const int n = ++m_calls[call];
            if (auto it = m_changes.find({call, n}); it != m_changes.end()) {
                change = std::move(it->second);
                m_changes.erase(it);
            }
        }
        if (change) {
            change(*this);
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Display> m_displays;
    std::map<std::uint32_t, WindowSnapshot> m_windows;
    std::optional<std::uint32_t> m_frontmost;
    std::map<Call, int> m_calls;
    std::map<std::pair<Call, int>, Change> m_changes;
};

// A mover that carries out each move() as scripted, on its own worker thread, one at a time,
// and calls the completion there, as the real mover does. Moves change the frames of a
// ScriptedWindowReader (when given one).
class ScriptedWindowMover final : public WindowMover {
public:
    // What one move() call does: where the window ends up, what the completion reports, and
    // whether it first waits (a delay, or until release()).
    struct Step {
        struct ToTarget {};
        struct ToFrame {
            Rect frame;
        };
        struct Stays {};
        struct Closes {};
        using Effect = std::variant<ToTarget, ToFrame, Stays, Closes>;

        Effect effect = ToTarget{};
        std::optional<MoverFailure> failure;
        std::chrono::milliseconds delay{0};
        bool held = false;
        // The answer names every window of the call as made floating (a tiled window on sway).
        bool madeFloating = false;

        [[nodiscard]] static Step movesToTarget() { return {}; }
        [[nodiscard]] static Step movesTo(const Rect& frame) { return doing(ToFrame{frame}); }
        [[nodiscard]] static Step staysPut() { return doing(Stays{}); }
        [[nodiscard]] static Step closesWindow() { return doing(Closes{}); }
        [[nodiscard]] static Step doing(Effect effect) {
            Step s;
            s.effect = effect;
            return s;
        }
        [[nodiscard]] Step failing(MoverFailure f) const {
            Step s = *this;
            s.failure = std::move(f);
            return s;
        }
        [[nodiscard]] Step after(std::chrono::milliseconds d) const {
            Step s = *this;
            s.delay = d;
            return s;
        }
        [[nodiscard]] Step floating() const {
            Step s = *this;
            s.madeFloating = true;
            return s;
        }
        // Waits for release() before it moves and completes.
        [[nodiscard]] Step heldUntilReleased() const {
            Step s = *this;
            s.held = true;
            return s;
        }
    };

    explicit ScriptedWindowMover(ScriptedWindowReader* desktop = nullptr)
        : m_desktop(desktop), m_worker([this] { work(); }) {}

    // Lets held steps go and finishes every call already made before it returns.
    ~ScriptedWindowMover() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_released = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    ScriptedWindowMover(const ScriptedWindowMover&) = delete;
    ScriptedWindowMover& operator=(const ScriptedWindowMover&) = delete;

    // Queues what the next move() calls do; a call with nothing scripted moves to the target.
    void script(Step step) {
        std::lock_guard lock(m_mutex);
        m_script.push_back(std::move(step));
    }

    // Lets every held step go, now and later.
    void release() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }

    void setStatus(MoverStatus status) {
        std::lock_guard lock(m_mutex);
        m_status = status;
    }
    void setInstallResult(std::expected<void, MoverFailure> result) {
        std::lock_guard lock(m_mutex);
        m_installResult = std::move(result);
    }

    // Every move() call so far, in order, with the moves it was given.
    [[nodiscard]] std::vector<std::vector<WindowMove>> received() const {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // How many move() calls have started their step on the worker (held ones included).
    [[nodiscard]] int started() const {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    // How many completions were called from the worker thread, and how many from elsewhere.
    [[nodiscard]] std::pair<int, int> completionThreads() const {
        std::lock_guard lock(m_mutex);
        return {m_onWorker, m_elsewhere};
    }

    void status(StatusCompletion done) override {
        enqueue([this, done = std::move(done)] {
            MoverStatus status;
            {
                std::lock_guard lock(m_mutex);
                status = m_status;
            }
            done(status);
        });
    }

    void install(Completion done) override {
        enqueue([this, done = std::move(done)] {
            std::expected<void, MoverFailure> result;
            {
                std::lock_guard lock(m_mutex);
                result = m_installResult;
            }
            done(result);
        });
    }

    void move(std::vector<WindowMove> moves, MoveCompletion done) override {
        Step step;
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back(moves);
            if (!m_script.empty()) {
                step = std::move(m_script.front());
                m_script.pop_front();
            }
        }
        enqueue([this, moves = std::move(moves), step = std::move(step), done = std::move(done)] {
            carryOut(moves, step);
            {
                std::lock_guard lock(m_mutex);
                ++(std::this_thread::get_id() == m_worker.get_id() ? m_onWorker : m_elsewhere);
            }
            if (step.failure) {
                done(std::unexpected(*step.failure));
                return;
            }
            MoverAnswer answer;
            if (step.madeFloating) {
                for (const auto& move : moves) {
                    answer.madeFloating.insert(move.window.id);
                }
            }
            done(answer);
        });
    }

private:
    void carryOut(const std::vector<WindowMove>& moves, const Step& step) {
        {
            std::unique_lock lock(m_mutex);
            ++m_started;
            if (step.held) {
                m_wake.wait(lock, [this] { return m_released; });
            }
        }
        if (step.delay.count() > 0) {
            std::this_thread::sleep_for(step.delay);
        }
        if (!m_desktop) {
            return;
        }
        for (const auto& move : moves) {
            std::visit(
                [&](const auto& effect) {
                    using E = std::decay_t<decltype(effect)>;
                    if constexpr (std::is_same_v<E, Step::ToTarget>) {
                        m_desktop->setFrame(move.window.id, move.frame);
                    } else if constexpr (std::is_same_v<E, Step::ToFrame>) {
                        m_desktop->setFrame(move.window.id, effect.frame);
                    } else if constexpr (std::is_same_v<E, Step::Closes>) {
                        m_desktop->close(move.window.id);
                    }
                },
                step.effect);
        }
    }

    void enqueue(std::function<void()> task) {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_all();
    }

    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                if (m_tasks.empty()) {
                    return;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    ScriptedWindowReader* m_desktop;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::deque<Step> m_script;
    std::vector<std::vector<WindowMove>> m_received;
    MoverStatus m_status = MoverStatus::ready;
    std::expected<void, MoverFailure> m_installResult;
    int m_started = 0;
    int m_onWorker = 0;
    int m_elsewhere = 0;
    bool m_released = false;
    bool m_stopping = false;
    std::thread m_worker;  // last: starts once everything it uses exists
};

// A repository that keeps the library in memory. Its next results can be scripted to fail,
// each operation on its own or all at once.
class MemoryLayoutRepository final : public LayoutRepository {
public:
    enum class Operation { load, save, setAside };

    MemoryLayoutRepository() = default;
    explicit MemoryLayoutRepository(LayoutLibrary stored) : m_stored(std::move(stored)) {}

    // What load() finds; none as on a first start.
    std::optional<LayoutLibrary> stored() const { return m_stored; }
    void setStored(std::optional<LayoutLibrary> stored) { m_stored = std::move(stored); }
    // As another program's edit: what load() finds, which save() refuses to overwrite and
    // changedElsewhere() reports until the next load().
    void changeElsewhere(std::optional<LayoutLibrary> stored) {
        m_stored = std::move(stored);
        m_changed = true;
    }
    // The recovery copies kept, by file.
    const std::map<std::filesystem::path, LayoutLibrary>& copies() const { return m_copies; }
    // How many save() calls succeeded.
    int saves() const { return m_saves; }
    // Makes every later load(), save() and setAside() fail with this, until cleared with none.
    void setFailure(std::optional<RepositoryFailure> failure) {
        for (auto& f : m_failures) {
            f = failure;
        }
    }
    // Makes every later call of `operation` fail with this, until cleared with none.
    void setFailure(Operation operation, std::optional<RepositoryFailure> failure) {
        m_failures[static_cast<std::size_t>(operation)] = std::move(failure);
    }

    std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() override {
        if (auto failure = failureOf(Operation::load)) {
            return std::unexpected(*failure);
        }
        m_changed = false;
        return m_stored;
    }
    std::expected<void, RepositoryFailure> save(const LayoutLibrary& library) override {
        if (auto failure = failureOf(Operation::save)) {
            return std::unexpected(*failure);
        }
        if (m_changed) {
            return std::unexpected(RepositoryFailure{LayoutRepositoryError::changed()});
        }
        m_stored = library;
        ++m_saves;
        return {};
    }
    // Moves the file aside, and with it whatever made it unreadable: the next load() finds none.
    // The name is a dated one, as the file repository gives it.
    std::expected<std::filesystem::path, RepositoryFailure> setAside() override {
        if (auto failure = failureOf(Operation::setAside)) {
            return std::unexpected(*failure);
        }
        m_stored.reset();
        setFailure(Operation::load, std::nullopt);
        return std::filesystem::path("/layouts/layouts.2025-03-14T09-26-53.json");
    }
    bool changedElsewhere() override { return m_changed; }
    std::optional<std::filesystem::path> storedFile() const override { return std::nullopt; }
    // Fails as setAside() is scripted to.
    std::expected<std::filesystem::path, RepositoryFailure> saveRecoveryCopy(
        const LayoutLibrary& library) override {
        if (auto failure = failureOf(Operation::setAside)) {
            return std::unexpected(*failure);
        }
        std::filesystem::path copy =
            "/layouts/layouts.unsaved." + std::to_string(m_copies.size() + 1) + ".json";
        m_copies.insert_or_assign(copy, library);
        return copy;
    }
    std::vector<std::filesystem::path> recoveryCopies() const override {
        std::vector<std::filesystem::path> files;
        for (const auto& [file, library] : m_copies) {
            files.push_back(file);
        }
        return files;
    }
    std::expected<LayoutLibrary, RepositoryFailure> loadRecoveryCopy(
        const std::filesystem::path& copy) override {
        const auto found = m_copies.find(copy);
        if (found == m_copies.end()) {
            return std::unexpected(RepositoryFailure{SystemError::fromErrno(ENOENT)});
        }
        return found->second;
    }
    std::expected<void, RepositoryFailure> removeRecoveryCopy(
        const std::filesystem::path& copy) override {
        m_copies.erase(copy);
        return {};
    }

private:
    const std::optional<RepositoryFailure>& failureOf(Operation operation) const {
        return m_failures[static_cast<std::size_t>(operation)];
    }

    std::optional<LayoutLibrary> m_stored;
    std::array<std::optional<RepositoryFailure>, 3> m_failures;
    int m_saves = 0;
    bool m_changed = false;
    std::map<std::filesystem::path, LayoutLibrary> m_copies;
};

// A registrar that accepts every binding, except the commands and key combinations told to fail.
class RecordingKeyRegistrar final : public KeyRegistrar {
public:
    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    const PressHandler& onPress() const override { return m_onPress; }

    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) override {
        m_calls.push_back(bindings);
        std::unordered_map<KeyCommand, KeyRegistrationError> failed;
        for (const auto& b : bindings) {
            if (auto it = m_refused.find(b.command); it != m_refused.end()) {
                failed.emplace(b.command, it->second);
            } else if (auto keys = m_refusedKeys.find(b.keys); keys != m_refusedKeys.end()) {
                failed.emplace(b.command, keys->second);
            }
        }
        return failed;
    }

    // Every later registration of this command fails with this error.
    void refuse(const KeyCommand& command, KeyRegistrationError error) {
        m_refused.insert_or_assign(command, error);
    }
    // Every later registration of these keys, for whichever command, fails with this error.
    void refuse(const KeyCombination& keys, KeyRegistrationError error) {
        m_refusedKeys.insert_or_assign(keys, error);
    }
    // What each registerBindings() call was given, in order.
    const std::vector<std::vector<KeyBinding>>& calls() const { return m_calls; }
    // What the last registerBindings() call was given (none before the first), and how many
    // calls there were.
    std::vector<KeyBinding> registered() const {
        return m_calls.empty() ? std::vector<KeyBinding>{} : m_calls.back();
    }
    int registrations() const { return static_cast<int>(m_calls.size()); }
    // Delivers a press as the platform would, on the calling (main) thread.
    void press(const KeyCommand& command) const {
        if (m_onPress) {
            m_onPress(command);
        }
    }

private:
    PressHandler m_onPress;
    std::vector<std::vector<KeyBinding>> m_calls;
    std::unordered_map<KeyCommand, KeyRegistrationError> m_refused;
    std::unordered_map<KeyCombination, KeyRegistrationError> m_refusedKeys;
};

// Serves the event loop until `done` holds or five seconds pass; whether it came to hold. The
// fakes complete on their own threads and post back, so tests wait this way, never by sleeping.
[[nodiscard]] inline bool waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

}  // namespace orvane::test
