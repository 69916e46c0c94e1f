/*
 * Tests the helpers and base behaviour shared by all function blocks. These cover terminal
 * letters, time and number text, terminal tags in captions, parameter value text, and the layout
 * of printout and XML lines. They also cover what TFuncObj and TSensorFunc do on their own:
 * defaults, cloning, templates, captions and interface info. Many helpers read program-wide
 * globals, among them DeviceType28Flag, DecimalSeparator, LanguageOffset, XMLPrintMode,
 * XMLPrintNested, CurrentFuncNode and TemplateFuncObj, which the tests set directly. Tests that
 * change DecimalSeparator put the old value back.
 */
#include "config/FuncObj.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"

#include <gtest/gtest.h>

namespace {

class FuncObjTest : public ::testing::Test
{
};

// Keeps each parameter as its raw variant, so tests can check a value's type as well as its value.
class RecordingWriter : public TParamSink
{
public:
    RecordingWriter() : TParamSink(TLoggerFamily{}) {}
    struct Rec
    {
        uint16_t nr, type;
        ParamVariant v;
    };
    std::vector<Rec> recs;
    void WriteParam(uint16_t nr, uint16_t type, const ParamVariant& v) override
    {
        recs.push_back({nr, type, v});
    }
};

// A sensor with type 145 and its own field Extra, used to check that a subclass's Clone copies
// base fields and its own field into one object.
class TTestSensor : public TSensorFunc
{
public:
    TTestSensor()
    {
        TypNr = 145;
        TypText = "Virtual Sensor";
    }
    int32_t Extra = 0;
    void Clone() override
    {
        // The clone is created here so that it is a TTestSensor; TSensorFunc::Clone then fills the
        // shared fields into it and Extra is copied last.
        if (!CloneObj)
            CloneObj = std::make_unique<TTestSensor>();
        TSensorFunc::Clone();
        static_cast<TTestSensor*>(CloneObj.get())->Extra = Extra;
    }
    void WriteParams(TParamSink& out) override
    {
        out.WriteParam(2, 4, ParamVariant::fromInt32(Klemme));
        // A type 10 parameter carries the caption as a string; ReadParams below reads only number
        // 2.
        out.WriteParam(3, 10, ParamVariant::fromString(TypText));
    }
    void ReadParams(const TReadParam& p) override
    {
        if (p.Nr == 2)
            Klemme = p.Value.toInt32();
    }
};

} // namespace

TEST_F(FuncObjTest, TerminalLettersSkipIAndO)
{
    const QByteArray all = "ABCDEFGHJKLMNPQRS";
    for (int i = 0; i < all.size(); ++i)
        EXPECT_EQ(KlemmeNrToLetter(i), all[i]) << i;
}

TEST_F(FuncObjTest, TerminalLettersByFamily)
{
    struct Case
    {
        bool type28;
        int index;
        char letter;
    };
    const Case cases[] = {
        {true, 0, 'G'},  {true, 1, 'H'},  {true, 2, 'J'},  {true, 3, 'K'},
        {false, 0, 'C'}, {false, 5, 'H'}, {false, 6, 'J'}, {false, 7, 'K'},
    };
    for (const Case& c : cases) {
        DeviceType28Flag = c.type28;
        EXPECT_EQ(KlemmeNrToLetterByFamily(c.index), c.letter) << c.type28 << " " << c.index;
    }
}

TEST_F(FuncObjTest, SecToTimeStr24)
{
    EXPECT_EQ(SecToTimeStr24(86400), "24:00:00");
    // A full day shows as 24:00:00, but more than a day wraps: 90000 s is 86400 + 3600, giving
    // 01:00:00.
    EXPECT_EQ(SecToTimeStr24(90000), "01:00:00");
    EXPECT_EQ(SecToTimeStr24(90061), "01:01:01");
    EXPECT_EQ(SecToTimeStr24(0), "00:00:00");
    EXPECT_EQ(SecToTimeStr24(3599), "00:59:59");
}

