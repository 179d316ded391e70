// LayoutStore.cpp: loading, editing and saving the library, and keeping its shortcuts live.
#include "app/logic/LayoutStore.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "WindowSystem/FileLayoutRepository.h"
#include "app/logic/InitialLayouts.h"
#include "app/logic/MainThread.h"
#include "app/logic/SaveThread.h"
#include "app/texts/Localization.h"
#include "model/KeyAssignment.h"

namespace orvane {

namespace {

// The text shown for a failed repository operation: the system's own description, or the
// layout file's texts for the repository's own errors.
QString describe(const RepositoryFailure& failure) {
    if (const auto* system = std::get_if<SystemError>(&failure)) {
        return QString::fromStdString(system->description);
    }
    const auto& error = std::get<LayoutRepositoryError>(failure);
    switch (error.kind) {
        case LayoutRepositoryError::Kind::newerVersion:
            return tr("file.newerVersion", error.version);
        case LayoutRepositoryError::Kind::changed:
            return tr("file.changedElsewhere");
        case LayoutRepositoryError::Kind::unreadable:
            // An unreadable file leaves the switch and shares the last return with a kind that no
            // case matches.
            break;
    }
    return tr("file.unreadable");
}

// The same for a file the user exports to or imports from, which is not the library's own.
QString describeOther(const RepositoryFailure& failure) {
    if (const auto* system = std::get_if<SystemError>(&failure)) {
        return QString::fromStdString(system->description);
    }
    const auto& error = std::get<LayoutRepositoryError>(failure);
    if (error.kind == LayoutRepositoryError::Kind::newerVersion) {
        return tr("import.newerVersion", error.version);
    }
    // The kind `changed` ends here too, so for a foreign file only a newer version gets a text of
    // its own.
    return tr("import.unreadable");
}

WindowAction defaultAction(ActionKind kind) {
    switch (kind) {
        case ActionKind::place:
            // The band runs from a quarter of the width to three quarters, since 0.25 + 0.5 =
            // 0.75, at full height.
            return WindowAction::place({Length::fraction(0.25), Length::fraction(0),
                                        Length::fraction(0.5), Length::fraction(1)});
        case ActionKind::center:
            return WindowAction::center();
        case ActionKind::moveToDisplay:
            return WindowAction::moveToDisplay(DisplayDirection::next);
    }
    // Reached only when `kind` holds a value outside the cases above; the function still has to
    // return an action.
    return WindowAction::center();
}

KeyConflict conflictFor(const KeyRegistrationError& error, const KeyCombination& keys) {
    // `holder` is read only for a combination already in use; other refusals carry just their
    // code.
    return error.kind == KeyRegistrationError::Kind::alreadyInUse
               ? KeyConflict::inUse(keys, error.holder)
               : KeyConflict::failed(error.code);
}

// The layout with that id in `layouts`; end() when there is none.
auto findLayout(std::vector<WindowLayout>& layouts, const Uuid& id) {
    // The iterator holds only until the vector grows, shrinks or is replaced, so the edits below
    // look a layout up afresh on the library they are given.
    return std::find_if(layouts.begin(), layouts.end(),
                        [&](const WindowLayout& l) { return l.id == id; });
}

// How long the file is left to settle after a change is seen, so that a program writing it in
// several steps is read once it has finished.
constexpr std::chrono::milliseconds settleTime{150};
// How often a failed save is tried again while nothing else prompts it (a disk that filled up
// gives no sign when space comes free).
constexpr std::chrono::seconds retryInterval{10};

}  // namespace

LayoutStore::LayoutStore(LayoutRepository& repository, KeyRegistrar& registrar,
                         SaveThread* saveThread, QObject* parent)
    : QObject(parent),
      m_repository(repository),
      m_registrar(registrar),
      m_saveThread(saveThread),
      m_retry(new QTimer(this)) {
    // The interval is only set here. The timer starts when a save fails and stops at the next save
    // that succeeds.
    m_retry->setInterval(retryInterval);
    // A retry goes through checkFile() and not straight to write(), so a file changed by another
    // program is loaded before anything is written over it.
    connect(m_retry, &QTimer::timeout, this, &LayoutStore::checkFile);
    // Read before load(), which may itself save to the repository.
    m_recoveryCopies = m_repository.recoveryCopies();
    load();
    watchFile();
}

LayoutStore::~LayoutStore() {
    // A save still running writes into this store when it ends.
    if (m_saveThread) {
        // Only waits: the result is not collected, so a failed save gets no retry here. Retrying
        // and keeping a recovery copy is the work of finishSaving(), which has to run before
        // destruction.
        m_saveThread->wait();
    }
}

template <typename T>
void LayoutStore::publish(T& field, T value, void (LayoutStore::*changed)()) {
    // `T` is deduced from both arguments, which is why callers spell out
    // std::optional<NameDraft>{}: a bare std::nullopt would not match the field's type.
    if (field == value) {
        return;
    }
    // Stored before the signal goes out, so a directly connected slot that reads the property sees
    // the new value.
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void LayoutStore::publishLibrary(LayoutLibrary library) {
    // The parts are published one after another. A slot run directly by layoutsChanged still reads
    // the old spacing, grid and shortcuts when those change in the same call.
    publish(m_library.layouts, std::move(library.layouts), &LayoutStore::layoutsChanged);
    publish(m_library.spacing, library.spacing, &LayoutStore::spacingChanged);
    publish(m_library.grid, library.grid, &LayoutStore::gridChanged);
    publish(m_library.gridKeys, library.gridKeys, &LayoutStore::gridKeysChanged);
    publish(m_library.undoKeys, library.undoKeys, &LayoutStore::undoKeysChanged);
    publish(m_library.panelKeys, library.panelKeys, &LayoutStore::panelKeysChanged);
    publish(m_library.repeatResizes, library.repeatResizes, &LayoutStore::repeatResizesChanged);
}

void LayoutStore::setIsNew(bool isNew) {
    publish(m_isNew, isNew, &LayoutStore::isNewChanged);
}

void LayoutStore::setIsRecording(bool isRecording) {
    publish(m_isRecording, isRecording, &LayoutStore::isRecordingChanged);
    // Called even when the flag did not change; registerBindings() itself compares the wanted list
    // with the last one.
    registerBindings();
}

void LayoutStore::registerAgain() {
    // With no remembered list the comparison in registerBindings() cannot match, so the registrar
    // is called even for identical bindings.
    m_registered.reset();
    registerBindings();
}

std::optional<WindowLayout> LayoutStore::layout(const Uuid& id) const {
    if (const auto index = indexOf(id)) {
        return m_library.layouts[*index];
    }
    return std::nullopt;
}

std::string LayoutStore::name(const WindowLayout& layout) const {
    if (m_nameDraft && m_nameDraft->id == layout.id) {
        return m_nameDraft->name;
    }
    return layout.name;
}

void LayoutStore::load() {
    reload(true);
}

void LayoutStore::reload(bool dropDraft) {
    // Only load() drops the draft. The reloads after a change on disk pass false, so a name being
    // typed survives them as long as its layout does.
    if (dropDraft) {
        publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
    }
    // The repository takes one call at a time: a save still running ends first.
    while (m_writing) {
        m_saveThread->wait();
        collectWritten();
    }
    // There are three outcomes: a failure, a library, or success without a library, which means
    // there is no file.
    auto loaded = m_repository.load();
    if (!loaded) {
        const auto* error = std::get_if<LayoutRepositoryError>(&loaded.error());
        // Taken before the layouts are emptied below, and only once: a second failed read would
        // find m_library already emptied and replace the good snapshot with it.
        if (!m_pending.empty() && !m_stranded) {
            m_stranded = m_library;
        }
        publish(m_library.layouts, {}, &LayoutStore::layoutsChanged);
        publish(m_fileProblem,
                std::optional{
                    FileProblem::unreadable(error ? *error : LayoutRepositoryError::unreadable())},
                &LayoutStore::fileProblemChanged);
        // If the unusable file then disappears, the next reload makes the initial layouts instead
        // of writing the emptied list.
        m_hasLibrary = false;
    } else if (auto& library = *loaded) {
        // The edits not saved yet, made again on what the file holds now.
        QStringList unapplied;
        std::vector<PendingEdit> kept;
        for (auto& pending : m_pending) {
            // Edits run oldest first on the same library, so a later one finds what an earlier one
            // made: a rename of a layout added just before still finds it.
            if (pending.edit.apply(*library)) {
                kept.push_back(std::move(pending));
            } else if (!pending.edit.layout.empty()) {
                unapplied.push_back(QString::fromStdString(pending.edit.layout));
            }
        }
        m_stranded.reset();
        m_hasLibrary = true;
        publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
        publishLibrary(std::move(*library));
        // The entries of m_pending were moved from, but their number is unchanged, so setPending()
        // can still tell whether there were unsaved edits before.
        setPending(std::move(kept));
        // Published only when there are names, so a reload that drops nothing leaves earlier names
        // standing until the next edit clears them.
        if (!unapplied.isEmpty()) {
            publish(m_unapplied, unapplied, &LayoutStore::unappliedEditsChanged);
        }
        // The draft was kept through the reload, but the newer file may no longer hold its layout.
        if (m_nameDraft && !indexOf(m_nameDraft->id)) {
            publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
        }
        // Does nothing when no edit was kept, so merely reading a file does not write it back.
        write();
    } else {
        publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
        // False when the file vanished while a library was shown; that library then stays and is
        // written again.
        if (!m_hasLibrary) {
            publish(m_isNew, true, &LayoutStore::isNewChanged);
            publish(m_library.layouts, initialLayouts(), &LayoutStore::layoutsChanged);
            m_hasLibrary = true;
        }
        // A first start, or a file that went away while Orvane ran: what is shown is written.
        // Should a file appear before it is, that file wins.
        keep({[](LayoutLibrary&) { return false; }, {}});
        // The placeholder edit above is what makes this write: write() returns at once when
        // nothing is pending. Its false result makes a reload drop it, leaving a file that
        // appeared as it is.
        save();
    }
    registerBindings();
}

void LayoutStore::checkFile() {
    if (m_writing) {
        // written() makes the check once the running save has been collected.
        m_checkWanted = true;
        return;
    }
    // Renewed on each check, since the change that led here may have replaced the file and ended
    // its watch.
    watchFile();
    // An unusable file is read again whether or not the repository sees a change, as a read error
    // may have passed.
    if (m_fileProblem && std::holds_alternative<FileProblem::Unreadable>(m_fileProblem->value)) {
        reload(false);
    } else if (m_fileProblem &&
               std::holds_alternative<FileProblem::NotSetAside>(m_fileProblem->value)) {
        // Nothing is read or saved in this state; it takes another startOver() or load() to leave
        // it.
        return;
    } else if (m_repository.changedElsewhere()) {
        reload(false);
    } else if (m_fileProblem && !m_pending.empty()) {
        write();  // saving failed: try again
    }
}

void LayoutStore::startOver() {
    // A save still running could use the file while it is being moved, so saves end first.
    while (m_writing) {
        m_saveThread->wait();
        collectWritten();
    }
    auto moved = m_repository.setAside();
    if (!moved) {
        publish(m_fileProblem, std::optional{FileProblem::notSetAside(describe(moved.error()))},
                &LayoutStore::fileProblemChanged);
        return;
    }
    publish(m_setAsideFile, std::optional{std::move(*moved)}, &LayoutStore::setAsideFileChanged);
    publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
    // The unsaved edits belonged to the library being given up. m_generation is not reset, so
    // later edits still get higher numbers than any save before them.
    setPending({});
    m_stranded.reset();
    m_hasLibrary = true;
    publish(m_library.layouts, initialLayouts(), &LayoutStore::layoutsChanged);
    // Has to come before save(), which writes nothing while the problem is an unusable file or a
    // failed move.
    publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
    keep({[](LayoutLibrary&) { return false; }, {}});
    save();
    registerBindings();
}

void LayoutStore::recover(const std::filesystem::path& copy) {
    auto library = m_repository.loadRecoveryCopy(copy);
    if (!library) {
        // The copy could not be read, so the list is refreshed in case it is gone; the library
        // stays as it is.
        publish(m_recoveryCopies, m_repository.recoveryCopies(),
                &LayoutStore::recoveryCopiesChanged);
        return;
    }
    // commit() gives its edit the next generation: at 7, the recovery becomes 8, and a successful
    // save of 8 or later removes the copy. Set before commit(), because a save on the main thread
    // ends inside that call.
    m_recovering = std::pair{copy, m_generation + 1};
    // Replaces the whole library, so when made again on a newer file it overrides that file's
    // layouts and settings too.
    commit({[recovered = std::move(*library)](LayoutLibrary& l) {
                l = recovered;
                return true;
            },
            {}});
}

std::optional<std::expected<std::filesystem::path, QString>> LayoutStore::finishSaving() {
    // Set before the loop, so that a follow-up save started by collectWritten() runs at once on
    // the main thread and the loop can end. It also keeps the retry timer and the file watch from
    // starting again.
    m_finishing = true;  // from here on saves run on the main thread
    while (m_writing) {
        m_saveThread->wait();
        collectWritten();
    }
    finishRenaming();
    const bool blocked =
        m_fileProblem && !std::holds_alternative<FileProblem::Unsaved>(m_fileProblem->value);
    // A problem that does not block is a failed save, so the repeat happens only after a failure.
    if (!m_pending.empty() && !blocked && m_fileProblem) {
        write();  // the last failed: once more
    }
    if (m_pending.empty() && !m_stranded) {
        return std::nullopt;
    }
    // The stranded library comes first because m_library lost its layouts when the file became
    // unusable.
    auto copy = m_repository.saveRecoveryCopy(m_stranded ? *m_stranded : m_library);
    if (!copy) {
        return std::unexpected(describe(copy.error()));
    }
    return *copy;
}

void LayoutStore::commit(Edit edit, bool registers) {
    // Cleared before saving, since the save may find a newer file and publish names of its own.
    publish(m_unapplied, QStringList{}, &LayoutStore::unappliedEditsChanged);
    // The edit works on a copy, so publishLibrary() can compare it with the library shown and
    // signal only the parts that differ.
    LayoutLibrary library = m_library;
    edit.apply(library);
    publishLibrary(std::move(library));
    // Kept before save(), because write() does nothing without a pending edit.
    keep(std::move(edit));
    save();
    if (registers) {
        registerBindings();
    }
}

void LayoutStore::keep(Edit edit) {
    // Built as a copy so that setPending() can still compare with the old list.
    auto pending = m_pending;
    // Incremented first, so the first edit is generation 1 and m_generation is the number of the
    // newest edit in the library shown.
    pending.push_back({++m_generation, std::move(edit)});
    setPending(std::move(pending));
}

void LayoutStore::setPending(std::vector<PendingEdit> pending) {
    const bool had = !m_pending.empty();
    m_pending = std::move(pending);
    // Emits only when the list turns empty or stops being empty: going from no edits to one
    // signals, from one to two does not.
    if (had != !m_pending.empty()) {
        Q_EMIT hasUnsavedChangesChanged();
    }
}

Uuid LayoutStore::add(const WindowAction& action, const std::string& name) {
    // The id is chosen here and captured, not made inside the edit, so repeating the edit on
    // another file adds the same layout and the returned id stays right.
    const WindowLayout layout{Uuid::random(), name, action, std::nullopt};
    commit({[layout](LayoutLibrary& l) {
                // When made again on a file that already holds this id, the edit adds nothing but
                // still counts as applied.
                if (findLayout(l.layouts, layout.id) == l.layouts.end()) {
                    l.layouts.push_back(layout);
                }
                return true;
            },
            {}});
    return layout.id;
}

std::optional<Uuid> LayoutStore::duplicate(const Uuid& id) {
    const auto index = indexOf(id);
    if (!index) {
        return std::nullopt;
    }
    const WindowLayout& source = m_library.layouts[*index];
    // `tr` is qualified because inside a QObject the plain name finds QObject::tr. `name(source)`
    // takes a pending draft into account, so the copy is named after what the user sees.
    const WindowLayout copy{Uuid::random(), orvane::tr("layout.copy", name(source)).toStdString(),
                            source.action, std::nullopt};
    // Made again on a newer file, the copy goes after its source, or last when that is gone.
    commit({[id, copy](LayoutLibrary& l) {
                if (findLayout(l.layouts, copy.id) != l.layouts.end()) {
                    return true;
                }
                auto at = findLayout(l.layouts, id);
                // With the source gone `at` is end(), and end() + 1 would be out of range, so the
                // copy is inserted at end() itself.
                l.layouts.insert(at == l.layouts.end() ? at : at + 1, copy);
                return true;
            },
            {}});
    return copy.id;
}

std::expected<void, QString> LayoutStore::exportLibrary(const std::filesystem::path& file) {
    // Commits the typed name first, so the exported library holds it. The export takes the library
    // shown, unsaved edits included.
    finishRenaming();
    if (auto saved = FileLayoutRepository(file).save(m_library); !saved) {
        return std::unexpected(describeOther(saved.error()));
    }
    return {};
}

std::expected<void, QString> LayoutStore::importLibrary(const std::filesystem::path& file,
                                                        bool replace) {
    // A failed save does not refuse the import: the edit is kept with the others until a save
    // succeeds.
    if (m_fileProblem && !std::holds_alternative<FileProblem::Unsaved>(m_fileProblem->value)) {
        return std::unexpected(orvane::tr("file.unreadable"));
    }
    auto loaded = FileLayoutRepository(file).load();
    if (!loaded) {
        return std::unexpected(describeOther(loaded.error()));
    }
    // The load succeeded but returned no library: there is no file at that path.
    if (!*loaded) {
        return std::unexpected(orvane::tr("import.missing"));
    }
    // Done only once the file has been read, and before the merge, so the comparisons below see
    // the typed name as the layout's own.
    finishRenaming();
    LayoutLibrary imported = std::move(**loaded);
    if (replace) {
        commit({[imported](LayoutLibrary& l) {
                    l = imported;
                    return true;
                },
                {}});
        return {};
    }
    // What the merge adds is settled now, fresh ids included, so that the edit made again on a
    // file another program changed adds the same layouts once.
    std::vector<WindowLayout> added;
    for (WindowLayout& layout : imported.layouts) {
        const auto same = findLayout(m_library.layouts, layout.id);
        if (same != m_library.layouts.end() && *same == layout) {
            continue;
        }
        // An id is replaced when a differing layout here has it or an earlier one in the same
        // import took it. If A is identical here and B shares only its id, A is skipped and B is
        // added under a new id.
        if (same != m_library.layouts.end() || findLayout(added, layout.id) != added.end()) {
            layout.id = Uuid::random();
        }
        added.push_back(std::move(layout));
    }
    commit({[added](LayoutLibrary& l) {
                for (const WindowLayout& layout : added) {
                    if (findLayout(l.layouts, layout.id) == l.layouts.end()) {
                        l.layouts.push_back(layout);
                    }
                }
                return true;
            },
            {}});
    return {};
}

void LayoutStore::deleteLayout(const Uuid& id) {
    commit({[id](LayoutLibrary& l) {
                std::erase_if(l.layouts,
                              [&](const WindowLayout& layout) { return layout.id == id; });
                // True even when nothing was removed: a layout already gone from a newer file is
                // the result wanted, so it is not reported as unapplied.
                return true;
            },
            {}});
}

void LayoutStore::move(const Uuid& id, const Uuid& target) {
    if (id == target) {
        return;
    }
    const auto from = indexOf(id);
    if (!from || !indexOf(target)) {
        return;
    }
    commit({[id, target](LayoutLibrary& l) {
                const auto moved = findLayout(l.layouts, id);
                const auto to = findLayout(l.layouts, target);
                if (moved == l.layouts.end() || to == l.layouts.end()) {
                    return false;
                }
                // Taken as an index before the erase, which invalidates both iterators. In A, B,
                // C, moving A to C gives index 2: B, C remain and A goes in last. Moving C to A
                // gives index 0 and C, A, B.
                const auto toIndex = to - l.layouts.begin();
                WindowLayout layout = std::move(*moved);
                l.layouts.erase(moved);
                l.layouts.insert(l.layouts.begin() + toIndex, std::move(layout));
                return true;
            },
            name(m_library.layouts[*from])});
}

void LayoutStore::move(const Uuid& id, int offset) {
    const auto from = indexOf(id);
    if (!from) {
        return;
    }
    // Signed, so that an offset of -1 at the first place gives -1 and is refused, where an
    // unsigned index would wrap round.
    const auto to = static_cast<std::ptrdiff_t>(*from) + offset;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(m_library.layouts.size())) {
        return;
    }
    // Passes a copy of the id, not a reference into the vector that the commit replaces.
    move(id, Uuid{m_library.layouts[static_cast<std::size_t>(to)].id});
}

void LayoutStore::update(const Uuid& id, const Change& change) {
    const auto index = indexOf(id);
    if (!index) {
        return;
    }
    const WindowLayout before = m_library.layouts[*index];
    WindowLayout after = before;
    change(after);
    // Two layouts with one id would make the file unreadable at the next start.
    after.id = id;
    // Also the way out for change() when the kind is already the current one: its callback leaves
    // the copy untouched.
    if (after == before) {
        return;
    }
    // Made again on a newer file, only the parts this change changed are taken.
    commit({[before, after](LayoutLibrary& l) {
                const auto layout = findLayout(l.layouts, after.id);
                if (layout == l.layouts.end()) {
                    return false;
                }
                if (after.name != before.name) {
                    layout->name = after.name;
                }
                if (after.action != before.action) {
                    layout->action = after.action;
                }
                if (after.keys != before.keys) {
                    layout->keys = after.keys;
                }
                return true;
            },
            name(before)});
}

void LayoutStore::change(const Uuid& id, ActionKind kind) {
    update(id, [&](WindowLayout& layout) {
        const ActionKind current = kindOf(layout.action);
        if (current == kind) {
            return;
        }
        auto& remembered = m_previousActions[id];
        // Remembers the action being left. Going from a place action to center and back finds that
        // place action again, while a kind not left before in this run gets its default.
        remembered.insert_or_assign(current, layout.action);
        const auto earlier = remembered.find(kind);
        layout.action = earlier != remembered.end() ? earlier->second : defaultAction(kind);
    });
}

void LayoutStore::rename(const Uuid& id, const std::string& name) {
    // Only one draft is held, so the one for the other layout is committed before it is replaced.
    if (m_nameDraft && m_nameDraft->id != id) {
        save();
    }
    if (const auto index = indexOf(id); index && m_library.layouts[*index].name == name) {
        publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
        return;
    }
    // Nothing is written while typing goes on. Besides finishRenaming(), any edit that saves
    // commits the draft along with it.
    publish(m_nameDraft, std::optional{NameDraft{id, name}}, &LayoutStore::nameDraftChanged);
}

void LayoutStore::finishRenaming() {
    if (m_nameDraft) {
        save();
    }
}

template <typename T>
void LayoutStore::setSetting(T LayoutLibrary::*field, T value, bool registers) {
    if (m_library.*field == value) {
        return;
    }
    commit({[field, value](LayoutLibrary& l) {
                // Writes this one field, so when made again on a newer file the edit leaves that
                // file's other settings and layouts alone.
                l.*field = value;
                return true;
            },
            {}},
           registers);
}

void LayoutStore::setSpacing(Spacing spacing) {
    // Neither the spacing nor the two settings below hold a key combination, so the shortcuts are
    // not registered again.
    setSetting(&LayoutLibrary::spacing, spacing, false);
}

void LayoutStore::setGrid(WindowGrid grid) {
    setSetting(&LayoutLibrary::grid, grid, false);
}

void LayoutStore::setRepeatResizes(bool repeatResizes) {
    setSetting(&LayoutLibrary::repeatResizes, repeatResizes, false);
}

void LayoutStore::setGridKeys(const std::optional<KeyCombination>& keys) {
    setSetting(&LayoutLibrary::gridKeys, keys, true);
}

void LayoutStore::setUndoKeys(const std::optional<KeyCombination>& keys) {
    setSetting(&LayoutLibrary::undoKeys, keys, true);
}

void LayoutStore::setPanelKeys(const std::optional<KeyCombination>& keys) {
    setSetting(&LayoutLibrary::panelKeys, keys, true);
}

std::optional<std::size_t> LayoutStore::indexOf(const Uuid& id) const {
    const auto it = std::find_if(m_library.layouts.begin(), m_library.layouts.end(),
                                 [&](const WindowLayout& l) { return l.id == id; });
    if (it == m_library.layouts.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - m_library.layouts.begin());
}

void LayoutStore::commitDraft() {
    if (!m_nameDraft) {
        return;
    }
    const NameDraft draft = *m_nameDraft;
    // Cleared before the library is published, so a save set off by one of the signals below does
    // not commit the same draft again.
    publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
    // A draft for a layout deleted in the meantime is dropped.
    if (!indexOf(draft.id)) {
        return;
    }
    // The steps of commit() without its save, because save() is the caller and writes next. A name
    // does not affect the shortcuts, so none are registered.
    Edit edit{[draft](LayoutLibrary& l) {
                  const auto layout = findLayout(l.layouts, draft.id);
                  if (layout == l.layouts.end()) {
                      return false;
                  }
                  layout->name = draft.name;
                  return true;
              },
              draft.name};
    LayoutLibrary library = m_library;
    edit.apply(library);
    publishLibrary(std::move(library));
    keep(std::move(edit));
}

void LayoutStore::save() {
    // Comes before the check for a file problem, so the typed name is kept as a pending edit even
    // when nothing can be written.
    commitDraft();
    if (m_fileProblem && !std::holds_alternative<FileProblem::Unsaved>(m_fileProblem->value)) {
        return;  // the file on disk is unusable or still in the way: write nothing
    }
    write();
}

void LayoutStore::write() {
    if (m_pending.empty()) {
        return;
    }
    if (m_writing) {
        m_writeWanted = true;
        return;
    }
    // The library shown contains every edit up to this number, so one save settles them all.
    const std::uint64_t generation = m_generation;
    if (!m_saveThread || m_finishing) {
        written({generation, m_repository.save(m_library)});
        return;
    }
    // Set before the thread starts, so a write() or checkFile() arriving from now on is put off
    // until the result is collected.
    m_writing = generation;
    // The thread gets its own copy of the library, as the main thread may edit m_library while the
    // save runs.
    m_saveThread->start([this, library = m_library, generation] {
        auto result = m_repository.save(library);
        m_written = Written{generation, std::move(result)};
        MainThread::post(
            [this, generation] {
                // Only the save still awaited: one collected already gives way to the next.
                if (m_writing == generation) {
                    collectWritten();
                }
            },
            this);
    });
}

void LayoutStore::collectWritten() {
    if (!m_written) {
        return;
    }
    const Written done = std::move(*m_written);
    // Both are reset before written(), which may start another save that sets them again.
    m_written.reset();
    m_writing.reset();
    written(done);
}

void LayoutStore::written(const Written& done) {
    if (done.result) {
        auto pending = m_pending;
        // If generation 5 was saved while edits 6 and 7 were made, 5 and older go and 6 and 7 stay
        // for the next save.
        std::erase_if(pending,
                      [&](const PendingEdit& edit) { return edit.generation <= done.generation; });
        setPending(std::move(pending));
        publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
        m_retry->stop();
        if (m_recovering && done.generation >= m_recovering->second) {
            (void)m_repository.removeRecoveryCopy(m_recovering->first);
            m_recovering.reset();
            publish(m_recoveryCopies, m_repository.recoveryCopies(),
                    &LayoutStore::recoveryCopiesChanged);
        }
    } else if (const auto* error = std::get_if<LayoutRepositoryError>(&done.result.error());
               error && error->kind == LayoutRepositoryError::Kind::changed) {
        // Another program's file: taken, with these edits made again on it.
        m_writeWanted = false;
        reload(false);
    } else {
        // The pending edits stay as they are, for the retry timer or the next edit to write.
        publish(m_fileProblem, std::optional{FileProblem::unsaved(describe(done.result.error()))},
                &LayoutStore::fileProblemChanged);
        if (!m_finishing) {
            m_retry->start();
        }
    }
    // The save may have created or replaced the file, so its watch is set up again.
    watchFile();
    // The flag is cleared before the call, so a request made during it is not lost.
    if (std::exchange(m_checkWanted, false)) {
        checkFile();
    }
    // Comes after the check, which may have started a save itself; write() then sets the flag
    // again and waits for that one.
    if (std::exchange(m_writeWanted, false)) {
        write();
    }
}

void LayoutStore::watchFile() {
    const auto file = m_repository.storedFile();
    // A repository without a file has nothing to watch, and while quitting no new watch is made.
    if (!file || m_finishing) {
        return;
    }
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        auto* settle = new QTimer(this);
        settle->setSingleShot(true);
        settle->setInterval(settleTime);
        connect(settle, &QTimer::timeout, this, &LayoutStore::checkFile);
        // Each event restarts the timer: changes at 0, 100 and 200 ms lead to one check, at 350
        // ms. The store's own saves can trigger it too; checkFile() asks the repository whether
        // the change came from elsewhere.
        const auto changed = [settle] { settle->start(); };
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    }
    // The file and its folder (a rename over the file shows there), and, for a link, the folder
    // of the file it leads to. A watch ends when its file is replaced: it is made again.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(*file, error);
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    for (const auto& path :
         {*file, file->parent_path(), error ? file->parent_path() : target.parent_path()}) {
        const QString name = QString::fromStdString(path.string());
        std::error_code missing;
        // A path not there yet is passed over and tried again at the next call; the folder's watch
        // tells when the file appears.
        if (!name.isEmpty() && !watched.contains(name) && std::filesystem::exists(path, missing)) {
            m_watcher->addPath(name);
        }
    }
}

