// Sidebar.cpp: the two groups of the sidebar, rebuilt as the library and the section change.
#include "app/mainwindow/Sidebar.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/components/RowList.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/mainwindow/AddLayoutMenu.h"
#include "app/mainwindow/MainView.h"
#include "app/mainwindow/SidebarLayoutRow.h"
#include "app/mainwindow/SidebarPageRow.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// The label starts without a parent; the layout it is added to provides one.
ThemeLabel* header(const char* key) {
    auto* label =
        new ThemeLabel(orvane::tr(key), systemFont(11, QFont::DemiBold), {Theme::secondary()});
    label->setContentsMargins(8, 0, 8, 0);
    return label;
}

// The sidebar's own background in the theme colour, following light and dark.
class SidebarBackground final : public QWidget {
public:
    SidebarBackground() { setAutoFillBackground(true); }

protected:
    void changeEvent(QEvent* event) override {
        // The palette changes with light and dark, and also when paint() sets its own; the
        // comparison there ends that second round.
        if (event->type() == QEvent::PaletteChange) {
            paint();
        }
        QWidget::changeEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        paint();
        QWidget::showEvent(event);
    }

public:
    void paint() {
        const QColor colour = Theme::sidebar().resolved(palette());
        // Setting a palette sends another PaletteChange, which leads back here. Writing only a
        // colour that differs keeps the two from calling each other endlessly.
        if (palette().color(QPalette::Window) != colour) {
            QPalette own = palette();
            own.setColor(QPalette::Window, colour);
            setPalette(own);
        }
    }
};

}  // namespace

// Every signal goes through m_rebuild, so several changes in one turn of the event loop cost one
// rebuild. The last line builds directly instead, so that the rows exist as soon as the
// constructor returns.
Sidebar::Sidebar(LayoutStore& store, AppState& state, QWidget* parent)
    : QScrollArea(parent), m_store(store), m_state(state), m_rebuild(this, [this] { rebuild(); }) {
    // Of the 240, the content's padding of 10 on either side leaves 220 for a row, less whatever a
    // vertical scroll bar takes. The content follows the viewport's width, so no horizontal bar is
    // needed.
    setFixedWidth(240);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (auto changed : {&LayoutStore::layoutsChanged, &LayoutStore::nameDraftChanged,
                         &LayoutStore::spacingChanged}) {
        connect(&store, changed, this, [this] { m_rebuild.request(); });
    }
    connect(&state, &AppState::sectionChanged, this, [this] { m_rebuild.request(); });
    connect(&state, &AppState::displaysChanged, this, [this] { m_rebuild.request(); });
    connect(&Language::shared(), &Language::stringsChanged, this, [this] { m_rebuild.request(); });
    rebuild();
}

