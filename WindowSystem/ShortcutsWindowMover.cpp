// ShortcutsWindowMover.cpp: the list, run and open commands, the request and the response.
#include "WindowSystem/ShortcutsWindowMover.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "WindowSystem/FoundWindow.h"
#include "WindowSystem/JsonText.h"
#include "WindowSystem/Trace.h"

#ifndef ORVANE_SHORTCUTS_TOOL
#error "ORVANE_SHORTCUTS_TOOL (the path of the shortcuts tool) must be defined by the build"
#endif

namespace orvane {
namespace {

using Json = nlohmann::json;

// Moves windows by running a shortcut through the command-line shortcuts tool: the moves go in as
// JSON on standard input and the answer comes back as JSON on standard output. Public calls only
// queue a job; a single worker thread runs the jobs in order and calls their completions, so the
// cached identifier and the waiting child process are used from that thread without a lock, and
// the mutex guards the queue. A move encodes its request, takes the waiting child or starts one,
// and checks the response against the moves sent. The identifier comes from the tool's list, so
// until a status or move has found the shortcut there is nothing to prepare.
constexpr int requestVersion = 1;
constexpr int responseVersion = 1;

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD, one replacement for each
// maximal ill-formed subpart as Unicode recommends.
std::string repairedUtf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        // Bounds for the second byte only; later bytes are always 80 to BF. The narrower ranges
        // below shut out overlong forms (after E0 and F0), surrogates (after ED) and values above
        // U+10FFFF (after F4).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // No sequence starts with this byte: a stray continuation byte, C0, C1, or F5 and above.
        // It is replaced alone, so that the next byte is tried as a lead in its turn.
        if (length == 0) {
            text += replacement;
            ++i;
            continue;
        }
        // Counts the bytes that fit so far, the lead included. For E2 82 41 it stops at 2, because
        // 41 is no continuation byte.
        std::size_t valid = 1;
        while (valid < length && i + valid < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + valid]);
            const unsigned char min = valid == 1 ? low : 0x80;
            const unsigned char max = valid == 1 ? high : 0xBF;
            if (next < min || next > max) {
                break;
            }
            ++valid;
        }
        if (valid == length) {
            text.append(bytes.substr(i, length));
        } else {
            text += replacement;
        }
        // Skips only the bytes that fitted, so the byte that broke the sequence is read again as a
        // lead. E2 82 41 thus gives one U+FFFD and then "A". Since `valid` is at least 1, the loop
        // always advances.
        i += valid;
    }
    return text;
}

// A JSON number read as a signed 64-bit integer, as a standard decoder reads an integer field:
// integral values only, in range.
std::optional<std::int64_t> integerOf(const Json& value) {
    // The library counts unsigned numbers as integers too, so they are excluded here and get their
    // own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(n);
        }
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Accepts 1.0 as 1 and refuses 1.5. The upper bound is exclusive because 2^63 is one more
        // than the largest signed value, while -2^63 itself fits. NaN fails the first comparison
        // and the infinities fail the range, so the cast never sees a value it cannot represent.
        if (std::trunc(d) == d && d >= -0x1p63 && d < 0x1p63) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

Json frameJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

bool isFinite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

// The request JSON, compact. A frame with a number JSON cannot hold, or an application name
// that is not UTF-8, is an encoding error.
std::expected<std::string, SystemError> encodedRequest(const std::vector<WindowMove>& moves) {
    Json list = Json::array();
    for (const auto& m : moves) {
        // Checked by hand because the library would write NaN or an infinity as null without
        // reporting an error.
        if (!isFinite(m.window.frame) || !isFinite(m.frame)) {
            return std::unexpected(SystemError::fromErrno(EDOM));
        }
        Json window = frameJson(m.window.frame);
        window["app"] = m.window.appName;
        list.push_back({{"window", std::move(window)}, {"frame", frameJson(m.frame)}});
    }
    // The list keeps the order of `moves`; the response has no other key, and checkedResponse()
    // pairs the two by index.
    const Json request = {{"version", requestVersion}, {"moves", std::move(list)}};
    try {
        // Here dump() throws when a string, such as an application name, is not valid UTF-8.
        // Catching it keeps the exception from leaving the worker's job.
        return request.dump();
    } catch (const Json::exception&) {
        return std::unexpected(SystemError::fromErrno(EILSEQ));
    }
}

