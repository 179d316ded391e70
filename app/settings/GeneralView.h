// GeneralView.h: the general settings page.
#pragma once

#include "app/settings/SettingsView.h"

namespace orvane {

class FileProblemCard;
class KeysCard;
class PreferencesCard;
class ShortcutCard;
class SpacingCard;
class UpdatesCard;

// From top to bottom: the layout file's problem, the mover shortcut, spacing, keys, the
// preferences (login, language, appearance) and updates.
class GeneralView final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralView)

public:
    explicit GeneralView(const SettingsServices& services, QWidget* parent = nullptr);

    [[nodiscard]] FileProblemCard* fileProblem() const { return m_fileProblem; }
    [[nodiscard]] ShortcutCard* shortcut() const { return m_shortcut; }
    [[nodiscard]] SpacingCard* spacing() const { return m_spacing; }
    [[nodiscard]] KeysCard* keys() const { return m_keys; }
    [[nodiscard]] PreferencesCard* preferences() const { return m_preferences; }
    [[nodiscard]] UpdatesCard* updates() const { return m_updates; }

private:
    FileProblemCard* m_fileProblem;
    ShortcutCard* m_shortcut;
    SpacingCard* m_spacing;
    KeysCard* m_keys;
    PreferencesCard* m_preferences;
    UpdatesCard* m_updates;
};

}  // namespace orvane
