// The full diagnosis report's table, attribute reading and file forms.
#include "operations/DiagReport.h"

#include <gtest/gtest.h>

namespace {

TEST(DiagReport, TableRows)
{
    int chapters = 0;
    // Counts the section rows, which are marked by the serial text "CHAPTER".
    for (const TLegacyRow& row : LegacyDiagnosisTable)
        chapters += QByteArray(row.Serial) == "CHAPTER";
    EXPECT_EQ(chapters, 5);
    // The fixed indexes pin the table's layout, so inserting or removing a row shifts every row
    // checked here.
    const TLegacyRow& lh = LegacyDiagnosisTable[28];
    EXPECT_STREQ(lh.Serial, "LH");
    EXPECT_STREQ(lh.IP, "");
    EXPECT_TRUE(lh.WaitsDone);
    EXPECT_STREQ(LegacyDiagnosisTable[3].IP, "getdatetime.html");
    EXPECT_FALSE(LegacyDiagnosisTable[9].WaitsDone);
    EXPECT_TRUE(LegacyDiagnosisTable[11].WaitsDone);
    EXPECT_STREQ(LegacyDiagnosisTable[31].Serial, "EVENT/GET/.24h.");
}

// Only name="value" with no blanks around '=' is read. A value without a closing quote yields the
// rest of the text. Matching is plain text search, so "name" is found first inside "stationname".
TEST(DiagReport, XMLAttribute)
{
    const struct
    {
        QByteArray name, text, value;
    } cases[] = {
        {"stationId", "<v stationId=\"12\" name=\"Weir\"/>", "12"},
        {"name", "<v stationId=\"12\" name=\"Weir North\"/>", "Weir North"},
        {"name", "<v name = \"x\"/>", ""},  // blanks around '=' are not read
        {"name", "<v name=\"open", "open"}, // no closing quote: the rest
        {"stationId", "", ""},
        // the first occurrence, also inside a longer name
        {"name", "<v stationname=\"A\" name=\"B\"/>", "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetXMLAttribute(c.name, c.text), c.value) << c.text.constData();
}

TEST(DiagReport, LinesOfEachStyle)
{
    // Titles are indented by 18 blanks, chapters by 12 with an empty line before them, and
    // commands by three.
    EXPECT_EQ(ReportLines("T", TReportStyle::Title).first().Text, QString(18, u' ') + "T");
    const QList<TReportLine> chapter = ReportLines("Data", TReportStyle::Chapter);
    ASSERT_EQ(chapter.size(), 2);
    EXPECT_EQ(chapter[0].Text, "");
    EXPECT_EQ(chapter[1].Text, QString(12, u' ') + "Data");
    EXPECT_EQ(ReportLines("LH", TReportStyle::Command).first().Text, "   LH");
}

TEST(DiagReport, RtfKeepsEachStyle)
{
    const QList<TReportLine> lines = {{"Title", TReportStyle::Title},
                                      {"Data", TReportStyle::Chapter},
                                      {"LH", TReportStyle::Command},
                                      {"a{b}\\c \u00b0C \u20ac \u4e2d", TReportStyle::Answer},
                                      {"Station:  12  /  W", TReportStyle::Station}};
    const QByteArray rtf = ReportRtf(lines);
    // The header declares code page 1252, so characters in that page become \'hh escapes.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("{\\f1\\fnil Arial;}"));
    EXPECT_TRUE(rtf.contains("\\f1\\fs32\\b\\i Title\\par"));
    EXPECT_TRUE(rtf.contains("\\f2\\fs28\\b Data\\par"));
    EXPECT_TRUE(rtf.contains("\\f0\\fs20\\b\\i LH\\par"));
    EXPECT_TRUE(rtf.contains("\\f0\\fs20 a\\{b\\}\\\\c \\'b0C \\'80 \\u20013?\\par"));
    EXPECT_TRUE(rtf.contains("\\f1\\fs28\\b\\i Station:  12  /  W\\par"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // Braces stay balanced whatever the text holds.
    int depth = 0;
    // The character after each backslash is skipped, so escaped braces from the text are not
    // counted in the depth.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(DiagReport, TextIsAnsiWithCrLf)
{
    // The plain-text form adds no indentation and ends each line with CR/LF. It encodes in code
    // page 1252, so the degree sign is the single byte 0xB0.
    EXPECT_EQ(ReportText({{"a\r\nb", TReportStyle::Answer}, {"\u00b0", TReportStyle::Title}}),
              QByteArray("a\r\nb\r\n\xb0\r\n"));
}

} // namespace
