// UpdatesTest.cpp: checks and downloads against a local HTTP server, with feeds and disk images
// signed by a fresh key.
#include "app/logic/Updates.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "app/logic/MainThread.h"
#include "app/logic/UserDefaults.h"
#include "app/tests/LocalHttpServer.h"
#include "updates/tests/FeedSigner.h"

namespace orvane {

// Shows a status by its case name in failure messages.
void PrintTo(const Updates::Status& status, std::ostream* out) {
    // The index of the variant picks the name, so this list must keep the order and number of the
    // alternatives in Updates::Status. A new status needs its name at the same position.
    static constexpr const char* names[] = {"available",  "idle",          "checking",
                                            "upToDate",   "failed",        "downloading",
                                            "downloaded", "downloadFailed"};
    *out << names[status.index()];
    // Only the version is added. Two DownloadFailed statuses that differ in their folder print
    // alike.
    if (const auto* available = std::get_if<Updates::Available>(&status)) {
        *out << "(" << available->version << ")";
    }
}

namespace {

using namespace std::chrono_literals;
using testing::FeedSigner;
using testing::LocalHttpServer;
using Delivery = LocalHttpServer::Delivery;

// The waits below end when neither of these holds. A check that is scheduled but has not started
// does not count as busy.
bool isBusy(const Updates& updates) {
    return std::holds_alternative<Updates::Checking>(updates.status()) ||
           std::holds_alternative<Updates::Downloading>(updates.status());
}

// Runs the event loop until `done` holds, for at most `limit`.
template <typename Predicate>
bool runUntil(Predicate done, std::chrono::milliseconds limit = 10s) {
    const QDeadlineTimer deadline(limit);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running the event loop at all.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // The 20 ms cap brings control back to the condition and the deadline even when events
        // keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Built from pointer and length, so zero bytes in a body do not cut it short.
QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class UpdatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // The user's folders and settings live in the temporary home; the XDG user folder for
        // downloads is not the default one, so the test sees that it is the one used.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("config")));
        // QStandardPaths reads the user's folders from this file in the configuration folder and
        // puts the home folder in place of $HOME. The entry must name the same folder as
        // downloads().
        QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n");
        dirs.close();
        // The path applies only to QSettings objects made after this call, so it has to come
        // before settings are first opened.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_home.filePath(QStringLiteral("settings")));

        // The order of these three steps matters: release() puts the build in the address and
        // signs the image, so both must be set before the feed is made.
        newerBuild = std::stoll(Updates::runningBuild().value()) + 1;
        image = "the disk image of release 9.1, " + std::string(3000, 'i');
        serveFeed(release(newerBuild, "9.1"));
    }

    // An item announcing `image` as release `version` with `build`, in the download folder.
    std::string release(std::int64_t build, const std::string& version,
                        const std::string& more = {}) const {
        // The signature and length are taken from `image` at this moment, so a test that serves
        // other bytes afterwards gets a mismatch. `more` adds elements to the item, such as a
        // minimum system version.
        return FeedSigner::item(std::to_string(build), version,
                                more + "<enclosure url=\"" +
                                    imageUrl(build, version).toStdString() + "\" length=\"" +
                                    std::to_string(image.size()) + "\" sparkle:edSignature=\"" +
                                    signer.signBase64(image) + "\"/>\n");
    }
    QString imageUrl(std::int64_t build, const std::string& version) const {
        // The version comes before the build: release 9.1 with build 121 gives
        // /updates/Orvane-9.1-121.deb. Tests that serve the image spell out the same path.
        return server.url(QStringLiteral("/updates/Orvane-%1-%2.deb")
                              .arg(QString::fromStdString(version))
                              .arg(build));
    }
    void serveFeed(const std::string& items, const FeedSigner* other = nullptr) {
        // Serving a path again replaces its answer, which lets a test change the feed between two
        // checks.
        server.serve(
            "/feed",
            {200, bytesOf((other ? *other : signer).signedFeed(FeedSigner::document(items))), {}});
    }

