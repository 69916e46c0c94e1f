// The satellite and the SMS / X.31 / line transmission blocks of the Korvo
// loggers: parameters written and read back, the records of the types
// without an encoding kept, the channel conversion, the station
// description, and both pages offscreen with their rules.
#include "StationTestCreators.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ports/FrameSysNIPSTTrans.h"
#include "blocks/station/ports/FrameSysNIPSatCom.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigReader.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"
#include "support/QueuedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using P = TCapturedParam;

// Builds a read record, overrides its Tag with the data type, and hands it to the block.
void read(TFuncObj& block, uint16_t nr, uint16_t type, const ParamVariant& value)
{
    TReadParam p = ReadParamOf(nr, value);
    p.Tag = type;
    block.ReadParams(p);
}

// Reads every captured parameter into the block, then captures what it writes. Equality with the
// input shows a round trip that loses nothing.
std::vector<P> readBack(TFuncObj& back, const std::vector<P>& ps)
{
    for (const P& p : ps)
        read(back, p.ParamNr, p.Datentyp, p.Value);
    return CaptureWriteParams(back);
}

// A Korvo tree with two channels (only 0001 stores) and a block at the end;
// the page is shown and left as the main window does it.
template <class Block, class Page> class TransPage : public ::testing::Test
{
protected:
    // Two channels are added, and only 0001 gets a Store child. FuncTreeItems points at this tree;
    // the page lists of the tests below hold only 0001.
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02800");
        RegisterStationTestCreators();
        channel("0001", true);
        channel("0002", false);
        FuncTreeItems = &tree;
    }
    void TearDown() override
    {
        // Frame is cleared before the page is destroyed, so the block never points at a deleted
        // page. The current-node globals are cleared before the tree that holds them.
        if (block)
            block->Frame = nullptr;
        page.reset();
        CurrentFuncNode = nullptr;
        CurrentFuncObj = nullptr;
        FuncTreeItems = nullptr;
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }
    void channel(const QByteArray& nr, bool stores)
    {
        auto k = CreateFuncObj(TypChannel, false, 1);
        dynamic_cast<TKanalFunc*>(k.get())->Nr = nr;
        TTreeNode* n = tree.AddObject(nullptr, nr, std::move(k));
        if (stores)
            tree.AddChildObject(n, "Store", CreateFuncObj(TypStore, false, 1));
    }
    // The tree owns the block. The fixture keeps plain pointers to the block and its node for the
    // checks.
    Block* add(std::unique_ptr<Block> b)
    {
        block = b.get();
        node = tree.AddObject(tree.GetFirstNode(), "T", std::move(b));
        return block;
    }
    // Each call builds a fresh page. Frame is cleared first because assigning page destroys the
    // previous one. The page is attached before DispParams fills it.
    void show()
    {
        block->Frame = nullptr;
        CurrentFuncNode = node;
        CurrentFuncObj = block;
        page = std::make_unique<Page>();
        block->Frame = page.get();
        block->DispParams();
    }
    // Takes the page's values back into the block.
    void leave() { block->ReDispParams(); }

    TTreeNodes tree;
    TTreeNode* node = nullptr;
    Block* block = nullptr;
    std::unique_ptr<Page> page;
    // Tests queue file names and message answers here and inspect the recorded messages.
    TQueuedDialogService dialogs;
};

using SatPage = TransPage<TSysNIPSatComFunc, TFrameSysNIPSatCom>;
using STTPage = TransPage<TSysNIPSTTransFunc, TFrameSysNIPSTTrans>;

} // namespace

