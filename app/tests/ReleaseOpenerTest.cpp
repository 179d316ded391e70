// ReleaseOpenerTest.cpp: opening a downloaded package, with stand-ins for xdg-mime and xdg-open on
// PATH and a file manager on a private session bus, which record how they were called and answer
// as each case says.
#include "app/logic/ReleaseOpener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orvane {
namespace {

// A desktop described by what its programs answer.
struct Desktop {
    const char* name;
    const char* packageHandler;  // xdg-mime's default for Debian packages ("" for none)
    const char* folderHandler;   // xdg-mime's default for folders
    const char* xdgOpen;         // the body of xdg-open after it logs its argument
    int fileManager;             // 0: the file manager shows the file; else it answers an error
    bool keepsRunning;           // whether xdg-open's handler keeps running
    bool opened;
    std::string calls;  // the programs called, in order, with their main argument
};

// org.freedesktop.FileManager1 on its own connection, answered on a thread of its own (the call
// under test blocks the main thread): logs "ShowItems <uri>" and answers as `shows` says.
class FileManager final : public QDBusVirtualObject {
public:
    std::atomic<bool> shows = true;
    QString log;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1StringView("ShowItems")) {
            return false;
        }
        {
            // Written out before the reply goes: the caller reads the log once answered.
            QFile file(log);
            if (file.open(QIODevice::Append)) {
                file.write("ShowItems " +
                           message.arguments().value(0).toStringList().join(u' ').toUtf8() + "\n");
            }
        }
        connection.send(shows ? message.createReply()
                              : message.createErrorReply(QStringLiteral("org.example.Failed"),
                                                         QStringLiteral("no")));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

// A private session bus for the whole suite, with the file manager on it.
struct PrivateBus {
    PrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        if (!daemon.waitForStarted(10'000) || !daemon.waitForReadyRead(10'000)) {
            return;
        }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        thread.start();
        manager->moveToThread(&thread);
        QDBusConnection bus =
            QDBusConnection::connectToBus(address, QStringLiteral("file-manager"));
        bus.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), manager.get());
        bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
        thread.quit();
        thread.wait();
        manager.reset();
        daemon.terminate();
        daemon.waitForFinished(5'000);
    }
    QProcess daemon;
    QString address;
    QThread thread;
    std::unique_ptr<FileManager> manager = std::make_unique<FileManager>();
};

class ReleaseOpenerTest : public ::testing::TestWithParam<Desktop> {
protected:
    // Made for the suite and gone with it, while the application object still lives.
    static void SetUpTestSuite() { s_bus = std::make_unique<PrivateBus>(); }
    static void TearDownTestSuite() { s_bus.reset(); }
    static inline std::unique_ptr<PrivateBus> s_bus;

    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = qgetenv("PATH");
        const Desktop& desktop = GetParam();
        write("xdg-mime",
              "case \"$3\" in\n"
              "  application/vnd.debian.binary-package) echo \"" +
                  std::string(desktop.packageHandler) + "\";;\n  inode/directory) echo \"" +
                  desktop.folderHandler + "\";;\nesac\n");
        write("xdg-open", "echo \"xdg-open $1\" >>\"$LOG\"\n" + std::string(desktop.xdgOpen));
        PrivateBus& bus = *s_bus;
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start (tools/install-deps.sh)";
        bus.manager->shows = desktop.fileManager == 0;
        bus.manager->log = m_folder.filePath(QStringLiteral("log"));
        m_bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
        qputenv("LOG", QFile::encodeName(m_folder.filePath(QStringLiteral("log"))));
        qputenv("PATH", QFile::encodeName(m_folder.filePath(QStringLiteral("bin"))) + ":" + m_path);
    }
    void TearDown() override {
        qputenv("PATH", m_path);
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
        qunsetenv("LOG");
    }

    void write(const char* name, const std::string& body) {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("bin")));
        QFile file(m_folder.filePath(QStringLiteral("bin/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body).c_str());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::string log() const {
        QFile file(m_folder.filePath(QStringLiteral("log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_folder;
    QByteArray m_path;
    QByteArray m_bus;
};

// The package, in a folder whose name holds a comma and a space.
const std::string folder = "/tmp/Down, loads";
const std::string package = folder + "/Orvane-1.1.0-1001000.deb";
const std::string shown = "ShowItems file:///tmp/Down,%20loads/Orvane-1.1.0-1001000.deb\n";

TEST_P(ReleaseOpenerTest, TriesTheInstallerThenTheFileManagerThenTheFolder) {
    // A handler that exits is always seen to exit within a minute; one that keeps running is
    // watched for a second only.
    const auto watch = GetParam().keepsRunning ? std::chrono::seconds(1) : std::chrono::seconds(60);
    EXPECT_EQ(ReleaseOpener::openNow(package, watch), GetParam().opened);
    EXPECT_EQ(log(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ReleaseOpenerTest,
    ::testing::Values(
        Desktop{"installer", "gdebi.desktop", "", "exit 0\n", 1, false, true,
                "xdg-open /tmp/Down, loads/Orvane-1.1.0-1001000.deb\n"},
        // A handler xdg-open runs in the foreground is still running when the watch ends.
        Desktop{"installerInTheForeground", "gdebi.desktop", "", "exec sleep 6\n", 1, true, true,
                "xdg-open /tmp/Down, loads/Orvane-1.1.0-1001000.deb\n"},
        Desktop{"installerFailsFileManagerShows", "gdebi.desktop", "", "exit 4\n", 0, false, true,
                ("xdg-open /tmp/Down, loads/Orvane-1.1.0-1001000.deb\n" + shown)},
        Desktop{"noInstallerFileManagerShows", "", "", "exit 0\n", 0, false, true, shown.c_str()},
        Desktop{"onlyAFolderHandler", "", "thunar.desktop", "exit 0\n", 1, false, true,
                (shown + "xdg-open /tmp/Down, loads\n")},
        Desktop{"nothingAnswers", "", "thunar.desktop", "exit 3\n", 1, false, false,
                (shown + "xdg-open /tmp/Down, loads\n")},
        Desktop{"nothingAtAll", "", "", "exit 0\n", 1, false, false, shown.c_str()}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ReleaseOpener, AnswersOnTheMainThreadWhileTheGuardLives) {
    QObject guard;
    std::optional<bool> answer;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    ReleaseOpener::open(QStringLiteral("/tmp/none.deb"), &guard,
                        [&](bool opened) { answer = opened; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    qputenv("PATH", path);
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    EXPECT_EQ(answer, std::optional(false));
}

}  // namespace
}  // namespace orvane
