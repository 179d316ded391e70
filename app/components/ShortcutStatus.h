// ShortcutStatus.h: the row that shows whether the mover shortcut is installed, with its notes.
#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace orvane {

class ShortcutSetup;
class ThemeLabel;

// A labelled row ("shortcut.status") whose value is the setup's status in its colour, with an
// install button beside it unless the status is ready (disabled while installing); below it,
// in this order and each only when it applies, the notes "shortcut.unavailable.detail",
// "shortcut.install.detail" (whenever the status is not ready, also before the first answer)
// and the error note "shortcut.install.failed". It follows the setup and the language as they
// change. REQUIRES: `setup` outlives the view.
class ShortcutStatus final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortcutStatus)

public:
    explicit ShortcutStatus(ShortcutSetup& setup, QWidget* parent = nullptr);

    // The status text shown now and its colour.
    [[nodiscard]] ThemeLabel* statusLabel() const { return m_status; }
    // The install button; hidden while the status is ready.
    [[nodiscard]] QPushButton* installButton() const { return m_install; }
    // The texts of the notes shown now, in order.
    [[nodiscard]] QStringList noteTexts() const;

private:
    void refresh();

    ShortcutSetup& m_setup;
    ThemeLabel* m_label;
    ThemeLabel* m_status;
    QPushButton* m_install;
    QVBoxLayout* m_notes;
};

}  // namespace orvane
