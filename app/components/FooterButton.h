// FooterButton.h: the quiet button of the panel's footer, a symbol and a title.
#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

// A plain button showing `symbol` (Symbols) before `title`, at 12 points, medium, in
// `secondary`, padded 6 points horizontally and 4 vertically, on a rounded rectangle filled
// with `cardFill` while the pointer is over it and clear otherwise. Clicking calls `action`.
class FooterButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FooterButton)

public:
    FooterButton(const QString& title, std::string_view symbol, std::function<void()> action,
                 QWidget* parent = nullptr);

    [[nodiscard]] const std::string& symbol() const { return m_symbol; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string m_symbol;
    bool m_hovered = false;
};

}  // namespace orvane