    Updates::Configuration configuration() {
        Updates::Configuration configuration;
        configuration.feed = QUrl(server.url(QStringLiteral("/feed")));
        configuration.download = QUrl(server.url(QStringLiteral("/updates/Orvane.deb")));
        configuration.publicKey = QString::fromStdString(signer.publicKeyBase64());
        // Both limits lie below the 10 seconds that runUntil allows, so a transfer that hangs ends
        // with a failure status before the wait gives up.
        configuration.requestTimeout = 2s;
        configuration.resourceTimeout = 5s;
        // Answers later on the main thread, as the desktop's opener does.
        configuration.open = [this](const QString& path, QObject* guard,
                                    std::function<void(bool)> done) {
            opened.push_back(path);
            // `opens` is copied when a package is opened, not when the configuration is made, so a
            // test can set it at any point before that.
            MainThread::post([done = std::move(done), opens = opens] { done(opens); }, guard);
        };
        return configuration;
    }

    // Runs one check and waits for it to end.
    void checkAndWait(Updates& updates, bool manual) {
        // The status must already be Checking when check() returns. Otherwise the wait would see
        // an idle object and end at once with the old status.
        updates.check(manual);
        ASSERT_TRUE(runUntil([&] { return !isBusy(updates); }));
    }
    void downloadAndWait(Updates& updates) {
        // The same holds here, except that a download refused on the spot leaves nothing to wait
        // for.
        updates.download();
        ASSERT_TRUE(runUntil([&] { return !isBusy(updates); }));
    }

    // SetUp names this folder but does not create it. A test that puts a file there first has to
    // make it.
    QString downloads() const { return m_home.filePath(QStringLiteral("Incoming")); }

    FeedSigner signer;
    LocalHttpServer server;
    std::int64_t newerBuild = 0;
    std::string image;
    std::vector<QString> opened;
    bool opens = true;  // whether opening a saved package works

private:
    // Each test has its own fixture, and the folder is removed with it, so no settings or
    // downloads carry over.
    QTemporaryDir m_home;
};

TEST_F(UpdatesTest, AManualCheckOffersANewerRelease) {
    Updates updates(configuration());
    std::vector<Updates::Status> seen;
    // The status is read inside the handler, so the list is right only if the status is set before
    // the signal goes out.
    QObject::connect(&updates, &Updates::statusChanged, [&] { seen.push_back(updates.status()); });
    int foundChanges = 0;
    QObject::connect(&updates, &Updates::foundChanged, [&] { ++foundChanges; });

    // The second of slack lets a stored time pass even if it was cut to whole seconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    checkAndWait(updates, true);
    // Comparing the whole list also catches a status that is signalled twice or one that should
    // not appear.
    EXPECT_EQ(seen, (std::vector<Updates::Status>{Updates::Checking{}, Updates::Available{"9.1"}}));
    ASSERT_TRUE(updates.found());
    EXPECT_EQ(updates.found()->build, newerBuild);
    EXPECT_EQ(foundChanges, 1);

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers.value("user-agent"), QByteArray("Orvane/") + ORVANE_VERSION);
    EXPECT_EQ(request.headers.value("accept-language"), "en");
    EXPECT_FALSE(request.headers.contains("cookie"));
    const QDateTime last = UserDefaults::open()->value(UserDefaults::updatesLast).toDateTime();
    EXPECT_TRUE(last.isValid() && last >= before) << last.toString().toStdString();

    // The same answer again changes nothing that is observed.
    seen.clear();
    // The status passes through Checking again, but the release found is equal to the one before,
    // so foundChanged stays silent.
    checkAndWait(updates, false);
    EXPECT_EQ(seen, (std::vector<Updates::Status>{Updates::Checking{}, Updates::Available{"9.1"}}));
    EXPECT_EQ(foundChanges, 1);
}

TEST_F(UpdatesTest, NothingNewerIsUpToDateWhenManualAndIdleWhenAutomatic) {
    for (const bool manual : {true, false}) {
        serveFeed(release(newerBuild, "9.1"));
        Updates updates(configuration());
        // This first check fills `found`, so that the later expectation shows it being cleared and
        // not merely never set.
        checkAndWait(updates, true);
        ASSERT_TRUE(updates.found());

        // The first item has the running build itself and the second an older one. With 120
        // running, the feed holds 120 and 116, so an equal build does not count as newer.
        serveFeed(release(newerBuild - 1, "1.0") + release(newerBuild - 5, "0.9"));
        checkAndWait(updates, manual);
        EXPECT_EQ(updates.status(),
                  manual ? Updates::Status(Updates::UpToDate{}) : Updates::Status(Updates::Idle{}));
        EXPECT_FALSE(updates.found());
    }
}

