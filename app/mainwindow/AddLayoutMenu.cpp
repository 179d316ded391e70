// AddLayoutMenu.cpp: the template menu and what choosing a template does.
#include "app/mainwindow/AddLayoutMenu.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/logic/ActionKind.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"

namespace orvane {

// Builds the menu of layout templates and turns a chosen one into a stored layout. The constructor
// fills the menu once, first from the placement catalogue and then from the fixed templates, and
// both kinds of entry end in add(), which creates the layout and points the shared AppState at it.
// The store's file problem decides whether the button is enabled, and painting follows that.
const std::vector<FixedTemplate>& fixedTemplates() {
    static const std::vector<FixedTemplate> templates{
        {textKey("new.place"),
         {WindowAction::place({Length::fraction(0.25), Length::fraction(0), Length::fraction(0.5),
                               Length::fraction(1)}),
          textKey("layout.new")}},
        {textKey("new.center"), {WindowAction::center(), textKey("name.center")}},
        {textKey("new.next"),
         {WindowAction::moveToDisplay(DisplayDirection::next), textKey("name.next")}},
        {textKey("new.previous"),
         {WindowAction::moveToDisplay(DisplayDirection::previous), textKey("name.previous")}},
    };
    return templates;
}

AddLayoutMenu::AddLayoutMenu(LayoutStore& store, AppState& state, QWidget* parent)
    : QToolButton(parent), m_store(store), m_state(state) {
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setToolTip(orvane::tr("layout.new"));
    setAccessibleName(orvane::tr("layout.new"));
    setCursor(Qt::PointingHandCursor);

    auto* menu = new QMenu(this);
    for (const PlacementGroup& group : placements()) {
        QMenu* submenu = menu->addMenu(orvane::tr(group.label));
        for (const PlacementTemplate& entry : group.templates) {
            // The action fires long after this loop has ended, so it captures its own copy of the
            // template.
            const LayoutTemplate layout{entry.action, entry.name};
            submenu->addAction(orvane::tr(entry.label), this, [this, layout] { add(layout); });
        }
    }
    menu->addSeparator();
    for (const FixedTemplate& entry : fixedTemplates()) {
        const LayoutTemplate layout = entry.layout;
        menu->addAction(orvane::tr(entry.labelKey), this, [this, layout] { add(layout); });
    }
    setMenu(menu);
    // The signal tells only of later changes; the direct call below covers a problem that already
    // exists.
    connect(&store, &LayoutStore::fileProblemChanged, this, &AddLayoutMenu::refreshEnabled);
    refreshEnabled();
}

Uuid AddLayoutMenu::add(const LayoutTemplate& layout) {
    const Uuid id = m_store.add(layout.action, orvane::tr(layout.nameKey).toStdString());
    // The layout has to be in the store first, because renaming and section both refer to it by
    // the new id.
    m_state.setRenaming(id);
    m_state.setSection(MainSection::layout(id));
    return id;
}

void AddLayoutMenu::refreshEnabled() {
    const auto& problem = m_store.fileProblem();
    // An Unsaved problem still allows adding; any other kind disables the button.
    setEnabled(!problem ||
               std::holds_alternative<LayoutStore::FileProblem::Unsaved>(problem->value));
}

// The base class is not called, so the disabled look and the focus ring have to be drawn here.
void AddLayoutMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor colour = Theme::secondary().resolved(palette());
    if (!isEnabled()) {
        colour.setAlphaF(0.4f);
    }
    const double side = 12;
    // Centred: at 24 by 20 the symbol's corner is at (6, 4).
    Symbols::paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side),
                   "plus", colour);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        painter.strokePath(ring, Theme::focusRing(palette()));
    }
}

}  // namespace orvane
