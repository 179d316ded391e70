// LengthField.cpp: the typed-number and unit rules of a placement field, and the field itself.
#include "app/editors/LengthField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/components/Segmented.h"
#include "app/components/ThemeText.h"
#include "app/texts/Localization.h"
#include "app/texts/Measure.h"

namespace orvane {

namespace {

constexpr double fractionScale = 10'000.0;

// Nearest whole number, halves away from zero, on doubles (so any finite value is safe).
double whole(double v) {
    return std::round(v) + 0.0;  // + 0.0 turns a minus zero into zero
}

// A fraction as the editors store it: the percentage to two decimals, the fraction to four.
Length fractionOfPercent(double percent) {
    return Length::fraction(whole(percent / 100 * fractionScale) / fractionScale);
}

}  // namespace

double LengthField::value(Length length) {
    return length.isFraction() ? length.value() * 100 : length.value();
}

QString LengthField::format(double value, Length::Kind kind) {
    return Measure::number(value, kind == Length::Kind::fraction ? 2 : 0);
}

std::optional<double> LengthField::parse(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Grouping separators are refused, so that in Spanish "33.33" is not read as 3333.
    QLocale locale = Language::shared().locale();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double number = locale.toDouble(text, &ok);
    if (!ok) {
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        number = plain.toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<Length> LengthField::written(Length current, double typed, bool isPosition) {
    if (!std::isfinite(typed) ||
        format(typed, current.kind()) == format(value(current), current.kind())) {
        return std::nullopt;
    }
    if (current.isFraction()) {
        const double lower = isPosition ? -100 : 0;
        return fractionOfPercent(std::clamp(typed, lower, 100.0));
    }
    if (!isPosition && typed <= 0) {
        return Length::points(0);
    }
    return Length::points(whole(typed));
}

std::optional<Length> LengthField::switched(Length current, Unit unit, double side) {
    std::optional<Length> result;
    if (current.isFraction() && unit == Unit::points) {
        result = Length::points(whole(side * current.value()));
    } else if (!current.isFraction() && unit == Unit::percent) {
        result =
            side > 0
                ? Length::fraction(whole(current.value() / side * fractionScale) / fractionScale)
                : Length::fraction(0);
    }
    // A length typed in points has no upper bound; one too large to convert keeps its unit
    // rather than reach the file as an infinity.
    if (result && !std::isfinite(result->value())) {
        return std::nullopt;
    }
    return result;
}

LengthField::LengthField(const QString& label, Binding<Length> length, double side, bool isPosition,
                         QWidget* parent)
    : QWidget(parent),
      m_length(std::move(length)),
      m_side(side),
      m_isPosition(isPosition),
      m_edit(new QLineEdit),
      m_unit(
          new Segmented({orvane::tr("unit.points"), orvane::tr("unit.percent")}, 0,
                        [this](int index) { choose(index == 0 ? Unit::points : Unit::percent); })) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_unit, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_edit->setFixedWidth(80);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setFont(systemFont(13));
    m_edit->setAccessibleName(label);
    m_edit->setPlaceholderText(label);
    m_unit->setAccessibleName(orvane::tr("placement.unit", label));
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { commit(m_edit->text()); });
    refresh();
}

LengthField::~LengthField() {
    // Going away with focus ends editing: nothing is stored from a field that is no more.
    disconnect(m_edit, nullptr, this, nullptr);
}

void LengthField::refresh() {
    const Length length = m_length.get();
    // Text being typed stays until it is committed, unless the stored length itself changed.
    if (m_shown == length && m_edit->isModified()) {
        return;
    }
    show(length);
}

void LengthField::show(Length length) {
    m_shown = length;
    const QString text = format(value(length), length.kind());
    if (m_edit->text() != text) {
        m_edit->setText(text);
    }
    m_edit->setModified(false);
    m_unit->setSelection(length.isFraction() ? 1 : 0);
}

void LengthField::commit(const QString& text) {
    const Length current = m_length.get();
    if (const auto typed = parse(text)) {
        if (const auto stored = written(current, *typed, m_isPosition)) {
            m_length.set(*stored);
        }
    }
    // Not a number, unchanged or stored: the field shows what it keeps.
    show(m_length.get());
}

void LengthField::choose(Unit unit) {
    if (const auto stored = switched(m_length.get(), unit, m_side)) {
        m_length.set(*stored);
    }
    show(m_length.get());
}

QString LengthField::text() const {
    return m_edit->text();
}

}  // namespace orvane
