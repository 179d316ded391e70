// LayoutEditorTest.cpp: the layout page against a real store on the fakes: name drafts, the
// shortcut and its conflicts, the action and its kinds, the placement fields, capture, drawing,
// the preview, duplicate and delete, and the file's problems.
#include "app/editors/LayoutEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "app/canvas/GridCanvas.h"
#include "app/components/Card.h"
#include "app/components/KeyRecorder.h"
#include "app/components/LayoutThumbnail.h"
#include "app/components/Note.h"
#include "app/components/Segmented.h"
#include "app/components/Theme.h"
#include "app/editors/ActionEditor.h"
#include "app/editors/LengthField.h"
#include "app/editors/NameField.h"
#include "app/editors/NoteSlot.h"
#include "app/editors/PlacementDrawing.h"
#include "app/editors/PlacementEditor.h"
#include "app/logic/AppState.h"
#include "app/tests/QtTesting.h"
#include "app/tests/StoreFixture.h"
#include "app/texts/KeyNames.h"

namespace orvane {
namespace {

using Modifiers = KeyCombination::Modifiers;
using Operation = test::MemoryLayoutRepository::Operation;
using test::q;

// A display of 1440 × 900 with a 25-point bar at the top: usable 1440 × 875.
const Display mainDisplay{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};

// Builds a placement whose four lengths are all shares of the usable area: fractions(0, 0, 0.5, 1)
// is the left half, 720 × 875 on mainDisplay.
Placement fractions(double x, double y, double width, double height) {
    return {Length::fraction(x), Length::fraction(y), Length::fraction(width),
            Length::fraction(height)};
}

// Each test opens a page on a layout, acts on its widgets or on the store, and then compares the
// store, the fake file and the widgets. The editor refers to the store and the state, so it is
// declared last and destroyed first.
class LayoutEditorTest : public test::InEnglish {
public:
    LayoutEditorTest() {
        // The displays are in place before AppState is built on the reader. A test that changes
        // them later has to call refreshDisplays() for the page to follow.
        reader.setDisplays({mainDisplay});
        state = std::make_unique<AppState>(reader);
        id = store().layouts().at(0).id;  // the initial left half, ⌃⌥←
    }

    LayoutStore& store() { return fixture.store(); }
    // The first layout as the file holds it.
    WindowLayout stored() const { return fixture.repository.stored()->layouts.at(0); }

    // A fresh editor of `layout`, shown in its own window.
    LayoutEditor& open(const Uuid& layout) {
        // The new editor is built before the assignment destroys the old one, so for a moment two
        // pages exist. Reset `editor` first where the old page must be gone before the new one
        // opens.
        editor = std::make_unique<LayoutEditor>(layout, store(), *state);
        editor->resize(520, 900);
        editor->show();
        return *editor;
    }

    // Returns a copy, so fetch it again after a change. The layout must exist, since the optional
    // is dereferenced unchecked.
    WindowLayout current(const Uuid& layout) { return *store().layout(layout); }
    ActionEditor& action() { return *editor->actionEditor(); }
    // Fields 0 to 3 are x, y, width and height. They are looked up through the editor on each call
    // because a change of kind replaces the placement editor, which would leave a kept reference
    // dangling.
    LengthField& field(std::size_t i) { return *action().placementEditor()->fields().at(i); }

