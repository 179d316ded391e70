// AppState.h: the interface state the windows share: main-window section, renaming, displays.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "model/Display.h"
#include "model/Hashing.h"
#include "model/Uuid.h"
#include "model/WindowReader.h"

namespace orvane {

// The pages of the main window. A tagged variant in this order: `layout` (the editor of the
// layout with this id), `welcome`, `grid` (grid settings), `general` (general settings), `about`.
// Equal, and hashed, over the case and its payload.
struct MainSection {
    struct Layout {
        Uuid id;
        friend bool operator==(const Layout&, const Layout&) = default;
    };
    struct Welcome {
        friend bool operator==(const Welcome&, const Welcome&) = default;
    };
    struct Grid {
        friend bool operator==(const Grid&, const Grid&) = default;
    };
    struct General {
        friend bool operator==(const General&, const General&) = default;
    };
    struct About {
        friend bool operator==(const About&, const About&) = default;
    };

    std::variant<Layout, Welcome, Grid, General, About> value;

    [[nodiscard]] static MainSection layout(const Uuid& id) { return {Layout{id}}; }
    [[nodiscard]] static MainSection welcome() { return {Welcome{}}; }
    [[nodiscard]] static MainSection grid() { return {Grid{}}; }
    [[nodiscard]] static MainSection general() { return {General{}}; }
    [[nodiscard]] static MainSection about() { return {About{}}; }

    // The layout id of a `layout` section; nullptr for the others.
    [[nodiscard]] const Uuid* layoutId() const {
        const auto* l = std::get_if<Layout>(&value);
        return l ? &l->id : nullptr;
    }

    friend bool operator==(const MainSection&, const MainSection&) = default;
};

// The main display of a list: the first display whose frame starts exactly at (0, 0), the main
// display in global coordinates; the first display when none does; none for an empty list.
[[nodiscard]] std::optional<Display> main(const std::vector<Display>& displays);

// What the windows share besides the layout store. Main thread only. Every change signal fires
// only when the new value differs from the old one.
class AppState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppState)

public:
    // Starts with no section, no renaming, and the displays read once from `reader`.
    // REQUIRES: `reader` outlives the state.
    explicit AppState(WindowReader& reader, QObject* parent = nullptr);

    // The section the main window shows; none before one was chosen.
    [[nodiscard]] const std::optional<MainSection>& section() const { return m_section; }
    void setSection(const std::optional<MainSection>& section);

    // The layout whose name is being edited in the main window; none otherwise.
    [[nodiscard]] const std::optional<Uuid>& renaming() const { return m_renaming; }
    void setRenaming(const std::optional<Uuid>& renaming);

    // The displays as last read, in the reader's order; empty when none were found.
    [[nodiscard]] const std::vector<Display>& displays() const { return m_displays; }

    // Reads the displays again and keeps them only if they differ from the present list (same
    // length, equal elements in the same order count as no change).
    void refreshDisplays();

    // The window reader the displays come from; the layout editor's capture asks it for the
    // frontmost window.
    [[nodiscard]] WindowReader& reader() const { return m_reader; }

Q_SIGNALS:
    void sectionChanged();
    void renamingChanged();
    void displaysChanged();

private:
    WindowReader& m_reader;
    std::optional<MainSection> m_section;
    std::optional<Uuid> m_renaming;
    std::vector<Display> m_displays;
};

}  // namespace orvane

template <>
struct std::hash<orvane::MainSection> {
    std::size_t operator()(const orvane::MainSection& s) const noexcept {
        const auto* id = s.layoutId();
        return id ? orvane::hashValues(s.value.index(), *id) : orvane::hashValues(s.value.index());
    }
};
