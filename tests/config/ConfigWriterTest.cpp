#include "config/ConfigWriter.h"
#include "ConfigFileTestState.h"
#include "ConfigTestDriver.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/ConfigReader.h"
#include "config/CoreFuncFactory.h"
#include "config/CoreProcessingFuncs.h"
#include "config/DocumentServices.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/PlaceholderFunc.h"
#include "config/SatVolumeCheck.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "support/ConfigBinEntries.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

using cfgtest::kept;
using cfgtest::SelectFamily;

// The value goes through uint16_t, so for example 70000 would wrap to 4464.
ParamVariant u16(int v)
{
    return ParamVariant::fromUInt16(uint16_t(v));
}

ParamVariant u32(uint32_t v)
{
    return ParamVariant::fromUInt32(v);
}

// The main window as the writer sees it: the tree, the change flags, and a
// plausibility check that reports what the test scripts.
class TestHost final : public TConfigWriterHost
{
public:
    TTreeNodes Tree;
    // Both change flags start true, so the first write in a test is never skipped as up to date.
    bool BrixConfigChanged = true;
    bool BrixParamsChanged = true;
    // Starts false; the writer sets it through CnfBinFileIsOK() when a file is accepted, and the
    // tests read it back.
    bool BrixCnfBinFileIsOK = false;

    // Returned as the check's result text; the table test shows that non-empty text reaches the
    // user in a dialog.
    QByteArray CheckText;
    // Each entry becomes a finding in PCheckErrorLst on every check run.
    QList<QByteArray> CheckLines;
    int CheckRuns = 0;
    // Raised and lowered by SetBusyCursor; expectSettled requires it to be back at 0 after a
    // write.
    int BusyDepth = 0;
    bool OnlyShow = false;
    bool MarksOn = false;
    int Beeps = 0;
    TTreeNode* LastSelected = nullptr;

    TTreeNodes& ConfigTree() override { return Tree; }
    bool ConfigChanged() const override { return BrixConfigChanged; }
    bool ParamsChanged() const override { return BrixParamsChanged; }
    bool& CnfBinFileIsOK() override { return BrixCnfBinFileIsOK; }
    // Counts up or down instead of storing a bool, so unbalanced on/off calls show up as a
    // non-zero depth.
    void SetBusyCursor(bool on) override { BusyDepth += on ? 1 : -1; }
    void SetTreeOnlyShow(bool on) override { OnlyShow = on; }
    void SelectNode(TTreeNode* node) override
    {
        LastSelected = node;
        Tree.SetSelected(node);
    }
    void ShowSelectedNodeExpanded() override {}
    void Beep() override { ++Beeps; }
    void ProcessMessages() override {}
    void CheckConfiguration(QByteArray& ResultText) override
    {
        // Counts runs so tests can tell whether a write checked at all.
        ++CheckRuns;
        // Rebuilds the list on every run, so findings from an earlier run never accumulate.
        PCheckErrorLst.Clear();
        for (const QByteArray& l : CheckLines)
            PCheckErrorLst.Add(l);
        ResultText = CheckText;
    }
    void ShowCheckErrorMarks(bool on) override
    {
        MarksOn = on;
        // Turning the marks off also empties the findings, which is why a refused configuration
        // must leave them on.
        if (!on)
            PCheckErrorLst.Clear();
    }
    void CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText,
                           TTreeNode*) override
    {
        // Uses the same layout as line(): severity and "-1", each right-justified to 10
        // characters, then name, '$' and text.
        PCheckErrorLst.Add(QByteArray::number(pctTyp).rightJustified(10) +
                           QByteArray("-1").rightJustified(10) + CompName + "$" + ErrText);
    }
};

// A finding line in the layout the writer parses. Example: severity 2 gives nine spaces and "2",
// eight spaces and "-1", then "Comp$finding".
QByteArray line(int severity, const QByteArray& text)
{
    return QByteArray::number(severity).rightJustified(10) + QByteArray("-1").rightJustified(10) + "Comp$" +
           text;
}

// Trees of stand-in blocks in the shape the reader gives them.
class WriterBuilder
{
public:
    explicit WriterBuilder(TTreeNodes& t) : t_(t) {}

    // Creates the block through the factory and sets its task; only placeholder blocks take the
    // kept parameters. A null parent adds a top-level node, otherwise a child node. The caption is
    // copied before the object is moved into the tree.
    TTreeNode* add(TTreeNode* parent, int typNr, int task, TKeptParams params = {}, int arg = 1)
    {
        auto obj = CreateFuncObj(typNr, false, arg);
        obj->TaskID = task;
        if (auto* p = dynamic_cast<TPlaceholderFunc*>(obj.get()))
            p->Params = params;
        const QByteArray caption = obj->TypText;
        return parent ? t_.AddChildObject(parent, caption, std::move(obj))
                      : t_.AddObject(nullptr, caption, std::move(obj));
    }

    // Builds a family's station layout: type 25 gets two serial ports, 27 gets one, and any other
    // family gets one list node per IPListerKinds entry (kept in lists by kind) plus a type 229
    // block. Every family gets station block 1, the alarm block and block 11.
    void station(int dt)
    {
        add(nullptr, 1, 0, {kept(2, 10, ParamVariant::fromString("Station"))});
        if (dt == 25) {
            add(nullptr, 2, 9, {kept(2, 3, u16(5))}, 1);
            add(nullptr, 2, 9, {kept(2, 3, u16(6))}, 2);
        } else if (dt == 27) {
            add(nullptr, 2, 9, {kept(2, 3, u16(5))}, 1);
        } else {
            for (int kind : IPListerKinds)
                lists[kind] = add(nullptr, 0, 0, {}, kind);
            add(nullptr, 229, 12, {kept(2, 4, ParamVariant(1))});
        }
        // Registering before the alarm block is created makes the factory return a TKeptAlarmFunc;
        // with another block the cast below would give null.
        cfgtest::RegisterKeptAlarmFunc();
        alarm = dynamic_cast<cfgtest::TKeptAlarmFunc*>(add(nullptr, 3, 9)->Data());
        add(nullptr, 11, 0, {kept(2, 4, ParamVariant(1))});
    }

    // A channel (type 16) whose number is parameter 2 and whose decimals are parameter 6.
    TTreeNode* channel(const QByteArray& nr, int decimals = 2)
    {
        return add(nullptr, 16, 0, {kept(2, 10, ParamVariant::fromString(nr)), kept(6, 3, u16(decimals))});
    }

    // Filled only for stations of family 28; satellite() adds its block under lists[14].
    std::map<int, TTreeNode*> lists;
    cfgtest::TKeptAlarmFunc* alarm = nullptr;

private:
    TTreeNodes& t_;
};

