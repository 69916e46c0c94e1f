#include "common/XmlText.h"

#include <gtest/gtest.h>

TEST(XmlText, GetTagFindsContentAndAttributes)
{
    struct C
    {
        QByteArray name, text;
        bool upper;
        QByteArray content;
        XMLAttrList attrs;
    };
    const std::vector<C> cases = {
        {"Ack", "<Ack status=\"OK\">done</Ack>", false, "done", {"status=OK"}},
        {"VT",
         "<VT t='2024-01-31T13:05:00' errorcode=''>1.5</VT>",
         false,
         "1.5",
         {"t=2024-01-31T13:05:00", "errorcode="}},
        {"A", "<A>x</A>", false, "x", {}},
        {"VT", "<VT t=\"1\"/><VT>2</VT>", false, "", {"t=1"}},  // self-closing: no content
        {"VT", "<VT t=\"1\" />", false, "", {"t=1"}},           // '/' is no attribute
        {"unit", "<UNIT a=\"1\">m</UNIT>", true, "m", {"a=1"}}, // only the name is upper-cased
        {"unit", "<unit a=\"1\">m</unit>", true, "", {}},
        {"A", "<AB>x</AB><A>y</A>", false, "y", {}},          // "<AB>" is not "<A>"
        {"A", "<A b=\"2\"><A>y</A>", false, "<A>y", {"b=2"}}, // the first of both kinds
        {"A", "<A x=\"1\">", false, "", {}},                  // '>' last: no attributes
        {"A", "<A x=\"1\"", false, "", {}},                   // cut off
        {"A", "<A x=\"1\">no end", false, "", {"x=1"}},
        {"A", "</A><A>x", false, "", {}}, // end tag before the start tag
        {"A", "nothing", false, "", {}},
        {"A", "<A ", false, "", {}},
        {"A", "<A>", false, "", {}},
    };
    for (const C& c : cases) {
        QByteArray content = "stale";
        XMLAttrList attrs{"stale=1"};
        XMLGetTag(c.name, c.text, c.upper, content, &attrs);
        EXPECT_EQ(content, c.content) << c.text.constData();
        EXPECT_EQ(attrs, c.attrs) << c.text.constData();
        QByteArray noList;
        XMLGetTag(c.name, c.text, c.upper, noList);
        EXPECT_EQ(noList, c.content) << c.text.constData();
    }
}

TEST(XmlText, ExtractTagStepsThroughElements)
{
    QByteArray text = "<Values>\r\n<VT t=\"a\">1</VT>\r\n<VT t=\"b\"/>\r\n<VT t=\"c\">3</VT></Values>";
    QByteArray values;
    XMLExtractTag("Values", text, false, values);
    EXPECT_EQ(text, "");

    QList<QByteArray> seen;
    XMLAttrList attrs;
    for (int guard = 0; guard < 10; ++guard) {
        QByteArray content;
        XMLExtractTag("VT", values, false, content, &attrs);
        if (attrs.isEmpty())
            break;
        seen.append(attrs.value(0) + ":" + content);
    }
    EXPECT_EQ(seen, (QList<QByteArray>{"t=a:1", "t=b:", "t=c:3"}));
    EXPECT_EQ(values, "\r\n\r\n\r\n");
}

TEST(XmlText, ExtractTagLeavesIncompleteElements)
{
    struct C
    {
        QByteArray text, after;
    };
    const std::vector<C> cases = {
        {"<A x=\"1\">open", "<A x=\"1\">open"}, // no end tag: nothing cut
        {"</A>x<A>y", "</A>x<A>y"},             // end tag before the start tag
        {"a<A/>b", "a<A/>b"},                   // "<A/>" is neither start tag form
        {"a<A />b", "ab"},
        {"<A>1</A><A>2</A>", "<A>2</A>"},
        {"", ""},
    };
    for (const C& c : cases) {
        QByteArray text = c.text;
        QByteArray content;
        XMLExtractTag("A", text, false, content);
        EXPECT_EQ(text, c.after) << c.text.constData();
    }
}

TEST(XmlText, GetAttribute)
{
    struct C
    {
        QByteArray tag, attr, text;
        bool upper;
        QByteArray expected;
    };
    const QByteArray station = "<x/><StationData stationId=\"0000012345\" name='Pegel &amp; Co'>"
                               "<StationInfo deviceType=\"Korvo\" time=\"2024-01-31T13:05:00\"/>";
    const std::vector<C> cases = {
        {"StationData", "stationId", station, false, "0000012345"},
        {"StationData", "name", station, false, "Pegel &amp; Co"}, // not decoded
        {"StationInfo", "time", station, false, "2024-01-31T13:05:00"},
        {"StationInfo", "missing", station, false, ""},
        {"Missing", "name", station, false, ""},
        // A plain substring search: the first attribute containing the name wins.
        {"ChannelData", "name", "<ChannelData channelname=\"Level\" name=\"Other\">", false, "Level"},
        {"STATIONDATA", "STATIONID", "<STATIONDATA STATIONID=\"7\">", false, "7"},
        {"stationdata", "stationid", "<STATIONDATA STATIONID=\"7\">", true, "7"},
        {"A", "b", "<A b = \"1\">", false, "= 1"}, // exactly one character is skipped
        {"A", "b", "<A b=\"1", false, ""},         // start tag cut off
        {"A", "b", "<A c=\"1\"><B b=\"2\">", false, ""},
        {"A", "b", "<A b=unquoted c=\"2\">", false, "unquoted c=2"},
    };
    for (const C& c : cases) {
        QByteArray value = "stale";
        XMLGetAttribute(c.tag, c.attr, c.text, value, c.upper);
        EXPECT_EQ(value, c.expected) << c.tag.constData() << "/" << c.attr.constData();
    }
}

TEST(XmlText, ParseAttributes)
{
    struct C
    {
        QByteArray text;
        XMLAttrList expected;
    };
    const std::vector<C> cases = {
        {" a=\"1\" b='2' ", {"a=1", "b=2"}},
        {"a = \"1\"", {"a= 1"}},                   // blanks between '=' and the quote stay in the value
        {"a=\"x'y\" b=\"2\"", {"a=x", "y\" b=2"}}, // quotes are not paired by kind
        {"a=\"1\" b=\"open", {"a=1"}},
        {"u=\"&lt;m&gt; &quot;x&quot; &apos;\"", {"u=<m> \"x\" '"}},
        {"e=\"&amp;lt;\"", {"e=<"}},
        {"\r\n\ta=\"1\"\r\n\tb=\"2\" /", {"a=1", "b=2"}},
        {"", {}},
    };
    for (const C& c : cases) {
        XMLAttrList list{"kept=1"};
        XMLParseAttributes(c.text, list);
        XMLAttrList expected{"kept=1"};
        expected += c.expected;
        EXPECT_EQ(list, expected) << c.text.constData();
    }
}

TEST(XmlText, DecodeEntities)
{
    EXPECT_EQ(XMLDecodeEntities("a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;"), "a & b <c> \"d\" 'e'");
    // An escaped entity ends as that entity's character.
    EXPECT_EQ(XMLDecodeEntities("&amp;gt;"), ">");
    EXPECT_EQ(XMLDecodeEntities("&amp;amp;"), "&");
    EXPECT_EQ(XMLDecodeEntities("&unknown; &"), "&unknown; &");
}
