// Measure.cpp: numbers and sizes as the interface writes them.
#include "app/texts/Measure.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"

namespace orvane::Measure {

// Writes numbers in the interface language's locale and builds the size line for a planned frame.
// number formats with a fixed count of fraction digits, then strips the padding zeros and the sign
// of a rounded zero; measures plans the action on one display and sends each width and height
// through number and tr.
QString number(double value, int digits) {
    digits = std::max(digits, 0);
    QLocale locale = Language::shared().locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', digits);
    if (digits > 0) {
        // Between 0 and `digits` fraction digits: drop the zeros a fixed format pads with.
        const QString point = locale.decimalPoint();
        const QString zero = locale.zeroDigit();
        const qsizetype separator = text.lastIndexOf(point);
        if (separator >= 0) {
            qsizetype end = text.size();
            // Steps back one zero at a time and never past the decimal point: 2.50 becomes 2.5.
            // Comparing whole strings lets the locale's own zero and point be of any length.
            while (end > separator + point.size() &&
                   text.mid(end - zero.size(), zero.size()) == zero) {
                end -= zero.size();
            }
            // All fraction digits were zeros, so the point goes too: 3.00 becomes 3.
            if (end == separator + point.size()) {
                end = separator;
            }
            text.truncate(end);
        }
    }
    // A value that rounds to zero from below is written 0, not -0.
    const QString minus = locale.negativeSign();
    if (text.startsWith(minus)) {
        QString digitsOnly = text.mid(minus.size());
        // Without the point and the zeros, nothing remains of a zero: -0.001 at two digits is "-0"
        // by now and loses its sign, while -0.5 leaves a 5 and keeps it.
        digitsOnly.remove(locale.decimalPoint()).remove(locale.zeroDigit());
        if (digitsOnly.isEmpty()) {
            text.remove(0, minus.size());
        }
    }
    return text;
}

}  // namespace orvane::Measure

namespace orvane {

std::optional<QString> measures(const WindowAction& action, const Display& display,
                                const Spacing& spacing) {
    if (action.placement() == nullptr) {
        return std::nullopt;
    }
    const auto frame = LayoutPlanner::frame(action, display.usableFrame, {display}, spacing, 0);
    if (!frame) {
        return std::nullopt;
    }
    const QString planned =
        tr("unit.size", Measure::number(frame->width, 0), Measure::number(frame->height, 0));
    const QString usable = tr("unit.size", Measure::number(display.usableFrame.width, 0),
                              Measure::number(display.usableFrame.height, 0));
    return tr("preview.size", planned, usable);
}

}  // namespace orvane
