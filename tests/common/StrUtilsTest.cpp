/*
 * Checks the byte-string helpers of StrUtils, mostly as tables of named cases that runCases
 * evaluates one by one. They cover fixed-width cutting and padding, 1-based searches, repeated and
 * single replacement, tokens and text lines, station id and file name filters, decoding of numeric
 * character references, and case mapping in a single-byte code page. Each case's lambda is only
 * called inside runCases, so a failing result is reported under the case's own description.
 */
#include "common/StrUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pairs a description with a deferred call and its expected bytes; the description is printed when
// the two differ.
struct Case
{
    const char* what;
    std::function<QByteArray()> run;
    QByteArray expected;
};

void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what;
}

} // namespace

TEST(StrUtils, CutsAndPadsToFixedWidths)
{
    // PadLeftCut pads on the left but, when too long, keeps the start. A width of zero or below
    // gives an empty text. TrimPadRight trims first and pads only, never cutting.
    runCases({
        {"PadLeftCut longer keeps the start", [] { return PadLeftCut("ABCDE", 3, '0'); }, "ABC"},
        {"PadLeftCut shorter pads", [] { return PadLeftCut("7", 3, '0'); }, "007"},
        {"PadLeftCut exact", [] { return PadLeftCut("ABC", 3, '0'); }, "ABC"},
        {"PadLeftCut zero width", [] { return PadLeftCut("AB", 0, '0'); }, ""},
        {"PadLeftCut negative width", [] { return PadLeftCut("", -2, '0'); }, ""},
        {"PadRightCut longer", [] { return PadRightCut("ABCDE", 2, ' '); }, "AB"},
        {"PadRightCut shorter", [] { return PadRightCut("A", 3, '.'); }, "A.."},
        {"TrimPadRight trims then pads", [] { return TrimPadRight("  ab \t", 4, '_'); }, "ab__"},
        {"TrimPadRight never cuts", [] { return TrimPadRight(" abcdef ", 3, '_'); }, "abcdef"},
        {"SpaceStr", [] { return SpaceStr(3); }, "   "},
        {"SpaceStr negative", [] { return SpaceStr(-1); }, ""},
        {"StrLeft shorter text", [] { return StrLeft("ab", 5); }, "ab"},
        {"StrLeft negative", [] { return StrLeft("ab", -1); }, ""},
        {"StrRight", [] { return StrRight("abcdef", 2); }, "ef"},
        {"StrRight zero", [] { return StrRight("abcdef", 0); }, ""},
        {"TrimBytes removes control bytes", [] { return TrimBytes(QByteArray("\0\r\n x y\x1f ", 9)); },
         "x y"},
    });
}

// Positions count from 1, and 0 means not found; an empty pattern is never found. PosFrom starts
// searching at the given position but reports where the match lies in the whole text, and a start
// of 0 behaves like 1.
TEST(StrUtils, PositionsAreOneBased)
{
    EXPECT_EQ(LastPos("aa", "aaaa"), 3); // overlapping occurrences count
    EXPECT_EQ(LastPos("x", "abc"), 0);
    EXPECT_EQ(LastPos("", "abc"), 0);
    EXPECT_EQ(PosFrom("b", "abab", 1), 2);
    EXPECT_EQ(PosFrom("b", "abab", 3), 4); // counted in the whole text
    EXPECT_EQ(PosFrom("b", "abab", 5), 0);
    EXPECT_EQ(PosFrom("a", "abab", 0), 1);
    EXPECT_EQ(Pos("", "abc"), 0);
}

TEST(StrUtils, ReplaceAllRepeatsUntilNoneIsLeft)
{
    struct R
    {
        QByteArray text, oldText, newText, expected;
    };
    // After each pass the whole text is searched again, so runs collapse: "xaab" with "ab" → "b"
    // gives "xab", which holds "ab" again and becomes "xb". When the new text contains the old
    // one, the loop stops after one pass.
    const std::vector<R> cases = {
        {"a    b", "  ", " ", "a b"}, // runs collapse
        {"a   b    c", "  ", " ", "a b c"},
        {"xaab", "ab", "b", "xb"}, // a replacement forms the next occurrence
        {"aXbXc", "X", "", "abc"},
        {"abc", "", "z", "abc"}, // empty old changes nothing
        {"abc", "q", "z", "abc"},
        // A replacement containing the searched text: one pass, and it ends.
        {"a.b.c", ".", "..", "a..b..c"},
        {"aa", "a", "aa", "aaaa"},
        {"&amp;", "&", "&amp;", "&amp;amp;"},
    };
    for (const R& c : cases) {
        QByteArray s = c.text;
        ReplaceAll(s, c.oldText, c.newText);
        EXPECT_EQ(s, c.expected) << c.text.constData() << " / " << c.oldText.constData();
    }
}