TEST_F(UpdatesTest, TheNewestReleaseDecidesEvenWhenItNeedsANewerSystem) {
    // Release 9.1 is newer than the running build and has no system requirement, yet it is not
    // offered: the checker does not fall back from 9.2 to an older release.
    serveFeed(release(newerBuild + 1, "9.2",
                      "<sparkle:minimumSystemVersion>99999</sparkle:minimumSystemVersion>") +
              release(newerBuild, "9.1"));
    Updates updates(configuration());
    checkAndWait(updates, true);
    EXPECT_EQ(updates.status(), Updates::Status(Updates::UpToDate{}));
    EXPECT_FALSE(updates.found());
}

TEST_F(UpdatesTest, AFailedFetchIsFailedWhenManualAndRestoresTheStatusWhenAutomatic) {
    const FeedSigner stranger;
    const std::string good = signer.signedFeed(FeedSigner::document(release(newerBuild, "9.1")));
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        // Rows that give no times use these. The stall row sets 300 ms against 60 s, so only the
        // request time-out can end it within the wait, and the trickle row puts the resource
        // time-out first with 500 ms against 2 s.
        std::chrono::milliseconds requestTimeout = 2s;
        std::chrono::milliseconds resourceTimeout = 5s;
    };
    // The rows for 404, 500 and 307 carry the valid feed as their body, so the status code alone
    // has to make them fail. The 60 s limits of the endless rows are longer than the 10 s wait, so
    // a transfer that did not stop by itself would fail the test.
    const Case cases[] = {
        {"not found", {404, bytesOf(good), {}}},
        {"server error", {500, bytesOf(good), {}}},
        {"redirect", {301, {}, {{"Location", server.url(QStringLiteral("/good")).toUtf8()}}}},
        {"temporary redirect",
         {307, bytesOf(good), {{"Location", server.url(QStringLiteral("/good")).toUtf8()}}}},
        {"announced body over the limit", {200, QByteArray(65'537, 'x'), {}}},
        {"unannounced body over the limit",
         {200, QByteArray(200'000, 'x'), {}, Delivery::unannounced}},
        {"stall past the request time-out", {200, bytesOf(good), {}, Delivery::stall}, 300ms, 60s},
        {"trickle past the resource time-out", {200, {}, {}, Delivery::trickle}, 2s, 500ms},
        // With no time-out to end them, these two end only because the transfer stops once
        // the body passes the limit, or once its announced length does.
        {"endless body", {200, {}, {}, Delivery::flood}, 60s, 60s},
        {"announced endless body", {200, {}, {}, Delivery::huge}, 60s, 60s},
        {"signed by another key",
         {200, bytesOf(stranger.signedFeed(FeedSigner::document(release(newerBuild, "9.1")))), {}}},
        {"not a feed", {200, "<html>maintenance</html>", {}}},
    };
    // The redirects lead to a valid feed, so following one would give a successful check as well
    // as a request for this path.
    server.serve("/good", {200, bytesOf(good), {}});
    for (const auto& [name, response, requestTimeout, resourceTimeout] : cases) {
        SCOPED_TRACE(name);
        auto settings = configuration();
        settings.requestTimeout = requestTimeout;
        settings.resourceTimeout = resourceTimeout;
        Updates updates(settings);
        // Every case starts from a good check, which gives the automatic failure a status to
        // restore.
        server.serve("/feed", {200, bytesOf(good), {}});
        checkAndWait(updates, true);
        ASSERT_EQ(updates.status(), Updates::Status(Updates::Available{"9.1"}));
        const auto found = updates.found();

        server.serve("/feed", response);
        // The automatic check has to come first. After the manual one the status is Failed, and
        // there would be no Available left to restore.
        checkAndWait(updates, false);
        EXPECT_EQ(updates.status(), Updates::Status(Updates::Available{"9.1"}));
        checkAndWait(updates, true);
        EXPECT_EQ(updates.status(), Updates::Status(Updates::Failed{}));
        // A failed check, automatic or manual, keeps the release found earlier.
        EXPECT_EQ(updates.found(), found);
    }
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.path, "/good") << "a redirect was followed";
    }
}

TEST_F(UpdatesTest, ACheckWhileOneRunsIsDropped) {
    Updates updates(configuration());
    updates.check(true);
    // The event loop does not run between these calls, so the first check is still under way when
    // the other two arrive.
    updates.check(true);
    updates.check(false);
    ASSERT_TRUE(runUntil([&] { return !isBusy(updates); }));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Available{"9.1"}));
}

TEST_F(UpdatesTest, ACheckIsDueWhenAutomaticAndTheLastOneIsAWeekAwayOrUnknown) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        const char* name;
        bool automatic;
        // An invalid value stands for no stored date at all.
        QVariant last;
        bool due;
    };
    // Only the distance from now counts, in either direction: 6 days is not due and 8 days is,
    // even for a date ahead of the clock. With the automatic choice off, 30 days is not due
    // either.
    const Case cases[] = {
        {"not automatic, long ago", false, now.addDays(-30), false},
        {"not automatic, never", false, QVariant(), false},
        {"6 days ago", true, now.addDays(-6), false},
        {"6 days ahead", true, now.addDays(6), false},
        {"8 days ago", true, now.addDays(-8), true},
        {"8 days ahead", true, now.addDays(8), true},
        {"never", true, QVariant(), true},
        {"not a date", true, QStringLiteral("last Tuesday"), true},
    };
    for (const auto& [name, automatic, last, due] : cases) {
        SCOPED_TRACE(name);
        {
            // The inner block ends the use of these settings before Updates is made, so the choice
            // and the date are in place when it starts.
            const auto settings = UserDefaults::open();
            settings->setValue(UserDefaults::updatesAutomatic, automatic);
            if (last.isValid()) {
                settings->setValue(UserDefaults::updatesLast, last);
            } else {
                // The settings last through all the cases, so a date left by an earlier one has to
                // be removed.
                settings->remove(UserDefaults::updatesLast);
            }
        }
        // The server is shared by the cases and its list keeps growing, so each case counts from
        // here.
        const std::size_t requests = server.requests().size();
        Updates updates(configuration());
        EXPECT_EQ(updates.isAutomatic(), automatic);
        updates.checkIfDue();
        EXPECT_EQ(updates.status(), Updates::Status(Updates::Idle{}));  // it starts later
        // This turn of the loop lets a postponed check start. Without it the status would still be
        // Idle, and the wait below would end before anything had run.
        QCoreApplication::processEvents();
        ASSERT_TRUE(runUntil([&] { return !isBusy(updates); }));
        EXPECT_EQ(server.requests().size() - requests, due ? 1u : 0u);
        EXPECT_EQ(updates.status(), due ? Updates::Status(Updates::Available{"9.1"})
                                        : Updates::Status(Updates::Idle{}));
    }
}

