// WelcomeView.h: the page shown at first start and while the mover shortcut is missing.
#pragma once

#include <functional>

#include "app/settings/SettingsView.h"

class QPushButton;
class QVBoxLayout;

namespace orvane {

class RowList;
class ShortcutStatus;

// The heading "welcome.title" over "welcome.detail"; a card "welcome.step1" with the mover
// shortcut's status and its install button; a card "welcome.step2" with the note
// "welcome.step2.detail" and each layout's name beside its shortcut, a row each, made as it
// comes near the view (a library of any size costs only the rows in view); and the default
// button "welcome.done", which calls `done`. Follows the store. REQUIRES: `store` and `setup`
// outlive the page.
class WelcomeView final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelcomeView)

public:
    WelcomeView(LayoutStore& store, ShortcutSetup& setup, std::function<void()> done,
                QWidget* parent = nullptr);

    [[nodiscard]] ShortcutStatus* status() const { return m_status; }
    [[nodiscard]] QPushButton* doneButton() const { return m_done; }
    // The list of the layouts, a row each.
    [[nodiscard]] RowList* layoutList() const { return m_list; }
    // The layouts whose rows are made, in order, each as its name and its shortcut's name
    // (empty without one).
    [[nodiscard]] QList<QPair<QString, QString>> listedLayouts() const;

private:
    void refreshLayouts();

    LayoutStore& m_store;
    ShortcutStatus* m_status;
    QVBoxLayout* m_layouts;
    RowList* m_list = nullptr;
    QPushButton* m_done;
};

}  // namespace orvane
