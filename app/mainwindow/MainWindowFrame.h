// MainWindowFrame.h: where the main window opens and how tall, remembered across launches.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvane::MainWindowFrame {

// The window's frame (decorations included, in the desktop's global coordinates, y downwards)
// and the content height measured when it was placed. Kept in the state file
// main-window.json (StateFiles) as JSON: {"frame": [[x, y], [width, height]],
// "contentHeight": number}.
struct Saved {
    QRect frame;
    int contentHeight = 0;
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

// Where a new window goes. W = the saved width, at least 760 (760 without a record); C = the
// content height for W; H = max(540, C + chrome), or the saved height when C is no taller than
// the saved content height (the user's size wins until the content grows). With a record the
// top-left corner stays where it was, on the first screen whose available area meets the frame
// (else the primary screen); without one the window is centred on the primary screen. The frame
// is then fitted into that screen's available area: no larger, and moved inside it. `screens`
// are the available areas, the primary one first; without any the frame stays as computed.
struct Plan {
    QRect frame;
    int contentHeight = 0;
    friend bool operator==(const Plan&, const Plan&) = default;
};
[[nodiscard]] Plan plan(const std::optional<Saved>& saved,
                        const std::function<int(int width)>& contentHeight, int chrome,
                        const QList<QRect>& screens);

// Places `window` by plan() with the saved record, its chrome and the desktop's screens, and
// answers the content height used.
int place(QWidget& window, const std::function<int(int width)>& contentHeight);

// Writes the window's current frame and `contentHeight` to the state file.
void save(const QWidget& window, int contentHeight);

// The cached height when the stored measure has these conditions; otherwise `measure()`, which
// is then stored with their digest in the cache file.
[[nodiscard]] int remembered(const QString& conditions, const std::function<int()>& measure);

}  // namespace orvane::MainWindowFrame