// Puts a new sub-function into the slot for funcNr and port inst, replacing any earlier one, with
// the given task and kept parameters. The slot must exist and the factory must return a
// TPlaceholderFunc for this number.
TFuncObj* makeSub(int funcNr, int inst, int task, TKeptParams params)
{
    std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(funcNr, inst);
    *slot = CreateFuncObj(funcNr, true, inst);
    (*slot)->Instanz = inst;
    (*slot)->TaskID = task;
    dynamic_cast<TPlaceholderFunc*>(slot->get())->Params = params;
    return slot->get();
}

class ConfigWriterTest : public ::testing::Test
{
protected:
    // Fixes the decimal separator so numbers in dialog texts compare exactly, and fixes the clock
    // so the header times are reproducible.
    void SetUp() override
    {
        DecimalSeparator = '.';
        writer.FilePath = dir.file("BRIXCNF.BIN");
        writer.ProgVersion = "3.16.5";
        writer.NowUtcMSecs = [] { return qint64(1700000000000); };
    }
    // Clears the tree so its blocks are released before the next test builds its own.
    void TearDown() override { host.Tree.Clear(); }
    QByteArray file() const { return dir.read("BRIXCNF.BIN"); }
    bool fileExists() const { return QFile::exists(writer.FilePath); }
    // The window state every write leaves behind.
    void expectSettled() const
    {
        EXPECT_EQ(host.BusyDepth, 0);
        EXPECT_FALSE(host.OnlyShow);
    }

    TQueuedDialogService noDialogs; // any dialog a test does not expect fails it
    TestTempDir dir;
    TestHost host;
    TConfiguration config;
    // Declared after config and host, so both exist when the writer is built from them.
    TConfigWriter writer{config, host};
};

} // namespace

// What the check reports decides per family whether the file is written.
TEST_F(ConfigWriterTest, FindingsAndTheUsersDecisions)
{
    // One scripted run: the family, the check text, the finding severities, service mode, the skip
    // argument, the queued answers, whether a file results, and the expected dialog texts.
    struct Case
    {
        const char* name;
        int family;
        QByteArray text;
        QList<int> severities;
        bool service;
        bool skip;
        QList<int> answers;
        bool written;
        QStringList shown; // texts of the dialogs, in order (prefixes)
    };
    const QString errors = LangText(6922) + " " + LangText(6923);
    const QString question = LangText(6924) + "\r\n" + LangText(6925);
    const QString notice = "There are ERRORS, but Service Mode (still) doesn't block!";
    // The table shows the rules. On family 28 severity 1 refuses even when skip is set; severity 2
    // or 3 asks unless skip is set, and only No writes; service mode turns severity 1 into a
    // notice and then still asks. Families 25 and 27 ignore the findings but show non-empty check
    // text with one line break instead of two.
    const std::vector<Case> cases = {
        {"clean korvo", 28, "", {}, false, false, {}, true, {}},
        {"error refuses", 28, "", {2, 1}, false, false, {mrOk}, false, {errors}},
        {"error refuses even without the question", 28, "", {1}, false, true, {mrOk}, false, {errors}},
        {"warning, yes = correct now", 28, "", {2, 3}, false, false, {mrYes}, false, {question}},
        {"warning, cancel", 28, "", {3}, false, false, {mrCancel}, false, {question}},
        {"warning, no = write", 28, "", {2}, false, false, {mrNo}, true, {question}},
        {"warning skipped", 28, "", {2, 3}, false, true, {}, true, {}},
        {"service mode lets errors pass",
         28,
         "",
         {1, 2},
         true,
         false,
         {mrOk, mrNo},
         true,
         {notice, question}},
        {"service mode still asks on warnings",
         28,
         "",
         {1},
         true,
         false,
         {mrOk, mrYes},
         false,
         {notice, question}},
        {"check text on korvo",
         28,
         "Bad",
         {},
         false,
         false,
         {mrCancel},
         false,
         {LangText(6400) + "\r\n\r\nBad"}},
        {"check text on brixomat",
         25,
         "Bad",
         {},
         true,
         false,
         {mrCancel},
         false,
         {LangText(6400) + "\r\nBad"}},
        {"check text on zelvane",
         27,
         "Bad",
         {},
         false,
         false,
         {mrCancel},
         false,
         {LangText(6400) + "\r\nBad"}},
        {"check text in the code page of the texts",
         27,
         "L\x92interface",
         {},
         false,
         false,
         {mrCancel},
         false,
         {LangText(6400) + QString::fromUtf8("\r\nL\u2019interface")}},
        {"list ignored on brixomat", 25, "", {1}, false, false, {}, true, {}},
        {"list ignored on zelvane", 27, "", {1, 2}, false, false, {}, true, {}},
    };
    // Each case resets the tree, the sub-functions, any old file and the program state, so no case
    // depends on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Tree.Clear();
        FreeSysKomSubFuncs();
        QFile::remove(writer.FilePath);
        ResetProgramState();
        LanguageOffset = 10000;
        SelectFamily(c.family);
        ServiceMode = c.service;
        WriterBuilder b(host.Tree);
        b.station(c.family);
        host.CheckText = c.text;
        host.CheckLines.clear();
        for (int s : c.severities)
            host.CheckLines << line(s, "finding");
        // A fresh queue for each case holds exactly this case's answers in order.
        TQueuedDialogService dialogs;
        for (int a : c.answers)
            dialogs.MessageAnswers.enqueue(a);

        EXPECT_EQ(writer.WriteConfigBin(c.skip), c.written);
        EXPECT_EQ(fileExists(), c.written);
        EXPECT_EQ(host.BrixCnfBinFileIsOK, c.written);
        // Asserts the count before indexing, so a missing dialog stops the case instead of reading
        // past the end.
        ASSERT_EQ(dialogs.Messages.size(), c.shown.size());
        for (int i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(dialogs.Messages[i].Text.toStdString(), c.shown[i].toStdString());
        expectSettled();
        // A refused Korvo configuration keeps its marks for the user.
        if (c.family == 28 && !c.severities.isEmpty()) {
            EXPECT_EQ(host.MarksOn, !c.written);
        }
    }
}

