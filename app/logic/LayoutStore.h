// LayoutStore.h: the one owner of the layout library while the application runs.
#pragma once

#include <QObject>
#include <QString>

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

namespace orvane {

// Holds the library's parts as observable properties, offers every edit the interface makes,
// saves through the repository after each change and keeps the global shortcuts registered
// through the registrar. Each property has its own change signal, emitted only when the new
// value differs from the old one. Main thread only; the repository and the registrar are called
// synchronously from it. Usage:
//
//   LayoutStore store(repository, registrar);   // loads at once and registers the shortcuts
//   const Uuid id = store.add(WindowAction::center(), "Centre");
//   store.update(id, [](WindowLayout& l) { l.keys = KeyCombination{8, {}}; });
//
// REQUIRES: `repository` and `registrar` outlive the store.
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
    // grid, no grid or undo shortcut, repeated resizes on), then load().
    LayoutStore(LayoutRepository& repository, KeyRegistrar& registrar, QObject* parent = nullptr);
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
    [[nodiscard]] bool repeatResizes() const { return m_library.repeatResizes; }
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
    // Setting it, even to its current value, registers the shortcuts again.
    [[nodiscard]] bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool isRecording);
    [[nodiscard]] const std::optional<NameDraft>& nameDraft() const { return m_nameDraft; }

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
    // start: isNew, the initial layouts, saved at once. Then registers the shortcuts.
    void load();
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
    // These two also register the shortcuts again.
    void setGridKeys(const std::optional<KeyCombination>& keys);
    void setUndoKeys(const std::optional<KeyCombination>& keys);

Q_SIGNALS:
    void layoutsChanged();
    void spacingChanged();
    void gridChanged();
    void gridKeysChanged();
    void undoKeysChanged();
    void repeatResizesChanged();
    void conflictsChanged();
    void fileProblemChanged();
    void setAsideFileChanged();
    void isNewChanged();
    void isRecordingChanged();
    void nameDraftChanged();

private:
    // Stores `value` in `field` and emits `changed`, unless the two are equal.
    template <typename T>
    void publish(T& field, T value, void (LayoutStore::*changed)());
    // A setting's setter: nothing when equal, else publish and save, and register when
    // `registers` (the shortcuts may have changed).
    template <typename T>
    void setSetting(T& field, T value, void (LayoutStore::*changed)(), bool registers);

    [[nodiscard]] std::optional<std::size_t> indexOf(const Uuid& id) const;
    void save();
    void registerBindings();

    LayoutRepository& m_repository;
    KeyRegistrar& m_registrar;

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
};

}  // namespace orvane
