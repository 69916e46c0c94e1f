// The IP transmission block's stored parameters: defaults, reading back
// (short arrays, separators, exchange-ID entries), the raw template, the
// tables of its page and the printout with the station description.
#include "StationTestCreators.h"
#include "blocks/station/StationFuncs.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/StrUtils.h"
#include "config/ConfigFileTestState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"
#include "support/ParamCapture.h"
#include "support/RawTemplate.h"

#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

// Builds a UInt16 array variant from plain ints, narrowing each with uint16_t. An empty list gives
// an empty array, which the short-array read test relies on.
ParamVariant u16Array(std::initializer_list<int> values)
{
    QVector<ParamVariant> items;
    for (int v : values)
        items.append(ParamVariant::fromUInt16(uint16_t(v)));
    return ParamVariant::fromArray(ParamVariant::Type::UInt16, items);
}

// Parameterised by a selected device number. Every TEST_P below runs once for each value given at
// the instantiation at the end of the file.
class SystemIPTParams : public ::testing::TestWithParam<const char*>
{
protected:
    // Resets the global config state first so nothing from an earlier test leaks in. The family
    // flags are then set from the device number before the creators are registered.
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo(GetParam());
        RegisterCoreFuncCreators();
        RegisterStationChannelFuncCreators();
        RegisterStationFuncCreators();
    }
    // Resets the state again so the family flags and registrations of this run do not reach the
    // next test.
    void TearDown() override { cfgtest::ResetConfigFileState(); }

    // Gives the fields distinct values, so a field that is not written or not read back would
    // change the second capture. The values include edge cases: blanks and CR/LF around the custom
    // string, a tab as field separator, a comma as decimal separator, and exchange-ID entries that
    // each end in CR.
    static void fill(TSystemIPTFunc& f)
    {
        f.Name = "Hourly";
        f.IndexNr = 3;
        f.DataCycle = 3600;
        f.ConnectionInstanz1 = 2;
        f.ConnectionInstanz2 = 1;
        f.ServerInstanz1 = 2;
        f.ServerInstanz2 = 1;
        f.ServerInstanz3 = 4;
        f.ServerInstanz4 = 5;
        f.ServerRetries = 3;
        f.ConnectionRetries = 2;
        f.ServerMirroring = 1;
        f.DataChanToSend = "00010002";
        f.DataFormat = IPTFormatCSV;
        f.DataInfodata = 1;
        f.DataCustomString = " line 1\r\nline 2 ";
        f.DataCycleOffset = 900;
        f.DataCycleLimitLvl = {1800, 900, 600, 300, 60};
        f.DataXMLStationStatusInfo = 0;
        f.DataXMLStationEvErrors = 1;
        f.DataXMLStationEvWarnings = 1;
        f.DataXMLStationEvInfos = 0;
        f.DataXMLChanEvErrors = 1;
        f.DataXMLChanEvWarnings = 0;
        f.DataXMLChanEvInfos = 1;
        f.DataXMLChanStatistics = 1;
        f.DataCompression = 2;
        f.SMTPReceiverAdrEmail = "ops@example";
        f.IPTReserve = "res";
        f.DataChanToSendZMLxchID = "0001100\r0002011\r";
        f.DataStream = 1;
        f.DataCSVFieldSep = "\t";
        f.DataCSVDecSep = ",";
        f.DataUUIDIndexSN = 4;
        f.DataCSVErrorValue = "NAN";
        // Taken from entry 4 of the date-format table, so the template matches a known row
        // exactly.
        f.DataCSVDateFormat = CSVDateFormats[4].Template;
        f.DataCSVTimeFormat = "<time(1,2)>h";
        f.DataCSVOptColumn = "<station>";
        f.DataCSVColHeaderChName = 1;
        f.DataCSVTimeOwnColumn = 0;
        f.DataCSVColHeader = 1;
        f.DataCSVColValueQuotes = 1;
        f.DataCycleRandomOffset = 1;
        f.DataCSVOptColumnAsLast = 1;
    }
};

