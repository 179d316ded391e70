// MainWindowFrame.cpp: the two records, the placement and the measurement cache.
#include "app/mainwindow/MainWindowFrame.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <array>

#include "app/logic/StateFiles.h"
#include "app/logic/UserDefaults.h"

namespace orvane::MainWindowFrame {

namespace {

// The range is tested before the cast because converting a double that does not fit an int is
// undefined. A fraction is cut towards zero, so 12.7 gives 12; a missing value is not a number and
// gives nothing.
std::optional<int> whole(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (number < -1e9 || number > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<QJsonObject> object(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// The frame is state, the measured height a cache; earlier versions kept both in the user
// defaults, from where they are moved on first reading.
const QString frameFile = QStringLiteral("main-window.json");
const QString measureFile = QStringLiteral("main-window-content.json");

// What the measured height is keyed by: a digest of its conditions (the library's settings and
// layouts, the language, the font, the width), so that the cache holds no copy of the library.
QString digest(const QString& conditions) {
    return QString::fromLatin1(
        QCryptographicHash::hash(conditions.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

// A frame at 10, 20 of 770 × 575 is written as "frame":[[10,20],[770,575]], the position first and
// then the size. decodeSaved reads the same nesting and the same order of sides, so the two must
// change together.
QByteArray encode(const Saved& saved) {
    const QRect& f = saved.frame;
    const QMargins& d = saved.decorations;
    QJsonObject json{
        {QStringLiteral("frame"),
         QJsonArray{QJsonArray{f.x(), f.y()}, QJsonArray{f.width(), f.height()}}},
        {QStringLiteral("contentHeight"), saved.contentHeight},
        {QStringLiteral("decorations"), QJsonArray{d.left(), d.top(), d.right(), d.bottom()}}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QByteArray encode(const Measure& measure) {
    QJsonObject json{{QStringLiteral("conditions"), measure.conditions},
                     {QStringLiteral("height"), measure.height}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<Saved> decodeSaved(const QByteArray& data) {
    const auto json = object(data);
    if (!json) {
        return std::nullopt;
    }
    const QJsonArray frame = json->value(QStringLiteral("frame")).toArray();
    // Reading on before any check is fine here: a value that is no array becomes an empty one, and
    // an index past the end gives an undefined value, which whole() turns down. The condition
    // below then rejects the record as a whole.
    const QJsonArray origin = frame.at(0).toArray();
    const QJsonArray size = frame.at(1).toArray();
    const auto x = whole(origin.at(0));
    const auto y = whole(origin.at(1));
    const auto width = whole(size.at(0));
    const auto height = whole(size.at(1));
    const auto content = whole(json->value(QStringLiteral("contentHeight")));
    if (frame.size() != 2 || origin.size() != 2 || size.size() != 2 || !x || !y || !width ||
        !height || !content || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    Saved saved{QRect(*x, *y, *width, *height), *content, {}};
    // A record without decorations is accepted and keeps margins of 0; one that has them in a
    // wrong form is rejected. A value that is no array counts as an empty one and fails the size
    // test in the first round.
    if (const QJsonValue value = json->value(QStringLiteral("decorations")); !value.isUndefined()) {
        const QJsonArray sides = value.toArray();
        std::array<int, 4> d{};
        for (std::size_t i = 0; i < d.size(); ++i) {
            const auto side = whole(sides.at(static_cast<qsizetype>(i)));
            if (sides.size() != 4 || !side || *side < 0) {
                return std::nullopt;
            }
            d[i] = *side;
        }
        saved.decorations = QMargins(d[0], d[1], d[2], d[3]);
        // Four sides that are each acceptable can still leave no room for the window inside the
        // frame, and plan() takes its size from there.
        if (saved.window().width() <= 0 || saved.window().height() <= 0) {
            return std::nullopt;
        }
    }
    return saved;
}

std::optional<Measure> decodeMeasure(const QByteArray& data) {
    const auto json = object(data);
    if (!json) {
        return std::nullopt;
    }
    const QJsonValue conditions = json->value(QStringLiteral("conditions"));
    const auto height = whole(json->value(QStringLiteral("height")));
    if (!conditions.isString() || !height) {
        return std::nullopt;
    }
    return Measure{conditions.toString(), *height};
}

// A missing record and one that cannot be decoded give the same answer, and plan() then places the
// window as if it had never been open.
std::optional<Saved> saved() {
    const auto data =
        StateFiles::read(StateFiles::Kind::state, frameFile, UserDefaults::mainWindow);
    return data ? decodeSaved(*data) : std::nullopt;
}

// Works on values alone, without touching a window. The width is settled first because the content
// height depends on it; the decorations are added after that, and the frame is fitted to a screen
// last.
Plan plan(const std::optional<Saved>& saved, const std::function<int(int)>& contentHeight,
          const QMargins& decorations, const QList<QRect>& screens) {
    const int width = std::max(minimumWidth, saved ? saved->window().width() : minimumWidth);
    const int content = contentHeight(width);
    int height = std::max(minimumHeight, content);
    // The saved height stands while the content needs no more than it did then. With a saved
    // window height of 650 and content height of 700, content of 680 keeps 650, while content of
    // 720 gives 720, or minimumHeight if that is larger.
    if (saved && content <= saved->contentHeight) {
        height = saved->window().height();
    }
    // Adding the margins moves the top left corner to negative coordinates: with 5 on the left and
    // 30 on top it lies at -5, -30. The move that follows puts the outer corner, not the inner
    // one, at the saved position.
    QRect frame = QRect(0, 0, width, height).marginsAdded(decorations);
    frame.moveTopLeft(saved ? saved->frame.topLeft() : QPoint(0, 0));
    std::optional<QRect> screen;
    if (saved) {
        // The first screen that the frame touches wins, however small the overlap, so the order of
        // `screens` matters. A frame that touches none, as after a monitor was unplugged, goes to
        // the first screen.
        for (const QRect& area : screens) {
            if (area.intersects(frame)) {
                screen = area;
                break;
            }
        }
    }
    if (!screen && !screens.isEmpty()) {
        screen = screens.front();
    }
    if (!screen) {
        return {frame, content};
    }
    if (!saved) {
        frame.moveCenter(screen->center());
    }
    return {fitted(frame, *screen), content};
}

// The size is cut first, so that the upper limit for the position cannot fall below the lower one.
// In an area of 1920 × 1080 at 0, 0, a frame of 800 × 600 at 1800, -20 keeps its size and moves to
// 1120, 0. The limits use x plus width because QRect::right() is one less than that.
QRect fitted(const QRect& frame, const QRect& area) {
    const int w = std::min(frame.width(), area.width());
    const int h = std::min(frame.height(), area.height());
    const int x = std::min(std::max(frame.x(), area.left()), area.x() + area.width() - w);
    const int y = std::min(std::max(frame.y(), area.top()), area.y() + area.height() - h);
    return {x, y, w, h};
}

namespace {

// The decorations around a window: none before the window manager has framed it.
QMargins decorationsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Gives `window` the frame `frame` with `decorations` around it; a frame smaller than the
// window's minimum size lowers that minimum.
void setFrame(QWidget& window, const QRect& frame, const QMargins& decorations) {
    const QSize size = frame.marginsRemoved(decorations).size();
    // The minimum comes before the resize, since Qt would otherwise hold the window at its old
    // minimum. resize() takes the size inside the decorations, while move() places the outer
    // corner of the frame, hence the two different values.
    window.setMinimumSize(std::min(minimumWidth, size.width()),
                          std::min(minimumHeight, size.height()));
    window.resize(size);
    window.move(frame.topLeft());
}

}  // namespace

// The result tells whether the decorations were known, not whether the window changed.
// MainWindow::eventFilter calls this again on later moves and resizes until it is true.
bool fit(QWidget& window) {
    const QMargins decorations = decorationsOf(window);
    if (decorations.isNull()) {
        return false;
    }
    if (const QScreen* screen = window.screen()) {
        const QRect frame = window.frameGeometry();
        // An unchanged frame is left alone, as setting it would also reset the window's minimum
        // size.
        if (const QRect inside = fitted(frame, screen->availableGeometry()); inside != frame) {
            setFrame(window, inside, decorations);
        }
    }
    return true;
}

// The primary screen is put first because plan() falls back to the first entry and prefers earlier
// ones when a frame touches several.
int place(QWidget& window, const std::function<int(int)>& contentHeight) {
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.append(primary->availableGeometry());
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            screens.append(screen->availableGeometry());
        }
    }
    const auto record = saved();
    QMargins decorations = decorationsOf(window);
    // A new window has no decorations yet, so those of the last saved window stand in for them;
    // without a record they stay 0, and fit() corrects the frame later.
    if (decorations.isNull() && record) {
        decorations = record->decorations;
    }
    const Plan placed = plan(record, contentHeight, decorations, screens);
    setFrame(window, placed.frame, decorations);
    return placed.contentHeight;
}

// `contentHeight` is the value place() returned, not the present height of the page; the next
// plan() compares its own measurement with it.
void save(const QWidget& window, int contentHeight) {
    StateFiles::write(StateFiles::Kind::state, frameFile,
                      encode(Saved{window.frameGeometry(), contentHeight, decorationsOf(window)}));
}

// The cache holds a single record, so a measurement under other conditions replaces the earlier
// one, and going back to the former conditions measures again.
int remembered(const QString& conditions, const std::function<int()>& measure) {
    const QString key = digest(conditions);
    const auto data =
        StateFiles::read(StateFiles::Kind::cache, measureFile, UserDefaults::mainWindowContent);
    // A missing record, an undecodable one and one with another key all lead to `measure`, which
    // is not called on a match.
    if (const auto cached = data ? decodeMeasure(*data) : std::nullopt;
        cached && cached->conditions == key) {
        return cached->height;
    }
    const int height = measure();
    StateFiles::write(StateFiles::Kind::cache, measureFile, encode(Measure{key, height}));
    return height;
}

}  // namespace orvane::MainWindowFrame
