// ActionEditor.cpp: the kind picker, the kind's part, and the preview.
#include "app/editors/ActionEditor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/components/Card.h"
#include "app/components/LayoutThumbnail.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/Segmented.h"
#include "app/editors/NoteSlot.h"
#include "app/editors/PlacementDrawing.h"
#include "app/editors/PlacementEditor.h"
#include "app/editors/PreviewNote.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Edits one action through a binding, with parts that depend on the action's kind, and previews
// the result. Edits leave through the binding or the kind callback, and refresh() brings the
// stored state back into the widgets. When the bound action's kind differs from the one shown,
// refresh() has the parts of both cards replaced before it updates them. The pointers to those
// parts are null for the kinds that lack them, and refresh() relies on this to choose what to
// update.
constexpr std::array<DisplayDirection, 2> directions{DisplayDirection::next,
                                                     DisplayDirection::previous};

// The position in allActionKinds is also the picker's option index, as the labels are added in
// that order. A kind missing from the array would give its size, one past the last option.
int indexOf(ActionKind kind) {
    return static_cast<int>(std::ranges::find(allActionKinds, kind) - allActionKinds.begin());
}

// A holder's content, removed at once and deleted once the event that replaced it is over (a
// press inside the old content may be what replaces it). It says nothing more as it goes: a
// field losing focus would otherwise store its typing into the action that replaced it.
void clear(QWidget* holder) {
    // Blocking signals does not reach children, so each descendant is silenced too, and before
    // hide(), which can already move the focus. Losing its parent also takes the child out of the
    // holder's layout, so the new part does not share the space with it until the deferred
    // deletion.
    for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->blockSignals(true);
        for (QObject* descendant : child->findChildren<QObject*>()) {
            descendant->blockSignals(true);
        }
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
}

// The direction picker's option for an action; `next` for actions of other kinds.
int directionIndex(const WindowAction& action) {
    // The index counts in `directions`, so `previous` gives 1; the picker's labels in buildKind()
    // must keep the same order.
    const auto* move = std::get_if<WindowAction::MoveToDisplay>(&action.value);
    const DisplayDirection direction = move ? move->direction : DisplayDirection::next;
    return static_cast<int>(std::ranges::find(directions, direction) - directions.begin());
}

// The cast is unchecked: it holds only for widgets made by newHolder(), whose layout is a
// QVBoxLayout.
QVBoxLayout* stackOf(QWidget* holder) {
    return static_cast<QVBoxLayout*>(holder->layout());
}

QWidget* newHolder() {
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    return holder;
}

}  // namespace

// The binding is read during construction, so its getter must work by then. `m_kind` is
// initialised from `m_action`, which therefore has to stay declared before it.
ActionEditor::ActionEditor(Binding<WindowAction> action, LayoutStore& store, AppState& state,
                           std::function<void(ActionKind)> changeKind, QWidget* parent)
    : QWidget(parent),
      m_action(std::move(action)),
      m_store(store),
      m_state(state),
      m_changeKind(std::move(changeKind)),
      m_kind(kindOf(m_action.get())),
      m_actionCard(new Card(orvane::tr("action.title"))),
      m_kinds(nullptr),
      m_kindHolder(newHolder()),
      m_previewHolder(newHolder()),
      m_previewCard(new Card(orvane::tr("preview.title"))),
      m_previewNote(new NoteSlot) {
    QStringList labels;
    for (ActionKind kind : allActionKinds) {
        labels << orvane::tr(labelKey(kind));
    }
    // A choice only asks for the kind. The parts and `m_kind` change when refresh() finds the new
    // kind in the bound action.
    m_kinds = new Segmented(labels, indexOf(m_kind), [this](int index) {
        if (index >= 0 && index < static_cast<int>(allActionKinds.size())) {
            m_changeKind(allActionKinds[static_cast<std::size_t>(index)]);
        }
    });
    m_kinds->setAccessibleName(orvane::tr("action.kind"));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(m_actionCard);
    stack->addWidget(m_previewCard);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(m_kinds);
    pickerRow->addStretch(1);
    m_actionCard->addContent(pickerRow);
    m_actionCard->addContent(m_kindHolder);
    m_previewCard->addContent(m_previewHolder);
    m_previewCard->addContent(m_previewNote);
    // Built directly because `m_kind` already equals the action's kind, so refresh() would see no
    // change and build nothing.
    buildKind(m_kind);
    refresh();
}

// The getter holds the action in a local while it copies the placement out through the pointer,
// and gives a default Placement for other kinds. The setter replaces the whole action with a
// `place` one whatever its kind is by then, so a late write from a discarded field would undo a
// change of kind. Both functions capture the editor and must not be called after it is gone.
Binding<Placement> ActionEditor::placementBinding() const {
    return {[this] {
                const WindowAction action = m_action.get();
                const Placement* placement = action.placement();
                return placement ? *placement : Placement{};
            },
            [this](const Placement& placement) { m_action.set(WindowAction::place(placement)); }};
}