TEST_F(ConfigWriterTest, UnchangedConfigurationIsNotWrittenAgain)
{
    SelectFamily(27);
    WriterBuilder b(host.Tree);
    b.station(27);
    // The first write runs the check once, and its success sets the OK flag that the next step
    // relies on.
    ASSERT_TRUE(writer.WriteConfigBin(false));
    EXPECT_EQ(host.CheckRuns, 1);

    // With both change flags cleared and the OK flag still set, the existing file counts as up to
    // date.
    host.BrixConfigChanged = host.BrixParamsChanged = false;
    // A marker file takes the place of the real one, so any rewrite would be visible.
    ASSERT_TRUE(dir.write("BRIXCNF.BIN", "marker"));
    EXPECT_TRUE(writer.WriteConfigBin(false));
    EXPECT_EQ(host.CheckRuns, 1) << "no check for an up-to-date file";
    EXPECT_EQ(file(), "marker") << "the file is not touched";

    // A missing file, a parameter change or a refused file is written again.
    for (int step = 0; step < 3; ++step) {
        if (step == 0)
            QFile::remove(writer.FilePath);
        if (step == 1)
            host.BrixParamsChanged = true;
        if (step == 2) {
            host.BrixParamsChanged = false;
            host.BrixCnfBinFileIsOK = false;
        }
        EXPECT_TRUE(writer.WriteConfigBin(false));
        // Each step runs the check once more, giving 2, 3 and 4 runs.
        EXPECT_EQ(host.CheckRuns, 2 + step);
        // A regenerated file starts with the bytes FF FF, unlike the marker.
        EXPECT_TRUE(file().startsWith("\xFF\xFF"));
    }
}

TEST_F(ConfigWriterTest, EmptyTreeBeepsAndWritesNothing)
{
    // An old file exists so that its removal can be observed.
    ASSERT_TRUE(dir.write("BRIXCNF.BIN", "old"));
    EXPECT_FALSE(writer.WriteConfigBin(false));
    EXPECT_EQ(host.Beeps, 1);
    EXPECT_FALSE(fileExists()) << "the old file is gone before anything else happens";
    EXPECT_EQ(host.CheckRuns, 0);
    expectSettled();
}

// Written, read back and written again: the same file but for the header times.
TEST_F(ConfigWriterTest, ReadBackAndWrittenAgainGivesTheSameFile)
{
    // Variants 0 and 1 use type 25, with variant 1 selecting the extra flag that enables the
    // second port; variant 2 uses type 27 and variant 3 uses type 28.
    for (int variant = 0; variant < 4; ++variant) {
        const int dt = variant == 0 || variant == 1 ? 25 : (variant == 2 ? 27 : 28);
        SCOPED_TRACE(variant);
        host.Tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        SelectFamily(dt, variant == 1);
        WriterBuilder b(host.Tree);
        b.station(dt);
        b.alarm->Adressen = {{9, {kept(2, 20, ParamVariant::fromString("Meier"))}},
                             {dt == 25 ? 11 : 9, {kept(2, 20, ParamVariant::fromString("Zentrale"))}}};
        b.alarm->Gruppen = {{9,
                             {kept(2, 20, ParamVariant::fromString("Alle")),
                              kept(3, 20, ParamVariant::fromString("\x01\x02"))}}};
        // Sub-functions and X.31 records exist only where serial ports do; family 28 gets list
        // children instead.
        if (dt != 28) {
            makeSub(6, 1, 9, {kept(2, 3, u16(1)), kept(13, 3, u16(7))});
            makeSub(8, 1, 9, {kept(2, 20, ParamVariant::fromString("+4912345"))});
            STTX31AddRufNrCom1.append(
                STTX31AddRufNrRec{.InstanzNr = 3, .ComNr = 1, .RufNr = "111", .ChanToSend = "0001"});
            makeSub(15, 1, 9, {kept(5, 3, u16(0))});
            if (variant == 1) {
                makeSub(7, 2, 11, {kept(2, 2, ParamVariant::fromInt16(-3))});
                STTX31AddRufNrCom2.append(STTX31AddRufNrRec{.InstanzNr = 4, .ComNr = 2, .CycleStd = 600});
            }
        } else {
            b.add(b.lists[226], 226, 7, {kept(2, 10, ParamVariant::fromString("ETH"))});
            b.add(b.lists[14], 14, 8, {kept(2, 10, ParamVariant::fromString("Transfer"))});
            b.add(b.lists[14], 8, 8, {kept(2, 10, ParamVariant::fromString("SMS"))});
        }
        TTreeNode* k1 = b.channel("0001");
        b.add(k1, 32, 1, {kept(2, 5, u32(900))});
        b.add(k1, 161, 3, {kept(2, 6, ParamVariant::fromSingle(0.5f))});
        b.add(k1, 128, 3, {kept(2, 3, u16(1))});
        TTreeNode* k2 = b.channel("0002");
        b.add(k2, 32, 1, {kept(2, 5, u32(60))});
        b.add(k2, 163, 3, {kept(2, 5, u32(3600))});

        // The channels mix a cycle block, two other modules and a storage block, so the links,
        // parameter 1 and module order are all covered by the byte comparison.
        ASSERT_TRUE(writer.WriteConfigBin(false));
        const QByteArray first = file();

        host.Tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        // Reading rebuilds the tree, the sub-function slots and the X.31 lists from the bytes,
        // which is why all three were cleared first.
        ASSERT_TRUE(ReadConfigBinData(host.Tree, first, false).ok);
        // A different clock, so the header times must change while the rest stays equal.
        writer.NowUtcMSecs = [] { return qint64(1800000000000); };
        ASSERT_TRUE(writer.WriteConfigBin(false));
        const QByteArray second = file();
        writer.NowUtcMSecs = [] { return qint64(1700000000000); };

        // Bytes 2 to 9 differ with the clock; everything from byte 10 on must match.
        ASSERT_EQ(first.size(), second.size());
        EXPECT_NE(first.mid(2, 8), second.mid(2, 8)) << "times renewed";
        EXPECT_EQ(first.mid(10).toHex().toStdString(), second.mid(10).toHex().toStdString());
    }
}

TEST_F(ConfigWriterTest, TwoHundredFiftyFifthInstanceIsRefused)
{
    SelectFamily(28);
    WriterBuilder b(host.Tree);
    b.station(28);
    // Adds 254 channels, numbered 0001 to 0254, to get instances 1 to 254.
    for (int i = 0; i < 254; ++i)
        b.channel(QByteArray::number(i + 1).rightJustified(4, '0'));
    {
        TQueuedDialogService dialogs;
        EXPECT_TRUE(writer.WriteConfigBin(false)) << "254 of one type fit";
        // The last node is the 254th channel, so the limit itself is still accepted.
        EXPECT_EQ(host.Tree.Item(host.Tree.Count() - 1)->Data()->Instanz, 254);
    }
    // The 255th instance of type 16 is one too many, and the writer refuses it.
    TTreeNode* last = b.channel("0255");
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrCancel);
    EXPECT_FALSE(writer.WriteConfigBin(false));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text.toStdString(), "Error! Too many function instances! ($10)");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbCancel);
    EXPECT_FALSE(fileExists());
    // The node that went over the limit is selected for the user.
    EXPECT_EQ(host.LastSelected, last);
    expectSettled();
}

