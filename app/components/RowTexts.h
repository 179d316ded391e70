// RowTexts.h: how a row shares its width between a name and the keys of its shortcut.
#pragma once

#include <QFont>
#include <QString>

namespace orvane {

// A row's name and keys as they are drawn in `width` points with `spacing` between them: both
// whole when they fit. Otherwise the name keeps a readable minimum (its first ten or so
// characters, or all of it when it is shorter) and the keys give way first, shortened in their
// middle ("Ctrl+Al…+2") and left out once no more than the ellipsis would remain; only then is
// the name shortened at its end. Keys that are left out give their spacing to the name.
struct RowTexts {
    QString name;
    QString keys;

    [[nodiscard]] static RowTexts fitted(const QString& name, const QFont& nameFont,
                                         const QString& keys, const QFont& keysFont, double width,
                                         double spacing);
    friend bool operator==(const RowTexts&, const RowTexts&) = default;
};

}  // namespace orvane
