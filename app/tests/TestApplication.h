// TestApplication.h: the Qt application, private settings and folders that app tests run in.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include "app/Localization.h"

namespace orvane::testing {

// A QCoreApplication for the whole test program, with every XDG folder and the user defaults in
// a temporary folder (never the user's own), and English texts. Register it once per program:
//   static auto* const application = ::testing::AddGlobalTestEnvironment(new TestApplication);
class TestApplication final : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_folder->isValid());
        const QByteArray root = m_folder->path().toUtf8();
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            qputenv(name, root + '/' + name);
        }
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder->path());
        m_application = std::make_unique<QCoreApplication>(m_argc, m_argv);
        Language::shared().setCode(QStringLiteral("en"));
    }

    void TearDown() override {
        m_application.reset();
        m_folder.reset();
    }

private:
    int m_argc = 1;
    char m_name[16] = "orvane-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QCoreApplication> m_application;
};

// Serves the event loop until `done` holds or five seconds pass; whether it came to hold.
[[nodiscard]] inline bool waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

}  // namespace orvane::testing
