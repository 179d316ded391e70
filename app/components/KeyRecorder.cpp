// KeyRecorder.cpp: the shortcut chip, its clear button and the recording of one
// key-down.
#include "app/components/KeyRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <utility>

#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

// The chip: the shown text at 13 points, medium, on a rounded rectangle (radius
// 6) at least 96 points wide, padded 8 by 3; filled with the accent while
// recording, else with `chip`; ringed while it has the keyboard focus.
class ShortcutChip final : public QAbstractButton {
public:
    explicit ShortcutChip(QWidget* parent) : QAbstractButton(parent) {
        setFont(systemFont(13, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    // The text is stored as the button's own, where sizeHint and paintEvent read it. A new text
    // may need another width, so the layout is told as well as the painter.
    void display(const QString& text, bool recording, bool empty) {
        m_recording = recording;
        m_empty = empty;
        setText(text);
        setAccessibleDescription(text);
        updateGeometry();
        update();
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The 16 is the padding of 8 on both sides, and the 6 below that of 3 above and below, as
        // paintEvent insets them. A text 60 wide gives 76, raised to 96; one 100 wide gives 116.
        const int width = std::max(96, metrics.horizontalAdvance(text()) + 16);
        return {width, metrics.height() + 6};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& p = palette();
        QColor fill = m_recording ? Theme::accentFill() : Theme::chip().resolved(p);
        // Recording comes before empty, so the ink is white on the accent even when no keys are
        // set. The Active group keeps the text's colour the same in a window that is not active.
        QColor ink = m_recording ? QColor(Qt::white)
                     : m_empty   ? Theme::secondary().resolved(p)
                                 : p.color(QPalette::Active, QPalette::WindowText);
        // Done after the choice above, so that it dims whichever fill and ink were picked.
        if (!isEnabled()) {
            fill = Theme::disabled(fill);
            ink = Theme::disabled(ink);
        }
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, fill);
        painter.setPen(ink);
        painter.drawText(rect().adjusted(8, 3, -8, -3), Qt::AlignCenter, text());
        if (hasFocus()) {
            QPainterPath ring;
            ring.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
            painter.strokePath(ring, Theme::focusRing(p));
        }
    }

private:
    bool m_recording = false;
    bool m_empty = true;
};

// The clear button: the "xmark.circle.fill" symbol in `secondary`, ringed while it has the
// keyboard focus.
class SymbolButton final : public QAbstractButton {
public:
    explicit SymbolButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor ink = Theme::secondary().resolved(palette());
        Symbols::paint(painter, QRectF(rect()), "xmark.circle.fill",
                       isEnabled() ? ink : Theme::disabled(ink));
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath ring;
            ring.addEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
            painter.strokePath(ring, Theme::focusRing(palette()));
        }
    }
};

// The chip starts and stops recording, and the clear button reports "no keys" through `set`, which
// may be empty. The store is held by reference and must outlive the recorder, whose destructor may
// still call it.
KeyRecorder::KeyRecorder(LayoutStore& store, Setter set, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_set(std::move(set)),
      m_chip(new ShortcutChip(this)),
      m_clear(new SymbolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_chip);
    row->addWidget(m_clear);
    connect(m_chip, &QAbstractButton::clicked, this, &KeyRecorder::toggleRecording);
    connect(m_clear, &QAbstractButton::clicked, this, &KeyRecorder::clear);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Keys typed in another application do not reach the event filter, so a recording
                // left open would wait on with the store's flag set.
                if (state != Qt::ApplicationActive) {
                    stop();
                }
            });
    refresh();
}

KeyRecorder::~KeyRecorder() {
    // Takes the filter off the application and clears the store's flag if the recorder goes while
    // recording. The chip and the button, which stop refreshes, still exist here: QWidget's
    // destructor deletes them later.
    stop();
}

void KeyRecorder::setKeys(std::optional<KeyCombination> keys) {
    // Only changes what is shown; the setter is not called, so it may call this in turn.
    m_keys = keys;
    refresh();
}

void KeyRecorder::setNameKey(const char* key) {
    // The key is kept rather than its translation, so that refresh can look it up again after a
    // change of language.
    m_nameKey = key;
    refresh();
}

