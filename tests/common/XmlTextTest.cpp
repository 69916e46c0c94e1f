/*
 * Checks the attribute-aware XML helpers on byte strings. XMLGetTag finds an element's content and
 * attributes. XMLExtractTag does the same and also cuts the element from the text. XMLGetAttribute
 * reads one attribute from a start tag, and XMLParseAttributes and XMLDecodeEntities split
 * attributes and decode named entities. Outputs are filled with stale values beforehand to show
 * that each call replaces them, except XMLParseAttributes, which appends. Loops that cut elements
 * end when no attributes come back or the text stops shrinking, so cut-off logger answers must
 * never grow the text.
 */
#include "common/XmlText.h"

#include <gtest/gtest.h>

TEST(XmlText, GetTagFindsContentAndAttributes)
{
    struct C
    {
        QByteArray name, text;
        bool upper;
        QByteArray content;
        QByteArrayList attrs;
    };
    // Attribute values lose their quotes, as in status="OK" giving "status=OK". A self-closing
    // element has attributes but no content. A start tag with no end tag yields attributes only
    // when text follows its '>'.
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
        // Pre-filled outputs show that a miss clears the content to "" and empties the list.
        QByteArray content = "stale";
        TAnsiStringList attrs;
        attrs.Add("stale=1");
        XMLGetTag(c.name, c.text, c.upper, content, &attrs);
        EXPECT_EQ(content, c.content) << c.text.constData();
        EXPECT_EQ(attrs.ToStringArray(), c.attrs) << c.text.constData();
        // Without a list, the content found is the same.
        QByteArray noList;
        XMLGetTag(c.name, c.text, c.upper, noList);
        EXPECT_EQ(noList, c.content) << c.text.constData();
    }
}

TEST(XmlText, ExtractTagStepsThroughElements)
{
    // Cutting Values consumes the whole text and hands its inner part to `values`.
    QByteArray text = "<Values>\r\n<VT t=\"a\">1</VT>\r\n<VT t=\"b\"/>\r\n<VT t=\"c\">3</VT></Values>";
    QByteArray values;
    XMLExtractTag("Values", text, false, values);
    EXPECT_EQ(text, "");

    QList<QByteArray> seen;
    TAnsiStringList attrs;
    for (int guard = 0; guard < 10; ++guard) {
        QByteArray content;
        XMLExtractTag("VT", values, false, content, &attrs);
        // The loop ends on an empty attribute list, not on empty content, because the self-closing
        // VT element has attributes but no content.
        if (attrs.Count() == 0)
            break;
        seen.append(attrs[0] + ":" + content);
    }
    EXPECT_EQ(seen, (QList<QByteArray>{"t=a:1", "t=b:", "t=c:3"}));
    // Only the line breaks between the cut elements remain.
    EXPECT_EQ(values, "\r\n\r\n\r\n");
}

TEST(XmlText, ExtractTagCutsOnlyWholeElements)
{
    struct C
    {
        QByteArray text, after, content;
        QByteArrayList attrs;
    };
    const std::vector<C> cases = {
        // Cannot be cut: reported as not found, so that loops end.
        {"<A x=\"1\">open", "<A x=\"1\">open", "", {}},
        {"</A>x<A y=\"2\">z", "</A>x<A y=\"2\">z", "", {}}, // end tag before the start tag
        {"a<A/>b", "a<A/>b", "", {}},                       // "<A/>" is neither start tag form

        // Cut out.
        {"a<A />b", "ab", "", {}},
        {"a<A x='1'/>b", "ab", "", {"x=1"}},
        {"a<A x='1' />b", "ab", "", {"x=1"}},
        {"<A>1</A><A>2</A>", "<A>2</A>", "1", {}},
        {"<A k=\"v\">1</A>", "", "1", {"k=v"}},
        {"<A k=\"</A>\">1</A>", "\">1</A>", "", {}}, // an end tag inside the start tag
        {"", "", "", {}},
    };
    for (const C& c : cases) {
        QByteArray text = c.text;
        QByteArray content = "stale";
        TAnsiStringList attrs;
        attrs.Add("stale=1");
        XMLExtractTag("A", text, false, content, &attrs);
        EXPECT_EQ(text, c.after) << c.text.constData();
        EXPECT_EQ(content, c.content) << c.text.constData();
        EXPECT_EQ(attrs.ToStringArray(), c.attrs) << c.text.constData();
    }
}

