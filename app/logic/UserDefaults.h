// UserDefaults.h: where the interface settings are kept, and every key kept there.
#pragma once

#include <QSettings>

#include <memory>

namespace orvane::UserDefaults {

// Every key the application keeps in its user defaults.
// The chosen language code, "en" or "es"; absent when the system's languages decide (Language).
inline constexpr char language[] = "language";
// "system", "light" or "dark" (Preferences).
inline constexpr char appearance[] = "appearance";
// Where earlier versions kept the main window's frame and measured content height, now in the
// state and cache files (StateFiles); read once to move them.
inline constexpr char mainWindow[] = "mainWindow";
inline constexpr char mainWindowContent[] = "mainWindowContent";
// When the last update check finished (a date) and whether checks run weekly on their own (a
// bool) (update checker).
inline constexpr char updatesLast[] = "updates.last";
inline constexpr char updatesAutomatic[] = "updates.automatic";

// The application's user defaults: the INI file
// $XDG_CONFIG_HOME/org.orvane.Orvane/Orvane.ini (~/.config when XDG_CONFIG_HOME is unset), the
// same whatever names the QCoreApplication carries. Each call opens the store afresh; a change
// reaches the disk when the returned object is destroyed (or on sync()), so keep it short-lived.
// Tests redirect it with QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder).
[[nodiscard]] std::unique_ptr<QSettings> open();

}  // namespace orvane::UserDefaults
