// PreferencesCard.h: open at login, the language and the appearance.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

class QComboBox;

namespace orvane {

class Note;
class Preferences;
class Segmented;
class ToggleRow;

// A card titled "nav.general": the switch "settings.login" (with the note
// "settings.login.failed" while the last change failed), the language pop-up (170 points wide:
// the system's choice, Español, English) and the appearance (system, light, dark). Each time it
// is shown it reads again whether Orvane opens at login. REQUIRES: `preferences` outlives it.
class PreferencesCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesCard)

public:
    explicit PreferencesCard(Preferences& preferences, QWidget* parent = nullptr);

    [[nodiscard]] ToggleRow* loginRow() const { return m_login; }
    [[nodiscard]] Note* loginErrorNote() const { return m_loginError; }
    [[nodiscard]] QComboBox* languages() const { return m_languages; }
    [[nodiscard]] Segmented* appearances() const { return m_appearances; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    Preferences& m_preferences;
    ToggleRow* m_login;
    Note* m_loginError = nullptr;
    QVBoxLayout* m_loginErrorSlot;
    QComboBox* m_languages;
    Segmented* m_appearances;
};

}  // namespace orvane
