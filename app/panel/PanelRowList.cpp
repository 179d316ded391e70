// PanelRowList.cpp: placing the rows by their heights and making those near the viewport.
#include "app/panel/PanelRowList.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace orvane {

namespace {

// How far beyond the viewport rows are made ahead: a screen's height.
int screenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 1080;
}

}  // namespace

PanelRowList::PanelRowList(const std::vector<int>& heights, int spacing, MakeRow make,
                           QWidget* parent)
    : QWidget(parent),
      m_rows(heights.size(), nullptr),
      m_make(std::move(make)),
      m_spacing(spacing) {
    m_tops.reserve(heights.size() + 1);
    int top = 0;
    for (const int height : heights) {
        m_tops.push_back(top);
        top += height + spacing;
    }
    m_tops.push_back(heights.empty() ? 0 : top - spacing);
    setFixedHeight(m_tops.back());
    makeRows(0, screenHeight());
}

std::vector<std::pair<std::size_t, QWidget*>> PanelRowList::madeRows() const {
    std::vector<std::pair<std::size_t, QWidget*>> made;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]) {
            made.emplace_back(i, m_rows[i]);
        }
    }
    return made;
}

QWidget* PanelRowList::row(std::size_t index) {
    if (!m_rows[index]) {
        QWidget* made = m_make(index);
        made->setParent(this);
        m_rows[index] = made;
        place(index);
        // After the nearest row made before it: rows made later keep Tab's order.
        for (std::size_t before = index; before-- > 0;) {
            if (m_rows[before]) {
                QWidget::setTabOrder(m_rows[before], made);
                break;
            }
        }
        if (isVisible()) {
            made->show();
        }
    }
    return m_rows[index];
}

QSize PanelRowList::sizeHint() const {
    return {0, m_tops.back()};
}

bool PanelRowList::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentAboutToChange:
            if (parentWidget()) {
                parentWidget()->removeEventFilter(this);
            }
            break;
        case QEvent::ParentChange:
            if (parentWidget()) {
                parentWidget()->installEventFilter(this);
            }
            break;
        case QEvent::Resize:
            for (std::size_t i = 0; i < m_rows.size(); ++i) {
                if (m_rows[i]) {
                    place(i);
                }
            }
            break;
        case QEvent::Move:  // the scroll area scrolls by moving the list
        case QEvent::Show:
            makeShownRows();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

bool PanelRowList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        makeShownRows();
    }
    return QWidget::eventFilter(watched, event);
}

void PanelRowList::makeShownRows() {
    // No viewport shows more than a screen, whatever height a layout pass gives it meanwhile.
    const int top = -y();
    const int shown =
        std::min(parentWidget() ? parentWidget()->height() : height(), screenHeight());
    makeRows(top, top + shown);
}

void PanelRowList::makeRows(int top, int bottom) {
    const int ahead = screenHeight();
    // The first row that ends below top - ahead, up to the last that starts above bottom + ahead.
    const auto from = std::upper_bound(m_tops.begin(), m_tops.end() - 1, top - ahead);
    std::size_t first =
        from == m_tops.begin() ? 0 : static_cast<std::size_t>(from - m_tops.begin() - 1);
    for (std::size_t i = first; i < m_rows.size() && m_tops[i] < bottom + ahead; ++i) {
        row(i);
    }
}

void PanelRowList::place(std::size_t index) const {
    m_rows[index]->setGeometry(
        0, m_tops[index], width(),
        m_tops[index + 1] - m_tops[index] - (index + 1 < m_rows.size() ? m_spacing : 0));
}

}  // namespace orvane
