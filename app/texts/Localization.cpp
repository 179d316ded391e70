// Localization.cpp: the interface language, its compiled string tables and `tr`.
#include "app/texts/Localization.h"

#include <QCoreApplication>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

#include "app/logic/UserDefaults.h"

namespace orvane {

namespace {

// Holds the chosen interface language and its loaded string table, and answers text lookups from
// it. start reads the stored choice and setCode replaces it; both let systemCode decide when there
// is none, then have load swap the table. The choice (m_code) and the table it resolves to
// (m_tableCode) are tracked apart, because one can change without the other. Both forms of tr end
// in detail::trFormatted, which reads the shared instance and fills the placeholders.
const QString english = QStringLiteral("en");
const QString spanish = QStringLiteral("es");

// The language part of a preferred-language entry: "es-MX", "es_ES.UTF-8" and "ES" give "es".
QString languageOf(const QString& entry) {
    qsizetype end = 0;
    // Stops at the first character that is not a letter, so "es_ES.UTF-8" ends at 2. The whole run
    // counts: "est" stays "est" and is not taken for Spanish, and an empty entry gives an empty
    // string.
    while (end < entry.size() && entry[end].isLetter()) {
        ++end;
    }
    return entry.left(end).toLower();
}

}  // namespace

const QList<std::optional<QString>>& Language::choices() {
    static const QList<std::optional<QString>> all{std::nullopt, spanish, english};
    return all;
}

QString Language::displayName(const std::optional<QString>& code) {
    if (code == spanish) {
        return QStringLiteral("Español");
    }
    if (code == english) {
        return QStringLiteral("English");
    }
    return orvane::tr("settings.language.system");
}

QString Language::systemCode(const QStringList& preferredLanguages) {
    for (const QString& entry : preferredLanguages) {
        const QString language = languageOf(entry);
        // The first match wins, so the user's order matters: "fr-FR", "es-MX", "en" skips French
        // and returns "es".
        if (language == english || language == spanish) {
            return language;
        }
    }
    return english;
}

std::optional<QString> Language::storedCode(const QVariant& stored) {
    // Checked before toString, which would also turn a number into text. A missing key arrives as
    // an invalid variant and ends here as well.
    if (stored.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString text = stored.toString();
    if (text == english || text == spanish) {
        return text;
    }
    return std::nullopt;
}

Language& Language::shared() {
    static Language instance{SharedInstance{}};
    return instance;
}

Language::Language(QObject* parent) : QObject(parent) {
    start();
}

// The flag has to be set before start runs, because start calls load, which reads it to decide
// whether to install the translator.
Language::Language(SharedInstance) : m_installsInApplication(true) {
    start();
}

void Language::start() {
    m_code = storedCode(UserDefaults::open()->value(QLatin1StringView(UserDefaults::language)));
    load(m_code.value_or(systemCode(QLocale::system().uiLanguages())));
}

Language::~Language() {
    // The shared instance is a static and can outlive the application object, in which case there
    // is nothing left to remove the translator from.
    if (m_installed && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(&m_translator);
    }
}

void Language::setCode(const std::optional<QString>& requested) {
    // Runs the request through the same filter as a stored value, so "fr" becomes none and then
    // removes the key instead of being saved.
    const std::optional<QString> code = storedCode(requested ? QVariant(*requested) : QVariant());
    {
        const auto settings = UserDefaults::open();
        if (code) {
            settings->setValue(QLatin1StringView(UserDefaults::language), *code);
        } else {
            settings->remove(QLatin1StringView(UserDefaults::language));
        }
    }
    // Both comparisons need the old values, so each is made before its member is overwritten.
    // Going from none to "es" on a Spanish system changes the code but not the table: nothing is
    // reloaded and only codeChanged is sent.
    const bool codeChanges = code != m_code;
    m_code = code;
    const QString table = code.value_or(systemCode(QLocale::system().uiLanguages()));
    const bool tableChanges = table != m_tableCode;
    if (tableChanges) {
        load(table);
    }
    // Signals come last, when the choice and the table both have their new values, so a slot that
    // looks up texts gets the new language.
    if (codeChanges) {
        Q_EMIT codeChanged();
    }
    if (tableChanges) {
        Q_EMIT stringsChanged();
    }
}

QLocale Language::locale() const {
    return m_code ? QLocale(*m_code) : QLocale::system();
}

std::optional<QString> Language::text(const char* key) const {
    // Id-based tables store each text under its id in the empty context.
    QString found = m_translator.translate(nullptr, key);
    // The translator returns an empty string for an unknown key, so a text that is empty in the
    // table counts as missing too.
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return found;
}

void Language::load(const QString& tableCode) {
    // The old table leaves the application before the translator is refilled, and the flag is
    // cleared with it so that the destructor does not remove it again.
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    const QString path = QStringLiteral(":/i18n/%1.qm").arg(tableCode);
    if (!m_translator.load(path)) {
        // The tables are compiled into the binary; without them no text can be shown.
        std::fprintf(stderr, "orvane: the string table %s is missing from this build\n",
                     qUtf8Printable(path));
        std::abort();
    }
    m_tableCode = tableCode;
    if (m_installsInApplication) {
        // Without an application object the flag stays false, but text still works, since it asks
        // the translator directly.
        m_installed = QCoreApplication::instance() != nullptr &&
                      QCoreApplication::installTranslator(&m_translator);
    }
}

namespace detail {

QString trFormatted(const char* key, std::initializer_list<QString> arguments) {
    const std::optional<QString> found = Language::shared().text(key);
    if (!found) {
        return QString::fromUtf8(key);
    }
    const QString& text = *found;
    const QString* args = std::data(arguments);
    const auto count = static_cast<qsizetype>(arguments.size());
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            // One or two digits name the argument, as in QString::arg.
            qsizetype end = i + 1;
            int number = 0;
            // Reads at most two digits, so "%123" names argument 12 and leaves "3" as text.
            while (end < text.size() && end < i + 3 && text[end].isDigit()) {
                number = number * 10 + text[end].digitValue();
                ++end;
            }
            // Out of range, as with "%0" or "%3" given two arguments, falls through: the percent
            // sign is copied and the digits follow as ordinary characters.
            if (number >= 1 && number <= count) {
                // The argument goes straight to the result and i moves past the placeholder, so
                // inserted text is not scanned for placeholders.
                result += args[number - 1];
                i = end;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

}  // namespace detail

QString tr(const char* key) {
    return detail::trFormatted(key, {});
}

}  // namespace orvane
