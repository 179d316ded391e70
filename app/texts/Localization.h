// Localization.h: the interface language and `tr`, the lookup of every user-visible text by key.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariant>

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>

namespace orvane {

// The interface language: English, Spanish, or the system's choice. One shared instance, created
// on first use; it reads the "language" user default then and writes it whenever `code` is set.
// Main thread only.
//
//   Language::shared().setCode(QStringLiteral("es"));   // every text switches at once
//
// The string tables are compiled into the binary (Qt resources ":/i18n/en.qm" and
// ":/i18n/es.qm"); a build without them is a packaging error and stops the process at once.
class Language final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Language)

public:
    // The languages offered, in the order shown: the system's choice (no code), "es", "en".
    static const QList<std::optional<QString>>& choices();

    // The name a choice is shown as: the localized "settings.language.system" for the system's
    // choice, "Español" and "English" (never translated) for the two languages.
    [[nodiscard]] static QString displayName(const std::optional<QString>& code);

    // The table to use when the system decides: the first of the user's preferred interface
    // languages (BCP 47 or POSIX forms, "es-MX", "es_ES.UTF-8") whose language is English or
    // Spanish; "en" when none is.
    [[nodiscard]] static QString systemCode(const QStringList& preferredLanguages);

    // A stored "language" value as a code: exactly "en" or "es"; none for anything else.
    [[nodiscard]] static std::optional<QString> storedCode(const QVariant& stored);

    // The instance every `tr` reads. REQUIRES: the main thread.
    static Language& shared();

    // Reads "language" from the user defaults and loads the matching table. Tests may build their
    // own instance; the application uses only `shared`.
    explicit Language(QObject* parent = nullptr);
    ~Language() override;

    // "en" or "es"; none when the system's preferred languages decide.
    [[nodiscard]] const std::optional<QString>& code() const { return m_code; }

    // Chooses the language: stores it under "language" (none removes the key), loads its table
    // and, for the shared instance, installs that table in the application so that widgets get
    // a LanguageChange event. Codes other than "en" and "es" count as none.
    void setCode(const std::optional<QString>& code);

    // The code of the table in use ("en" or "es"), after the system's choice is resolved.
    [[nodiscard]] QString tableCode() const { return m_tableCode; }

    // Where numbers are formatted: the chosen language's locale, or the system's locale when the
    // system decides.
    [[nodiscard]] QLocale locale() const;

    // The text of a key in the table in use; none when the table has no text for it.
    [[nodiscard]] std::optional<QString> text(const char* key) const;

Q_SIGNALS:
    // `code` took another value.
    void codeChanged();
    // Another table is in use (another language); every shown text must be looked up again.
    void stringsChanged();

private:
    struct SharedInstance {};
    explicit Language(SharedInstance);
    void start();
    void load(const QString& tableCode);

    std::optional<QString> m_code;
    QString m_tableCode;
    QTranslator m_translator;
    bool m_installsInApplication = false;
    bool m_installed = false;
};

namespace detail {

// Arguments of `tr`, each turned into the text it stands for.
inline QString trArgument(const QString& text) {
    return text;
}
inline QString trArgument(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
template <std::integral Integer>
requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>) QString
    trArgument(Integer value) {
    return QString::number(value);
}
// A literal is not a text of the system (every text comes from the tables) and a double has no
// format of its own: format it with Measure::number first.
QString trArgument(const char*) = delete;
QString trArgument(double) = delete;

QString trFormatted(const char* key, std::initializer_list<QString> arguments);

}  // namespace detail

// The text of a localization key in the interface language. A key that has no text in the table
// comes back as the key itself. REQUIRES: the main thread.
//
// Inside a QObject subclass write `orvane::tr`: QObject's own static tr hides this one.
[[nodiscard]] QString tr(const char* key);

// The text of a key with positional arguments: %1 in the text is the first argument, %2 the
// second, and so on, in whatever order the language puts them. Arguments are QStrings, UTF-8
// std::strings and integers (plain decimal digits); format other numbers with Measure::number.
// All placeholders are filled in one pass, so an argument that itself holds "%1" stays as it is.
// A placeholder beyond the arguments stays in the text; extra arguments are ignored. A key
// without a text comes back as the key itself, unformatted.
//
//   tr("layout.delete.confirm", layout.name)   // "Delete “Left Half”?"
template <typename... Args>
[[nodiscard]] QString tr(const char* key, const Args&... args) {
    return detail::trFormatted(key, {detail::trArgument(args)...});
}

// Marks a key that is looked up later through a variable (`tr(group.label)`), so that the check
// of the string tables finds it in the sources. Returns the key unchanged.
[[nodiscard]] constexpr const char* textKey(const char* key) {
    return key;
}

}  // namespace orvane
