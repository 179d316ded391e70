// UserDefaults.cpp: opens the application's settings file.
#include "app/logic/UserDefaults.h"

#include "WindowSystem/AppIdentity.h"
#include "app/texts/Utf8Text.h"

namespace orvane::UserDefaults {

std::unique_ptr<QSettings> open() {
    // Named explicitly rather than through the QCoreApplication's names, so that every part of
    // the program and every test reaches the same file.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       fromUtf8(AppIdentity::identifier),
                                       fromUtf8(AppIdentity::productName));
}

}  // namespace orvane::UserDefaults