TEST(StrUtils, ReplaceFirstAndExtractToken)
{
    QByteArray s = "a,b,c";
    ReplaceFirst(s, ",", ";");
    EXPECT_EQ(s, "a;b,c");
    ReplaceFirst(s, "B", "x"); // case-sensitive: absent
    EXPECT_EQ(s, "a;b,c");

    QByteArray t = "12;34;";
    // Returns the part before the separator and removes it and the separator from the text.
    // Without a separator, the whole rest is returned and the text is left empty.
    EXPECT_EQ(ExtractToken(t, ';'), "12");
    EXPECT_EQ(t, "34;");
    EXPECT_EQ(ExtractToken(t, ';'), "34");
    EXPECT_EQ(t, "");
    EXPECT_EQ(ExtractToken(t, ';'), "");
    QByteArray u = "rest";
    EXPECT_EQ(ExtractToken(u, ';'), "rest");
    EXPECT_TRUE(u.isEmpty());
}

TEST(StrUtils, TextLines)
{
    // CRLF, LF and CR all end a line, and a final break adds no empty line. In "a\r\r\nb" the lone
    // CR and the CRLF are two breaks. NUL bytes stay inside their line.
    const QByteArray text = "one\r\ntwo\nthree\rfour\r\n";
    EXPECT_EQ(GetTextLine(text, 0), "one");
    EXPECT_EQ(GetTextLine(text, 3), "four");
    EXPECT_EQ(GetTextLine(text, 4), ""); // no empty last line after a final break
    EXPECT_EQ(GetTextLine(text, -1), "");
    EXPECT_EQ(SplitTextLines("a\r\r\nb").size(), 3); // a, "", b
    EXPECT_EQ(SplitTextLines(QByteArray("a\0b\nc", 5)), (QList<QByteArray>{QByteArray("a\0b", 3), "c"}));

    // Lines are compared whole and case-insensitively, and the index counts from 0.
    EXPECT_EQ(TextLineIndex(text, "THREE"), 2);
    EXPECT_EQ(TextLineIndex("gr\xfc\xdf\r\n", "GR\xdc\xdf"), 0); // accented letters fold too
    EXPECT_EQ(TextLineIndex(text, "fiv"), -1);

    QByteArray t = "a=1\nB=2\rc=3";
    // The matching line is found case-insensitively, and the whole text is rewritten with CRLF
    // after every line. When no line matches, the text keeps even its original breaks.
    ReplaceTextLine(t, "b=2", "B=5");
    EXPECT_EQ(t, "a=1\r\nB=5\r\nc=3\r\n");
    QByteArray untouched = "a\nb";
    ReplaceTextLine(untouched, "x", "y");
    EXPECT_EQ(untouched, "a\nb");
}

TEST(StrUtils, StationIdAndFileNameFilters)
{
    // SanitizeStationID upper-cases, keeps letters, digits, dashes, parentheses and '_', pads with
    // '0' on the left, and keeps the start of a long id. When nothing is left it uses "1".
    // MakeWindowsName removes forbidden and control characters, trims, drops one trailing dot and
    // keeps at most 250 bytes. FileNameSafeStr also drops blanks, dots and the high byte.
    runCases({
        {"SanitizeStationID keeps letters and digits", [] { return SanitizeStationID("ab 12", 10); },
         "000000AB12"},
        {"SanitizeStationID keeps dashes", [] { return SanitizeStationID("--", 10); }, "00000000--"},
        {"SanitizeStationID nothing left gives 1", [] { return SanitizeStationID("\xe4\xf6", 10); },
         "0000000001"},
        {"SanitizeStationID empty", [] { return SanitizeStationID("", 4); }, "0001"},
        {"SanitizeStationID zero width", [] { return SanitizeStationID("AB", 0); }, ""},
        {"SanitizeStationID cuts long ids", [] { return SanitizeStationID("(x)_12345", 4); }, "(X)_"},
        {"DigitsOnly", [] { return DigitsOnly(" +49 (0)89-12 ", 6); }, "490891"},
        {"RemoveInvalidFileChars", [] { return RemoveInvalidFileChars("a\"*/:<>?\\|\tb\x7f\xe9"); },
         "ab\x7f\xe9"},
        {"MakeWindowsName", [] { return MakeWindowsName("Level/Rain: first."); }, "LevelRain first"},
        {"MakeWindowsName trims controls, drops one dot",
         [] { return MakeWindowsName(" \t\"a<b>|c?*\\..\r\n"); }, "abc."},
        {"MakeWindowsName keeps 250", [] { return MakeWindowsName(QByteArray(300, 'n')); },
         QByteArray(250, 'n')},
        {"FileNameSafeStr", [] { return FileNameSafeStr("St. 1 {x}/(y)_\xe4", 20); }, "St1{x}(y)_"},
        {"FileNameSafeStr cuts", [] { return FileNameSafeStr("abcdef", 3); }, "abc"},
    });
}