TEST_F(UpdatesTest, TheAutomaticChoiceIsStoredOnEveryAssignment) {
    Updates updates(configuration());
    EXPECT_FALSE(updates.isAutomatic());
    int changes = 0;
    QObject::connect(&updates, &Updates::isAutomaticChanged, [&] { ++changes; });
    updates.setAutomatic(true);
    updates.setAutomatic(true);
    EXPECT_EQ(changes, 1);
    // A second object knows the choice only from the stored settings, which shows that it was
    // written.
    EXPECT_TRUE(Updates(configuration()).isAutomatic());

    // Removing the key behind the object's back tells a fresh write apart from a value that was
    // already there.
    UserDefaults::open()->remove(UserDefaults::updatesAutomatic);
    updates.setAutomatic(true);  // unchanged, yet stored again
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(UserDefaults::open()->value(UserDefaults::updatesAutomatic), QVariant(true));
}

TEST_F(UpdatesTest, ADownloadIsVerifiedSavedOverAnOlderCopyAndOpened) {
    server.serve("/updates/Orvane-9.1-" + QByteArray::number(newerBuild) + ".deb",
                 {200, bytesOf(image), {}});
    // The folder is made here because the older copy is written into it before any download.
    ASSERT_TRUE(QDir().mkpath(downloads()));
    const QString path =
        QDir(downloads()).filePath(QStringLiteral("Orvane-9.1-%1.deb").arg(newerBuild));
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older download");
    }

    Updates updates(configuration());
    // An automatic check offers a release just as a manual one does.
    checkAndWait(updates, false);
    downloadAndWait(updates);
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Downloaded{}));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytesOf(image));
    EXPECT_EQ(opened, std::vector<QString>{path});
    // One listed file means that the older copy was replaced and that no partial or renamed file
    // stands beside it.
    EXPECT_EQ(QDir(downloads()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

TEST_F(UpdatesTest, APackageThatCannotBeOpenedIsAFailureThatNamesItsFolder) {
    server.serve("/updates/Orvane-9.1-" + QByteArray::number(newerBuild) + ".deb",
                 {200, bytesOf(image), {}});
    // The served image is the right one and its signature matches, so opening it is the only step
    // that fails.
    opens = false;
    Updates updates(configuration());
    checkAndWait(updates, false);
    std::vector<Updates::Status> seen;
    QObject::connect(&updates, &Updates::statusChanged, [&] { seen.push_back(updates.status()); });
    downloadAndWait(updates);
    // The folder in the failure sets it apart from a download that failed earlier, whose folder is
    // empty. The list starts with Downloading because the handler was connected after the check.
    const std::vector<Updates::Status> expected{
        Updates::Downloading{},
        Updates::DownloadFailed{QDir::toNativeSeparators(downloads()).toStdString()}};
    EXPECT_EQ(seen, expected);
    // The verified package stays where the failure says it is.
    QFile saved(QDir(downloads()).filePath(QStringLiteral("Orvane-9.1-%1.deb").arg(newerBuild)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytesOf(image));
}

TEST_F(UpdatesTest, ADownloadThatIsNotTheAnnouncedImageFails) {
    const std::string longer = image + "!";
    const std::string shorter = image.substr(0, image.size() - 1);
    std::string altered = image;
    // Flips the lowest bit of the sixth byte, turning the i of "disk" into an h. The length stays
    // the same, so only the signature can show the change.
    altered[5] ^= 1;
    const QByteArray imagePath = "/updates/Orvane-9.1-" + QByteArray::number(newerBuild) + ".deb";
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
    };
    const Case cases[] = {
        {"one byte longer", {200, bytesOf(longer), {}}},
        {"one byte longer, unannounced", {200, bytesOf(longer), {}, Delivery::unannounced}},
        {"one byte shorter", {200, bytesOf(shorter), {}}},
        {"altered", {200, bytesOf(altered), {}}},
        {"not found", {404, bytesOf(image), {}}},
        {"redirect", {302, {}, {{"Location", server.url(QStringLiteral("/image")).toUtf8()}}}},
    };
    // The redirect leads to the right image, so the download would succeed if it were followed.
    server.serve("/image", {200, bytesOf(image), {}});
    for (const auto& [name, response] : cases) {
        SCOPED_TRACE(name);
        // The feed still announces the length and signature of the unchanged image, whatever this
        // path now answers.
        server.serve(imagePath, response);
        Updates updates(configuration());
        checkAndWait(updates, true);
        downloadAndWait(updates);
        EXPECT_EQ(updates.status(), Updates::Status(Updates::DownloadFailed{}));
    }
    EXPECT_TRUE(opened.empty());
    // A folder that was never created also lists no files, so this holds whether or not a download
    // got as far as making it.
    EXPECT_TRUE(QDir(downloads()).entryList(QDir::Files).isEmpty());
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.path, "/image") << "a redirect was followed";
    }
}