TEST_F(ConfigWriterTest, LinksAndParameterOneAlongTheTree)
{
    for (int dt : {25, 27, 28}) {
        SCOPED_TRACE(dt);
        host.Tree.Clear();
        SelectFamily(dt);
        WriterBuilder b(host.Tree);
        b.station(dt);
        TTreeNode* k1 = b.channel("0001");
        b.add(k1, 32, 1);
        b.add(k1, 128, 3);
        TTreeNode* k2 = b.channel("0002");
        b.add(k2, 32, 1);
        ASSERT_TRUE(writer.WriteConfigBin(false));
        const auto es = entries(file());

        const Entry* chan1 = findEntry(es, 16, 1, 1);
        const Entry* chan2 = findEntry(es, 16, 2, 1);
        ASSERT_TRUE(chan1 && chan2);
        // Parameter 1 of a channel is 1, even for the second channel.
        EXPECT_EQ(chan2->value.toInt32(), 1);
        if (dt == 28) {
            ASSERT_TRUE(chan1->hasLink) << "a Korvo channel links to its first block";
            EXPECT_EQ(chan1->link.Next.FuncNr, 32);
            EXPECT_EQ(chan1->link.Next.TaskID, 1);
        } else {
            EXPECT_FALSE(chan1->hasLink);
        }
        const Entry* cycle1 = findEntry(es, 32, 1, 1);
        ASSERT_TRUE(cycle1 && cycle1->hasLink);
        EXPECT_EQ(cycle1->value.toInt32(), 1) << "parameter 1 of a module is its channel's instance";
        EXPECT_EQ(cycle1->link.Self.FuncNr, 32);
        EXPECT_EQ(cycle1->link.Next.FuncNr, 128) << "followed by a block of its channel";
        EXPECT_EQ(cycle1->link.Next.TaskID, 3);
        const Entry* store = findEntry(es, 128, 1, 1);
        ASSERT_TRUE(store && store->hasLink);
        // Channel 1's last module is followed by channel 2, and that link leaves Next empty
        // (function 0).
        EXPECT_EQ(store->link.Next.FuncNr, 0) << "followed by a channel";
        // The module under channel 2 carries that channel's instance, 2, as parameter 1.
        EXPECT_EQ(findEntry(es, 32, 2, 1)->value.toInt32(), 2);

        // Station-level blocks: a link only where the family has one.
        const Entry* port = findEntry(es, 2, 1, 1);
        if (dt == 28) {
            EXPECT_EQ(port, nullptr);
        } else {
            ASSERT_NE(port, nullptr);
            EXPECT_EQ(port->hasLink, dt == 27);
        }
        EXPECT_FALSE(findEntry(es, 1, 1, 1)->hasLink);
        if (dt == 28) {
            EXPECT_TRUE(findEntry(es, 229, 1, 1)->hasLink);
        }
        for (const Entry& e : es)
            EXPECT_NE(e.funcNr, 0) << "list nodes are never stored";
    }
}

TEST_F(ConfigWriterTest, APlcTransmissionMarksThePlcOption)
{
    SelectFamily(28);
    WriterBuilder b(host.Tree);
    b.station(28);
    bool satellite = false;
    bool numbered = false;
    ASSERT_FALSE(writer.EncodeConfigBin(satellite, numbered).isEmpty());
    EXPECT_EQ(writer.KX1kOptionsUsed, 0);
    // A type 230 block at station level sets the option value 2; deleting it and encoding again
    // shows the value is not carried over.
    TTreeNode* plc = b.add(nullptr, 230, 9);
    ASSERT_FALSE(writer.EncodeConfigBin(satellite, numbered).isEmpty());
    EXPECT_EQ(writer.KX1kOptionsUsed, 2);
    host.Tree.Delete(plc);
    ASSERT_FALSE(writer.EncodeConfigBin(satellite, numbered).isEmpty());
    EXPECT_EQ(writer.KX1kOptionsUsed, 0) << "each write starts afresh";
}

TEST_F(ConfigWriterTest, SerialPortsWithTheirSubFunctionsAndAlarmRecords)
{
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        host.Tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        SelectFamily(25, second);
        WriterBuilder b(host.Tree);
        b.station(25);
        b.alarm->Adressen = {{9, {kept(2, 20, ParamVariant::fromString("a"))}},
                             {11, {kept(2, 20, ParamVariant::fromString("b"))}}};
        b.alarm->Gruppen = {{9, {kept(2, 20, ParamVariant::fromString("g"))}}};
        // Sub-function 8 on COM1 takes instance 1; the X.31 records then continue at 3.
        makeSub(8, 1, 9, {});
        // Two COM1 records and one COM2 record, the last with a call number, test both the shared
        // counter and the record contents.
        STTX31AddRufNrCom1.append(STTX31AddRufNrRec{.ComNr = 1});
        STTX31AddRufNrCom1.append(STTX31AddRufNrRec{.ComNr = 1});
        STTX31AddRufNrCom2.append(STTX31AddRufNrRec{.ComNr = 2, .RufNr = "222"});
        makeSub(9, 2, 9, {});
        // The keeping GPRS creator, so that the copy parameters can be set and written.
        RegisterFuncCreator(15, true, [](int) { return std::make_unique<cfgtest::TKeptGPRSFunc>(); });
        auto* g = dynamic_cast<cfgtest::TKeptGPRSFunc*>(makeSub(15, 2, 9, {}));
        g->Params34 = {kept(16, 20, ParamVariant::fromString("backup"))};
        // A redundant-server count above 0 on the COM2 port enables the second GPRS copy.
        dynamic_cast<TSysKomPort*>(SuchNodeTyp(host.Tree, 2, 2)->Data())->STTGPRSFTP2RedundantSrv = 2;
        ASSERT_TRUE(writer.WriteConfigBin(false));
        const auto es = entries(file());

        EXPECT_EQ(findEntry(es, 2, 2, 1) != nullptr, second) << "COM2 only on the second Brixomat";
        std::vector<int> order;
        for (const Entry& e : es)
            if (e.paramNr == 1 && (e.funcNr == 8 || e.funcNr == 9 || e.funcNr == 15))
                order.push_back(e.funcNr * 100 + e.instNr);
        // COM1 gives sub 8.1 and records 3 and 4. With COM2 come record 5, sub 9.2, GPRS 15.2 and
        // its copy 15.4 (instance 2 + 2).
        const std::vector<int> expected =
            second ? std::vector<int>{801, 803, 804, 805, 902, 1502, 1504} : std::vector<int>{801, 803, 804};
        EXPECT_EQ(order, expected);
        if (second) {
            EXPECT_EQ(findEntry(es, 8, 5, 1)->link.Self.TaskID, 9);
            EXPECT_EQ(findEntry(es, 9, 2, 1)->link.Self.TaskID, 11) << "COM2 runs in task 11";
            EXPECT_EQ(findEntry(es, 15, 4, 1)->link.Self.InstNr, 4);
            // Strings are stored with their terminating zero, so "backup" takes 7 bytes.
            EXPECT_EQ(findEntry(es, 15, 4, 16)->value.toString(), QByteArray("backup\0", 7));
            // Parameter 2 of an X.31 record is the number of its port.
            EXPECT_EQ(findEntry(es, 8, 5, 2)->value.toInt32(), 2) << "the record names its port";
            EXPECT_EQ(findEntry(es, 8, 5, 4)->value.toString(), QByteArray("222\0", 4));
        }
        EXPECT_EQ(findEntry(es, 3, 1, 1)->link.Self.TaskID, 9);
        EXPECT_EQ(findEntry(es, 3, 2, 1)->link.Self.TaskID, 11);
        EXPECT_EQ(findEntry(es, 4, 1, 1)->link.Self.TaskID, 9);
        EXPECT_EQ(findEntry(es, 3, 1, 2)->value.toString(), QByteArray("a\0", 2));
    }
}

