// FileProblemCard.h: what is wrong with the layout file, with the ways out.
#pragma once

#include <QPointer>
#include <QWidget>

#include <QMessageBox>
class QPushButton;

namespace orvane {

class Card;
class LayoutStore;

// By the store's file problem: an unreadable file (or one of a newer version) with "file.retry"
// (load again) and "file.startOver" (after a confirmation, start over with the initial layouts);
// a failed save as an error, with no action; a file that could not be set aside with
// "file.retry"; with no problem but a file set aside earlier, its name and "file.show", which
// opens its folder. Then the layouts whose edits were not made on a file another program
// changed, and the newest recovery copy an earlier run left, with "file.recover" (take its
// layouts) and "file.show". Hidden when there is nothing to say. Follows the store.
// REQUIRES: `store` outlives the card.
class FileProblemCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileProblemCard)

public:
    explicit FileProblemCard(LayoutStore& store, QWidget* parent = nullptr);

    // The buttons shown now, by their texts, and the notes, one a line.
    [[nodiscard]] QList<QPushButton*> buttons() const;
    [[nodiscard]] QString noteText() const;
    // The start-over confirmation while it is shown; nullptr otherwise.
    [[nodiscard]] QMessageBox* confirmation() const { return m_confirmation; }

    // What "file.startOver" does: asks for confirmation, without waiting for the answer.
    void askToStartOver();

private:
    void refresh();

    LayoutStore& m_store;
    Card* m_card = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

// Whether the file problem stops saving, so that the cards that edit the library are disabled:
// an unreadable file or one that could not be set aside (a failed save does not).
[[nodiscard]] bool blocksEditing(const LayoutStore& store);

}  // namespace orvane
