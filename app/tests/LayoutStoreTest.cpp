// LayoutStoreTest.cpp: the layout store's editing, saving, file problems and shortcuts.
#include "app/logic/LayoutStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "WindowSystem/FileLayoutRepository.h"
#include "WindowSystem/tests/StorageFixtures.h"
#include "app/logic/InitialLayouts.h"
#include "app/logic/SaveThread.h"
#include "app/tests/Fakes.h"
#include "app/tests/QtTesting.h"

namespace orvane {
namespace {

using Modifiers = KeyCombination::Modifiers;
using FileProblem = LayoutStore::FileProblem;
using Operation = test::MemoryLayoutRepository::Operation;

// The modifiers are fixed, so the code alone tells two shortcuts apart: keys(1) made twice is the
// same combination, and keys(1) and keys(2) never clash.
KeyCombination keys(std::uint16_t code) {
    return {code, Modifiers{Modifiers::control(), Modifiers::option()}};
}

// Each call draws a fresh random id, so two layouts made with the same name are still different
// layouts. Keep the returned value when a test must find the layout again by its id or compare it
// whole.
WindowLayout layoutNamed(const char* name, std::optional<KeyCombination> combination = {}) {
    return {Uuid::random(), name, WindowAction::center(), combination};
}

// Only the layouts are filled in; spacing, grid and the three command shortcuts keep the defaults
// of LayoutLibrary. A test that needs other settings sets them on the result before storing it.
LayoutLibrary libraryOf(std::vector<WindowLayout> layouts) {
    LayoutLibrary library;
    library.layouts = std::move(layouts);
    return library;
}

// The order is kept, so comparing two results checks the order of the layouts as well as their
// names, while the ids and actions stay out of the comparison.
std::vector<std::string> namesOf(const std::vector<WindowLayout>& layouts) {
    std::vector<std::string> names;
    for (const auto& layout : layouts) {
        names.push_back(layout.name);
    }
    return names;
}

// Counts every change signal of a store by name.
class SignalCounter {
public:
    // Counting starts here, so the signals a store sends while it is being built and loads for the
    // first time are not in the counts. Create the counter after the store and before the calls
    // under test.
    explicit SignalCounter(LayoutStore& store) {
        watch(store, &LayoutStore::layoutsChanged, "layouts");
        watch(store, &LayoutStore::spacingChanged, "spacing");
        watch(store, &LayoutStore::gridChanged, "grid");
        watch(store, &LayoutStore::gridKeysChanged, "gridKeys");
        watch(store, &LayoutStore::undoKeysChanged, "undoKeys");
        watch(store, &LayoutStore::panelKeysChanged, "panelKeys");
        watch(store, &LayoutStore::repeatResizesChanged, "repeatResizes");
        watch(store, &LayoutStore::conflictsChanged, "conflicts");
        watch(store, &LayoutStore::fileProblemChanged, "fileProblem");
        watch(store, &LayoutStore::setAsideFileChanged, "setAsideFile");
        watch(store, &LayoutStore::isNewChanged, "isNew");
        watch(store, &LayoutStore::isRecordingChanged, "isRecording");
        watch(store, &LayoutStore::nameDraftChanged, "nameDraft");
    }
    // A signal that was never sent has no entry, so an empty map means that none of the watched
    // signals was sent. Reading with [] adds an entry of 0, so a test that compares the whole map
    // does so before it looks up a single name.
    std::map<std::string, int> counts;

private:
    // The store is also the context object, so the connection ends with the store, not with the
    // counter, and the lambda holds the counter's address: the counter must stay in place for as
    // long as the store may signal. Sender and receiver share a thread, so Qt calls the lambda
    // directly and the count is right as soon as the store's method returns.
    void watch(LayoutStore& store, void (LayoutStore::*signal)(), const char* name) {
        QObject::connect(&store, signal, &store, [this, name] { ++counts[name]; });
    }
};

// GoogleTest builds a new fixture for each test, so the counts of saves and registrations start at
// zero. The repository and the registrar are members, so they outlive the stores that a test body
// creates over them.
class LayoutStoreTest : public test::InEnglish {
protected:
    // Takes the place of the disk. A failure set for one operation stays in force until it is
    // replaced or cleared with std::nullopt, so a single setFailure can make both an edit's save
    // and the later retry fail.
    test::MemoryLayoutRepository repository;
    test::RecordingKeyRegistrar registrar;

