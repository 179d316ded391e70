// SidebarLayoutRow.cpp: drawing, dragging, dropping, the context menu and the accessible actions
// of a sidebar row.
#include "app/mainwindow/SidebarLayoutRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/components/LayoutThumbnail.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/logic/LayoutStore.h"
#include "app/mainwindow/SidebarPageRow.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

constexpr int paddingX = 8;
constexpr int paddingY = 6;
constexpr QSize thumbnailSize{30, 18};
constexpr int spacing = 8;

QFont nameFont(bool selected) {
    return systemFont(13, selected ? QFont::DemiBold : QFont::Normal);
}

QFont keysFont() {
    return systemFont(11, QFont::Medium);
}

// Serves both as the menu's title and as the name of the accessible action, so doAction() can
// recognize a move by comparing with it.
QString moveTitle(int offset) {
    return orvane::tr(offset < 0 ? "layout.moveUp" : "layout.moveDown");
}

// The row as assistive technologies see it: a button that also offers the context menu's moves,
// named with their titles.
class RowAccessible final : public QAccessibleWidget {
public:
    explicit RowAccessible(SidebarLayoutRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

    [[nodiscard]] QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        names << pressAction();
        // Only moves possible now are offered: of three layouts, the first gets "down", the middle
        // one both and the last "up".
        for (const int offset : {-1, 1}) {
            if (row()->canMove(offset)) {
                names << moveTitle(offset);
            }
        }
        return names;
    }

    [[nodiscard]] QString localizedActionName(const QString& name) const override {
        // The names of the moves are translated titles already and are returned as they are.
        return name == pressAction() ? QAccessibleWidget::localizedActionName(name) : name;
    }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // Goes through the button's clicked signal, so it selects the layout just as the mouse
            // does.
            row()->click();
            return;
        }
        for (const int offset : {-1, 1}) {
            // Checked again because the library may have changed since the names were listed. The
            // return after the move matters: the row may be gone by then.
            if (name == moveTitle(offset) && row()->canMove(offset)) {
                row()->move(offset);
                return;
            }
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a SidebarLayoutRow.
    [[nodiscard]] SidebarLayoutRow* row() const { return static_cast<SidebarLayoutRow*>(widget()); }
};

// Qt asks installed factories for an interface by class name. Null for other classes leaves them
// to the remaining factories and to Qt's own.
QAccessibleInterface* accessibleRow(const QString& className, QObject* object) {
    if (className == QLatin1StringView(SidebarLayoutRow::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new RowAccessible(static_cast<SidebarLayoutRow*>(object));
    }
    return nullptr;
}

}  // namespace

// The row keeps its own copy of the layout, while name, position and spacing are asked of the
// store when needed. A changed layout therefore reaches the screen through a new row, not through
// an update of this one.
SidebarLayoutRow::SidebarLayoutRow(WindowLayout layout, LayoutStore& store,
                                   std::vector<Display> displays, bool isSelected,
                                   std::function<void()> select, QWidget* parent)
    : QAbstractButton(parent),
      m_layout(std::move(layout)),
      m_store(store),
      m_displays(std::move(displays)),
      m_isSelected(isSelected) {
    setAcceptDrops(true);
    setCheckable(false);
    // Reached with the Tab key, but a click does not take the focus away from where it is.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(shownName());
    // Registered with the first row, for every row.
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(accessibleRow), true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [select = std::move(select)] { select(); });
}

QString SidebarLayoutRow::shownName() const {
    return QString::fromStdString(m_store.name(m_layout));
}

std::optional<QString> SidebarLayoutRow::shownKeys() const {
    if (!m_layout.keys) {
        return std::nullopt;
    }
    return KeyNames::name(*m_layout.keys);
}

// Looks the layout up by id on every call, since its position may have changed since the row was
// made. None when the library no longer contains it.
std::optional<std::size_t> SidebarLayoutRow::place() const {
    const auto& layouts = m_store.layouts();
    const auto it = std::find_if(layouts.begin(), layouts.end(),
                                 [&](const WindowLayout& l) { return l.id == m_layout.id; });
    if (it == layouts.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - layouts.begin());
}

bool SidebarLayoutRow::drop(const QString& text) {
    const std::optional<Uuid> dragged = Uuid::parse(text.trimmed().toStdString());
    // Any text can be dropped here, so it must parse as an id, differ from this row's own and
    // belong to a layout in the store. The parse is tested first because the other two tests read
    // its result.
    if (!dragged || *dragged == m_layout.id || !m_store.layout(*dragged)) {
        return false;
    }
    m_store.move(*dragged, m_layout.id);
    return true;
}

bool SidebarLayoutRow::canMove(int offset) const {
    const std::optional<std::size_t> index = place();
    if (!index) {
        return false;
    }
    // Signed, so that moving the first row up gives 0 - 1 = -1 and fails the test; an unsigned
    // index would wrap round to a huge number.
    const auto target = static_cast<std::ptrdiff_t>(*index) + offset;
    return target >= 0 && target < static_cast<std::ptrdiff_t>(m_store.layouts().size());
}

void SidebarLayoutRow::move(int offset) {
    // The move may rebuild the sidebar and delete this row: nothing of it is used afterwards.
    const Uuid id = m_layout.id;
    m_store.move(id, offset);
}

// The caller owns the menu, which has no parent. Its items hold the store and the id instead of
// the row, so they still work if a rebuild deletes the row while the menu is open.
QMenu* SidebarLayoutRow::contextMenu() {
    auto* menu = new QMenu;
    for (const int offset : {-1, 1}) {
        QAction* item = menu->addAction(
            moveTitle(offset), menu,
            [&store = m_store, id = m_layout.id, offset] { store.move(id, offset); });
        item->setEnabled(canMove(offset));
    }
    return menu;
}

