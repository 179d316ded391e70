// NameField.h: the layout's name, typed as a draft in the store and saved when editing ends.
#pragma once

#include <QLineEdit>

#include "model/Uuid.h"

namespace orvane {

class LayoutStore;

// A single-line field (at most 260 points wide, "layout.name" as placeholder) showing the store's
// name(of:) for the layout, so a draft being typed is what it shows. Every edit records a draft
// with rename(); Return, losing focus and the field going away save it with finishRenaming().
//
// REQUIRES: `store` outlives the field.
class NameField final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameField)

public:
    NameField(const Uuid& id, LayoutStore& store, QWidget* parent = nullptr);
    ~NameField() override;

    // Shows the store's name for the layout, unless it is what the field already shows.
    void refresh();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Uuid m_id;
    LayoutStore& m_store;
};

}  // namespace orvane
