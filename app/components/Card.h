// Card.h: the rounded, lightly filled box that groups the rows of a page or of the panel.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;
class QLayout;

namespace orvane {

class ThemeLabel;

// A vertical stack of its content (spacing 8, padding 12) that takes the full width, on a
// rounded rectangle (radius 14) filled with the theme's `cardFill` and bordered inside by a
// 0.5-point line of `cardStroke`. With a title, the first row shows it (12 points, semibold,
// `secondary`, one line), then a spacer and the trailing view.
//
//   auto* card = new Card(tr("layout.title"));
//   card->addContent(new MetricRow(tr("layout.name"), nameField));
class Card final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    explicit Card(std::optional<QString> title = std::nullopt, QWidget* parent = nullptr);

    // Appends a view, or a layout, below what the card holds; the card takes ownership.
    void addContent(QWidget* content);
    void addContent(QLayout* content);

    // Shows `trailing` at the end of the title row, replacing (and deleting) the one before.
    // REQUIRES: the card has a title; without one the view is deleted and nothing is shown.
    void setTrailing(QWidget* trailing);

    // The title label; nullptr for a card without a title.
    [[nodiscard]] ThemeLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_stack;
    QHBoxLayout* m_titleRow = nullptr;
    ThemeLabel* m_title = nullptr;
    QWidget* m_trailing = nullptr;
};

// Fills and strokes a card's rounded rectangle (shared by Card and the panel's group): `rect`
// filled with `fill`, and a `strokeWidth` line of `stroke` drawn just inside its edge.
void paintRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                     const QColor& stroke, double strokeWidth);

}  // namespace orvane
