/*
 * Tests CheckConfiguration, the error list it fills and the result text it returns, using small
 * configuration trees built with the fixture's Tree helper. Most tests first reset shared state:
 * the error list PCheckErrorLst, DeviceType28Flag, ServiceMode, the counters or ConfigCheckHooks.
 * Each test then adds station, list, channel and block nodes, runs the check once and reads back
 * the listed lines, the result text, the line each node's block points to, or counters such as
 * MaxVirtSsKlemmeUsed. Expected lines go through the same CheckErrorLine formatter the check uses,
 * so whole lines are compared. Table-driven tests loop under SCOPED_TRACE so a failure names its
 * case.
 */
#include "config/ConfigCheck.h"
#include "CheckTestFixture.h"
#include "CheckTestTree.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "support/QueuedDialogService.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace checktest;

namespace {

// Adds helpers that turn expected lines and node marks into values that compare directly with the
// fixture's lines().
class ConfigCheckTest : public checktest::CheckStateTest
{
protected:
    // lines() yields std::vector<std::string>, so expected QStringLists are converted to the same
    // type; EXPECT_EQ can then compare them and print both sides on failure.
    static std::vector<std::string> list(const QStringList& l)
    {
        std::vector<std::string> out;
        for (const QString& s : l)
            out.push_back(s.toStdString());
        return out;
    }
    // Builds an expected line with its second field fixed at -1, the value every expected line
    // here carries. Latin-1 decoding matches marked(), so the two produce comparable strings.
    static QString line(int severity, const QByteArray& comp, const QByteArray& text)
    {
        return QString::fromLatin1(CheckErrorLine(severity, -1, comp, text));
    }
    // The line a node's block points to, empty for none.
    static QString marked(TTreeNode* n)
    {
        // A negative CheckErrorListIdx means the block has no finding. Any other value indexes
        // PCheckErrorLst, so the mark is only meaningful while that list is unchanged since the
        // check ran.
        const int idx = n->Data()->CheckErrorListIdx;
        return idx < 0 ? QString() : QString::fromLatin1(PCheckErrorLst.Strings(idx));
    }
};

// Worked layout: severity 1 is right-aligned in ten characters (nine spaces then "1"), and -1 is
// right-aligned in the next ten. The component follows with its surrounding spaces trimmed, then
// "$" and the text. The severity is read back from the first field; a line whose first field is
// not a number reads as -1.
TEST_F(ConfigCheckTest, LineLayoutAndSeverityReadBack)
{
    const QByteArray l = CheckErrorLine(1, -1, " EditKanalNr ", "Text");
    EXPECT_EQ(l, QByteArray(9, ' ') + "1" + QByteArray(8, ' ') + "-1" + "EditKanalNr$Text");
    EXPECT_EQ(CheckErrorLineSeverity(l), 1);
    EXPECT_EQ(CheckErrorLineSeverity(CheckErrorLine(3, 12, "", "x")), 3);
    EXPECT_EQ(CheckErrorLineSeverity("      abc "), -1);
}

// A lower severity number wins. Trace: the hint (3) at index 0 marks 0. The error (1) at index 1
// moves the mark to 1. The later error (1) ties and the warning (2) ranks lower, so the mark stays
// 1. The return value is the new line's index: the fifth line added gives 4.
TEST_F(ConfigCheckTest, BlockPointsToItsMostSevereLineAndKeepsTheFirstOfEqualOnes)
{
    Tree t;
    TTreeNode* ch = t.channel("0001", "A");
    CheckErrorLst_Add(3, "", "hint", ch);
    EXPECT_EQ(ch->Data()->CheckErrorListIdx, 0);
    CheckErrorLst_Add(1, "", "error", ch);
    EXPECT_EQ(ch->Data()->CheckErrorListIdx, 1);
    CheckErrorLst_Add(1, "", "later error", ch);
    CheckErrorLst_Add(2, "", "warning", ch);
    EXPECT_EQ(ch->Data()->CheckErrorListIdx, 1);
    // A line without a node is still listed.
    EXPECT_EQ(CheckErrorLst_Add(2, "", "free", nullptr), 4);
}

// Small configurations and the exact error list each gives.
TEST_F(ConfigCheckTest, ErrorListOfSmallConfigurations)
{
    // build fills a fresh tree. expected is a function, so its text() lookups happen only when the
    // case runs, not when the table is built.
    struct Case
    {
        const char* name;
        std::function<void(Tree&)> build;
        std::function<QStringList()> expected;
    };
    const std::vector<Case> cases = {
        {"a correct channel", [](Tree& t) { t.plainChannel("0001", "Level"); }, [] { return QStringList(); }},
        {"sensor as sixth function",
         [](Tree& t) {
             // Cycle, then four scalings, puts the sensor at position six. That alone yields one
             // severity-1 line.
             TTreeNode* ch = t.channel("0001", "Level");
             t.add(ch, Cycle, {{2, 60}});
             for (int i = 0; i < 4; ++i)
                 t.add(ch, Scaling);
             t.add(ch, Sensor);
             t.add(ch, Store);
         },
         [] { return QStringList{line(1, "", text(6952))}; }},
        {"sensor last in its channel",
         [](Tree& t) {
             // Nothing follows the sensor, which gives only a severity-3 hint, not an error.
             TTreeNode* ch = t.channel("0001", "Level");
             t.add(ch, Cycle, {{2, 60}});
             t.add(ch, Sensor);
         },
         [] { return QStringList{line(3, "", text(6946))}; }},
        {"IP sensor external last in its channel needs nothing after it",
         [](Tree& t) {
             // Unlike the plain sensor above, an IP sensor external ending its channel gives no
             // line at all.
             TTreeNode* ch = t.channel("0001", "Level");
             t.add(ch, Cycle, {{2, 60}});
             t.add(ch, IPSensorExternal);
         },
         [] { return QStringList(); }},
        {"channel names Level and LEVEL",
         [](Tree& t) {
             // The names differ only in letter case and still give a warning on the name control,
             // so the comparison ignores case.
             t.plainChannel("0001", "Level");
             t.plainChannel("0002", "LEVEL");
         },
         [] { return QStringList{line(2, "EditKanalName", text(6949))}; }},
        {"channel number twice",
         [](Tree& t) {
             // A repeated channel number is an error on the number control, while the repeated
             // name above is only a warning.
             t.plainChannel("0001", "A");
             t.plainChannel("0001", "B");
         },
         [] { return QStringList{line(1, "EditKanalNr", text(6948))}; }},
        {"virtual terminal 7 written twice",
         [](Tree& t) {
             // Both channels write virtual terminal 7, which gives a single hint naming "V07". The
             // number is shown with two digits.
             for (const char* nr : {"0001", "0002"}) {
                 TTreeNode* ch = t.channel(nr, nr);
                 t.add(ch, Cycle, {{2, 60}});
                 t.add(ch, Sensor);
                 t.add(ch, VirtTerminal, {{2, 7}});
                 t.add(ch, Store);
             }
         },
         [] { return QStringList{line(3, "CmbBoxVirtKlemmeNr", text(6945) + ": V07")}; }},
        {"channel without cycle, sensor then mean",
         [](Tree& t) {
             // With no cycle, the same text is listed twice at severity 1: once for the mean's
             // interval control and once for the channel's end.
             TTreeNode* ch = t.channel("0001", "A");
             t.add(ch, Sensor);
             t.add(ch, Mean, {{2, 600}, {3, 0}});
             t.add(ch, Store);
         },
         [] {
             // The interval rule names the mean's interval control; the channel's end names none.
             return QStringList{line(1, "CmbBoxMittelIntervall", text(6941)), line(1, "", text(6941))};
         }},
        {"mean on a manual-input channel (cycle 0) is not divided by the cycle",
         [](Tree& t) {
             // A manual-input channel counts as cycle 0, so the mean's interval is not divided by
             // a cycle. The case gives a hint rather than the "exceeds" line below.
             TTreeNode* ch = t.channel("0001", "A");
             t.add(ch, ManualInput);
             t.add(ch, Mean, {{2, 600}, {3, 5}});
             t.add(ch, Store);
         },
         [] { return QStringList{line(3, "CmbBoxMittelIntervall", text(6944))}; }},
        {"mean asking for more good values than the interval holds",
         [](Tree& t) {
             // Worked number: a 600 s interval at a 60 s cycle holds 600 / 60 = 10 values. Asking
             // for 11 good values exceeds that, so a hint lands on the good-values control.
             TTreeNode* ch = t.channel("0001", "A");
             t.add(ch, Cycle, {{2, 60}});
             t.add(ch, Sensor);
             t.add(ch, Mean, {{2, 600}, {3, 11}});
             t.add(ch, Store);
         },
         [] {
             return QStringList{line(3, "SpinEditMittelAnzGutWerte", "Value exceeds max. interval number!")};
         }},
        {"virtual sensor read faster than its terminal is written",
         [](Tree& t) {
             // A writes V09 every 600 s while B reads it every 60 s. The hint goes on B's virtual
             // sensor control.
             TTreeNode* a = t.channel("0001", "A");
             t.add(a, Cycle, {{2, 600}});
             t.add(a, Sensor);
             t.add(a, VirtTerminal, {{2, 9}});
             TTreeNode* b = t.channel("0002", "B");
             t.add(b, Cycle, {{2, 60}});
             t.add(b, VirtSensor, {{2, 9}});
             t.add(b, Store);
         },
         [] { return QStringList{line(3, "CmbBoxSsVirtSsVirtSsNr", text(6943))}; }},
        {"virtual sensor without a terminal",
         [](Tree& t) {
             // V12 is read but no block writes it, so the read is an error.
             TTreeNode* a = t.channel("0001", "A");
             t.add(a, Cycle, {{2, 60}});
             t.add(a, VirtSensor, {{2, 12}});
             t.add(a, Store);
         },
         [] { return QStringList{line(1, "CmbBoxSsVirtSsVirtSsNr", text(6958))}; }},
        {"store twice and a function after the store",
         [](Tree& t) {
             // The plain channel already ends with a store, so this extra store gives both listed
             // errors: a second store and a function after a store.
             TTreeNode* ch = t.plainChannel("0001", "A");
             t.add(ch, Store);
         },
         [] {
             return QStringList{line(1, "", text(6950)), line(1, "", text(6954))};
         }},
        {"no channel at all", [](Tree& t) { t.station(); },
         [] { return QStringList{line(1, "", text(6940))}; }},
    };
    // Every case clears the list and builds its own tree, so no finding leaks from an earlier
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PCheckErrorLst.Clear();
        Tree t;
        c.build(t);
        // Preset to a non-empty value to show that the check overwrites the result even when it
        // only lists findings.
        QByteArray result = "stale";
        CheckConfiguration(t.nodes, result);
        EXPECT_EQ(lines(), list(c.expected()));
        EXPECT_EQ(result, QByteArray());
    }
}