TEST_P(SystemIPTParams, ANewTransmissionStoresItsDefaults)
{
    auto made = CreateFuncObj(TypIPTransmission, false, 0);
    auto* f = dynamic_cast<TSystemIPTFunc*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TaskID, 9);
    EXPECT_EQ(f->HelpCtx, 241);
    EXPECT_EQ(f->TypText, "Transmission");
    // The defaults write the numbers 2 through 41 with no gap, forty parameters in all.
    const std::vector<P> w = CaptureWriteParams(*f);
    std::vector<uint16_t> all;
    for (uint16_t n = 2; n <= 41; ++n)
        all.push_back(n);
    ASSERT_EQ(CapturedParamNumbers(w), all);
    // Dereferences without a check; the ASSERT above has already proved that every number from 2
    // to 41 is present.
    auto at = [&w](uint16_t nr) { return *FindCapturedParam(w, nr); };
    // The second value is the type tag. These expectations pair 3 with int32, 5 with uint32, 13
    // with arrays and 20 with strings. The name is written as a 40-byte NUL-padded string.
    EXPECT_EQ(at(2), (P{2, 20, ParamVariant::fromString(NulPadded("Transmission A", 40))}));
    EXPECT_EQ(at(3), (P{3, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(at(4), (P{4, 5, ParamVariant::fromUInt32(0)}));
    EXPECT_EQ(at(5), (P{5, 13, u16Array({1, 0})}));
    EXPECT_EQ(at(6), (P{6, 13, u16Array({1, 0, 0, 0})}));
    EXPECT_EQ(at(10), (P{10, 20, ParamVariant::fromString(QByteArray(480, '\0'))}));
    EXPECT_EQ(at(11), (P{11, 3, ParamVariant::fromInt32(5)}));
    // Five consecutive parameters each default to 7200.
    for (uint16_t n = 15; n <= 19; ++n)
        EXPECT_EQ(at(n), (P{n, 5, ParamVariant::fromUInt32(7200)}));
    EXPECT_EQ(at(20), (P{20, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(at(21), (P{21, 13, u16Array({0, 0, 0})}));
    EXPECT_EQ(at(25), (P{25, 20, ParamVariant::fromString(QByteArray(100, '\0'))}));
    EXPECT_EQ(at(29), (P{29, 20, ParamVariant::fromString(";")}));
    EXPECT_EQ(at(30), (P{30, 20, ParamVariant::fromString(".")}));
    EXPECT_EQ(at(37), (P{37, 3, ParamVariant::fromInt32(1)}));
}

// Writes, reads into a fresh block and writes again. Equal captures mean reading takes back every
// written value unchanged.
TEST_P(SystemIPTParams, EveryFieldRoundTripsAndSurvivesARawTemplate)
{
    TSystemIPTFunc f;
    fill(f);
    const std::vector<P> w = CaptureWriteParams(f);
    TSystemIPTFunc back;
    ReadBackParams(w, back);
    EXPECT_EQ(CaptureWriteParams(back), w);
    // The separators and the custom code are taken as they stand.
    EXPECT_EQ(back.DataCSVFieldSep, "\t");
    EXPECT_EQ(back.DataCustomString, " line 1\r\nline 2 ");
    EXPECT_EQ(back.DataChanToSendZMLxchID, "0001100\r0002011\r");

    const QByteArray raw = WriteRawTemplateModule(f);
    ASSERT_TRUE(raw.startsWith("<Module type=\"IPTransmission\">")) << raw.constData();
    EXPECT_TRUE(raw.contains("0001100$0002011$")) << raw.constData();
    EXPECT_EQ(f.DataChanToSendZMLxchID, "0001100\r0002011\r");
    TSystemIPTFunc dropped;
    // Dropping the template text into a fresh block turns each '$' back into CR and restores the
    // array and flag fields.
    DropRawTemplateModule(raw, dropped, 2);
    EXPECT_EQ(dropped.DataChanToSendZMLxchID, "0001100\r0002011\r");
    EXPECT_EQ(dropped.DataCycleLimitLvl, f.DataCycleLimitLvl);
    EXPECT_EQ(dropped.ServerInstanz4, 5);
    EXPECT_EQ(dropped.DataXMLChanEvInfos, 1);
}

// Reading takes only the items an array holds, and fields past its end keep their values. For
// example, the two-item array for number 6 sets server instances 1 and 2 but leaves instance 3 at
// 7. The two-item array for number 22 sets the first two channel-event flags, and the third stays
// 0. Number 42 lies past the written range of 2 to 41.
TEST_P(SystemIPTParams, ShortArraysAndLongListsAreTakenAsTheyAre)
{
    TSystemIPTFunc f;
    // Set to 7 so that the test can show the two-item array for number 6 does not touch it.
    f.ServerInstanz3 = 7;
    ReadBackParams({{5, 13, u16Array({3})},
                    {6, 13, u16Array({2, 1})},
                    {21, 13, u16Array({})},
                    {22, 13, u16Array({1, 1})},
                    {10, 20, ParamVariant::fromString(QByteArray(500, '7'))},
                    {42, 3, ParamVariant::fromInt32(9)}},
                   f);
    EXPECT_EQ(f.ConnectionInstanz1, 3);
    EXPECT_EQ(f.ConnectionInstanz2, 0);
    EXPECT_EQ(f.ServerInstanz1, 2);
    EXPECT_EQ(f.ServerInstanz2, 1);
    EXPECT_EQ(f.ServerInstanz3, 7);
    EXPECT_EQ(f.DataXMLStationEvErrors, 0);
    EXPECT_EQ(f.DataXMLChanEvErrors, 1);
    EXPECT_EQ(f.DataXMLChanEvWarnings, 1);
    EXPECT_EQ(f.DataXMLChanEvInfos, 0);
    // A list of more than 120 channels is written whole.
    EXPECT_EQ(FindCapturedParam(CaptureWriteParams(f), 10)->Value.toString(), QByteArray(500, '7'));
}

TEST(IPTTables, CyclesAndCSVFormats)
{
    // CycleIndex gives the table position of a cycle given exactly in seconds. 28800 s (8 h) is
    // entry 17, and 5000 s matches no entry, so it gives -1.
    EXPECT_EQ(IPTCycleTable.size(), 20u);
    EXPECT_EQ(CycleIndex(0), 0);
    EXPECT_EQ(CycleIndex(28800), 17);
    EXPECT_EQ(CycleIndex(5000), -1);
    // Each template maps to a date, a time and an optional-column index. A template that matches
    // no entry of a kind gets that kind's fallback: 10 for the date, 6 for the time, 3 for the
    // column. For example, "own" gives 10, 6 and 3, and "<uuid>" gives 10 and 6 but the column
    // entry 2. The empty template gives 0 for all three.
    const struct
    {
        const char* tmpl;
        int date, time, opt;
    } rows[] = {
        {"", 0, 0, 0},
        {"<date(7,2)>-<date(5,2)>-<date(1,4)>", 4, 6, 3},
        {"<time(1,2)>:<time(3,2)>", 10, 3, 3},
        {"<uuid>", 10, 6, 2},
        {"own", 10, 6, 3},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(DateFormatIndex(r.tmpl), r.date) << r.tmpl;
        EXPECT_EQ(TimeFormatIndex(r.tmpl), r.time) << r.tmpl;
        EXPECT_EQ(OptColumnIndex(r.tmpl), r.opt) << r.tmpl;
    }
    // Codes outside the table, here 10 and -1, give an empty name.
    EXPECT_EQ(IPTDataFormatCodeName(5), "ZAV-ML");
    EXPECT_EQ(IPTDataFormatCodeName(8), "CSV Column");
    EXPECT_EQ(IPTDataFormatCodeName(10), "");
    EXPECT_EQ(IPTDataFormatCodeName(-1), "");
}

// The station description holds the selected transmission only, with the
// address of its first server.
TEST_P(SystemIPTParams, StationDescriptionOfTheSelectedTransmission)
{
    TTreeNodes tree;
    // The global points at this local tree and is reset to nullptr at the end, so it does not
    // outlive the tree.
    FuncTreeItems = &tree;
    // Each server gets the same address for HTTP, FTP and MQTT, so the server type alone decides
    // which address is printed.
    auto server = [&tree](const char* name, int32_t type, const char* adr) {
        auto s = std::make_unique<TSystemIPSFunc>();
        s->Name = name;
        s->ServerType = type;
        s->HTTPServerAdr = adr;
        s->FTPServerAdr = adr;
        s->MQTTServerAdr = adr;
        tree.AddObject(nullptr, name, std::move(s));
    };
    server("Web", IPServerHTTPS, "https://data.example ");
    server("Broker", IPServerMQTT, "mqtt.example");
    server("Files", IPServerFTP, "ftp.example");
    TSystemIPTFunc t;
    t.DataChanToSend = "0001";
    // The HTTPS address loses its trailing blank and the FTP address prints as set. The MQTT
    // server and a server name missing from the tree both give an empty address.
    const struct
    {
        const char* server;
        const char* address;
    } rows[] = {{"Web", "https://data.example"}, {"Broker", ""}, {"Files", "ftp.example"}, {"Gone", ""}};
    XMLPrintMode = true;
    SelectedExportTransmission = "Transmission A";
    for (const auto& r : rows) {
        t.ServerName1 = r.server;
        EXPECT_EQ(t.XMLPrintParams({}),
                  QByteArray(" <IPTRANSMISSION>\r\n"
                             "  <TRANSMISSIONNAME>Transmission A</TRANSMISSIONNAME>\r\n"
                             "  <TRANSMISSIONSENSORS>0001</TRANSMISSIONSENSORS>\r\n"
                             "  <TRANSMISSIONDATAFORMAT>ZAV-ML</TRANSMISSIONDATAFORMAT>\r\n"
                             "  <TRANSMISSIONSERVERADDRESS>") +
                      r.address + "</TRANSMISSIONSERVERADDRESS>\r\n </IPTRANSMISSION>\r\n");
    }
    SelectedExportTransmission = "Other";
    EXPECT_EQ(t.XMLPrintParams({}), "");
    SelectedExportTransmission.clear();
    EXPECT_EQ(t.XMLPrintParams({}), "");
    // Outside XML mode the plain text starts with the "Transmission" heading and ends with the
    // name.
    XMLPrintMode = false;
    const QByteArray s = t.XMLPrintParams({});
    EXPECT_TRUE(s.startsWith("Transmission")) << s.constData();
    EXPECT_TRUE(s.trimmed().endsWith("Transmission A")) << s.constData();
    FuncTreeItems = nullptr;
}

TEST_P(SystemIPTParams, CloneAndCaption)
{
    TSystemIPTFunc f;
    fill(f);
    f.ConnectionName1 = "C";
    f.DataCycle = 28800;
    f.IndexNr = 1;
    // Clone puts the copy in CloneObj. ConnectionName1 is checked on its own next to the captured
    // parameters.
    f.Clone();
    auto* c = dynamic_cast<TSystemIPTFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(f));
    EXPECT_EQ(c->ConnectionName1, "C");
    // The caption is built as "[IndexNr]  Name  [connection] [cycle]", where 28800 s shows as
    // "8h". With an empty connection name, both bracketed parts are left out.
    EXPECT_EQ(f.Caption(), "[1]  Hourly  [C] [8h]");
    f.ConnectionName1.clear();
    EXPECT_EQ(f.Caption(), "[1]  Hourly");
}

// Two device numbers, so each TEST_P in the suite runs twice.
INSTANTIATE_TEST_SUITE_P(Korvo, SystemIPTParams, ::testing::Values("02800", "02801"));

} // namespace
