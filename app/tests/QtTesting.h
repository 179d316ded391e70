// QtTesting.h: small helpers for tests of the application module: GoogleTest printing of
// QStrings and QVariants, UTF-8 literals as QStrings, and a fixture that runs each test in
// English.
#pragma once

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>

#include "app/texts/Localization.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << "QVariant(" << value.typeName() << ": " << value.toString().toStdString() << ')';
}

namespace orvane::test {

// A UTF-8 literal as a QString (the application is built without implicit conversions).
inline QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Starts and ends each test with the shared interface language set to English.
class InEnglish : public ::testing::Test {
protected:
    void SetUp() override { Language::shared().setCode(q("en")); }
    void TearDown() override { Language::shared().setCode(q("en")); }
};

}  // namespace orvane::test
