// MainView.cpp: the effective section, the page for it and the measurement of the pages.
#include "app/mainwindow/MainView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStringList>

#include <memory>
#include <vector>

#include "app/components/Theme.h"
#include "app/editors/LayoutEditor.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/Preferences.h"
#include "app/logic/ShortcutSetup.h"
#include "app/logic/Updates.h"
#include "app/mainwindow/LayoutTransfer.h"
#include "app/mainwindow/MainWindowFrame.h"
#include "app/mainwindow/SampleLayout.h"
#include "app/mainwindow/Sidebar.h"
#include "app/settings/AboutView.h"
#include "app/settings/GeneralView.h"
#include "app/settings/GridSettingsView.h"
#include "app/settings/WelcomeView.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// The detail column's background in the theme colour, following light and dark.
class Detail final : public QScrollArea {
public:
    Detail() {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        paint();
    }

    void paint() {
        QPalette own = palette();
        own.setColor(QPalette::Window, Theme::background().resolved(QWidget::palette()));
        viewport()->setPalette(own);
        viewport()->setAutoFillBackground(true);
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            paint();
        }
        QScrollArea::changeEvent(event);
    }
};

QString text(const Rect& rect) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.x, 0, 'g', 17)
        .arg(rect.y, 0, 'g', 17)
        .arg(rect.width, 0, 'g', 17)
        .arg(rect.height, 0, 'g', 17);
}

QString problemText(const std::optional<LayoutStore::FileProblem>& problem) {
    if (!problem) {
        return {};
    }
    return std::visit(
        [](const auto& p) -> QString {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, LayoutStore::FileProblem::Unreadable>) {
                return QStringLiteral("unreadable:%1:%2")
                    .arg(static_cast<int>(p.error.kind))
                    .arg(p.error.version);
            } else if constexpr (std::is_same_v<P, LayoutStore::FileProblem::Unsaved>) {
                return QStringLiteral("unsaved:") + p.description;
            } else {
                return QStringLiteral("notSetAside:") + p.description;
            }
        },
        problem->value);
}

}  // namespace

MainView::MainView(SettingsServices services, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_sidebar(new Sidebar(services.store, services.state)),
      m_detail(new Detail),
      m_follow(this, [this] { follow(); }),
      m_grow(this, [this] { growToPage(); }) {
    setMinimumSize(760, 540);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(m_sidebar);
    columns->addWidget(m_detail, 1);
    m_sidebar->setFocusPolicy(Qt::NoFocus);
    connect(m_sidebar, &Sidebar::rebuilt, this, &MainView::orderFocus);
    m_detail->setFocusPolicy(Qt::NoFocus);
    // The window's Close, as on every desktop; the menu bar's Close takes over once there is one.
    m_close = new QShortcut(QKeySequence::Close, this);
    connect(m_close, &QShortcut::activated, this, &QWidget::close);

    connect(&services.state, &AppState::sectionChanged, this, [this] { scheduleRebuild(false); });
    connect(&services.store, &LayoutStore::layoutsChanged, this,
            [this] { scheduleRebuild(false); });
    connect(&Language::shared(), &Language::stringsChanged, this,
            [this] { scheduleRebuild(true); });
    connect(&services.preferences, &Preferences::appearanceChanged, this,
            [this] { scheduleRebuild(true); });
    showPage();
}

MainSection MainView::section(const LayoutStore& store, const AppState& state) {
    if (const auto& chosen = state.section()) {
        const Uuid* id = chosen->layoutId();
        if (!id || store.layout(*id)) {
            return *chosen;
        }
    }
    const auto& layouts = store.layouts();
    return layouts.empty() ? MainSection::general() : MainSection::layout(layouts.front().id);
}

QWidget* MainView::makePage(const SettingsServices& services, const MainSection& section,
                            std::function<void()> done) {
    return std::visit(
        [&](const auto& s) -> QWidget* {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, MainSection::Layout>) {
                // The page of a selected layout.
                return new LayoutEditor(s.id, services.store, services.state);
            } else if constexpr (std::is_same_v<S, MainSection::Welcome>) {
                return new WelcomeView(services.store, services.setup, std::move(done));
            } else if constexpr (std::is_same_v<S, MainSection::Grid>) {
                return new GridSettingsView(services.store, services.state);
            } else if constexpr (std::is_same_v<S, MainSection::General>) {
                return new GeneralView(services);
            } else {
                return new AboutView;
            }
        },
        section.value);
}

void MainView::setMenu(MainMenu::Actions actions) {
    m_menuActions = std::move(actions);
    delete m_close;
    m_close = nullptr;
    buildMenu();
}

void MainView::buildMenu() {
    if (!m_menuActions) {
        return;
    }
    delete m_menu;
    LayoutStore& store = m_services.store;
    m_menu = MainMenu::make(*m_menuActions,
                            {[&store, this] { LayoutTransfer::exportLibrary(store, *this); },
                             [&store, this] { LayoutTransfer::importLibrary(store, *this); }},
                            *this);
    layout()->setMenuBar(m_menu);
}

int MainView::menuHeight() const {
    return m_menu ? m_menu->sizeHint().height() : 0;
}

QString MainView::pageTitle(const MainSection& section) const {
    return std::visit(
        [&](const auto& s) -> QString {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, MainSection::Layout>) {
                const auto layout = m_services.store.layout(s.id);
                return layout ? QString::fromStdString(m_services.store.name(*layout)) : QString();
            } else if constexpr (std::is_same_v<S, MainSection::Welcome>) {
                return orvane::tr("welcome.title");
            } else if constexpr (std::is_same_v<S, MainSection::Grid>) {
                return orvane::tr("grid.title");
            } else if constexpr (std::is_same_v<S, MainSection::General>) {
                return orvane::tr("nav.general");
            } else {
                return orvane::tr("nav.about");
            }
        },
        section.value);
}

