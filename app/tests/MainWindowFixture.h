// MainWindowFixture.h: the services the main window and its pages are built on, over the fakes:
// a fresh library (the initial layouts) in memory, one 1440 × 900 display, a scripted mover, and
// an update checker whose feed is a local address nothing answers on.
#pragma once

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/logic/AppState.h"
#include "app/logic/Preferences.h"
#include "app/logic/ShortcutSetup.h"
#include "app/logic/Updates.h"
#include "app/settings/SettingsView.h"
#include "app/tests/QtTesting.h"
#include "app/tests/StoreFixture.h"

namespace orvane::test {

// The button of a message box with that text; nullptr when it has none.
inline QPushButton* buttonTitled(QMessageBox* box, const QString& title) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

class MainWindowFixture : public InEnglish {
protected:
    MainWindowFixture()
        : state((reader.setDisplays({{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}}}), reader)),
          setup(mover),
          preferences(installedOrvane()),
          updates(configuration()) {}

    // An executable named orvane in the temporary data folder, as an installed one.
    static QString installedOrvane() {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/bin");
        QDir().mkpath(folder);
        QFile program(folder + QStringLiteral("/orvane"));
        if (program.open(QIODevice::WriteOnly)) {
            program.write("#!/bin/sh\n");
            program.close();
        }
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program.fileName();
    }

    static Updates::Configuration configuration() {
        Updates::Configuration configuration = Updates::Configuration::fromBuild();
        configuration.feed = QUrl(QStringLiteral("http://127.0.0.1:9/feed"));
        configuration.open = {};
        return configuration;
    }

    LayoutStore& store() { return storeFixture.store(); }
    SettingsServices services() { return {store(), setup, preferences, updates, state}; }

    // Makes the layout file unreadable, as a damaged file does, and reloads it.
    void makeUnreadable() {
        storeFixture.repository.setFailure(MemoryLayoutRepository::Operation::load,
                                           LayoutRepositoryError::unreadable());
        store().load();
    }

    StoreFixture storeFixture;
    ScriptedWindowReader reader;
    AppState state;
    ScriptedWindowMover mover;
    ShortcutSetup setup;
    Preferences preferences;
    Updates updates;
};

}  // namespace orvane::test