// Expects `kind` to be the kind of the bound action, as both callers ensure. The part pointers are
// reset right after the holders are cleared, since the old widgets are only waiting for deletion;
// the switch then sets those that this kind has.
void ActionEditor::buildKind(ActionKind kind) {
    m_kind = kind;
    clear(m_kindHolder);
    clear(m_previewHolder);
    m_placementEditor = nullptr;
    m_directions = nullptr;
    m_drawing = nullptr;
    m_thumbnail = nullptr;
    const WindowAction action = m_action.get();
    switch (kind) {
        case ActionKind::place:
            // The fields and the drawing get separate bindings to the same action, so an edit in
            // either one reaches the other through refresh().
            m_placementEditor = new PlacementEditor(placementBinding(), m_store.spacing(), m_state);
            stackOf(m_kindHolder)->addWidget(m_placementEditor);
            m_drawing = new PlacementDrawing(placementBinding(), m_store, m_state);
            stackOf(m_previewHolder)->addWidget(m_drawing);
            break;
        case ActionKind::moveToDisplay: {
            const int selected = directionIndex(action);
            m_directions =
                new Segmented({orvane::tr("direction.next"), orvane::tr("direction.previous")},
                              selected, [this](int index) {
                                  if (index >= 0 && index < static_cast<int>(directions.size())) {
                                      m_action.set(WindowAction::moveToDisplay(
                                          directions[static_cast<std::size_t>(index)]));
                                  }
                              });
            m_directions->setAccessibleName(orvane::tr("action.direction"));
            stackOf(m_kindHolder)
                ->addWidget(new MetricRow(orvane::tr("action.direction"), m_directions));
            stackOf(m_kindHolder)->addWidget(new Note(orvane::tr("action.moveToDisplay.detail")));
            break;
        }
        case ActionKind::center:
            stackOf(m_kindHolder)->addWidget(new Note(orvane::tr("action.center.detail")));
            break;
    }
    // `place` has its drawing already; the other kinds are previewed by a thumbnail of the whole
    // action.
    if (kind != ActionKind::place) {
        m_thumbnail =
            new LayoutThumbnail({action, m_state.displays(), m_store.spacing(), 8, false});
        m_thumbnail->setFixedHeight(180);
        m_thumbnail->setMaximumWidth(360);
        // The row takes the full width and its layout centres a thumbnail that has reached its
        // maximum: in a row 500 wide, 360 leaves 70 on each side.
        auto* row = new QWidget;
        auto* centred = new QHBoxLayout(row);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(m_thumbnail);
        stackOf(m_previewHolder)->addWidget(row);
    }
}

void ActionEditor::orderTabs() {
    // The new part joined the end of the window's focus chain; Tab reaches it right after the
    // kind picker, as it did the part before.
    std::vector<QWidget*> part;
    // The focus chain is a ring, so the walk ends when it is back at the picker. The widgets are
    // collected first because setTabOrder() rearranges the chain being walked.
    for (QWidget* w = m_kinds->nextInFocusChain(); w != m_kinds; w = w->nextInFocusChain()) {
        if (m_kindHolder->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) {
            part.push_back(w);
        }
    }
    // Each widget is linked after the one before it: for a part of a and b, picker to a, then a to
    // b. An empty part, such as a lone note, changes nothing.
    QWidget* previous = m_kinds;
    for (QWidget* w : part) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void ActionEditor::refresh() {
    const WindowAction action = m_action.get();
    const ActionKind kind = kindOf(action);
    // This comes before any part is touched, so that the checks below see the pointers of the
    // current kind.
    if (kind != m_kind) {
        buildKind(kind);
        orderTabs();
    }
    m_kinds->setSelection(indexOf(kind));
    const std::vector<Display>& displays = m_state.displays();
    const Spacing spacing = m_store.spacing();
    if (m_placementEditor) {
        m_placementEditor->refresh(spacing);
    }
    // The drawing was given the store and the state themselves, so it needs no spacing passed in.
    if (m_drawing) {
        m_drawing->refresh();
    }
    if (m_directions) {
        m_directions->setSelection(directionIndex(action));
    }
    if (m_thumbnail) {
        m_thumbnail->setDrawing({action, displays, spacing, 8, false});
    }
    // The note lies inside this card, so without a main display it is hidden along with the
    // preview, though its content is still updated.
    m_previewCard->setVisible(main(displays).has_value());
    m_previewNote->show(orvane::previewNote(action, displays, spacing));
}

}  // namespace orvane
