// UpdatesCard.h: the update checker's state and actions, and the confirmation before a check.
#pragma once

#include <QPointer>
#include <QWidget>

#include <QMessageBox>
class QPushButton;

namespace orvane {

class ThemeLabel;
class ToggleRow;
class Updates;

// A card titled "updates.title": the status text (with "updates.download" beside an available
// version) and "updates.check", which asks for confirmation (disabled while a check or a
// download runs); the switch "updates.automatic" and the note "updates.detail". While the
// checker is confirming, a window-modal question "updates.warning.title" is shown; its
// "updates.warning.confirm" starts a manual check, and closing it either way ends the
// confirming. REQUIRES: `updates` outlives the card.
class UpdatesCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdatesCard)

public:
    explicit UpdatesCard(Updates& updates, QWidget* parent = nullptr);

    [[nodiscard]] ThemeLabel* statusLabel() const { return m_status; }
    [[nodiscard]] QPushButton* downloadButton() const { return m_download; }
    [[nodiscard]] QPushButton* checkButton() const { return m_check; }
    [[nodiscard]] ToggleRow* automaticRow() const { return m_automatic; }
    // The confirmation while it is shown; nullptr otherwise.
    [[nodiscard]] QMessageBox* confirmation() const { return m_confirmation; }

private:
    void refresh();
    void followConfirming();

    Updates& m_updates;
    ThemeLabel* m_status;
    QPushButton* m_download;
    QPushButton* m_check;
    ToggleRow* m_automatic;
    QPointer<QMessageBox> m_confirmation;
};

}  // namespace orvane
