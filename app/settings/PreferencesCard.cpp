// PreferencesCard.cpp: the login switch, the language pop-up and the appearance control.
#include "app/settings/PreferencesCard.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "app/components/Card.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/Segmented.h"
#include "app/components/ToggleRow.h"
#include "app/logic/Preferences.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Connects the login switch, the language pop-up and the appearance control to the settings behind
// them. Login and appearance are written to the preferences, but the language goes to the shared
// Language object, so the card listens to both. Whichever of them reports a change, refresh sets
// all the controls again from the current values and rebuilds the login error note.
constexpr Appearance appearanceChoices[] = {Appearance::system, Appearance::light,
                                            Appearance::dark};

// Turns an appearance into its segment's position. The array, the labels given to the segmented
// control and the count 3 must stay in step, since the control's callback uses the index to read
// the array: light gives 1, and choosing segment 1 stores light. A value not in the array falls
// back to 0, the system's appearance.
int indexOf(Appearance appearance) {
    for (int i = 0; i < 3; ++i) {
        if (appearanceChoices[i] == appearance) {
            return i;
        }
    }
    return 0;
}

}  // namespace

PreferencesCard::PreferencesCard(Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      m_preferences(preferences),
      m_login(new ToggleRow(orvane::tr("settings.login"), preferences.opensAtLogin())),
      m_loginErrorSlot(new QVBoxLayout),
      m_languages(new QComboBox),
      m_appearances(new Segmented(
          {orvane::tr("settings.appearance.system"), orvane::tr("settings.appearance.light"),
           orvane::tr("settings.appearance.dark")},
          indexOf(preferences.appearance()),
          [this](int index) { m_preferences.setAppearance(appearanceChoices[index]); })) {
    m_loginErrorSlot->setContentsMargins(0, 0, 0, 0);
    m_languages->setFixedWidth(170);
    m_languages->setAccessibleName(orvane::tr("settings.language"));
    m_appearances->setAccessibleName(orvane::tr("settings.appearance"));
    // The choice without a code is stored as an empty string in the item's data; the activated
    // handler turns it back into nullopt.
    for (const std::optional<QString>& code : Language::choices()) {
        m_languages->addItem(Language::displayName(code), code.value_or(QString()));
    }

    auto* card = new Card(orvane::tr("nav.general"));
    card->addContent(m_login);
    // An empty layout keeps the place under the login switch where refresh puts the error note.
    card->addContent(m_loginErrorSlot);
    card->addContent(new MetricRow(orvane::tr("settings.language"), m_languages));
    card->addContent(new MetricRow(orvane::tr("settings.appearance"), m_appearances));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);

    connect(m_login, &ToggleRow::toggled, this,
            [this](bool on) { m_preferences.setOpensAtLogin(on); });
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so refresh can
    // move the selection without setting the language again.
    connect(m_languages, &QComboBox::activated, this, [this](int index) {
        const QString code = m_languages->itemData(index).toString();
        Language::shared().setCode(code.isEmpty() ? std::nullopt : std::optional(code));
    });
    for (auto changed : {&Preferences::opensAtLoginChanged, &Preferences::loginErrorChanged,
                         &Preferences::appearanceChanged}) {
        connect(&preferences, changed, this, &PreferencesCard::refresh);
    }
    connect(&Language::shared(), &Language::codeChanged, this, &PreferencesCard::refresh);
    refresh();
}

void PreferencesCard::showEvent(QShowEvent* event) {
    m_preferences.refreshOpensAtLogin();
    QWidget::showEvent(event);
}

void PreferencesCard::refresh() {
    m_login->setOn(m_preferences.opensAtLogin());
    // The old note goes first, so there is never more than one. Clearing the pointer makes
    // loginErrorNote() return nullptr once the error is gone.
    delete m_loginError;
    m_loginError = nullptr;
    if (const auto& error = m_preferences.loginError()) {
        m_loginError = new Note(orvane::tr("settings.login.failed", *error), true);
        m_loginErrorSlot->addWidget(m_loginError);
    }
    // findData returns -1 for a code that is not in the list; the maximum turns that into 0, so
    // the first entry is selected instead of none.
    m_languages->setCurrentIndex(
        std::max(0, m_languages->findData(Language::shared().code().value_or(QString()))));
    m_appearances->setSelection(indexOf(m_preferences.appearance()));
}

}  // namespace orvane