QString KeyRecorder::shownText() const {
    if (m_recording) {
        return orvane::tr("keys.recording");
    }
    return m_keys ? KeyNames::name(*m_keys) : orvane::tr("keys.none");
}

bool KeyRecorder::showsClearButton() const {
    return m_keys.has_value() && !m_recording;
}

void KeyRecorder::toggleRecording() {
    if (m_recording) {
        stop();
    } else {
        start();
    }
}

void KeyRecorder::clear() {
    if (m_set) {
        // m_keys is left as it is here; the chip shows the change once setKeys is called.
        m_set(std::nullopt);
    }
}

void KeyRecorder::start() {
    if (m_recording) {
        return;
    }
    m_store.setIsRecording(true);
    // A filter on the application sees events before the widgets they are meant for, so the key is
    // caught whichever control has the focus.
    qApp->installEventFilter(this);
    m_recording = true;
    refresh();
}

void KeyRecorder::stop() {
    // Makes repeated calls harmless: hiding, deactivation, the destructor and record may each call
    // this for the same recording.
    if (!m_recording) {
        return;
    }
    qApp->removeEventFilter(this);
    m_recording = false;
    // Cleared after the filter is off, as start sets it before the filter goes on, so the flag
    // covers the whole time that keys are caught.
    m_store.setIsRecording(false);
    refresh();
}

bool KeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!m_recording) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here so that no menu or widget shortcut acts on the key being
            // recorded.
            event->accept();
            return true;
        case QEvent::KeyPress:
            // The setter called in there may delete this recorder, so no member may be used after
            // it returns.
            record(static_cast<const QKeyEvent&>(*event));
            return true;
        case QEvent::KeyRelease:
            // Swallowed because the focused widget may never have seen the press that belongs to
            // it.
            return true;
        default:
            // Other events pass, so a click on the chip still reaches it and ends the recording.
            return QWidget::eventFilter(watched, event);
    }
}

// Turns one key press into a result. Code 53 ends the recording and leaves the keys alone, 51
// without modifiers sets none, and another key sets the combination it makes with the modifiers
// held.
void KeyRecorder::record(const QKeyEvent& event) {
    constexpr std::uint16_t escape = 53;
    constexpr std::uint16_t deleteKey = 51;
    const std::optional<std::uint16_t> code = KeyNames::keyCode(event);
    if (!code) {
        // A press without a code is ignored and the recording goes on.
        return;
    }
    if (*code == escape) {
        stop();
        return;
    }
    const KeyCombination::Modifiers held = KeyNames::modifiers(event.modifiers());
    std::optional<KeyCombination> keys;
    // With a modifier held, 51 is recorded like any other key; alone it skips this block and
    // `keys` stays empty, which the setter receives as "none".
    if (*code != deleteKey || !held.isEmpty()) {
        keys = KeyNames::combination(*code, held);
        if (!keys) {
            // No combination came of this press, so the recorder keeps waiting for another.
            return;
        }
    }
    // The setter may rebuild the view that holds this recorder; if it is gone,
    // its destructor has stopped recording already.
    const QPointer<KeyRecorder> self(this);
    if (m_set) {
        m_set(keys);
    }
    if (self) {
        // m_recording is still true while the setter runs, so a setKeys call made there shows the
        // recording text; the refresh in stop then shows the new keys.
        stop();
    }
}

void KeyRecorder::hideEvent(QHideEvent* event) {
    // A hidden recorder would otherwise go on swallowing the key presses of the whole application.
    stop();
    QWidget::hideEvent(event);
}

void KeyRecorder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

// Brings both buttons in line with m_keys, m_recording and m_nameKey; call it after changing any
// of them. The texts are looked up anew each time, which is why a change of language needs nothing
// more.
void KeyRecorder::refresh() {
    m_chip->display(shownText(), m_recording, !m_keys.has_value());
    m_chip->setAccessibleName(orvane::tr(m_nameKey));
    m_clear->setAccessibleName(orvane::tr("keys.clear"));
    m_clear->setToolTip(orvane::tr("keys.clear"));
    m_clear->setVisible(showsClearButton());
}

}  // namespace orvane