// The display block encodes the Korvo's manual-input flags, and it comes
// before the channels: after the reset the writer gathers them from the
// instantaneous-value blocks first.
TEST_F(ConfigWriterTest, KorvoGathersTheDisplayFlagsBeforeEncoding)
{
    // Writes the two global flags as parameters 3 and 4, so the file shows their values at the
    // moment of encoding.
    class FlagDisplay : public TFuncObj
    {
    public:
        FlagDisplay() { TypNr = TypDisplay; }
        void WriteParams(TParamSink& out) override
        {
            out.WriteParam(3, 3, ParamVariant::fromUInt16(uint16_t(SysDispHandwert)));
            out.WriteParam(4, 3, ParamVariant::fromUInt16(uint16_t(SysDispHandwertCalc)));
        }
    };
    // Sets SysDispHandwert for an instantaneous-value block, but only while it is still 0.
    class MomwertFlags : public TMeasurementDocumentServices
    {
    public:
        int32_t SttsKanalzahl(TFuncObj&) override { return 1; }
        QByteArray SsStatusKlemmenBereichStr(int, int) override { return {}; }
        void FeedSysDispHandwertFlags(TFuncObj& block) override
        {
            if (block.TypNr == TypInstantValue && SysDispHandwert == 0)
                SysDispHandwert = 1;
        }
    } flags;
    // Installs the services globally, so the writer's gathering pass reaches
    // FeedSysDispHandwertFlags.
    MeasurementDocumentServices = &flags;
    SelectFamily(28);
    RegisterFuncCreator(TypDisplay, false, [](int) { return std::make_unique<FlagDisplay>(); });
    WriterBuilder b(host.Tree);
    b.station(28);
    b.add(b.channel("0001"), TypInstantValue, 3);
    SysDispHandwertCalc = 1; // left over from an earlier page: cleared by the reset
    ASSERT_TRUE(writer.WriteConfigBin(false));
    const auto es = entries(file());
    ASSERT_NE(findEntry(es, TypDisplay, 1, 3), nullptr);
    // 1 shows the flag was gathered from the instantaneous-value block before the display block
    // was encoded.
    EXPECT_EQ(findEntry(es, TypDisplay, 1, 3)->value.toInt32(), 1);
    // 0 shows the value left over in SysDispHandwertCalc was cleared by the reset.
    EXPECT_EQ(findEntry(es, TypDisplay, 1, 4)->value.toInt32(), 0);
}

TEST_F(ConfigWriterTest, SecondGprsCopyFollowsThePortSettings)
{
    // A port block that is no stand-in decides by its transfer settings.
    struct Port : TSysKomPort
    {
        Port() : TSysKomPort(1) {}
    };
    struct Case
    {
        int transfer, redundant;
        bool copy;
    };
    // Only transfer type 0 with a redundant count of 1 or more writes the copy, at instance 1 + 2
    // = 3.
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{0, 2, true}, Case{1, 2, false}}) {
        host.Tree.Clear();
        FreeSysKomSubFuncs();
        SelectFamily(27);
        host.Tree.AddObject(nullptr, "Station", CreateFuncObj(1, false, 1));
        auto port = std::make_unique<Port>();
        port->STTGPRSTransferTyp = c.transfer;
        port->STTGPRSFTP2RedundantSrv = c.redundant;
        host.Tree.AddObject(nullptr, "COM1", std::move(port));
        struct Gprs : TFuncObj, TGPRSCopyParams
        {
            void ReadParamsGPRS34(const TReadParam&) override {}
            void WriteParamsGPRS34(TParamSink& out) override
            {
                out.WriteParam(14, 20, ParamVariant("user2"));
            }
        };
        // Written straight into the slot for port 1, the index writeSubFuncs uses for a port of
        // instance 1.
        SysKomSubFuncs[SysKomSTTGPRS][1] = std::make_unique<Gprs>();
        SysKomSubFuncs[SysKomSTTGPRS][1]->TypNr = 15;
        SysKomSubFuncs[SysKomSTTGPRS][1]->TaskID = 9;
        ASSERT_TRUE(writer.WriteConfigBin(false));
        const auto es = entries(file());
        EXPECT_NE(findEntry(es, 15, 1, 1), nullptr);
        // Parameter 14 at instance 3 exists only when the copy was written.
        EXPECT_EQ(findEntry(es, 15, 3, 14) != nullptr, c.copy) << c.transfer << "/" << c.redundant;
    }
}

// A file that cannot be written leaves nothing behind and says so.
TEST_F(ConfigWriterTest, FailedWriteLeavesNoFileAndReportsIt)
{
    SelectFamily(28);
    WriterBuilder b(host.Tree);
    b.station(28);
    // A plain file named blocker makes the path blocker/BRIXCNF.BIN impossible to create.
    ASSERT_TRUE(dir.write("blocker", "a file where a folder should be"));
    writer.FilePath = dir.file("blocker/BRIXCNF.BIN");
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(writer.WriteConfigBin(false));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(LangTextSubst1(5331, writer.FilePath)));
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_FALSE(host.BrixCnfBinFileIsOK);
    // The header time stays unset when the write fails.
    EXPECT_EQ(writer.Times.ZeitLastConfig, ConfigBin::TimeUnset) << "no file carries a renewed time";
    // Only the blocker file remains; the failed write leaves no other file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"blocker"});
    expectSettled();
}

// ---------------------------------------------------------------------------
// Satellite transmission volume

