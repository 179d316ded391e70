// AppState.cpp: the shared interface state and the main display of a display list.
#include "app/logic/AppState.h"

#include <algorithm>

namespace orvane {

// Picks the main display of a list and keeps the state the windows share. Each change follows one
// path: compare with the stored value, return if equal, otherwise store and then signal, so slots
// already read the new value.
std::optional<Display> main(const std::vector<Display>& displays) {
    const auto atOrigin = std::ranges::find_if(
        displays, [](const Display& d) { return d.frame.x == 0 && d.frame.y == 0; });
    if (atOrigin != displays.end()) {
        return *atOrigin;
    }
    if (displays.empty()) {
        return std::nullopt;
    }
    return displays.front();
}

AppState::AppState(WindowReader& reader, QObject* parent) : QObject(parent), m_reader(reader) {
    // Nothing can be connected yet, so the signal this may emit reaches no one; users read
    // displays() for the first list.
    refreshDisplays();
}

void AppState::setSection(const std::optional<MainSection>& section) {
    if (section == m_section) {
        return;
    }
    m_section = section;
    Q_EMIT sectionChanged();
}

void AppState::setRenaming(const std::optional<Uuid>& renaming) {
    if (renaming == m_renaming) {
        return;
    }
    m_renaming = renaming;
    Q_EMIT renamingChanged();
}

void AppState::refreshDisplays() {
    auto displays = m_reader.displays();
    // Order counts: the same displays listed differently are a change.
    if (displays == m_displays) {
        return;
    }
    m_displays = std::move(displays);
    Q_EMIT displaysChanged();
}

}  // namespace orvane