// Builds a complete new content widget and swaps it in at the end. Row pointers handed out earlier
// are invalid after that swap; `rebuilt` tells when to fetch new ones.
void Sidebar::rebuild() {
    // The dragged row is still inside its own mouse handler while the drag's event loop runs, and
    // rebuilding would delete it there. The request is only noted and made again when the drag
    // ends.
    if (m_dragging) {
        m_rebuildAfterDrag = true;
        return;
    }
    const MainSection shown = MainView::section(m_store, m_state);
    // Keeps the scroll position across the rebuild.
    const int scrolled = verticalScrollBar() ? verticalScrollBar()->value() : 0;

    auto* content = new SidebarBackground;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(2);

    auto* layoutsHeader = new QHBoxLayout;
    layoutsHeader->setContentsMargins(0, 0, 0, 0);
    layoutsHeader->addWidget(header("nav.layouts"), 1, Qt::AlignVCenter);
    m_addMenu = new AddLayoutMenu(m_store, m_state);
    layoutsHeader->addWidget(m_addMenu, 0, Qt::AlignVCenter);
    // Joining the layout installed on `content` is what makes the header and the add menu children
    // of that widget, so they are deleted with it.
    stack->addLayout(layoutsHeader);

    // The rows are made as they come into view: a library of any size shows at once.
    const std::size_t count = m_store.layouts().size();
    // Rows that are not made yet need a height too. It is the same for all of them: three layouts
    // give three equal entries.
    const std::vector<int> heights(count, SidebarLayoutRow::rowHeight());
    // Runs later, whenever a row is first needed, so it reads the store afresh. `shown` is the
    // section at the time of the rebuild; a change of section brings a new rebuild and with it new
    // rows.
    m_layoutList = new RowList(heights, stack->spacing(), [this, shown](std::size_t index) {
        const auto& layouts = m_store.layouts();
        // The library may have changed since the rebuild it asked for: that rebuild follows.
        if (index >= layouts.size()) {
            return new QWidget;
        }
        const WindowLayout& layout = layouts[index];
        // The click keeps the layout's id, not its index, so it still selects the right layout
        // after the order has changed.
        const MainSection section = MainSection::layout(layout.id);
        auto* row = new SidebarLayoutRow(layout, m_store, m_state.displays(), section == shown,
                                         [this, section] { m_state.setSection(section); });
        row->setOnDragging([this](bool dragging) {
            m_dragging = dragging;
            // Clears the note and asks for the rebuild held back. It is posted, not run here,
            // because this call comes from the row's mouse handler, which has yet to return.
            if (!dragging && std::exchange(m_rebuildAfterDrag, false)) {
                m_rebuild.request();
            }
        });
        // Both returns of the lambda must have the same type, and the placeholder above is a plain
        // QWidget.
        return static_cast<QWidget*>(row);
    });
    // The list takes its full height, leaving the scrolling to the sidebar around it.
    m_layoutList->setFixedHeight(m_layoutList->sizeHint().height());
    stack->addWidget(m_layoutList);

    stack->addSpacing(12);
    stack->addWidget(header("nav.application"));
    // These are plain pointers to widgets the old content owns; they are dropped before that
    // content is deleted.
    m_pageRows.clear();
    const struct {
        const char* title;
        const char* symbol;
        MainSection section;
    } pages[] = {{"grid.title", "square.grid.3x3", MainSection::grid()},
                 {"nav.general", "gearshape", MainSection::general()},
                 {"nav.about", "info.circle", MainSection::about()}};
    for (const auto& page : pages) {
        const MainSection section = page.section;
        auto* row = new SidebarPageRow(orvane::tr(page.title), page.symbol, section == shown,
                                       [this, section] { m_state.setSection(section); });
        m_pageRows.push_back(row);
        stack->addWidget(row);
    }
    // Takes up the spare height when the window is taller than the rows, which keeps them at the
    // top.
    stack->addStretch(1);

    content->paint();
    setWidget(content);  // deletes the previous content
    // The scroll bar limits the value to its range, so a list that became shorter ends up at its
    // bottom at most.
    verticalScrollBar()->setValue(scrolled);
    Q_EMIT rebuilt();
}

std::vector<SidebarLayoutRow*> Sidebar::layoutRows() const {
    std::vector<SidebarLayoutRow*> rows;
    if (m_layoutList) {
        for (const auto& [index, row] : m_layoutList->madeRows()) {
            // Skips the plain placeholder widgets made for an index past the end of the library.
            if (auto* layoutRow = qobject_cast<SidebarLayoutRow*>(row)) {
                rows.push_back(layoutRow);
            }
        }
    }
    return rows;
}

SidebarLayoutRow* Sidebar::layoutRow(std::size_t index) const {
    // The bound is the number of rows at the last rebuild, which the store may have left behind
    // since. A placeholder gives null, like an index out of range.
    return m_layoutList && index < m_layoutList->count()
               ? qobject_cast<SidebarLayoutRow*>(m_layoutList->row(index))
               : nullptr;
}

}  // namespace orvane
