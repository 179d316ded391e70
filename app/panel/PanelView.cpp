// PanelView.cpp: the panel's items, its rows, the group around grid and undo, the outcome line.
#include "app/panel/PanelView.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

#include "app/components/Card.h"
#include "app/components/FooterButton.h"
#include "app/components/LayoutThumbnail.h"
#include "app/components/Note.h"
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
    const int name = QFontMetrics(systemFont(13)).height();
    if (!m_texts.unavailability) {
        return name;
    }
    return name + 1 + QFontMetrics(systemFont(11)).height();
}

QSize PanelRow::sizeHint() const {
    const int keys =
        m_texts.keys ? rowSpacing + QFontMetrics(keysFont()).horizontalAdvance(*m_texts.keys) : 0;
    const int name = QFontMetrics(systemFont(13)).horizontalAdvance(m_texts.name);
    return {2 * rowPadX + thumbnailWidth + rowSpacing + name + rowSpacing + minimumSpacer + keys,
            2 * rowPadY + std::max(thumbnailHeight, textHeight())};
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
        painter.strokePath(ring, QPen(Theme::accent().resolved(colours), 1.5));
    }
    const QColor secondary = Theme::secondary().resolved(colours);

    // The shortcut's name, at the trailing edge.
    int textRight = width() - rowPadX;
    if (m_texts.keys) {
        const QFont font = keysFont();
        const int keysWidth = QFontMetrics(font).horizontalAdvance(*m_texts.keys);
        QColor colour = secondary;
        if (m_texts.conflict) {
            colour.setAlphaF(colour.alphaF() * 0.5f);
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(textRight - keysWidth, 0, keysWidth, height()),
                         Qt::AlignRight | Qt::AlignVCenter, *m_texts.keys);
        textRight -= keysWidth + rowSpacing;
    }
    textRight -= minimumSpacer + rowSpacing;

    // The name, and below it the reason the row cannot run, each on one line.
    const int left = rowPadX + thumbnailWidth + rowSpacing;
    const int textWidth = std::max(0, textRight - left);
    const QFont nameFont = systemFont(13);
    const QFontMetrics nameMetrics(nameFont);
    int y = (height() - textHeight()) / 2;
    painter.setFont(nameFont);
    painter.setPen(isEnabled() ? colours.color(QPalette::Active, QPalette::WindowText)
                               : colours.color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(left, y, textWidth, nameMetrics.height()), Qt::AlignLeft,
                     nameMetrics.elidedText(m_texts.name, Qt::ElideRight, textWidth));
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

// --- PanelView ---

PanelView::PanelView(Content content, Actions actions, Pieces pieces, QWidget* parent)
    : QWidget(parent),
      m_content(std::move(content)),
      m_actions(std::move(actions)),
      m_pieces(std::move(pieces)) {
    setFixedWidth(panelWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void PanelView::setContent(Content content) {
    if (content == m_content) {
        return;
    }
    m_content = std::move(content);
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
    return m_body ? m_body->findChildren<PanelRow*>() : QList<PanelRow*>{};
}

void PanelView::rebuild() {
    // The old items go later: rebuilding may follow from a click on one of them.
    if (m_body) {
        m_body->hide();
        layout()->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto* stack = new QVBoxLayout(m_body);
    stack->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    stack->setSpacing(itemSpacing);
    const Content& c = m_content;

    // 1. The mover shortcut is missing, or whether it is there cannot be found out.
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
    }

    // 2. The layout file has a problem.
    if (c.hasFileProblem) {
        auto* card = new Card;
        auto* message =
            new ThemeLabel(orvane::tr("file.problem.short"), systemFont(13), {systemRed()});
        message->setWordWrap(true);
        card->addContent(message);
        card->addContent(
            smallButton(orvane::tr("file.problem.open"), [this] { open(MainSection::general()); }));
        stack->addWidget(card);
    }

    // 3. The layouts, in library order.
    if (c.layouts.empty()) {
        stack->addWidget(new Note(orvane::tr("layouts.empty")));
    }
    for (const auto& layout : c.layouts) {
        const Uuid id = layout.id;
        auto* thumbnail = new LayoutThumbnail({layout.action, c.displays, c.spacing, 3, false});
        stack->addWidget(new PanelRow({QString::fromStdString(layout.name), keysText(layout.keys),
                                       unavailability(layout.action, c.displays, c.spacing),
                                       conflictText(KeyCommand::runLayout(id))},
                                      thumbnail, [this, id] {
                                          if (m_actions.run) {
                                              m_actions.run(id);
                                          }
                                      }));
    }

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

void PanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::background().resolved(palette()));
}

}  // namespace orvane
