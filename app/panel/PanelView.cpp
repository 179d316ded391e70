// PanelView.cpp: the panel's items, its rows, the group around grid and undo, the outcome line.
#include "app/panel/PanelView.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "app/components/Card.h"
#include "app/components/FooterButton.h"
#include "app/components/LayoutThumbnail.h"
#include "app/components/Note.h"
#include "app/components/RowList.h"
#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/texts/Localization.h"
#include "app/texts/OutcomeText.h"
#include "app/texts/PlanningErrorText.h"
#include "model/LayoutPlanner.h"

namespace orvane {

namespace {

constexpr int panelWidth = 300;
constexpr int panelPadding = 12;
constexpr int itemSpacing = 8;

constexpr int rowPadX = 8;
constexpr int rowPadY = 6;
constexpr int rowSpacing = 10;
constexpr int thumbnailWidth = 36;
constexpr int thumbnailHeight = 22;
constexpr int minimumSpacer = 6;
constexpr double rowRadius = 8;

constexpr int groupPadding = 4;
constexpr double groupRadius = 14;

// A control at the small size: what the cards' buttons are.
QPushButton* smallButton(const QString& title, std::function<void()> action) {
    auto* button = new QPushButton(title);
    button->setFont(systemFont(11));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

// A plain button that is only its text, in the accent colour: the update notice.
class AccentTextButton final : public QAbstractButton {
public:
    explicit AccentTextButton(const QString& title) {
        setText(title);
        setFont(systemFont(12, QFont::Medium));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override {
        return fontMetrics()
            .boundingRect(QRect(0, 0, std::max(1, width), 10'000), Qt::TextWordWrap, text())
            .height();
    }
    [[nodiscard]] QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor colour = Theme::accent().resolved(palette());
        if (isDown()) {
            colour.setAlphaF(0.6f);
        }
        painter.setPen(colour);
        painter.drawText(rect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }
};

QWidget* padded(QWidget* item, int horizontal) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(horizontal, 0, horizontal, 0);
    layout->addWidget(item);
    return box;
}

Theme::Colour toneTheme(OutcomeLine::Tone tone) {
    switch (tone) {
        case OutcomeLine::Tone::positive:
            return Theme::positive();
        case OutcomeLine::Tone::error:
            return systemRed();
        case OutcomeLine::Tone::secondary:
            break;
    }
    return Theme::secondary();
}

}  // namespace

// --- PanelRow ---

PanelRow::PanelRow(Texts texts, QWidget* thumbnail, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_texts(std::move(texts)), m_thumbnail(thumbnail) {
    setFont(systemFont(13));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setEnabled(!m_texts.unavailability);
    setAccessibleName(m_texts.name);
    setAccessibleDescription(accessibleValue());
    if (m_texts.conflict) {
        // As a paragraph, so that the sentence wraps instead of running across the screen.
        setToolTip(QStringLiteral("<p>%1</p>").arg(m_texts.conflict->toHtmlEscaped()));
    }
    if (m_thumbnail) {
        m_thumbnail->setParent(this);
        m_thumbnail->setFixedSize(thumbnailWidth, thumbnailHeight);
        m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (action) {
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
}

QString PanelRow::accessibleValue() const {
    QStringList present;
    for (const auto* part : {&m_texts.keys, &m_texts.unavailability, &m_texts.conflict}) {
        if (*part) {
            present << **part;
        }
    }
    return present.join(QStringLiteral(", "));
}

QFont PanelRow::keysFont() const {
    QFont font = systemFont(12, QFont::Medium);
    font.setStrikeOut(m_texts.conflict.has_value());
    return font;
}

int PanelRow::textHeight() const {
    return textHeight(m_texts.unavailability.has_value());
}

int PanelRow::textHeight(bool withReason) {
    const int name = QFontMetrics(systemFont(13)).height();
    if (!withReason) {
        return name;
    }
    return name + 1 + QFontMetrics(systemFont(11)).height();
}

int PanelRow::heightFor(bool withReason) {
    return 2 * rowPadY + std::max(thumbnailHeight, textHeight(withReason));
}

QSize PanelRow::sizeHint() const {
    const int keys =
        m_texts.keys ? rowSpacing + QFontMetrics(keysFont()).horizontalAdvance(*m_texts.keys) : 0;
    const int name = QFontMetrics(systemFont(13)).horizontalAdvance(m_texts.name);
    return {2 * rowPadX + thumbnailWidth + rowSpacing + name + rowSpacing + minimumSpacer + keys,
            heightFor(m_texts.unavailability.has_value())};
}

QSize PanelRow::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void PanelRow::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (m_thumbnail) {
        m_thumbnail->move(rowPadX, (height() - thumbnailHeight) / 2);
    }
}

RowTexts PanelRow::shownTexts() const {
    const int left = rowPadX + thumbnailWidth + rowSpacing;
    return RowTexts::fitted(m_texts.name, systemFont(13), m_texts.keys.value_or(QString()),
                            keysFont(), width() - rowPadX - left, minimumSpacer + 2 * rowSpacing);
}

void PanelRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    if (m_hovering || (isDown() && isEnabled())) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), rowRadius, rowRadius);
        painter.fillPath(box, Theme::track().resolved(colours));
    }
    if (hasFocus()) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), rowRadius,
                            rowRadius);
        painter.strokePath(ring, Theme::focusRing(colours));
    }
    const QColor secondary = Theme::secondary().resolved(colours);

    // The shortcut's name at the trailing edge, and the name: the keys give way first.
    const int left = rowPadX + thumbnailWidth + rowSpacing;
    const int textRight = width() - rowPadX;
    const QFont nameFont = systemFont(13);
    const RowTexts texts = shownTexts();
    if (!texts.keys.isEmpty()) {
        const QFont font = keysFont();
        const int keysWidth = QFontMetrics(font).horizontalAdvance(texts.keys);
        QColor colour = secondary;
        if (m_texts.conflict) {
            colour.setAlphaF(colour.alphaF() * 0.5f);
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(textRight - keysWidth, 0, keysWidth, height()),
                         Qt::AlignRight | Qt::AlignVCenter, texts.keys);
    }

    // The name, and below it the reason the row cannot run, each on one line.
    const int textWidth = std::max(0, textRight - left);
    const QFontMetrics nameMetrics(nameFont);
    int y = (height() - textHeight()) / 2;
    painter.setFont(nameFont);
    painter.setPen(isEnabled() ? colours.color(QPalette::Active, QPalette::WindowText)
                               : colours.color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(left, y, textWidth, nameMetrics.height()), Qt::AlignLeft, texts.name);
    if (m_texts.unavailability) {
        y += nameMetrics.height() + 1;
        const QFont reasonFont = systemFont(11);
        const QFontMetrics reasonMetrics(reasonFont);
        painter.setFont(reasonFont);
        painter.setPen(secondary);
        painter.drawText(
            QRect(left, y, textWidth, reasonMetrics.height()), Qt::AlignLeft,
            reasonMetrics.elidedText(*m_texts.unavailability, Qt::ElideRight, textWidth));
    }
}

void PanelRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = !m_texts.unavailability;
    update();
}

void PanelRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

// --- PanelGroup ---

PanelGroup::PanelGroup(QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(groupPadding, groupPadding, groupPadding, groupPadding);
    stack->setSpacing(0);
}

void PanelGroup::addRow(QWidget* row) {
    layout()->addWidget(row);
}

void PanelGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), groupRadius, Theme::cardFill().resolved(palette()),
                    Theme::cardStroke().resolved(palette()), 0.5);
}

// --- OutcomeLine ---

OutcomeLine::Look OutcomeLine::look(const LayoutRunner::Result& result) {
    using Outcome = LayoutRunner::Outcome;
    Look look{"exclamationmark.triangle.fill", Tone::error, Tone::error, outcomeText(result)};
    std::visit(
        [&](const auto& o) {
            using O = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<O, Outcome::Placed>) {
                look.symbol = "checkmark.circle.fill";
                look.symbolTone = Tone::positive;
                look.textTone = Tone::secondary;
            } else if constexpr (std::is_same_v<O, Outcome::Adjusted>) {
                look.symbol = "arrow.down.right.and.arrow.up.left.circle.fill";
                look.symbolTone = look.textTone = Tone::secondary;
            } else if constexpr (std::is_same_v<O, Outcome::NoWindow>) {
                look.symbol = "macwindow";
                look.symbolTone = look.textTone = Tone::secondary;
            } else if constexpr (std::is_same_v<O, Outcome::NothingToUndo>) {
                look.symbol = "arrow.uturn.backward";
                look.symbolTone = look.textTone = Tone::secondary;
            } else if constexpr (std::is_same_v<O, Outcome::NotPlanned>) {
                // With one display, a move to another one is explained, not flagged.
                if (o.error == PlanningError::noOtherDisplay) {
                    look.symbol = "display";
                    look.symbolTone = look.textTone = Tone::secondary;
                }
            }
            // Every failure keeps the red warning triangle.
        },
        result.outcome.value);
    return look;
}

