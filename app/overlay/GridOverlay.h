// GridOverlay.h: the grid laid over every display to place the front window by cells.
#pragma once

#include <QImage>
#include <QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "WindowSystem/DesktopChanges.h"
#include "WindowSystem/x11/DesktopPicture.h"
#include "app/components/DesktopPlacement.h"
#include "app/overlay/GridOverlayModel.h"
#include "app/overlay/OverlayPanel.h"
#include "model/KeyCombination.h"
#include "model/KeyCommand.h"
#include "model/SystemError.h"
#include "model/WindowReader.h"

class QSocketNotifier;

namespace orvane {

class LayoutRunner;
class LayoutStore;
namespace x11 {
class X11MouseDowns;
}  // namespace x11

// Shows the store's grid over the usable area of every display, with the cells the front window
// covers selected on its display (the key display). Arrows move the selection, Shift+arrows
// grow or shrink it, Return or keypad Enter places the window there through the runner, Escape
// closes; a drag selects on any display and its release places the window. The overlay holds the
// keyboard while it shows, which keeps key presses from the global shortcuts, so a live shortcut
// pressed on it goes to `onShortcut` as the registrar would have sent it. A press outside the
// overlay's windows, another active window, another desktop, the machine going to sleep and a
// change of monitors close it without moving anything. Main thread only.
//
//   GridOverlay grid(reader, runner, store);
//   grid.setOnVisibilityChange([&](bool shown) { ... });
//   grid.isShowing() ? grid.close() : grid.show();
class GridOverlay final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridOverlay)

public:
    // Opens a watch of the desktop's changes (DesktopSession::watchChanges).
    using WatchChanges =
        std::function<std::expected<std::unique_ptr<DesktopChanges>, SystemError>()>;

    // Without `watchChanges`, another active window or desktop does not close the overlay.
    GridOverlay(WindowReader& reader, LayoutRunner& runner, LayoutStore& store,
                WatchChanges watchChanges = {}, QObject* parent = nullptr);
    ~GridOverlay() override;

    // Reads the displays, then, unless it shows already: reads the front window, finds its
    // display and opens one panel per display. Nothing opens without a front window or a display
    // for it.
    void show();
    // Closes every panel and stops watching; nothing while hidden.
    void close();

    [[nodiscard]] bool isShowing() const { return m_model != nullptr; }
    [[nodiscard]] GridOverlayModel* model() const { return m_model.get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<OverlayPanel>>& panels() const {
        return m_panels;
    }

    // Whether the panels are windows the window manager manages (see OverlayPanel), for a
    // desktop that gives the keyboard only to those (DesktopSession::focusesOnlyManagedWindows);
    // read as the overlay opens. Off by default.
    void setPanelsManaged(bool managed) { m_panelsManaged = managed; }
    // For a desktop that places the windows it manages itself (sway): each managed panel is put
    // on its display's usable area through `place` once shown (DesktopPlacement).
    void setPlaceWindow(DesktopPlacement::PlaceWindow place) { m_placeWindow = std::move(place); }

    // Told true when the overlay opens and false when it closes.
    void setOnVisibilityChange(std::function<void(bool)> handler) {
        m_onVisibilityChange = std::move(handler);
    }

    // Told the command of a live shortcut pressed while the overlay holds the keyboard.
    void setOnShortcut(std::function<void(const KeyCommand&)> handler) {
        m_onShortcut = std::move(handler);
    }

    // A key pressed on the key display's panel; true when handled.
    bool handle(const OverlayKey& key);
    // Places the window on the selected cells and closes; only closes without a selection.
    void commit();

    // Whether a compositor blends windows over the desktop (translucent panels); where none runs
    // the panels paint a picture of the desktop taken before they open under the grid.
    [[nodiscard]] static bool desktopComposites();
    // Whether the overlay showing, or last shown, is translucent: where it is not, Orvane's
    // windows that it hides must be out of sight once the visibility handler returns.
    [[nodiscard]] bool isTranslucent() const { return m_translucent; }

    // The command a live shortcut runs: the grid's, a layout's or undo's; none for another key or
    // a shortcut that is not live (a conflict took it).
    [[nodiscard]] static std::optional<KeyCommand> command(const KeyCombination& keys,
                                                           const LayoutStore& store);

protected:
    // With the trace on: the first paint of each display's grid since showing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // logind's PrepareForSleep: true when the machine is about to sleep.
    void sleeping(bool starting);

private:
    void watch();
    void handlePresses();
    // The picture of the desktop under the display's usable area, in the display's own picture
    // memory; null where none can be taken.
    [[nodiscard]] QImage backdrop(std::size_t index, const Display& display);

    WindowReader& m_reader;
    LayoutRunner& m_runner;
    LayoutStore& m_store;
    WatchChanges m_watchChanges;
    std::vector<std::unique_ptr<OverlayPanel>> m_panels;
    bool m_panelsManaged = false;
    DesktopPlacement::PlaceWindow m_placeWindow;
    // One for each shown panel, while the overlay shows.
    std::vector<std::unique_ptr<DesktopPlacement>> m_placements;
    // The panels of the last showing, hidden, for the next: their windows and backing stores
    // are made once. Translucent and managed as m_keptTranslucent and m_keptManaged say.
    std::vector<std::unique_ptr<OverlayPanel>> m_kept;
    bool m_keptTranslucent = false;
    bool m_keptManaged = false;
    bool m_translucent = false;
    // One picture memory per display, kept between showings.
    std::vector<x11::DesktopPicture> m_pictures;
    std::unique_ptr<GridOverlayModel> m_model;
    std::function<void(bool)> m_onVisibilityChange;
    std::function<void(const KeyCommand&)> m_onShortcut;
    // The closing triggers, present while the overlay shows.
    std::unique_ptr<x11::X11MouseDowns> m_outsideClicks;
    std::unique_ptr<DesktopChanges> m_desktopChanges;
    std::vector<std::unique_ptr<QSocketNotifier>> m_watches;
    std::vector<QMetaObject::Connection> m_observers;
    // With the trace on: the displays' grids not yet painted since the overlay showed.
    std::vector<QObject*> m_undrawn;
};

}  // namespace orvane
