// Updates.cpp: the update checker on QNetworkAccessManager and the user defaults.
#include "app/logic/Updates.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <sys/utsname.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <utility>

#include "WindowSystem/AppIdentity.h"
#include "app/logic/MainThread.h"
#include "app/logic/ReleaseOpener.h"
#include "app/logic/UserDefaults.h"
#include "app/texts/Utf8Text.h"

#if !defined(ORVANE_UPDATE_FEED_URL) || !defined(ORVANE_UPDATE_DOWNLOAD_URL) || \
    !defined(ORVANE_UPDATE_PUBLIC_KEY)
#error "the update addresses and key are build settings (app/CMakeLists.txt)"
#endif

namespace orvane {
namespace {

// How long ago (or ahead) the last check may be before an automatic one is due: 7 days.
constexpr std::int64_t checkInterval = 604'800;

// The leading numbers of a dotted text, up to `most`, read up to the first character that is
// neither a digit nor a dot; empty parts are skipped. None when a part is not a number below
// `bound` (or, with `bound` 0, not a number at all).
std::optional<std::vector<std::int64_t>> dottedNumbers(std::string_view text, std::size_t most,
                                                       std::int64_t bound) {
    // Cuts a suffix off first: "6.8.0-45-generic" becomes "6.8.0" and gives 6, 8, 0. Text that
    // starts with another character becomes empty and gives an empty list, not none.
    text = text.substr(0, text.find_first_not_of("0123456789."));
    std::vector<std::int64_t> numbers;
    while (!text.empty() && numbers.size() < most) {
        const std::string_view part = text.substr(0, text.find('.'));
        // Drops the part and the dot after it. The last part has no dot, and removing more than
        // the text holds would be undefined, hence the minimum.
        text.remove_prefix(std::min(part.size() + 1, text.size()));
        if (part.empty()) {
            continue;
        }
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The part holds nothing but digits here, so a conversion error means that the number does
        // not fit 64 bits.
        if (error != std::errc{} || (bound > 0 && value >= bound)) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

// Whether the connection in use is metered (a mobile network or a hotspot the desktop marks
// so). False when the desktop cannot tell.
bool onMeteredNetwork() {
    // Qt has no instance until a backend is loaded. When no backend can be loaded the instance
    // stays null, and the next call tries again.
    if (QNetworkInformation::instance() == nullptr) {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Metered);
    }
    const QNetworkInformation* information = QNetworkInformation::instance();
    // A backend loaded elsewhere in the process may lack the metered feature, so support is asked
    // for before the answer is used.
    return information != nullptr && information->supports(QNetworkInformation::Feature::Metered) &&
           information->isMetered();
}

}  // namespace

Updates::Configuration Updates::Configuration::fromBuild() {
    Configuration configuration;
    configuration.feed = QUrl(QStringLiteral(ORVANE_UPDATE_FEED_URL), QUrl::StrictMode);
    configuration.download = QUrl(QStringLiteral(ORVANE_UPDATE_DOWNLOAD_URL), QUrl::StrictMode);
    configuration.publicKey = QStringLiteral(ORVANE_UPDATE_PUBLIC_KEY);
    configuration.open = ReleaseOpener::open;
    return configuration;
}

std::optional<std::string> Updates::buildNumber(std::string_view version) {
    // dottedNumbers would cut "1.4-beta" down to 1.4, so a version with any other character is
    // turned away before it gets there.
    if (version.empty() || version.find_first_not_of("0123456789.") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto parts = dottedNumbers(version, 4, 1000);
    if (!parts || parts->empty() || parts->size() > 3) {
        return std::nullopt;
    }
    std::int64_t build = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Missing parts count as 0: "1.4.2" gives 1004002 and "1.4" gives 1004000, so builds
        // compare in the order of their versions.
        build = build * 1000 + (i < parts->size() ? (*parts)[i] : 0);
    }
    return std::to_string(build);
}

std::optional<std::string> Updates::runningBuild() {
    return buildNumber(ORVANE_VERSION);
}

std::vector<std::int64_t> Updates::systemVersion() {
    utsname names{};
    if (uname(&names) != 0) {
        return {};
    }
    return dottedNumbers(names.release, 3, 0).value_or(std::vector<std::int64_t>{});
}

Updates::Updates(QObject* parent) : Updates(Configuration::fromBuild(), parent) {}

Updates::Updates(Configuration configuration, QObject* parent)
    : QObject(parent), m_configuration(std::move(configuration)) {
    const auto key = QByteArray::fromBase64Encoding(m_configuration.publicKey.toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // A key that does not decode, or decodes to another length, is not stored, and the constructor
    // goes on without reporting it.
    if (key && key.decoded.size() == 32) {
        m_publicKey.assign(key.decoded.begin(), key.decoded.end());
    }
    m_isAutomatic = UserDefaults::open()->value(UserDefaults::updatesAutomatic, false).toBool();
}

Updates::~Updates() = default;

void Updates::setConfirming(bool confirming) {
    // The new value is in place before the signal fires, so a slot that reads it back sees the
    // change.
    if (std::exchange(m_isConfirming, confirming) != confirming) {
        Q_EMIT isConfirmingChanged();
    }
}

void Updates::setAutomatic(bool automatic) {
    UserDefaults::open()->setValue(UserDefaults::updatesAutomatic, automatic);
    if (std::exchange(m_isAutomatic, automatic) != automatic) {
        Q_EMIT isAutomaticChanged();
    }
}

void Updates::setStatus(Status status) {
    if (m_status != status) {
        m_status = std::move(status);
        Q_EMIT statusChanged();
    }
}

void Updates::setFound(std::optional<AppUpdate> found) {
    if (m_found != found) {
        m_found = std::move(found);
        Q_EMIT foundChanged();
    }
}

void Updates::checkIfDue() {
    if (!m_isAutomatic) {
        return;
    }
    // A value that is not a date counts as the distant past.
    const QDateTime last = UserDefaults::open()->value(UserDefaults::updatesLast).toDateTime();
    // The absolute value covers a clock that was set back: a last check recorded 30 days ahead is
    // due now, instead of blocking checks until the clock catches up. Exactly 7 days is not yet
    // due.
    if (last.isValid() && std::abs(last.secsTo(QDateTime::currentDateTimeUtc())) <= checkInterval) {
        return;
    }
    MainThread::post([this] { check(false); }, this);
}

void Updates::check(bool manual) {
    // A manual call during an automatic check is dropped as well, and the running check still ends
    // by the automatic rules, without showing a failure.
    if (std::holds_alternative<Checking>(m_status) ||
        std::holds_alternative<Downloading>(m_status)) {
        return;
    }
    // Kept from before Checking replaces it, so that an automatic check that fails can put it
    // back: an update shown as Available stays shown.
    Status previous = m_status;
    setStatus(Checking{});
    // Lets AppUpdate::latest fetch through this object: it names the address and the size limit,
    // and gets the body back as its own byte type, or none on failure. `manual` goes along because
    // fetch() holds automatic requests back on a metered network.
    const AppUpdate::Fetch fetchFeed = [this, manual](const std::string& url, std::int64_t limit,
                                                      AppUpdate::FetchCompletion done) {
        fetch(QUrl(fromUtf8(url), QUrl::StrictMode), manual, limit,
              [done = std::move(done)](std::optional<QByteArray> body) {
                  done(body ? std::optional(AppUpdate::Bytes(body->begin(), body->end()))
                            : std::nullopt);
              });
    };
    AppUpdate::latest(
        m_configuration.feed.toString(QUrl::FullyEncoded).toStdString(), m_publicKey, fetchFeed,
        [this, manual, previous = std::move(previous)](std::optional<AppUpdate> update) {
            // Stored before the result is looked at, so a failed check also counts as the last one
            // and the next automatic check waits out the interval.
            UserDefaults::open()->setValue(UserDefaults::updatesLast,
                                           QDateTime::currentDateTimeUtc());
            // A download started while the feed was being fetched owns the status from then
            // on: replacing its `downloading` would let a second download start beside it.
            const auto settle = [this](Status status) {
                if (std::holds_alternative<Checking>(m_status)) {
                    setStatus(std::move(status));
                }
            };
            if (!update) {
                settle(manual ? Status(Failed{}) : previous);
                return;
            }
            const auto build = m_configuration.build.empty() ? runningBuild()
                                                             : std::optional(m_configuration.build);
            if (update->isNewer(build, systemVersion())) {
                // Copied first, because the update is moved away on the next line. The found
                // update is set before the status, so a slot reacting to Available already finds
                // it.
                const std::string version = update->version;
                setFound(std::move(update));
                settle(Available{version});
            } else {
                // An update found earlier is dropped too, after which download() returns without
                // doing anything.
                setFound(std::nullopt);
                if (manual) {
                    settle(UpToDate{});
                } else {
                    settle(Idle{});
                }
            }
        });
}

void Updates::download() {
    // A running check does not stop a download; the check then leaves the status alone when it
    // ends.
    if (!m_found || std::holds_alternative<Downloading>(m_status)) {
        return;
    }
    setStatus(Downloading{});
    // A copy, since a check that ends during the transfer may replace or clear m_found, while the
    // bytes must be judged against the update they were requested for.
    const AppUpdate update = *m_found;
    // Keeps the address up to its last slash: a path of /files/app.deb?x=1 becomes /files/.
    const QString prefix =
        m_configuration.download
            .adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .toString(QUrl::FullyEncoded);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QUrl url = update.download ? QUrl(fromUtf8(*update.download), QUrl::StrictMode) : QUrl();
    // The file name of the address becomes the name on disk, so an address ending in a slash is
    // refused, as is a system that names no download folder.
    if (!update.isOffered(prefix.toStdString(), AppIdentity::productName) || !url.isValid() ||
        url.fileName().isEmpty() || folder.isEmpty()) {
        setStatus(DownloadFailed{});
        return;
    }
    // Passed as manual, so a metered network does not hold the download back. The length stated by
    // the update is the size limit, and a longer body ends the transfer.
    fetch(url, true, update.length,
          [this, update,
           path = QDir(folder).filePath(url.fileName())](std::optional<QByteArray> body) {
              const auto bytes =
                  body ? AppUpdate::ByteView(reinterpret_cast<const std::uint8_t*>(body->data()),
                                             static_cast<std::size_t>(body->size()))
                       : AppUpdate::ByteView();
              // Checked while the bytes are still in memory, so a body that fails the check is not
              // written to the download folder.
              if (!body || !update.isAuthentic(bytes, m_publicKey)) {
                  setStatus(DownloadFailed{});
                  return;
              }
              QDir().mkpath(QFileInfo(path).path());
              // QSaveFile writes to a temporary file and renames it on commit(), so a failure on
              // the way leaves an existing file of that name as it was.
              QSaveFile file(path);
              if (!file.open(QIODevice::WriteOnly) || file.write(*body) != body->size() ||
                  !file.commit()) {
                  setStatus(DownloadFailed{});
                  return;
              }
              if (!m_configuration.open) {
                  setStatus(Downloaded{});
                  return;
              }
              // The status stays Downloading until the opener answers, which keeps a second
              // download out. If opening fails, the file is already saved, so this failure carries
              // its folder, unlike the earlier ones.
              m_configuration.open(
                  path, this, [this, folder = QFileInfo(path).absolutePath()](bool opened) {
                      setStatus(opened ? Status(Downloaded{})
                                       : Status(DownloadFailed{
                                             QDir::toNativeSeparators(folder).toStdString()}));
                  });
          });
}

void Updates::fetch(const QUrl& url, bool manual, std::int64_t limit, FetchDone done) {
    // The caller gets none, as for a failed transfer, so an automatic check on a metered network
    // ends by restoring its former status.
    if (!manual && onMeteredNetwork()) {
        MainThread::post([done = std::move(done)] { done(std::nullopt); }, this);
        return;
    }
    // A manager of its own per fetch, gone afterwards: no cookie, credential, connection or
    // HSTS entry outlives the transfer.
    auto* manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // A 3xx answer is the answer: the address asked for is the one that must serve the bytes.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("User-Agent", QByteArrayLiteral("Orvane/") + ORVANE_VERSION);
    request.setRawHeader("Accept-Language", "en");
    // Limits the time without progress and starts over as bytes arrive, so a slow trickle could go
    // on for long; resourceTimer below limits the whole transfer.
    request.setTransferTimeout(static_cast<int>(m_configuration.requestTimeout.count()));
    QNetworkReply* reply = manager->get(request);

    // Shared, because each handler holds its own copy of `finish` and all of them must see the
    // same body and the same finished flag.
    struct Transfer {
        FetchDone done;
        QByteArray body;
        bool finished = false;
    };
    auto transfer = std::make_shared<Transfer>(Transfer{std::move(done), {}, false});
    // Ends the transfer once: cancels what is still running, releases the manager (and with it
    // the reply and the timer) and hands over the result.
    const auto finish = [transfer, manager, reply](std::optional<QByteArray> result) {
        if (std::exchange(transfer->finished, true)) {
            return;
        }
        // abort() emits finished() at once, so the handlers are disconnected before it. The
        // manager is deleted later, because this code usually runs inside a signal of its reply.
        QObject::disconnect(reply, nullptr, manager, nullptr);
        reply->abort();
        manager->deleteLater();
        std::exchange(transfer->done, {})(std::move(result));
    };
    // A body of exactly the limit passes: with a limit of 1000, 1000 bytes are accepted and 1001
    // are not.
    const auto overLimit = [limit](std::int64_t size) { return size > limit; };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, manager, [reply, overLimit, finish] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an announced length before the body is collected. The header may be missing or
        // wrong, so the bytes received are counted as well.
        if (announced.isValid() && overLimit(announced.toLongLong())) {
            finish(std::nullopt);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, manager,
                     [reply, transfer, overLimit, finish] {
                         transfer->body.append(reply->readAll());
                         if (overLimit(transfer->body.size())) {
                             finish(std::nullopt);
                         }
                     });
    QObject::connect(
        reply, &QNetworkReply::finished, manager, [reply, transfer, overLimit, finish] {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // A redirect is no error under the manual policy, so the status itself must be 200. It
            // is invalid when no HTTP answer came.
            if (reply->error() != QNetworkReply::NoError || !status.isValid() ||
                status.toInt() != 200) {
                finish(std::nullopt);
                return;
            }
            // Takes what is still buffered in the reply, then applies the limit once more, since
            // these bytes have not been counted.
            transfer->body.append(reply->readAll());
            if (overLimit(transfer->body.size())) {
                finish(std::nullopt);
            } else {
                finish(std::move(transfer->body));
            }
        });
    auto* resourceTimer = new QTimer(manager);
    resourceTimer->setSingleShot(true);
    QObject::connect(resourceTimer, &QTimer::timeout, manager, [finish] { finish(std::nullopt); });
    resourceTimer->start(m_configuration.resourceTimeout);
}

}  // namespace orvane
