// PreferencesTest.cpp: the appearance and its palettes, and the autostart entry behind "open at
// login", each test with its own XDG_CONFIG_HOME.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"

#include "app/components/Theme.h"
#include "app/logic/Preferences.h"
#include "app/logic/UserDefaults.h"

namespace orvane {
namespace {

using test::q;

// Checks how the appearance is read, stored and applied, and how the desktop entry that starts the
// program at login is written, judged and removed. The fixture gives each test an empty
// configuration folder, no stored appearance and a small executable script as the installed
// orvane. Tables of cases check the static functions of Preferences on text and paths, while the
// other tests change a Preferences object and compare its getters with the defaults, the palette
// and the files on disk. The environment, the stored appearance and the palette belong to the
// whole process, so TearDown resets them.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        // Read before the variable is overwritten, since TearDown restores it from this copy.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        UserDefaults::open()->remove(QLatin1StringView(UserDefaults::appearance));
        ASSERT_TRUE(m_programs.isValid());
        m_orvane = installProgram(q("bin/orvane"));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        UserDefaults::open()->remove(QLatin1StringView(UserDefaults::appearance));
        // A palette built without arguments sets no colours, so the application returns to its
        // base palette and a dark or light one does not reach the next test.
        QGuiApplication::setPalette(QPalette());
    }

    // Spelled out here instead of asking Preferences::autostartPath(), so that a test can compare
    // the two.
    QString entryPath() const {
        return m_config.filePath(q("autostart/org.orvane.Orvane.desktop"));
    }
    // Opens the defaults again on each call, so it sees what was stored and not what a Preferences
    // object holds.
    static QVariant storedAppearance() {
        return UserDefaults::open()->value(QLatin1StringView(UserDefaults::appearance));
    }
    // Makes the missing parent folders first. WriteOnly empties a file that exists, so a second
    // call replaces an entry. The file closes on return, so the caller can read it or change its
    // permissions at once.
    static void writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // An executable file at `relative` in the programs folder; its absolute path.
    QString installProgram(const QString& relative,
                           QFile::Permissions permissions = QFile::ReadOwner | QFile::ExeOwner) {
        const QString path = m_programs.filePath(relative);
        writeFile(path, "#!/bin/sh\n");
        // Set after the writing: the default permissions leave out the owner's write bit, so a
        // file that had them already could not be opened for writing.
        QFile::setPermissions(path, permissions);
        return path;
    }

    QTemporaryDir m_programs;
    QString m_orvane;  // an installed orvane
    QTemporaryDir m_config;
    QByteArray m_savedConfig;
};

TEST_F(PreferencesTest, StoredAppearanceIsReadStrictly) {
    EXPECT_EQ(Preferences::appearanceFrom(QVariant(q("light"))), Appearance::light);
    EXPECT_EQ(Preferences::appearanceFrom(QVariant(q("dark"))), Appearance::dark);
    // Only the exact lower-case strings select an appearance. "Dark" differs in case, 2 is not a
    // string, and the empty QVariant is what a missing key gives; each falls back to system.
    for (const QVariant& other :
         {QVariant(q("system")), QVariant(q("Dark")), QVariant(q("")), QVariant(2), QVariant()}) {
        EXPECT_EQ(Preferences::appearanceFrom(other), Appearance::system)
            << other.toString().toStdString();
    }
}

TEST_F(PreferencesTest, DarkThenSystemRemovesTheOverride) {
    // Taken before the Preferences object exists, because its constructor already applies the
    // stored appearance.
    const QPalette desktop = QGuiApplication::palette();
    Preferences preferences(m_orvane);
    int changes = 0;
    QObject::connect(&preferences, &Preferences::appearanceChanged, [&] { ++changes; });

    preferences.setAppearance(Appearance::dark);
    EXPECT_EQ(storedAppearance(), QVariant(q("dark")));
    EXPECT_TRUE(Theme::isDark(QGuiApplication::palette()));
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), Theme::background().dark);
    EXPECT_EQ(Theme::accent().resolved(QGuiApplication::palette()), Theme::accent().dark);

    preferences.setAppearance(Appearance::light);
    EXPECT_FALSE(Theme::isDark(QGuiApplication::palette()));
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), Theme::background().light);

    preferences.setAppearance(Appearance::system);
    // System is stored as a word of its own; the key is not removed. What goes is the palette
    // override, so the application's palette equals the desktop's again.
    EXPECT_EQ(storedAppearance(), QVariant(q("system")));
    EXPECT_EQ(QGuiApplication::palette(), desktop);
    // One signal each for dark, light and system.
    EXPECT_EQ(changes, 3);

    // Writing the current value stores and applies it again without a change signal.
    QGuiApplication::setPalette(Theme::palette(true));
    preferences.setAppearance(Appearance::system);
    EXPECT_EQ(QGuiApplication::palette(), desktop);
    EXPECT_EQ(changes, 3);
}

