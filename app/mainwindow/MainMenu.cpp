// MainMenu.cpp: the three menus and what their items act on.
#include "app/mainwindow/MainMenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "WindowSystem/AppIdentity.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane::MainMenu {

namespace {

// The text is translated once, when the item is made, so an item never follows a later language
// change by itself; MainView::buildMenu makes the whole bar again for that. Without `keys` the
// sequence is empty and the item has no shortcut.
QAction* item(QMenu& menu, const char* key, std::function<void()> action,
              const QKeySequence& keys = {}) {
    QAction* added = menu.addAction(orvane::tr(key));
    added->setShortcut(keys);
    // The window's shortcuts, not the application's: they stay clear of the panel and overlay.
    added->setShortcutContext(Qt::WindowShortcut);
    // With the item itself as context object, the connection and the function it holds go when the
    // item is deleted. The test matters because calling an empty std::function throws; an item
    // given none does nothing.
    QObject::connect(added, &QAction::triggered, added, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return added;
}

// Runs `edit` on the focused text field, if one has the focus.
template <typename Edit>
std::function<void()> onField(Edit edit) {
    return [edit] {
        // The focus is looked up when the item is triggered, not when the menu is built. The cast
        // yields null both without a focused widget and for one that is not a QLineEdit, and then
        // nothing happens.
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            (field->*edit)();
        }
    };
}

}  // namespace

// The bar is a child of `window`, which deletes it at the latest. Each function is copied into its
// item, so `actions` and `transfer` may be temporaries.
QMenuBar* make(const Actions& actions, const Transfer& transfer, QWidget& window) {
    auto* bar = new QMenuBar(&window);
    QMenu* app = bar->addMenu(fromUtf8(AppIdentity::productName));
    item(*app, "menu.about", actions.about);
    item(*app, "updates.check", actions.checkForUpdates);
    app->addSeparator();
    item(*app, "nav.settings.menu", actions.settings, QKeySequence(QStringLiteral("Ctrl+,")));
    app->addSeparator();
    item(*app, "transfer.export", transfer.exportLayouts);
    item(*app, "transfer.import", transfer.importLayouts);
    app->addSeparator();
    item(*app, "menu.quit", actions.quit, QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* edit = bar->addMenu(orvane::tr("menu.edit"));
    item(*edit, "menu.undo", onField(&QLineEdit::undo), QKeySequence::Undo);
    item(*edit, "menu.redo", onField(&QLineEdit::redo), QKeySequence::Redo);
    edit->addSeparator();
    item(*edit, "menu.cut", onField(&QLineEdit::cut), QKeySequence::Cut);
    item(*edit, "menu.copy", onField(&QLineEdit::copy), QKeySequence::Copy);
    item(*edit, "menu.paste", onField(&QLineEdit::paste), QKeySequence::Paste);
    item(*edit, "menu.selectAll", onField(&QLineEdit::selectAll), QKeySequence::SelectAll);

    QMenu* windows = bar->addMenu(orvane::tr("menu.window"));
    QWidget* target = &window;
    item(*windows, "menu.minimize", [target] { target->showMinimized(); });
    // MainView::setMenu deletes its own Close shortcut before this item exists: two shortcuts on
    // one key in the same window are ambiguous to Qt, and neither would be activated.
    item(
        *windows, "menu.close", [target] { target->close(); }, QKeySequence::Close);
    return bar;
}

}  // namespace orvane::MainMenu
