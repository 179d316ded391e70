// TrayPanel.h: the small window that drops from the tray icon and holds the panel's content.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/components/DesktopPlacement.h"
#include "model/Display.h"

class QSocketNotifier;

namespace orvane {

namespace x11 {
class X11MouseDowns;
}

// The panel's window: frameless, always on top, a tool window (no taskbar entry). Where a
// compositor runs it is translucent, so that its content can draw round corners; elsewhere it is
// a plain rectangle. It takes keyboard focus so that Escape reaches it.
class PanelWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelWindow)

public:
    explicit PanelWindow(QWidget* parent = nullptr);

    // Shows `content` as the window's only child, deleting the one before; nullptr removes it.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    // Whether the window is translucent, for content with round corners (a compositor ran when
    // it was made).
    [[nodiscard]] bool roundsCorners() const { return m_roundsCorners; }

    // The size the content asks for: its preferred width, and the height it needs at that width.
    // An empty size without content.
    // The content's width is held within its minimum and maximum (a fixed-width content keeps
    // its width whatever its items ask for); the height is at most the height limit.
    [[nodiscard]] QSize contentSize() const;
    // The most height the panel takes (the space its screen leaves); none: no limit.
    void setHeightLimit(std::optional<int> limit);

    // Escape was pressed while the panel had focus.
    std::function<void()> onCancel;
    // The panel stopped being the active window (focus went elsewhere).
    std::function<void()> onDeactivated;
    // The panel's size changed.
    std::function<void()> onResize;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    std::optional<int> m_heightLimit;
    bool m_roundsCorners = false;
    // Whether the panel was drawn since it was last shown (for the trace).
    bool m_drawnSinceShow = false;
};

// Opens the panel under the tray icon and closes it again. The content is made at the first
// opening and kept while the panel is closed, so that later openings are quick: it follows what
// it observes by itself, and the onShow callback brings what is fixed at opening up to date. It
// closes on Escape, when it loses the focus and, while it is open on an X display, on a mouse press
// anywhere outside it (seen through X11MouseDowns, since a click on the desktop or on a window that
// takes no focus moves no focus); a press on the tray icon is left to the icon, which toggles the
// panel itself. Main thread only.
//
//   TrayPanel panel([&] { return new PanelView(...); });
//   connect(&tray, &QSystemTrayIcon::activated, ... panel.toggle(tray.geometry()); ...);
class TrayPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayPanel)

public:
    // Which edge of the panel stays put: the top one when the panel opens below the icon (a
    // tray at the top of the screen), the bottom one when it opens above it (a tray at the
    // bottom).
    enum class Anchor { top, bottom };

    // Where the panel goes: x and the anchored edge's y, in global coordinates.
    struct Placement {
        QPoint corner;  // x and the top edge for Anchor::top, x and the bottom edge for bottom
        Anchor anchor = Anchor::top;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // `makeContent` is called at the first opening (and again while it returns nullptr); the
    // panel owns what it returns. A function that returns nullptr opens an empty panel.
    explicit TrayPanel(std::function<QWidget*()> makeContent, QObject* parent = nullptr);
    ~TrayPanel() override;

    // Called each time the panel is about to open, before its content is made.
    void setOnShow(std::function<void()> onShow) { m_onShow = std::move(onShow); }

    // For a desktop that places the windows it manages itself: the panel is put at its place
    // through `place` (DesktopPlacement). Without it the panel asks for its place as any window
    // does.
    void setPlaceWindow(DesktopPlacement::PlaceWindow place);

    // Opens the panel under the icon at `icon` (global coordinates), or closes it when it is
    // open. An empty rectangle (a tray that does not tell where its icon is) stands for the
    // pointer's position.
    void toggle(const QRect& icon);

    // Closes the panel; closing a closed panel does nothing.
    void close();

    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] PanelWindow& panel() { return m_panel; }
    // Where the panel was put when it opened; none while closed.
    [[nodiscard]] const std::optional<Placement>& placement() const { return m_placement; }

    // Where a panel of `size` goes for an icon at `icon` on a screen whose available area is
    // `available` (none: no screen, nothing to keep inside). Its left edge is the icon's, then
    // at least 8 inside the area's left edge, then at most 8 inside its right edge. It opens 6
    // below the icon, or 6 above it when the icon lies in the lower half of the area (or below
    // it: a tray at the bottom of the screen).
    [[nodiscard]] static Placement place(const QRect& icon, QSize size,
                                         const std::optional<QRect>& available);

    // The most height a panel opened for an icon at `icon` may take: from the edge it is
    // anchored at to 8 inside the far edge of the available area (none: no limit).
    [[nodiscard]] static std::optional<int> heightLimit(const QRect& icon,
                                                        const std::optional<QRect>& available);

    // Where the icon is for a tray that tells only the point it was clicked at (`click`, global;
    // a status notifier host): on the display whose frame holds the point outside its usable
    // area, the bar's strip there, one point wide, from the display's edge to the usable area
    // (so that the panel opens beside the bar); elsewhere the point itself.
    [[nodiscard]] static QRect iconAt(QPoint click, const std::vector<Display>& displays);

    // Whether focus left the panel for a click on the tray icon itself, which toggles the panel
    // on its own: a button is held, and the pointer is within the icon's columns on the icon's
    // side of the panel (at or above the icon's bottom edge for a panel below it).
    [[nodiscard]] static bool isClickOnIcon(const std::optional<QRect>& icon, Anchor anchor,
                                            bool buttonDown, QPoint pointer);

private:
    void open(const QRect& icon);
    void handleDeactivated();
    void handlePresses();
    void watchPresses();
    void keepAnchor();

    std::function<QWidget*()> m_makeContent;
    std::function<void()> m_onShow;
    std::unique_ptr<DesktopPlacement> m_desktopPlacement;
    PanelWindow m_panel;
    std::optional<Placement> m_placement;
    std::optional<QRect> m_icon;
    // The outside-press monitor and its socket's watch, present while the panel is open.
    std::unique_ptr<x11::X11MouseDowns> m_presses;
    std::unique_ptr<QSocketNotifier> m_pressWatch;
};

}  // namespace orvane
