/*
 * Checks how CheckConfiguration books terminals in the global table PChkKlData and reports shared
 * use. Each test builds a tree of channels and blocks with the Tree helpers and runs the check on
 * its nodes. It then compares the texts of PCheckErrorLst, the result text, and sometimes the
 * channel number the check wrote back into a card's parameter 4. Program state is global, so the
 * table-driven tests call ResetProgramState, clear the error list and set one device family flag
 * before each case. The helpers pack card parameters into byte arrays, and addSwitchingAlarm
 * overwrites the global AlarmAdressArray.
 */
#include "CheckTestFixture.h"
#include "CheckTestTree.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/ConfigCheck.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <functional>
#include <gtest/gtest.h>

using namespace checktest;

namespace {

// Packed card parameters: an analog card's measuring mode, a serial card's line word.
QByteArray analogPacked(int mode)
{
    // Fourteen zero bytes with the mode stored big-endian in the first two; mode 3 gives 0x00,
    // 0x03 and twelve zeros.
    QByteArray b(14, '\0');
    b[0] = char(mode >> 8);
    b[1] = char(mode & 0xFF);
    return b;
}

QByteArray serialPacked(int baud, int dataBits, int parity, int stopBits, int timing)
{
    // The settings are summed with weights 1, 16, 256, 1024 and 4096, so each field has its own
    // bit range while it stays below the next weight's ratio; serialPacked(5, 8, 0, 0, 0) gives w
    // = 5 + 16 * 8 = 133.
    const int w = baud + 16 * dataBits + 256 * parity + 1024 * stopBits + 4096 * timing;
    QByteArray b(12, '\0');
    // Byte 1 is 1 in every serial packing; the word goes big-endian into bytes 2 and 3, so 133
    // gives 0x00 and 0x85.
    b[1] = 1;
    b[2] = char(w >> 8);
    b[3] = char(w & 0xFF);
    return b;
}

std::unique_ptr<TPlaceholderFunc> card(int kind, int klemme, const QByteArray& packed, int subTyp = 0,
                                       int out = 0)
{
    // klemme goes into parameter 2, kind into 3, packed into 5, out into 6 and subTyp into 7;
    // parameter 4 starts at 0 and is where the check stores the card's channel number, read back
    // by cardKanal.
    return Block(Card, {{2, klemme}, {3, kind}, {4, 0}, {5, packed}, {6, out}, {7, subTyp}});
}

class TerminalCheckTest : public checktest::CheckStateTest
{
protected:
    // A measuring channel around one block.
    static TTreeNode* channelWith(Tree& t, int i, std::unique_ptr<TFuncObj> block)
    {
        // The channel number is i padded to four digits and its name is "C" plus i, so i = 1 gives
        // "0001" named "C1"; the block sits between a Cycle with parameter 2 at 60 and a Store.
        TTreeNode* ch = t.channel(QByteArray::number(i).rightJustified(4, '0'), "C" + QByteArray::number(i));
        t.add(ch, Cycle, {{2, 60}});
        TTreeNode* n = t.add(ch, std::move(block));
        t.add(ch, Store);
        // Returns the block's node, not the channel, so a caller can read the card's parameters
        // after the check.
        return n;
    }

    // The alarm block with one switching action "Pump" on the given output.
    static TTreeNode* addSwitchingAlarm(Tree& t, int output)
    {
        // Replaces the whole global action table with one entry whose KomArt holds the output
        // number.
        AlarmAdressArray = {{.Name = "Pump", .KomWeg = 0, .KomArt = output}};
        auto alarm = std::make_unique<TFuncObj>();
        alarm->TypNr = TypAlarm;
        // The alarm node is added at the top of the tree, outside every channel.
        return t.nodes.AddObject(nullptr, "Alarm", std::move(alarm));
    }

