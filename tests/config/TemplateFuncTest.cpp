/*
 * Tests TTemplateFunc, which writes blocks as template XML and reads them back. Writing goes
 * through WrModulStart, then WrParam calls that queue attributes, then WrModulStore, which turns
 * the queue into one element in WrStr; raw blocks write numbered lines inside RawConfig instead.
 * Reading starts with RdAnalyseTemplate on RdStr, which sets the version and kind flags.
 * GetModuleValueAndAttributes or GetModuleRawConfigValue then fill what RdParam and RdParamRaw
 * look up. Conversion errors go to the dialog service, whose messages the tests inspect.
 */
#include "config/TemplateFunc.h"
#include "common/ProgramState.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "support/QueuedDialogService.h"

#include <gtest/gtest.h>

namespace {

class TemplateFuncTest : public ::testing::Test
{
protected:
    // Blocks write their templates through the global TemplateFuncObj. It points at the fixture's
    // object during each test and is cleared afterwards, so no later code reaches a destroyed
    // object.
    void SetUp() override { TemplateFuncObj = &t; }
    void TearDown() override { TemplateFuncObj = nullptr; }
    TTemplateFunc t;
    // Its PlainMessages collect the error messages the tests check.
    TQueuedDialogService dialogs;
};

// A block that writes one attribute per queued value under an explicit name.
class AttrBlock : public TFuncObj
{
public:
    AttrBlock(int32_t typNr, QVector<QPair<int, ParamVariant>> values) : values_(std::move(values))
    {
        TypNr = typNr;
    }
    void WriteTemplate() override
    {
        TemplateFuncObj->WrModulStart("", true);
        // Each queued pair becomes one attribute of the single element opened and closed around
        // this loop.
        for (const auto& [nr, v] : values_)
            TemplateFuncObj->WrParam1(nr, v);
        TemplateFuncObj->WrModulStore("", true, "");
    }

private:
    QVector<QPair<int, ParamVariant>> values_;
};

class RecordingWriter : public TParamSink
{
public:
    RecordingWriter() : TParamSink(TLoggerFamily{}) {}
    int calls = 0;
    // Counts calls so the test can see that a file sink receives each parameter as one record.
    void WriteParam(uint16_t, uint16_t, const ParamVariant&) override { ++calls; }
};

// A block with raw parameters and one that records what it reads back.
class RawBlock : public TFuncObj
{
public:
    QVector<std::tuple<uint16_t, uint16_t, ParamVariant>> params;
    QVector<QPair<int, ParamVariant>> read;
    QVector<ParamVariant> readArrays;
    QVector<bool> writtenRaw; // per WriteParams: whether the sink took raw template lines
    void WriteParams(TParamSink& out) override
    {
        // Records the sink's mode before writing, which tells the template sink apart from a file
        // sink.
        writtenRaw.append(out.RawTemplate());
        for (const auto& [nr, type, v] : params)
            out.WriteParam(nr, type, v);
    }
    void ReadParams(const TReadParam& p) override
    {
        // Keeps the number, value and array of each parameter read back, in call order.
        read.append({p.Nr, p.Value});
        readArrays.append(p.Array);
    }
};

TEST_F(TemplateFuncTest, ValuesAreWrittenInTheTemplateNotation)
{
    // Doubles always keep a decimal point (3600.0), and a value as small as 1e-10 prints as 0.0. A
    // single shows its binary rounding: 1.1f prints as 1.100000024. Strings have &, double quotes,
    // apostrophes, < and > replaced by entities.
    const struct
    {
        ParamVariant value;
        QByteArray text;
    } cases[] = {
        {ParamVariant::fromDouble(3600.0), "3600.0"},
        {ParamVariant::fromDouble(0.001), "0.001"},
        {ParamVariant::fromSingle(1.1f), "1.100000024"},
        {ParamVariant::fromDouble(1.5), "1.5"},
        {ParamVariant::fromDouble(-0.25), "-0.25"},
        {ParamVariant::fromDouble(0.0000000001), "0.0"},
        {ParamVariant::fromDouble(123456789.123), "123456789.123"},
        {ParamVariant::fromInt32(3600), "3600"},
        {ParamVariant::fromInt32(-1), "-1"},
        {ParamVariant::fromUInt16(65535), "65535"},
        {ParamVariant::fromBool(true), "true"},
        {ParamVariant::fromBool(false), "false"},
        {ParamVariant::fromString("A&B \"x\""), "A&amp;B &quot;x&quot;"},
        {ParamVariant::fromString("<a href='b'>"), "&lt;a href=&apos;b&apos;&gt;"},
        {ParamVariant::fromString(""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTemplateFunc::VariantToXMLStr(c.value), c.text) << c.text.constData();
}

TEST_F(TemplateFuncTest, SingleBlocksAreWrittenElementPerLine)
{
    // Type 146 with no attributes gives a self-closed element under its keyword name.
    AttrBlock manual(146, {});
    EXPECT_EQ(BuildTemplateText(t, "Korvo 1000", {&manual}), "<Template deviceType=\"Korvo 1000\">\r\n"
                                                             "<Module type=\"ManualInput\">\r\n"
                                                             " <ManualInput />\r\n"
                                                             "</Module>\r\n"
                                                             "</Template>");

    // Attribute numbers 2 to 4 of type 161 map to factor, offset and onlyPositive in its keyword
    // row.
    AttrBlock scaling(161, {{2, ParamVariant::fromDouble(1.5)},
                            {3, ParamVariant::fromDouble(0.0)},
                            {4, ParamVariant::fromBool(false)}});
    scaling.WriteTemplate();
    t.ModuleType = 161;
    t.ModuleType2 = -1;
    EXPECT_EQ(BuildTemplateText(t, "Korvo 500", {&scaling}), "<Template deviceType=\"Korvo 500\">\r\n"
                                                             "<Module type=\"Scaling\">\r\n"
                                                             " <Scaling factor=\"1.5\" offset=\"0.0\" "
                                                             "onlyPositive=\"false\" />\r\n"
                                                             "</Module>\r\n"
                                                             "</Template>");

    // A block without a template stops the whole text.
    TFuncObj none;
    none.TypNr = 54;
    EXPECT_TRUE(BuildTemplateText(t, "Korvo 1000", {&scaling, &none}).isEmpty());
}

TEST_F(TemplateFuncTest, ContentAndAdditionalAttributesFrameTheElement)
{
    t.ModuleType = 32;
    t.ModuleType2 = -1;
    t.WrModulStart("", true);
    t.WrParam1(2, 60);
    // The content goes on its own line inside the element. The extra attribute text follows the
    // queued attributes after an added space, hence the two spaces.
    t.WrModulStore("line", false, "extra=\"1\"");
    EXPECT_EQ(t.WrStr,
              "<Module type=\"Trigger\">\r\n <Trigger samplingInterval=\"60\"  extra=\"1\">\r\nline\r\n"
              " </Trigger>\r\n");
    // WrModulEnd appends the closing Module tag after the element.
    t.WrModulEnd();
    EXPECT_TRUE(t.WrStr.endsWith(" </Trigger>\r\n</Module>\r\n"));
    // Init drops the earlier text.
    t.WrModulStart("Other", true);
    EXPECT_EQ(t.WrStr, "<Module type=\"Other\">\r\n");
}

TEST_F(TemplateFuncTest, QueueTakesThirtyEntriesAndWritesTwentyFour)
{
    t.WrModulStart("X", true);
    // 29 single entries fill positions 1 to 29, so ParamTabIdx, the next free position, becomes
    // 30.
    for (int i = 1; i <= 29; ++i)
        t.WrParamTxtValDirect("a" + QByteArray::number(i), i);
    // Two more do not fit: neither is queued.
    t.WrParam2(2, 1, 3, 2);
    // WrParam2 needs two positions and only position 30 is left, so nothing is queued and the
    // index stays 30.
    EXPECT_EQ(t.ParamTabIdx, 30);
    t.WrParamTxtValDirect("a30", 30);
    t.WrParamTxtValDirect("a31", 31);
    // a30 takes the last position; a31 finds none, is dropped, and the index stays 31.
    EXPECT_EQ(t.ParamTabIdx, 31);
    t.WrModulStore("", false, "");
    // Of the 30 queued entries, only the first 24 are written out.
    EXPECT_TRUE(t.WrStr.contains("a24=\"24\" /"));
    EXPECT_FALSE(t.WrStr.contains("a25"));
}

TEST_F(TemplateFuncTest, RawSinkTurnsWriteParamIntoLines)
{
    RecordingWriter file;
    RawBlock block;
    block.params = {
        {2, 20, ParamVariant::fromString("Net \"A\" & B")},
        {3, 3, ParamVariant::fromInt32(7)},
        {5, 13,
         ParamVariant::fromArray(
             ParamVariant::Type::UInt16,
             {ParamVariant::fromUInt16(1), ParamVariant::fromUInt16(2), ParamVariant::fromUInt16(3)})},
        {6, 6, ParamVariant::fromSingle(10.5f)},
        {12345, 4, ParamVariant::fromInt32(-9)},
    };
    // Each raw line holds the number and the type, each right-aligned in four characters, then the
    // value: parameter 2 of type 20 starts "   2  20". Array elements each end in "/", strings are
    // escaped, and 12345 keeps only its first four characters.
    t.WrModulStartRaw("Server");
    t.WrParamsRaw(block);
    t.WrModulStoreRaw();
    EXPECT_EQ(t.WrStr, "<Module type=\"Server\">\r\n"
                       " <RawConfig>\r\n"
                       "   2  20Net &quot;A&quot; &amp; B\r\n"
                       "   3   37\r\n"
                       "   5  131/2/3/\r\n"
                       "   6   610.5\r\n"
                       "1234   4-9\r\n"
                       " </RawConfig>\r\n"
                       "</Module>\r\n");
    // The file writer's sink is another: it gets the parameters as records.
    block.WriteParams(file);
    EXPECT_EQ(file.calls, 5);
    // The first entry comes from WrParamsRaw, the second from the direct call on the file sink.
    EXPECT_EQ(block.writtenRaw, (QVector<bool>{true, false}));
}

TEST_F(TemplateFuncTest, RawLinesAreReadForEveryNumberPresent)
{
    t.RdStr = "<Template deviceType=\"Korvo 1000\">\r\n"
              "<Module type=\"Server\">\r\n"
              " <RawConfig>\r\n"
              "   2  20Net &quot;A&quot; &amp;lt;\r\n"
              "   3   4-9999999\r\n"
              "   5  131/2/3/\r\n"
              "   7   61,5\r\n"
              "   9   4x1\r\n"
              " </RawConfig>\r\n"
              "</Module>\r\n"
              "</Template>\r\n";
    // The module name Server sets SysModuleType to 225.
    t.RdAnalyseTemplate();
    ASSERT_TRUE(t.IsTemplate);
    EXPECT_TRUE(t.IsSingleModule);
    EXPECT_EQ(t.SysModuleType, 225);
    // Parses the RawConfig lines; RdParamRaw then looks their values up by number.
    t.GetModuleRawConfigValue();

    // Entities are replaced once, so &amp;lt; comes back as the text &lt;.
    EXPECT_EQ(t.RdParamRaw(2), ParamVariant::fromString("Net \"A\" &lt;"));
    // Number 4 has no line, so the RawNone mark comes back.
    EXPECT_EQ(t.RdParamRaw(4).toInt32(), TTemplateFunc::RawNone);
    EXPECT_EQ(t.RawParamNumbers(), (QVector<int>{2, 3, 5, 7, 9}));

    RawBlock block;
    // Parameter 2 is not handed to the block by this call; 3, 5, 7 and 9 are, in that order.
    ReadTemplateRawParams(t, block, 2);
    ASSERT_EQ(block.read.size(), 4);
    // A value equal to the "nothing read" mark and the numbers after the
    // gap at 4 and 6 still reach the block.
    EXPECT_EQ(block.read[0].first, 3);
    EXPECT_EQ(block.read[0].second.toInt32(), -9999999);
    EXPECT_EQ(block.read[1].first, 5);
    const ParamVariant& arr = block.readArrays[1];
    ASSERT_EQ(arr.highBound(), 3);
    EXPECT_EQ(arr.at(3).toInt32(), 3);
    EXPECT_EQ(block.read[2].first, 7);
    // Parameter 7, type 6, is written 1,5 with a comma and still reads as 1.5.
    EXPECT_FLOAT_EQ(float(block.read[2].second.toDouble()), 1.5f);
    // A number that is none is reported and leaves the mark in place.
    EXPECT_EQ(block.read[3].first, 9);
    EXPECT_EQ(block.read[3].second.toInt32(), TTemplateFunc::RawNone);
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    // The message names the parameter number and the text that failed.
    EXPECT_TRUE(dialogs.PlainMessages[0].startsWith("Error raw parameter conversion 9: x1"));
}

TEST_F(TemplateFuncTest, VersionAndKindOfTemplates)
{
    const struct
    {
        QByteArray text;
        // The expected flags: a template, version 1, version 2, a channel template, a single
        // module.
        bool isTemplate, v1, v2, channel, single;
    } cases[] = {
        {"<Template deviceType=\"Korvo 1000\">\r\n<Module type=\"Mean\">\r\n <Mean interval=\"60\" />\r\n"
         "</Module>\r\n</Template>\r\n",
         true, true, false, false, true},
        {"<Template deviceType=\"Korvo 1000\" version=\"2.0\">\r\n<Module type=\"Mean\">\r\n <Mean />\r\n"
         "</Module>\r\n</Template>\r\n",
         true, false, true, false, true},
        {"<Template deviceType=\"Korvo 1000\" version=\"3.0\">\r\n<Channel channelId=\"0001\" "
         ">\r\n<Modules>\r\n"
         "</Modules>\r\n</Channel>\r\n</Template>\r\n",
         true, false, false, true, false},
        {"<Template deviceType=\"Korvo 1000\"></Template>\r\n", false, false, false, false, false},
        {"<Template deviceType=\"Korvo 1000\">\r\nx\r\n</Template>\r\n", false, true, false, false, false},
        {"no template at all", false, false, false, false, false},
        {"<Template deviceType=\"Korvo 1000\">\r\n<Module type=\"Mean\">", false, false, false, false, false},
    };
    // No version attribute means version 1, and 2.0 means version 2; a 3.0 channel template sets
    // neither. An empty template, or a body that is neither a module nor a channel, is not a
    // template, though stray text still sets IsVersion1. A cut-off text sets nothing.
    for (const auto& c : cases) {
        t.RdStr = c.text;
        t.RdAnalyseTemplate();
        EXPECT_EQ(t.IsTemplate, c.isTemplate) << c.text.constData();
        EXPECT_EQ(t.IsVersion1, c.v1) << c.text.constData();
        EXPECT_EQ(t.IsVersion2, c.v2) << c.text.constData();
        EXPECT_EQ(t.IsChannel, c.channel) << c.text.constData();
        EXPECT_EQ(t.IsSingleModule, c.single) << c.text.constData();
    }
}

TEST_F(TemplateFuncTest, AttributeValuesReadBackUnchanged)
{
    // Quotes, apostrophes and entity texts in values: each value is
    // un-escaped exactly once.
    const QByteArray values[] = {"A&B \"x\"", "it's", "&lt; stays text", "&amp;amp;", "a=b c", "<tag/>", ""};
    TFuncObj dummy;
    for (const QByteArray& v : values) {
        // Initialize clears the previous round's text before writing.
        t.Initialize();
        t.WrModulStart("ManualInput", true);
        t.WrParamTxtValDirect("note", ParamVariant::fromString(v));
        t.WrParamTxtValDirect("other", 5);
        t.WrModulStore("", true, "");
        // The module is wrapped in a template header so RdAnalyseTemplate takes it as a single
        // module.
        t.RdStr = "<Template deviceType=\"Korvo 1000\">\r\n" + t.WrStr + "</Template>\r\n";
        t.RdAnalyseTemplate();
        ASSERT_TRUE(t.IsSingleModule) << v.constData();
        t.GetModuleValueAndAttributes();
        // An empty attribute value counts as absent, so the default comes back.
        EXPECT_EQ(t.RdParam(0, ParamVariant::fromString("default"), "note"),
                  ParamVariant::fromString(v.isEmpty() ? "default" : v))
            << v.constData();
        EXPECT_EQ(t.RdParam(0, 0, "other").toInt32(), 5) << v.constData();
    }
}

TEST_F(TemplateFuncTest, RdParamConvertsToTheDefaultsType)
{
    t.AttribList.Add("i=42");
    t.AttribList.Add("bad=4x");
    t.AttribList.Add("f=1.25");
    t.AttribList.Add("b=JA");
    t.AttribList.Add("n=no");
    t.AttribList.Add("empty=");
    t.ModuleType = 161;
    t.ModuleType2 = -1;
    // The default's type decides the result type: an int default yields an Int32, a single default
    // a single, a double default a double.
    EXPECT_EQ(t.RdParam(0, 1, "i"), ParamVariant::fromInt32(42));
    EXPECT_EQ(t.RdParam(0, ParamVariant::fromSingle(2.0f), "f"), ParamVariant::fromSingle(1.25f));
    EXPECT_EQ(t.RdParam(0, ParamVariant::fromDouble(2.0), "f"), ParamVariant::fromDouble(1.25));
    // JA reads as true and no as false when the default is a bool.
    EXPECT_EQ(t.RdParam(0, false, "b"), ParamVariant::fromBool(true));
    EXPECT_EQ(t.RdParam(0, true, "n"), ParamVariant::fromBool(false));
    // An empty value and a missing attribute both return the default unchanged.
    EXPECT_EQ(t.RdParam(0, 7, "empty"), ParamVariant::fromInt32(7));
    EXPECT_EQ(t.RdParam(0, 7, "missing"), ParamVariant::fromInt32(7));
    // Attribute name from the keyword row: Scaling 2 is "factor", absent here.
    EXPECT_EQ(t.RdParam(2, ParamVariant::fromDouble(3.0)), ParamVariant::fromDouble(3.0));
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
    // 4x is not a number: the default comes back, and a message names the attribute and its text.
    EXPECT_EQ(t.RdParam(0, 9, "bad"), ParamVariant::fromInt32(9));
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_TRUE(dialogs.PlainMessages[0].startsWith("Error parameter conversion bad: 4x  ("));
}

TEST_F(TemplateFuncTest, ElementScanner)
{
    TAnsiStringList attrs;
    QByteArray text = "<a x=\"1\"/><b>in</b><a y='2' >two</a><c>open";
    // The first a element is self-closed, so its content is empty; its attribute value is stored
    // without quotes.
    EXPECT_EQ(t.XMLExtractTagValue("a", text, false, &attrs), "");
    EXPECT_EQ(attrs.Text(), "x=1\r\n");
    EXPECT_EQ(t.XMLExtractAndRemoveTag("a", text, false, &attrs), "");
    // With the first a removed, the next one gives two as content. It has a single-quoted value
    // and a space before >, and it is cut from the text too.
    EXPECT_EQ(t.XMLExtractAndRemoveTag("a", text, false, &attrs), "two");
    EXPECT_EQ(attrs.Values("y"), "2");
    EXPECT_EQ(text, "<b>in</b><c>open");
    // Without its closing tag an element has no content and stays.
    EXPECT_EQ(t.XMLExtractAndRemoveTag("c", text, false, nullptr), "");
    EXPECT_EQ(text, "<b>in</b><c>open");
    EXPECT_EQ(t.XMLExtractTagValue("B", "<B>up</B>", true, nullptr), "up");
    // A tag cut off before > yields an empty value.
    EXPECT_EQ(t.XMLExtractTagValue("b", "<b", false, nullptr), "");
    // The attribute is returned as written, with its entities left in place.
    EXPECT_EQ(t.XMLExtractTagAttribute("m", "type", "<m type=\"a&amp;b\" k='v'>", false), "a&amp;b");
    // A pair without its closing quote is dropped.
    attrs.Clear();
    // Spaces around = are allowed.
    TemplateParseAttributes(" a =\"1\" b=\"2", attrs);
    EXPECT_EQ(attrs.Text(), "a=1\r\n");
    // Values are un-escaped once, so an escaped entity stays text.
    attrs.Clear();
    TemplateParseAttributes("v=\"&amp;lt;\" w='&lt;&amp;'", attrs);
    EXPECT_EQ(attrs.Text(), "v=&lt;\r\nw=<&\r\n");
}

} // namespace
