// Every text id the program's sources use must exist in all four languages
// of the compiled-in table.
#include "common/LangText.h"
#include "support/TextIdUses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Every path in these tests starts from the directory returned by SourceRootDir.
QString SourceRoot()
{
    return SourceRootDir();
}

QString TextTablePath()
{
    // The table is read from the checkout, so the test runs only where the sources are present;
    // otherwise both tests skip.
    return SourceRoot() + QStringLiteral("/common/texts/tavik0_texts.tsv");
}

// Text ids by "file:line" of their first use.
QMap<int, QString> UsedTextIds()
{
    // The first alternative captures the id in group 1 when it is the first argument of a Lang
    // text call and is followed by ',' or ')'. The second captures it in group 2 when it is the
    // last argument after a first argument that may hold one level of parentheses. The pattern is
    // static, so it is compiled once.
    static const QRegularExpression uses(QStringLiteral(
        R"(\bLang(?:Text|MenuText|TextSubst1|TextSubst2)\s*\(\s*(\d+)\s*[,)])"
        R"(|\b(?:SetLangTag|LangTranslateItems)\s*\([^,;()]+(?:\([^()]*\))?\s*,\s*(\d+)\s*\))"));
    // The sensor tool keeps texts of its own.
    return ScanTextIdUses({"platform", "common", "config", "comm", "app", "blocks", "operations", "data"},
                          uses);
}
} // namespace

// The table must parse without errors. Then, for each used id, all four language slots must be
// non-empty. Language n is stored at id + n * 10000, so text 46 in French is looked up at 20046.
TEST(TextTableCheck, EveryUsedIdHasAllFourLanguages)
{
    QFile f(TextTablePath());
    if (!f.exists())
        GTEST_SKIP() << "no text table at " << TextTablePath().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    QStringList errors;
    const TLangTable table = TLangTable::Parse(data, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    const QMap<int, QString> ids = UsedTextIds();
    // An empty result means the scan matched nothing, and the loop below would then pass without
    // checking anything.
    EXPECT_FALSE(ids.isEmpty());
    // The index order matches the 10000 offsets: German 0, English 1, French 2, Spanish 3.
    const char* const languages[] = {"German", "English", "French", "Spanish"};
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        for (int lang = 0; lang < 4; ++lang) {
            EXPECT_FALSE(table.Entry(it.key() + lang * 10000).isEmpty())
                << "text " << it.key() << " (used at " << it.value().toStdString() << ") has no "
                << languages[lang] << " entry";
        }
    }
}

// The raw lines must have the expected header and ids between 1 and 7399, each appearing once. The
// parsed file must also match the table built into the program, entry by entry.
TEST(TextTableCheck, TableIsWellFormedAndCompiledIn)
{
    QFile f(TextTablePath());
    if (!f.exists())
        GTEST_SKIP() << "no text table at " << TextTablePath().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("id\tGerman\tEnglish\tFrench\tSpanish")) << lines[0].toStdString();
    QSet<int> seen;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        // Trimming drops a trailing '\r' and blanks, so only the id field decides a row.
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty())
            continue;
        // The id is the text before the first tab. A non-numeric id reads as 0 and so fails the
        // range check.
        const int id = line.left(line.indexOf('\t')).toInt();
        EXPECT_TRUE(id >= 1 && id <= 7399) << "line " << n + 1 << ": id " << id;
        EXPECT_FALSE(seen.contains(id)) << "line " << n + 1 << ": id " << id << " twice";
        seen.insert(id);
    }
    // The program carries the same table as the repository.
    f.seek(0);
    const TLangTable fromFile = TLangTable::Parse(f.readAll());
    const TLangTable builtIn = TLangTable::LoadBuiltIn();
    // Entries are compared for every id seen in the file and for each language slot.
    EXPECT_EQ(builtIn.Count(), fromFile.Count());
    for (int id : seen) {
        for (int lang = 0; lang < 4; ++lang)
            EXPECT_EQ(builtIn.Entry(id + lang * 10000), fromFile.Entry(id + lang * 10000)) << id;
    }
}