TEST(SysNIPSatCom, Type6ParametersAreWrittenAndReadBack)
{
    TSysNIPSatComFunc b(1, TypSatelliteTransmission);
    b.SatComNr = 1;
    b.IndexNr = 3;
    b.QivonSatellit = 4;
    b.QivonSendezeit = 3725;
    b.QivonPlatformID = "1234ABCD";
    b.QivonCustomString = "code";
    b.SatChanToSend = "00010003";
    b.QivonWMOGTSHeader = "SXXX01 EUMS        011200|ABCDE";
    b.QivonKorvoAppendOptions = "01";
    const std::vector<P> ps = CaptureWriteParams(b);
    std::vector<uint16_t> numbers;
    // Every number from 2 to 29, once each and in order.
    for (uint16_t n = 2; n <= 29; ++n)
        numbers.push_back(n);
    EXPECT_EQ(CapturedParamNumbers(ps), numbers);
    EXPECT_EQ(FindCapturedParam(ps, 5)->Datentyp, 5);
    EXPECT_EQ(FindCapturedParam(ps, 7)->Datentyp, 10);
    EXPECT_EQ(FindCapturedParam(ps, 25)->Datentyp, 20);

    TSysNIPSatComFunc back(1, TypSatelliteTransmission);
    EXPECT_EQ(readBack(back, ps), ps);
    EXPECT_EQ(back.SatChanToSend, "00010003");
    // A platform id longer than 8 characters is cut.
    read(back, 7, 10, ParamVariant::fromString("123456789A"));
    EXPECT_EQ(back.QivonPlatformID, "12345678");
}

// The family switch sets the port by number on every satellite type.
TEST(SysNIPSatCom, ThePortIsSetByNumberOnEveryType)
{
    RegisterStationTestCreators();
    for (int typ : {TypSatelliteTransmission, TypSatelliteTransmission10, TypSatelliteTransmission12}) {
        auto f = CreateFuncObj(typ, false, 1);
        auto* b = dynamic_cast<TSysNIPSatComFunc*>(f.get());
        ASSERT_NE(b, nullptr) << typ;
        b->SatComNr = 1;
        // Parameter 2 of data type 3 sets the port number on each type, including types 10 and 12,
        // which do not fill their fields from the records they read.
        EXPECT_TRUE(SetBlockParamInt(b, 2, 3, 0)) << typ;
        EXPECT_EQ(b->SatComNr, 0) << typ;
    }
}

// For types 10 and 12 a freshly created block writes nothing. Records read, including the unknown
// number 40, are written back unchanged and leave the fields at their defaults.
TEST(SysNIPSatCom, Types10And12KeepTheirRecordsAsRead)
{
    RegisterStationTestCreators();
    const std::vector<P> records = {{2, 3, ParamVariant::fromUInt16(1)},
                                    {7, 10, ParamVariant::fromString("ABCDEF01")},
                                    {40, 5, ParamVariant::fromUInt32(77)}};
    for (int typ : {TypSatelliteTransmission10, TypSatelliteTransmission12}) {
        auto f = CreateFuncObj(typ, false, 1);
        auto* b = dynamic_cast<TSysNIPSatComFunc*>(f.get());
        ASSERT_NE(b, nullptr) << typ;
        EXPECT_TRUE(CaptureWriteParams(*b).empty());
        EXPECT_EQ(readBack(*b, records), records) << typ;
        // The fields keep their defaults; the page shows them.
        EXPECT_EQ(b->SatComNr, 0);
        EXPECT_EQ(b->QivonPlatformID, "00000000");
        // The clone writes the same kept records.
        b->Clone();
        EXPECT_EQ(CaptureWriteParams(*b->CloneObj), records);
    }
}

// ChannelToPage moves satellite 2, device 4, channel 4 to satellite 5, channel 7. Channels above
// 11, another device, or a satellite already 5 stay as stored. ChannelToStore then brings each row
// back to its stored channel.
TEST(SysNIPSatCom, InternationalM3ChannelsAreShownAsTD16)
{
    struct Case
    {
        int sat, device, channel, shownSat, shownChannel;
    } cases[] = {
        {2, 4, 4, 5, 7},   // International M3 channel 4 is TD 16 channel 7
        {2, 4, 12, 2, 12}, // beyond 11: as stored
        {2, 5, 4, 2, 4},   // other transmitter
        {5, 4, 8, 5, 8},   // TD 16 even channel stays TD 16
    };
    for (const Case& c : cases) {
        TSysNIPSatComFunc b(1, TypSatelliteTransmission);
        b.QivonSatellit = c.sat;
        b.QivonDevice = c.device;
        b.QivonChannel = c.channel;
        b.ChannelToPage();
        EXPECT_EQ(b.QivonSatellit, c.shownSat) << c.channel;
        EXPECT_EQ(b.QivonChannel, c.shownChannel) << c.channel;
        b.ChannelToStore();
        // Only satellite 2 or an even channel returns to the stored satellite; otherwise satellite
        // 2 is expected.
        const bool back = c.sat == 2 || c.channel % 2 == 0;
        EXPECT_EQ(b.QivonSatellit, back ? c.sat : 2) << c.channel;
        EXPECT_EQ(b.QivonChannel, c.channel) << c.channel;
    }
}

