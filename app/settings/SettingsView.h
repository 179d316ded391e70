// SettingsView.h: what every page of the main window is built on, and the services they edit.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace orvane {

class AppState;
class LayoutStore;
class Preferences;
class ShortcutSetup;
class Updates;

// The long-lived objects the main window and its pages read and change. They outlive every
// window built on them.
struct SettingsServices {
    LayoutStore& store;
    ShortcutSetup& setup;
    Preferences& preferences;
    Updates& updates;
    AppState& state;
};

// One page of the main window: a leading-aligned vertical stack with spacing 8, padded 12, its
// items at the top. The main window scrolls it when it is taller than the window.
class PageContent : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageContent)

public:
    explicit PageContent(QWidget* parent = nullptr);

    // Appends an item below the others; the page takes ownership.
    void add(QWidget* item);
    void add(QLayout* item);

    // The height the page needs at `width`, its wrapped notes included.
    [[nodiscard]] int fittingHeight(int width) const;

private:
    QVBoxLayout* m_stack;
};

}  // namespace orvane
