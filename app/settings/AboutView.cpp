// AboutView.cpp: the about card.
#include "app/settings/AboutView.h"

#include "app/components/Card.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/ThemeText.h"
#include "app/texts/Localization.h"

namespace orvane {

// Builds the page once, in the constructor: a single card with a version row and a description
// note, and nothing that updates it later.
AboutView::AboutView(QWidget* parent) : PageContent(parent) {
    auto* card = new Card(QStringLiteral("Orvane"));
    card->addContent(new MetricRow(orvane::tr("about.version"),
                                   new ThemeLabel(version(), systemFont(13, QFont::Medium))));
    card->addContent(new Note(orvane::tr("about.description")));
    add(card);
}

QString AboutView::version() {
    // The macro must expand to a string literal, since QStringLiteral pastes a prefix onto it.
    const QString version = QStringLiteral(ORVANE_VERSION);
    return version.isEmpty() ? QString::fromUtf8("—") : version;
}

}  // namespace orvane
