// ToggleRow.h: a card row with a label and a small switch.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace orvane {

class ThemeLabel;

// A small switch-style toggle: a capsule track (`track` when off, `accentFill` when on) with a
// white knob. Its label is not shown; it serves as the accessible name.
class Switch final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Switch)

public:
    explicit Switch(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The label (13 points, one line), a spacer and a Switch. The switch shows `isOn` as given and
// follows setOn(); when the user flips it, the row emits toggled() with the wanted value, and
// the owner stores it and calls setOn() with whatever the stored value then is.
class ToggleRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToggleRow)

public:
    ToggleRow(const QString& label, bool isOn, QWidget* parent = nullptr);

    [[nodiscard]] bool isOn() const;
    // Shows the value without emitting toggled().
    void setOn(bool on);

    [[nodiscard]] Switch* toggle() const { return m_switch; }
    [[nodiscard]] ThemeLabel* label() const { return m_label; }

Q_SIGNALS:
    // The user flipped the switch; `on` is the value it now shows.
    void toggled(bool on);

private:
    ThemeLabel* m_label;
    Switch* m_switch;
};

}  // namespace orvane