TEST_F(UpdatesTest, AnAddressThatIsNotOurDiskImageFailsWithoutARequest) {
    const QString port = QString::number(QUrl(server.url(QStringLiteral("/"))).port());
    const std::string build = std::to_string(newerBuild);
    // Each address departs from the expected form in one respect: the host, the folder, the start
    // of the file name, the extension, the missing build, or the added query.
    const std::string addresses[] = {
        "http://localhost:" + port.toStdString() + "/updates/Orvane-9.1-" + build + ".deb",
        server.url(QStringLiteral("/other/Orvane-9.1-")).toStdString() + build + ".deb",
        server.url(QStringLiteral("/updates/Other-9.1-")).toStdString() + build + ".deb",
        server.url(QStringLiteral("/updates/Orvane-9.1-")).toStdString() + build + ".zip",
        server.url(QStringLiteral("/updates/Orvane-9.1.deb")).toStdString(),
        server.url(QStringLiteral("/updates/Orvane-9.1-")).toStdString() + build + ".deb?x=1",
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        // The feed is properly signed, so the check accepts it and the address is first refused by
        // download(). The item needs no image signature because no image is fetched.
        serveFeed(FeedSigner::item(build, "9.1",
                                   "<enclosure url=\"" + address + "\" length=\"" +
                                       std::to_string(image.size()) + "\"/>"));
        Updates updates(configuration());
        checkAndWait(updates, true);
        ASSERT_TRUE(updates.found());
        const std::size_t requests = server.requests().size();
        updates.download();
        // The refusal must be in place when download() returns, so nothing is waited for here.
        EXPECT_EQ(updates.status(), Updates::Status(Updates::DownloadFailed{}));
        // Gives a request that was started by mistake a chance to go out before the count is
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size(), requests);
    }
}

