// LocalizationTest.cpp: choosing the language, looking texts up and formatting numbers.
#include <QLocale>

#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"

#include <string>

#include "app/logic/UserDefaults.h"
#include "app/texts/Localization.h"
#include "app/texts/Measure.h"

namespace orvane {
namespace {

using test::q;

// An invalid QVariant means that the key is absent, which is how the system's choice is stored.
QVariant storedLanguage() {
    return UserDefaults::open()->value(QLatin1StringView(UserDefaults::language));
}

using LocalizationTest = test::InEnglish;

TEST_F(LocalizationTest, ChoosingALanguageSwitchesTextsAtOnceAndIsStored) {
    Language& language = Language::shared();
    int codeChanges = 0;
    int stringChanges = 0;
    // The lambdas refer to local counters, while the shared Language outlives this test, so both
    // connections have to be cut before the function returns. The checks use EXPECT, which lets
    // the test run on to that point.
    const auto a = QObject::connect(&language, &Language::codeChanged, [&] { ++codeChanges; });
    const auto b = QObject::connect(&language, &Language::stringsChanged, [&] { ++stringChanges; });

    EXPECT_EQ(tr("grid.title"), q("Grid"));
    language.setCode(q("es"));
    EXPECT_EQ(tr("grid.title"), q("Cuadrícula"));
    EXPECT_EQ(storedLanguage(), QVariant(q("es")));
    EXPECT_EQ(codeChanges, 1);
    EXPECT_EQ(stringChanges, 1);

    // Choosing the same language again changes nothing.
    language.setCode(q("es"));
    EXPECT_EQ(codeChanges, 1);
    EXPECT_EQ(stringChanges, 1);

    // The system's choice removes the key; here the system prefers French, then Spanish.
    language.setCode(std::nullopt);
    EXPECT_FALSE(storedLanguage().isValid());
    EXPECT_EQ(language.code(), std::nullopt);
    // The expected table is worked out from this machine's own preferences, so the check holds
    // whatever languages the system lists.
    EXPECT_EQ(language.tableCode(), Language::systemCode(QLocale::system().uiLanguages()));
    // Where the system also prefers Spanish the table may stay the same, so only the change of
    // code is counted here.
    EXPECT_EQ(codeChanges, 2);

    // An unknown code counts as the system's choice.
    language.setCode(q("es"));
    // Spanish is chosen first so that there is a stored key for the unknown code to remove.
    language.setCode(q("fr"));
    EXPECT_EQ(language.code(), std::nullopt);
    EXPECT_FALSE(storedLanguage().isValid());

    QObject::disconnect(a);
    QObject::disconnect(b);
}

TEST_F(LocalizationTest, AStoredLanguageOtherThanEnglishOrSpanishFollowsTheSystem) {
    UserDefaults::open()->setValue(QLatin1StringView(UserDefaults::language), q("fr"));
    // The setting is read in the constructor. A new object is needed because shared() may have
    // been created before the value was written.
    const Language language;
    EXPECT_EQ(language.code(), std::nullopt);
    const QString system = Language::systemCode(QLocale::system().uiLanguages());
    EXPECT_EQ(language.tableCode(), system);
    EXPECT_EQ(language.text("grid.title"), system == u"es" ? q("Cuadrícula") : q("Grid"));
}

TEST_F(LocalizationTest, AStoredLanguageIsReadAtCreation) {
    UserDefaults::open()->setValue(QLatin1StringView(UserDefaults::language), q("es"));
    const Language language;
    EXPECT_EQ(language.code(), q("es"));
    EXPECT_EQ(language.text("kind.place"), q("Colocar"));
}

TEST(LanguageTest, SystemChoiceIsTheFirstPreferredLanguageWithATable) {
    // Entries are tried in order: French has no table, so "es-MX" decides the first case. Only the
    // part before a hyphen or underscore counts, in either letter case. It has to match as a
    // whole, so "est" is not Spanish. Without a match, or with an empty list, the result is
    // English.
    const struct {
        QStringList preferred;
        const char* code;
    } cases[] = {
        {{q("fr-FR"), q("es-MX"), q("en")}, "es"},
        {{q("es_ES.UTF-8")}, "es"},
        {{q("ES")}, "es"},
        {{q("en-GB"), q("es")}, "en"},
        {{q("fr"), q("de")}, "en"},
        {{q("est"), q("C")}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Language::systemCode(c.preferred), q(c.code))
            << c.preferred.join(u',').toStdString();
    }
}

TEST(LanguageTest, OnlyEnglishAndSpanishAreAcceptedAsStoredCodes) {
    EXPECT_EQ(Language::storedCode(QVariant(q("en"))), q("en"));
    EXPECT_EQ(Language::storedCode(QVariant(q("es"))), q("es"));
    // Stored codes are matched exactly, unlike the system's list: "ES" and "es-ES" are refused
    // here although systemCode() accepts such forms. A number or an absent value is refused as
    // well.
    for (const QVariant& other : {QVariant(q("fr")), QVariant(q("ES")), QVariant(q("es-ES")),
                                  QVariant(q("")), QVariant(7), QVariant()}) {
        EXPECT_EQ(Language::storedCode(other), std::nullopt) << other.toString().toStdString();
    }
}

TEST_F(LocalizationTest, LanguagesAreOfferedByTheirOwnNames) {
    // The next line indexes the list, so a wrong size has to end the test first.
    ASSERT_EQ(Language::choices().size(), 3);
    EXPECT_EQ(Language::choices()[0], std::nullopt);
    Language::shared().setCode(q("es"));
    // The entry for the system follows the current language, whereas Spanish and English keep
    // their own names, so users can find theirs under any setting.
    EXPECT_EQ(Language::displayName(std::nullopt), q("Idioma del sistema"));
    EXPECT_EQ(Language::displayName(q("es")), q("Español"));
    EXPECT_EQ(Language::displayName(q("en")), q("English"));
}

TEST_F(LocalizationTest, AMissingKeyComesBackAsTheKey) {
    EXPECT_EQ(tr("no.such.key"), q("no.such.key"));
    // A missing key has no placeholders to fill, so the arguments are dropped.
    EXPECT_EQ(tr("no.such.key", q("argument"), 3), q("no.such.key"));
}

TEST_F(LocalizationTest, ArgumentsFillTheirPlaceholdersInOnePass) {
    // A name that itself holds placeholders is shown as it is.
    EXPECT_EQ(tr("layout.copy", q("%1 and %2")), q("%1 and %2 Copy"));
    // Filling one placeholder after another would replace the "%2" inside the name with the size.
    // One pass over the pattern leaves inserted text untouched.
    EXPECT_EQ(tr("outcome.adjusted", std::string("Left %2"), tr("unit.size", 700, 875)),
              q("Left %2: done, the window settled at 700 × 875."));
    // Integers are plain digits; UTF-8 names keep their letters.
    EXPECT_EQ(tr("keys.conflict.failed", -9878),
              q("This shortcut could not be registered (error -9878)."));
    Language::shared().setCode(q("es"));
    EXPECT_EQ(tr("keys.conflict.layout", std::string("Mitad añadida")),
              q("«Mitad añadida» ya usa este atajo."));
    // Integers get no group separator, so the Spanish text holds 12345 and not 12.345.
    EXPECT_EQ(tr("file.newerVersion", 12345).contains(q("(formato 12345)")), true);
}

TEST_F(LocalizationTest, MissingArgumentsLeaveTheirPlaceholders) {
    // The second placeholder stays visible when its argument is missing, while the surplus third
    // argument below is ignored.
    EXPECT_EQ(tr("unit.size", q("720")), q("720 × %2"));
    EXPECT_EQ(tr("unit.size", q("1"), q("2"), q("3")), q("1 × 2"));
}

TEST_F(LocalizationTest, NumbersFollowTheLanguageWithoutGrouping) {
    // digits is an upper limit: trailing zeros go, so 2 with two digits stays "2", and 1.23456
    // becomes "1.23". Values that round to zero lose their minus sign, as -0.3 does with no digits
    // and -0.004 with two. A negative digit count acts as 0, so 3.7 becomes "4". Large numbers
    // stay ungrouped in both languages.
    const struct {
        const char* code;
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {"en", 1440, 0, "1440"},
        {"en", 1234567.25, 2, "1234567.25"},
        {"en", 0.5, 2, "0.5"},
        {"en", 2, 2, "2"},
        {"en", 1.23456, 2, "1.23"},
        {"en", 719.6, 0, "720"},
        {"en", -0.3, 0, "0"},
        {"en", -12.5, 1, "-12.5"},
        {"en", 3.7, -1, "4"},
        {"es", 12345, 0, "12345"},
        {"es", 1234567.25, 2, "1234567,25"},
        {"es", 0.5, 2, "0,5"},
        {"es", 33.3333, 2, "33,33"},
        {"es", -0.004, 2, "0"},
    };
    for (const auto& c : cases) {
        Language::shared().setCode(q(c.code));
        EXPECT_EQ(Measure::number(c.value, c.digits), q(c.text))
            << c.code << " " << c.value << " with " << c.digits << " digits";
    }
}

TEST_F(LocalizationTest, NumbersFollowTheSystemLocaleWhenTheSystemChooses) {
    Language::shared().setCode(std::nullopt);
    QLocale system = QLocale::system();
    // QLocale groups digits by default, so 12345.5 could come out with a separator that
    // Measure::number() leaves out.
    system.setNumberOptions(QLocale::OmitGroupSeparator);
    EXPECT_EQ(Measure::number(12345.5, 1), system.toString(12345.5, 'f', 1));
    // The test's environment prefers Spanish texts with British numbers: the two are separate.
    if (Language::shared().tableCode() == u"es" && system.decimalPoint() == u".") {
        EXPECT_EQ(tr("grid.title"), q("Cuadrícula"));
        // A comma here would mean that the number followed the Spanish text table instead of the
        // system's locale.
        EXPECT_EQ(Measure::number(0.5, 1), q("0.5"));
    }
}

}  // namespace
}  // namespace orvane
