// LayoutStore.h: the one owner of the layout library while the application runs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/logic/ActionKind.h"
#include "app/logic/KeyConflict.h"
#include "model/KeyBinding.h"
#include "model/KeyRegistrar.h"
#include "model/LayoutLibrary.h"
#include "model/LayoutRepository.h"

class QFileSystemWatcher;
class QTimer;

namespace orvane {

class SaveThread;

// Holds the library's parts as observable properties, offers every edit the interface makes,
// saves through the repository after each change and keeps the global shortcuts registered
// through the registrar. Each property has its own change signal, emitted only when the new
// value differs from the old one. Main thread only; the registrar is called synchronously from
// it, and so is the repository, except for the saves when a SaveThread is given: those run on
// it, one at a time, and the edits made meanwhile are written together by the next save.
//
// Every edit is kept, as the change it makes, until a save has written it. When another
// program changed the file (a save refused to overwrite it, or the watch on the file and its
// folder saw it), the store loads that file and makes the kept edits again on top of it; an
// edit whose layout is gone is dropped and named in unappliedEdits. Usage:
//
//   LayoutStore store(repository, registrar);   // loads at once and registers the shortcuts
//   const Uuid id = store.add(WindowAction::center(), "Centre");
//   store.update(id, [](WindowLayout& l) { l.keys = KeyCombination{8, {}}; });
//
// REQUIRES: `repository`, `registrar` and `saveThread` outlive the store.
class LayoutStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutStore)