// Checks the response against the moves it answers; what it says of the moves found.
std::expected<MoverAnswer, MoverError> checkedResponse(const std::string& output,
                                                       const std::vector<WindowMove>& moves) {
    const std::optional<Json> parsed = parsedJson(output);
    // Both members must be known to exist before they are read, since operator[] on a constant
    // JSON object requires the key to be present.
    if (!parsed || !parsed->is_object() || !parsed->contains("version") ||
        !parsed->contains("found")) {
        return std::unexpected(MoverError::unexpectedResponse());
    }
    const Json& response = *parsed;
    const auto version = integerOf(response["version"]);
    const Json& found = response["found"];
    // The sizes must agree before the loop, which reads found[i] as the answer for moves[i].
    if (!version || *version != responseVersion || !found.is_array() ||
        found.size() != moves.size()) {
        return std::unexpected(MoverError::unexpectedResponse());
    }
    std::set<std::uint32_t> missing;
    MoverAnswer answer;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto value = integerOf(found[i]);
        if (!value) {
            return std::unexpected(MoverError::unexpectedResponse());
        }
        // An integer other than the two values tested here counts as found, with nothing further
        // to report.
        if (*value == static_cast<std::int64_t>(FoundWindow::notFound)) {
            missing.insert(moves[i].window.id);
        } else if (*value == static_cast<std::int64_t>(FoundWindow::madeFloating)) {
            answer.madeFloating.insert(moves[i].window.id);
        }
    }
    // One missing window turns the whole answer into an error naming all the missing ones, and the
    // madeFloating set is dropped with it. The loop runs to its end first, so that the error is
    // complete and a malformed later entry still gives unexpectedResponse.
    if (!missing.empty()) {
        return std::unexpected(MoverError::windowNotFound(std::move(missing)));
    }
    return answer;
}

// What callers of the WindowMover interface receive: a cancellation becomes ECANCELED.
MoverFailure moverFailure(ChildProcess::Error error) {
    return std::visit(
        [](auto&& e) -> MoverFailure {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ChildProcess::Cancelled>) {
                return SystemError::fromErrno(ECANCELED);
            } else {
                // The other alternatives pass through unchanged, so each must convert to
                // MoverFailure; a new one that does not will fail to compile here.
                return std::move(e);
            }
        },
        std::move(error));
}

// The run command's arguments after the tool.
std::vector<std::string> runArguments(const std::string& identifier) {
    // "-" stands for standard input and output, which is how finish() hands over the request and
    // collects the response.
    return {"run", identifier, "--input-path", "-", "--output-path", "-"};
}

template <typename E>
std::unexpected<ChildProcess::Error> failure(E error) {
    return std::unexpected(ChildProcess::Error(std::move(error)));
}

}  // namespace

const std::string& ShortcutsWindowMover::shortcutName() {
    // Gives "Orvane v1". The name must match the listed shortcut exactly, and installNow() builds
    // the file name from it too.
    static const std::string name = "Orvane v" + std::to_string(1);
    return name;
}

std::filesystem::path ShortcutsWindowMover::defaultTool() {
    return ORVANE_SHORTCUTS_TOOL;
}

// The thread may start working before the constructor returns. Members are initialised in the
// order the class declares them, so m_worker must be declared after everything work() uses.
ShortcutsWindowMover::ShortcutsWindowMover(std::chrono::nanoseconds timeout,
                                           std::filesystem::path tool, SpareRun spare)
    : m_timeout(timeout),
      m_tool(std::move(tool)),
      m_spare(spare),
      m_worker([this](std::stop_token stop) { work(stop); }) {}

ShortcutsWindowMover::~ShortcutsWindowMover() {
    // The stop request wakes the worker if it waits and reaches a running job through its token.
    // Joining here, before any member is destroyed, lets the remaining jobs finish while the
    // object they captured is still whole.
    m_worker.request_stop();
    m_worker.join();
}

void ShortcutsWindowMover::enqueue(Job job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    // Notified after the lock is released, so the woken worker does not at once block on the
    // mutex.
    m_wake.notify_one();
}

void ShortcutsWindowMover::work(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            const auto queued = [this] { return !m_queue.empty(); };
            // With a deadline on the waiting child the sleep must end by itself; without one, only
            // a job or a stop ends it.
            if (m_prepared && m_prepared->dismissal) {
                m_wake.wait_until(lock, stop, *m_prepared->dismissal, queued);
            } else {
                m_wake.wait(lock, stop, queued);
            }
            // Once stopped, what is left still runs, each job seeing the stop at once, so that
            // every completion is called.
            if (m_queue.empty()) {
                // The queue is empty, so the wait ended through a stop or through the deadline.
                // Without a stop it was the deadline, and the waiting child is dismissed.
                if (stop.stop_requested()) {
                    break;
                }
                // Dismissing waits on a child process; holding the lock meanwhile would block
                // every caller of enqueue().
                lock.unlock();
                dismissPrepared(stop);
                continue;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Run without the lock, so callers can queue more work during a long job, and a completion
        // may itself call back into this object.
        job(stop);
    }
    // Covers a child still waiting when the loop ends, such as a kept spare, which has no
    // deadline.
    dismissPrepared(stop);
}

