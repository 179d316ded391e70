// LengthField.h: one numeric field of a placement with its points / percent switch.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "app/editors/Binding.h"
#include "model/Length.h"

class QLineEdit;

namespace orvane {

class Segmented;

// A text field (80 points, trailing-aligned) showing the length, a fraction as a percentage with
// up to 2 fraction digits and points as whole points, in the interface language's number format;
// and a Segmented over points ("unit.points") and percent ("unit.percent"). Typing a number and
// pressing Return, or leaving the field, stores it through the binding by the rules of written();
// choosing a unit converts by switched(). Whatever was typed, the field then shows what is stored.
//
//   new LengthField(tr("placement.width"), widthBinding, usable.width, /*isPosition=*/false);
class LengthField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LengthField)

public:
    enum class Unit { points, percent };

    // ---- the field's rules, for any length ----

    // The number shown: a fraction f as f × 100, points p as p.
    [[nodiscard]] static double value(Length length);
    // The text a number is shown as for a length of this kind: Measure::number with 2 fraction
    // digits at most for a fraction, none for points.
    [[nodiscard]] static QString format(double value, Length::Kind kind);
    // The number a typed text stands for: the interface language's format first, then the plain
    // form with a decimal point (so "33.33" is understood in Spanish too); none for an empty
    // text, a text that is not a number, and a number that is not finite.
    [[nodiscard]] static std::optional<double> parse(const QString& text);
    // What typing `typed` into the field of `current` stores; none to store nothing:
    // - none when the number is not finite, or formats to the text shown now (so a stored
    //   0.3333, shown 33.33, is not re-rounded);
    // - a fraction: the percentage clamped to [−100, 100] for a position and [0, 100] for a
    //   size, stored as fraction(round(v ÷ 100 × 10,000) ÷ 10,000);
    // - points: a size of 0 or less becomes 0, positions may be negative, stored as points(round
    //   (v)); no upper bound.
    // Rounding is to nearest, halves away from zero.
    [[nodiscard]] static std::optional<Length> written(Length current, double typed,
                                                       bool isPosition);
    // What choosing `unit` stores; none when the length is already in that unit. A fraction f
    // becomes points(round(side × f)); points p become fraction(round(p ÷ side × 10,000) ÷
    // 10,000), or fraction 0 when `side` is not greater than 0.
    [[nodiscard]] static std::optional<Length> switched(Length current, Unit unit, double side);

    // ---- the view ----

    // `side` is the length in points of the main display's usable area along the field's axis.
    LengthField(const QString& label, Binding<Length> length, double side, bool isPosition,
                QWidget* parent = nullptr);
    ~LengthField() override;

    // Shows the bound length again. Text being typed stays while the stored length is the one
    // shown when typing began.
    void refresh();
    void setSide(double side) { m_side = side; }

    // Stores `text` as if typed and committed, then shows what is stored.
    void commit(const QString& text);
    // What choosing a unit in the switch does.
    void choose(Unit unit);

    [[nodiscard]] QLineEdit* edit() const { return m_edit; }
    [[nodiscard]] Segmented* unitSwitch() const { return m_unit; }
    [[nodiscard]] QString text() const;

private:
    void show(Length length);

    Binding<Length> m_length;
    double m_side;
    bool m_isPosition;
    // The length whose text the field shows; none before the first refresh.
    std::optional<Length> m_shown;
    QLineEdit* m_edit;
    Segmented* m_unit;
};

}  // namespace orvane
