// NoteSlot.h: the place of a note that comes and goes, or changes text or colour, as its owner's
// state changes.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace orvane {

class Note;

// What a note shows: its text, and whether it reports an error (red) or explains (secondary).
struct NoteText {
    QString text;
    bool isError = false;
    friend bool operator==(const NoteText&, const NoteText&) = default;
};

// Holds at most one Note, replaced whenever the text or its kind changes; takes no room while
// it shows none.
class NoteSlot final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteSlot)

public:
    explicit NoteSlot(QWidget* parent = nullptr);

    void show(const std::optional<NoteText>& note);
    [[nodiscard]] const std::optional<NoteText>& shown() const { return m_shown; }
    // The note shown; nullptr when there is none.
    [[nodiscard]] Note* note() const { return m_note; }

private:
    std::optional<NoteText> m_shown;
    Note* m_note = nullptr;
};

}  // namespace orvane
