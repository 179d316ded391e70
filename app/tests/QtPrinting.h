// QtPrinting.h: lets GoogleTest print QStrings and QVariants as text in failure messages.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << "QVariant(" << value.typeName() << ": " << value.toString().toStdString() << ')';
}
