// Note.h: a short explanatory or error text under a card's rows.
#pragma once

#include <QString>

#include "app/components/ThemeText.h"

namespace orvane {

// The text at 12 points, wrapping over as many lines as it needs; in red when it reports an
// error, else in `secondary`.
class Note final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Note)

public:
    explicit Note(const QString& text, bool isError = false, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isError() const { return m_isError; }
    // The colour the text is drawn in now.
    [[nodiscard]] QColor shownColour() const;

private:
    ThemeLabel* m_label;
    bool m_isError;
};

}  // namespace orvane