void ShortcutsWindowMover::prepare() {
    enqueue([this](std::stop_token stop) {
        // Started at the press, it is one of the request's steps; a spare kept waiting is not.
        if (prepareNow(stop)) {
            Trace::mark(Trace::Point::spawned);
        }
    });
}

bool ShortcutsWindowMover::prepareNow(std::stop_token stop) {
    // At most one child waits at a time, and without a cached identifier there is nothing to run.
    if (m_prepared || !m_identifier) {
        return false;
    }
    auto child = ChildProcess::start(m_tool, runArguments(*m_identifier), true, m_timeout, stop);
    // Not reported: a later move finds nothing prepared and starts its own child, returning the
    // error if that fails as well.
    if (!child) {
        return false;
    }
    std::optional<std::chrono::steady_clock::time_point> dismissal;
    // Without a kept spare, a child prepared for a move that never comes must not wait for ever,
    // so it gets a deadline that work() watches.
    if (m_spare == SpareRun::none) {
        dismissal = std::chrono::steady_clock::now() + preparedLifetime;
    }
    m_prepared = Prepared{*m_identifier, std::move(*child), dismissal};
    return true;
}

void ShortcutsWindowMover::keepSpare(std::stop_token stop) {
    if (m_spare != SpareRun::kept) {
        return;
    }
    // One under an identifier no longer cached would never be taken, and one that has died
    // cannot take a request.
    if (m_prepared && (!m_identifier || m_prepared->identifier != *m_identifier ||
                       m_prepared->child.hasExited())) {
        dismissPrepared(stop);
    }
    // Does nothing when a usable spare is already waiting. The result is ignored, so no spawned
    // mark is made for a spare.
    prepareNow(stop);
}

void ShortcutsWindowMover::dismissPrepared(std::stop_token stop) {
    if (m_prepared) {
        auto child = std::move(m_prepared->child);
        // Cleared before the wait on the child, so that the slot is already empty whatever
        // finish() returns.
        m_prepared.reset();
        (void)ChildProcess::finish(std::move(child), std::string{}, stop);
    }
}

void ShortcutsWindowMover::status(StatusCompletion done) {
    enqueue([this, done = std::move(done)](std::stop_token stop) {
        auto list = shortcuts(stop);
        if (!list) {
            // A failed listing says nothing about the shortcut, so the cached identifier is left
            // as it was.
            done(MoverStatus::unavailable);
            return;
        }
        done(lookUp(*list) ? MoverStatus::ready : MoverStatus::notInstalled);
        keepSpare(stop);
    });
}

void ShortcutsWindowMover::install(Completion done) {
    enqueue([this, done = std::move(done)](std::stop_token stop) {
        auto installed = installNow(stop);
        // Success means that the open command exited with 0. The identifier is not looked up here;
        // the next status or move does that.
        done(installed ? std::expected<void, MoverFailure>()
                       : std::unexpected(moverFailure(std::move(installed.error()))));
    });
}

void ShortcutsWindowMover::move(std::vector<WindowMove> moves, MoveCompletion done) {
    enqueue([this, moves = std::move(moves), done = std::move(done)](std::stop_token stop) {
        auto moved = moveNow(moves, stop);
        done(moved ? std::expected<MoverAnswer, MoverFailure>(std::move(*moved))
                   : std::unexpected(moverFailure(std::move(moved.error()))));
        // After the completion, so that starting the next one never delays this move.
        keepSpare(stop);
    });
}

std::expected<std::vector<ShortcutsWindowMover::Shortcut>, ChildProcess::Error>
ShortcutsWindowMover::shortcuts(std::stop_token stop) {
    auto listed =
        ChildProcess::run(m_tool, {"list", "--show-identifiers"}, std::nullopt, m_timeout, stop);
    if (!listed) {
        return std::unexpected(std::move(listed.error()));
    }
    if (listed->status != 0) {
        return failure(MoverError::failed(listed->status));
    }
    // Repaired before splitting, so that one badly encoded name does not spoil the other lines.
    const std::string text = repairedUtf8(listed->output);
    std::vector<Shortcut> list;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // "Name (IDENTIFIER)": split at the last " (", since a name may hold " (" itself.
        if (line.empty() || !line.ends_with(')')) {
            continue;
        }
        const std::size_t open = line.rfind(" (");
        if (open == std::string_view::npos) {
            continue;
        }
        // The 3 is the two characters of " (" plus the closing ")". For "Tile (Left) (AB12)", 18
        // characters with the split at 11, the name is "Tile (Left)" and the identifier the 4
        // characters from 13, "AB12".
        list.push_back({std::string(line.substr(0, open)),
                        std::string(line.substr(open + 2, line.size() - open - 3))});
    }
    return list;
}

