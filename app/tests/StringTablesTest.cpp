// StringTablesTest.cpp: checks the English and Spanish string tables against each other and
// against every key the application's sources look up, so that a new tr("…") call without texts,
// or with the wrong number of arguments, fails here without any edit to this test.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/texts/Localization.h"

namespace orvane {
namespace {

// Two readers feed these tests: one parses the .ts files into Table values, the other scans the
// C++ sources into KeyUse records. The tables are parsed at first use and then shared, so the
// tests need no fixture and no order. Faults met while parsing are stored in the table and
// reported by one test, while the others go on with the entries that were read. The scanner steps
// over comments and literals before it looks for a call, then counts the call's arguments. The
// later tests join both sides, and the last compares the .ts texts with what Language returns.
const QString sourceDir = QStringLiteral(ORVANE_SOURCE_DIR);

// One language's table as written in its .ts source: key → text, and key → the English source
// text that translators see beside it.
struct Table {
    std::map<QString, QString> texts;
    std::map<QString, QString> sources;
    // Faults are collected here instead of failing on the spot;
    // TablesAreWellFormedAndHoldTheSameKeys turns each into a failure of its own.
    std::vector<QString> problems;
};

// Reads the file in one forward pass. The id comes from the message element and is kept for the
// source and translation elements inside it, so both maps share the same key.
Table readTable(const QString& path, const QString& code) {
    Table table;
    QFile file(path);
    // An unreadable file gives an empty table with one problem, so callers get a usable value
    // either way.
    if (!file.open(QIODevice::ReadOnly)) {
        table.problems.push_back(file.fileName() + QStringLiteral(": cannot be read"));
        return table;
    }
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        // A missing language attribute reads as empty and is reported too. The comparison is
        // exact: "es_ES" does not pass for "es".
        if (xml.isStartElement() && xml.name() == u"TS" &&
            xml.attributes().value(QStringLiteral("language")) != code) {
            table.problems.push_back(code + QStringLiteral(": the table names another language"));
        } else if (xml.isStartElement() && xml.name() == u"message") {
            id = xml.attributes().value(QStringLiteral("id")).toString();
        } else if (xml.isStartElement() && xml.name() == u"translation") {
            // lrelease leaves out unfinished and obsolete texts, so they would never be shown.
            if (!xml.attributes().value(QStringLiteral("type")).isEmpty()) {
                table.problems.push_back(code + QStringLiteral(": ") + id +
                                         QStringLiteral(" is marked ") +
                                         xml.attributes().value(QStringLiteral("type")).toString());
            }
            // This has to come before the assignment below, which creates the entry. Of two
            // messages with one id, the later text is kept.
            if (table.texts.contains(id)) {
                table.problems.push_back(code + QStringLiteral(": ") + id +
                                         QStringLiteral(" appears twice"));
            }
            // readElementText() accepts plain text only: a child element, such as a plural form,
            // raises a reader error, which ends the loop and is reported after it.
            table.texts[id] = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"source") {
            table.sources[id] = xml.readElementText();
        }
    }
    // atEnd() is also true after an error, so malformed XML ends the loop here with the entries
    // read so far still in the table.
    if (xml.hasError()) {
        table.problems.push_back(code + QStringLiteral(": ") + xml.errorString());
    }
    return table;
}

QString tablePath(const QString& code) {
    return sourceDir + QStringLiteral("/app/resources/%1.ts").arg(code);
}

// The static is built at the first call and lives until the program ends, so tests may keep
// pointers to it and iterators into its maps.
const Table& english() {
    static const Table table = readTable(tablePath(QStringLiteral("en")), QStringLiteral("en"));
    return table;
}

const Table& spanish() {
    static const Table table = readTable(tablePath(QStringLiteral("es")), QStringLiteral("es"));
    return table;
}

// The argument numbers a text's placeholders name: "%1 of %2" gives {1, 2}.
std::set<int> placeholders(const QString& text) {
    // At most two digits are taken, as QString::arg() does: "%12" is argument 12, and "%123" is
    // argument 12 followed by a 3. A percent sign without a digit after it is plain text.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d{1,2})"));
    // A set, because an argument used twice in a text is still one argument: "%1 or %1" gives {1}.
    std::set<int> numbers;
    for (const auto& match : placeholder.globalMatch(text)) {
        numbers.insert(match.captured(1).toInt());
    }
    return numbers;
}

// A key looked up in the sources: tr("key", …) with its argument count, or textKey("key"), whose
// arguments are given later.
struct KeyUse {
    QString where;
    QString key;
    // Empty means that the count is unknown (textKey), which skips the count check; 0 means a tr()
    // call with the key alone, whose text must have no placeholder.
    std::optional<int> arguments;
};

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Skips a comment or a string or character literal starting at i; returns the index after it,
// or i when none starts there.
qsizetype skipNonCode(const QString& s, qsizetype i) {
    // The newline itself is left for the caller. Here and below, an unterminated comment or
    // literal runs to the end of the text, so the callers' loops still finish.
    if (s.mid(i, 2) == u"//") {
        const qsizetype end = s.indexOf(u'\n', i);
        return end < 0 ? s.size() : end;
    }
    if (s.mid(i, 2) == u"/*") {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    // Raw strings are tested before plain quotes, since they may hold quotes and backslashes that
    // end or escape nothing. The check of the character before keeps a name that ends in R from
    // starting one.
    if (s.mid(i, 2) == u"R\"" && (i == 0 || !isIdentifierChar(s[i - 1]))) {
        const qsizetype open = s.indexOf(u'(', i);
        if (open < 0) {
            return s.size();
        }
        // The closing mark repeats the delimiter: for R"x(…)x" at 0, the parenthesis is at 3, the
        // delimiter is the one character at 2, and the search is for )x".
        const QString close = u')' + s.mid(i + 2, open - i - 2) + u'"';
        const qsizetype end = s.indexOf(close, open);
        return end < 0 ? s.size() : end + close.size();
    }
    // A single quote after a digit separates digits, as in 60'000, and opens no character literal.
    if (s[i] == u'"' || (s[i] == u'\'' && (i == 0 || !s[i - 1].isDigit()))) {
        const QChar quote = s[i];
        qsizetype j = i + 1;
        while (j < s.size() && s[j] != quote) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. That step may pass the end of the text, hence the min() below.
            j += s[j] == u'\\' ? 2 : 1;
        }
        return std::min(j + 1, s.size());
    }
    return i;
}

// The number of arguments of a call whose parenthesis opened before `i`, counting top-level
// commas up to the closing parenthesis; `i` is just after the first argument.
int argumentsAfter(const QString& s, qsizetype i) {
    // Depth 0 is inside the call's own parenthesis. For `, name, QString("x, (y"), f(1, 2))` the
    // string is skipped and the comma in f() lies at depth 1, which leaves 3.
    int depth = 0;
    int commas = 0;
    while (i < s.size()) {
        const qsizetype skipped = skipNonCode(s, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = s[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            // A closing bracket at depth 0 is the call's own, so the count is complete.
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            ++commas;
        }
        ++i;
    }
    return commas;
}

std::vector<KeyUse> keyUses(const QString& source, const QString& file) {
    // Only a string literal as first argument matches, so tr(variable) yields no use. The key is
    // captured as written, with its escapes unresolved.
    static const QRegularExpression call(
        QStringLiteral("(tr|textKey)\\s*\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
    std::vector<KeyUse> uses;
    qsizetype i = 0;
    while (i < source.size()) {
        // Comments and literals go first, so that a tr("…") quoted in one of them is not taken for
        // a call.
        const qsizetype skipped = skipNonCode(source, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        // A call is tried only where a word begins: orvane::tr matches after the colons, while the
        // end of str does not.
        if (isIdentifierChar(source[i]) && (i == 0 || !isIdentifierChar(source[i - 1]))) {
            // Anchored at i; an unanchored search would jump ahead to a later call, past comments
            // and strings not yet skipped.
            const auto match = call.match(source, i, QRegularExpression::NormalMatch,
                                          QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch()) {
                const QString where =
                    file + u':' + QString::number(source.left(i).count(u'\n') + 1);
                std::optional<int> arguments;
                if (match.captured(1) == u"tr") {
                    arguments = argumentsAfter(source, match.capturedEnd());
                }
                uses.push_back({where, match.captured(2), arguments});
                // Scanning resumes after the key, not after the call, so a tr() nested among the
                // arguments is found as well.
                i = match.capturedEnd();
                continue;
            }
            while (i < source.size() && isIdentifierChar(source[i])) {
                ++i;
            }
            continue;
        }
        ++i;
    }
    return uses;
}

// Every key use in the application's sources, tests left out (they look up missing keys on
// purpose).
std::vector<KeyUse> applicationKeyUses() {
    std::vector<KeyUse> uses;
    QDirIterator files(sourceDir + QStringLiteral("/app"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/tests/"))) {
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // The path is cut to start at "app/", without the source folder and its slash, which
            // keeps failure messages short.
            const auto found =
                keyUses(QString::fromUtf8(file.readAll()), path.mid(sourceDir.size() + 1));
            uses.insert(uses.end(), found.begin(), found.end());
        }
    }
    return uses;
}

TEST(StringTablesTest, ScannerFindsKeysAndCountsArguments) {
    const QString source = QStringLiteral(
        "// tr(\"in.comment\")\n"
        "auto a = tr(\"one.plain\");\n"
        "auto b = orvane::tr(\"two.args\", name, QString(\"x, (y\"), f(1, 2));\n"
        "auto c = textKey(\"marked.key\"); auto d = str(\"not.a.call\");\n"
        "auto e = tr(variable); auto f = tr( \"spaced\" , '\\'', {1, 2});\n"
        "const char* g = \"tr(\\\"in.string\\\")\";\n");
    const auto uses = keyUses(source, QStringLiteral("x.cpp"));
    // The calls in the comment and in the string, str("…") and tr(variable) must not count, which
    // leaves four.
    ASSERT_EQ(uses.size(), 4U);
    EXPECT_EQ(uses[0].key, u"one.plain");
    EXPECT_EQ(uses[0].arguments, 0);
    EXPECT_EQ(uses[0].where, u"x.cpp:2");
    EXPECT_EQ(uses[1].key, u"two.args");
    EXPECT_EQ(uses[1].arguments, 3);
    EXPECT_EQ(uses[2].key, u"marked.key");
    EXPECT_EQ(uses[2].arguments, std::nullopt);
    EXPECT_EQ(uses[3].key, u"spaced");
    // The escaped quote and the comma inside the braces must not disturb the count: '\'' and {1,
    // 2} are two arguments.
    EXPECT_EQ(uses[3].arguments, 2);
}

TEST(StringTablesTest, TablesAreWellFormedAndHoldTheSameKeys) {
    for (const Table* table : {&english(), &spanish()}) {
        for (const QString& problem : table->problems) {
            ADD_FAILURE() << problem.toStdString();
        }
    }
    // With no English texts, the loops over them here and in other tests would pass without
    // checking anything.
    ASSERT_FALSE(english().texts.empty());
    for (const auto& [key, text] : english().texts) {
        EXPECT_TRUE(spanish().texts.contains(key)) << key.toStdString() << " has no Spanish text";
        EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString() << " is empty in English";
    }
    for (const auto& [key, text] : spanish().texts) {
        EXPECT_TRUE(english().texts.contains(key)) << key.toStdString() << " has no English text";
        EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString() << " is empty in Spanish";
    }
}

// Translators work from the English text: every message of both tables carries it as its source
// text, and Qt's own tools (lconvert, as Linguist and lupdate read and write the files) keep it.
TEST(StringTablesTest, EveryMessageCarriesTheEnglishTextAsItsSource) {
    for (const Table* table : {&english(), &spanish()}) {
        for (const auto& [key, text] : english().texts) {
            SCOPED_TRACE(key.toStdString());
            // ASSERT, not EXPECT: at() in the next line throws for a missing key.
            ASSERT_TRUE(table->sources.contains(key));
            EXPECT_EQ(table->sources.at(key), text);
            EXPECT_FALSE(text.isEmpty());
        }
        // With every English key already found among the sources, equal sizes rule out a surplus
        // source in a message without a translation.
        EXPECT_EQ(table->sources.size(), table->texts.size());
    }
    const QTemporaryDir folder;
    const QString converted = folder.filePath(QStringLiteral("es.ts"));
    QProcess lconvert;
    lconvert.start(
        QStringLiteral(ORVANE_LCONVERT),
        {QStringLiteral("-i"), tablePath(QStringLiteral("es")), QStringLiteral("-o"), converted});
    // False on a timeout and also when lconvert could not be started, so the exit code is read
    // only after a finished run.
    ASSERT_TRUE(lconvert.waitForFinished(60'000));
    ASSERT_EQ(lconvert.exitCode(), 0) << lconvert.readAllStandardError().toStdString();
    const Table kept = readTable(converted, QStringLiteral("es"));
    EXPECT_EQ(kept.sources, spanish().sources);
    EXPECT_EQ(kept.texts, spanish().texts);
}

TEST(StringTablesTest, BothLanguagesTakeTheSameArguments) {
    for (const auto& [key, text] : english().texts) {
        const std::set<int> numbers = placeholders(text);
        // Arguments are numbered 1 to n without a gap.
        EXPECT_TRUE(numbers.empty() || (*numbers.begin() == 1 &&
                                        *numbers.rbegin() == static_cast<int>(numbers.size())))
            << key.toStdString() << ": " << text.toStdString();
        const auto es = spanish().texts.find(key);
        if (es != spanish().texts.end()) {
            // Sets are compared, so Spanish may use the arguments in another order, "%2 … %1", but
            // may not drop or add one.
            EXPECT_EQ(placeholders(es->second), numbers)
                << key.toStdString() << ": \"" << text.toStdString() << "\" against \""
                << es->second.toStdString() << "\"";
        }
    }
}

TEST(StringTablesTest, SpanishTextsAreNotEnglishCopies) {
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    for (const auto& [key, text] : english().texts) {
        const auto es = spanish().texts.find(key);
        // The names printed on the modifier keys are the same on Spanish keyboards.
        static const QStringList keyCaps{QStringLiteral("key.command"),
                                         QStringLiteral("key.control"),
                                         QStringLiteral("key.option")};
        if (es != spanish().texts.end() && es->second == text && !keyCaps.contains(key)) {
            // Only texts without words ("%1 × %2", "%") may read the same in both.
            EXPECT_FALSE(text.contains(letter)) << key.toStdString() << " is not translated";
        }
    }
}

TEST(StringTablesTest, EveryKeyTheApplicationLooksUpHasTextsWithItsArguments) {
    const std::vector<KeyUse> uses = applicationKeyUses();
    ASSERT_FALSE(uses.empty()) << "no tr(\"…\") call found under " << sourceDir.toStdString();
    for (const KeyUse& use : uses) {
        const std::string where = use.where.toStdString() + ": " + use.key.toStdString();
        const auto en = english().texts.find(use.key);
        const auto es = spanish().texts.find(use.key);
        EXPECT_TRUE(en != english().texts.end()) << where << " has no English text";
        EXPECT_TRUE(es != spanish().texts.end()) << where << " has no Spanish text";
        // A key without English text has already failed above. The number of distinct placeholders
        // can stand for the argument count because BothLanguagesTakeTheSameArguments demands
        // numbering from 1 without gaps.
        if (use.arguments && en != english().texts.end()) {
            EXPECT_EQ(static_cast<int>(placeholders(en->second).size()), *use.arguments)
                << where << " is given " << *use.arguments << " arguments for \""
                << en->second.toStdString() << "\"";
        }
    }
}

// Asks a Language object of its own for each key, so a table that Language serves differently from
// its .ts source fails here, and the shared language is not switched.
TEST(StringTablesTest, CompiledTablesHoldEveryText) {
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("es")}) {
        Language language;
        language.setCode(code);
        const Table& table = code == u"en" ? english() : spanish();
        for (const auto& [key, text] : table.texts) {
            EXPECT_EQ(language.text(key.toUtf8().constData()), text)
                << code.toStdString() << ": " << key.toStdString();
        }
    }
}

}  // namespace
}  // namespace orvane