TEST_F(FuncObjTest, TextToFloatLimited)
{
    struct Case
    {
        const char* text;
        int n;
        double def, expected;
    };
    // Leading zeros are dropped, down to one, before n digits are kept, and the separator does not
    // count. "0012.3456" with 5 keeps 1, 2, 3, 4, 5, giving 12.345. Text that is not a number, and
    // empty text, give the default.
    const Case cases[] = {
        {"0012.3456", 5, 9, 12.345}, {"  0012,3456 ", 5, 9, 12.345}, // decimal comma counts as separator
        {"123456789", 4, 9, 1234},   {"abc", 5, 7.5, 7.5},
        {"", 5, 7.5, 7.5},           {"0", 5, 7.5, 0}, // a lone zero is kept
        {"000", 5, 7.5, 0},                            // zeros dropped down to one
        {"0.5", 3, 9, 0.5},                            // the zero before the point goes, ".5" stays
    };
    // Point and comma both read as the separator, whichever the program uses.
    const char oldSeparator = DecimalSeparator;
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(TextToFloatLimited(c.text, c.n, c.def), c.expected) << c.text << separator;
    }
    DecimalSeparator = oldSeparator;
}

TEST_F(FuncObjTest, TerminalTagCaptions)
{
    struct Case
    {
        const char* caption;
        int a;
        const char* text;
        bool withNone;
        const char* expected;
    };
    // The number picks the tag: 5 gives "V05" and 1000 gives "V1000", 1001 gives "B", 1003 adds
    // ",D" to the tag already there, 0 leaves the tag empty or "---" with withNone, and -1 leaves
    // it as it is. A non-empty text replaces the tag, or is put in front when the caption has no
    // bracket.
    const Case cases[] = {
        {"[]  Dew point", 5, "", false, "[V05]  Dew point"},
        {"[V05]  Dew point", 1003, "", false, "[V05,D]  Dew point"},
        {"[]  Mean", 0, "", false, "[]  Mean"},
        {"[]  Mean", 0, "", true, "[---]  Mean"},
        {"[]  Mean", -1, "", true, "[]  Mean"},
        {"Mean", 5, "", false, "Mean"}, // no bracket: unchanged
        {"[]  Mean", 1000, "", false, "[V1000]  Mean"},
        {"[]  Mean", 1001, "", false, "[B]  Mean"},
        {"[V05]  Mean", 0, "D 1-2", false, "[D 1-2]  Mean"},
        {"Mean", 0, "D 1-2", false, "[D 1-2] Mean"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddTerminalTagToCaption(c.caption, c.a, c.text, c.withNone), QByteArray(c.expected))
            << c.caption << " " << c.a;
}

TEST_F(FuncObjTest, TerminalTagWritesCurrentNodeCaption)
{
    TTreeNodes tree;
    CurrentFuncNode = tree.Add(nullptr, "[]  Dew point");
    // Both calls work on CurrentFuncNode's caption, so the second tag is added to the first.
    TreeNodeAddTerminalTag(5, "", false);
    TreeNodeAddTerminalTag(1003, "", false);
    EXPECT_EQ(CurrentFuncNode->Text(), "[V05,D]  Dew point");
    TreeNodeSetVirtTerminalList("Mean  [V01]", {0, 3});
    EXPECT_EQ(CurrentFuncNode->Text(), "Mean  [V03]");
}

TEST_F(FuncObjTest, VirtTerminalListCaptions)
{
    struct Case
    {
        const char* caption;
        QVector<int> values;
        const char* expected;
    };
    // Zeros are left out and each remaining value becomes a two-digit "V" tag. Any old bracket
    // after a double blank is replaced, and the caption is trimmed first.
    const Case cases[] = {
        {"Mean  [V01]", {0, 3}, "Mean  [V03]"},
        {"Mean  [V01]", {0}, "Mean  []"},
        {"Mean", {1, 12, 0, 7}, "Mean  [V01,V12,V07]"},
        {"  Total  [V01,V02]  ", {4}, "Total  [V04]"},
        {"[V01]", {2}, "  [V02]"}, // no blank before the bracket: the whole caption goes
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtTerminalListCaption(c.caption, c.values), QByteArray(c.expected)) << c.caption;
}

TEST_F(FuncObjTest, ParamValueTextByKind)
{
    // The offset chooses the language of the yes/no text in printouts; the XML style always writes
    // T or F.
    LanguageOffset = 0;
    EXPECT_EQ(ParamValueText(ParamVariant::fromBool(true), false), "Ja");
    LanguageOffset = 20000;
    EXPECT_EQ(ParamValueText(ParamVariant::fromBool(false), false), "Non");
    LanguageOffset = 10000;
    struct Case
    {
        ParamVariant v;
        bool xml;
        const char* expected;
    };
    const Case cases[] = {
        {ParamVariant::fromBool(true), true, "T"},
        {ParamVariant::fromBool(false), true, "F"},
        {ParamVariant::fromBool(true), false, "Yes"},
        {ParamVariant::fromInt16(-5), false, "-5"},
        {ParamVariant::fromUInt32(4000000000u), true, "4000000000"},
        {ParamVariant::fromDouble(12.5), false, "12.5"},
        {ParamVariant::fromDouble(1.0 / 3), false, "0.333333333333333"},
        {ParamVariant::fromSingle(0.1f), false, "0.1"},
        {ParamVariant::fromDouble(-2.5), true, "-2.5"},
        {ParamVariant::fromDouble(100), false, "100"},
        {ParamVariant::fromDouble(0.00001), false, "0.00001"},
        // Below 0.00001 and from 16 integer digits on the mantissa takes an exponent.
        {ParamVariant::fromDouble(1.5e-7), true, "1.5E-7"},
        {ParamVariant::fromDouble(1e20), false, "1E20"},
        {ParamVariant::fromDouble(123456789012345678.0), false, "1.23456789012346E17"},
        {ParamVariant::fromDouble(999999999999999.0), false, "999999999999999"},
        // A single shows the digits that give it back, in the same format.
        {ParamVariant::fromSingle(16777216.0f), false, "16777216"},
        {ParamVariant::fromSingle(-1234.5678f), false, "-1234.5677"},
        {ParamVariant::fromSingle(3e-7f), true, "3E-7"},
        {ParamVariant::fromDateTime(45322 + 13.0 / 24 + 5.0 / 1440), true, "2024-01-31T13:05:00"},
        {ParamVariant::fromString("a<b"), true, "a<b"},
        {ParamVariant(), false, ""},
        {ParamVariant::fromArray(ParamVariant::Type::Int32, {ParamVariant::fromInt32(1)}), false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamValueText(c.v, c.xml), QByteArray(c.expected)) << c.expected;

    // Numbers follow the program's number format in both styles.
    const char oldSeparator = DecimalSeparator;
    // The separator applies to singles and doubles, and to the exponent form as well.
    DecimalSeparator = ',';
    EXPECT_EQ(ParamValueText(ParamVariant::fromDouble(12.5), false), "12,5");
    EXPECT_EQ(ParamValueText(ParamVariant::fromSingle(0.25f), true), "0,25");
    EXPECT_EQ(ParamValueText(ParamVariant::fromDouble(2.5e-9), true), "2,5E-9");
    DecimalSeparator = oldSeparator;
}

TEST_F(FuncObjTest, PrintLinePutsValueInColumn51)
{
    QByteArray s;
    // The second argument is the mode and the fourth the indent level. The printout shows the
    // first of the two values, and the XML line shows the second.
    ParamPrintLine(s, 0, "UNIT", 2, "m", "m", "Unit");
    // Two blanks per level before the label.
    EXPECT_EQ(s, "    Unit: " + QByteArray(40, ' ') + "m\r\n");
    // Level 2 gives four blanks; "    Unit: " is 10 characters, and 40 blanks more put the value
    // at index 50, the 51st column.
    EXPECT_EQ(s.indexOf('m'), 50);

    // A label longer than the column pushes the value right.
    s.clear();
    ParamPrintLine(s, 1, "", 1, 7, 7, QByteArray(60, 'x'));
    // When the label passes the column, the value follows ": " with no padding.
    EXPECT_EQ(s, "  " + QByteArray(60, 'x') + ": 7\r\n");

    // A header line without label and value is blank up to the column.
    s.clear();
    ParamPrintLine(s, 1, "", 0, "", "", "");
    EXPECT_EQ(s, QByteArray(50, ' ') + "\r\n");

    // Numbers are language text ids.
    TLangTable texts;
    texts.SetTexts(849, "Nur positiv", "Only positive");
    TLangTableOverride useTexts(texts);
    s.clear();
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(false), ParamVariant(), 849);
    // Four blanks plus "Only positive: " make 19 characters, and 31 blanks reach index 50. Text id
    // 849 supplies the label, and false prints as "No".
    EXPECT_EQ(s, "    Only positive: " + QByteArray(31, ' ') + "No\r\n");

    // Mode 2 lines exist only in the XML; unknown modes write nothing.
    s.clear();
    ParamPrintLine(s, 2, "X", 2, 1, 1, "Unit");
    ParamPrintLine(s, 3, "X", 2, 1, 1, "Unit");
    ParamPrintLine(s, -1, "X", 2, 1, 1, "Unit");
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(FuncObjTest, XmlLineClosesWithTagNameOnly)
{
    XMLPrintMode = true;
    QByteArray s;
    ParamPrintLine(s, 0, "EXCHANGEID type=\"STORAGE\"", 2, "x", "0815", "Unit");
    // The attributes appear only in the opening tag; the closing tag uses the name up to the first
    // blank.
    EXPECT_EQ(s, " <EXCHANGEID type=\"STORAGE\">0815</EXCHANGEID>\r\n");
    s.clear();
    XMLPrintNested = true;
    // With XMLPrintNested, mode 2 lines are written, with two blanks of indent, while mode 1 lines
    // are left out of the XML.
    ParamPrintLine(s, 2, "POSITIVE", 2, 0, ParamVariant::fromBool(true), "");
    EXPECT_EQ(s, "  <POSITIVE>T</POSITIVE>\r\n");
    s.clear();
    ParamPrintLine(s, 1, "POSITIVE", 2, 0, ParamVariant::fromBool(true), "");
    EXPECT_TRUE(s.isEmpty()); // printout-only line
}

// Names come from the user and from files: markup in them stays text, and a
// line break stays inside its element's line.
TEST_F(FuncObjTest, XmlLineEscapesItsValue)
{
    XMLPrintMode = true;
    QByteArray s;
    ParamPrintLine(s, 0, "SENSORNAME", 2, "x", "A&B <1> \"q\"\r\nC", "Name");
    // '&', '<' and '>' become entities and CR and LF become character references, while the quotes
    // stay as they are.
    EXPECT_EQ(s, " <SENSORNAME>A&amp;B &lt;1&gt; \"q\"&#13;&#10;C</SENSORNAME>\r\n");
    // The printout keeps the text as it is.
    XMLPrintMode = false;
    s.clear();
    ParamPrintLine(s, 0, "SENSORNAME", 0, "A&B", "A&B", "Name");
    EXPECT_TRUE(s.endsWith("A&B\r\n"));
}

// A bare TFuncObj has no type and instance 1; CheckErrorListIdx -1 serves as the "no error entry"
// value that Clone also sets.
TEST_F(FuncObjTest, BaseOperations)
{
    TFuncObj f;
    EXPECT_EQ(f.CheckErrorListIdx, -1);
    EXPECT_EQ(f.Instanz, 1);
    EXPECT_EQ(f.TypNr, 0);
    EXPECT_EQ(f.XMLPrintParams({}), QByteArray());

    f.InputInfo[3] = "x";
    f.OutputInfo[8] = "y";
    // SetInterfaceInfo on the base block clears every input and output info text, whatever index
    // it is at.
    f.SetInterfaceInfo();
    EXPECT_TRUE(f.InputInfo[3].isEmpty());
    EXPECT_TRUE(f.OutputInfo[8].isEmpty());

    TTemplateFunc tmpl;
    tmpl.WrStr = "old";
    TemplateFuncObj = &tmpl;
    f.WriteTemplate();
    EXPECT_TRUE(tmpl.WrStr.isEmpty());
    TemplateFuncObj = nullptr;

    TQueuedDialogService dialogs;
    f.TypText = "Mean";
    // The base ReadTemplate has nothing to read and shows a message that uses TypText.
    f.ReadTemplate();
    EXPECT_EQ(dialogs.PlainMessages, QStringList{"Mean: Not implemented (yet)!"});
}

TEST_F(FuncObjTest, CloneCopiesContractFieldsOnly)
{
    TTestSensor s;
    s.TypText = "Sensor";
    s.HelpCtx = 42;
    s.TaskID = 2;
    s.Instanz = 3;
    s.IndexNr = 4;
    s.CheckErrorListIdx = 7;
    s.InputInfo[1] = "A x";
    s.Klemme = 9;
    s.ImageNr = 5;
    s.Extra = 11;
    // Clone leaves the copy in the source's CloneObj, from which it is moved out here.
    s.Clone();
    std::unique_ptr<TFuncObj> c = std::move(s.CloneObj);
    ASSERT_TRUE(c);
    auto* cs = dynamic_cast<TTestSensor*>(c.get());
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->TypNr, 145);
    EXPECT_EQ(cs->TypText, "Sensor");
    EXPECT_EQ(cs->HelpCtx, 42);
    EXPECT_EQ(cs->TaskID, 2);
    EXPECT_EQ(cs->Instanz, 3);
    EXPECT_EQ(cs->IndexNr, 4);
    EXPECT_EQ(cs->Klemme, 9);
    EXPECT_EQ(cs->ImageNr, 5);
    EXPECT_EQ(cs->Extra, 11);
    // The copy gets the type, texts, instance, index, terminal and image, but not the error list
    // index (reset to -1) or the interface info texts.
    EXPECT_EQ(cs->CheckErrorListIdx, -1);
    EXPECT_TRUE(cs->InputInfo[1].isEmpty());
}

TEST_F(FuncObjTest, SensorCaptionAndInterfaceInfo)
{
    TTreeNodes tree;
    auto virt = std::make_unique<TTestSensor>();
    virt->Klemme = 7;
    TTestSensor* v = virt.get();
    CurrentFuncNode = tree.AddObject(nullptr, "x", std::move(virt));
    v->ReDispParams();
    // Klemme 7 on the type 145 sensor becomes a "V07" tag in front of the caption.
    EXPECT_EQ(CurrentFuncNode->Text(), "[V07]  Virtual Sensor");

    auto plain = std::make_unique<TSensorFunc>();
    plain->TypNr = 52;
    plain->TypText = "4-20mA";
    plain->Klemme = 8;
    TSensorFunc* p = plain.get();
    CurrentFuncNode = tree.AddObject(nullptr, "y", std::move(plain));
    p->ReDispParams();
    EXPECT_EQ(CurrentFuncNode->Text(), "[J]  4-20mA");

    DeviceType28Flag = true; // the block adds its own terminal tag on the newer families
    CurrentFuncNode->SetText("unchanged");
    // With DeviceType28Flag set, ReDispParams leaves the caption alone.
    p->ReDispParams();
    EXPECT_EQ(CurrentFuncNode->Text(), "unchanged");

    TLangTable texts;
    texts.SetTexts(5739, "Klemmleiste", "Terminal block");
    TLangTableOverride useTexts(texts);
    p->SetInterfaceInfo();
    // Input 1 combines the terminal letter with language text 5739.
    EXPECT_EQ(p->InputInfo[1], "J Terminal block");
    EXPECT_EQ(p->GetImageNr(), -1);
}

TEST_F(FuncObjTest, ParameterHandover)
{
    RecordingWriter w;
    TTestSensor s;
    s.Klemme = 12;
    s.WriteParams(w);
    ASSERT_EQ(w.recs.size(), 2u);
    EXPECT_EQ(w.recs[0].nr, 2);
    EXPECT_EQ(w.recs[0].type, 4);
    EXPECT_EQ(w.recs[0].v, ParamVariant::fromInt32(12));
    EXPECT_EQ(w.recs[1].v.type(), ParamVariant::Type::String);

    TTestSensor r;
    TReadParam p;
    p.Nr = 2;
    // A UInt16 value is read through toInt32, so the width of the stored type does not matter to
    // the block.
    p.Value = ParamVariant::fromUInt16(33);
    r.ReadParams(p);
    EXPECT_EQ(r.Klemme, 33);
    p.Nr = 99; // numbers a block does not use are ignored
    p.Value = ParamVariant::fromString("junk");
    r.ReadParams(p);
    EXPECT_EQ(r.Klemme, 33);
}