public:
    // What is wrong with the layout file. `unreadable`: the file exists but cannot be used; it
    // stays untouched and nothing is saved. `unsaved`: the last save failed, with the error's
    // description; saving goes on. `notSetAside`: moving the unusable file away failed, with the
    // error's description; nothing is saved.
    struct FileProblem {
        struct Unreadable {
            LayoutRepositoryError error;
            friend bool operator==(const Unreadable&, const Unreadable&) = default;
        };
        struct Unsaved {
            QString description;
            friend bool operator==(const Unsaved&, const Unsaved&) = default;
        };
        struct NotSetAside {
            QString description;
            friend bool operator==(const NotSetAside&, const NotSetAside&) = default;
        };

        std::variant<Unreadable, Unsaved, NotSetAside> value;

        [[nodiscard]] static FileProblem unreadable(LayoutRepositoryError error) {
            return {Unreadable{error}};
        }
        [[nodiscard]] static FileProblem unsaved(QString description) {
            return {Unsaved{std::move(description)}};
        }
        [[nodiscard]] static FileProblem notSetAside(QString description) {
            return {NotSetAside{std::move(description)}};
        }

        friend bool operator==(const FileProblem&, const FileProblem&) = default;
    };

    // A name being typed for one layout and not yet saved.
    struct NameDraft {
        Uuid id;
        std::string name;
        friend bool operator==(const NameDraft&, const NameDraft&) = default;
    };

    using Conflicts = std::unordered_map<KeyCommand, KeyConflict>;
    using Change = std::function<void(WindowLayout&)>;

    // Starts with the initial values (no layouts, spacing 0 with screen edges, the standard
    // grid, no grid, undo or panel shortcut, repeated resizes on), then load(). Saves on
    // `saveThread`, or on the main thread when none is given; watches the repository's file when it
    // has one.
    LayoutStore(LayoutRepository& repository, KeyRegistrar& registrar,
                SaveThread* saveThread = nullptr, QObject* parent = nullptr);
    ~LayoutStore() override;

    // ---- properties ----

    // The layouts in the user's order.
    [[nodiscard]] const std::vector<WindowLayout>& layouts() const { return m_library.layouts; }
    [[nodiscard]] Spacing spacing() const { return m_library.spacing; }
    [[nodiscard]] WindowGrid grid() const { return m_library.grid; }
    [[nodiscard]] const std::optional<KeyCombination>& gridKeys() const {
        return m_library.gridKeys;
    }
    [[nodiscard]] const std::optional<KeyCombination>& undoKeys() const {
        return m_library.undoKeys;
    }
    [[nodiscard]] const std::optional<KeyCombination>& panelKeys() const {
        return m_library.panelKeys;
    }
    [[nodiscard]] bool repeatResizes() const { return m_library.repeatResizes; }
    // All of the above as one value, as the layout file holds it.
    [[nodiscard]] const LayoutLibrary& library() const { return m_library; }
    // For each command whose shortcut is not live, the reason; empty when all are live.
    [[nodiscard]] const Conflicts& conflicts() const { return m_conflicts; }
    // None while the file is fine.
    [[nodiscard]] const std::optional<FileProblem>& fileProblem() const { return m_fileProblem; }
    // Where startOver() last moved an unusable file; none until it has.
    [[nodiscard]] const std::optional<std::filesystem::path>& setAsideFile() const {
        return m_setAsideFile;
    }
    // True when the library was created at this start because there was no file yet. The store
    // never sets it back; the interface may.
    [[nodiscard]] bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew);
    // True while a key recorder captures a combination; no shortcut is registered meanwhile.
    // Setting it withdraws the shortcuts or registers them again; the registrar is called only
    // when what would be registered differs from what was (registerAgain() forces a call).
    [[nodiscard]] bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool isRecording);
    // Registers the shortcuts with the registrar again even when they did not change: the
    // desktop part that holds them came back (GNOME Shell's extension appeared on the bus).
    void registerAgain();
    [[nodiscard]] const std::optional<NameDraft>& nameDraft() const { return m_nameDraft; }
    // Whether edits are kept that no save has written yet (one is being written, or the last
    // save failed, or the file cannot be used).
    [[nodiscard]] bool hasUnsavedChanges() const { return !m_pending.empty(); }
    // The names of the layouts whose edits were not made again on a file that another program
    // changed, since that file no longer has them; empty until then, cleared by the next edit.
    [[nodiscard]] const QStringList& unappliedEdits() const { return m_unapplied; }
    // The recovery copies an earlier run left, as the repository finds them at the start.
    [[nodiscard]] const std::vector<std::filesystem::path>& recoveryCopies() const {
        return m_recoveryCopies;
    }

    // ---- reading ----

    // The first layout with that id; none when there is none.
    [[nodiscard]] std::optional<WindowLayout> layout(const Uuid& id) const;
    // The name to show for a layout: the pending draft's name when the draft is for its id,
    // else its own name.
    [[nodiscard]] std::string name(const WindowLayout& layout) const;

    // ---- the file ----

    // Reads the library again, dropping a pending name draft. An unusable file leaves the
    // library empty and sets fileProblem to `unreadable` (a read error of the system counts as
    // the `unreadable` case); the other settings keep their values. No file at all is a first
    // start: isNew, the initial layouts, saved at once. Edits not saved yet are made again on
    // what was read, and saved. Then registers the shortcuts.
    void load();
    // What the watch on the file calls: loads the file when another program changed it (or
    // when it was unusable), and saves again when a save failed. Waits while a save runs.
    void checkFile();
    // Replaces the library with a recovery copy's, saved at once; the copy is removed once
    // saved.
    void recover(const std::filesystem::path& copy);
    // What quitting calls: commits a pending name draft, waits for the save running and tries
    // once more to save what is not saved. When that fails too, keeps the library as a recovery
    // copy and returns its file (or, when even that fails, the error's description); none when
    // everything is saved.
    [[nodiscard]] std::optional<std::expected<std::filesystem::path, QString>> finishSaving();
    // Moves the unusable file aside and starts again with the initial layouts (the other
    // settings kept), saved at once. When the move fails, fileProblem becomes `notSetAside`
    // and nothing else changes.
    void startOver();

    // ---- editing layouts; each returns after saving and registering the shortcuts ----

    // Appends a layout with a fresh id and no shortcut; returns its id.
    Uuid add(const WindowAction& action, const std::string& name);
    // Inserts after the layout a copy with a fresh id, no shortcut and the name "layout.copy"
    // makes of the layout's shown name; returns the copy's id, or none when there is no such
    // layout (and then does nothing).
    std::optional<Uuid> duplicate(const Uuid& id);
    // Removes the layout; saves and registers even when there was none.
    void deleteLayout(const Uuid& id);
    // Moves the layout to the position the target has now: after it when moving down, before
    // it when moving up. Does nothing when the two are one or either is missing.
    void move(const Uuid& id, const Uuid& target);
    // Moves the layout by that many places (1 and -1 swap it with a neighbour); does nothing
    // when the place would lie outside the list.
    void move(const Uuid& id, int offset);
    // Applies `change` to a copy of the first layout with that id, and stores the copy when it
    // differs. The id stays the layout's own whatever `change` does to it. Does nothing when
    // there is no such layout or nothing changed.
    void update(const Uuid& id, const Change& change);
    // Switches the layout to an action of another kind: the action it last had of that kind in
    // this run, else the kind's default (place: the band x 0.25, y 0, width 0.5, height 1, in
    // fractions; center; moveToDisplay next). Nothing happens when the kind is the current one.
    void change(const Uuid& id, ActionKind kind);
    // Records a name being typed; saves a pending draft for another layout first. Typing back
    // the stored name drops the draft.
    void rename(const Uuid& id, const std::string& name);
    // Saves a pending name draft; nothing when there is none.
    void finishRenaming();

    // ---- layouts in and out ----

    // Writes the library (its layouts and settings) to `file` in the layout file's format, as
    // the library's own file is written: a file there that is no readable layout file is left
    // alone. The text of the failure otherwise.
    [[nodiscard]] std::expected<void, QString> exportLibrary(const std::filesystem::path& file);
    // Reads `file` with the checks of loading and takes its library in. `replace`: its layouts
    // and settings take the place of these. Otherwise its layouts come after these, whose
    // shortcuts therefore win a conflict; one equal to a layout here is left out, one that
    // only shares a layout's id gets a fresh id; the settings stay. Then saves and registers
    // the shortcuts. Refused, changing nothing, while the library's own file is unusable or the
    // imported file cannot be read; the text of the failure then.
    [[nodiscard]] std::expected<void, QString> importLibrary(const std::filesystem::path& file,
                                                             bool replace);

    // ---- editing settings; each does nothing when the value is the current one ----

    void setSpacing(Spacing spacing);
    void setGrid(WindowGrid grid);
    void setRepeatResizes(bool repeatResizes);
    // These three also register the shortcuts again.
    void setGridKeys(const std::optional<KeyCombination>& keys);
    void setUndoKeys(const std::optional<KeyCombination>& keys);
    void setPanelKeys(const std::optional<KeyCombination>& keys);

