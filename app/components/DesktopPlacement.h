// DesktopPlacement.h: one of Orvane's shown windows put at its place through the desktop.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace orvane {

// For a desktop that places the windows it manages itself, whatever place they ask for (sway
// centres a floating window when it maps it and at every request of its client to configure it,
// a raise or a new size among them): puts `window`'s top-left corner at a point through the
// desktop (DesktopSession::placeOwnWindow). The desktop has a window only some time after it is
// shown, so the placement is tried every 20 ms for a second; once it is done it is made three
// times more, 100 ms apart, and made again whenever the window is seen moved from its place while
// it shows (a request of Qt's may reach the desktop after the placement, however late), up to 20
// times a showing, so that a desktop that will not keep the place is not fought for ever.
// Main thread only.
//
//   DesktopPlacement placement(place, panel);
//   panel.show();
//   placement.place(corner);
class DesktopPlacement final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopPlacement)

public:
    // Puts a window's top-left corner at a global point; false until the desktop has it.
    using PlaceWindow = std::function<bool(QWidget& window, QPoint topLeft)>;

    DesktopPlacement(PlaceWindow place, QWidget& window, QObject* parent = nullptr);

    // Starts placing the window at `topLeft` (again, after a change of size); nothing while the
    // window is hidden.
    void place(QPoint topLeft);
    // Stops placing.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attempt();

    PlaceWindow m_place;
    QPointer<QWidget> m_window;
    QPoint m_topLeft;
    QTimer m_timer;
    int m_tries = 0;
    int m_followUps = 0;
    int m_corrections = 0;
};

}  // namespace orvane
