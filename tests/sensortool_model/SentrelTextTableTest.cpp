// The sensor tool's own text table: well-formed, compiled in, and holding
// every id the sensor tool's sources use in all four languages.
#include "sensortool/model/WideLanguageHandler.h"
#include "support/TextIdUses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {
QString SourceRoot()
{
    return SourceRootDir();
}

QByteArray TableBytes()
{
    QFile f(SourceRoot() + QStringLiteral("/sensortool/model/texts/sentrel_texts.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return f.readAll();
}

// Ids that stay German by design (the same wording fills or is missing in
// every other language).
const QSet<int> germanOnly = {480};

// Text ids by "file:line" of their first use in sensortool/.
QMap<int, QString> UsedTextIds()
{
    static const QRegularExpression uses(QStringLiteral(
        R"(\b(?:GetLanguageText|GetMenuLanguageText)\s*\(\s*(\d+)\s*\))"
        R"(|\b(?:SetLangTag|TranslateItemTexts)\s*\([^,;()]+(?:\([^()]*\))?\s*,\s*(\d+)\s*\))"));
    return ScanTextIdUses({"sensortool"}, uses);
}
} // namespace

TEST(SentrelTextTable, RowsAreWellFormedUniqueAndFilled)
{
    const QByteArray bytes = TableBytes();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    EXPECT_FALSE(decoder.hasError()) << "table is not valid UTF-8";
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("id\tGerman\tEnglish\tFrench\tSpanish"));
    QSet<int> seen;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList f = lines[n].split(u'\t');
        ASSERT_EQ(f.size(), 5) << "line " << n + 2;
        bool ok = false;
        const int id = f[0].toInt(&ok);
        // The program's own ids run to 1402; ours (the basic command
        // definition's names, model messages) follow below the next language.
        EXPECT_TRUE(ok && id >= 1 && id < 10000) << "line " << n + 2;
        EXPECT_FALSE(seen.contains(id)) << "id " << id << " twice";
        seen.insert(id);
        EXPECT_FALSE(lines[n].contains(u'\r')) << "line " << n + 2;
        for (int lang = 1; lang <= 4; ++lang) {
            if (lang > 1 && germanOnly.contains(id))
                continue;
            EXPECT_FALSE(f[lang].trimmed().isEmpty()) << "id " << id << " column " << lang;
            // What the program appends to a text relies on its trailing blank
            // and its line breaks in every language.
            EXPECT_EQ(f[lang].endsWith(u' '), f[2].endsWith(u' ')) << "id " << id << " column " << lang;
            EXPECT_EQ(f[lang].count(QStringLiteral("\\r\\n")), f[2].count(QStringLiteral("\\r\\n")))
                << "id " << id << " column " << lang;
            EXPECT_EQ(f[lang].count(u'&'), f[2].count(u'&')) << "id " << id << " column " << lang;
        }
    }
    EXPECT_GE(seen.size(), 200);

    // The program carries the same table.
    const TLangTable fromFile = TLangTable::Parse(bytes);
    const TLangTable builtIn = LoadSensorToolTexts();
    EXPECT_EQ(builtIn.Count(), fromFile.Count());
    for (int id : seen) {
        for (int lang = 0; lang < 4; ++lang)
            EXPECT_EQ(builtIn.Entry(id + lang * 10000), fromFile.Entry(id + lang * 10000)) << id;
    }
}

TEST(SentrelTextTable, EveryUsedIdHasItsEntries)
{
    QStringList errors;
    const TLangTable table = TLangTable::Parse(TableBytes(), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const QMap<int, QString> ids = UsedTextIds();
    EXPECT_FALSE(ids.isEmpty());
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        const int languages = germanOnly.contains(it.key()) ? 1 : 4;
        for (int lang = 0; lang < languages; ++lang)
            EXPECT_FALSE(table.Entry(it.key() + lang * 10000).isEmpty())
                << "text " << it.key() << " (used at " << it.value().toStdString() << ") lacks language "
                << lang;
    }
}

TEST(SentrelTextTable, WordingsTheProgramQuotesAreInPlace)
{
    struct Case
    {
        int entry;
        const char16_t* text;
    };
    const Case cases[] = {
        {10001, u"Confirmation"},
        {10085, u"No devices found. Shall a standard SDI-12 sensor be displayed ?"},
        {10781, u"Please cut power supply from SDI-12 device.\r\nReconnect power after ca. 5 seconds."},
        {10615, u"Please standy by "},
        {10065, u"ZAV Sentrel"},
        {17321, u"Wait closing connection - 5 sec"},
        {480, u"Neue Zykluszeit"},
        {11111, u"Neue Schnittstelle gefunden"},
        {21111, u"Neue Schnittstelle gefunden"},
    };
    const TLangTable table = TLangTable::Parse(TableBytes());
    for (const Case& c : cases)
        EXPECT_EQ(table.Entry(c.entry), QString::fromUtf16(c.text)) << c.entry;
    EXPECT_TRUE(table.Entry(10480).isEmpty());
}
