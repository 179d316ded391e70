// RowList.cpp: placing the rows by their heights and making those near the scroll area's view.
#include "app/components/RowList.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace orvane {

namespace {

// How far beyond the view rows are made ahead, and the most any view shows: a screen's height.
int screenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 1080;
}

}  // namespace

RowList::RowList(const std::vector<int>& heights, int spacing, MakeRow make, QWidget* parent)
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
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    makeRows(0, screenHeight());
}

std::vector<std::pair<std::size_t, QWidget*>> RowList::madeRows() const {
    std::vector<std::pair<std::size_t, QWidget*>> made;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]) {
            made.emplace_back(i, m_rows[i]);
        }
    }
    return made;
}

QWidget* RowList::row(std::size_t index) {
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

QSize RowList::sizeHint() const {
    return {0, m_tops.back()};
}

QSize RowList::minimumSizeHint() const {
    return sizeHint();
}

bool RowList::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            watchScrollArea();
            break;
        case QEvent::Resize:
            for (std::size_t i = 0; i < m_rows.size(); ++i) {
                if (m_rows[i]) {
                    place(i);
                }
            }
            makeShownRows();
            break;
        case QEvent::Move:
        case QEvent::Show:
            watchScrollArea();
            makeShownRows();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

bool RowList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && m_viewport && watched == m_viewport.get()) {
        makeShownRows();
    }
    return QWidget::eventFilter(watched, event);
}

void RowList::watchScrollArea() {
    QScrollArea* area = nullptr;
    for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget()) {
        area = qobject_cast<QScrollArea*>(up);
    }
    if (area == m_area) {
        return;
    }
    if (m_viewport) {
        m_viewport->removeEventFilter(this);
    }
    if (m_area) {
        disconnect(m_area->verticalScrollBar(), nullptr, this, nullptr);
    }
    m_area = area;
    m_viewport = m_area ? m_area->viewport() : nullptr;
    if (m_area) {
        m_viewport->installEventFilter(this);
        connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &RowList::makeShownRows);
    }
}

void RowList::makeShownRows() {
    if (!m_area) {
        return;
    }
    // What the viewport shows, in the list's coordinates; never more than a screen, whatever
    // height a layout pass gives the viewport meanwhile.
    const QWidget* viewport = m_area->viewport();
    const int top = mapFrom(viewport, QPoint(0, 0)).y();
    makeRows(top, top + std::min(viewport->height(), screenHeight()));
}

void RowList::makeRows(int top, int bottom) {
    const int ahead = screenHeight();
    // From the row that holds top - ahead to the last that starts above bottom + ahead.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end() - 1, top - ahead);
    const std::size_t first =
        after == m_tops.begin() ? 0 : static_cast<std::size_t>(after - m_tops.begin() - 1);
    for (std::size_t i = first; i < m_rows.size() && m_tops[i] < bottom + ahead; ++i) {
        row(i);
    }
}

void RowList::place(std::size_t index) const {
    const int bottom = index + 1 < m_rows.size() ? m_tops[index + 1] - m_spacing : m_tops.back();
    m_rows[index]->setGeometry(0, m_tops[index], width(), bottom - m_tops[index]);
}

}  // namespace orvane