// Unit lists and last-value answers are read by cutting elements until none
// yields attributes; a cut-off last element must end that loop.
TEST(XmlText, AttributeLoopEndsOnCutOffElement)
{
    // The third element has no end, so it is not cut and the loop ends with it still in the text.
    QByteArray units = "<eunit ID=\"1\" measureUnit=\"m\"/><eunit ID=\"2\" measureUnit=\"&#176;C\"></eunit>"
                       "<eunit ID=\"3\" measureUnit=\"mm\">";
    QByteArrayList entries;
    TAnsiStringList attrs;
    QByteArray content;
    for (int guard = 0; guard < 100; ++guard) {
        XMLExtractTag("eunit", units, false, content, &attrs);
        if (attrs.Count() == 0)
            break;
        // Values looks up an attribute by name. The numeric entity is kept as written.
        entries.append(attrs.Values("ID") + "=" + attrs.Values("measureUnit"));
    }
    EXPECT_EQ(entries, (QByteArrayList{"1=m", "2=&#176;C"}));
    EXPECT_EQ(units, "<eunit ID=\"3\" measureUnit=\"mm\">");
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
        // When the tag or attribute is missing, the stale value is replaced by "".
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
        QByteArrayList expected;
    };
    // The parsed pairs are appended after the existing "kept=1" entry.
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
        TAnsiStringList list;
        list.Add("kept=1");
        XMLParseAttributes(c.text, list);
        QByteArrayList expected{"kept=1"};
        expected += c.expected;
        EXPECT_EQ(list.ToStringArray(), expected) << c.text.constData();
    }
}

TEST(XmlText, DecodeEntities)
{
    EXPECT_EQ(XMLDecodeEntities("a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;"), "a & b <c> \"d\" 'e'");
    // An escaped entity ends as that entity's character.
    EXPECT_EQ(XMLDecodeEntities("&amp;gt;"), ">");
    EXPECT_EQ(XMLDecodeEntities("&amp;amp;"), "&");
    // Unknown entities and a bare '&' are left as they are.
    EXPECT_EQ(XMLDecodeEntities("&unknown; &"), "&unknown; &");
}

// Logger answers may arrive cut off anywhere: every prefix of an answer must
// be scanned without reading past its end, and cutting elements must only
// ever shorten the text.
TEST(XmlText, CutOffAnswersAreScannedSafely)
{
    const QByteArray answer =
        "<?xml version=\"1.0\"?><ZAV-ML><StationData stationId=\"0000000042\" name=\"A &amp; B\">"
        "<StationInfo deviceType=\"Korvo\" time=\"2024-01-31T13:05:00\"/>"
        "<ChannelData channelId=\"0001\" name=\"Level\" unit=\"&#176;C\"><Values>"
        "<VT t=\"2024-01-31T13:00:00\">1.5</VT><VT t=\"2024-01-31T13:05:00\" errorcode=\"3\">0</VT>"
        "</Values></ChannelData></StationData></ZAV-ML>";
    // Every prefix from empty to the full answer is scanned. The ASSERT stops at the first cut
    // that would lengthen the text, and the inner loop ends once a cut changes nothing.
    for (qsizetype len = 0; len <= answer.size(); ++len) {
        const QByteArray part = answer.left(len);
        QByteArray content, value;
        TAnsiStringList attrs;
        XMLGetTag("ChannelData", part, false, content, &attrs);
        XMLGetAttribute("StationData", "name", part, value, false);
        XMLGetAttribute("VT", "errorcode", part, value, true);

        QByteArray rest = part;
        for (int guard = 0; guard < 10; ++guard) {
            const qsizetype before = rest.size();
            XMLExtractTag("VT", rest, false, content, &attrs);
            ASSERT_LE(rest.size(), before);
            if (rest.size() == before)
                break;
        }
    }
    QByteArray unit;
    TAnsiStringList attrs;
    XMLGetTag("ChannelData", answer, false, unit, &attrs);
    // Quotes are removed from each attribute, while the numeric entity in unit stays undecoded.
    EXPECT_EQ(attrs.ToStringArray(), (QByteArrayList{"channelId=0001", "name=Level", "unit=&#176;C"}));
    EXPECT_EQ(attrs.Values("unit"), "&#176;C");
}
