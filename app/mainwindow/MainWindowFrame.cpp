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

#include "app/logic/StateFiles.h"
#include "app/logic/UserDefaults.h"

namespace orvane::MainWindowFrame {

namespace {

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

QByteArray encode(const Saved& saved) {
    const QRect& f = saved.frame;
    QJsonObject json{{QStringLiteral("frame"),
                      QJsonArray{QJsonArray{f.x(), f.y()}, QJsonArray{f.width(), f.height()}}},
                     {QStringLiteral("contentHeight"), saved.contentHeight}};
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
    return Saved{QRect(*x, *y, *width, *height), *content};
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

std::optional<Saved> saved() {
    const auto data =
        StateFiles::read(StateFiles::Kind::state, frameFile, UserDefaults::mainWindow);
    return data ? decodeSaved(*data) : std::nullopt;
}

Plan plan(const std::optional<Saved>& saved, const std::function<int(int)>& contentHeight,
          int chrome, const QList<QRect>& screens) {
    const int width = std::max(minimumWidth, saved ? saved->frame.width() : minimumWidth);
    const int content = contentHeight(width);
    int height = std::max(minimumHeight, content + chrome);
    int x = 0;
    int y = 0;
    std::optional<QRect> screen;
    if (saved) {
        if (content <= saved->contentHeight) {
            height = saved->frame.height();
        }
        x = saved->frame.x();
        y = saved->frame.y();
        const QRect frame(x, y, width, height);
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
        return {QRect(x, y, width, height), content};
    }
    const int w = std::min(width, screen->width());
    const int h = std::min(height, screen->height());
    if (!saved) {
        x = screen->x() + (screen->width() - w) / 2;
        y = screen->y() + (screen->height() - h) / 2;
    }
    x = std::min(std::max(x, screen->left()), screen->x() + screen->width() - w);
    y = std::min(std::max(y, screen->top()), screen->y() + screen->height() - h);
    return {QRect(x, y, w, h), content};
}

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
    // The decorations' height; 0 before the window manager has framed the window.
    const int chrome = window.frameGeometry().height() - window.geometry().height();
    const Plan placed = plan(saved(), contentHeight, chrome, screens);
    window.resize(placed.frame.width(), placed.frame.height() - chrome);
    window.move(placed.frame.topLeft());
    return placed.contentHeight;
}

void save(const QWidget& window, int contentHeight) {
    StateFiles::write(StateFiles::Kind::state, frameFile,
                      encode(Saved{window.frameGeometry(), contentHeight}));
}

int remembered(const QString& conditions, const std::function<int()>& measure) {
    const QString key = digest(conditions);
    const auto data =
        StateFiles::read(StateFiles::Kind::cache, measureFile, UserDefaults::mainWindowContent);
    if (const auto cached = data ? decodeMeasure(*data) : std::nullopt;
        cached && cached->conditions == key) {
        return cached->height;
    }
    const int height = measure();
    StateFiles::write(StateFiles::Kind::cache, measureFile, encode(Measure{key, height}));
    return height;
}

}  // namespace orvane::MainWindowFrame
