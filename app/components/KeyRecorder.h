// KeyRecorder.h: the control that records, shows and clears one global
// shortcut.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "model/KeyCombination.h"

namespace orvane {

class LayoutStore;
class SymbolButton;
class ShortcutChip;

// A chip that shows the shortcut ("keys.none" when there is none) and, when one
// is set and nothing is being recorded, a clear button beside it. Pressing the
// chip starts recording: every global shortcut is withdrawn (the store's
// isRecording) and the next key-down anywhere in the application is taken,
// never passed on. Escape (with any modifiers) stops and keeps the shortcut;
// Delete without modifiers clears it; a key with control, option or command
// held records that combination; any other key is swallowed and recording goes
// on. Pressing the chip again, hiding or destroying the control, and the
// application losing activation also stop. Main thread only; only one recorder
// can usefully record at a time.
//
//   auto* recorder = new KeyRecorder(store, [&](auto keys) {
//   store.setGridKeys(keys); }); recorder->setKeys(store.gridKeys());
class KeyRecorder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyRecorder)

public:
    // Called with the recorded combination, or none to clear the shortcut. The
    // parent decides what it changes and shows the result through setKeys().
    using Setter = std::function<void(std::optional<KeyCombination>)>;

    // REQUIRES: `store` outlives the recorder.
    KeyRecorder(LayoutStore& store, Setter set, QWidget* parent = nullptr);
    ~KeyRecorder() override;

    // The combination shown; none when the shortcut is not set.
    [[nodiscard]] const std::optional<KeyCombination>& keys() const { return m_keys; }
    void setKeys(std::optional<KeyCombination> keys);

    // The text key of the name assistive technologies announce the chip by, the label of the
    // row it stands in ("keys.label" unless set), so that two recorders on a page differ.
    void setNameKey(const char* key);

    [[nodiscard]] bool isRecording() const { return m_recording; }
    // What the chip shows now: "keys.recording", the combination's name or
    // "keys.none".
    [[nodiscard]] QString shownText() const;
    // Whether the clear button is shown (a shortcut is set and nothing is being
    // recorded).
    [[nodiscard]] bool showsClearButton() const;

    // What pressing the chip does: stops when recording, else starts.
    void toggleRecording();
    // What pressing the clear button does: asks for no shortcut.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void start();
    void stop();
    // Handles one key-down while recording.
    void record(const class QKeyEvent& event);
    void refresh();

    LayoutStore& m_store;
    Setter m_set;
    std::optional<KeyCombination> m_keys;
    // Recording is on exactly while the application-wide key filter is installed.
    bool m_recording = false;
    const char* m_nameKey = "keys.label";
    ShortcutChip* m_chip;
    SymbolButton* m_clear;
};

}  // namespace orvane
