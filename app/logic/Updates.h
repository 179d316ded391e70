// Updates.h: the update checker: fetches the signed feed, offers a newer release, and downloads,
// verifies and opens its package.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "updates/AppUpdate.h"

namespace orvane {

// The observable update checker, created once at start-up and shared with the views. Main thread
// only; every change signal fires only when its value really changed. It checks on its own only
// when `isAutomatic` allows it and at most once a week, and only when `checkIfDue` is called:
// there is no timer. Nothing is installed: a verified package is saved in the user's Downloads
// folder and handed to the desktop's package installer, or shown in the file manager.
//
//   Updates updates;             // the build's feed, download folder and key
//   updates.checkIfDue();        // at start-up, when the panel shows, when the main window opens
class Updates final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Updates)

public:
    // What the checker is doing or found. Equality compares the payload too.
    struct Available {  // a newer release is offered, with its version text
        std::string version;
        friend bool operator==(const Available&, const Available&) = default;
    };
    struct Idle {  // nothing to report
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    struct Checking {
        friend bool operator==(const Checking&, const Checking&) = default;
    };
    struct UpToDate {  // a manual check found nothing newer
        friend bool operator==(const UpToDate&, const UpToDate&) = default;
    };
    struct Failed {  // a manual check could not fetch or verify the feed
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Downloading {
        friend bool operator==(const Downloading&, const Downloading&) = default;
    };
    struct Downloaded {  // verified, saved and opened
        friend bool operator==(const Downloaded&, const Downloaded&) = default;
    };
    // The download failed or did not verify, and nothing was saved (`folder` empty); or the
    // verified package was saved in `folder` (UTF-8) but neither the package installer nor the
    // file manager could open it, so the user finds it there.
    struct DownloadFailed {
        std::string folder;
        friend bool operator==(const DownloadFailed&, const DownloadFailed&) = default;
    };
    using Status = std::variant<Available, Idle, Checking, UpToDate, Failed, Downloading,
                                Downloaded, DownloadFailed>;

    // Where updates come from and how long a fetch may take. Only tests use anything but
    // `fromBuild()`.
    struct Configuration {
        QUrl feed;          // the signed feed
        QUrl download;      // an address in the folder of the packages; its file name is unused
        QString publicKey;  // the maker's Ed25519 key, 32 bytes as 44 characters of base64
        // The longest wait for the next bytes of an answer, and for the whole transfer.
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(60);
        std::chrono::milliseconds resourceTimeout = std::chrono::seconds(120);
        // The build number releases are compared with; empty for the running program's own
        // (runningBuild()).
        std::string build;
        // Opens a saved package and calls `done` on the main thread with whether that worked,
        // unless `guard` is gone by then (ReleaseOpener::open). None: nothing is opened.
        std::function<void(const QString& path, QObject* guard, std::function<void(bool)> done)>
            open;

        // The build settings ORVANE_UPDATE_FEED_URL, ORVANE_UPDATE_DOWNLOAD_URL and
        // ORVANE_UPDATE_PUBLIC_KEY, the standard time-outs, and opening through the desktop's
        // package installer or file manager.
        [[nodiscard]] static Configuration fromBuild();
    };

    // The build number of a version text "major.minor.patch" (missing parts count as 0, each
    // part below 1000): major × 1,000,000 + minor × 1,000 + patch, so 1.4.2 is build 1004002.
    // Feeds announce releases by this number. None when the text is not such a version.
    [[nodiscard]] static std::optional<std::string> buildNumber(std::string_view version);
    // The running program's build number: buildNumber of the project's version.
    [[nodiscard]] static std::optional<std::string> runningBuild();
    // The running system's version: the kernel release (uname) as numbers, up to three, read up
    // to the first character that is neither a digit nor a dot ("6.1.0-18-amd64" gives
    // [6, 1, 0]). Empty when uname fails.
    [[nodiscard]] static std::vector<std::int64_t> systemVersion();

    // The initial state: `idle`, not confirming, `isAutomatic` as stored under
    // "updates.automatic" (false when never stored), nothing found.
    explicit Updates(QObject* parent = nullptr);
    explicit Updates(Configuration configuration, QObject* parent = nullptr);
    ~Updates() override;

    [[nodiscard]] const Status& status() const { return m_status; }
    // The release the last successful check offered; none before one and after a check that
    // found nothing newer.
    [[nodiscard]] const std::optional<AppUpdate>& found() const { return m_found; }

    // True while the confirmation before a manual check is shown.
    [[nodiscard]] bool isConfirming() const { return m_isConfirming; }
    void setConfirming(bool confirming);

    // Whether weekly checks happen without asking. Every assignment is also stored under
    // "updates.automatic", even one that changes nothing.
    [[nodiscard]] bool isAutomatic() const { return m_isAutomatic; }
    void setAutomatic(bool automatic);

    // Starts an automatic check, soon, on the main thread's event loop, when `isAutomatic` is
    // true and the last check stored under "updates.last" finished more than 7 days ago or
    // more than 7 days in the future (or none is stored). Otherwise does nothing. Returns at
    // once.
    void checkIfDue();

    // Fetches and evaluates the feed; `manual` says whether the user asked. Does nothing while a
    // check or a download runs. Sets `status` to `checking` at once and, when the fetch ends,
    // stores the time under "updates.last" and sets `found` and `status`: `available` for a
    // newer release that runs here; else `upToDate` (manual) or `idle` (automatic); a fetch or
    // verification failure gives `failed` (manual) or restores the status before the check
    // (automatic), leaving `found` as it was. When a download started meanwhile, the check's end
    // leaves `status` to the download. An automatic check never uses a metered network.
    void check(bool manual);

    // Downloads the package of `found`, verifies its length and signature, writes it
    // atomically into the user's Downloads folder under its own file name (replacing a file of
    // that name) and opens it; `status` stays `downloading` until the opening answers and ends
    // `downloaded`, or `downloadFailed` on any failure: with the folder when the saved package
    // could not be opened, without one when nothing was saved.
    // An address that is not the application's package in the build's download folder fails
    // without any request. Does nothing when `found` is none or a download runs.
    void download();

Q_SIGNALS:
    void statusChanged();
    void isConfirmingChanged();
    void isAutomaticChanged();
    void foundChanged();

private:
    using FetchDone = std::function<void(std::optional<QByteArray>)>;

    // One GET of `url` with no redirect followed, nothing cached or stored, the time-outs and
    // the headers of every request; `done` gets the body of a 200 answer no longer than
    // `limit` bytes, or none. It runs later on the main thread, never before fetch returns, and
    // not at all once this object is gone.
    void fetch(const QUrl& url, bool manual, std::int64_t limit, FetchDone done);

    void setStatus(Status status);
    void setFound(std::optional<AppUpdate> found);

    Configuration m_configuration;
    AppUpdate::Bytes m_publicKey;  // empty when the configured key is not 32 bytes of base64
    Status m_status = Idle{};
    bool m_isConfirming = false;
    bool m_isAutomatic = false;
    std::optional<AppUpdate> m_found;
};

}  // namespace orvane
