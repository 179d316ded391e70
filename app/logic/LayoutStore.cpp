// LayoutStore.cpp: loading, editing and saving the library, and keeping its shortcuts live.
#include "app/logic/LayoutStore.h"

#include <algorithm>
#include <utility>

#include "WindowSystem/FileLayoutRepository.h"
#include "app/logic/InitialLayouts.h"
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
    if (error.kind == LayoutRepositoryError::Kind::newerVersion) {
        return tr("file.newerVersion", error.version);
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
    return tr("import.unreadable");
}

WindowAction defaultAction(ActionKind kind) {
    switch (kind) {
        case ActionKind::place:
            return WindowAction::place({Length::fraction(0.25), Length::fraction(0),
                                        Length::fraction(0.5), Length::fraction(1)});
        case ActionKind::center:
            return WindowAction::center();
        case ActionKind::moveToDisplay:
            return WindowAction::moveToDisplay(DisplayDirection::next);
    }
    return WindowAction::center();
}

KeyConflict conflictFor(const KeyRegistrationError& error, const KeyCombination& keys) {
    return error.kind == KeyRegistrationError::Kind::alreadyInUse ? KeyConflict::inUse(keys)
                                                                  : KeyConflict::failed(error.code);
}

}  // namespace

LayoutStore::LayoutStore(LayoutRepository& repository, KeyRegistrar& registrar, QObject* parent)
    : QObject(parent), m_repository(repository), m_registrar(registrar) {
    load();
}

LayoutStore::~LayoutStore() = default;