TEST_F(UpdatesTest, ADownloadThatCannotBeWrittenFails) {
    server.serve("/updates/Orvane-9.1-" + QByteArray::number(newerBuild) + ".deb",
                 {200, bytesOf(image), {}});
    // With a plain file under that name the folder cannot be created. The image itself is served
    // correctly, so the failure comes from saving it.
    QFile blocker(downloads());  // a file where the Downloads folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Updates updates(configuration());
    checkAndWait(updates, true);
    downloadAndWait(updates);
    EXPECT_EQ(updates.status(), Updates::Status(Updates::DownloadFailed{}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdatesTest, NothingToDownloadAndChecksDuringADownloadAreDropped) {
    Updates updates(configuration());
    // No check has run, so there is no release to fetch. The call leaves the status at Idle and
    // sends nothing.
    updates.download();
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Idle{}));
    EXPECT_TRUE(server.requests().empty());

    const QByteArray imagePath = "/updates/Orvane-9.1-" + QByteArray::number(newerBuild) + ".deb";
    server.serve(imagePath, {200, bytesOf(image), {}});
    checkAndWait(updates, true);
    updates.download();
    // The loop has not run since the first download() call, so both this call and the check meet a
    // download in progress.
    updates.download();
    updates.check(true);
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Downloading{}));
    ASSERT_TRUE(runUntil([&] { return !isBusy(updates); }));
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Downloaded{}));
    EXPECT_EQ(server.requests().size(), 2u);  // the feed and one download
}

// A download started while a check runs keeps the status when the check ends, so a second
// download cannot start beside it.
TEST_F(UpdatesTest, ACheckThatEndsDuringADownloadLeavesItRunningAlone) {
    auto settings = configuration();
    settings.requestTimeout = 1s;  // how long the stalled download lasts
    Updates updates(settings);
    checkAndWait(updates, true);
    // Announces the image's own length, sends its first bytes and then nothing.
    const QByteArray imagePath = "/updates/Orvane-9.1-" + QByteArray::number(newerBuild) + ".deb";
    // The image is 31 + 3000 = 3031 bytes long, so 2031 of them are given here.
    server.serve(imagePath,
                 {200, bytesOf(image.substr(0, image.size() - 1000)), {}, Delivery::stall});

    // The check finds a newer release, and so changes `found`, while 9.1 is downloading.
    serveFeed(release(newerBuild + 1, "9.2"));
    bool checked = false;
    // The end of the check cannot be seen in the status, which stays Downloading, so the change of
    // `found` serves as the sign.
    QObject::connect(&updates, &Updates::foundChanged, [&] { checked = true; });
    // The check has to start first, because one asked for during a download is dropped. download()
    // then still takes 9.1, as the answer with 9.2 has not arrived.
    updates.check(false);
    updates.download();
    ASSERT_TRUE(runUntil([&] { return checked; }));
    EXPECT_EQ(updates.status(), Updates::Status(Updates::Downloading{}));
    // `found` is 9.2 by now, but the running download of 9.1 makes this call do nothing.
    updates.download();
    // The stalled transfer ends through the request time-out of one second set above.
    ASSERT_TRUE(runUntil([&] { return !isBusy(updates); }));
    EXPECT_EQ(updates.status(), Updates::Status(Updates::DownloadFailed{}));
    EXPECT_EQ(updates.found()->version, "9.2");
    std::vector<QByteArray> paths;
    for (const auto& request : server.requests()) {
        paths.push_back(request.path);
    }
    // The second check and the download run side by side, so their requests may reach the
    // server in either order; what counts is one image request beside the two feed requests.
    std::sort(paths.begin(), paths.end());
    // No path for 9.2 appears, which shows that the second download never started.
    EXPECT_EQ(paths, (std::vector<QByteArray>{"/feed", "/feed", imagePath}));
}

}  // namespace
}  // namespace orvane