TEST(StrUtils, DecodeNumCharRefs)
{
    // A reference is "&#" followed by decimal digits, or by 'x' and hex digits, ended by ';' or by
    // what follows. A value above 255, unreadable digits or no digits give '?'. The decoded byte
    // rejoins the text: "&#38;#65;" becomes "&#65;" and then "A".
    runCases({
        {"decimal and hex", [] { return DecodeNumCharRefs("A&#66;C&#x44;"); }, "ABCD"},
        {"above 255", [] { return DecodeNumCharRefs("&#300;"); }, "?"},
        {"degree sign", [] { return DecodeNumCharRefs("&#176;C"); },
         "\xb0"
         "C"},
        {"without ';' at the end", [] { return DecodeNumCharRefs("x&#66"); }, "xB"},
        {"without ';' the next character stays", [] { return DecodeNumCharRefs("&#66 m"); }, "B m"},
        {"unreadable digits count 63", [] { return DecodeNumCharRefs("&#1F;"); }, "?"},
        {"no digits", [] { return DecodeNumCharRefs("&#;z"); }, "?z"},
        {"upper-case X is no hex mark", [] { return DecodeNumCharRefs("&#X41;"); }, "?X41;"},
        {"too short at the end", [] { return DecodeNumCharRefs("ab&#6"); }, "ab&#6"},
        {"huge number", [] { return DecodeNumCharRefs("&#99999999999999;"); }, "?"},
        {"decoded '&' forms the next reference", [] { return DecodeNumCharRefs("&#38;#65;"); }, "A"},
        {"decoded '#' forms the next reference", [] { return DecodeNumCharRefs("&&#35;66;"); }, "B"},
        {"nothing to decode", [] { return DecodeNumCharRefs("a & b #1"); }, "a & b #1"},
    });
}

TEST(StrUtils, AnsiCaseFollowsTheCodePage)
{
    // Bytes above 127 change case by the code page's pairs; bytes without a partner stay as they
    // are.
    EXPECT_EQ(AnsiUpperCase("abz\xe4\xf6\xfc\xe9\xff\x9a\xf7\xdf"), "ABZ\xc4\xd6\xdc\xc9\x9f\x8a\xf7\xdf");
    EXPECT_EQ(AnsiLowerCase("ABZ\xc4\xd6\xdc\xc9\x9f\x8a\xd7"), "abz\xe4\xf6\xfc\xe9\xff\x9a\xd7");
}

TEST(StrUtils, DecodeNumCharRefsOnCutOffTexts)
{
    const QByteArray text = "A&#66;C&#x44;&#x;&#;";
    const QList<QByteArray> expected = {"",       "A",       "A&",      "A&#",    "A&#6",    "AB",
                                        "AB",     "ABC",     "ABC&",    "ABC&#",  "ABC&#x",  "ABC\x04",
                                        "ABCD",   "ABCD",    "ABCD&",   "ABCD&#", "ABCD&#x", "ABCD?",
                                        "ABCD?&", "ABCD?&#", "ABCD?&#;"};
    // Every prefix is decoded, so each way a reference can be cut off at the end is checked. A
    // reference is only tried when at least four characters remain from its '&'. Length 11 ends in
    // "&#x4" and gives byte 4, while length 10 ends in "&#x" and stays.
    for (qsizetype len = 0; len <= text.size(); ++len)
        EXPECT_EQ(DecodeNumCharRefs(text.left(len)), expected.value(len)) << len;
}
