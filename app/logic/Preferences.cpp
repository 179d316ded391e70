// Preferences.cpp: the appearance and the autostart entry that opens the application at login.
#include "app/logic/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

#include "WindowSystem/AppIdentity.h"
#include "app/components/Theme.h"
#include "app/logic/UserDefaults.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

namespace {

// The Exec value for one program path (the freedesktop Desktop Entry standard, "The Exec key"):
// literal percent signs doubled; an argument with a reserved character quoted, with ", `, $ and
// \ escaped inside the quotes; then the escapes every string value takes, applied to the quoted
// form.
QString execValue(const QString& program) {
    QString argument = program;
    argument.replace(u'%', QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    for (const QChar c : argument) {
        needsQuotes = needsQuotes || reserved.contains(c);
    }
    if (needsQuotes) {
        QString quoted = QStringLiteral("\"");
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
                quoted += u'\\';
            }
            quoted += c;
        }
        quoted += u'"';
        argument = quoted;
    }
    QString value;
    for (const QChar c : argument) {
        if (c == u'\\') {
            value += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            value += QStringLiteral("\\n");
        } else if (c == u'\t') {
            value += QStringLiteral("\\t");
        } else if (c == u'\r') {
            value += QStringLiteral("\\r");
        } else {
            value += c;
        }
    }
    return value;
}

// The program an Exec value starts: its first argument with the string escapes and the quoting
// of the Desktop Entry standard undone. Empty when the value has no argument or an unfinished
// quote.
QString execProgram(const QString& value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n'   ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                         : next == u's' ? QChar(u' ')
                                        : next;
        } else {
            unescaped += value[i];
        }
    }
    const QString text = unescaped.trimmed();
    QString program;
    if (!text.startsWith(u'"')) {
        program = text.section(u' ', 0, 0);
        return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'"') {
            return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
        }
        if (text[i] == u'\\' && i + 1 < text.size()) {
            ++i;
        }
        program += text[i];
    }
    return {};
}

// The last value of `key` in the [Desktop Entry] group of a desktop entry; empty when none.
QString mainGroupValue(const QByteArray& entry, const QByteArray& key) {
    bool inMainGroup = false;
    QString found;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
        } else if (const qsizetype equals = line.indexOf('=');
                   inMainGroup && equals >= 0 && line.left(equals).trimmed() == key) {
            found = QString::fromUtf8(line.mid(equals + 1).trimmed());
        }
    }
    return found;
}

// Whether `program` is an installed orvane: an executable file named "orvane", given by its
// absolute path or found on PATH.
bool isInstalledOrvane(const QString& program) {
    const QString path =
        QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    return !path.isEmpty() && info.fileName() == QStringLiteral("orvane") && info.isFile() &&
           info.isExecutable();
}

}  // namespace

Preferences::Preferences(QString executable, QObject* parent)
    : QObject(parent), m_executable(std::move(executable)) {
    m_appearance =
        appearanceFrom(UserDefaults::open()->value(QLatin1StringView(UserDefaults::appearance)));
    apply();
    refreshOpensAtLogin();
}

QString Preferences::installedExecutable() {
    return QString::fromUtf8(ORVANE_INSTALLED_EXECUTABLE);
}

QString Preferences::storedText(Appearance appearance) {
    switch (appearance) {
        case Appearance::light:
            return QStringLiteral("light");
        case Appearance::dark:
            return QStringLiteral("dark");
        case Appearance::system:
            break;
    }
    return QStringLiteral("system");
}

Appearance Preferences::appearanceFrom(const QVariant& stored) {
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text == storedText(Appearance::light)) {
            return Appearance::light;
        }
        if (text == storedText(Appearance::dark)) {
            return Appearance::dark;
        }
    }
    return Appearance::system;
}

void Preferences::setAppearance(Appearance appearance) {
    UserDefaults::open()->setValue(QLatin1StringView(UserDefaults::appearance),
                                   storedText(appearance));
    const bool changes = appearance != m_appearance;
    m_appearance = appearance;
    apply();
    if (changes) {
        Q_EMIT appearanceChanged();
    }
}

void Preferences::apply() const {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    switch (m_appearance) {
        case Appearance::system:
            // A palette that sets no role gives the application the platform theme's palette again.
            QGuiApplication::setPalette(QPalette());
            break;
        case Appearance::light:
            QGuiApplication::setPalette(Theme::palette(false));
            break;
        case Appearance::dark:
            QGuiApplication::setPalette(Theme::palette(true));
            break;
    }
}

void Preferences::setOpensAtLogin(bool on) {
    const QString path = autostartPath();
    std::optional<QString> error;
    if (on && !isInstalledOrvane(m_executable)) {
        // An entry that starts nothing would show as on and open nothing at the next login.
        error = orvane::tr("settings.login.notInstalled", m_executable);
    } else if (on) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(autostartEntry(m_executable)) < 0 ||
            !file.commit()) {
            error = file.errorString();
        }
    } else {
        QFile file(path);
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !file.remove()) {
            error = file.errorString();
        }
    }
    setLoginError(std::move(error));
    refreshOpensAtLogin();
}

void Preferences::refreshOpensAtLogin() {
    QFile file(autostartPath());
    const bool enabled = file.open(QIODevice::ReadOnly) && startsInstalledOrvane(file.readAll());
    if (enabled != m_opensAtLogin) {
        m_opensAtLogin = enabled;
        Q_EMIT opensAtLoginChanged();
    }
}

void Preferences::setLoginError(std::optional<QString> error) {
    if (error != m_loginError) {
        m_loginError = std::move(error);
        Q_EMIT loginErrorChanged();
    }
}

QString Preferences::autostartPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/autostart/") + fromUtf8(AppIdentity::identifier) +
           QStringLiteral(".desktop");
}

QByteArray Preferences::autostartEntry(const QString& executable) {
    // TryExec makes a desktop skip the entry once the program is gone (the package removed).
    QString tryExec = executable;
    tryExec.replace(u'\\', QStringLiteral("\\\\"));
    const QString entry =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Version=1.4\n"
            "Name=%1\n"
            "TryExec=%2\n"
            "Exec=%3\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n")
            .arg(fromUtf8(AppIdentity::productName), tryExec, execValue(executable));
    return entry.toUtf8();
}

bool Preferences::startsInstalledOrvane(const QByteArray& entry) {
    return isEnabledEntry(entry) &&
           isInstalledOrvane(execProgram(mainGroupValue(entry, QByteArrayLiteral("Exec"))));
}

bool Preferences::isEnabledEntry(const QByteArray& entry) {
    bool inMainGroup = false;
    bool sawMainGroup = false;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || line.startsWith('#') || equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return false;
        }
    }
    return sawMainGroup;
}

}  // namespace orvane
