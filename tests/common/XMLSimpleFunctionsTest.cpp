/*
 * Checks the simple XML writer and reader. Each Add call appends one element line ending in CRLF
 * to Outstr. ExtractTag returns the content of the first element whose name matches without regard
 * to case. ExtractAndRemoveTag also cuts that element out of the text, so a loop can take repeated
 * elements in order.
 */
#include "common/XMLSimpleFunctions.h"

#include "common/DateUtils.h"

#include <gtest/gtest.h>

TEST(XMLSimpleFunctions, WritesOneElementPerLine)
{
    TXMLSimpleFunctions x;
    EXPECT_TRUE(x.Outstr.isEmpty());
    x.AddTag("TABLE");
    x.AddInteger("N", -12);
    // Content is written as given, without escaping '<' or '&'.
    x.AddString("DESCRIPTION", "a<b & c");
    x.AddBoolean("ON", true);
    x.AddBoolean("OFF", false);
    // AddDate writes only the date, so the half-day fraction is dropped. In AddDateTime, (13*3600
    // + 5*60) / 86400 = 47100 / 86400 of a day gives 13:05:00.
    x.AddDate("D", EncodeDate(2024, 1, 31) + 0.5);
    x.AddDateTime("T", EncodeDate(2024, 1, 31) + (13 * 3600 + 5 * 60) / 86400.0);
    EXPECT_EQ(x.Outstr, "<TABLE>\r\n"
                        "<N>-12</N>\r\n"
                        "<DESCRIPTION>a<b & c</DESCRIPTION>\r\n"
                        "<ON>TRUE</ON>\r\n"
                        "<OFF>FALSE</OFF>\r\n"
                        "<D>2024-01-31</D>\r\n"
                        "<T>2024-01-31T13:05:00</T>\r\n");
}

TEST(XMLSimpleFunctions, ExtractTag)
{
    TXMLSimpleFunctions x;
    struct C
    {
        QByteArray tag, text, expected;
    };
    const std::vector<C> cases = {
        {"value", "<Value>12.5</VALUE>", "12.5"}, // names match without regard to case
        {"A", "<A><A>x</A></A>", "<A>x"},         // the first closing tag ends it
        {"b", "<a>1</a><B>Text As Written</b>", "Text As Written"},
        {"A", "<A x=\"1\">2</A>", ""}, // no attributes allowed
        {"A", "<A>open only", ""},
        {"A", "</A><A>x", ""},                     // closing before opening
        {"\xe4", "<\xc4>umlaut</\xe4>", "umlaut"}, // accented names fold as well
        {"A", "", ""},
    };
    for (const C& c : cases)
        EXPECT_EQ(x.ExtractTag(c.tag, c.text), c.expected) << c.text.constData();
}

TEST(XMLSimpleFunctions, ExtractAndRemoveTag)
{
    TXMLSimpleFunctions x;
    QByteArray text = "<A>1</A><B>2</B><C>3</C>";
    // When the element is absent, the default is returned and the text is left unchanged.
    EXPECT_EQ(x.ExtractAndRemoveTag("B", text, "def"), "2");
    EXPECT_EQ(text, "<A>1</A><C>3</C>");
    EXPECT_EQ(x.ExtractAndRemoveTag("B", text, "def"), "def");
    EXPECT_EQ(text, "<A>1</A><C>3</C>");

    QByteArray empty = "x<v></V>y";
    // An element that is present but empty returns "" rather than the default.
    EXPECT_EQ(x.ExtractAndRemoveTag("V", empty, "def"), ""); // found, empty content
    EXPECT_EQ(empty, "xy");

    // A closing tag before the opening one: nothing is found and nothing cut,
    // so a loop that cuts elements one by one ends.
    QByteArray stray = "</VALUE><VALUE>1</VALUE>";
    EXPECT_EQ(x.ExtractAndRemoveTag("VALUE", stray, "end"), "end");
    EXPECT_EQ(stray, "</VALUE><VALUE>1</VALUE>");
}

TEST(XMLSimpleFunctions, CutsRepeatedElementsInOrder)
{
    TXMLSimpleFunctions x;
    QByteArray table = "<TABLE><DESCRIPTION>Weir</DESCRIPTION>"
                       "<VALUES><VALUE><INVALUE>0</INVALUE><OUTVALUE>0.5</OUTVALUE></VALUE>"
                       "<value><invalue>10</invalue><outvalue>2,5</outvalue></value></VALUES></TABLE>";
    QByteArray content = x.ExtractTag("TABLE", table);
    EXPECT_EQ(x.ExtractTag("DESCRIPTION", content), "Weir");
    QByteArray values = x.ExtractTag("VALUES", content);
    QList<QByteArray> pairs;
    // The loop stops at the first empty result. With "" as the default, both a missing element and
    // an empty one end it, and the guard caps it at ten rounds.
    for (int guard = 0; guard < 10; ++guard) {
        QByteArray v = x.ExtractAndRemoveTag("VALUE", values, "");
        if (v.isEmpty())
            break;
        pairs.append(x.ExtractTag("INVALUE", v) + "=" + x.ExtractTag("OUTVALUE", v));
    }
    EXPECT_EQ(pairs, (QList<QByteArray>{"0=0.5", "10=2,5"}));
    // Each VALUE element has been cut, so nothing is left of the VALUES content.
    EXPECT_TRUE(values.isEmpty());
}