// Measures the selected font whether or not the row is selected, so selecting does not change the
// height. A text height of 16 gives max(16, 18) + 2 × 6 = 30. Static, because the sidebar needs it
// before any row exists.
int SidebarLayoutRow::rowHeight() {
    const int text = std::max(QFontMetrics(nameFont(true)).height(), thumbnailSize.height());
    return text + 2 * paddingY;
}

QSize SidebarLayoutRow::sizeHint() const {
    return {200, rowHeight()};
}

QSize SidebarLayoutRow::minimumSizeHint() const {
    // Thumbnail and padding alone, 30 + 2 × 8 = 46 wide; the texts may shrink away entirely.
    return {thumbnailSize.width() + 2 * paddingX, sizeHint().height()};
}

RowTexts SidebarLayoutRow::shownTexts() const {
    // The text starts at 8 + 30 + 8 = 46. In a row 220 wide this leaves 220 - 8 - 46 = 166 for the
    // name, the keys and the gap between them.
    const double left = paddingX + thumbnailSize.width() + spacing;
    return RowTexts::fitted(shownName(), nameFont(m_isSelected), shownKeys().value_or(QString()),
                            keysFont(), width() - paddingX - left, spacing);
}

void SidebarLayoutRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSidebarRowBox(painter, *this, m_isSelected);
    // Centred vertically: a height of 30 puts it at (30 - 18) / 2 = 6.
    const QRectF thumbnail(paddingX, (height() - thumbnailSize.height()) / 2.0,
                           thumbnailSize.width(), thumbnailSize.height());
    ThumbnailDrawing{m_layout.action, m_displays, m_store.spacing(), 3, m_isSelected}.paint(
        painter, thumbnail, palette());

    const QColor primary = m_isSelected ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    const double right = width() - paddingX;
    // The right edge of a QRectF is x plus width, here 38, so this gives the same 46 that
    // shownTexts() counts with. The two must stay equal or the fitted texts no longer match the
    // space drawn into.
    const double left = thumbnail.right() + spacing;
    const RowTexts texts = shownTexts();
    if (!texts.keys.isEmpty()) {
        QColor colour =
            m_isSelected ? QColor(255, 255, 255, 217) : Theme::secondary().resolved(palette());
        painter.setFont(keysFont());
        painter.setPen(colour);
        const double keysWidth = QFontMetricsF(keysFont()).horizontalAdvance(texts.keys);
        painter.drawText(QRectF(right - keysWidth, 0, keysWidth, height()),
                         Qt::AlignVCenter | Qt::AlignRight, texts.keys);
    }
    painter.setFont(nameFont(m_isSelected));
    painter.setPen(primary);
    // This rectangle reaches to the right edge, across the keys. What keeps the two apart is the
    // fitting in shownTexts(), not the drawing.
    painter.drawText(QRectF(left, 0, std::max(0.0, right - left), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, texts.name);

    // Painted last, so that the drop mark lies over everything else at the row's top edge.
    if (m_isTargeted) {
        QPainterPath mark;
        mark.addRoundedRect(QRectF(6, 0, width() - 12, 2), 1, 1);
        painter.fillPath(mark, Theme::accent().resolved(palette()));
    }
}

void SidebarLayoutRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Remembered as the possible start of a drag; the press still goes to the button, so a
        // release without a drag is a click.
        m_pressedAt = event->position().toPoint();
    }
    QAbstractButton::mousePressEvent(event);
}

void SidebarLayoutRow::mouseMoveEvent(QMouseEvent* event) {
    // Stays an ordinary button until the pointer has moved far enough with the left button held.
    // With a distance of 10, a move by (6, 3) counts 9 and does nothing, while (6, 4) starts the
    // drag.
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - *m_pressedAt).manhattanLength() <
            QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // One press starts one drag at most. The button is also released, so that letting go does not
    // count as a click and select the layout.
    m_pressedAt.reset();
    setDown(false);
    auto* payload = new QMimeData;
    // The id as text is what drop() of the receiving row parses.
    payload->setText(QString::fromStdString(m_layout.id.string()));
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->setPixmap(grab());
    // Keeps the picture under the pointer at the point where the row was grabbed.
    drag->setHotSpot(event->position().toPoint());
    // The drop moves the layout; the sidebar rebuilds its rows, this one included, only once
    // the drag has returned.
    if (m_onDragging) {
        m_onDragging(true);
    }
    // Runs an event loop of its own until the drop, in which posted rebuilds can come due. The
    // callback must therefore be told before this call, and again after it.
    drag->exec(Qt::MoveAction);
    if (m_onDragging) {
        m_onDragging(false);
    }
}

void SidebarLayoutRow::dragEnterEvent(QDragEnterEvent* event) {
    // Shows the mark for any text; whether it names a layout is decided by drop().
    if (event->mimeData()->hasText()) {
        setTargeted(true);
        event->acceptProposedAction();
    }
}

void SidebarLayoutRow::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void SidebarLayoutRow::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the mark is taken away here, accepted or not.
    setTargeted(false);
    if (drop(event->mimeData()->text())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void SidebarLayoutRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = contextMenu();
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SidebarLayoutRow::setTargeted(bool targeted) {
    // Repaints only on a real change.
    if (m_isTargeted != targeted) {
        m_isTargeted = targeted;
        update();
    }
}

}  // namespace orvane