Q_SIGNALS:
    void layoutsChanged();
    void spacingChanged();
    void gridChanged();
    void gridKeysChanged();
    void undoKeysChanged();
    void panelKeysChanged();
    void repeatResizesChanged();
    void conflictsChanged();
    void fileProblemChanged();
    void setAsideFileChanged();
    void isNewChanged();
    void isRecordingChanged();
    void nameDraftChanged();
    void hasUnsavedChangesChanged();
    void unappliedEditsChanged();
    void recoveryCopiesChanged();

private:
    // One edit as the change it makes to a library, to make again on a newer file: false when
    // it no longer applies there (its layout is gone). `layout` names it when it does not.
    struct Edit {
        std::function<bool(LayoutLibrary&)> apply;
        std::string layout;
    };
    struct PendingEdit {
        std::uint64_t generation = 0;
        Edit edit;
    };
    // What a save on the thread gave, for the generation it wrote.
    struct Written {
        std::uint64_t generation = 0;
        std::expected<void, RepositoryFailure> result;
    };

    // Stores `value` in `field` and emits `changed`, unless the two are equal.
    template <typename T>
    void publish(T& field, T value, void (LayoutStore::*changed)());
    // Publishes every part of `library` that differs from the one shown.
    void publishLibrary(LayoutLibrary library);
    // A setting's setter: nothing when equal, else commit it, and register when
    // `registers` (the shortcuts may have changed).
    template <typename T>
    void setSetting(T LayoutLibrary::*field, T value, bool registers);

    [[nodiscard]] std::optional<std::size_t> indexOf(const Uuid& id) const;
    // Makes the edit on the library shown, keeps it until saved, saves, and registers the
    // shortcuts when `registers`.
    void commit(Edit edit, bool registers = true);
    // Keeps an edit already made on the library shown until a save has written it.
    void keep(Edit edit);
    void setPending(std::vector<PendingEdit> pending);
    // Commits a pending name draft as an edit.
    void commitDraft();
    void save();
    // Writes the library now or, while a save runs, once it has ended.
    void write();
    void collectWritten();
    void written(const Written& written);
    // Loads the file and makes the kept edits again on it.
    void reload(bool dropDraft);
    void watchFile();
    void registerBindings();

    LayoutRepository& m_repository;
    KeyRegistrar& m_registrar;
    SaveThread* m_saveThread;

    // The layouts and settings as the store shows them, also when they cannot be saved.
    LayoutLibrary m_library;
    Conflicts m_conflicts;
    std::optional<FileProblem> m_fileProblem;
    std::optional<std::filesystem::path> m_setAsideFile;
    bool m_isNew = false;
    bool m_isRecording = false;
    std::optional<NameDraft> m_nameDraft;

    // The bindings handed to the registrar last time, in that order; none before the first.
    std::optional<std::vector<KeyBinding>> m_registered;
    // The refusals of the last registration made while not recording, by whole binding.
    std::unordered_map<KeyBinding, KeyConflict> m_rejected;
    // Per layout, the last action of each kind it had before change() switched it away.
    std::unordered_map<Uuid, std::unordered_map<ActionKind, WindowAction>> m_previousActions;

    // The edits no save has written yet, oldest first, each with the generation of the
    // library it made; generations count up with every edit.
    std::vector<PendingEdit> m_pending;
    std::uint64_t m_generation = 0;
    // The generation a save on the thread is writing; none while none runs.
    std::optional<std::uint64_t> m_writing;
    // What that save gave; set on the thread, read on the main thread once it has ended.
    std::optional<Written> m_written;
    // Asked for while a save ran: a save of what is newer, a check of the file.
    bool m_writeWanted = false;
    bool m_checkWanted = false;
    // Once quitting: saves run on the main thread.
    bool m_finishing = false;
    // The library shown when a file another program changed could not be used, with its
    // unsaved edits: what a recovery copy keeps.
    std::optional<LayoutLibrary> m_stranded;
    // The recovery copy being used, and the generation whose save lets it go.
    std::optional<std::pair<std::filesystem::path, std::uint64_t>> m_recovering;
    // Whether a library is shown that came from the file or was made for it (not an empty one
    // in place of an unusable file).
    bool m_hasLibrary = false;
    QStringList m_unapplied;
    std::vector<std::filesystem::path> m_recoveryCopies;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_retry = nullptr;
};

}  // namespace orvane