TEST(SysNIPSatCom, StationDescriptionHoldsThePlatformOfAChosenInterface)
{
    TSysNIPSatComFunc b(1, TypSatelliteTransmission);
    b.QivonPlatformID = "0A0B0C0D";
    b.QivonBaudrate = 2;
    b.QivonSendezeit = 3661;
    b.SatChanToSend = "0001";
    // Output appears only while XMLPrintMode is set.
    EXPECT_TRUE(b.XMLPrintParams({}).isEmpty()); // not in a printout
    XMLPrintMode = true;
    const QByteArray s = b.XMLPrintParams({});
    EXPECT_TRUE(s.contains("0A0B0C0D"));
    EXPECT_TRUE(s.contains("STATIONPLATFORMBAUDRATE"));
    // Baud rate 2 is printed as 1200.
    EXPECT_TRUE(s.contains("1200"));
    // 3661 s = 1 h 1 min 1 s.
    EXPECT_TRUE(s.contains("01:01:01"));
    EXPECT_TRUE(s.contains("STATIONPLATFORMTRANSMISSIONCHANNELS"));
    b.QivonProtocolTyp = 0;
    // Protocol type 0 leaves out the channel entry.
    EXPECT_FALSE(b.XMLPrintParams({}).contains("STATIONPLATFORMTRANSMISSIONCHANNELS"));
    b.SatComNr = -1;
    // A port of -1 leaves the description empty.
    EXPECT_TRUE(b.XMLPrintParams({}).isEmpty());
    // EXPECT does not return, so the global is reset even after a failed check.
    XMLPrintMode = false;
}

TEST(SysNIPSatCom, WMOHeaderStoredForm)
{
    // The stored form inserts spaces between the header's parts, and the shown form removes them
    // again.
    EXPECT_EQ(WMOHeaderStored("SXXX01EUMS011200|ABCDE"), "SXXX01 EUMS        011200|ABCDE");
    EXPECT_EQ(WMOHeaderShown("SXXX01 EUMS        011200|ABCDE"), "SXXX01EUMS011200|ABCDE");
    // A header of blanks is stored as empty.
    EXPECT_EQ(WMOHeaderStored("   "), "");
    // Characters that are not hexadecimal become 0, and the id is padded with zeros to eight.
    EXPECT_EQ(SatPlatformID("12g4x"), "12040000");
}

// Values the boxes cannot show stay stored until their box is changed; a
// data period below the interval is raised to it (a rule between the two).
TEST_F(SatPage, ShownAndTakenBackWithTheBlocksCorrections)
{
    auto* b = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    b->QivonSatellit = 2;
    b->QivonDevice = 4;
    b->QivonChannel = 4;
    b->QivonSendeIntervall = 3600;
    b->QivonSendezeitraum = 1800;
    b->QivonAlarmSendeIntervall = 5;
    b->QivonAlarmChannel = 0;
    b->QivonAlarmSendeRepeats = 1;
    b->SatChanToSend = "0001000";
    show();
    // Index 5 and channel 7 come from ChannelToPage, as in the conversion test.
    EXPECT_EQ(page->CmbBoxSysKomQivonSatellit->currentIndex(), 5);
    EXPECT_EQ(page->SpinEditSysKomQivonChannel->value(), 7);
    ASSERT_EQ(page->ChkLstBoxSysKomQivonChanToSend->count(), 1); // 0002 stores nothing
    EXPECT_EQ(page->ChkLstBoxSysKomQivonChanToSend->item(0)->checkState(), Qt::Checked);
    // The box cannot show 5, so it shows 15 while the block keeps 5 once the page is left.
    EXPECT_EQ(page->SpinEditSysKomQivonAlarmSendeintervall->value(), 15);
    leave();
    EXPECT_EQ(b->QivonSatellit, 2);
    EXPECT_EQ(b->QivonChannel, 4);
    // The data period, 1800, was below the 3600 s interval and is raised to it.
    EXPECT_EQ(b->QivonSendezeitraum, 3600);
    EXPECT_EQ(b->QivonAlarmSendeIntervall, 5);
    EXPECT_EQ(b->QivonAlarmChannel, 0);
    EXPECT_EQ(b->QivonAlarmSendeRepeats, 1);
    // The partial fragment "000" survives because the channel list was not edited.
    EXPECT_EQ(b->SatChanToSend, "0001000");
    // Leaving rebuilds the node caption from the block: index, name, port and interval.
    EXPECT_EQ(node->Text(), "[1]  Satellite - METEOSAT / GOES   [COM1] [1h]");
}