TEST(SatVolume, SlotCapacityAndChannelVolume)
{
    // (30 - 0.78) * 300 / 8 = 1095.75, truncated to 1095, the same figure the dialog in
    // VolumeThatFitsIsShownAndWritingGoesOn prints.
    EXPECT_EQ(SatMaxChars(30, SatTiming(1, 1, false)), 1095);
    struct Timing
    {
        int system, baud;
        bool oldProtocol2;
        const char* preamble;
        double rate;
    };
    // Each combination of system, baud and protocol flag gives the preamble as text and the rate;
    // the third argument changes the result, for example for system 0 at baud 2.
    for (const Timing t :
         {Timing{0, 0, false, "8.27", 100}, Timing{5, 2, false, "5.12", 1070.4},
          Timing{4, 2, false, "0.32", 1200}, Timing{7, 1, false, "0.0", 100}, Timing{2, 2, true, "0.0", 100},
          Timing{0, 2, true, "8.27", 100}, Timing{4, 1, true, "0.0", 100}}) {
        const TSatTiming r = SatTiming(t.system, t.baud, t.oldProtocol2);
        EXPECT_EQ(r.preamble, t.preamble) << t.system << "/" << t.baud;
        EXPECT_EQ(r.rate, t.rate);
    }
    // For system 0 the preamble is 8.27 s, so a 5 s window is negative and yields 0.
    EXPECT_EQ(SatMaxChars(5, SatTiming(0, 0, false)), 0)
        << "a window shorter than the preamble carries nothing";

    TSatChannel c;
    c.stored = true;
    c.interval = c.storageInterval = 900;
    // Stored every 900 s over a 3600 s period; the following calls switch on the two flags one at
    // a time and then together.
    EXPECT_EQ(SatChannelBytes(c, 3600, false, false), 12);
    EXPECT_EQ(SatPseudoBinaryTotal(12), 28);
    EXPECT_EQ(SatChannelBytes(c, 3600, true, false), 34);
    EXPECT_EQ(SatChannelBytes(c, 3600, false, true), 34);
    EXPECT_EQ(SatChannelBytes(c, 3600, true, true), 100);
    c.withTime = true;
    EXPECT_EQ(SatChannelBytes(c, 3600, false, true), 34);
    EXPECT_EQ(SatChannelBytes(c, 3600, true, false), 95);
    c.interval = c.storageInterval = 0;
    EXPECT_EQ(SatChannelBytes(c, 3600, false, false), 10) << "no interval: no values, no division by zero";
    EXPECT_EQ(SatPseudoBinaryTotal(8), 20) << "x = 16 is a multiple of 4";
}

TEST(SatVolume, ChannelListsAndOptionLines)
{
    struct Case
    {
        QByteArray nr, list;
        bool in;
    };
    // Matching is not a plain substring search: "0010" appears in "0001 0010" and yet is not
    // found.
    for (const Case& c :
         {Case{"0001", "00010003", true}, Case{"0003", "00010003", true}, Case{"0002", "00010003", false},
          Case{"0100", "00010", false}, Case{"0001", "", false}, Case{"0010", "0001 0010", false}})
        EXPECT_EQ(SatChanToSendContains(c.nr, c.list), c.in) << c.nr.data() << " in " << c.list.data();

    QByteArray text;
    int total = 0;
    // Option "02" adds Lat/Long at 32 characters, and the heading is written once.
    SatAppendOptionsVolume(text, total, "02", "");
    EXPECT_EQ(text, "\"Append Options\":\r\n   Lat/Long:  32 Chars\r\n");
    EXPECT_EQ(total, 32);
    text.clear();
    total = 5;
    // The total is added to rather than replaced: 5 + 17 + 20 + 13 = 55.
    SatAppendOptionsVolume(text, total, "84", "0");
    EXPECT_EQ(text, "\"Append Options\":\r\n   Station name (?):  17 Chars\r\n   Tx count:  20 Chars\r\n"
                    "   Serial no Korvo:  13 Chars\r\n");
    EXPECT_EQ(total, 5 + 17 + 20 + 13);
    text.clear();
    total = 0;
    SatAppendOptionsVolume(text, total, "0", "");
    EXPECT_TRUE(text.isEmpty()) << "the long-form digit alone adds nothing";
    EXPECT_EQ(total, 0);
}

namespace {

// A Korvo configuration with a satellite transmission and stored channels.
class SatConfig : public ConfigWriterTest
{
protected:
    // Builds a transmission block (type 6 under the kind-14 list) from a default parameter set.
    // Each extra entry replaces the default with the same number; numbers missing from the
    // defaults are ignored. The window goes in parameter 23 and the channel in parameter 14.
    TTreeNode* satellite(int window, int channel = 5, TKeptParams extra = {})
    {
        TKeptParams p = {kept(2, 3, u16(0)),
                         kept(4, 3, u16(1)),
                         kept(11, 3, u16(0)),
                         kept(12, 3, u16(1)),
                         kept(13, 3, u16(1)),
                         kept(14, 3, u16(channel)),
                         kept(17, 3, u16(0)),
                         kept(18, 3, u16(3)),
                         kept(22, 5, u32(3600)),
                         kept(23, 3, u16(window)),
                         kept(25, 20, ParamVariant::fromString("")),
                         kept(28, 20, ParamVariant::fromString(""))};
        for (const TKeptParam& e : extra)
            for (TKeptParam& q : p)
                if (q.ParamNr == e.ParamNr)
                    q = e;
        return b.add(b.lists[14], 6, 9, p);
    }
    // A channel with a cycle block of the given interval and a storage block whose parameter 2 is
    // 1 when the values carry the time.
    TTreeNode* storedChannel(const QByteArray& nr, int interval, bool withTime = false)
    {
        TTreeNode* k = b.channel(nr);
        b.add(k, 32, 1, {kept(2, 5, u32(uint32_t(interval)))});
        b.add(k, 128, 3, {kept(2, 3, u16(withTime ? 1 : 0))});
        return k;
    }
    // Every SatConfig test starts from a type 28 station, so satellite() can find lists[14].
    void SetUp() override
    {
        ConfigWriterTest::SetUp();
        SelectFamily(28);
        b.station(28);
    }
    // Initialised from host.Tree; host is a base-class member and therefore already constructed.
    WriterBuilder b{host.Tree};
};

} // namespace

TEST_F(SatConfig, VolumeThatFitsIsShownAndWritingGoesOn)
{
    satellite(30);
    storedChannel("0001", 900);
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(writer.WriteConfigBin(false));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtInformation);
    // One channel stored every 900 s gives 12 bytes, 28 in pseudo-binary, against the 1095 the
    // slot can carry.
    EXPECT_EQ(dialogs.Messages[0].Text.toStdString(),
              "Calculation of estimated data volume for satellite transmission at COM1\r\n\r\n"
              "Maximum possible data:\r\n"
              " ( 30s - 0.78s ) * 300bps / 8  =  1095 Chars\r\n\r\n"
              "Configured data for transmission:\r\n"
              "Channel 0001:   12 Bytes\r\n"
              "Total (Pseudo binary): 28 Chars\r\n"
              "Transmission should be possible!");
    EXPECT_TRUE(host.BrixCnfBinFileIsOK);
    expectSettled();
}