    // A store over a library of layouts named A, B, C (no shortcuts).
    std::unique_ptr<LayoutStore> storeOfABC() {
        // Putting a library in with setStored does not count as a save, so saves() afterwards
        // counts what the store wrote itself. No save thread is passed, so an edit's save is done
        // before the call returns and tests can read repository.stored() at once.
        repository.setStored(libraryOf({layoutNamed("A"), layoutNamed("B"), layoutNamed("C")}));
        return std::make_unique<LayoutStore>(repository, registrar);
    }
    // The ids are random, so tests find them by position. The id is returned as a copy and stays
    // usable after the layout has moved or been deleted; at() throws on a bad index instead of
    // reading past the end.
    Uuid idOf(const LayoutStore& store, std::size_t index) const {
        return store.layouts().at(index).id;
    }
};

// ---- loading and the file ----

TEST_F(LayoutStoreTest, AFirstStartSavesTheInitialLayoutsAtOnce) {
    // Nothing was stored, which is a first start and not an error: the store takes the initial
    // layouts and writes them before the constructor returns.
    LayoutStore store(repository, registrar);
    EXPECT_TRUE(store.isNew());
    EXPECT_EQ(namesOf(store.layouts()), namesOf(initialLayouts()));
    EXPECT_EQ(repository.saves(), 1);
    ASSERT_TRUE(repository.stored().has_value());
    // Whole layouts are compared here, ids included: the file must hold the very ids that are in
    // memory, or later lookups by id would fail after a restart.
    EXPECT_EQ(repository.stored()->layouts, store.layouts());
    EXPECT_EQ(repository.stored()->grid, WindowGrid::standard());
    EXPECT_EQ(repository.stored()->spacing, (Spacing{0, true}));
    EXPECT_TRUE(repository.stored()->repeatResizes);
    ASSERT_EQ(registrar.calls().size(), 1u);
    // The shortcuts go to the registrar as one list in one call, not one call for each. With no
    // conflicts, all four bindings are live.
    EXPECT_EQ(registrar.calls()[0].size(), 4u);
    EXPECT_TRUE(store.conflicts().empty());
    EXPECT_FALSE(store.fileProblem().has_value());
}

TEST_F(LayoutStoreTest, LoadingTakesEveryPartOfTheLibraryAndWritesNothing) {
    LayoutLibrary library = testing::sampleLibrary(6, 1);
    repository.setStored(library);
    LayoutStore store(repository, registrar);
    EXPECT_FALSE(store.isNew());
    EXPECT_EQ(store.layouts(), library.layouts);
    EXPECT_EQ(store.spacing(), library.spacing);
    EXPECT_EQ(store.grid(), library.grid);
    EXPECT_EQ(store.gridKeys(), library.gridKeys);
    EXPECT_EQ(store.undoKeys(), library.undoKeys);
    EXPECT_EQ(store.repeatResizes(), library.repeatResizes);
    EXPECT_EQ(store.layout(library.layouts[2].id), library.layouts[2]);
    EXPECT_FALSE(store.layout(Uuid::random()).has_value());
    // Loading an existing library only reads: no save follows, while the shortcuts are still
    // registered once.
    EXPECT_EQ(repository.saves(), 0);
    EXPECT_EQ(registrar.calls().size(), 1u);
}

TEST_F(LayoutStoreTest, AnEmptyLibraryStillRegistersOnce) {
    repository.setStored(LayoutLibrary{});
    LayoutStore store(repository, registrar);
    // The first list is handed over even though it is empty. The second load arrives at the same
    // empty list, and an unchanged list makes no further call.
    ASSERT_EQ(registrar.calls().size(), 1u);
    EXPECT_TRUE(registrar.calls()[0].empty());
    store.load();
    EXPECT_EQ(registrar.calls().size(), 1u);
}

TEST_F(LayoutStoreTest, ReloadingAnUnchangedFileSignalsNothing) {
    repository.setStored(testing::sampleLibrary(5, 1));
    LayoutStore store(repository, registrar);
    // The first load is over by now, so only the reload is counted. It finds values equal to those
    // in memory, and a value that stays equal sends no signal.
    SignalCounter signals(store);
    store.load();
    EXPECT_TRUE(signals.counts.empty());
}

TEST_F(LayoutStoreTest, AnUnusableFileSuspendsSavingUntilStartOver) {
    struct Case {
        const char* what;
        RepositoryFailure failure;
        FileProblem problem;
    };
    // The last case is a plain system error instead of a repository error. While loading, it is
    // turned into the same unreadable problem, so its own text is not shown; a system error while
    // saving does keep its text.
    const Case cases[] = {
        {"unreadable", LayoutRepositoryError::unreadable(),
         FileProblem::unreadable(LayoutRepositoryError::unreadable())},
        {"newer", LayoutRepositoryError::newerVersion(7),
         FileProblem::unreadable(LayoutRepositoryError::newerVersion(7))},
        {"a read error", SystemError::fromErrno(EACCES),
         FileProblem::unreadable(LayoutRepositoryError::unreadable())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryLayoutRepository files;
        LayoutLibrary before = testing::sampleLibrary(3, 1);
        files.setStored(before);
        LayoutStore store(files, registrar);
        // The failure comes after a good load, so the test sees a working store become suspended:
        // load() empties the layouts but leaves spacing and grid at the values read before.
        files.setFailure(Operation::load, c.failure);
        store.load();
        EXPECT_EQ(store.fileProblem(), c.problem);
        EXPECT_TRUE(store.layouts().empty());
        EXPECT_EQ(store.spacing(), before.spacing);  // the other settings keep their values
        EXPECT_EQ(store.grid(), before.grid);

        // Edits are still accepted while the file is unusable, but they stay in memory: after an
        // added layout and a changed spacing the count of saves is still 0.
        const Uuid added = store.add(WindowAction::center(), "In memory");
        store.setSpacing(Spacing{30, false});
        EXPECT_EQ(store.layouts().size(), 1u);
        EXPECT_EQ(store.layouts()[0].id, added);
        EXPECT_EQ(files.saves(), 0);

        // Starting over moves the unusable file aside, puts the initial layouts in place of those
        // in memory and saves once. The layout added meanwhile is gone, but the spacing of 30
        // stays, because only the layouts are replaced.
        store.startOver();
        EXPECT_FALSE(store.fileProblem().has_value());
        EXPECT_EQ(store.setAsideFile(),
                  std::filesystem::path("/layouts/layouts.2025-03-14T09-26-53.json"));
        EXPECT_EQ(namesOf(store.layouts()), namesOf(initialLayouts()));
        EXPECT_EQ(store.spacing(), (Spacing{30, false}));
        EXPECT_EQ(files.saves(), 1);
        EXPECT_EQ(files.stored()->layouts, store.layouts());
        // Starting over is not a first start, although both end with the initial layouts.
        EXPECT_FALSE(store.isNew());
    }
}

TEST_F(LayoutStoreTest, AFailedSetAsideKeepsSavingSuspended) {
    repository.setStored(libraryOf({layoutNamed("A")}));
    LayoutStore store(repository, registrar);
    repository.setFailure(Operation::load, LayoutRepositoryError::unreadable());
    store.load();
    // When the file cannot be moved aside, startOver stops there: the problem changes from
    // unreadable to not set aside, with the system's message, and no initial layouts are put in.
    // Saving must stay suspended, or the next edit would overwrite the file that could not be
    // moved.
    repository.setFailure(Operation::setAside, SystemError{EACCES, "Permission denied"});
    store.startOver();
    EXPECT_EQ(store.fileProblem(), FileProblem::notSetAside(test::q("Permission denied")));
    EXPECT_TRUE(store.layouts().empty());
    EXPECT_FALSE(store.setAsideFile().has_value());
    store.add(WindowAction::center(), "B");
    EXPECT_EQ(repository.saves(), 0);

    // Retry once the file is fine again: the edit made meanwhile is made on it and saved.
    repository.setFailure(Operation::load, std::nullopt);
    store.load();
    EXPECT_FALSE(store.fileProblem().has_value());
    // The store remembers the edits and not just their outcome. In memory it had only B and the
    // file has only A; adding B again to the loaded library gives A, B, where writing memory out
    // would have lost A.
    EXPECT_EQ(namesOf(store.layouts()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(namesOf(repository.stored()->layouts), (std::vector<std::string>{"A", "B"}));
}

TEST_F(LayoutStoreTest, AFailedSaveIsShownAndClearedByTheNextSave) {
    auto store = storeOfABC();
    repository.setFailure(Operation::save, SystemError{ENOSPC, "No space left on device"});
    store->add(WindowAction::center(), "D");
    EXPECT_EQ(store->fileProblem(), FileProblem::unsaved(test::q("No space left on device")));
    EXPECT_EQ(store->layouts().size(), 4u);  // editing goes on in memory

    // A newer version met while saving counts as an unsaved problem with a translated message, not
    // as an unreadable file. Saving is therefore not suspended, and the next edit tries again.
    repository.setFailure(Operation::save, LayoutRepositoryError::newerVersion(9));
    store->setRepeatResizes(false);
    EXPECT_EQ(store->fileProblem(), FileProblem::unsaved(tr("file.newerVersion", 9)));

    repository.setFailure(Operation::save, std::nullopt);
    store->deleteLayout(idOf(*store, 0));
    EXPECT_FALSE(store->fileProblem().has_value());
    // The one save that succeeds carries all the edits that failed before it: the added D and the
    // changed repeatResizes as well as the deletion of A.
    EXPECT_EQ(namesOf(repository.stored()->layouts), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_FALSE(repository.stored()->repeatResizes);
}

// ---- editing layouts ----

TEST_F(LayoutStoreTest, AddAppendsASavedLayoutWithoutShortcut) {
    auto store = storeOfABC();
    const WindowAction action = WindowAction::moveToDisplay(DisplayDirection::previous);
    const Uuid id = store->add(action, "D");
    ASSERT_EQ(store->layouts().size(), 4u);
    EXPECT_EQ(store->layouts()[3], (WindowLayout{id, "D", action, std::nullopt}));
    EXPECT_EQ(repository.stored()->layouts, store->layouts());
    EXPECT_EQ(repository.saves(), 1);
}

TEST_F(LayoutStoreTest, DuplicatePlacesAKeylessCopyAfterItsSource) {
    repository.setStored(libraryOf({layoutNamed("A", keys(1)), layoutNamed("B")}));
    LayoutStore store(repository, registrar);
    const Uuid a = idOf(store, 0);
    // This only makes a draft; the stored name is still A. The duplicate must be named after what
    // the user sees, so the copy's name is built from Typed.
    store.rename(a, "Typed");
    const auto copy = store.duplicate(a);
    ASSERT_TRUE(copy.has_value());
    ASSERT_EQ(store.layouts().size(), 3u);
    const WindowLayout& made = store.layouts()[1];
    EXPECT_EQ(made.id, *copy);
    EXPECT_NE(made.id, a);
    EXPECT_EQ(made.name, tr("layout.copy", std::string("Typed")).toStdString());
    EXPECT_EQ(made.action, store.layouts()[0].action);
    // A copy with the same keys would at once be in conflict with its source, so the shortcut is
    // left behind.
    EXPECT_FALSE(made.keys.has_value());
    EXPECT_EQ(store.layouts()[0].name, "Typed");  // the save committed the draft
    EXPECT_EQ(repository.stored()->layouts, store.layouts());

    // An unknown id gives no copy and no save.
    const int saves = repository.saves();
    EXPECT_FALSE(store.duplicate(Uuid::random()).has_value());
    EXPECT_EQ(repository.saves(), saves);
}

TEST_F(LayoutStoreTest, DeleteSavesEvenWhenNothingWasRemoved) {
    auto store = storeOfABC();
    store->deleteLayout(idOf(*store, 1));
    EXPECT_EQ(namesOf(store->layouts()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(repository.saves(), 1);
    // Deleting an unknown id still writes, unlike duplicate, update and move, which leave the file
    // alone when they find nothing to do.
    store->deleteLayout(Uuid::random());
    EXPECT_EQ(repository.saves(), 2);
}

TEST_F(LayoutStoreTest, MovesFollowTheTargetsPosition) {
    struct Case {
        const char* what;
        std::function<void(LayoutStore&, const std::vector<Uuid>&)> move;
        std::vector<std::string> expected;
        int saves;
    };
    // The moved layout ends at the index its target had before the move. A to C: A leaves B, C and
    // goes in at index 2, giving B, C, A. C to A: it goes in at index 0, giving C, A, B. A number
    // moves by that many places, and one that leads outside the list does nothing: A by -1 would
    // be index -1, C by 1 would be index 3. Moves that change nothing are not saved.
    const Case cases[] = {
        {"A to C",
         [](LayoutStore& s, const auto& ids) { s.move(ids[0], ids[2]); },
         {"B", "C", "A"},
         1},
        {"C to A",
         [](LayoutStore& s, const auto& ids) { s.move(ids[2], ids[0]); },
         {"C", "A", "B"},
         1},
        {"B to itself",
         [](LayoutStore& s, const auto& ids) { s.move(ids[1], ids[1]); },
         {"A", "B", "C"},
         0},
        {"A to a missing one",
         [](LayoutStore& s, const auto& ids) { s.move(ids[0], Uuid{}); },
         {"A", "B", "C"},
         0},
        {"A by -1",
         [](LayoutStore& s, const auto& ids) { s.move(ids[0], -1); },
         {"A", "B", "C"},
         0},
        {"A by 1", [](LayoutStore& s, const auto& ids) { s.move(ids[0], 1); }, {"B", "A", "C"}, 1},
        {"C by -2",
         [](LayoutStore& s, const auto& ids) { s.move(ids[2], -2); },
         {"C", "A", "B"},
         1},
        {"C by 1", [](LayoutStore& s, const auto& ids) { s.move(ids[2], 1); }, {"A", "B", "C"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The repository is shared by all the cases and its count keeps growing, so each case is
        // judged by the difference.
        const int before = repository.saves();
        auto store = storeOfABC();
        // The ids are read before the move, so ids[0], ids[1] and ids[2] mean A, B and C whatever
        // the order becomes.
        c.move(*store, {idOf(*store, 0), idOf(*store, 1), idOf(*store, 2)});
        EXPECT_EQ(namesOf(store->layouts()), c.expected);
        EXPECT_EQ(repository.saves() - before, c.saves);
    }
}

TEST_F(LayoutStoreTest, UpdateStoresOnlyRealChangesAndKeepsTheId) {
    auto store = storeOfABC();
    const Uuid b = idOf(*store, 1);
    // Neither call may save: the first function leaves the layout equal to what it was, and the
    // second names an id that no layout has.
    store->update(b, [](WindowLayout&) {});
    store->update(Uuid::random(), [](WindowLayout& l) { l.name = "never"; });
    EXPECT_EQ(repository.saves(), 0);

    // The function may change any field, but the store puts the id back. The id ties the layout to
    // its shortcut command and to drafts, so only the new keys remain.
    store->update(b, [](WindowLayout& l) {
        l.keys = keys(9);
        l.id = Uuid::random();
    });
    EXPECT_EQ(store->layouts()[1].id, b);
    EXPECT_EQ(store->layouts()[1].keys, keys(9));
    EXPECT_EQ(repository.saves(), 1);
    EXPECT_EQ(repository.stored()->layouts, store->layouts());
}

TEST_F(LayoutStoreTest, ChangingTheKindRestoresTheEarlierActionOfThatKind) {
    // Mixes points and fractions and differs in every field from the default placement checked at
    // the end, so a restored placement cannot be mistaken for a default one.
    const Placement exact{Length::points(12), Length::fraction(0.1), Length::points(640),
                          Length::fraction(0.75)};
    repository.setStored(libraryOf({{Uuid::random(), "A", WindowAction::place(exact), {}}}));
    LayoutStore store(repository, registrar);
    const Uuid a = idOf(store, 0);

    // Leaving a kind makes the store remember the action it had. No moveToDisplay action was ever
    // set, so the next change falls back to the display that follows; going back to place brings
    // the exact placement again, not a default.
    store.change(a, ActionKind::center);
    EXPECT_EQ(store.layouts()[0].action, WindowAction::center());
    store.change(a, ActionKind::moveToDisplay);
    EXPECT_EQ(store.layouts()[0].action, WindowAction::moveToDisplay(DisplayDirection::next));
    store.change(a, ActionKind::place);
    EXPECT_EQ(store.layouts()[0].action, WindowAction::place(exact));
    EXPECT_EQ(repository.saves(), 3);
    // The layout already has this kind, so nothing changes and the count stays at 3.
    store.change(a, ActionKind::place);
    EXPECT_EQ(repository.saves(), 3);

    // Earlier actions are remembered for each layout separately: the new layout has never had a
    // placement, so it gets the default one and not the exact placement of A.
    const Uuid fresh = store.add(WindowAction::center(), "New");
    store.change(fresh, ActionKind::place);
    EXPECT_EQ(store.layout(fresh)->action,
              WindowAction::place({Length::fraction(0.25), Length::fraction(0),
                                   Length::fraction(0.5), Length::fraction(1)}));
}

TEST_F(LayoutStoreTest, NameDraftsAreSavedAtTheNextSave) {
    auto store = storeOfABC();
    const Uuid a = idOf(*store, 0);
    const Uuid b = idOf(*store, 1);

    store->rename(a, "Alpha");
    // While a draft is open, name() gives the typed text and layouts() the stored name. Code that
    // shows a name should ask name(), or it would lag behind the typing.
    EXPECT_EQ(store->nameDraft(), (LayoutStore::NameDraft{a, "Alpha"}));
    EXPECT_EQ(store->name(store->layouts()[0]), "Alpha");
    EXPECT_EQ(store->layouts()[0].name, "A");
    EXPECT_EQ(repository.saves(), 0);

    // Typing the stored name back drops the draft.
    store->rename(a, "A");
    EXPECT_FALSE(store->nameDraft().has_value());

    // A draft for another layout is saved first.
    store->rename(a, "Alpha");
    // There is room for one draft only. Renaming B first stores Alpha, which is the one save
    // counted here; Beta is still a draft and is not yet in the file.
    store->rename(b, "Beta");
    EXPECT_EQ(repository.saves(), 1);
    EXPECT_EQ(namesOf(repository.stored()->layouts), (std::vector<std::string>{"Alpha", "B", "C"}));
    store->finishRenaming();
    EXPECT_EQ(namesOf(store->layouts()), (std::vector<std::string>{"Alpha", "Beta", "C"}));
    EXPECT_EQ(repository.saves(), 2);
    // With no draft open, finishing is a no-op and writes nothing.
    store->finishRenaming();
    EXPECT_EQ(repository.saves(), 2);

    // An empty name is taken as typed; a draft for a deleted layout is dropped.
    store->rename(a, "");
    store->finishRenaming();
    EXPECT_EQ(store->layouts()[0].name, "");
    const Uuid c = idOf(*store, 2);
    store->rename(c, "Gamma");
    // Deleting saves, and a save commits an open draft, but the layout this draft belongs to is
    // gone. The draft is dropped and must not bring the layout back.
    store->deleteLayout(c);
    EXPECT_FALSE(store->nameDraft().has_value());
    EXPECT_EQ(namesOf(store->layouts()), (std::vector<std::string>{"", "Beta"}));

    // Loading drops a draft without saving it.
    const int saves = repository.saves();
    // A draft is not yet an edit: load() throws it away, whereas edits that were made but not
    // saved are made again on the loaded library.
    store->rename(b, "Lost");
    store->load();
    EXPECT_FALSE(store->nameDraft().has_value());
    EXPECT_EQ(store->layouts()[1].name, "Beta");
    EXPECT_EQ(repository.saves(), saves);
}

// ---- settings ----

TEST_F(LayoutStoreTest, SettingsAreSavedOnlyWhenTheyChange) {
    auto store = storeOfABC();
    SignalCounter signals(*store);
    store->setSpacing(Spacing{8, false});
    store->setSpacing(Spacing{8, false});
    store->setGrid(*WindowGrid::make(12, 8));
    store->setGrid(*WindowGrid::make(12, 8));
    store->setRepeatResizes(false);
    store->setRepeatResizes(false);
    // Six calls, three saves: the second call of each pair sets the value already held.
    EXPECT_EQ(repository.saves(), 3);
    // The whole map is compared, which also shows that no other watched signal was sent, such as
    // layouts or conflicts.
    EXPECT_EQ(signals.counts,
              (std::map<std::string, int>{{"spacing", 1}, {"grid", 1}, {"repeatResizes", 1}}));
    EXPECT_EQ(registrar.calls().size(), 1u);  // none of these touches a shortcut
    EXPECT_EQ(repository.stored()->spacing, (Spacing{8, false}));
    EXPECT_EQ(repository.stored()->grid, *WindowGrid::make(12, 8));

    store->setGridKeys(keys(5));
    store->setGridKeys(keys(5));
    store->setUndoKeys(keys(6));
    store->setPanelKeys(keys(7));
    store->setPanelKeys(keys(7));
    EXPECT_EQ(repository.saves(), 6);
    // One call when the store was built plus one for each of the three new shortcuts. The two
    // repeated calls leave the list as it was and add none.
    ASSERT_EQ(registrar.calls().size(), 4u);
    // Each call carries the complete list, not just the new binding, in the order grid, undo,
    // panel.
    EXPECT_EQ(registrar.calls()[3], (std::vector<KeyBinding>{{KeyCommand::openGrid(), keys(5)},
                                                             {KeyCommand::undo(), keys(6)},
                                                             {KeyCommand::openPanel(), keys(7)}}));
    EXPECT_EQ(repository.stored()->gridKeys, keys(5));
    EXPECT_EQ(repository.stored()->undoKeys, keys(6));
    EXPECT_EQ(repository.stored()->panelKeys, keys(7));
    EXPECT_EQ(signals.counts["panelKeys"], 1);
}

TEST_F(LayoutStoreTest, IsNewIsSetOnlyByAFirstStart) {
    LayoutStore store(repository, registrar);
    ASSERT_TRUE(store.isNew());
    SignalCounter signals(store);
    // The first call changes the value and signals, the second does not. The reload after them
    // finds the file that the first start wrote, so it does not set the value back to true.
    store.setIsNew(false);
    store.setIsNew(false);
    store.load();  // the file exists now
    EXPECT_FALSE(store.isNew());
    EXPECT_EQ(signals.counts["isNew"], 1);
}

// ---- shortcuts and conflicts ----

TEST_F(LayoutStoreTest, TheFirstOfTwoEqualShortcutsWins) {
    repository.setStored(libraryOf({layoutNamed("A", keys(1)), layoutNamed("B", keys(1))}));
    LayoutStore store(repository, registrar);
    const Uuid a = idOf(store, 0);
    const Uuid b = idOf(store, 1);
    ASSERT_EQ(registrar.calls().size(), 1u);
    // Only owners reach the registrar. B loses to A in the store itself, before the system is
    // asked, and its conflict names the command that holds the shortcut.
    EXPECT_EQ(registrar.calls()[0], (std::vector<KeyBinding>{{KeyCommand::runLayout(a), keys(1)}}));
    EXPECT_EQ(store.conflicts(),
              (LayoutStore::Conflicts{
                  {KeyCommand::runLayout(b), KeyConflict::command(KeyCommand::runLayout(a))}}));

    // Clearing the loser's keys leaves the owners as they were: no call to the system.
    store.update(b, [](WindowLayout& l) { l.keys.reset(); });
    EXPECT_TRUE(store.conflicts().empty());
    EXPECT_EQ(registrar.calls().size(), 1u);
}

TEST_F(LayoutStoreTest, TheGridUndoAndPanelShortcutsComeFirst) {
    LayoutLibrary library = libraryOf({layoutNamed("A", keys(5)), layoutNamed("B", keys(6)),
                                       layoutNamed("C", keys(7)), layoutNamed("D")});
    // Owners are settled in a fixed order: grid, undo, panel, then the layouts from first to last.
    // Each of the first three layouts therefore loses its shortcut to one of these commands,
    // although the layouts are in the list as well.
    library.gridKeys = keys(5);
    library.undoKeys = keys(6);
    library.panelKeys = keys(7);
    repository.setStored(library);
    LayoutStore store(repository, registrar);
    EXPECT_EQ(
        store.conflicts(),
        (LayoutStore::Conflicts{
            {KeyCommand::runLayout(idOf(store, 0)), KeyConflict::command(KeyCommand::openGrid())},
            {KeyCommand::runLayout(idOf(store, 1)), KeyConflict::command(KeyCommand::undo())},
            {KeyCommand::runLayout(idOf(store, 2)),
             KeyConflict::command(KeyCommand::openPanel())}}));

    // The panel's shortcut gives way to the grid's.
    store.setPanelKeys(keys(5));
    // The panel now asks for keys(5), which the grid already holds, so the panel is the one in
    // conflict. That frees keys(7), and the third layout becomes its owner.
    EXPECT_EQ(store.conflicts().at(KeyCommand::openPanel()),
              KeyConflict::command(KeyCommand::openGrid()));
    EXPECT_FALSE(store.conflicts().contains(KeyCommand::runLayout(idOf(store, 2))));
}

TEST_F(LayoutStoreTest, ARefusedShortcutIsShownAndTheOthersStayLive) {
    // Refusals are set before the store is built because the constructor already registers. Such a
    // conflict comes from the system's answer, unlike one between two commands of the store.
    registrar.refuse(keys(1), KeyRegistrationError::alreadyInUse());
    registrar.refuse(keys(2), KeyRegistrationError::failed(-9878));
    registrar.refuse(keys(3), KeyRegistrationError::alreadyInUse("KWin"));
    repository.setStored(libraryOf({layoutNamed("A", keys(1)), layoutNamed("B", keys(2)),
                                    layoutNamed("C", keys(3)), layoutNamed("D", keys(5))}));
    LayoutStore store(repository, registrar);
    const Uuid a = idOf(store, 0);
    const Uuid b = idOf(store, 1);
    const Uuid c = idOf(store, 2);
    // All four bindings are handed over, the refused ones too: the store learns of a refusal only
    // from the registrar's answer.
    EXPECT_EQ(registrar.calls().back().size(), 4u);
    // The holder's name, where the system gave one, goes with the conflict.
    EXPECT_EQ(
        store.conflicts(),
        (LayoutStore::Conflicts{{KeyCommand::runLayout(a), KeyConflict::inUse(keys(1))},
                                {KeyCommand::runLayout(b), KeyConflict::failed(-9878)},
                                {KeyCommand::runLayout(c), KeyConflict::inUse(keys(3), "KWin")}}));

    // A changed shortcut is judged by its new binding, never by the old refusal.
    store.update(a, [](WindowLayout& l) { l.keys = keys(4); });
    EXPECT_EQ(
        store.conflicts(),
        (LayoutStore::Conflicts{{KeyCommand::runLayout(b), KeyConflict::failed(-9878)},
                                {KeyCommand::runLayout(c), KeyConflict::inUse(keys(3), "KWin")}}));
}

TEST_F(LayoutStoreTest, RecordingWithdrawsEveryShortcutAndKeepsTheConflicts) {
    registrar.refuse(keys(1), KeyRegistrationError::alreadyInUse());
    repository.setStored(libraryOf({layoutNamed("A", keys(1)), layoutNamed("B", keys(2))}));
    LayoutStore store(repository, registrar);
    const auto owners = registrar.calls().back();
    const auto conflicts = store.conflicts();
    ASSERT_EQ(conflicts.size(), 1u);

    // Recording needs the shortcuts withdrawn, since a registered one would run its command
    // instead of being recorded. The empty list brings no refusals, yet the conflicts found
    // earlier must stay, or their marks would vanish while the user records.
    store.setIsRecording(true);
    EXPECT_TRUE(store.isRecording());
    EXPECT_TRUE(registrar.calls().back().empty());
    EXPECT_EQ(store.conflicts(), conflicts);

    store.setIsRecording(false);
    // Three calls: the first list, the empty one, and the first list again. The refused keys(1) is
    // offered once more along with the rest, and its refusal gives the same conflict as before.
    ASSERT_EQ(registrar.calls().size(), 3u);
    EXPECT_EQ(registrar.calls().back(), owners);
    EXPECT_EQ(store.conflicts(), conflicts);

    // Setting the same value again still registers anew only when the list differs.
    store.setIsRecording(false);
    EXPECT_EQ(registrar.calls().size(), 3u);
}

TEST_F(LayoutStoreTest, EditsThatKeepTheShortcutsMakeNoRegistration) {
    repository.setStored(libraryOf({layoutNamed("A", keys(1)), layoutNamed("B", keys(2))}));
    LayoutStore store(repository, registrar);
    const Uuid a = idOf(store, 0);
    // These edits change names, actions and the number of layouts, but not which command has which
    // shortcut, so the list stays equal and the registrar is not called.
    store.rename(a, "Renamed");
    store.finishRenaming();
    store.update(a, [](WindowLayout& l) { l.action = WindowAction::moveToDisplay({}); });
    store.change(a, ActionKind::center);
    store.add(WindowAction::center(), "Without keys");
    EXPECT_EQ(registrar.calls().size(), 1u);

    // The list is compared in order. Moving A behind B turns the bindings A, B into B, A, which
    // counts as a different list and is registered anew.
    store.move(a, 1);  // the order of the owners changed
    EXPECT_EQ(registrar.calls().size(), 2u);
}

// ---- saving on the save thread ----

// A repository whose saves wait at a gate until the test opens it, counting them.
class GatedRepository final : public LayoutRepository {
public:
    // Loading does not wait at the gate; otherwise the store's constructor would never return.
    std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() override {
        return inner.load();
    }
    // The save is counted before it waits, so saves() includes one still held at the gate. Waiting
    // releases the mutex, which lets the test's thread call open() and saves() meanwhile.
    std::expected<void, RepositoryFailure> save(const LayoutLibrary& library) override {
        std::unique_lock lock(m_mutex);
        ++m_saves;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return m_open; });
        return inner.save(library);
    }
    std::expected<std::filesystem::path, RepositoryFailure> setAside() override {
        return inner.setAside();
    }
    // The gate stays open from here on, so later saves pass through without waiting.
    void open() {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_wake.notify_all();
    }
    int saves() {
        const std::lock_guard lock(m_mutex);
        return m_saves;
    }

    // Tests read its contents directly, without the mutex, so they must do so only when no save is
    // under way: after hasUnsavedChanges() turns false or finishSaving() has returned.
    test::MemoryLayoutRepository inner{libraryOf({layoutNamed("A")})};

private:
    // Guards m_open and m_saves, which the save thread and the test's thread both use.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
    int m_saves = 0;
};

// An edit returns while its save waits for the disk; the edits made meanwhile are written by
// one more save, and quitting waits for it.
TEST_F(LayoutStoreTest, EditsReturnAtOnceAndABurstIsWrittenTogether) {
    // The repository and the thread are declared before the store, so they are destroyed after it.
    // The store must not outlive either of them.
    GatedRepository gated;
    SaveThread thread;
    LayoutStore store(gated, registrar, &thread);
    // The gate is shut, so this loop ends only because an edit does not wait for its save. At most
    // one save is under way, and the later values gather behind it.
    for (int points = 1; points <= 50; ++points) {
        store.setSpacing(Spacing{points, true});
    }
    EXPECT_TRUE(store.hasUnsavedChanges());
    gated.open();
    // qWaitFor handles events while it polls, so the store can hear from the save thread. The 30
    // seconds are a limit for slow machines, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasUnsavedChanges(); }, 30'000));
    EXPECT_EQ(gated.inner.stored()->spacing, (Spacing{50, true}));
    // If the thread took up the first edit during the loop, that save and one more with the final
    // value of 50 are needed. If it started only after the loop, one save is enough, so the count
    // may be 1 or 2.
    EXPECT_LE(gated.saves(), 2);
    EXPECT_FALSE(store.fileProblem().has_value());

    store.setSpacing(Spacing{7, true});
    // Blocks until the last edit is written, with no event loop needed. An empty result means that
    // nothing was left unsaved.
    EXPECT_FALSE(store.finishSaving().has_value());
    EXPECT_EQ(gated.inner.stored()->spacing, (Spacing{7, true}));
}

// A save that fails keeps the edit: shown, tried again with the next edit and at quit, and
// kept as a recovery copy when that fails too; the next start offers the copy.
TEST_F(LayoutStoreTest, AnEditThatCannotBeSavedIsKeptAsARecoveryCopy) {
    LayoutStore store(repository, registrar);
    // The first start has already saved the initial layouts, so the failure meets only the edit
    // that follows.
    repository.setFailure(Operation::save, SystemError{ENOSPC, "No space left on device"});
    store.setSpacing(Spacing{5, true});
    EXPECT_EQ(store.fileProblem(), FileProblem::unsaved(test::q("No space left on device")));
    EXPECT_TRUE(store.hasUnsavedChanges());
    // The result has two layers: the outer one has a value when the last try to save failed as
    // well, and the inner one then holds the path of the recovery copy.
    const auto copy = store.finishSaving();
    ASSERT_TRUE(copy.has_value() && copy->has_value());
    EXPECT_EQ(repository.copies().at(**copy).spacing, (Spacing{5, true}));

    repository.setFailure(Operation::save, std::nullopt);
    // A second store over the same repository plays the next start of the program. It finds the
    // copy but leaves it alone until recover() is called.
    LayoutStore next(repository, registrar);
    ASSERT_EQ(next.recoveryCopies(), std::vector{**copy});
    // Recovering makes the copy's contents the library, saves it and takes the copy off the list,
    // so it is not offered twice.
    next.recover(**copy);
    EXPECT_EQ(repository.stored()->spacing, (Spacing{5, true}));
    EXPECT_TRUE(next.recoveryCopies().empty());
    EXPECT_FALSE(next.finishSaving().has_value());

    // Saved at the last try: nothing to keep.
    repository.setFailure(Operation::save, SystemError{ENOSPC, "No space left on device"});
    next.setSpacing(Spacing{6, true});
    repository.setFailure(Operation::save, std::nullopt);
    EXPECT_FALSE(next.finishSaving().has_value());
    EXPECT_EQ(repository.stored()->spacing, (Spacing{6, true}));
}

// ---- on real files ----

class LayoutStoreFileTest : public test::InEnglish {
protected:
    testing::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "org.example" / "layouts.json";
    FileLayoutRepository repository{file};
    test::RecordingKeyRegistrar registrar;
};

// What another program does to the file: rename a new one over it (an editor, a sync tool), or
// rewrite it in place.
void renameOver(const std::filesystem::path& file, const std::string& bytes) {
    const auto other = file.parent_path() / "other.tmp";
    testing::writeFile(other, bytes);
    std::filesystem::rename(other, file);
}
void rewrite(const std::filesystem::path& file, const std::string& bytes) {
    testing::writeFile(file, bytes);
}

// One way of changing the file and its label. The tests run through both ways, since a replaced
// file and a rewritten one reach a file watcher differently.
struct Elsewhere {
    const char* what;
    void (*write)(const std::filesystem::path&, const std::string&);
};
constexpr Elsewhere elsewhere[] = {{"renamed over", renameOver}, {"rewritten", rewrite}};

// An edit made while another program changed the file is made on that program's file; it never
// overwrites it.
TEST_F(LayoutStoreFileTest, AnEditIsMadeOnTheFileAnotherProgramChanged) {
    for (const auto& other : elsewhere) {
        SCOPED_TRACE(other.what);
        // Each round starts without the folder, so nothing from the round before can be loaded.
        std::filesystem::remove_all(file.parent_path());
        const WindowLayout a = layoutNamed("A");
        WindowLayout b = layoutNamed("B");
        ASSERT_TRUE(FileLayoutRepository{file}.save(libraryOf({a, b})).has_value());
        FileLayoutRepository files{file};
        SaveThread thread;
        LayoutStore store(files, registrar, &thread);

        b.name = "B elsewhere";
        const WindowLayout c = layoutNamed("C", keys(8));
        other.write(file, *LayoutDocument::write(libraryOf({a, b, c})));
        // The store was built over A, B, while the other program's version has a renamed B and a
        // new C. The edit touches only A's keys, so the result must hold both sides: A with
        // keys(9), the new name of B, and C.
        store.update(a.id, [](WindowLayout& l) { l.keys = keys(9); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasUnsavedChanges(); }, 30'000));

        WindowLayout keyed = a;
        keyed.keys = keys(9);
        const std::vector<WindowLayout> expected{keyed, b, c};
        EXPECT_EQ(store.layouts(), expected);
        // Read through a fresh repository, so the check sees what is on the disk and nothing that
        // the store's repository may remember.
        EXPECT_EQ((*FileLayoutRepository{file}.load())->layouts, expected);
        EXPECT_TRUE(store.unappliedEdits().isEmpty());
    }
}

// An edit of a layout that the other program removed is not made: the file stays as that
// program left it, and the store names the layout.
TEST_F(LayoutStoreFileTest, AnEditWhoseLayoutIsGoneElsewhereIsNamed) {
    const WindowLayout a = layoutNamed("A");
    const WindowLayout b = layoutNamed("B");
    ASSERT_TRUE(repository.save(libraryOf({a, b})).has_value());
    SaveThread thread;
    LayoutStore store(repository, registrar, &thread);
    const std::string theirs = *LayoutDocument::write(libraryOf({a}));
    renameOver(file, theirs);
    // The store was built when B was still in the file, but the file now has only A. When the edit
    // is to be saved, its layout cannot be found there, so it is given up instead of bringing B
    // back.
    store.update(b.id, [](WindowLayout& l) { l.action = WindowAction::moveToDisplay({}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasUnsavedChanges(); }, 30'000));
    EXPECT_EQ(store.layouts(), std::vector{a});
    EXPECT_EQ(store.unappliedEdits(), QStringList{test::q("B")});
    // Equal bytes, and not just equal layouts, show that the store did not write the file at all.
    EXPECT_EQ(testing::fileBytes(file), theirs);
    // The list of edits that were not made lasts until the next edit, which clears it.
    store.setGrid(*WindowGrid::make(3, 3));
    EXPECT_TRUE(store.unappliedEdits().isEmpty());
}

// Orvane watches the file: a change made elsewhere is shown and its shortcuts registered; an
// unusable one is the file problem, with the file kept; a good one again clears it.
TEST_F(LayoutStoreFileTest, AChangeMadeElsewhereIsLoadedByItself) {
    const WindowLayout a = layoutNamed("A");
    ASSERT_TRUE(repository.save(libraryOf({a})).has_value());
    SaveThread thread;
    LayoutStore store(repository, registrar, &thread);
    // Each round ends with only A in the file and no problem shown, which is the state the next
    // round starts from.
    for (const auto& other : elsewhere) {
        SCOPED_TRACE(other.what);
        const WindowLayout c = layoutNamed(other.what, keys(8));
        other.write(file, *LayoutDocument::write(libraryOf({a, c})));
        // The test never calls load(): only the store's own watching can bring in the new layout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.layouts() == std::vector{a, c}; }, 30'000));
        ASSERT_FALSE(registrar.calls().empty());
        EXPECT_EQ(registrar.calls().back().size(), 1u);

        // An unfinished JSON object, which cannot be read as a layout file. The bytes are checked
        // afterwards because the store must not replace them with the library it still had.
        other.write(file, "{");
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.fileProblem().has_value(); }, 30'000));
        EXPECT_EQ(store.fileProblem(),
                  FileProblem::unreadable(LayoutRepositoryError::unreadable()));
        EXPECT_EQ(testing::fileBytes(file), "{");
        other.write(file, *LayoutDocument::write(libraryOf({a})));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.fileProblem().has_value(); }, 30'000));
        EXPECT_EQ(store.layouts(), std::vector{a});
    }
}

// A file the user made read-only is left alone: the save fails as a failed save, is tried
// again once the file may be written, and kept beside the file at quit when it still fails.
TEST_F(LayoutStoreFileTest, AReadOnlyFileIsLeftAloneAndTheEditKept) {
    ASSERT_TRUE(repository.save(libraryOf({layoutNamed("A")})).has_value());
    const std::string before = testing::fileBytes(file);
    ::chmod(file.c_str(), 0400);
    SaveThread thread;
    LayoutStore store(repository, registrar, &thread);
    // The file can be read but not written, so the store loads normally and only the save fails.
    store.setSpacing(Spacing{5, true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.fileProblem().has_value(); }, 30'000));
    // Only the kind of problem is checked, since its text comes from the system.
    EXPECT_TRUE(std::holds_alternative<FileProblem::Unsaved>(store.fileProblem()->value));
    // The folder itself is still writable, so a new file could have been renamed over this one.
    // The unchanged bytes show that the store goes by the file's own mode.
    EXPECT_EQ(testing::fileBytes(file), before);
    EXPECT_TRUE(store.hasUnsavedChanges());

    ::chmod(file.c_str(), 0600);
    // No edit is made after the file becomes writable: the store tries the failed save again by
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasUnsavedChanges(); }, 30'000));
    EXPECT_FALSE(store.fileProblem().has_value());
    EXPECT_EQ((*FileLayoutRepository{file}.load())->spacing, (Spacing{5, true}));

    ::chmod(file.c_str(), 0400);
    store.setSpacing(Spacing{6, true});
    // The file is read-only again, so the last try at quit fails too and the edit goes into a copy
    // in the same folder, which may still be written.
    const auto copy = store.finishSaving();
    ASSERT_TRUE(copy.has_value() && copy->has_value());
    EXPECT_EQ((*copy)->parent_path(), file.parent_path());
    EXPECT_EQ((*repository.loadRecoveryCopy(**copy)).spacing, (Spacing{6, true}));
    // A new repository finds the copy by looking in the folder, as a later start would have to.
    EXPECT_EQ(FileLayoutRepository{file}.recoveryCopies(), std::vector{**copy});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the bits for the file type. The mode is still 0400, so the store did not make
    // the file writable in order to save.
    EXPECT_EQ(info.st_mode & 0777, 0400u);
}

TEST_F(LayoutStoreFileTest, AFirstStartWritesTheFileAndAnOlderOneWaitsForAnEdit) {
    {
        // The inner block destroys the first store before the test replaces the file, so the two
        // stores never work on it together.
        LayoutStore store(repository, registrar);
        EXPECT_TRUE(store.isNew());
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ((*repository.load())->layouts, store.layouts());
    }
    const std::string version2 = R"({"version": 2, "spacing": {"points": 4, "screenEdges": true},
        "layouts": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "Old",
                     "action": {"type": "center"}}]})";
    testing::writeFile(file, version2);
    LayoutStore store(repository, registrar);
    EXPECT_FALSE(store.isNew());
    EXPECT_EQ(namesOf(store.layouts()), std::vector<std::string>{"Old"});
    // Reading an older version does not convert it: the bytes stay as they were until there is an
    // edit to save.
    EXPECT_EQ(testing::fileBytes(file), version2);
    // The version 2 text has no repeatResizes, and a setting is saved only when it changes. That
    // this call writes the file shows that loading filled in true. The whole library is then
    // written in the current format.
    store.setRepeatResizes(false);
    EXPECT_NE(testing::fileBytes(file).find("\"version\": 4"), std::string::npos);
    EXPECT_FALSE((*repository.load())->repeatResizes);
}

// Layouts in and out: an export is a layout file; an import merges after the present layouts
// (an equal layout left out, a clashing id renewed, the settings kept) or replaces the library.
TEST_F(LayoutStoreFileTest, ExportsAndImportsInTheLayoutFilesFormat) {
    LayoutStore store(repository, registrar);
    store.setPanelKeys(keys(35));
    const auto initial = store.layouts();
    const auto exported = folder.path() / "out" / "backup.json";
    // The out folder does not exist yet; the export creates it.
    ASSERT_TRUE(store.exportLibrary(exported));
    EXPECT_EQ((*FileLayoutRepository(exported).load())->layouts, initial);
    EXPECT_EQ((*FileLayoutRepository(exported).load())->panelKeys, keys(35));

    // Another library: one of the initial layouts unchanged, one changed under the same id, one
    // new, and its own settings.
    LayoutLibrary other = **FileLayoutRepository(exported).load();
    other.layouts[1].name = "Right Half, changed";
    // Keeps the first two layouts. With the one added next, the incoming library holds an
    // unchanged layout, a renamed one under a known id, and a new one.
    other.layouts.erase(other.layouts.begin() + 2, other.layouts.end());
    other.layouts.push_back({Uuid::random(), "New", WindowAction::center(), std::nullopt});
    other.spacing = Spacing{12, false};
    other.panelKeys = keys(36);
    const auto incoming = folder.path() / "incoming.json";
    ASSERT_TRUE(FileLayoutRepository(incoming).save(other));

    // With false the library is merged. Of the three incoming layouts the first equals a present
    // one and is left out, so four and two make six. The renamed one is different but its id is
    // taken, so it gets a new id and the present layout keeps its own.
    ASSERT_TRUE(store.importLibrary(incoming, false));
    EXPECT_EQ(namesOf(store.layouts()),
              (std::vector<std::string>{initial[0].name, initial[1].name, initial[2].name,
                                        initial[3].name, "Right Half, changed", "New"}));
    EXPECT_NE(store.layouts()[4].id, initial[1].id);
    // The present layouts keep their shortcuts: the imported copy's equal one is in conflict.
    EXPECT_EQ(store.layouts()[4].keys, initial[1].keys);
    EXPECT_TRUE(store.conflicts().contains(KeyCommand::runLayout(store.layouts()[4].id)));
    EXPECT_EQ(store.spacing(), (Spacing{0, true}));
    EXPECT_EQ(store.panelKeys(), keys(35));
    EXPECT_EQ((*repository.load())->layouts, store.layouts());

    // With true the library is replaced, settings and ids included. The layout that held the
    // shared shortcut is gone, so the conflict from the merge ends too.
    ASSERT_TRUE(store.importLibrary(incoming, true));
    EXPECT_EQ(store.layouts(), other.layouts);
    EXPECT_EQ(store.spacing(), other.spacing);
    EXPECT_EQ(store.panelKeys(), keys(36));
    EXPECT_EQ((*repository.load())->panelKeys, keys(36));
    EXPECT_TRUE(store.conflicts().empty());

    // A file that is not a layout file, and no file, change nothing; an export never
    // overwrites a file that is not a layout file.
    const auto garbage = folder.path() / "notes.txt";
    testing::writeFile(garbage, "shopping list");
    // The file is read before anything is replaced, so a failed import leaves the library as it
    // was, even with true.
    EXPECT_EQ(store.importLibrary(garbage, true).error(), tr("import.unreadable"));
    EXPECT_EQ(store.importLibrary(folder.path() / "missing.json", false).error(),
              tr("import.missing"));
    // An export may create a file, but an existing one is replaced only if it is a layout file
    // itself.
    EXPECT_EQ(store.exportLibrary(garbage).error(), tr("import.unreadable"));
    EXPECT_EQ(testing::fileBytes(garbage), "shopping list");
    EXPECT_EQ(store.layouts(), other.layouts);
}

// Every kind of unusable file: the store shows the problem, edits write nothing, and the file
// keeps every byte until the user starts over.
TEST_F(LayoutStoreFileTest, AnUnusableFileKeepsEveryByte) {
    for (const auto& bad : testing::badLayoutFiles()) {
        SCOPED_TRACE(bad.what);
        // Also removes the file set aside in the round before, so each round sees only its own.
        std::filesystem::remove_all(file.parent_path());
        testing::writeFile(file, bad.bytes);
        LayoutStore store(repository, registrar);
        EXPECT_EQ(store.fileProblem(), FileProblem::unreadable(bad.error));
        store.add(WindowAction::center(), "New");
        store.setSpacing(Spacing{20, true});
        // No draft is open, but finishing is still a point where the store could save, so it is
        // tried along with the two edits.
        store.finishRenaming();
        EXPECT_EQ(testing::fileBytes(file), bad.bytes);

        store.startOver();
        ASSERT_TRUE(store.setAsideFile().has_value());
        // Setting aside moves the contents unchanged: every byte must be found in the file under
        // its new name.
        EXPECT_EQ(testing::fileBytes(*store.setAsideFile()), bad.bytes);
        EXPECT_FALSE(store.fileProblem().has_value());
        EXPECT_EQ((*repository.load())->layouts, store.layouts());
    }
}

TEST_F(LayoutStoreFileTest, ReadErrorsShowAsAnUnreadableFile) {
    // A folder where the file should be.
    std::filesystem::create_directories(file);
    {
        LayoutStore store(repository, registrar);
        EXPECT_EQ(store.fileProblem(),
                  FileProblem::unreadable(LayoutRepositoryError::unreadable()));
        store.add(WindowAction::center(), "New");
        // The folder must neither be replaced by a file nor have anything written into it.
        EXPECT_TRUE(std::filesystem::is_directory(file));
        EXPECT_TRUE(std::filesystem::is_empty(file));
    }
    // A file where the folder should be.
    std::filesystem::remove_all(file.parent_path());
    testing::writeFile(file.parent_path(), "in the way");
    LayoutStore store(repository, registrar);
    // A path that leads through a regular file fails with a system error, which must not be taken
    // for a missing file: that would be a first start, and the store would try to save the initial
    // layouts.
    EXPECT_EQ(store.fileProblem(), FileProblem::unreadable(LayoutRepositoryError::unreadable()));
    store.add(WindowAction::center(), "New");
    EXPECT_EQ(testing::fileBytes(file.parent_path()), "in the way");
    // There is no layout file at that path that could be moved aside, so starting over fails as
    // well. The problem becomes the one for a failed set-aside, and the file in the way keeps its
    // contents.
    store.startOver();
    ASSERT_TRUE(store.fileProblem().has_value());
    EXPECT_TRUE(std::holds_alternative<FileProblem::NotSetAside>(store.fileProblem()->value));
    EXPECT_EQ(testing::fileBytes(file.parent_path()), "in the way");
}

}  // namespace
}  // namespace orvane