template <typename T>
void LayoutStore::publish(T& field, T value, void (LayoutStore::*changed)()) {
    if (field == value) {
        return;
    }
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void LayoutStore::setIsNew(bool isNew) {
    publish(m_isNew, isNew, &LayoutStore::isNewChanged);
}

void LayoutStore::setIsRecording(bool isRecording) {
    publish(m_isRecording, isRecording, &LayoutStore::isRecordingChanged);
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
    publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
    auto loaded = m_repository.load();
    if (!loaded) {
        const auto* error = std::get_if<LayoutRepositoryError>(&loaded.error());
        publish(m_library.layouts, {}, &LayoutStore::layoutsChanged);
        publish(m_fileProblem,
                std::optional{
                    FileProblem::unreadable(error ? *error : LayoutRepositoryError::unreadable())},
                &LayoutStore::fileProblemChanged);
    } else if (auto& library = *loaded) {
        publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
        publish(m_library.layouts, std::move(library->layouts), &LayoutStore::layoutsChanged);
        publish(m_library.spacing, library->spacing, &LayoutStore::spacingChanged);
        publish(m_library.grid, library->grid, &LayoutStore::gridChanged);
        publish(m_library.gridKeys, library->gridKeys, &LayoutStore::gridKeysChanged);
        publish(m_library.undoKeys, library->undoKeys, &LayoutStore::undoKeysChanged);
        publish(m_library.repeatResizes, library->repeatResizes,
                &LayoutStore::repeatResizesChanged);
    } else {
        publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
        publish(m_isNew, true, &LayoutStore::isNewChanged);
        publish(m_library.layouts, initialLayouts(), &LayoutStore::layoutsChanged);
        save();
    }
    registerBindings();
}

void LayoutStore::startOver() {
    auto moved = m_repository.setAside();
    if (!moved) {
        publish(m_fileProblem, std::optional{FileProblem::notSetAside(describe(moved.error()))},
                &LayoutStore::fileProblemChanged);
        return;
    }
    publish(m_setAsideFile, std::optional{std::move(*moved)}, &LayoutStore::setAsideFileChanged);
    publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
    publish(m_library.layouts, initialLayouts(), &LayoutStore::layoutsChanged);
    publish(m_fileProblem, std::optional<FileProblem>{}, &LayoutStore::fileProblemChanged);
    save();
    registerBindings();
}

Uuid LayoutStore::add(const WindowAction& action, const std::string& name) {
    const Uuid id = Uuid::random();
    auto layouts = m_library.layouts;
    layouts.push_back({id, name, action, std::nullopt});
    publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
    save();
    registerBindings();
    return id;
}

std::optional<Uuid> LayoutStore::duplicate(const Uuid& id) {
    const auto index = indexOf(id);
    if (!index) {
        return std::nullopt;
    }
    const WindowLayout& source = m_library.layouts[*index];
    WindowLayout copy{Uuid::random(), orvane::tr("layout.copy", name(source)).toStdString(),
                      source.action, std::nullopt};
    const Uuid copyId = copy.id;
    auto layouts = m_library.layouts;
    layouts.insert(layouts.begin() + static_cast<std::ptrdiff_t>(*index) + 1, std::move(copy));
    publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
    save();
    registerBindings();
    return copyId;
}

std::expected<void, QString> LayoutStore::exportLibrary(const std::filesystem::path& file) {
    finishRenaming();
    if (auto saved = FileLayoutRepository(file).save(m_library); !saved) {
        return std::unexpected(describeOther(saved.error()));
    }
    return {};
}

std::expected<void, QString> LayoutStore::importLibrary(const std::filesystem::path& file,
                                                        bool replace) {
    if (m_fileProblem && !std::holds_alternative<FileProblem::Unsaved>(m_fileProblem->value)) {
        return std::unexpected(orvane::tr("file.unreadable"));
    }
    auto loaded = FileLayoutRepository(file).load();
    if (!loaded) {
        return std::unexpected(describeOther(loaded.error()));
    }
    if (!*loaded) {
        return std::unexpected(orvane::tr("import.missing"));
    }
    finishRenaming();
    LayoutLibrary& imported = **loaded;
    if (replace) {
        publish(m_library.spacing, imported.spacing, &LayoutStore::spacingChanged);
        publish(m_library.grid, imported.grid, &LayoutStore::gridChanged);
        publish(m_library.gridKeys, imported.gridKeys, &LayoutStore::gridKeysChanged);
        publish(m_library.undoKeys, imported.undoKeys, &LayoutStore::undoKeysChanged);
        publish(m_library.repeatResizes, imported.repeatResizes,
                &LayoutStore::repeatResizesChanged);
        publish(m_library.layouts, std::move(imported.layouts), &LayoutStore::layoutsChanged);
    } else {
        auto layouts = m_library.layouts;
        for (WindowLayout& layout : imported.layouts) {
            const auto same =
                std::find_if(layouts.begin(), layouts.end(),
                             [&](const WindowLayout& l) { return l.id == layout.id; });
            if (same != layouts.end() && *same == layout) {
                continue;
            }
            if (same != layouts.end()) {
                layout.id = Uuid::random();
            }
            layouts.push_back(std::move(layout));
        }
        publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
    }
    save();
    registerBindings();
    return {};
}

void LayoutStore::deleteLayout(const Uuid& id) {
    auto layouts = m_library.layouts;
    std::erase_if(layouts, [&](const WindowLayout& l) { return l.id == id; });
    publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
    save();
    registerBindings();
}

void LayoutStore::move(const Uuid& id, const Uuid& target) {
    if (id == target) {
        return;
    }
    const auto from = indexOf(id);
    const auto to = indexOf(target);
    if (!from || !to) {
        return;
    }
    auto layouts = m_library.layouts;
    WindowLayout moved = std::move(layouts[*from]);
    layouts.erase(layouts.begin() + static_cast<std::ptrdiff_t>(*from));
    layouts.insert(layouts.begin() + static_cast<std::ptrdiff_t>(*to), std::move(moved));
    publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
    save();
    registerBindings();
}

void LayoutStore::move(const Uuid& id, int offset) {
    const auto from = indexOf(id);
    if (!from) {
        return;
    }
    const auto to = static_cast<std::ptrdiff_t>(*from) + offset;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(m_library.layouts.size())) {
        return;
    }
    move(id, Uuid{m_library.layouts[static_cast<std::size_t>(to)].id});
}

void LayoutStore::update(const Uuid& id, const Change& change) {
    const auto index = indexOf(id);
    if (!index) {
        return;
    }
    WindowLayout copy = m_library.layouts[*index];
    change(copy);
    // Two layouts with one id would make the file unreadable at the next start.
    copy.id = id;
    if (copy == m_library.layouts[*index]) {
        return;
    }
    auto layouts = m_library.layouts;
    layouts[*index] = std::move(copy);
    publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
    save();
    registerBindings();
}