void LayoutStore::registerBindings() {
    // Splits the shortcuts into the bindings that own their combination and the commands shadowed
    // by such an owner; only owners go to the registrar.
    const KeyAssignment assignment(m_library);
    const std::vector<KeyBinding> wanted =
        m_isRecording ? std::vector<KeyBinding>{} : assignment.owners;
    if (!m_registered || *m_registered != wanted) {
        const auto failures = m_registrar.registerBindings(wanted);
        // Remembered even when some were refused, so a refused binding is not tried again until
        // the list changes or registerAgain() is called.
        m_registered = wanted;
        // While recording nothing is registered, so the refusals from before still stand.
        if (!m_isRecording) {
            m_rejected.clear();
            for (const auto& binding : wanted) {
                if (const auto failure = failures.find(binding.command);
                    failure != failures.end()) {
                    m_rejected.insert_or_assign(binding,
                                                conflictFor(failure->second, binding.keys));
                }
            }
        }
    }
    Conflicts conflicts;
    for (const auto& [loser, owner] : assignment.shadowed) {
        conflicts.insert_or_assign(loser, KeyConflict::command(owner));
    }
    // Goes through the owners and not `wanted`, which is empty while recording, so earlier
    // refusals stay visible. They are looked up by whole binding, so a command given a new
    // combination does not inherit the refusal of its old one.
    for (const auto& binding : assignment.owners) {
        if (const auto rejected = m_rejected.find(binding); rejected != m_rejected.end()) {
            conflicts.emplace(binding.command, rejected->second);  // a shadowed entry stays
        }
    }
    publish(m_conflicts, std::move(conflicts), &LayoutStore::conflictsChanged);
}

}  // namespace orvane