OutcomeLine::OutcomeLine(const LayoutRunner::Result& result, QWidget* parent)
    : QWidget(parent), m_look(look(result)) {
    const QFont font = systemFont(12);
    const int side = QFontMetrics(font).ascent();
    m_symbol = new SymbolImage(m_look.symbol, toneTheme(m_look.symbolTone), QSize(side, side));
    m_label = new ThemeLabel(m_look.text, font, {toneTheme(m_look.textTone)});
    m_label->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Top-aligned symbol of the text's ascent: it sits on the first line's baseline.
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addWidget(m_label, 1);
}

// --- RowsArea ---

PanelView::RowsArea::RowsArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // Never taller than its rows; shorter when the panel is.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The panel's background shows through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Tab goes from row to row; the area itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
}

QSize PanelView::RowsArea::sizeHint() const {
    // All of its rows: the panel is as tall as they need, unless its screen is shorter.
    return widget() ? widget()->sizeHint() : QSize();
}

QSize PanelView::RowsArea::minimumSizeHint() const {
    const int all = widget() ? widget()->sizeHint().height() : 0;
    return {0, std::min(all, minimumRowsHeight)};
}

// --- PanelView ---

PanelView::PanelView(Content content, Actions actions, Pieces pieces, QWidget* parent)
    : QWidget(parent),
      m_content(std::move(content)),
      m_actions(std::move(actions)),
      m_pieces(std::move(pieces)) {
    setFixedWidth(panelWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Its height is the height for its width (sizeHint), also when it is a window of its own;
    // the minimum of its wrapped texts at their narrowest would make it taller.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    auto* body = new QWidget(this);
    root->addWidget(body);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    stack->setSpacing(itemSpacing);
    const auto part = [&](QWidget* widget) {
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(itemSpacing);
        // As tall as their items: when the screen is short, only the rows give way.
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return widget;
    };
    m_head = part(new QWidget(body));
    m_rows = new RowsArea(body);
    m_tail = part(new QWidget(body));
    stack->addWidget(m_head);
    stack->addWidget(m_rows);
    stack->addWidget(m_tail);
    rebuildRows();
    rebuild();
    // Kept between openings, so it follows the language itself.
    connect(&Language::shared(), &Language::stringsChanged, this, [this] {
        rebuildRows();
        rebuild();
    });
}

void PanelView::refreshKeyNames() {
    // The names come from the keyboard layout in use, which may have changed meanwhile; the
    // rows made so far tell.
    bool changed = false;
    if (m_list) {
        for (const auto& [index, row] : m_list->madeRows()) {
            changed = changed || static_cast<PanelRow*>(row)->texts().keys !=
                                     keysText(m_content.layouts[index].keys);
        }
    }
    const QList<PanelRow*> tail = m_tail->findChildren<PanelRow*>();
    for (qsizetype i = 0; !changed && i < tail.size(); ++i) {
        changed =
            tail[i]->texts().keys != keysText(i == 0 ? m_content.gridKeys : m_content.undoKeys);
    }
    if (changed) {
        rebuildRows();
        rebuild();
    }
}

void PanelView::setContent(Content content) {
    if (content == m_content) {
        return;
    }
    // The rows depend on these alone (and, without layouts, on the file's state, which decides
    // whether the note of an empty library shows); the rest is a few widgets, made again at once.
    const Content& c = m_content;
    const bool rowsChanged = content.layouts != c.layouts || content.displays != c.displays ||
                             content.spacing != c.spacing || content.conflicts != c.conflicts ||
                             (c.layouts.empty() && (content.hasFileProblem != c.hasFileProblem ||
                                                    content.fileUnsaved != c.fileUnsaved));
    m_content = std::move(content);
    if (rowsChanged) {
        rebuildRows();
    }
    rebuild();
}

std::optional<QString> PanelView::unavailability(const WindowAction& action,
                                                 const std::vector<Display>& displays,
                                                 const Spacing& spacing) {
    const std::optional<Display> mainDisplay = main(displays);
    if (!mainDisplay) {
        return std::nullopt;
    }
    const auto planned =
        LayoutPlanner::frame(action, mainDisplay->usableFrame, displays, spacing, 0);
    if (planned) {
        return std::nullopt;
    }
    return text(planned.error());
}

std::optional<QString> PanelView::keysText(const std::optional<KeyCombination>& keys) const {
    if (!keys || !m_pieces.keyName) {
        return std::nullopt;
    }
    return m_pieces.keyName(*keys);
}

std::optional<QString> PanelView::conflictText(const KeyCommand& command) const {
    const auto found = m_content.conflicts.find(command);
    if (found == m_content.conflicts.end()) {
        return std::nullopt;
    }
    return found->second;
}

void PanelView::open(const MainSection& section) const {
    if (m_actions.open) {
        m_actions.open(section);
    }
}

QList<PanelRow*> PanelView::rows() const {
    QList<PanelRow*> all;
    if (m_list) {
        for (const auto& [index, row] : m_list->madeRows()) {
            all.append(static_cast<PanelRow*>(row));
        }
    }
    all += m_tail->findChildren<PanelRow*>();
    return all;
}

PanelRow* PanelView::layoutRow(std::size_t index) const {
    return m_list && index < m_list->count() ? static_cast<PanelRow*>(m_list->row(index)) : nullptr;
}

QSize PanelView::sizeHint() const {
    // The height the items need at the fixed width, every row included.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(panelWidth)
                                                     : layout()->totalSizeHint().height();
    return {panelWidth, height};
}

namespace {

// Empties a column; its widgets go later, since emptying may follow from a click on one of them.
void clear(QWidget* part) {
    while (QLayoutItem* item = part->layout()->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

void PanelView::rebuildRows() {
    if (QWidget* old = m_rows->takeWidget()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_list = nullptr;
    const Content& c = m_content;
    if (c.layouts.empty()) {
        auto* note = new QWidget;
        auto* stack = new QVBoxLayout(note);
        stack->setContentsMargins(0, 0, 0, 0);
        // A file that cannot be read holds the user's layouts, and none can be added meanwhile:
        // the file's card says what to do instead.
        if (!c.hasFileProblem || c.fileUnsaved) {
            stack->addWidget(new Note(orvane::tr("layouts.empty")));
        }
        m_rows->setWidget(note);
        note->setAutoFillBackground(false);
        m_rows->updateGeometry();
        return;
    }
    // Every row's reason is known now, for its height; its widgets are made as it comes into
    // view.
    auto reasons = std::make_shared<std::vector<std::optional<QString>>>();
    reasons->reserve(c.layouts.size());
    std::vector<int> heights;
    heights.reserve(c.layouts.size());
    for (const auto& layout : c.layouts) {
        reasons->push_back(unavailability(layout.action, c.displays, c.spacing));
        heights.push_back(PanelRow::heightFor(reasons->back().has_value()));
    }
    m_list = new RowList(heights, itemSpacing, [this, reasons](std::size_t index) {
        const Content& shown = m_content;
        const WindowLayout& layout = shown.layouts[index];
        const Uuid id = layout.id;
        auto* thumbnail =
            new LayoutThumbnail({layout.action, shown.displays, shown.spacing, 3, false});
        return new PanelRow({QString::fromStdString(layout.name), keysText(layout.keys),
                             (*reasons)[index], conflictText(KeyCommand::runLayout(id))},
                            thumbnail, [this, id] {
                                if (m_actions.run) {
                                    m_actions.run(id);
                                }
                            });
    });
    m_list->setFixedHeight(m_list->sizeHint().height());
    m_rows->setWidget(m_list);
    // setWidget() turns the list's background fill on: the panel's background shows through.
    m_list->setAutoFillBackground(false);
    m_rows->updateGeometry();
}

void PanelView::rebuild() {
    clear(m_head);
    clear(m_tail);
    QLayout* stack = m_head->layout();
    const Content& c = m_content;

    // 1. The mover shortcut is missing, whether it is there cannot be found out, or it works
    // only after the next login.
    if (c.shortcutStatus == MoverStatus::notInstalled ||
        c.shortcutStatus == MoverStatus::unavailable) {
        auto* card = new Card;
        auto* message = new ThemeLabel(
            orvane::tr(c.shortcutStatus == MoverStatus::notInstalled ? "shortcut.missing"
                                                                     : "shortcut.unavailable"),
            systemFont(13, QFont::DemiBold));
        message->setWordWrap(true);
        card->addContent(message);
        card->addContent(
            smallButton(orvane::tr("shortcut.install"), [this] { open(MainSection::welcome()); }));
        stack->addWidget(card);
    } else if (c.shortcutStatus == MoverStatus::awaitingLogin) {
        // Installed, but the desktop takes it up only at the next login: nothing to press.
        auto* card = new Card;
        auto* message = new ThemeLabel(orvane::tr("shortcut.awaitingLogin.short"),
                                       systemFont(13, QFont::DemiBold));
        message->setWordWrap(true);
        card->addContent(message);
        stack->addWidget(card);
    }

    // 2. The layout file has a problem.
    if (c.hasFileProblem) {
        auto* card = new Card;
        auto* message =
            new ThemeLabel(orvane::tr(c.fileUnsaved ? "file.unsaved.short" : "file.problem.short"),
                           systemFont(13), {systemRed()});
        message->setWordWrap(true);
        card->addContent(message);
        card->addContent(
            smallButton(orvane::tr("file.problem.open"), [this] { open(MainSection::general()); }));
        stack->addWidget(card);
    }

    // 3. The layouts, in library order: rebuildRows().
    m_head->setVisible(stack->count() > 0);
    stack = m_tail->layout();

    // 4. The grid overlay and, when there is something to undo, undo.
    auto* group = new PanelGroup;
    group->addRow(new PanelRow({orvane::tr("grid.title"), keysText(c.gridKeys), std::nullopt,
                                conflictText(KeyCommand::openGrid())},
                               m_pieces.gridGlyph ? m_pieces.gridGlyph() : nullptr, [this] {
                                   if (m_actions.showGrid) {
                                       m_actions.showGrid();
                                   }
                               }));
    if (c.canUndo) {
        // The symbol at the size of the row's text, centred in the thumbnail's frame.
        auto* arrow = new QWidget;
        auto* centre = new QHBoxLayout(arrow);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(new SymbolImage("arrow.uturn.backward", Theme::accent(), QSize(15, 15)),
                          0, Qt::AlignCenter);
        group->addRow(new PanelRow({orvane::tr("undo.title"), keysText(c.undoKeys), std::nullopt,
                                    conflictText(KeyCommand::undo())},
                                   arrow, [this] {
                                       if (m_actions.undo) {
                                           m_actions.undo();
                                       }
                                   }));
    }
    stack->addWidget(group);

    // 5. What came of the last run.
    if (c.last) {
        stack->addWidget(padded(new OutcomeLine(*c.last), 4));
    }

    // 6. A newer version is available.
    if (c.availableVersion) {
        auto* notice = new AccentTextButton(orvane::tr("updates.available", *c.availableVersion));
        connect(notice, &QAbstractButton::clicked, this, [this] { open(MainSection::general()); });
        stack->addWidget(padded(notice, 4));
    }

    // 7. The footer: the main window at the first layout (or general settings), and quit.
    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    buttons->addWidget(new FooterButton(orvane::tr("nav.settings"), "slider.horizontal.3", [this] {
        open(m_content.layouts.empty() ? MainSection::general()
                                       : MainSection::layout(m_content.layouts.front().id));
    }));
    buttons->addStretch(1);
    buttons->addWidget(new FooterButton(orvane::tr("menu.quit.short"), "power", [this] {
        if (m_actions.quit) {
            m_actions.quit();
        }
    }));
    stack->addWidget(footer);
}

void PanelView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void PanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = Theme::background().resolved(palette());
    if (m_cornerRadius <= 0) {
        painter.fillRect(rect(), background);
        return;
    }
    // Antialiased: the compositor blends the edge's partly covered pixels.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(shape, background);
}

}  // namespace orvane