// A refused volume leaves the file but not as up to date.
TEST_F(SatConfig, RefusedVolumeMakesTheNextWriteCheckAgain)
{
    satellite(1); // (1 - 0.78) * 300 / 8 = 8 characters
    storedChannel("0001", 900);
    {
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrCancel);
        EXPECT_FALSE(writer.WriteConfigBin(false));
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        EXPECT_EQ(dialogs.Messages[0].Buttons, mbCancel);
        EXPECT_TRUE(dialogs.Messages[0].Text.endsWith("Transmission is NOT possible!"));
    }
    // The file was written before the volume check refused it, but the OK flag stays false.
    EXPECT_TRUE(fileExists());
    EXPECT_FALSE(host.BrixCnfBinFileIsOK);
    // With both change flags cleared, only the false OK flag makes the next call check again.
    host.BrixConfigChanged = host.BrixParamsChanged = false;
    {
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrCancel);
        EXPECT_FALSE(writer.WriteConfigBin(false));
        EXPECT_EQ(host.CheckRuns, 2) << "checked again";
        EXPECT_EQ(dialogs.Messages.size(), 1);
    }
    // In service mode the user may go on.
    ServiceMode = true;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrYes);
    EXPECT_TRUE(writer.WriteConfigBin(false));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    // In service mode the error offers Yes as well, and Yes accepts the file.
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbYes | mbCancel);
    EXPECT_TRUE(dialogs.Messages[0].Text.endsWith(
        "\r\n\r\nSERVICE MODE !!!\r\nDo you really want to continue? (risk of data loss)"));
    EXPECT_TRUE(host.BrixCnfBinFileIsOK);
}

TEST_F(SatConfig, InvalidChannelsAndNothingToEvaluate)
{
    struct Case
    {
        const char* name;
        int channel, alarmChannel, system, device;
        bool stored;
        QString message;
        int kind;
        bool result;
    };
    // With both channels at 0 only one dialog appears, and it names the main channel, not the
    // alarm channel. Without a stored channel the warning lets the write succeed.
    const std::vector<Case> cases = {
        {"channel 0", 0, 3, 1, 0, true, "Satellite METEOSAT/GOES: Channel is invalid!", mtError, false},
        {"random channel 0", 5, 0, 1, 0, true,
         "Satellite METEOSAT/GOES - Alarm transmission: Random Channel is invalid!", mtError, false},
        {"both: the channel message comes last", 0, 0, 1, 0, true,
         "Satellite METEOSAT/GOES: Channel is invalid!", mtError, false},
        {"TD16 on an international channel", 21, 3, 5, 4, true,
         "Satellite METEOSAT TD16: Channel is range of INTERNATIONAL! (< 22)", mtError, false},
        {"nothing stored", 5, 3, 1, 0, false, "METEOSAT/GOES data volume can't be evaluated!", mtWarning,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Tree.Clear();
        b.lists.clear();
        b.station(28);
        satellite(30, c.channel,
                  {kept(18, 3, u16(c.alarmChannel)), kept(4, 3, u16(c.system)), kept(11, 3, u16(c.device))});
        if (c.stored)
            storedChannel("0001", 900);
        else
            b.channel("0001");
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_EQ(writer.WriteConfigBin(false), c.result);
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.message);
        EXPECT_EQ(dialogs.Messages[0].Kind, c.kind);
        // In every case the file itself is written; only the result and the dialog differ.
        EXPECT_TRUE(fileExists());
    }
}

TEST_F(SatConfig, ChannelListSheefAndOptions)
{
    // Only the listed channel counts; a parallel-sensor reader costs more.
    satellite(30, 5,
              {kept(25, 20, ParamVariant::fromString("00010003")),
               kept(28, 20, ParamVariant::fromString("02")), kept(12, 3, u16(1))});
    storedChannel("0001", 900, true);
    // 0002 is missing from the channel list, so it stays out of the dialog.
    storedChannel("0002", 60);
    TTreeNode* k3 = b.channel("0003");
    b.add(k3, 32, 1, {kept(2, 5, u32(600))});
    b.add(k3, 145, 2, {kept(2, 3, u16(7))});
    b.add(k3, 128, 3);
    TTreeNode* k4 = b.channel("0004");
    b.add(k4, 32, 1, {kept(2, 5, u32(600))});
    // 0004 is neither listed nor shown.
    b.add(k4, 172, 3, {kept(2, 3, u16(2)), kept(6, 3, u16(7))});
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(writer.WriteConfigBin(false));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // 0001 with time: 10 + 6 * 4; 0003 via the parallel terminal: 10 + 6 * 6;
    // (34 + 46 + 4) * 4 / 3 = 112 -> 112 + 4, then 32 for Lat/Long.
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("Channel 0001:   34 Bytes\r\nChannel 0003:   46 Bytes\r\n"
                                                  "\"Append Options\":\r\n   Lat/Long:  32 Chars\r\n"
                                                  "Total (Pseudo binary): 148 Chars\r\n"))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_FALSE(dialogs.Messages[0].Text.contains("0002"));

    // A fresh station with one stored channel on a SHEF slot of `window` seconds.
    auto shefSlot = [&](int window) {
        host.Tree.Clear();
        b.lists.clear();
        b.station(28);
        satellite(window, 5, {kept(12, 3, u16(2)), kept(11, 3, u16(5))});
        storedChannel("0001", 900);
    };
    // SHEF: (3600 / 900 + 1) values of 8 characters (the channel has decimals) + 12.
    shefSlot(30);
    // 5 * 8 + 12 = 52 characters for 0001; the worst-case estimate adds 10, giving 62.
    TQueuedDialogService shef;
    shef.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(writer.WriteConfigBin(false));
    ASSERT_EQ(shef.Messages.size(), 1);
    EXPECT_TRUE(shef.Messages[0].Text.startsWith(
        "Calculation of estimated SHEF data volume for satellite transmission at COM1\r\n\r\n"
        "Maximum possible data:\r\n ( 30s - "))
        << shef.Messages[0].Text.toStdString();
    EXPECT_TRUE(shef.Messages[0].Text.contains("Channel 0001:   52 Chars     (estimated max.: 62)\r\n"
                                               "Total: 52 Chars   (estimated worst case: 62)\r\n"
                                               "Transmission seems to be possible! (estimated)"))
        << shef.Messages[0].Text.toStdString();

    // An estimate that does not fit asks, and only Yes goes on.
    for (int answer : {mrCancel, mrYes}) {
        // A 1 s slot cannot carry 52 characters, so the estimate fails and the user is asked.
        shefSlot(1);
        TQueuedDialogService tooMuch;
        tooMuch.MessageAnswers.enqueue(answer);
        // Only Yes counts as success; Cancel refuses the write.
        EXPECT_EQ(writer.WriteConfigBin(false), answer == mrYes);
        ASSERT_EQ(tooMuch.Messages.size(), 1);
        EXPECT_EQ(tooMuch.Messages[0].Kind, mtWarning);
        EXPECT_EQ(tooMuch.Messages[0].Buttons, mbYes | mbCancel);
        EXPECT_TRUE(
            tooMuch.Messages[0].Text.endsWith("Transmission seems NOT to be possible! (estimated)\r\n\r\n"
                                              "Do you really want to continue? (risk of data loss)"))
            << tooMuch.Messages[0].Text.toStdString();
    }
}