void MainView::scheduleRebuild(bool rebuildAll) {
    m_pendingAll = m_pendingAll || rebuildAll;
    m_follow.request();
}

void MainView::follow() {
    const bool all = std::exchange(m_pendingAll, false);
    if (all) {
        buildMenu();
        m_sidebar->rebuild();
        static_cast<Detail*>(m_detail)->paint();
    }
    if (all || m_shown != section(m_services.store, m_services.state)) {
        showPage();
    }
}

void MainView::showPage() {
    const MainSection shown = section(m_services.store, m_services.state);
    m_shown = shown;
    SettingsServices services = m_services;
    auto done = [services] {
        const auto& layouts = services.store.layouts();
        services.state.setSection(layouts.empty() ? MainSection::general()
                                                  : MainSection::layout(layouts.front().id));
    };
    m_page = makePage(m_services, shown, done);
    m_page->setAccessibleName(pageTitle(shown));
    m_detail->setWidget(m_page);  // deletes the page shown before
    m_page->installEventFilter(this);
    orderFocus();
    m_grow.request();
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
    // A page that grows (a note appears, longer texts) asks for a new layout first.
    if (watched == m_page && event->type() == QEvent::LayoutRequest) {
        m_grow.request();
    }
    return QWidget::eventFilter(watched, event);
}

void MainView::growToPage() {
    if (!m_page || !isWindow() || !isVisible()) {
        return;
    }
    const int width = m_detail->viewport()->width();
    const auto* content = qobject_cast<const PageContent*>(m_page);
    const int needed = content ? content->fittingHeight(width) : m_page->sizeHint().height();
    const int shown = m_detail->viewport()->height();
    // The window opened at a size of its own (the tallest page, or the user's): only a page
    // that needs more than any page has needed since makes it grow.
    if (!m_heightFollowed) {
        m_heightFollowed = std::max(needed, shown);
        return;
    }
    if (needed <= *m_heightFollowed) {
        return;
    }
    m_heightFollowed = needed;
    if (needed <= shown) {
        return;
    }
    // Taller by what the page lacks, never beyond the screen.
    const int missing = needed - shown;
    const int available = screen() ? screen()->availableGeometry().height() : height() + missing;
    resize(this->width(), std::min(height() + missing, available));
    MainWindowFrame::fit(*this);
}

void MainView::orderFocus() {
    // Rebuilt rows and pages join the end of the window's focus chain; Tab goes through the
    // sidebar from top to bottom, then through the page. A dialog or menu of a page is a window
    // of its own, with its own chain.
    QWidget* previous = nullptr;
    for (QWidget* column : {static_cast<QWidget*>(m_sidebar), static_cast<QWidget*>(m_detail)}) {
        for (QWidget* widget : column->findChildren<QWidget*>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == window()) {
                if (previous) {
                    QWidget::setTabOrder(previous, widget);
                }
                previous = widget;
            }
        }
    }
}

QString MainView::heightConditions(const SettingsServices& services, int width) {
    const LayoutStore& store = services.store;
    const auto status = services.setup.status();
    QString displays;
    for (const Display& display : services.state.displays()) {
        displays += text(display.frame) + text(display.usableFrame);
    }
    const QStringList items{
        QString::fromStdString(Updates::runningBuild().value_or(std::string())),
        QString::number(width),
        QLocale::system().uiLanguages().value(0),
        Language::shared().code().value_or(QString()),
        status ? QString::number(static_cast<int>(*status)) : QString(),
        // The setup keeps no check error of its own: a check always answers with a status.
        QString(),
        services.setup.installError().value_or(QString()),
        problemText(store.fileProblem()),
        store.setAsideFile() ? QString::fromStdString(store.setAsideFile()->string()) : QString(),
        // The library (its layouts, settings and shortcuts), as a hash of its values:
        // equal settings give the same text and a difference a different one, however large
        // the library.
        QString::number(std::hash<LayoutLibrary>{}(store.library())),
        QString::number(store.conflicts().size()),
        displays,
    };
    return items.join(QLatin1Char('|'));
}

int MainView::tallestPage(const SettingsServices& services, int width) {
    // The sample layouts outlive the editors that follow them.
    std::vector<std::unique_ptr<SampleLayout>> samples;
    std::vector<std::unique_ptr<QWidget>> pages;
    // The welcome page lists every layout, but makes only the rows in view: its height is
    // known at once for a library of any size.
    for (const MainSection& section : {MainSection::grid(), MainSection::general(),
                                       MainSection::about(), MainSection::welcome()}) {
        pages.emplace_back(makePage(services, section, [] {}));
    }
    // An editor for each kind of action, over layouts of their own: the user's may lack a kind.
    for (const WindowAction& action : SampleLayout::actions()) {
        const auto& sample =
            samples.emplace_back(std::make_unique<SampleLayout>(services.store, action));
        pages.emplace_back(new LayoutEditor(sample->id(), sample->store(), services.state));
    }
    int tallest = 0;
    for (const auto& page : pages) {
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->ensurePolished();
        if (auto* content = qobject_cast<PageContent*>(page.get())) {
            tallest = std::max(tallest, content->fittingHeight(width));
        } else {
            tallest =
                std::max(tallest, page->heightForWidth(width) > 0 ? page->heightForWidth(width)
                                                                  : page->sizeHint().height());
        }
    }
    return tallest;
}

}  // namespace orvane
