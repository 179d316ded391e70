// UpdatesCardTest.cpp: Check for Updates through the card against a local signed feed: the
// confirmation, the available version, and the download started from the card.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "app/components/ThemeText.h"
#include "app/logic/MainThread.h"
#include "app/logic/Updates.h"
#include "app/settings/UpdatesCard.h"
#include "app/tests/Fakes.h"
#include "app/tests/LocalHttpServer.h"
#include "app/tests/MainWindowFixture.h"
#include "app/tests/QtTesting.h"
#include "updates/tests/FeedSigner.h"

namespace orvane {
namespace {

using test::buttonTitled;
using testing::FeedSigner;
using testing::LocalHttpServer;

// The length comes from size(), so zero bytes inside the text are kept, and the result owns a
// copy.
QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class UpdatesCardTest : public test::InEnglish {};

TEST_F(UpdatesCardTest, ACheckAgainstALocalFeedOffersTheVersionAndDownloadsIt) {
    FeedSigner signer;
    LocalHttpServer server;
    // One above the running build makes the item newer: with build 120 running, the feed offers
    // 121.
    const std::string build = std::to_string(std::stoll(Updates::runningBuild().value()) + 1);
    const std::string image = "the package of release 9.1, " + std::string(2000, 'p');
    const QString imagePath =
        QStringLiteral("/updates/Orvane-9.1-%1.deb").arg(QString::fromStdString(build));
    // The server must hand out exactly the bytes signed below, or the download would not match its
    // signature and length.
    server.serve(imagePath.toUtf8(), {200, bytesOf(image), {}});
    const std::string item =
        FeedSigner::item(build, "9.1",
                         "<enclosure url=\"" + server.url(imagePath).toStdString() +
                             "\" length=\"" + std::to_string(image.size()) +
                             "\" sparkle:edSignature=\"" + signer.signBase64(image) + "\"/>\n");
    server.serve("/feed", {200, bytesOf(signer.signedFeed(FeedSigner::document(item))), {}});

    // The opener below writes to this list by reference, so it is declared before the Updates that
    // holds the opener and is destroyed after it.
    std::vector<QString> opened;
    Updates::Configuration configuration = Updates::Configuration::fromBuild();
    configuration.feed = QUrl(server.url(QStringLiteral("/feed")));
    configuration.download = QUrl(server.url(QStringLiteral("/updates/Orvane.deb")));
    configuration.publicKey = QString::fromStdString(signer.publicKeyBase64());
    // The answer is posted instead of given inside the call, so the status changes only once the
    // event loop runs again. That is why the test waits for Downloaded.
    configuration.open = [&](const QString& path, QObject* guard, std::function<void(bool)> done) {
        opened.push_back(path);
        MainThread::post([done = std::move(done)] { done(true); }, guard);
    };
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(QDir().mkpath(downloads));
    // The card works on this object, so the order of declaration matters: the card is destroyed
    // first.
    Updates updates(configuration);
    UpdatesCard card(updates);

    card.checkButton()->click();
    // The first click has to put up the confirmation at once. The assertion ends the test before a
    // null pointer is used on the next line.
    ASSERT_NE(card.confirmation(), nullptr);
    buttonTitled(card.confirmation(), orvane::tr("updates.warning.confirm"))->click();
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::holds_alternative<Updates::Available>(updates.status()); }));
    EXPECT_EQ(card.statusLabel()->text(), orvane::tr("updates.available", test::q("9.1")));
    EXPECT_FALSE(card.downloadButton()->isHidden());

    card.downloadButton()->click();
    ASSERT_TRUE(test::waitUntil(
        [&] { return updates.status() == Updates::Status(Updates::Downloaded{}); }));
    EXPECT_EQ(card.statusLabel()->text(), orvane::tr("updates.downloaded"));
    EXPECT_TRUE(card.downloadButton()->isHidden());
    // The saved file takes the last part of the address as its name, here Orvane-9.1- followed by
    // the build and .deb.
    const QString saved = QDir(downloads).filePath(QFileInfo(imagePath).fileName());
    EXPECT_EQ(opened, std::vector<QString>{saved});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytesOf(image));
}

}  // namespace
}  // namespace orvane