TEST_F(SatConfig, QueryModeGivesTheSmallestStorageInterval)
{
    int minInterval = 0;
    // With no channel the query fails and reports -1.
    EXPECT_FALSE(CheckMeteosatGoesTransmissionVolume(host, 1, minInterval)) << "no channel";
    EXPECT_EQ(minInterval, -1);
    storedChannel("0001", 900);
    TTreeNode* k = b.channel("0002");
    b.add(k, 32, 1, {kept(2, 5, u32(60))});
    // Channel 0002's type 163 module carries 600 s as parameter 2, which replaces the 60 s cycle
    // as its storage interval.
    b.add(k, 163, 3, {kept(2, 5, u32(600))});
    b.add(k, 128, 3);
    // A channel without a storage block does not take part in the minimum.
    b.channel("0003"); // not stored
    EXPECT_TRUE(CheckMeteosatGoesTransmissionVolume(host, 1, minInterval));
    EXPECT_EQ(minInterval, 600) << "the mean raises the cycle's 60 s";
    expectSettled();
}

// The older loggers keep the transmitter in the serial port's sub-function.
TEST_F(ConfigWriterTest, OlderFamilyProtocolTwoCountsThreeBytesPerValue)
{
    SelectFamily(25);
    WriterBuilder b(host.Tree);
    b.station(25);
    // Sets the QivonelAktiv flag on port 1, so the check reads the type 6 sub-function given
    // below.
    dynamic_cast<TPlaceholderSysKomFunc*>(SuchNodeTyp(host.Tree, 2, 1)->Data())->QivonelAktiv = true;
    // GOES at 100 Bd, 60 s window, protocol 2, a period of 2 h given in hours only, random baud 1.
    makeSub(6, 1, 9,
            {kept(2, 3, u16(1)), kept(11, 3, u16(2)), kept(12, 3, u16(0)), kept(13, 3, u16(9)),
             kept(16, 3, u16(4)), kept(20, 3, u16(2)), kept(23, 3, u16(60)), kept(24, 3, u16(1))});
    // 30 channels stored every 600 s, as in the expected figure: 7200 / 600 * 30 * 3 + 4 = 1084.
    for (int i = 1; i <= 30; ++i) {
        TTreeNode* k = b.channel(QByteArray::number(i).rightJustified(4, '0'));
        b.add(k, 32, 1, {kept(2, 5, u32(600))});
        b.add(k, 128, 3);
    }
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrCancel);
    EXPECT_FALSE(writer.WriteConfigBin(false));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // max = trunc((60 - 1.54) * 100 / 8) = 730; 7200 / 600 * 30 * 3 + 4 = 1084.
    EXPECT_EQ(dialogs.Messages[0].Text.toStdString(),
              "Calculation of estimated data volume for satellite transmission at COM1\r\n\r\n"
              "Maximum possible data:\r\n"
              " ( 60s - 1.54s ) * 100Baud / 8  =  730Bytes\r\n\r\n"
              "Configured data for transmission:\r\n"
              " ( 7200s / 600s ) * 30 (channels) * 3Bytes + 4  =  1084Bytes\r\n"
              "Transmission is NOT possible!\r\n\r\n\r\n"
              "Attention!   A Random message can't be sent correctly!\r\n"
              " (94 Bytes are too long at 100bps)");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_TRUE(fileExists());
    EXPECT_FALSE(host.BrixCnfBinFileIsOK);
}

// The station, channel and core blocks themselves: written, read back through
// the factory and written again; the satellite check reads their values.
TEST_F(ConfigWriterTest, RealBlocksSurviveTheRoundTripAndFeedTheVolumeCheck)
{
    // From here on the factory creates the station and channel blocks themselves, such as
    // TKanalFunc, TMesstaktFunc and TSpeichernFunc, instead of placeholders.
    RegisterCoreFuncCreators();
    RegisterStationChannelFuncCreators();
    for (int dt : {25, 27, 28}) {
        SCOPED_TRACE(dt);
        host.Tree.Clear();
        FreeSysKomSubFuncs();
        SelectFamily(dt);
        WriterBuilder b(host.Tree);
        b.station(dt);
        for (int i = 1; i <= 2; ++i) {
            TTreeNode* k = b.add(nullptr, 16, 0);
            dynamic_cast<TKanalFunc*>(k->Data())->Nr = "000" + QByteArray::number(i);
            auto* cycle = dynamic_cast<TMesstaktFunc*>(b.add(k, 32, 1)->Data());
            ASSERT_NE(cycle, nullptr);
            cycle->Intervall = i == 1 ? 900 : 60;
            b.add(k, 161, 3);
            auto* store = dynamic_cast<TSpeichernFunc*>(b.add(k, 128, 3)->Data());
            ASSERT_NE(store, nullptr);
            // Channel 1 is stored without time and channel 2 with time.
            store->MitUhrzeit = i - 1;
        }
        ASSERT_TRUE(writer.WriteConfigBin(false));
        const QByteArray first = file();

        int minInterval = 0;
        EXPECT_TRUE(CheckMeteosatGoesTransmissionVolume(host, 1, minInterval));
        // The smallest storage interval of the two channels is channel 2's 60 s.
        EXPECT_EQ(minInterval, 60);

        host.Tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        ASSERT_TRUE(ReadConfigBinData(host.Tree, first, false).ok);
        // The read-back produced a real channel block for instance 2, not a placeholder.
        ASSERT_NE(dynamic_cast<TKanalFunc*>(SuchNodeTyp(host.Tree, 16, 2)->Data()), nullptr);
        ASSERT_TRUE(writer.WriteConfigBin(false));
        // The whole file after the header times is equal after the round trip.
        EXPECT_EQ(first.mid(10).toHex().toStdString(), file().mid(10).toHex().toStdString());

        const TSatVolumeData d = SatVolumeCollect(host.Tree, dt == 28, nullptr);
        ASSERT_EQ(d.channels.size(), 2);
        EXPECT_EQ(d.channels[0].number, "0001");
        EXPECT_EQ(d.channels[0].storageInterval, 900);
        EXPECT_FALSE(d.channels[0].withTime);
        EXPECT_TRUE(d.channels[1].withTime);
        // Channel 1, stored every 900 s without time, gives 12 bytes and 28 in pseudo-binary, the
        // same figures as the placeholder channels.
        EXPECT_EQ(SatPseudoBinaryTotal(SatChannelBytes(d.channels[0], 3600, false, false)), 28);
    }
}