    test::StoreFixture fixture;
    test::ScriptedWindowReader reader;
    std::unique_ptr<AppState> state;
    Uuid id;
    std::unique_ptr<LayoutEditor> editor;
};

// ---- the name ----

TEST_F(LayoutEditorTest, ANameIsADraftUntilEditingEnds) {
    const std::string before = current(id).name;
    struct Case {
        const char* how;
        std::function<void(LayoutEditorTest&)> end;
    };
    // Each way of ending the edit has to save the draft, including the destruction of the page
    // with the text still in its field.
    const Case cases[] = {
        {"Return",
         [](LayoutEditorTest& t) { QTest::keyClick(t.editor->nameField(), Qt::Key_Return); }},
        {"losing focus", [](LayoutEditorTest& t) { t.editor->nameField()->clearFocus(); }},
        {"leaving the page", [](LayoutEditorTest& t) { t.editor.reset(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open(id);
        NameField* name = editor->nameField();
        // A widget gets the keyboard focus only in the active window; without this, clearFocus()
        // would have no focus to take away and would not end the edit.
        QApplication::setActiveWindow(editor.get());
        name->setFocus();
        name->selectAll();
        // The counter gives every round a new name. Typing the same name again would match the
        // stored one and leave no draft to check.
        const std::string typed = "Left " + std::to_string(++n);
        QTest::keyClicks(name, q(typed.c_str()));
        ASSERT_TRUE(store().nameDraft().has_value());
        EXPECT_EQ(store().nameDraft()->name, typed);
        EXPECT_NE(current(id).name, typed);  // the library holds the stored name meanwhile
        EXPECT_EQ(name->text(), q(typed.c_str()));
        c.end(*this);
        EXPECT_FALSE(store().nameDraft().has_value());
        EXPECT_EQ(current(id).name, typed);
        // The draft has to reach the file as well, not just the library in memory.
        EXPECT_EQ(fixture.repository.stored()->layouts.at(0).name, typed);
    }
    EXPECT_NE(before, current(id).name);
}

TEST_F(LayoutEditorTest, TypingTheStoredNameBackDropsTheDraftAndSavesNothing) {
    open(id);
    const int saves = fixture.repository.saves();
    NameField* name = editor->nameField();
    const QString stored = name->text();
    // The cursor stands at the end of the text, so Backspace removes the last character and typing
    // that character again restores the stored name.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_TRUE(store().nameDraft().has_value());
    QTest::keyClicks(name, stored.right(1));
    EXPECT_FALSE(store().nameDraft().has_value());
    QTest::keyClick(name, Qt::Key_Return);
    // The draft was dropped once the text matched the stored name, so Return finds nothing to save
    // and the count stays the same.
    EXPECT_EQ(fixture.repository.saves(), saves);
}

TEST_F(LayoutEditorTest, ALayoutBeingRenamedOpensWithItsNameFieldFocused) {
    state->setRenaming(id);
    open(id);
    QApplication::setActiveWindow(editor.get());
    // Opening the page uses up the renaming flag, so opening it again later would not take the
    // focus once more.
    EXPECT_FALSE(state->renaming().has_value());
    // The focus may arrive only after events have run, hence the wait instead of a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->nameField()->hasFocus(); }));

    // Another layout's page leaves the flag alone.
    const Uuid other = store().layouts().at(1).id;
    state->setRenaming(other);
    open(id);
    EXPECT_EQ(state->renaming(), other);
}

// ---- the shortcut ----

TEST_F(LayoutEditorTest, RecordedKeysAreStoredAndAClashIsShownAsAnError) {
    // A new layout has no shortcut and comes after the initial ones, so it is the one that loses
    // when two layouts share the same keys.
    const Uuid added = store().add(WindowAction::center(), "Mine");
    open(added);
    QApplication::setActiveWindow(editor.get());
    KeyRecorder* recorder = editor->keyRecorder();
    EXPECT_EQ(editor->conflictNote()->shown(), std::nullopt);

    // ⌃⌥⇧1, as the keyboard sends it: the key of "1" with "!" as its symbol.
    recorder->toggleRecording();
    QKeyEvent one(QEvent::KeyPress, Qt::Key_Exclam,
                  Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 10, 0x21, 0, q("!"));
    // The event goes to the name field, yet the recorder takes it while it is recording.
    QApplication::sendEvent(editor->nameField(), &one);
    const KeyCombination mine{
        18, Modifiers{Modifiers::control(), Modifiers::option(), Modifiers::shift()}};
    EXPECT_EQ(current(added).keys, mine);
    EXPECT_EQ(recorder->keys(), mine);
    EXPECT_EQ(editor->conflictNote()->shown(), std::nullopt);

    // The keys of the first layout, which comes earlier and wins.
    const KeyCombination taken = *current(id).keys;
    // This change goes past the recorder straight to the store, so the note has to follow the
    // store and not only the page's own edits.
    store().update(added, [&](WindowLayout& l) { l.keys = taken; });
    const KeyConflict conflict = KeyConflict::command(KeyCommand::runLayout(id));
    EXPECT_EQ(editor->conflictNote()->shown(), (NoteText{KeyNames::text(conflict, store()), true}));
    EXPECT_TRUE(editor->conflictNote()->shown()->text.contains(q(current(id).name.c_str())));

    // Held by another application.
    fixture.registrar.refuse(mine, KeyRegistrationError::alreadyInUse());
    store().update(added, [&](WindowLayout& l) { l.keys = mine; });
    EXPECT_EQ(editor->conflictNote()->shown(),
              (NoteText{KeyNames::text(KeyConflict::inUse(mine), store()), true}));

    // Cleared: no shortcut, no conflict.
    recorder->clear();
    EXPECT_EQ(current(added).keys, std::nullopt);
    EXPECT_EQ(editor->conflictNote()->shown(), std::nullopt);
}

// ---- the action ----

TEST_F(LayoutEditorTest, KindsSwitchTheCardAndSwitchingBackRestoresThePlacement) {
    // Kept from before the first switch: centring and moving to a display have no placement of
    // their own, so the old one must be remembered across both.
    const Placement left = *current(id).action.placement();
    open(id);
    EXPECT_EQ(action().shownKind(), ActionKind::place);
    EXPECT_NE(action().placementEditor(), nullptr);
    EXPECT_NE(action().drawing(), nullptr);

    struct Case {
        int option;
        ActionKind kind;
        bool thumbnail;
    };
    // The options are 0 for place, 1 for center and 2 for moveToDisplay. Place comes last so that
    // the round ends on the restored placement. Only the other two kinds show a thumbnail in place
    // of the fields.
    for (const Case c :
         {Case{1, ActionKind::center, true}, Case{2, ActionKind::moveToDisplay, true},
          Case{0, ActionKind::place, false}}) {
        SCOPED_TRACE(c.option);
        QTest::mouseClick(action().kindPicker(), Qt::LeftButton, {},
                          action().kindPicker()->optionRect(c.option).center().toPoint());
        EXPECT_EQ(kindOf(current(id).action), c.kind);
        EXPECT_EQ(action().shownKind(), c.kind);
        EXPECT_EQ(action().kindPicker()->selection(), c.option);
        EXPECT_EQ(action().thumbnail() != nullptr, c.thumbnail);
        EXPECT_EQ(action().placementEditor() != nullptr, !c.thumbnail);
    }
    EXPECT_EQ(*current(id).action.placement(), left);
}

TEST_F(LayoutEditorTest, TypingLeftInAFieldDoesNotUndoAKindSwitch) {
    open(id);
    QApplication::setActiveWindow(editor.get());
    // The pending text belongs to a field that the switch is about to remove. A field commits when
    // it loses focus, and a commit this late must not write a placement over the new action.
    QLineEdit* x = field(0).edit();
    x->setFocus();
    QTest::keyClicks(x, q("5"));  // typed, not committed
    ASSERT_TRUE(x->hasFocus());
    // The picker takes no focus on a click: the field loses it only as it goes.
    QTest::mouseClick(action().kindPicker(), Qt::LeftButton, {},
                      action().kindPicker()->optionRect(1).center().toPoint());
    // Pending events run before the action is read, so a late commit would show up here.
    QApplication::processEvents();
    EXPECT_EQ(current(id).action, WindowAction::center());
    EXPECT_EQ(action().shownKind(), ActionKind::center);
}

TEST_F(LayoutEditorTest, TheDirectionPickerStoresTheDirection) {
    // The direction picker is there only for this kind of action, so the layout is switched before
    // the page opens. Option 0 is next and option 1 is previous.
    store().update(id, [](WindowLayout& l) {
        l.action = WindowAction::moveToDisplay(DisplayDirection::next);
    });
    open(id);
    Segmented* picker = action().directionPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selection(), 0);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->optionRect(1).center().toPoint());
    EXPECT_EQ(current(id).action, WindowAction::moveToDisplay(DisplayDirection::previous));
    EXPECT_EQ(picker->selection(), 1);
}

TEST_F(LayoutEditorTest, ThePreviewNoteExplainsOrFlagsWhatPlanningGives) {
    struct Case {
        const char* what;
        WindowAction action;
        Spacing spacing;
        std::optional<NoteText> note;
    };
    // The half is 0.5 × 1440 = 720 points wide. In the last case 0.01 × 1440 gives 14.4 points,
    // which a spacing of 20 leaves no room for; only that note is marked as an error.
    const Case cases[] = {
        {"a half: its size", WindowAction::place(fractions(0, 0, 0.5, 1)), Spacing{},
         NoteText{q("720 × 875 of 1440 × 875"), false}},
        {"centring: nothing to say", WindowAction::center(), Spacing{}, std::nullopt},
        {"one display: explained", WindowAction::moveToDisplay(DisplayDirection::next), Spacing{},
         NoteText{orvane::tr("outcome.noOtherDisplay"), false}},
        {"no room: flagged", WindowAction::place(fractions(0, 0, 0.01, 1)), Spacing{20, true},
         NoteText{orvane::tr("outcome.spacingDoesNotFit"), true}},
    };
    open(id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spacing belongs to the whole store and outlasts a round, so every case sets its own.
        store().setSpacing(c.spacing);
        store().update(id, [&](WindowLayout& l) { l.action = c.action; });
        EXPECT_EQ(action().previewNote()->shown(), c.note);
        if (c.note) {
            EXPECT_EQ(action().previewNote()->note()->isError(), c.note->isError);
        }
    }
    // The placement that does not fit still shows in the fields.
    EXPECT_EQ(field(2).text(), q("1"));
}

TEST_F(LayoutEditorTest, WithoutDisplaysThereIsNoPreviewCard) {
    open(id);
    EXPECT_TRUE(action().previewCard()->isVisible());
    reader.setDisplays({});
    // Changing the reader alone is not enough; the page learns of the missing display through the
    // state.
    state->refreshDisplays();
    EXPECT_FALSE(action().previewCard()->isVisible());
    // The switch of kind happens with no display present, so the card must stay hidden when the
    // page is updated too.
    store().update(id, [](WindowLayout& l) { l.action = WindowAction::center(); });
    EXPECT_FALSE(action().previewCard()->isVisible());
}

// ---- the placement ----

TEST_F(LayoutEditorTest, TypedValuesAndUnitSwitchesGoStraightToTheStore) {
    open(id);
    field(2).commit(q("25"));  // width, percent
    // The number is a percentage while the field is in percent, so 25 is stored as 0.25, in the
    // library and in the file alike.
    EXPECT_EQ(current(id).action.placement()->width, Length::fraction(0.25));
    EXPECT_EQ(stored().action.placement()->width, Length::fraction(0.25));
    field(2).choose(LengthField::Unit::points);
    // Switching the unit keeps the size and converts the number: 0.25 × 1440 = 360 points.
    EXPECT_EQ(current(id).action.placement()->width, Length::points(360));
    EXPECT_EQ(field(2).text(), q("360"));
    field(3).choose(LengthField::Unit::points);  // height along the usable 875
    EXPECT_EQ(current(id).action.placement()->height, Length::points(875));
    // The units are chosen per field: x and y are still fractions after width and height have
    // changed to points.
    EXPECT_EQ(*current(id).action.placement(),
              (Placement{Length::fraction(0), Length::fraction(0), Length::points(360),
                         Length::points(875)}));
}

TEST_F(LayoutEditorTest, ACaptureTakesTheWindowsFrameInTheFieldsUnits) {
    open(id);
    // The units are mixed on purpose, so that the capture has to convert each length according to
    // its own field.
    store().update(id, [](WindowLayout& l) {
        l.action = WindowAction::place(
            {Length::points(0), Length::fraction(0), Length::fraction(0.5), Length::points(100)});
    });
    PlacementEditor& placement = *action().placementEditor();
    const Placement before = *current(id).action.placement();

    reader.setFrontmost(std::nullopt);
    QTest::mouseClick(placement.captureButton(), Qt::LeftButton);
    EXPECT_TRUE(placement.captureFailed());
    EXPECT_EQ(placement.note()->shown(), (NoteText{orvane::tr("window.none"), true}));
    // A failed capture changes nothing but the note.
    EXPECT_EQ(*current(id).action.placement(), before);

    // A window at (100, 125) of 480 × 437.5 on the usable area that starts at y 25.
    reader.addWindow({7, 4242, "xclock", {100, 125, 480, 437.5}});
    placement.capture();
    EXPECT_FALSE(placement.captureFailed());
    EXPECT_EQ(placement.note()->shown(), (NoteText{orvane::tr("placement.detail"), false}));
    // Positions count from the usable area and not from the screen: y is (125 − 25) / 875 =
    // 0.1143. The width is 480 / 1440 = 0.3333, and the height of 437.5 is rounded to 438 whole
    // points.
    EXPECT_EQ(*current(id).action.placement(),
              (Placement{Length::points(100), Length::fraction(0.1143), Length::fraction(0.3333),
                         Length::points(438)}));
    EXPECT_EQ(field(0).text(), q("100"));
    EXPECT_EQ(field(1).text(), q("11.43"));
    EXPECT_EQ(field(2).text(), q("33.33"));
    EXPECT_EQ(field(3).text(), q("438"));

    // captureFailed survives edits of the fields.
    reader.setFrontmost(std::nullopt);
    placement.capture();
    field(0).commit(q("12"));
    // The placement editor is fetched again here, so the flag has to hold whether or not the edit
    // rebuilt the widget.
    EXPECT_TRUE(action().placementEditor()->captureFailed());
}

TEST_F(LayoutEditorTest, ADrawnRegionIsStoredInFractionsWhateverTheFieldsUnits) {
    open(id);
    store().update(id, [](WindowLayout& l) {
        l.action = WindowAction::place(
            {Length::points(10), Length::points(10), Length::points(300), Length::points(200)});
    });
    PlacementDrawing& drawing = *action().drawing();
    const GridRegion region({0, 0}, {1, 3});  // columns 0 to 1, rows 0 to 3 of 6 × 4
    EXPECT_EQ(drawing.label(), std::nullopt);
    // From began() to ended() the region is only shown: the drawing reports its placement, landing
    // frame and label, and the placement reaches the store at the end.
    drawing.began(region);
    EXPECT_EQ(drawing.drawing(), region);
    EXPECT_EQ(drawing.shownPlacement(), store().grid().placement(region));
    // Two of the six columns are 1440 × 2 / 6 = 480 points wide, and all four rows are the full
    // 875. The frame starts at y 25, below the bar.
    EXPECT_EQ(drawing.landing(), (Rect{0, 25, 480, 875}));
    EXPECT_EQ(drawing.label(), q("480 × 875"));
    drawing.ended(region);
    EXPECT_EQ(drawing.drawing(), std::nullopt);
    EXPECT_EQ(drawing.label(), std::nullopt);
    // The fractions are rounded to four decimals, so 2 / 6 is stored as 0.3333. They replace the
    // points of all four fields.
    EXPECT_EQ(*current(id).action.placement(), fractions(0, 0, 0.3333, 1));
    EXPECT_EQ(field(2).text(), q("33.33"));
    // Option 1 of the unit switch is percent, so the width field has left its points.
    EXPECT_EQ(field(2).unitSwitch()->selection(), 1);
}

TEST_F(LayoutEditorTest, DraggingOnThePreviewsGridStoresTheRegion) {
    open(id);
    PlacementDrawing& drawing = *action().drawing();
    GridSurfaceView& surface = drawing.canvas()->surface();
    // The usable 1440 × 875 at most 360 × 200: 329 × 200, cells of 54.8 × 50.
    EXPECT_EQ(surface.size(), QSize(329, 200));
    // Point (10, 10) lies in the first cell. At (100, 190) the pointer is in column 1, as 100 /
    // 54.8 is 1.8, and in row 3, as 190 / 50 is 3.8, which gives the region of columns 0 to 1 and
    // rows 0 to 3.
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(drawing.drawing(), GridRegion({0, 0}));
    // The event is built by hand to say that no button caused the move while the left one is held,
    // which is what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 190), surface.mapToGlobal(QPointF(100, 190)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&surface, &move);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(100, 190));
    EXPECT_EQ(drawing.drawing(), std::nullopt);
    EXPECT_EQ(*current(id).action.placement(), fractions(0, 0, 0.3333, 1));
    // The scene gives the result in the display's own coordinates and not in those of the small
    // surface.
    EXPECT_EQ(surface.scene()->result, (Rect{0, 25, 480, 875}));
}

TEST_F(LayoutEditorTest, TabGoesDownThePageAlsoAfterTheKindChanged) {
    open(id);
    QApplication::setActiveWindow(editor.get());
    // Going to center and back builds the placement fields anew. New widgets join the end of the
    // tab chain, so the page has to put them back between the kind picker and the buttons.
    store().change(id, ActionKind::center);
    store().change(id, ActionKind::place);
    QApplication::processEvents();  // widgets added to a shown page show once events run
    std::vector<QWidget*> expected{editor->nameField(), editor->keyRecorder()};
    expected.push_back(action().kindPicker());
    for (LengthField* f : action().placementEditor()->fields()) {
        expected.push_back(f->edit());
        expected.push_back(f->unitSwitch());
    }
    expected.push_back(action().placementEditor()->captureButton());
    expected.push_back(editor->duplicateButton());
    expected.push_back(editor->deleteButton());
    editor->nameField()->setFocus();
    std::vector<QWidget*> reached;
    // Each round notes the widget that has the focus and then presses Tab. The recorder is listed
    // once but has two stops, its chip and its clear button, so it gets a second Tab.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        // The recorder takes focus on its chip, then on its clear button.
        reached.push_back(focused && focused->parentWidget() == editor->keyRecorder()
                              ? editor->keyRecorder()
                              : focused);
        QTest::keyClick(focused, Qt::Key_Tab);
        if (reached.back() == editor->keyRecorder()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    EXPECT_EQ(reached, expected);
}

// ---- duplicate, delete and the file ----

TEST_F(LayoutEditorTest, DuplicateOpensTheCopyReadyForNaming) {
    open(id);
    const std::size_t count = store().layouts().size();
    QTest::mouseClick(editor->duplicateButton(), Qt::LeftButton);
    ASSERT_EQ(store().layouts().size(), count + 1);
    // The copy is placed right after its original, which is at index 0.
    const WindowLayout copy = store().layouts().at(1);
    EXPECT_EQ(copy.action, current(id).action);
    // The keys are not copied, since two layouts with the same shortcut would conflict.
    EXPECT_EQ(copy.keys, std::nullopt);
    EXPECT_EQ(state->renaming(), copy.id);
    // The state now points at the copy and marks it for renaming, so its page opens with the name
    // field focused.
    EXPECT_EQ(state->section(), MainSection::layout(copy.id));
}

TEST_F(LayoutEditorTest, DeleteAsksWithTheStoredNameAndCancelKeepsTheLayout) {
    open(id);
    // The name is read before the draft is made, because the question has to use the stored name
    // and not the text being typed.
    const QString name = q(current(id).name.c_str());
    editor->nameField()->setText(q("A draft"));
    // setText() does not count as typing for a line edit, so the draft is put into the store
    // directly.
    store().rename(id, "A draft");
    // Cancel comes first, since the layout has to survive that round for the second one to delete
    // it.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
        ASSERT_TRUE(editor->isConfirmingDelete());
        QMessageBox* dialog = editor->confirmation();
        EXPECT_EQ(dialog->text(), orvane::tr("layout.delete.confirm", name));
        QPushButton* answer = nullptr;
        // The answer is found by its translated text, so the order of the buttons in the dialog
        // does not matter.
        for (QAbstractButton* button : dialog->buttons()) {
            if (button->text() == orvane::tr(confirm ? "layout.delete" : "layout.delete.cancel")) {
                answer = qobject_cast<QPushButton*>(button);
            }
        }
        ASSERT_NE(answer, nullptr);
        answer->click();
        EXPECT_FALSE(editor->isConfirmingDelete());
        // Runs pending events, so the layout is looked up only after any work queued by the answer
        // is done.
        QTest::qWait(0);
        EXPECT_EQ(store().layout(id).has_value(), !confirm);
    }
    const LayoutLibrary saved = *fixture.repository.stored();
    EXPECT_FALSE(saved.layouts.empty());
    for (const auto& layout : saved.layouts) {
        EXPECT_NE(layout.id, id);
    }
}

TEST_F(LayoutEditorTest, AnUnusableFileDisablesDuplicateAndDeleteOnly) {
    struct Case {
        const char* what;
        std::function<void(LayoutEditorTest&)> cause;
        bool enabled;
    };
    // A failed save leaves the buttons enabled, and only a file that cannot be read disables them.
    // The order matters: the second case reloads the store and replaces `id`.
    const Case cases[] = {
        {"a failed save",
         [](LayoutEditorTest& t) {
             t.fixture.repository.setFailure(Operation::save, SystemError{ENOSPC, "Disk full"});
             t.store().update(t.id, [](WindowLayout& l) { l.action = WindowAction::center(); });
         },
         true},
        {"an unreadable file",
         [](LayoutEditorTest& t) {
             t.fixture.repository.setFailure(Operation::load, LayoutRepositoryError::unreadable());
             t.store().load();
             // The page needs a layout that exists after the failed load, so a new one is added
             // and `id` is pointed at it.
             t.id = t.store().add(WindowAction::center(), "In memory");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.cause(*this);
        open(id);
        EXPECT_EQ(editor->duplicateButton()->isEnabled(), c.enabled);
        EXPECT_EQ(editor->deleteButton()->isEnabled(), c.enabled);
        // The tooltip is there only while the button is disabled.
        EXPECT_EQ(editor->deleteButton()->toolTip().isEmpty(), c.enabled);
        EXPECT_TRUE(editor->nameField()->isEnabled());
        EXPECT_TRUE(editor->keyRecorder()->isEnabled());
    }
}

TEST_F(LayoutEditorTest, ALanguageSwitchKeepsADraftAndShowsTheNewTexts) {
    open(id);
    store().rename(id, "Medio");
    Language::shared().setCode(q("es"));
    // The switch builds the page's widgets anew, so the field is fetched again; it shows the
    // former draft, which is now the stored name.
    EXPECT_EQ(editor->nameField()->text(), q("Medio"));
    EXPECT_EQ(current(id).name, "Medio");  // the old field saved the draft as it went
    EXPECT_EQ(action().kindPicker()->labels().at(0), orvane::tr("kind.place"));
    EXPECT_EQ(editor->deleteButton()->text(), orvane::tr("layout.delete"));
}

// ---- how it looks ----

// Each kind of action in both languages and both appearances, on the window's background, saved
// to $ORVANE_EDITOR_SCREENSHOTS when set (the build's artifacts/editors/).
TEST_F(LayoutEditorTest, Screenshots) {
    // Without the variable the pages are still built and their background is checked; only the
    // saving is skipped.
    const QString folder = qEnvironmentVariable("ORVANE_EDITOR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
    }
    store().update(id, [](WindowLayout& l) { l.keys.reset(); });
    const Uuid clash = store().add(WindowAction::center(), "Centre");
    // This layout takes the keys of the fourth one, which comes earlier and wins, so the center
    // page is drawn with its conflict note.
    store().update(clash,
                   [&](WindowLayout& l) { l.keys = current(store().layouts().at(3).id).keys; });
    struct Kind {
        const char* name;
        Uuid layout;
        const char* layoutName;
        WindowAction action;
    };
    // Two of the kinds share one layout, so every round sets both the action and the name and does
    // not depend on what the round before left. With two languages and two appearances this makes
    // twelve pictures.
    const Kind kinds[] = {
        {"place", id, "Right Third", WindowAction::place(fractions(0.6667, 0, 0.3333, 1))},
        {"center", clash, "Centre", WindowAction::center()},
        {"moveToDisplay", id, "To the Left Screen",
         WindowAction::moveToDisplay(DisplayDirection::previous)},
    };
    for (const char* language : {"en", "es"}) {
        Language::shared().setCode(q(language));
        for (const bool dark : {false, true}) {
            // The palette is set before the page is built, so its widgets start out with the right
            // colours.
            QApplication::setPalette(Theme::palette(dark));
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(std::string(language) + " " + kind.name);
                store().update(kind.layout, [&](WindowLayout& l) {
                    l.action = kind.action;
                    l.name = kind.layoutName;
                });
                QWidget page;
                page.setAutoFillBackground(true);
                QPalette background = page.palette();
                background.setColor(QPalette::Window, Theme::background().resolved(background));
                page.setPalette(background);
                auto* box = new QVBoxLayout(&page);
                box->setContentsMargins(20, 20, 20, 20);
                // Adding the editor to the box makes it a child of `page`, which deletes it at the
                // end of the round; it is not the fixture's `editor`.
                auto* editorPage = new LayoutEditor(kind.layout, store(), *state);
                box->addWidget(editorPage);
                page.resize(560, 860);
                page.show();
                QApplication::processEvents();
                const QImage image = page.grab().toImage();
                // Pixel (2, 2) lies in the 20-pixel margin, where no widget covers the background.
                EXPECT_EQ(image.pixelColor(2, 2).rgba(),
                          Theme::background().resolved(Theme::palette(dark)).rgba());
                if (!folder.isEmpty()) {
                    // Gives names such as editor-place-en-dark.png, one for each combination, so
                    // no picture overwrites another.
                    const QString file = QStringLiteral("editor-%1-%2-%3.png")
                                             .arg(QLatin1StringView(kind.name), q(language),
                                                  dark ? q("dark") : q("light"));
                    EXPECT_TRUE(image.save(QDir(folder).filePath(file)));
                }
            }
        }
    }
    // The palette belongs to the whole application and would otherwise carry over into the tests
    // that run later.
    QApplication::setPalette(QPalette());
}

}  // namespace
}  // namespace orvane