void LayoutStore::change(const Uuid& id, ActionKind kind) {
    update(id, [&](WindowLayout& layout) {
        const ActionKind current = kindOf(layout.action);
        if (current == kind) {
            return;
        }
        auto& remembered = m_previousActions[id];
        remembered.insert_or_assign(current, layout.action);
        const auto earlier = remembered.find(kind);
        layout.action = earlier != remembered.end() ? earlier->second : defaultAction(kind);
    });
}

void LayoutStore::rename(const Uuid& id, const std::string& name) {
    if (m_nameDraft && m_nameDraft->id != id) {
        save();
    }
    if (const auto index = indexOf(id); index && m_library.layouts[*index].name == name) {
        publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
        return;
    }
    publish(m_nameDraft, std::optional{NameDraft{id, name}}, &LayoutStore::nameDraftChanged);
}

void LayoutStore::finishRenaming() {
    if (m_nameDraft) {
        save();
    }
}

template <typename T>
void LayoutStore::setSetting(T& field, T value, void (LayoutStore::*changed)(), bool registers) {
    if (field == value) {
        return;
    }
    publish(field, std::move(value), changed);
    save();
    if (registers) {
        registerBindings();
    }
}

void LayoutStore::setSpacing(Spacing spacing) {
    setSetting(m_library.spacing, spacing, &LayoutStore::spacingChanged, false);
}

void LayoutStore::setGrid(WindowGrid grid) {
    setSetting(m_library.grid, grid, &LayoutStore::gridChanged, false);
}

void LayoutStore::setRepeatResizes(bool repeatResizes) {
    setSetting(m_library.repeatResizes, repeatResizes, &LayoutStore::repeatResizesChanged, false);
}

void LayoutStore::setGridKeys(const std::optional<KeyCombination>& keys) {
    setSetting(m_library.gridKeys, keys, &LayoutStore::gridKeysChanged, true);
}

void LayoutStore::setUndoKeys(const std::optional<KeyCombination>& keys) {
    setSetting(m_library.undoKeys, keys, &LayoutStore::undoKeysChanged, true);
}

std::optional<std::size_t> LayoutStore::indexOf(const Uuid& id) const {
    const auto it = std::find_if(m_library.layouts.begin(), m_library.layouts.end(),
                                 [&](const WindowLayout& l) { return l.id == id; });
    if (it == m_library.layouts.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - m_library.layouts.begin());
}

void LayoutStore::save() {
    if (m_nameDraft) {
        const NameDraft draft = *m_nameDraft;
        // A draft for a layout deleted in the meantime is dropped.
        if (const auto index = indexOf(draft.id)) {
            auto layouts = m_library.layouts;
            layouts[*index].name = draft.name;
            publish(m_library.layouts, std::move(layouts), &LayoutStore::layoutsChanged);
        }
        publish(m_nameDraft, std::optional<NameDraft>{}, &LayoutStore::nameDraftChanged);
    }
    if (m_fileProblem && !std::holds_alternative<FileProblem::Unsaved>(m_fileProblem->value)) {
        return;  // the file on disk is unusable or still in the way: write nothing
    }
    auto saved = m_repository.save(m_library);
    publish(m_fileProblem,
            saved ? std::optional<FileProblem>{}
                  : std::optional{FileProblem::unsaved(describe(saved.error()))},
            &LayoutStore::fileProblemChanged);
}

void LayoutStore::registerBindings() {
    const KeyAssignment assignment(m_library);
    const std::vector<KeyBinding> wanted =
        m_isRecording ? std::vector<KeyBinding>{} : assignment.owners;
    if (!m_registered || *m_registered != wanted) {
        const auto failures = m_registrar.registerBindings(wanted);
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
    for (const auto& binding : assignment.owners) {
        if (const auto rejected = m_rejected.find(binding); rejected != m_rejected.end()) {
            conflicts.emplace(binding.command, rejected->second);  // a shadowed entry stays
        }
    }
    publish(m_conflicts, std::move(conflicts), &LayoutStore::conflictsChanged);
}

}  // namespace orvane
