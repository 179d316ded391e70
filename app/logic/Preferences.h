// Preferences.h: the application's appearance and whether it opens at login.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvane {

// How the application looks: following the desktop, or always light or dark. Stored as the texts
// "system", "light" and "dark".
enum class Appearance { system, light, dark };

// The observable preferences, created once at start-up, before any window. Main thread only.
// Each change signal fires only when its value really changed.
class Preferences final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Preferences)

public:
    // Reads "appearance" from the user defaults and applies it, and reads whether the autostart
    // entry is enabled. `executable` is what the autostart entry starts (by default the
    // installed `orvane`, a build setting).
    explicit Preferences(QString executable = installedExecutable(), QObject* parent = nullptr);

    // The installed `orvane` program the autostart entry starts: the build setting
    // ORVANE_INSTALLED_EXECUTABLE, by default <install prefix>/bin/orvane.
    [[nodiscard]] static QString installedExecutable();

    // The stored text of an appearance.
    [[nodiscard]] static QString storedText(Appearance appearance);
    // A stored value as an appearance: `system` unless it is exactly "light" or "dark".
    [[nodiscard]] static Appearance appearanceFrom(const QVariant& stored);

    [[nodiscard]] Appearance appearance() const { return m_appearance; }
    // Stores the appearance under "appearance" and applies it, also when it is the current one:
    // `light` and `dark` set the theme's palette on the application, `system` removes that
    // override so the desktop's palette shows again. Without a QGuiApplication nothing is
    // applied.
    void setAppearance(Appearance appearance);

    // Whether the autostart entry exists, is enabled and starts an installed orvane, as last
    // read from the disk.
    [[nodiscard]] bool opensAtLogin() const { return m_opensAtLogin; }
    // Writes the autostart entry (on) or removes it (off); turning it on fails, writing
    // nothing, when the executable is not an installed orvane. On success `loginError` is cleared;
    // on failure it holds the system's description of what went wrong. Either way
    // `opensAtLogin` is then read again from the disk, so it shows the real state.
    void setOpensAtLogin(bool on);
    // Reads `opensAtLogin` again from the disk (the entry may have changed outside the program).
    void refreshOpensAtLogin();

    // The system's description of the last failure to change the autostart entry; none after a
    // success and before any attempt.
    [[nodiscard]] const std::optional<QString>& loginError() const { return m_loginError; }

    // $XDG_CONFIG_HOME/autostart/org.orvane.Orvane.desktop, with ~/.config when XDG_CONFIG_HOME
    // is unset or not an absolute path (the XDG Base Directory rule). Read anew on every call.
    [[nodiscard]] static QString autostartPath();

    // The desktop entry (freedesktop Desktop Entry standard 1.4) that starts `executable`
    // at login; the path is quoted and escaped as the Exec key requires, and named by TryExec
    // too, so that a desktop skips the entry once the program is gone.
    [[nodiscard]] static QByteArray autostartEntry(const QString& executable);

    // Whether the text of an autostart entry counts as enabled (the XDG Autostart standard):
    // it has a [Desktop Entry] group, is not Hidden=true and not X-GNOME-Autostart-enabled=false.
    [[nodiscard]] static bool isEnabledEntry(const QByteArray& entry);
    // Whether an autostart entry is enabled and its Exec key starts an installed orvane: an
    // executable file named "orvane", by absolute path or on PATH. Only then is `opensAtLogin`
    // true, so the switch never shows on for an entry that would start nothing.
    [[nodiscard]] static bool startsInstalledOrvane(const QByteArray& entry);

Q_SIGNALS:
    void appearanceChanged();
    void opensAtLoginChanged();
    void loginErrorChanged();

private:
    void apply() const;
    void setLoginError(std::optional<QString> error);

    QString m_executable;
    Appearance m_appearance = Appearance::system;
    bool m_opensAtLogin = false;
    std::optional<QString> m_loginError;
};

}  // namespace orvane