std::optional<std::string> ShortcutsWindowMover::lookUp(const std::vector<Shortcut>& list) {
    // Reset first, so that a list without the shortcut also clears a stale identifier. If several
    // entries bear the name, the first one wins.
    m_identifier.reset();
    for (const auto& entry : list) {
        if (entry.name == shortcutName()) {
            m_identifier = entry.identifier;
            break;
        }
    }
    return m_identifier;
}

std::expected<ChildProcess::Result, ChildProcess::Error> ShortcutsWindowMover::run(
    const std::string& identifier, const std::string& input, std::stop_token stop) {
    if (m_prepared && m_prepared->child.hasExited()) {
        // Killed, or ended of its own accord: it cannot take the request.
        dismissPrepared(stop);
    }
    std::optional<ChildProcess::Started> child;
    // A child waiting under another identifier is left alone here; keepSpare() or its deadline
    // dismisses it later.
    if (m_prepared && m_prepared->identifier == identifier) {
        child = std::move(m_prepared->child);
        m_prepared.reset();
        // However long it waited, the run is timed from its request.
        child->restartTimeout(m_timeout);
    } else {
        auto started = ChildProcess::start(m_tool, runArguments(identifier), true, m_timeout, stop);
        if (!started) {
            return std::unexpected(std::move(started.error()));
        }
        // Marked only for a child started now; for one started by prepare() the mark was made at
        // that time.
        Trace::mark(Trace::Point::spawned);
        child = std::move(*started);
    }
    Trace::mark(Trace::Point::requested);
    auto result = ChildProcess::finish(std::move(*child), input, stop);
    Trace::mark(Trace::Point::exited);
    return result;
}

std::expected<MoverAnswer, ChildProcess::Error> ShortcutsWindowMover::moveNow(
    const std::vector<WindowMove>& moves, std::stop_token stop) {
    if (moves.empty()) {
        return {};
    }
    // Encoded before any process is started, so a request that cannot be written costs no run.
    auto request = encodedRequest(moves);
    if (!request) {
        return failure(std::move(request.error()));
    }

    // Runs the mover shortcut as `list` names it (and caches its identifier); notInstalled when
    // the list has no mover shortcut.
    const auto runListed = [&](const std::vector<Shortcut>& list)
        -> std::expected<ChildProcess::Result, ChildProcess::Error> {
        const auto found = lookUp(list);
        if (!found) {
            return failure(MoverError::notInstalled());
        }
        return run(*found, *request, stop);
    };

    std::expected<ChildProcess::Result, ChildProcess::Error> result;
    if (m_identifier) {
        const std::string cached = *m_identifier;
        result = run(cached, *request, stop);
        // A run that could not be completed, for instance one cancelled, is returned as it is;
        // only a nonzero exit status leads to a retry.
        if (!result) {
            return std::unexpected(std::move(result.error()));
        }
        if (result->status != 0) {
            // The cached identifier may have gone stale: list again and retry once.
            const std::int32_t firstStatus = result->status;
            auto list = shortcuts(stop);
            if (!list) {
                return std::unexpected(std::move(list.error()));
            }
            for (const auto& entry : *list) {
                // The identifier is still listed, so it was not stale and the run itself failed.
                // Say "AB12" exits with 1: if the list still holds "AB12" the answer is failed(1),
                // and if the shortcut is now "CD34" the same request is run once more under that.
                if (entry.identifier == cached) {
                    return failure(MoverError::failed(firstStatus));
                }
            }
            result = runListed(*list);
        }
    } else {
        auto list = shortcuts(stop);
        if (!list) {
            return std::unexpected(std::move(list.error()));
        }
        result = runListed(*list);
    }

    if (!result) {
        return std::unexpected(std::move(result.error()));
    }
    // Reached by the first run under a fresh lookup and by the retry alike, so a second failure is
    // final.
    if (result->status != 0) {
        return failure(MoverError::failed(result->status));
    }
    auto checked = checkedResponse(result->output, moves);
    if (!checked) {
        return failure(std::move(checked.error()));
    }
    return std::move(*checked);
}

std::expected<void, ChildProcess::Error> ShortcutsWindowMover::installNow(std::stop_token stop) {
    // The shortcut file is expected in the tool's own directory, as "Orvane v1.shortcut".
    const auto file = m_tool.parent_path() / (shortcutName() + ".shortcut");
    std::error_code error;
    // The overload with an error code does not throw; a missing file, a directory and a path that
    // cannot be examined all end as ENOENT.
    if (!std::filesystem::is_regular_file(file, error)) {
        return failure(SystemError::fromErrno(ENOENT));
    }
    auto opened = ChildProcess::run(m_tool, {"open", file.string()}, std::nullopt, m_timeout, stop);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    if (opened->status != 0) {
        return failure(MoverError::failed(opened->status));
    }
    return {};
}

}  // namespace orvane