    // Texts of the error list lines.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (int i = 0; i < PCheckErrorLst.Count(); ++i) {
            const QByteArray l = PCheckErrorLst.Strings(i);
            // Keeps the text after the first '$'; the part before it holds the line's header, with
            // the component name from position 20.
            out.push_back(l.mid(l.indexOf('$') + 1).toStdString());
        }
        return out;
    }
    // Parameter 4 is 0 when card() builds the block and holds the channel number the check
    // assigned afterwards.
    static int cardKanal(TTreeNode* n) { return TBlockParams(n->Data()).Int(4); }
    // A measuring channel driving switching output blocks on the given terminals.
    static void outputChannel(Tree& t, std::initializer_list<int> terminals)
    {
        TTreeNode* ch = t.channel("0002", "Out");
        t.add(ch, Cycle, {{2, 60}});
        t.add(ch, Sensor);
        for (int k : terminals)
            t.add(ch, 130, {{2, k}, {5, 0}});
        t.add(ch, Store);
    }
};

TEST_F(TerminalCheckTest, CardsSharingTerminals)
{
    struct Case
    {
        const char* name;
        bool korvo;
        std::function<TTreeNode*(Tree&)> build; // returns the block whose card channel is checked
        std::vector<std::string> lines;
        QByteArray result;
        int cardKanal; // -1: not checked
    };
    // Expected texts are assembled from the language table with the same spacing and punctuation
    // as the check writes them.
    const QByteArray modeConflict = text(6403) + " C ! (" + text(5721) + ": 0001)";
    const QByteArray usageConflict = text(6402) + " C !  SERIAL RS232 <=> ANALOG";
    QByteArray parity = text(5871);
    // One text serves both serial mismatches; its "~" is replaced by the text naming the setting
    // that differs.
    parity.replace("~", text(446));
    QByteArray baud = text(5871);
    baud.replace("~", text(444));
    const std::vector<Case> cases = {
        {"analog modes 1 and 3 share a terminal",
         false,
         [](Tree& t) {
             channelWith(t, 1, card(1, 0, analogPacked(1)));
             // Modes 1 and 3 on klemme 0 may share it: no message, and the second card gets
             // channel number 3.
             return channelWith(t, 2, card(1, 0, analogPacked(3)));
         },
         {},
         "",
         3},
        {"analog modes 1 and 2 conflict",
         false,
         [](Tree& t) {
             channelWith(t, 1, card(1, 0, analogPacked(1)));
             // Mode 2 next to mode 1 on the same klemme raises the mode message and the second
             // card keeps channel 1.
             return channelWith(t, 2, card(1, 0, analogPacked(2)));
         },
         {modeConflict.toStdString()},
         "\r\n" + modeConflict,
         1},
        {"analog card on a serial card's terminal",
         false,
         [](Tree& t) {
             // A kind 2 card with a serial packing books klemme 0 first, so the analog card after
             // it meets a usage clash.
             channelWith(t, 1, card(2, 0, serialPacked(5, 8, 0, 0, 0)));
             return channelWith(t, 2, card(1, 0, analogPacked(1)));
         },
         {usageConflict.toStdString()},
         "\r\n" + usageConflict,
         1},
        {"serial cards of one pair with different parity",
         false,
         [](Tree& t) {
             channelWith(t, 1, card(2, 0, serialPacked(5, 8, 0, 0, 0)));
             // The second card differs from the first only in parity, 1 against 0.
             return channelWith(t, 2, card(2, 0, serialPacked(5, 8, 1, 0, 0)));
         },
         {parity.toStdString()},
         "\r\n" + parity,
         2},
        {"thirty-one serial cards on one pair",
         false,
         [](Tree& t) {
             TTreeNode* last = nullptr;
             // Thirty-one serial cards on one pair is one over the limit of thirty; the last one
             // still gets channel 31.
             for (int i = 1; i <= 31; ++i)
                 last = channelWith(t, i, card(2, 0, serialPacked(5, 8, 0, 0, 0)));
             return last;
         },
         {"Max. 30 instances for one SERIAL RS232 card are allowed!"},
         "\r\nMax. 30 instances for one SERIAL RS232 card are allowed!",
         31},
        {"seven baro cards on one pair",
         false,
         [](Tree& t) {
             TTreeNode* last = nullptr;
             // Kind 8 cards on klemme 2 with 26 zero bytes; the seventh passes the limit of six
             // and gets channel 7.
             for (int i = 1; i <= 7; ++i)
                 last = channelWith(t, i, card(8, 2, QByteArray(26, '\0')));
             return last;
         },
         {"Max. 6 instances for one BARO / RS485 card are allowed!"},
         "\r\nMax. 6 instances for one BARO / RS485 card are allowed!",
         7},
        {"serial cards differing in baud rate and parity: the baud rate is named",
         false,
         [](Tree& t) {
             channelWith(t, 1, card(2, 0, serialPacked(5, 8, 0, 0, 0)));
             // Baud 3 against 5 and parity 1 against 0: only the baud text appears, so one message
             // names a single difference.
             return channelWith(t, 2, card(2, 0, serialPacked(3, 8, 1, 0, 0)));
         },
         {baud.toStdString()},
         "\r\n" + baud,
         2},
        {"serial cards of different pairs keep their own settings and counters",
         false,
         [](Tree& t) {
             channelWith(t, 1, card(2, 0, serialPacked(5, 8, 0, 0, 0)));
             // klemme 2 puts the second card on another pair, so its different settings raise
             // nothing and its channel count starts again at 1.
             return channelWith(t, 2, card(2, 2, serialPacked(3, 7, 1, 1, 2)));
         },
         {},
         "",
         1},
        {"status input after a pulse input on D 1-2",
         true,
         [](Tree& t) {
             // korvo cases: a pulse input and then a status input, both on klemme 0, clash on D
             // 1-2; the message is in the list while the result stays empty.
             channelWith(t, 1, Block(Pulse, {{2, 0}}));
             return channelWith(t, 2, Block(StatusIn, {{2, 0}}));
         },
         {(text(6403) + " D 1-2 !").toStdString()},
         "",
         -1},
        {"status input on D 3-4 after a pulse input on D 1-2",
         true,
         [](Tree& t) {
             channelWith(t, 1, Block(Pulse, {{2, 0}}));
             // klemme 1 is D 3-4, the pair beside the pulse input's, so nothing is reported.
             return channelWith(t, 2, Block(StatusIn, {{2, 1}}));
         },
         {},
         "",
         -1},
        {"current output used twice",
         true,
         [](Tree& t) {
             TTreeNode* last = nullptr;
             for (const char* nr : {"0001", "0002"}) {
                 TTreeNode* ch = t.channel(nr, nr);
                 t.add(ch, Cycle, {{2, 60}});
                 t.add(ch, Sensor);
                 // Kind 4 cards with out = 1 on klemme 0 in two channels; the second one brings
                 // the message and gets channel 1.
                 last = t.add(ch, card(4, 0, QByteArray(10, '\0'), 0, 1));
             }
             return last;
         },
         {text(6957).toStdString()},
         "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check keeps its terminal table, counters and flags in globals, so each case starts
        // from a reset.
        ResetProgramState();
        // Exactly one family flag is set: korvo cases run with DeviceType28Flag, the others with
        // DeviceType27Flag.
        DeviceType27Flag = !c.korvo;
        DeviceType28Flag = c.korvo;
        PCheckErrorLst.Clear();
        Tree t;
        TTreeNode* checked = c.build(t);
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        EXPECT_EQ(messages(), c.lines);
        EXPECT_EQ(result, c.result);
        // A cardKanal of -1 skips this check, for cases whose block is not built by card().
        if (c.cardKanal >= 0) {
            EXPECT_EQ(cardKanal(checked), c.cardKanal);
        }
    }
}

TEST_F(TerminalCheckTest, SecondAnalogModeClearsTheChannelNumber)
{
    DeviceType27Flag = true;
    Tree t;
    // The first run books klemme 1, so entry 1 of the table names channel 0001.
    channelWith(t, 1, card(1, 1, analogPacked(1)));
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(PChkKlData[1].SsNr, "0001");
    // A mode 4 card on the same klemme is added and the check runs again on the grown tree.
    channelWith(t, 2, card(1, 1, analogPacked(4)));
    CheckConfiguration(t.nodes, result);
    // The entry stays analog with its first mode, records the second in ModusUI2 and, now shared,
    // no longer names one channel.
    EXPECT_EQ(PChkKlData[1].Typ, KlAnalog);
    EXPECT_EQ(PChkKlData[1].Modus, 1);
    EXPECT_EQ(PChkKlData[1].ModusUI2, 4);
    EXPECT_EQ(PChkKlData[1].SsNr, "");
}

TEST_F(TerminalCheckTest, ActionOutputOnAnAnalogTerminalOnlyStopsTheWriting)
{
    DeviceType27Flag = true;
    Tree t;
    channelWith(t, 1, card(1, 0, analogPacked(1)));
    // Action output 2 falls on the analog card's terminal C.
    addSwitchingAlarm(t, 2);
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(messages(), std::vector<std::string>());
    // On the DeviceType27Flag family this clash appears only in the result text, and the list
    // stays empty.
    EXPECT_EQ(result, "\r\n" + text(6402) + " C !  ANALOG <=> Pump/" + text(5950));
}

TEST_F(TerminalCheckTest, StatusOutputOnAnActionOutputIsAHint)
{
    DeviceType28Flag = true;
    Tree t;
    // An action switching output 2, that is "G 1-2".
    TTreeNode* alarmNode = addSwitchingAlarm(t, 2);
    // A status input on klemme 0 whose parameter 4 holds four output entries, the second set to 1.
    TTreeNode* status = channelWith(t, 1, Block(StatusIn, {{2, 0}, {4, IntArray({0, 1, 0, 0})}}));
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    const QByteArray hint = text(6402) + " G 1-2 !  " + text(6900) + "(" + text(6912) + ") <=> " + text(5961);
    ASSERT_EQ(messages(), std::vector<std::string>{hint.toStdString()});
    // The whole line, header included, must equal what CheckErrorLine builds with 3, -1, the
    // component name and the text.
    EXPECT_EQ(PCheckErrorLst.Strings(0), CheckErrorLine(3, -1, "CmbBoxSsSttsOutKlemme2", hint));
    // The status block points at its message through list index 0.
    EXPECT_EQ(status->Data()->CheckErrorListIdx, 0);
    // The action's output terminal is booked for the alarm block.
    EXPECT_EQ(PChkKlData[6].Typ, KlOutput);
    EXPECT_EQ(PChkKlData[6].Node, alarmNode);
    // On this family the list decides; the result is renewed at the end.
    EXPECT_EQ(result, QByteArray());
}

// The output pairs of the IP loggers shared by actions, status inputs,
// switching output blocks and status output cards.
TEST_F(TerminalCheckTest, OutputPairsSharedOnTheIPFamily)
{
    struct Case
    {
        const char* name;
        int actionOutput;               // output number of an action, -1: none
        int statusOutput;               // output line of a status input, 0: none
        std::function<void(Tree&)> add; // the channel that uses the outputs
        std::vector<std::string> lines; // texts
        int severity;                   // of the first line
        QByteArray comp;
    };
    const QByteArray actions = text(6900) + "(" + text(6912) + ")";
    const std::vector<Case> cases = {
        {"switching output on an action's N 1-2",
         0,
         0,
         [](Tree& t) { outputChannel(t, {0}); },
         {(text(6402) + " N 1-2 !  " + actions + " <=> " + text(5950)).toStdString()},
         2,
         "CmbBoxOutSwitchStatusKlemme"},
        {"two switching outputs on N 3-4",
         -1,
         0,
         [](Tree& t) {
             outputChannel(t, {1, 1});
         },
         {},
         0,
         ""},
        {"a monitoring input books no output",
         0,
         0,
         [](Tree& t) {
             channelWith(t, 2, Block(130, {{2, 0}, {5, 1}}));
         },
         {},
         0,
         ""},
        {"status output card on a status input's G 1-2",
         -1,
         1,
         [](Tree& t) { t.add(t.channel("0002", "Out"), card(4, 0, QByteArray(6, '\0'), 1, 1)); },
         {(text(6402) + " G 1-2 !  " + text(5961) + " > " + text(5963) + " <=> OUT I/STATUS").toStdString()},
         2,
         "CmbBoxOutSwitchStatusKlemme"},
        {"monitoring status card on an action's output",
         2,
         0,
         [](Tree& t) { channelWith(t, 2, card(4, 0, QByteArray(6, '\0'), 1, 0)); },
         {},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        DeviceType28Flag = true;
        PCheckErrorLst.Clear();
        Tree t;
        t.station();
        if (c.actionOutput >= 0) {
            addSwitchingAlarm(t, c.actionOutput);
        }
        channelWith(t, 1, Block(StatusIn, {{2, 0}, {4, IntArray({c.statusOutput, 0, 0, 0})}}));
        c.add(t);
        QByteArray result;
        CheckConfiguration(t.nodes, result);
        EXPECT_EQ(messages(), c.lines);
        if (!c.lines.empty()) {
            const QByteArray first = PCheckErrorLst.Strings(0);
            EXPECT_EQ(CheckErrorLineSeverity(first), c.severity);
            EXPECT_EQ(first.mid(20, first.indexOf('$') - 20), c.comp);
        }
    }
}

// A kind 4 card with subTyp 1 and out 1 on klemme 5 alone in its channel, with neither Cycle nor
// Sensor.
TEST_F(TerminalCheckTest, StatusOutputCardMakesAnOutputChannel)
{
    DeviceType28Flag = true;
    Tree t;
    TTreeNode* ch = t.channel("0001", "Out");
    TTreeNode* out = t.add(ch, card(4, 5, QByteArray(6, '\0'), 1, 1));
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    // Neither cycle nor sensor is asked for.
    EXPECT_EQ(messages(), std::vector<std::string>());
    EXPECT_EQ(cardKanal(out), 4);
    // The card's terminal books table entry 8 as an output.
    EXPECT_EQ(PChkKlData[6 + 2].Typ, KlOutput);
}

TEST_F(TerminalCheckTest, DeviceControlTerminalTakenByASwitchingOutput)
{
    DeviceType28Flag = true;
    Tree t;
    // Two blocks of type 227 with parameter 7 at 1 and 2, separated by a block of type 224, all at
    // the top level.
    t.nodes.AddObject(nullptr, "Device", Block(227, {{7, 1}}));
    t.nodes.AddObject(nullptr, "Connection", Block(224));
    t.nodes.AddObject(nullptr, "Device after the first connection", Block(227, {{7, 2}}));
    TTreeNode* ch = t.channel("0001", "Out");
    t.add(ch, Cycle, {{2, 60}});
    t.add(ch, Sensor);
    // Switching output blocks on klemme 0 and 1; only the first clashes, with a severity 1 message
    // on N 1-2.
    t.add(ch, 130, {{2, 0}});
    t.add(ch, 130, {{2, 1}});
    t.add(ch, Store);
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              (text(6402) + " N 1-2 !  " + text(5950) + " <=> " + text(5718)).toStdString()});
    EXPECT_EQ(CheckErrorLineSeverity(PCheckErrorLst.Strings(0)), 1);
}

TEST_F(TerminalCheckTest, TerminalsOfThePulsePairsAreFreedAfterTheCheck)
{
    DeviceType28Flag = true;
    Tree t;
    channelWith(t, 1, Block(Pulse, {{2, 0}}));
    // A top-level block of type 226 with parameter 2 at 2 books table entries 16 and 17.
    t.nodes.AddObject(nullptr, "Interface", Block(226, {{2, 2}}));
    QByteArray result;
    CheckConfiguration(t.nodes, result);
    // The pulse input's entry 3 is free again after the check, while the 226 block's entries stay
    // booked.
    EXPECT_EQ(PChkKlData[3].Typ, KlFree);
    EXPECT_EQ(PChkKlData[16].Typ, KlComLanPulseStatus);
    EXPECT_EQ(PChkKlData[17].CompName, "LblInterfaceTypText");
}

} // namespace
