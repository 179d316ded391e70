// MainWindowFrame.h: where the main window opens and how tall, remembered across launches.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvane::MainWindowFrame {

// The window's frame (decorations included, in the desktop's global coordinates, y downwards),
// the content height measured when it was placed, and the decorations the window manager drew
// around it then (none while it had not framed the window yet). Kept in the state file
// main-window.json (StateFiles) as JSON: {"frame": [[x, y], [width, height]],
// "contentHeight": number, "decorations": [left, top, right, bottom]}; a record without
// decorations has none.
struct Saved {
    QRect frame;
    int contentHeight = 0;
    QMargins decorations;
    // The window itself: the frame without its decorations.
    [[nodiscard]] QRect window() const { return frame.marginsRemoved(decorations); }
    friend bool operator==(const Saved&, const Saved&) = default;
};

// The measured height of the tallest page and what it was measured under (a digest of the
// conditions). Kept in the cache file main-window-content.json (StateFiles) as JSON:
// {"conditions": text, "height": number}.
struct Measure {
    QString conditions;
    int height = 0;
    friend bool operator==(const Measure&, const Measure&) = default;
};

[[nodiscard]] QByteArray encode(const Saved& saved);
[[nodiscard]] QByteArray encode(const Measure& measure);
// None for data that is not such a record (not JSON, a member missing or of the wrong type, a
// size that is not positive).
[[nodiscard]] std::optional<Saved> decodeSaved(const QByteArray& data);
[[nodiscard]] std::optional<Measure> decodeMeasure(const QByteArray& data);

// The saved frame; none when absent or unreadable. One that earlier versions kept in the user
// defaults is moved to the state file.
[[nodiscard]] std::optional<Saved> saved();

inline constexpr int minimumWidth = 760;
inline constexpr int minimumHeight = 540;

// Where a new window goes, the window being what lies inside the decorations. W = the saved
// window's width, at least 760 (760 without a record); C = the content height for W; H =
// max(540, C), or the saved window's height when C is no taller than the saved content height
// (the user's size wins until the content grows). The frame is that window with `decorations`
// around it. With a record its top-left corner stays where it was, on the first screen whose
// available area meets it (else the primary screen); without one it is centred on the primary
// screen. It is then fitted into that screen's available area (see fitted()). `screens` are the
// available areas, the primary one first; without any the frame stays as computed.
struct Plan {
    QRect frame;
    int contentHeight = 0;
    friend bool operator==(const Plan&, const Plan&) = default;
};
[[nodiscard]] Plan plan(const std::optional<Saved>& saved,
                        const std::function<int(int width)>& contentHeight,
                        const QMargins& decorations, const QList<QRect>& screens);

// `frame` made no larger than `area` and moved the least distance that puts it inside.
[[nodiscard]] QRect fitted(const QRect& frame, const QRect& area);

// Places `window` by plan() with the saved record and the desktop's screens, and answers the
// content height used. The decorations are the window's own once the window manager has framed
// it, else those of the record: before it is shown a new window has none yet. Where the screen
// is smaller than 760 × 540 the window's minimum size gives way.
int place(QWidget& window, const std::function<int(int width)>& contentHeight);

// Moves and shrinks a shown window whose frame does not lie inside its screen's available area
// into it; answers whether the window manager has framed it (its decorations are known), after
// which the frame that place() computed without them can be checked.
bool fit(QWidget& window);

// Writes the window's current frame, its decorations and `contentHeight` to the state file.
void save(const QWidget& window, int contentHeight);

// The cached height when the stored measure has these conditions; otherwise `measure()`, which
// is then stored with their digest in the cache file.
[[nodiscard]] int remembered(const QString& conditions, const std::function<int()>& measure);

}  // namespace orvane::MainWindowFrame
