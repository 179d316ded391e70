// SpacingCard.h: the gap kept between placed windows and at the screen's edges.
#pragma once

#include <QWidget>

class QLineEdit;

namespace orvane {

class LayoutStore;
class ToggleRow;

// A card titled "spacing.title": the points (a whole number in the language's digits, 60 points
// wide) with the unit "unit.points", the switch "spacing.edges" and the note "spacing.detail".
// A typed value is clamped to 0 to 200 before it is stored; text that is no number puts the
// stored value back. Disabled while the file problem stops saving. Follows the store.
// REQUIRES: `store` outlives the card.
class SpacingCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpacingCard)

public:
    explicit SpacingCard(LayoutStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* pointsField() const { return m_points; }
    [[nodiscard]] ToggleRow* edgesRow() const { return m_edges; }

    // What finishing an edit of the field does with its text.
    void commit(const QString& text);

    static constexpr int maximumPoints = 200;

private:
    void refresh();

    LayoutStore& m_store;
    QLineEdit* m_points;
    ToggleRow* m_edges;
};

}  // namespace orvane