// Rules of single blocks, each in an otherwise correct channel.
TEST_F(ConfigCheckTest, BlockRules)
{
    // korvo switches DeviceType28Flag on and adds a station node, which the IP-family rules need.
    struct Case
    {
        const char* name;
        bool korvo;
        std::vector<std::pair<int, std::vector<Param>>> blocks; // after cycle and sensor, before the store
        QStringList expected;
    };
    // Latin-1 form of the language text appended to several expected messages below.
    const QByteArray missing = LangText(6935).toLatin1();
    // Raw block type numbers are used where the fixture has no name for them; each case's name
    // says what the block does.
    const std::vector<Case> cases = {
        {"instantaneous value twice", false, {{MomValue, {}}, {MomValue, {}}}, {line(1, "", text(6953))}},
        {"observer value adjusted without scaling",
         true,
         {{MomValue, {{6, 1}, {8, 1}}}},
         {line(2, "ChkBoxMomHandCalc", text(5801) + " / " + text(5802) + missing)}},
        {"observer value adjusted after a scaling", true, {{Scaling, {}}, {MomValue, {{6, 1}, {8, 1}}}}, {}},
        {"signal strength input (a second sensor here) without device",
         false,
         {{57, {{2, 0}}}},
         {line(1, "", text(6951)), line(1, "CmbBoxDevice", text(6802) + " " + missing)}},
        {"IP forward twice (its transmission is the station blocks' rule)",
         false,
         {{132, {{2, 1}}}, {132, {{2, 0}}}},
         {line(1, "", "IP forward  already exists (twice)")}},
        {"limit value to the PLC without a PLC transmission",
         true,
         {{169, {{3, 20001}}}},
         {line(1, "CmbBoxLimitWertAlarmAdrGrpID", text(6808) + " PLC  " + missing)}},
        {"status alarm to the PLC without a PLC transmission",
         true,
         {{170, {{2, 20001}}}},
         {line(1, "CmbBoxLimitSttsAlarmAdrGrpID", text(6808) + "PLC  " + missing)}},
        {"status alarm without action",
         false,
         {{170, {{2, 0}}}},
         {line(2, "CmbBoxLimitSttsAlarmAdrGrpID", text(5939) + " " + missing)}},
        {"empty linearisation table", false, {{160, {}}}, {line(2, "StrGridLinTab", "Table is empty")}},
        {"date values write their terminals and one more",
         false,
         {{176, {{2, 10}, {4, IntArray({3600, 7200, 107940})}}},
          {VirtTerminal, {{2, 12}}},
          {VirtTerminal, {{2, 13}}}},
         {line(3, "CmbBoxVirtKlemmeNr", text(6945) + ": V12")}},
        {"extrema in mode 2 has no interval", false, {{172, {{2, 2}, {3, 7}}}}, {}},
        {"extrema interval shorter than the cycle",
         false,
         {{172, {{2, 0}, {3, 30}}}},
         {line(3, "CmbBoxExtremaIntervall", text(6943))}},
        {"cycle as third function",
         false,
         {{Cycle, {{2, 60}}}},
         {line(1, "", text(6955)), line(1, "", text(6956))}},
        {"external trigger after the cycle",
         false,
         {{33, {}}},
         {line(1, "", text(6955)), line(1, "", text(6956))}},
        {"arithmetic as a second sensor",
         false,
         {{167, {{2, 1}}}, {VirtTerminal, {{2, 1}}}},
         {line(2, "", text(6951))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting before setting the flag keeps counters and flags from earlier cases out of
        // this one.
        ResetProgramState();
        DeviceType28Flag = c.korvo;
        PCheckErrorLst.Clear();
        Tree t;
        // Only IP-family cases get a station node.
        if (c.korvo)
            t.station();
        TTreeNode* ch = t.channel("0001", "A");
        // Every case starts with a cycle and a sensor, so only the case's own blocks can break a
        // rule.
        t.add(ch, Cycle, {{2, 60}});
        t.add(ch, Sensor);
        for (const auto& b : c.blocks) {
            // Parameter kind 13 marks an array value and 3 any other value. The value itself keeps
            // its ParamVariant.
            auto block = Block(b.first);
            for (const Param& p : b.second)
                block->Params.append(
                    TKeptParam{uint16_t(p.first), uint16_t(p.second.isArray() ? 13 : 3), p.second});
            t.add(ch, std::move(block));
        }
        // The closing store keeps the channel's end rules quiet, so only findings from the case's
        // blocks are listed.
        t.add(ch, Store);
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        EXPECT_EQ(lines(), list(c.expected));
    }
}

// A 30 s cycle is under one minute and a store follows the external IP sensor; each gives one
// error. Channel B reads virtual sensor 6 with no "no terminal" line, and the highest number used
// ends at 6. So the sensor's terminal list counts as written.
TEST_F(ConfigCheckTest, ChannelsOfAnExternalIPSensor)
{
    Tree t;
    TTreeNode* ch = t.channel("0001", "A");
    t.add(ch, Cycle, {{2, 30}});
    QByteArray terms;
    // The terminal list is handed to the block as raw bytes under parameter 5.
    terms.append(char(5)).append('\0').append(char(6)).append('\0');
    t.add(ch, IPSensorExternal, {{5, terms}});
    t.add(ch, Store);
    TTreeNode* b = t.channel("0002", "B");
    t.add(b, Cycle, {{2, 60}});
    t.add(b, VirtSensor, {{2, 6}});
    t.add(b, Store);
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(
        lines(),
        list({line(1, "", "For sensor 'IP Sensor external' a Meas. cycle less than 1 minute is not allowed!"),
              line(1, "", "For sensor 'IP Sensor external' no STORE allowed!")}));
    EXPECT_EQ(MaxVirtSsKlemmeUsed, 6);
}

// Only the second channel of a case-insensitive name pair is marked; the first keeps no mark.
TEST_F(ConfigCheckTest, FindingsPointAtTheRightBlocks)
{
    Tree t;
    TTreeNode* a = t.plainChannel("0001", "Level");
    TTreeNode* b = t.channel("0002", "LEVEL");
    t.add(b, Cycle, {{2, 60}});
    TTreeNode* sensor = t.add(b, Sensor);
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(marked(a), QString());
    // The warning on the name and the hint of the channel's end: the warning wins.
    EXPECT_EQ(marked(b), line(2, "EditKanalName", text(6949)));
    // The channel-end hint marks the channel, not the sensor block before it.
    EXPECT_EQ(marked(sensor), QString());
}

// 121 channels, each a plain channel with a store. Only the 121st is refused, and both counters
// stop at 120 instead of counting it.
TEST_F(ConfigCheckTest, AHundredAndTwentyFirstChannelIsRefusedAndTheCountStays)
{
    Tree t;
    TTreeNode* last = nullptr;
    for (int i = 1; i <= 121; ++i)
        last = t.plainChannel(QByteArray::number(i).rightJustified(4, '0'), "C" + QByteArray::number(i));
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    const QString expected = line(1, "", "Too many channels (max. 120)");
    EXPECT_EQ(lines(), list({expected}));
    EXPECT_EQ(marked(last), expected);
    EXPECT_EQ(MaxChannelsCounter, 120);
    EXPECT_EQ(MaxStoresCounter, 120);
}

// Each channel measures every 2 s, under the 5 s limit. The result text reports the first channel
// that breaks a rule, with its number and name.
TEST_F(ConfigCheckTest, FastChannelsOnTheIPFamily)
{
    struct Case
    {
        const char* name;
        int channels;
        int sensor;
        bool service;
        QByteArray expected;
    };
    // With three 2 s pulse channels, the third channel is the one named.
    const QByteArray maxTwo = "Channel: 0003 / C3\r\nMeas. cycle or Storage interval less than 5 seconds is "
                              "only possible for max. two "
                              "channels!\r\n";
    // Type 48, the supply voltage in the case name, passes the fast rule only with ServiceMode
    // set.
    const std::vector<Case> cases = {
        {"two pulse channels pass", 2, Pulse, false, ""},
        {"three 2-second pulse channels", 3, Pulse, false, maxTwo},
        {"a plain sensor cannot measure that fast", 1, Sensor, false,
         "Channel: 0001 / C1\r\nMeas. cycle or Storage interval less than 5 seconds is not possible for this "
         "sensor "
         "type (only U/I / Status / Pulse)!\r\n"},
        {"supply voltage only in service mode", 1, 48, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fast-channel rules are tested on the IP family only, which needs both the flag and a
        // station node.
        ResetProgramState();
        DeviceType28Flag = true;
        ServiceMode = c.service;
        Tree t;
        t.station();
        for (int i = 1; i <= c.channels; ++i) {
            // "000" plus the number yields four digits only up to nine channels; the cases use at
            // most three.
            TTreeNode* ch = t.channel("000" + QByteArray::number(i), "C" + QByteArray::number(i));
            t.add(ch, Cycle, {{2, 2}});
            // Parameter 2 gets a different value in each channel, so the channels do not share
            // that setting.
            t.add(ch, c.sensor, {{2, i - 1}});
            t.add(ch, Store);
        }
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        EXPECT_EQ(result, c.expected);
    }
}

// One 2 s channel plus eleven plain channels (0002 to 0012) is one more than the ten extra
// channels allowed.
TEST_F(ConfigCheckTest, FastChannelsLeaveOnlyTenOthers)
{
    DeviceType28Flag = true;
    Tree t;
    t.station();
    TTreeNode* fast = t.channel("0001", "F");
    t.add(fast, Cycle, {{2, 2}});
    t.add(fast, Pulse, {{2, 0}});
    t.add(fast, Store);
    // rightJustified yields the numbers "0002" through "0012".
    for (int i = 2; i <= 12; ++i)
        t.plainChannel(QByteArray::number(i).rightJustified(4, '0'), "C" + QByteArray::number(i));
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(result,
              "Error!\r\nIn case of Meas. cycle or Storage interval less than 5 seconds only ten additional "
              "channels are allowed!\r\n");
}

// A number beyond the table must stop the writing on every family, also
// where the fast-channel rule renews the result.
TEST_F(ConfigCheckTest, VirtualNumberOutOfRangeStopsTheWritingOnEveryFamily)
{
    // Runs the same tree on both families, because the IP family's fast-channel rule writes the
    // result again.
    for (bool korvo : {false, true}) {
        SCOPED_TRACE(korvo ? "IP family" : "Brixomat");
        ResetProgramState();
        DeviceType28Flag = korvo;
        TQueuedDialogService dialogs;
        // One Ok answer is queued for each of the two range messages the check shows.
        dialogs.MessageAnswers << mrOk << mrOk;
        Tree t;
        t.station();
        TTreeNode* ch = t.plainChannel("0001", "A");
        t.add(ch, VirtTerminal, {{2, 300}});
        t.add(ch, VirtSensor, {{2, 256}});
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        ASSERT_EQ(dialogs.Messages.size(), 2);
        EXPECT_EQ(dialogs.Messages[0].Text, "Virtual Terminal No. range is 1-255! (used 300)");
        // Both range messages end up in the result, each preceded by CRLF. Neither out-of-range
        // number raises MaxVirtSsKlemmeUsed.
        EXPECT_EQ(result, "\r\nVirtual Terminal No. range is 1-255! (used 300)"
                          "\r\nVirtual Sensor No. range is 1-255! (used 256)");
        EXPECT_EQ(MaxVirtSsKlemmeUsed, 0);
    }
}

// Station block parameters used here: 2 is the number, 3 the name, 15 the system ID and 16 the
// channel ID lines. Missing or half-filled IDs are errors; a missing name is only a hint.
TEST_F(ConfigCheckTest, StationRulesOfTheIPFamily)
{
    DeviceType28Flag = true;
    struct Case
    {
        const char* name;
        QByteArray stationName, system, channels;
        QStringList expected;
    };
    // Fixed prefix of the exchange-ID messages, with the two trailing spaces as the check writes
    // them.
    const QByteArray tab = "Exchange - IDs:  ";
    const std::vector<Case> cases = {
        {"no name", "", "", "", {line(3, "EditSysName", text(500) + text(6935))}},
        {"channel IDs without the system ID",
         "S",
         "",
         "0001   ID1",
         {line(1, "EditSysZMLxchID", tab + "Exchange ID - " + text(6802) + text(6935))}},
        {"system ID without channel IDs",
         "S",
         "SYS",
         "",
         {line(1, "TreeSysZMLxchID", tab + "Exchange ID - " + text(5721) + text(6935))}},
        {"an ID twice, first on the first line",
         "S",
         "SYS",
         "0001   ID1\r\n0002   ID2\r\n0003   ID1",
         {line(1, "TreeSysZMLxchID",
               "Exchange ID\r\n- " + text(5721) + " 0003 : \"ID1\"  already exists (twice)")}},
        {"an ID twice after the first line",
         "S",
         "SYS",
         "0001   ID1\r\n0002   ID2\r\n0003   ID2",
         {line(1, "TreeSysZMLxchID",
               "ID2 - " + text(5721) + " 0002" + "Exchange ID\r\n- " + text(5721) +
                   " 0003 : \"ID2\"  already exists (twice)")}},
    };
    // The flag is set once before the loop and not reset, so every case runs on the IP family.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PCheckErrorLst.Clear();
        Tree t;
        // The station node is built directly so that each case can set its own parameters.
        t.nodes.AddObject(
            nullptr, "Station",
            Block(Station, {{2, "0001"}, {3, c.stationName}, {15, c.system}, {16, c.channels}}));
        t.plainChannel("0001", "A");
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        EXPECT_EQ(lines(), list(c.expected));
    }
}

// IP devices on an IP logger that nothing ever reaches: a warning on the list
// node two places before the time synchronisation.
TEST_F(ConfigCheckTest, TimeSynchronisationWantsAWayToTheDevices)
{
    // The warning is expected only when an IP device exists and no transmission exists. It also
    // needs the node two places before the time block to be a list node (Block(0)).
    struct Case
    {
        const char* name;
        bool device;
        int transmission; // type of a transmission under the transmissions list, 0: none
        bool listBefore;  // the sibling two places before is a list node
        bool warned;
    };
    const std::vector<Case> cases = {
        {"devices without any transmission", true, 0, true, true},
        {"an IP transmission", true, 14, true, false},
        {"a maintenance window", true, 228, true, false},
        {"an SMS transmission", true, 8, true, false},
        {"a satellite transmission", true, 6, true, false},
        {"a PLC transmission", true, 230, true, false},
        {"a storage transmission", true, 232, true, false},
        {"no device", false, 0, true, false},
        {"no list node two places before", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        DeviceType28Flag = true;
        PCheckErrorLst.Clear();
        Tree t;
        t.station();
        // Top-level order: Devices, Transmissions, Overview, Time. This puts Transmissions exactly
        // two places before Time.
        TTreeNode* devices = t.nodes.AddObject(nullptr, "Devices", Block(0));
        if (c.device)
            t.nodes.AddChildObject(devices, "Device", Block(227));
        TTreeNode* transmissions =
            t.nodes.AddObject(nullptr, "Transmissions", c.listBefore ? Block(0) : Block(11));
        if (c.transmission)
            t.nodes.AddChildObject(transmissions, "Transmission", Block(c.transmission));
        t.nodes.AddObject(nullptr, "Overview", Block(0));
        t.nodes.AddObject(nullptr, "Time", Block(229));
        t.plainChannel("0001", "A");
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        const QString warning = line(2, "", text(6810) + " / " + text(6808) + text(6935));
        EXPECT_EQ(lines(), c.warned ? list({warning}) : list({}));
        if (c.warned) {
            EXPECT_EQ(marked(transmissions), warning);
        }
    }
}

// A limit value may target the PLC only when a PLC transmission came before it.
TEST_F(ConfigCheckTest, PLCTargetAfterAPLCTransmission)
{
    DeviceType28Flag = true;
    Tree t;
    t.station();
    TTreeNode* transmissions = t.nodes.AddObject(nullptr, "Transmissions", Block(0));
    t.nodes.AddChildObject(transmissions, "PLC", Block(230));
    TTreeNode* ch = t.channel("0001", "A");
    t.add(ch, Cycle, {{2, 60}});
    t.add(ch, Sensor);
    t.add(ch, 169, {{3, 20001}});
    t.add(ch, 170, {{2, 20001}});
    t.add(ch, Store);
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(lines(), list({}));
}

TEST_F(ConfigCheckTest, StationLevelPagesAreShownOnceBeforeTheChannels)
{
    Tree t;
    TTreeNode* station = t.station();
    TTreeNode* ch = t.plainChannel("0001", "A");
    // Records every node the check selects and returns an empty caption for any control.
    struct View : TConfigCheckView
    {
        QList<TTreeNode*> shown;
        void SelectNode(TTreeNode* n) override { shown << n; }
        QByteArray ControlCaption(const char*) override { return {}; }
    } view;
    const QList<TTreeNode*>& shown = view.shown;
    QByteArray result;
    CheckConfiguration(t.nodes, result, &view);
    // First node at the start, the station in the walk, the first node again at the end.
    EXPECT_EQ(shown, (QList<TTreeNode*>{station, station, station}));
    EXPECT_FALSE(shown.contains(ch));
}

// Replaces the communication checks through ConfigCheckHooks and lets the hook return findings for
// types 224 and 227 only.
TEST_F(ConfigCheckTest, CommunicationCheckFindingsUseTheirSeverity)
{
    DeviceType28Flag = true;
    Tree t;
    t.station();
    TTreeNode* conn = t.nodes.AddObject(nullptr, "Connection", Block(224));
    TTreeNode* dev = t.nodes.AddObject(nullptr, "Device", Block(227));
    t.plainChannel("0001", "A");
    TestCommChecks hooks;
    ConfigCheckHooks = &hooks;
    // An empty TCommCheckResult stands for no finding, so every other block type passes.
    hooks.Check = [](int kind, TTreeNode*) {
        TCommCheckResult r;
        if (kind == 224 || kind == 227) {
            r.Text = "problem " + QByteArray::number(kind);
            r.Severity = 3;
            r.CompName = "EditX";
        }
        return r;
    };
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    // The connection's findings always stop the writing; the device's keep their own severity.
    EXPECT_EQ(lines(), list({line(1, "EditX", "problem 224"), line(3, "EditX", "problem 227")}));
    EXPECT_EQ(marked(conn), line(1, "EditX", "problem 224"));
    EXPECT_EQ(marked(dev), line(3, "EditX", "problem 227"));
}

// An IP forward output's transmission is tested by the station blocks; their
// finding stops the writing and marks the transmission list.
TEST_F(ConfigCheckTest, IPForwardTransmissionFindingComesFromTheStationBlocks)
{
    // The hook reports the forward block's finding under its own control name at severity 3.
    DeviceType28Flag = true;
    Tree t;
    t.station();
    TTreeNode* a = t.channel("0001", "A");
    t.add(a, Cycle, {{2, 60}});
    t.add(a, Sensor);
    TTreeNode* forward = t.add(a, 132, {{2, 1}});
    t.add(a, Store);
    TestCommChecks hooks;
    ConfigCheckHooks = &hooks;
    hooks.Check = [](int kind, TTreeNode*) {
        TCommCheckResult r;
        if (kind == 132) {
            r.Text = "transmission gone";
            r.Severity = 3;
            r.CompName = "Other";
        }
        return r;
    };
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    // The listed line replaces the hook's control name with CmbBoxTransmission and raises the
    // severity to 1.
    EXPECT_EQ(lines(), list({line(1, "CmbBoxTransmission", "transmission gone")}));
    EXPECT_EQ(marked(forward), line(1, "CmbBoxTransmission", "transmission gone"));
}

// A gateway input: its communication finding names the interface control;
// without one, a gateway interface runs at 9600 baud; its value terminals count.
TEST_F(ConfigCheckTest, GatewayInputSetsItsInterfaceAndWritesItsTerminals)
{
    // Runs once without and once with a communication finding on the gateway input.
    for (bool finding : {false, true}) {
        SCOPED_TRACE(finding ? "with a finding" : "without a finding");
        ResetProgramState();
        DeviceType28Flag = true;
        PCheckErrorLst.Clear();
        Tree t;
        t.station();
        TTreeNode* interfaces = t.nodes.AddObject(nullptr, "Interfaces", Block(0));
        // Two interfaces with parameter 4 set to 6. The gateway input selects interface 2 through
        // its parameter 2.
        TTreeNode* com1 = t.nodes.AddChildObject(interfaces, "COM1", Block(226, {{2, 1}, {4, 6}}));
        TTreeNode* com2 = t.nodes.AddChildObject(interfaces, "COM2", Block(226, {{2, 2}, {4, 6}}));
        TTreeNode* a = t.channel("0001", "A");
        t.add(a, Cycle, {{2, 60}});
        // Parameter 4 lists the gateway's value terminals as CR-terminated numbers.
        t.add(a, 115, {{2, 2}, {4, "0\r5\r6\r"}});
        t.add(a, Store);
        TTreeNode* b = t.channel("0002", "B");
        t.add(b, Cycle, {{2, 60}});
        t.add(b, VirtSensor, {{2, 6}});
        // Writing V05 again gives the expected hint; reading V06 gives no line, so the gateway's
        // terminals count as written.
        t.add(b, VirtTerminal, {{2, 5}});
        t.add(b, Store);
        TestCommChecks hooks;
        ConfigCheckHooks = &hooks;
        hooks.Check = [finding](int kind, TTreeNode*) {
            TCommCheckResult r;
            if (finding && kind == 115) {
                r.Text = "interface taken";
                r.Severity = 2;
                r.CompName = "Other";
            }
            return r;
        };
        // Interface 2 gets a description different from all others.
        hooks.Description = [](int nr) {
            return nr == 2 ? QByteArray("Unigate  []") : QByteArray("[1]  Modem");
        };
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        QStringList expected;
        // The hook's finding keeps its severity 2, but it names the interface control instead of
        // the hook's control.
        if (finding)
            expected << line(2, "CmbBoxInterface", "interface taken");
        expected << line(3, "CmbBoxVirtKlemmeNr", text(6945) + ": V05");
        EXPECT_EQ(lines(), list(expected));
        // Without a finding, COM2's parameter 4 changes from 6 to 2. With a finding it stays 6,
        // and COM1, which is not selected, never changes.
        EXPECT_EQ(TBlockParams(com2->Data()).Int(4), finding ? 6 : 2);
        EXPECT_EQ(TBlockParams(com1->Data()).Int(4), 6);
        EXPECT_EQ(MaxVirtSsKlemmeUsed, 6);
    }
}

// Each virtual number a block stores, at the parameter number the block
// writes it under, reaches the cross-check with the block's control.
TEST_F(ConfigCheckTest, VirtualNumbersOfTheBlocksAreRegistered)
{
    // terminal picks which rule shows registration: writing 42 a second time gives a hint, while
    // reading 42 with no writer gives an error. registered says whether the block's number reaches
    // that rule.
    struct Case
    {
        int typNr;
        int paramNr;
        const char* comp;
        bool terminal; // written (else read as a virtual sensor)
        bool korvo;
        bool registered;
    };
    // Type 99 parameter 28 is registered only on the IP family; its last case shows it ignored
    // otherwise.
    const std::vector<Case> cases = {
        {56, 3, "CmbBoxSsLFVirtSsTemperatur", false, false, true},
        {97, 8, "CmbBoxSsMirevoVirtKlemmeNrSignalPegel", true, false, true},
        {98, 10, "CmbBoxDravexVVirtSsPegel", false, false, true},
        {98, 11, "CmbBoxDravexVVirtKlemmeNrFlowV", true, false, true},
        {98, 12, "CmbBoxDravexVVirtKlemmeNrTAbs", true, false, true},
        {98, 13, "CmbBoxDravexVVirtKlemmeNrTDiff", true, false, true},
        {98, 14, "CmbBoxDravexVVirtKlemmeNrSignalLevel", true, false, true},
        {99, 7, "CmbBoxSsSDIMasterVirtKlemmeNrValNo2", true, false, true},
        {99, 21, "CmbBoxSsSDIMasterVirtKlemmeNrValNo9", true, false, true},
        {99, 28, "CmbBoxVKlValNo2X", true, true, true},
        {99, 48, "CmbBoxVKlValNo2X", true, true, true},
        {99, 53, "CmbBoxVKlValNo2X", true, true, true},
        {99, 71, "CmbBoxVKlValNo2X", true, true, true},
        {99, 28, "CmbBoxVKlValNo2X", true, false, false},
        {113, 4, "CmbBoxSsAnemo2DVirtKlemmeNrSpeed", true, false, true},
        {113, 5, "CmbBoxSsAnemo2DVirtKlemmeNrDirection", true, false, true},
        {113, 6, "CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax", true, false, true},
        {113, 9, "CmbBoxSsAnemo2DVirtKlemmeNrTemp", true, false, true},
        {113, 11, "CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte", false, false, true},
        {113, 12, "CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp", false, false, true},
        {164, 8, "CmbBoxSummeVirtKlemmeNr", true, false, true},
        {166, 2, "CmbBoxDravexQCalcVirtSsPegel", false, false, true},
        {166, 6, "CmbBoxDravexQCalcVirtSsFlowV", false, false, true},
        {166, 3, "CmbBoxDravexQCalcVirtKlemmeNrQ", true, false, true},
        {167, 2, "CmbBoxArithmetik4VirtSsNr1", false, false, true},
        {167, 5, "CmbBoxArithmetik4VirtSsNr4", false, false, true},
        {171, 2, "CmbBoxMeanWindVirtSsNrSpeed", false, false, true},
        {171, 3, "CmbBoxMeanWindVirtSsNrDirection", false, false, true},
        {171, 4, "CmbBoxMeanWindVirtKlemmeNrSpeed", true, false, true},
        {171, 5, "CmbBoxMeanWindVirtKlemmeNrDirection", true, false, true},
        {172, 5, "CmbBoxExtremaVirtSsNrParallelSs", false, false, true},
        {173, 2, "CmbBoxTaupunktVirtSsNrFeuchte", false, false, true},
        {173, 3, "CmbBoxTaupunktVirtSsNrTemp", false, false, true},
        {174, 5, "CmbBoxFilterVirtKlemmeOnly", true, false, true},
        {175, 7, "CmbBoxTendenzVirtKlemmeOnly", true, false, true},
        {177, 2, "CmbBoxDravexQISOVirtSsPegel", false, false, true},
        {177, 6, "CmbBoxDravexQISOVirtSsV4", false, false, true},
        {177, 19, "CmbBoxDravexQISOVirtKlQ1", true, false, true},
        {177, 23, "CmbBoxDravexQISOVirtKlQ5", true, false, true},
        {177, 24, "CmbBoxDravexQISOVirtKlVBed", true, false, true},
        {177, 25, "CmbBoxDravexQISOVirtKlVSurface", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typNr) + " parameter " + std::to_string(c.paramNr) +
                     (c.korvo ? " (IP family)" : ""));
        ResetProgramState();
        DeviceType28Flag = c.korvo;
        PCheckErrorLst.Clear();
        Tree t;
        if (c.korvo)
            t.station();
        TTreeNode* ch = t.channel("0001", "A");
        t.add(ch, Cycle, {{2, 60}});
        t.add(ch, Sensor);
        // A terminal written before: the block's own writing is then the second one.
        if (c.terminal)
            t.add(ch, VirtTerminal, {{2, 42}});
        auto block = Block(c.typNr);
        // Every case stores the number 42 under the case's parameter number, which is the value
        // the expected line and counter look for.
        block->Params.append(TKeptParam{uint16_t(c.paramNr), 3, ParamVariant(42)});
        t.add(ch, std::move(block));
        t.add(ch, Store);
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        // A hint naming V42 for a second writer, or an error for a read with no writer, each on
        // the block's control.
        const QString expected =
            c.terminal ? line(3, c.comp, text(6945) + ": V42") : line(1, c.comp, text(6958));
        const std::vector<std::string> found = lines();
        EXPECT_EQ(std::find(found.begin(), found.end(), expected.toStdString()) != found.end(), c.registered)
            << ::testing::PrintToString(found);
        // The prior VirtTerminal alone sets the counter to 42, so terminal cases expect 42 even
        // when the block's own number is not registered.
        EXPECT_EQ(MaxVirtSsKlemmeUsed, c.registered || c.terminal ? 42 : 0);
    }
}

// Block fields are read through the parameters the block writes, not through its members.
TEST_F(ConfigCheckTest, ReadsFieldsOfFinishedBlocksThroughTheirParameters)
{
    // A block class of its own: the check reads it by parameter number.
    class Interval : public TFuncObj
    {
    public:
        // Type number 32 makes this block stand where the channel's cycle block goes.
        Interval() { TypNr = 32; }
        int32_t Intervall = 0;
        void WriteParams(TParamSink& out) override
        {
            // The interval is written as parameter 2, the number the check reads for it.
            out.WriteParam(2, 5, ParamVariant::fromUInt32(uint32_t(Intervall)));
        }
    };
    auto cycle = std::make_unique<Interval>();
    cycle->Intervall = 600;
    Tree t;
    TTreeNode* ch = t.channel("0001", "A");
    t.add(ch, std::move(cycle));
    t.add(ch, Sensor);
    // A 900 s mean at a 600 s cycle gives the same hint as the manual-input case. It is listed
    // only if the check took the 600 s cycle from WriteParams.
    t.add(ch, Mean, {{2, 900}, {3, 1}});
    t.add(ch, Store);
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(lines(), list({line(3, "CmbBoxMittelIntervall", text(6944))}));
}

} // namespace