TEST_F(PreferencesTest, StoredAppearanceIsAppliedAtCreation) {
    // Stored before the object is made, since the constructor is what reads and applies it.
    UserDefaults::open()->setValue(QLatin1StringView(UserDefaults::appearance), q("dark"));
    const Preferences preferences(m_orvane);
    EXPECT_EQ(preferences.appearance(), Appearance::dark);
    EXPECT_TRUE(Theme::isDark(QGuiApplication::palette()));
}

TEST_F(PreferencesTest, OpenAtLoginWritesAndRemovesTheAutostartEntry) {
    Preferences preferences(m_orvane);
    EXPECT_EQ(Preferences::autostartPath(), entryPath());
    EXPECT_FALSE(preferences.opensAtLogin());
    int changes = 0;
    QObject::connect(&preferences, &Preferences::opensAtLoginChanged, [&] { ++changes; });

    preferences.setOpensAtLogin(true);
    EXPECT_TRUE(preferences.opensAtLogin());
    EXPECT_EQ(preferences.loginError(), std::nullopt);
    QFile entry(entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray written = entry.readAll();
    // The newline in front ties the match to the start of a line; without it "Exec=" would also be
    // found inside the TryExec line.
    EXPECT_TRUE(written.contains("\nExec=" + m_orvane.toUtf8() + "\n"));
    // A desktop skips the entry once the program is gone.
    EXPECT_TRUE(written.contains("\nTryExec=" + m_orvane.toUtf8() + "\n"));
    entry.close();

    preferences.setOpensAtLogin(false);
    EXPECT_FALSE(preferences.opensAtLogin());
    EXPECT_FALSE(QFile::exists(entryPath()));
    // Turning off what is already off succeeds.
    preferences.setOpensAtLogin(false);
    EXPECT_EQ(preferences.loginError(), std::nullopt);
    // On and off count once each; the second off changes nothing and sends no signal.
    EXPECT_EQ(changes, 2);
}

TEST_F(PreferencesTest, TheEntryIsAValidDesktopEntry) {
    const QString validator = QStandardPaths::findExecutable(q("desktop-file-validate"));
    // Without the validator the test is reported as skipped, not failed.
    if (validator.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/install-deps.sh)";
    }
    // The second path puts a space, a percent sign, a quote, a dollar sign and a backslash
    // together, so the escaping rules are checked in combination.
    for (const QString& executable :
         {q("/usr/bin/orvane"), q("/opt/My Apps/100% \"$HOME\\orvane")}) {
        const QString path = m_config.filePath(q("check.desktop"));
        writeFile(path, Preferences::autostartEntry(executable));
        QProcess validate;
        validate.start(validator, {path});
        // Also false when the validator could not be started, so the exit code below is that of a
        // finished run.
        ASSERT_TRUE(validate.waitForFinished(10'000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
}

TEST_F(PreferencesTest, ExecQuotesAndEscapesThePath) {
    // Exec is escaped twice and TryExec once. For Exec, a percent sign is doubled, and a path with
    // special characters is quoted with a backslash before $, " and \; then each backslash is
    // doubled as in any string value. So a$b becomes a\$b and then a\\$b, and a\b becomes a\\b and
    // then four backslashes. TryExec is a plain string: its spaces stay unquoted and a\b becomes
    // a\\b.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/orvane", "Exec=/usr/bin/orvane\n"},
        {"/opt/My Apps/orvane", "Exec=\"/opt/My Apps/orvane\"\n"},
        {"/opt/100%/orvane", "Exec=/opt/100%%/orvane\n"},
        {"/opt/a$b/orvane", "Exec=\"/opt/a\\\\$b/orvane\"\n"},
        {"/opt/a\\b/orvane", "Exec=\"/opt/a\\\\\\\\b/orvane\"\n"},
        {"/opt/a\\b/orvane", "TryExec=/opt/a\\\\b/orvane\n"},
        {"/opt/My Apps/orvane", "TryExec=/opt/My Apps/orvane\n"},
        {"/opt/say \"hi\"/orvane", "Exec=\"/opt/say \\\\\"hi\\\\\"/orvane\"\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Preferences::autostartEntry(q(c.program)).contains(c.exec))
            << c.program << "\n"
            << Preferences::autostartEntry(q(c.program)).toStdString();
    }
}

TEST_F(PreferencesTest, WhetherAnEntryIsEnabled) {
    // Only keys in the [Desktop Entry] group count, so Hidden=true under an action leaves the
    // entry enabled. Spaces around the equals sign are allowed, and text without that group, even
    // empty text, is not enabled.
    const struct {
        const char* entry;
        bool enabled;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=orvane\n", true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nExec=orvane\n[Desktop Action x]\nHidden=true\n", true},
        {"# comment\n[Other]\nExec=orvane\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Preferences::isEnabledEntry(c.entry), c.enabled) << c.entry;
    }
}

TEST_F(PreferencesTest, AnEntryCountsOnlyWhenItStartsAnInstalledOrvane) {
    // The file itself is named orvane; the special characters are all in its folders, so only the
    // quoting is put to the test.
    const QString spaced = installProgram(q("My Apps/100% \"$HOME\\/orvane"));
    const QString plain = installProgram(q("plain/orvane"), QFile::ReadOwner);
    const QString other = installProgram(q("other/orvane-old"));
    const struct {
        QString program;
        bool starts;
    } cases[] = {
        {m_orvane, true},
        {spaced, true},                                  // quoted and escaped in the entry
        {m_programs.filePath(q("gone/orvane")), false},  // removed since
        {plain, false},                                  // not executable
        {other, false},                                  // another program
        {m_programs.path(), false},                      // a folder
    };
    for (const auto& c : cases) {
        // Each path goes through autostartEntry() and is parsed back, so the writer and the reader
        // must agree on the escaping.
        EXPECT_EQ(Preferences::startsInstalledOrvane(Preferences::autostartEntry(c.program)),
                  c.starts)
            << c.program.toStdString();
    }
    // The program is installed, but a hidden entry does not start it.
    EXPECT_FALSE(Preferences::startsInstalledOrvane("[Desktop Entry]\nExec=" + m_orvane.toUtf8() +
                                                    "\nHidden=true\n"));
    // The opening quote is never closed, so no program can be read from Exec.
    EXPECT_FALSE(
        Preferences::startsInstalledOrvane("[Desktop Entry]\nExec=\"" + m_orvane.toUtf8() + "\n"));

    // The switch does not turn on for a program that is not installed, and says why.
    Preferences preferences(m_programs.filePath(q("gone/orvane")));
    preferences.setOpensAtLogin(true);
    EXPECT_FALSE(preferences.opensAtLogin());
    EXPECT_FALSE(QFile::exists(entryPath()));
    ASSERT_TRUE(preferences.loginError().has_value());
    // The message names the program that was not found.
    EXPECT_TRUE(preferences.loginError()->contains(m_programs.filePath(q("gone/orvane"))));
    // An entry left by a build that is gone since shows as off.
    writeFile(entryPath(), Preferences::autostartEntry(m_programs.filePath(q("gone/orvane"))));
    preferences.refreshOpensAtLogin();
    EXPECT_FALSE(preferences.opensAtLogin());
}

TEST_F(PreferencesTest, OpensAtLoginIsReadAgainFromTheDisk) {
    Preferences preferences(m_orvane);
    preferences.setOpensAtLogin(true);
    // The desktop's own session settings turned it off.
    writeFile(entryPath(),
              "[Desktop Entry]\nType=Application\nExec=" + m_orvane.toUtf8() + "\nHidden=true\n");
    // The file was changed without the object's knowledge, so it has to be told to read it again.
    preferences.refreshOpensAtLogin();
    EXPECT_FALSE(preferences.opensAtLogin());
    writeFile(entryPath(), Preferences::autostartEntry(m_orvane));
    // A new object reads the entry when it is made, without a refresh.
    const Preferences later(m_orvane);
    EXPECT_TRUE(later.opensAtLogin());
}

TEST_F(PreferencesTest, AFailureKeepsTheSystemsDescriptionAndTheRealState) {
    Preferences preferences(m_orvane);
    // A file where the autostart folder belongs: the entry cannot be written.
    writeFile(m_config.filePath(q("autostart")), "in the way");
    preferences.setOpensAtLogin(true);
    // The switch shows what is on disk, not what was asked for.
    EXPECT_FALSE(preferences.opensAtLogin());
    ASSERT_TRUE(preferences.loginError().has_value());
    EXPECT_FALSE(preferences.loginError()->isEmpty());

    ASSERT_TRUE(QFile::remove(m_config.filePath(q("autostart"))));
    // The same call succeeds once the folder can be made, and success clears the earlier error.
    preferences.setOpensAtLogin(true);
    EXPECT_TRUE(preferences.opensAtLogin());
    EXPECT_EQ(preferences.loginError(), std::nullopt);

    // A folder in the entry's place cannot be removed.
    QFile::remove(entryPath());
    // The folder inside keeps the entry's path from being an empty folder, which could be removed.
    QDir().mkpath(entryPath() + q("/inside"));
    preferences.setOpensAtLogin(false);
    EXPECT_TRUE(preferences.loginError().has_value());
    // A folder is not an entry, so the state reads as off although the removal failed.
    EXPECT_FALSE(preferences.opensAtLogin());
}

TEST_F(PreferencesTest, AutostartFolderFallsBackToHomeConfig) {
    // The XDG rules allow only absolute paths here, so a relative one is ignored just like an
    // unset variable.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Preferences::autostartPath(),
              QDir::homePath() + q("/.config/autostart/org.orvane.Orvane.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Preferences::autostartPath(),
              QDir::homePath() + q("/.config/autostart/org.orvane.Orvane.desktop"));
}

}  // namespace
}  // namespace orvane
