// WelcomeView.h: the page shown at first start and while the mover shortcut is missing.
#pragma once

#include <functional>
#include <optional>

#include "app/settings/SettingsView.h"

class QGridLayout;
class QPushButton;

namespace orvane {

class ShortcutStatus;

// The heading "welcome.title" over "welcome.detail"; a card "welcome.step1" with the mover
// shortcut's status and its install button; a card "welcome.step2" with the note
// "welcome.step2.detail" and each layout's name beside its shortcut; and the default button
// "welcome.done", which calls `done`. Follows the store. REQUIRES: `store` and `setup` outlive
// the page.
class WelcomeView final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelcomeView)

public:
    // `listedHeight`: the list of layouts may end once its rows are taller than this; the
    // measure of the tallest page needs no more than outgrows every screen, whatever the size of
    // the library. None lists every layout.
    WelcomeView(LayoutStore& store, ShortcutSetup& setup, std::function<void()> done,
                QWidget* parent = nullptr, std::optional<int> listedHeight = std::nullopt);

    [[nodiscard]] ShortcutStatus* status() const { return m_status; }
    [[nodiscard]] QPushButton* doneButton() const { return m_done; }
    // The layouts listed, each as its name and its shortcut's name (empty without one).
    [[nodiscard]] QList<QPair<QString, QString>> listedLayouts() const;

private:
    void refreshLayouts();

    LayoutStore& m_store;
    ShortcutStatus* m_status;
    QGridLayout* m_layouts;
    QPushButton* m_done;
    std::optional<int> m_listedHeight;
};

}  // namespace orvane
