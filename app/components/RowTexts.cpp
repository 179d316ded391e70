// RowTexts.cpp: the keys give way to the name's readable minimum first.
#include "app/components/RowTexts.h"

#include <QFontMetricsF>

#include <algorithm>

namespace orvane {

namespace {

// How many of the name's characters stay readable, on average, before the keys give way.
constexpr int readableCharacters = 10;

}  // namespace

RowTexts RowTexts::fitted(const QString& name, const QFont& nameFont, const QString& keys,
                          const QFont& keysFont, double width, double spacing) {
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF keysMetrics(keysFont);
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    const double keysWidth = keys.isEmpty() ? 0 : keysMetrics.horizontalAdvance(keys);
    if (keys.isEmpty()) {
        return {nameMetrics.elidedText(name, Qt::ElideRight, std::max(0.0, width)), {}};
    }
    if (nameWidth + spacing + keysWidth <= width) {
        return {name, keys};
    }
    const double readable =
        std::min(nameWidth, readableCharacters * nameMetrics.averageCharWidth());
    QString shownKeys =
        keysMetrics.elidedText(keys, Qt::ElideMiddle, std::max(0.0, width - spacing - readable));
    if (shownKeys.size() <= 1) {
        shownKeys.clear();  // nothing, or only the ellipsis
    }
    const double keysTaken =
        shownKeys.isEmpty() ? 0 : keysMetrics.horizontalAdvance(shownKeys) + spacing;
    return {nameMetrics.elidedText(name, Qt::ElideRight, std::max(0.0, width - keysTaken)),
            shownKeys};
}

}  // namespace orvane
