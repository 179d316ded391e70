// PanelView.h: what the tray panel shows: warnings, the layouts, grid and undo, the last outcome.
#pragma once

#include <QAbstractButton>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/components/RowTexts.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutRunner.h"
#include "model/Display.h"
#include "model/KeyCombination.h"
#include "model/KeyCommand.h"
#include "model/MoverStatus.h"
#include "model/Spacing.h"
#include "model/WindowLayout.h"

namespace orvane {

class RowList;
class SymbolImage;
class ThemeLabel;

// One clickable row of the panel: a 36 × 22 thumbnail, the name (13 points, one line) with the
// reason it cannot run below it (11 points, `secondary`), and the shortcut's name at the end
// (12 points, medium, `secondary`; at half opacity and struck through when the shortcut is not
// live). Padded 8 × 6 on a rounded rectangle (radius 8) filled with `track` while the pointer is
// over a row that can run. Disabled while there is a reason it cannot run; the conflict is its
// tooltip.
class PanelRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelRow)

public:
    struct Texts {
        QString name;
        // The shortcut's display name; none without a shortcut.
        std::optional<QString> keys;
        // Why the row cannot run now; none when it can.
        std::optional<QString> unavailability;
        // Why its shortcut does not work; none when it does.
        std::optional<QString> conflict;
    };

    // The row takes ownership of `thumbnail` (nullptr leaves the frame empty).
    PanelRow(Texts texts, QWidget* thumbnail, std::function<void()> action,
             QWidget* parent = nullptr);

    [[nodiscard]] const Texts& texts() const { return m_texts; }
    // The name and keys as drawn at the row's width: the keys give way first.
    [[nodiscard]] RowTexts shownTexts() const;
    [[nodiscard]] QWidget* thumbnail() const { return m_thumbnail; }
    [[nodiscard]] bool isHovering() const { return m_hovering; }
    // What an accessibility tool reads as the row's value: the present ones among the keys,
    // the unavailability and the conflict, joined with ", ".
    [[nodiscard]] QString accessibleValue() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // A row's height: with the line that says why it cannot run, or without.
    [[nodiscard]] static int heightFor(bool withReason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont keysFont() const;
    [[nodiscard]] int textHeight() const;
    [[nodiscard]] static int textHeight(bool withReason);

    Texts m_texts;
    QWidget* m_thumbnail;
    bool m_hovering = false;
};

// A group of rows: stacked without spacing, padded 4, on a rounded rectangle (radius 14) filled
// with `cardFill` and bordered inside by 0.5 points of `cardStroke`.
class PanelGroup final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelGroup)

public:
    explicit PanelGroup(QWidget* parent = nullptr);
    // Appends a row; the group takes ownership.
    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The result of the last run: a symbol and a text (12 points) in the outcome's colours, the
// text wrapping over as many lines as it needs.
class OutcomeLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutcomeLine)

public:
    // The look of one result: the symbol's name, the colours of symbol and text (`error` is
    // red), and the text.
    enum class Tone { positive, secondary, error };
    struct Look {
        std::string symbol;
        Tone symbolTone = Tone::secondary;
        Tone textTone = Tone::secondary;
        QString text;
        friend bool operator==(const Look&, const Look&) = default;
    };

    // The symbol and colours of a result, with its text (outcomeText): a green check for
    // `placed`; in `secondary`, arrows pointing in for `adjusted`, a window for `noWindow`, the
    // back arrow for `nothingToUndo` and a display for `notPlanned(noOtherDisplay)`; a red
    // warning triangle, with red text, for every other planning error and for every failure.
    [[nodiscard]] static Look look(const LayoutRunner::Result& result);

    explicit OutcomeLine(const LayoutRunner::Result& result, QWidget* parent = nullptr);

    [[nodiscard]] const Look& shown() const { return m_look; }
    [[nodiscard]] ThemeLabel* label() const { return m_label; }
    [[nodiscard]] SymbolImage* symbol() const { return m_symbol; }

private:
    Look m_look;
    SymbolImage* m_symbol;
    ThemeLabel* m_label;
};

// The panel's root view, 300 points wide on the theme's `background`, padded 12, its items 8
// apart, each only under its condition: the mover-shortcut card (status `notInstalled` or
// `unavailable`), the file-problem card, one row per layout (or the "layouts.empty" note), the
// group with the grid row and, when undo is possible, the undo row, the outcome line, the update
// notice, and the footer with the settings and quit buttons.
//
// It shows a Content: plain values that the owner reads from the store, runner, setup,
// application state and update checker when the panel opens, and again whenever one of them
// changes (setContent rebuilds the view only when the values differ). The clicks go to Actions.
class PanelView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelView)