// Each box that keeps a value it cannot show still takes an edit.
TEST_F(SatPage, AnEditOfABoxThatKeepsItsValueIsTaken)
{
    // For each row the block is loaded with values no box can show, and a first show and leave
    // must keep them unchanged. A second show builds a fresh page, the row edits one box, and
    // leaving must store that edit.
    auto* b = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    const struct
    {
        const char* what;
        std::function<void(TFrameSysNIPSatCom&)> edit;
        std::function<bool(const TSysNIPSatComFunc&)> taken;
    } rows[] = {
        {"interval", [](auto& p) { p.CmbBoxSysKomQivonSendeintervall->setCurrentIndex(12); },
         [](auto& f) { return f.QivonSendeIntervall == QivonIntervalTable[12].Value; }},
        {"data period", [](auto& p) { p.CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(0); },
         [](auto& f) { return f.QivonSendezeitraum == QivonDataPeriodTable[0].Value; }},
        {"baud", [](auto& p) { p.CmbBoxSysKomQivonBaudrate->setCurrentIndex(1); },
         [](auto& f) { return f.QivonBaudrate == 2; }}, // 1200 on GOES DCPRS
        {"alarm baud", [](auto& p) { p.CmbBoxSysKomQivonBaudrateAlarm->setCurrentIndex(0); },
         [](auto& f) { return f.QivonAlarmBaudrate == 1; }},
        {"alarm channel", [](auto& p) { p.SpinEditSysKomQivonChannelAlarm->setValue(5); },
         [](auto& f) { return f.QivonAlarmChannel == 5; }},
        {"alarm interval", [](auto& p) { p.SpinEditSysKomQivonAlarmSendeintervall->setValue(12); },
         [](auto& f) { return f.QivonAlarmSendeIntervall == 12; }},
        {"alarm repeats", [](auto& p) { p.SpinEditSysKomQivonAlarmSendeRepeats->setValue(3); },
         [](auto& f) { return f.QivonAlarmSendeRepeats == 3; }},
        {"channels", [](auto& p) { p.ChkLstBoxSysKomQivonChanToSend->item(0)->setCheckState(Qt::Unchecked); },
         [](auto& f) { return f.SatChanToSend.isEmpty(); }},
        {"append options", [](auto& p) { p.ChkBoxSysKomQivonKorvoOptSN->setChecked(false); },
         [](auto& f) { return f.QivonKorvoAppendOptions == "1"; }},
        {"XMTR options", [](auto& p) { p.ChkBoxSysKomQivonTV3XMTROpt[2]->setChecked(true); },
         [](auto& f) { return f.QivonOrvanta3XMTROptions == "0123"; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // GOES DCPRS with the Orvanta: every box is there.
        b->QivonSatellit = 4;
        b->QivonDevice = 5;
        b->QivonSendeIntervall = 7;
        b->QivonSendezeitraum = 1000000;
        b->QivonBaudrate = 7;
        b->QivonAlarmBaudrate = 7;
        b->QivonAlarmChannel = 60001;
        b->QivonAlarmSendeIntervall = 7;
        b->QivonAlarmSendeRepeats = 7;
        b->SatChanToSend = "00011027";
        b->QivonKorvoAppendOptions = "1031";
        b->QivonOrvanta3XMTROptions = "1030";
        show();
        leave();
        EXPECT_EQ(b->QivonSendeIntervall, 7);
        EXPECT_EQ(b->QivonBaudrate, 7);
        EXPECT_EQ(b->QivonAlarmChannel, 60001);
        EXPECT_EQ(b->SatChanToSend, "00011027");
        EXPECT_EQ(b->QivonOrvanta3XMTROptions, "1030");
        show();
        // Only this row's box changes, so the check sees that edit alone.
        r.edit(*page);
        leave();
        EXPECT_TRUE(r.taken(*b));
    }
}

// The station's UTC offset is copied into the block each time its page is
// shown, a negative one as minutes of the day.
TEST_F(SatPage, TheStationsUTCOffsetIsCopiedWhenShown)
{
    auto* b = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    // The field starts at 77 each time, so the check sees it overwritten. -60 becomes 1440 - 60 =
    // 1380 minutes.
    for (const auto& [lag, stored] : {std::pair{120, 120}, {-60, 1380}, {0, 0}}) {
        b->QivonUTCVersatz = 77;
        StationUTCLag = lag;
        show();
        leave();
        EXPECT_EQ(b->QivonUTCVersatz, stored) << lag;
    }
    // The global is reset so later tests see no offset.
    StationUTCLag = 0;
}

TEST_F(SatPage, Korvo500ShowsCOM1AndStoresIt)
{
    // A device number that selects another family. The port box then shows COM1, cannot be
    // changed, and stores port 0 whatever was set.
    SetFamilyFlagsFromSelDeviceNo("02801");
    auto* b = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    b->SatComNr = 1;
    show();
    EXPECT_EQ(page->CmbBoxSysNIPSatAktivSatComNr->currentText(), "COM1");
    EXPECT_FALSE(page->CmbBoxSysNIPSatAktivSatComNr->isEnabled());
    leave();
    EXPECT_EQ(b->SatComNr, 0);
}

TEST_F(SatPage, SatelliteDeviceAndBaudRules)
{
    auto* b = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    b->QivonSatellit = 5;
    b->QivonDevice = 5;
    b->QivonBaudrate = 2;
    b->QivonChannel = 50;
    // Satellite 5 and device 5 with stored channel 50 show channel 111. The antenna type is
    // offered.
    show();
    EXPECT_EQ(page->CmbBoxSysKomQivonBaudrate->currentText(), "1200");
    EXPECT_EQ(page->SpinEditSysKomQivonChannel->value(), 111);
    EXPECT_TRUE(page->LblSysKomQivonOrvantaAntennaType->isVisibleTo(page.get()));

    // "ZAV Juv G3" on GOES DCPRS: no antenna, the logger's options only.
    page->CmbBoxSysKomQivonSatellit->setCurrentIndex(4);
    // Each rule is called directly after its box is set.
    page->SatelliteRule();
    page->CmbBoxSysKomQivonDevice->setCurrentIndex(1);
    page->DeviceRule(true);
    EXPECT_EQ(page->QivonDeviceIndex, 3);
    EXPECT_FALSE(page->CmbBoxSysKomQivonOrvantaAntennaType->isVisibleTo(page.get()));
    EXPECT_TRUE(page->RadioButtonSysKomQivonOptKorvo->isChecked());
    EXPECT_FALSE(page->RadioButtonSysKomQivonOptTV3->isEnabled());
    page->ChkBoxSysKomQivonKorvoOptSN->setChecked(true);
    // Protocol type 0 with DataFormatRule hides the option group and clears the checked SN box.
    page->CmbBoxSysKomQivonProtocolTyp->setCurrentIndex(0);
    page->DataFormatRule();
    EXPECT_FALSE(page->GrpBoxSysKomQivonTV3Options->isVisibleTo(page.get()));
    EXPECT_FALSE(page->ChkBoxSysKomQivonKorvoOptSN->isChecked());

    // 1200 baud: channel 100 is no triple step; the lowest valid channel follows.
    page->CmbBoxSysKomQivonBaudrate->setCurrentIndex(1);
    page->BaudRule();
    page->SpinEditSysKomQivonChannel->setValue(100);
    // Earlier messages are cleared so that only ChannelCheck's message is counted. The queued mrOk
    // answers it.
    dialogs.Messages.clear();
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ChannelCheck();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Channel is out of range! (3-264 / 301-365 (triple steps: 3,6,...))");
    // 100 is refused and replaced by the lowest valid channel, 3.
    EXPECT_EQ(page->SpinEditSysKomQivonChannel->value(), 3);
}

// Each system lists its own transmitters; a stored one the system does not
// offer shows as its usual one, and a picked line is that line's transmitter.
TEST_F(SatPage, EachSatelliteSystemOffersItsTransmitters)
{
    add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    show();
    const QStringList juv = {"ZAV Juv 1200", "ZAV Juv"};
    const QStringList international = {"ZAV Juv", "ZAV Juv M3", "Orvanta3 XMTR"};
    const QStringList dcprs = {"ZAV Juv 1200 Astrevo2", "ZAV Juv G3", "Orvanta3 XMTR"};
    const QStringList td16 = {"ZAV Juv M3", "Orvanta3 XMTR"};
    struct Row
    {
        int Satellite;
        int Stored;
        QStringList Devices;
        int Line;
        int Device;
        QStringList Bauds;
    };
    const Row rows[] = {
        {0, 1, juv, 1, 1, {" 100"}},           {1, 0, juv, 0, 0, {" 100", " 300", "1200"}},
        {3, 4, juv, 0, 0, {" 100"}},           {2, 0, international, 1, 4, {" 100"}},
        {2, 5, international, 2, 5, {" 100"}}, {4, 2, dcprs, 0, 2, {" 300", "1200"}},
        {4, 1, dcprs, 1, 3, {" 300", "1200"}}, {5, 5, td16, 1, 5, {" 100", "1200"}},
        {5, 0, td16, 0, 4, {" 100"}},
    };
    auto items = [](const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    for (const Row& r : rows) {
        // Satellite × 10 + stored device names the row in a failure, e.g. 20.
        SCOPED_TRACE(r.Satellite * 10 + r.Stored);
        // Stands for the stored device before the satellite rule picks a line.
        page->QivonDeviceIndex = r.Stored;
        page->CmbBoxSysKomQivonSatellit->setCurrentIndex(r.Satellite);
        page->SatelliteRule();
        EXPECT_EQ(items(page->CmbBoxSysKomQivonDevice), r.Devices);
        EXPECT_EQ(page->CmbBoxSysKomQivonDevice->currentIndex(), r.Line);
        EXPECT_EQ(page->QivonDeviceIndex, r.Device);
        EXPECT_EQ(items(page->CmbBoxSysKomQivonBaudrate), r.Bauds);
    }

    page->CmbBoxSysKomQivonSatellit->setCurrentIndex(2);
    page->SatelliteRule();
    page->CmbBoxSysKomQivonDevice->setCurrentIndex(2);
    page->DeviceRule(true);
    EXPECT_EQ(page->QivonDeviceIndex, 5);
    // On METEOSAT TD 16 the Orvanta offers 1200 baud, the M3 does not.
    page->CmbBoxSysKomQivonSatellit->setCurrentIndex(5);
    page->SatelliteRule();
    page->CmbBoxSysKomQivonDevice->setCurrentIndex(0);
    page->DeviceRule(true);
    EXPECT_EQ(page->QivonDeviceIndex, 4);
    EXPECT_EQ(items(page->CmbBoxSysKomQivonBaudrateAlarm), QStringList{" 100"});
    page->CmbBoxSysKomQivonDevice->setCurrentIndex(1);
    page->DeviceRule(true);
    EXPECT_EQ(page->QivonDeviceIndex, 5);
    EXPECT_EQ(items(page->CmbBoxSysKomQivonBaudrateAlarm), (QStringList{" 100", "1200"}));
    // GOES with "ZAV Juv" drops 1200 baud.
    page->CmbBoxSysKomQivonSatellit->setCurrentIndex(1);
    page->SatelliteRule();
    page->CmbBoxSysKomQivonDevice->setCurrentIndex(1);
    page->DeviceRule(true);
    EXPECT_EQ(page->QivonDeviceIndex, 1);
    EXPECT_EQ(items(page->CmbBoxSysKomQivonBaudrate), (QStringList{" 100", " 300"}));
}

TEST_F(SatPage, IndexStepsOverNumbersOtherTransmissionsUse)
{
    auto* b = add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    b->IndexNr = 2;
    // Index numbers other transmissions use, one per CRLF-ended line.
    IPTransmissionIndexNrs = "2\r\n3\r\n4\r\n";
    show();
    page->SpinEditSysNIPSatIndexNr->setValue(3);
    // From 2, a step to 3 skips the used 3 and 4 and lands on 5.
    EXPECT_EQ(page->SpinEditSysNIPSatIndexNr->value(), 5);
    IPTransmissionIndexNrs = "7\r\n8\r\n";
    b->IndexNr = 7;
    show();
    page->SpinEditSysNIPSatIndexNr->setValue(8);
    // Raising 7 to the used 8 leaves 7.
    EXPECT_EQ(page->SpinEditSysNIPSatIndexNr->value(), 7);
}

TEST_F(SatPage, PlatformIdAndCustomCode)
{
    add(std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission));
    show();
    page->MaskEditSysKomQivonPlatformID->setText("12G4X");
    // The rule applies the same clean-up as SatPlatformID.
    page->PlatformIDRule();
    EXPECT_EQ(page->MaskEditSysKomQivonPlatformID->text(), "12040000");

    // An unreadable file is reported and leaves the memo as it was.
    page->MemoSysKomQivonCustom->setPlainText("kept");
    dialogs.FileAnswers.enqueue("/nonexistent/code.txt");
    dialogs.MessageAnswers.enqueue(mrOk);
    // The file dialog returns the queued path. Reading it fails, and the one queued mrOk answers
    // the report.
    page->LoadCustomCode(page->MemoSysKomQivonCustom);
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(page->MemoSysKomQivonCustom->toPlainText(), "kept");
}

TEST(SysNIPSTTrans, ParametersAreWrittenAndReadBack)
{
    TSysNIPSTTransFunc b(2);
    b.STTDeviceInstanz = 2;
    b.STTDataRufNr = "+4912345";
    b.STTDataChanToSend = "0001";
    b.STTBlockID = "00AB";
    b.STTTimeCtrlOffOutofDuration = 1;
    const std::vector<P> ps = CaptureWriteParams(b);
    std::vector<uint16_t> numbers;
    // Every number from 2 to 31, once each and in order.
    for (uint16_t n = 2; n <= 31; ++n)
        numbers.push_back(n);
    EXPECT_EQ(CapturedParamNumbers(ps), numbers);
    TSysNIPSTTransFunc back(2);
    EXPECT_EQ(readBack(back, ps), ps);
    // A value that cannot be converted is skipped without a message.
    read(back, 4, 20, ParamVariant::fromString("x"));
    // The unreadable value leaves the default cycle, 28800, in place.
    EXPECT_EQ(back.STTDataCycle, 28800);
    EXPECT_TRUE(back.STTDeviceName.isEmpty());
}

TEST_F(STTPage, CyclesDeviceAndTimingControl)
{
    // The device list the page offers, one name per CRLF-ended line.
    IPDeviceNames = "Modem\r\nLAN\r\n";
    auto* b = add(std::make_unique<TSysNIPSTTransFunc>(1));
    b->STTDataCycle = 28800;
    b->STTDataCycleLimitLvl1 = 43200;
    b->STTDeviceInstanz = 3; // gone since
    show();
    // The level-1 limit of 43200 is above the 28800 s cycle, so it is shown lowered to 8 h.
    // Leaving stores that lowered value.
    EXPECT_EQ(page->CmbBoxSysKomSTTDataCycleLimitLvl[0]->currentText(), " 8h  ");
    // Instance 3 has no line among two devices, so nothing is selected.
    EXPECT_EQ(page->CmbBoxSysNIPSTTransDevice->currentIndex(), -1);
    leave();
    EXPECT_EQ(b->STTDataCycleLimitLvl1, 28800);
    EXPECT_EQ(b->STTTimeCtrlMode, 0); // outside customer mode 2
    // A device gone since stays until another is picked.
    EXPECT_EQ(b->STTDeviceInstanz, 3);
    EXPECT_TRUE(b->STTDeviceName.isEmpty());
    EXPECT_EQ(node->Text(), "[1]  SMS (GSM)  [] [8h]");
    page->CmbBoxSysNIPSTTransDevice->setCurrentIndex(1);
    leave();
    EXPECT_EQ(b->STTDeviceInstanz, 2);
    EXPECT_EQ(b->STTDeviceName, "LAN");
}

// Channels without a storing block and a timing mode the list lacks stay
// until their list is changed.
TEST_F(STTPage, ValuesTheListsLackStayUntilChanged)
{
    auto* b = add(std::make_unique<TSysNIPSTTransFunc>(1));
    b->STTDataChanToSend = "00010002";
    b->STTTimeCtrlMode = 7;
    show();
    // Only 0001 stores, so the list has a single entry though two channels are stored in the
    // field.
    ASSERT_EQ(page->ChkLstBoxSysKomSTTDataChanToSend->count(), 1);
    leave();
    EXPECT_EQ(b->STTDataChanToSend, "00010002");
    EXPECT_EQ(b->STTTimeCtrlMode, 7);
    // Unchecking rebuilds the whole string from the list, so 0002, which the list lacks, is
    // dropped too.
    page->ChkLstBoxSysKomSTTDataChanToSend->item(0)->setCheckState(Qt::Unchecked);
    leave();
    EXPECT_EQ(b->STTDataChanToSend, "");
    // A mode of the list outside customer mode 2 is none.
    b->STTTimeCtrlMode = 2;
    show();
    leave();
    EXPECT_EQ(b->STTTimeCtrlMode, 0);
}

TEST_F(STTPage, InformationBoxOfThePathCounts)
{
    auto* b = add(std::make_unique<TSysNIPSTTransFunc>(1));
    // X.31 makes the X.31 tab's information box the one taken into STTBlockInfo.
    b->STTransMode = 1; // X.31
    show();
    page->ChkBoxSysKomSTTBlockInfoX31->setChecked(true);
    leave();
    EXPECT_EQ(b->STTBlockInfo, 1);
    EXPECT_FALSE(page->PageControlSysKomSTT->isTabVisible(
        page->PageControlSysKomSTT->indexOf(page->TabSheetSysKomSTTCRC)));
}

// Names the "sattrans" group of golden files that the round-trip test checks.
const golden::Claim SysNIPSatComRoundTripGoldenGroups{"sattrans"};

TEST(SysNIPSatComRoundTrip, EveryFamilyEncodesItsGoldenBytes)
{
    // The creator registration is passed in for CheckGoldenFiles to call.
    golden::CheckGoldenFiles(SysNIPSatComRoundTripGoldenGroups, RegisterStationTestCreators);
}

TEST_F(STTPage, DeviceNameBecomesItsInstanceBeforeWriting)
{
    // Devices and transmissions stand before the first channel.
    int at = 0;
    for (const char* name : {"Modem", "LAN"}) {
        auto d = std::make_unique<TSystemIPDFunc>();
        d->Name = name;
        // InsertAt places both devices at the start, ahead of the channels SetUp added.
        tree.InsertAt(nullptr, at++, name, std::move(d));
    }
    auto sms = std::make_unique<TSysNIPSTTransFunc>(1);
    auto* b = sms.get();
    tree.InsertAt(nullptr, at, "T", std::move(sms));
    // The name differs from "LAN" only in case.
    b->STTDeviceName = "lan";
    RunIPResolveSteps();
    // The name is matched regardless of case. The instance is the device's position among the
    // devices counted from 1, so LAN gives 2.
    EXPECT_EQ(b->STTDeviceInstanz, 2);
}
