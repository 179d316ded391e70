// ShortcutCard.h: the card of the settings and welcome pages about the mover shortcut.
#pragma once

#include "app/components/Card.h"

namespace orvane {

class Note;
class ShortcutSetup;
class ShortcutStatus;

// A card titled "shortcut.title" holding a ShortcutStatus and the plain note "shortcut.detail".
// REQUIRES: `setup` outlives the card.
class ShortcutCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortcutCard)

public:
    explicit ShortcutCard(ShortcutSetup& setup, QWidget* parent = nullptr);

    [[nodiscard]] ShortcutStatus* status() const { return m_status; }

private:
    void retranslate();

    Card* m_card;
    ShortcutStatus* m_status;
    Note* m_detail;
};

}  // namespace orvane
