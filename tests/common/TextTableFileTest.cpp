// Checks the shipped language table itself: a broken row there shows up only as a missing or
// garbled caption at run time, so the file is validated as data here.

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct TextRow
{
    int line = 0;
    int id = 0;
    QStringList texts; // German, English, French, Spanish
};

QString tableFilePath()
{
    // Cleaned so that the path resolves even when the test data folder does not exist.
    return QDir::cleanPath(QStringLiteral(TAVIK_TEST_DATA_DIR) +
                           QStringLiteral("/../../common/texts/tavik0_texts.tsv"));
}

// Reads the table; fails the calling test when the file cannot be read or is not valid UTF-8.
QList<QStringList> readTableLines(QString& header)
{
    QFile file(tableFilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray raw = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(raw);
    EXPECT_FALSE(decoder.hasError()) << "table is not valid UTF-8";

    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> result;
    if (lines.isEmpty())
        return result;
    header = lines.takeFirst();
    for (const QString& line : lines)
        result.append(line.split(QLatin1Char('\t')));
    return result;
}

QList<TextRow> readRows()
{
    QString header;
    const QList<QStringList> lines = readTableLines(header);
    QList<TextRow> rows;
    int lineNo = 1;
    for (const QStringList& fields : lines) {
        ++lineNo;
        TextRow row;
        row.line = lineNo;
        bool ok = false;
        row.id = fields.value(0).toInt(&ok);
        if (!ok)
            row.id = -1;
        row.texts = fields.mid(1);
        rows.append(row);
    }
    return rows;
}

} // namespace

TEST(TextTableFile, HeaderAndRowShape)
{
    QString header;
    const QList<QStringList> lines = readTableLines(header);
    EXPECT_EQ(header.toStdString(), "id\tGerman\tEnglish\tFrench\tSpanish");
    ASSERT_FALSE(lines.isEmpty());
    int lineNo = 1;
    for (const QStringList& fields : lines) {
        ++lineNo;
        EXPECT_EQ(fields.size(), 5) << "line " << lineNo << " has a stray or missing tab";
        for (const QString& field : fields)
            EXPECT_FALSE(field.contains(QLatin1Char('\r'))) << "line " << lineNo << " has a CR";
    }
}

TEST(TextTableFile, IdsAreUniqueAndInRange)
{
    const QList<TextRow> rows = readRows();
    ASSERT_FALSE(rows.isEmpty());
    QSet<int> seen;
    for (const TextRow& row : rows) {
        EXPECT_GE(row.id, 1) << "line " << row.line;
        EXPECT_LE(row.id, 7399) << "line " << row.line;
        EXPECT_FALSE(seen.contains(row.id)) << "id " << row.id << " appears twice";
        seen.insert(row.id);
    }
}

TEST(TextTableFile, EveryLanguageIsFilled)
{
    for (const TextRow& row : readRows()) {
        ASSERT_EQ(row.texts.size(), 4) << "line " << row.line;
        for (const QString& t : row.texts)
            EXPECT_FALSE(t.trimmed().isEmpty()) << "id " << row.id << " has an empty text";
    }
}

// Placeholders, accelerators and the family-name marker are filled in or interpreted at lookup,
// so each translation must carry exactly what the English text carries.
TEST(TextTableFile, TranslationsKeepPlaceholdersAndMarkers)
{
    for (const TextRow& row : readRows()) {
        if (row.texts.size() != 4)
            continue; // reported by EveryLanguageIsFilled
        const QString& english = row.texts.at(1);
        const qsizetype tildes = english.count(QLatin1Char('~'));
        const bool hasAccelerator = english.contains(QLatin1Char('&'));
        const qsizetype families = english.count(QStringLiteral("Brixomat"));
        for (int lang : {0, 2, 3}) {
            const QString& t = row.texts.at(lang);
            EXPECT_EQ(t.count(QLatin1Char('~')), tildes) << "id " << row.id << " language " << lang;
            EXPECT_EQ(t.contains(QLatin1Char('&')), hasAccelerator)
                << "id " << row.id << " language " << lang;
            EXPECT_LE(t.count(QLatin1Char('&')), 1) << "id " << row.id << " language " << lang;
            EXPECT_EQ(t.count(QStringLiteral("Brixomat")), families)
                << "id " << row.id << " language " << lang;
        }
    }
}

TEST(TextTableFile, KnownTextsAreInPlace)
{
    struct Case
    {
        int id;
        int lang;
        QString text;
    };
    const std::vector<Case> cases = {
        {6922, 1, QStringLiteral("The configuration has errors!")},
        {5342, 1, QStringLiteral("~ not found!")},
        {69, 1, QStringLiteral("&Exit")},
        {1030, 0, QStringLiteral("Ja")},
        {1031, 2, QStringLiteral("Non")},
        {6935, 1, QStringLiteral(" is missing")},
    };
    const QList<TextRow> rows = readRows();
    for (const Case& c : cases) {
        const auto it =
            std::find_if(rows.begin(), rows.end(), [&](const TextRow& r) { return r.id == c.id; });
        ASSERT_NE(it, rows.end()) << "id " << c.id << " missing";
        EXPECT_EQ(it->texts.value(c.lang).toStdString(), c.text.toStdString()) << "id " << c.id;
    }
}