public:
    struct Content {
        // The mover shortcut's last checked status; none before a check.
        std::optional<MoverStatus> shortcutStatus;
        // Whether the layout store reports a problem with the layout file.
        bool hasFileProblem = false;
        // Whether that problem is that the last changes could not be saved.
        bool fileUnsaved = false;
        std::vector<WindowLayout> layouts;
        std::vector<Display> displays;
        Spacing spacing;
        std::optional<KeyCombination> gridKeys;
        std::optional<KeyCombination> undoKeys;
        // The text of each command's conflict (why its shortcut is not live).
        std::unordered_map<KeyCommand, QString> conflicts;
        // Whether undo would find something for the current displays, fixed at opening.
        bool canUndo = false;
        std::optional<LayoutRunner::Result> last;
        // The version text of an available update; none when there is none.
        std::optional<QString> availableVersion;

        friend bool operator==(const Content&, const Content&) = default;
    };

    // What the panel's clicks do (the owner closes the panel first where it must). Empty
    // functions do nothing.
    struct Actions {
        std::function<void(const Uuid&)> run;
        std::function<void()> undo;
        std::function<void()> showGrid;
        std::function<void(const MainSection&)> open;
        std::function<void()> quit;
    };

    // How the pieces that other views own are made: the display name of a key combination
    // (none: no key names are shown) and the grid glyph, the miniature of the grid with its left
    // half highlighted (none: the grid row's thumbnail frame stays empty).
    struct Pieces {
        std::function<QString(const KeyCombination&)> keyName;
        std::function<QWidget*()> gridGlyph;
    };

    PanelView(Content content, Actions actions, Pieces pieces, QWidget* parent = nullptr);

    [[nodiscard]] const Content& content() const { return m_content; }
    // Shows new values; rebuilds only when they differ from those shown.
    void setContent(Content content);
    // Looks the shortcuts' names up again and rebuilds the rows whose names changed (the
    // keyboard layout may have changed while the view was kept). The view follows a change of
    // language by itself.
    void refreshKeyNames();

    // Why a layout cannot run on these displays: the planner's failure text when its action,
    // planned for the main display's usable frame with step 0, fails; none when it plans, and
    // none without displays (nothing is known yet).
    [[nodiscard]] static std::optional<QString> unavailability(const WindowAction& action,
                                                               const std::vector<Display>& displays,
                                                               const Spacing& spacing);

    // The rows made so far, in order (the layouts', then grid and undo), for the owner's tests
    // and for keyboard navigation. A layout's row is made when it first comes near the view.
    [[nodiscard]] QList<PanelRow*> rows() const;
    // The row of the layout at `index`, made now if it is not yet; none past the last layout.
    [[nodiscard]] PanelRow* layoutRow(std::size_t index) const;

    // 300 wide, and as tall as every item needs; a panel given less height scrolls its layout
    // rows (the cards above them and the group, outcome, notice and footer below stay).
    [[nodiscard]] QSize sizeHint() const override;

    // Draws the background as a rectangle with corners of `radius` (0, the default: square
    // corners), for a translucent window.
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The layout rows' scrolling area: it asks for the height of all its rows and gives way down
    // to `minimumRowsHeight` when the panel is shorter.
    class RowsArea final : public QScrollArea {
    public:
        explicit RowsArea(QWidget* parent);
        [[nodiscard]] QSize sizeHint() const override;
        [[nodiscard]] QSize minimumSizeHint() const override;
    };
    static constexpr int minimumRowsHeight = 100;

    // The cards, and the items after the rows, made again from m_content.
    void rebuild();
    // The layout rows (or the note that there are none), made again from m_content.
    void rebuildRows();
    [[nodiscard]] std::optional<QString> keysText(const std::optional<KeyCombination>& keys) const;
    [[nodiscard]] std::optional<QString> conflictText(const KeyCommand& command) const;
    void open(const MainSection& section) const;

    Content m_content;
    Actions m_actions;
    Pieces m_pieces;
    QWidget* m_head = nullptr;
    RowsArea* m_rows = nullptr;
    RowList* m_list = nullptr;  // the layouts' rows; none without layouts
    QWidget* m_tail = nullptr;
    double m_cornerRadius = 0;
};

}  // namespace orvane
