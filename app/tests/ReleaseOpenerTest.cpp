// ReleaseOpenerTest.cpp: opening a downloaded package, with stand-ins for xdg-mime, xdg-open and
// dbus-send on PATH that record how they were called and answer as each case says.
#include "app/logic/ReleaseOpener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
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
    int fileManager;             // dbus-send's exit status
    bool keepsRunning;           // whether xdg-open's handler keeps running
    bool opened;
    std::string calls;  // the programs called, in order, with their main argument
};

class ReleaseOpenerTest : public ::testing::TestWithParam<Desktop> {
protected:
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
        write("dbus-send", "echo \"dbus-send $6\" >>\"$LOG\"\nexit " +
                               std::to_string(desktop.fileManager) + "\n");
        qputenv("LOG", QFile::encodeName(m_folder.filePath(QStringLiteral("log"))));
        qputenv("PATH", QFile::encodeName(m_folder.filePath(QStringLiteral("bin"))) + ":" + m_path);
    }
    void TearDown() override {
        qputenv("PATH", m_path);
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
};

// The package, in a folder whose name holds a comma and a space.
const std::string folder = "/tmp/Down, loads";
const std::string package = folder + "/Orvane-1.1.0-1001000.deb";
const std::string shown =
    "dbus-send array:string:file:///tmp/Down%2C%20loads/Orvane-1.1.0-1001000.deb\n";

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
    ReleaseOpener::open(QStringLiteral("/tmp/none.deb"), &guard,
                        [&](bool opened) { answer = opened; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    qputenv("PATH", path);
    EXPECT_EQ(answer, std::optional(false));
}

}  // namespace
}  // namespace orvane
