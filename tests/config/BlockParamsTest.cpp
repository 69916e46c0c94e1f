// What each block stores per family, and what the configuration reader
// gives back to it.
#include "ConfigTestDriver.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/ConfigReader.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"
#include "support/ParamCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using P = TCapturedParam;

// Short builders for expected parameter values: a string and a 32-bit integer.
ParamVariant S(const QByteArray& s)
{
    return ParamVariant::fromString(s);
}
ParamVariant I(int v)
{
    return ParamVariant::fromInt32(v);
}

// One row of the table. An empty written list skips the comparison of written parameters, so such
// a row checks only what reading gives back.
struct BlockParamsCase
{
    const char* name;
    QByteArray family;
    std::function<std::unique_ptr<TFuncObj>()> make; // the block with its fields set
    std::vector<P> written;
    std::function<std::unique_ptr<TFuncObj>()> fresh; // an empty block of the same class
    std::function<void(const TFuncObj&)> checkRead;   // fields after reading back
};

// The fixed text that the Ruv station writes as parameter 7, as the Ruv row expects.
const QByteArray Banner = "\r\n\r\n\r\n  Z A V   R U V\r\n\r\n   X0.00";

// Builds a block of the given class and lets the caller fill its fields.
std::unique_ptr<TFuncObj> station(const std::function<void(TSystemFunc&)>& set)
{
    auto f = std::make_unique<TSystemFunc>();
    set(*f);
    return f;
}

std::unique_ptr<TFuncObj> channel(const std::function<void(TKanalFunc&)>& set)
{
    auto f = std::make_unique<TKanalFunc>();
    set(*f);
    return f;
}

// Views a read-back block as a station or a channel; a dynamic_cast to a reference throws
// std::bad_cast when the block has another class.
const TSystemFunc& sys(const TFuncObj& f)
{
    return dynamic_cast<const TSystemFunc&>(f);
}
const TKanalFunc& kan(const TFuncObj& f)
{
    return dynamic_cast<const TKanalFunc&>(f);
}

// Sets every station field to the value that the Korvo row's parameter list and read-back checks
// expect; the other families write only some of these fields.
void setStation(TSystemFunc& f)
{
    f.Nr = "00000000AB";
    f.Name = "Weir";
    f.UTCLag = -570;
    f.DSTActive = 1;
    f.GeraetAdresseKX1k = "0042";
    f.BedienCodeKX1k = "PW12";
    // Seven decimals, of which the file keeps five, so it comes back as 8.12346.
    f.Longitude = 8.1234567;
    f.Latitude = -47.5;
    f.MirroringTransmissionInstanzNr = 2;
    f.MirroringTransmissionType = 0;
    f.SendDataAfterConfigChange = 1;
    f.MeasErrorEventLog = 1;
    f.LimitSettingsInXMLData = 0;
    f.ZMLxchIDSystem = "DEV-1";
    f.ZMLxchIDChannels = "0001\r0\rQ1";
    // Written as a float parameter and compared with EXPECT_FLOAT_EQ on read-back.
    f.ModemThreshold = 11.5f;
    f.USBHostDriveMode = 2;
    // Three UUIDs ended by CR with the middle one empty; the empty entry must survive the round
    // trip.
    f.UUIDStr = "u1\r\ru3\r";
    f.WebUIdeactivate = 1;
}

// The fields every family keeps. Reading also sets the global StationUTCLag, which the test clears
// before each read.
void checkStationCommon(const TSystemFunc& f)
{
    EXPECT_EQ(f.Nr, "00000000AB");
    EXPECT_EQ(f.Name, "Weir");
    EXPECT_EQ(f.UTCLag, -570);
    EXPECT_EQ(StationUTCLag, -570);
    EXPECT_EQ(f.DSTActive, 1);
}

std::vector<BlockParamsCase> cases()
{
    // Names are written padded with blanks to 40 characters and come back trimmed, as the expected
    // Weir in checkStationCommon shows.
    const QByteArray name40 = QByteArray("Weir").leftJustified(40, ' ');
    return {
        {"type-25 station writes 2 to 6 only",
         "025",
         [] { return station(setStation); },
         {{2, 10, S("00000000AB")}, {3, 10, S(name40)}, {4, 3, I(1)}, {5, 2, I(-570)}, {6, 2, I(1)}},
         [] { return std::make_unique<TSystemFunc>(); },
         [](const TFuncObj& o) {
             checkStationCommon(sys(o));
             // Fields of the IP loggers are neither written nor read here.
             EXPECT_EQ(sys(o).GeraetAdresseKX1k, "0000");
             EXPECT_EQ(sys(o).UUIDStr, "");
         }},
        {"Zelvane station writes 2 to 6",
         "027",
         [] { return station(setStation); },
         {{2, 10, S("00000000AB")}, {3, 10, S(name40)}, {4, 3, I(1)}, {5, 2, I(-570)}, {6, 2, I(1)}},
         [] { return std::make_unique<TSystemFunc>(); },
         [](const TFuncObj& o) { checkStationCommon(sys(o)); }},
        {"Ruv station adds the banner",
         "0271",
         [] {
             // A 45-character name is cut to 40 when written.
             return station([](TSystemFunc& f) {
                 setStation(f);
                 f.Name = QByteArray(45, 'N');
             });
         },
         {{2, 10, S("00000000AB")},
          {3, 10, S(QByteArray(40, 'N'))},
          {4, 3, I(1)},
          {5, 2, I(-570)},
          {6, 2, I(1)},
          {7, 20, S(Banner)}},
         [] { return std::make_unique<TSystemFunc>(); },
         [](const TFuncObj& o) { EXPECT_EQ(sys(o).Name, QByteArray(40, 'N')); }},
        {"Korvo station writes 2 to 22",
         "02800",
         [] { return station(setStation); },
         {{2, 10, S("00000000AB")},
          {3, 10, S(name40)},
          {4, 3, I(1)},
          {5, 2, I(-570)},
          {6, 2, I(1)},
          {7, 20, S("")},
          {8, 20, S("PW12")},
          {9, 10, S("0042")},
          {10, 3, I(2)},
          {11, 3, I(1)},
          {12, 3, I(1)},
          {13, 3, I(0)},
          {14, 3, I(0)},
          {15, 20, S("DEV-1")},
          {16, 20, S("0001\r0\rQ1")},
          {17, 3, I(0)},
          {18, 6, ParamVariant::fromSingle(11.5f)},
          {19, 3, I(2)},
          {20, 20, S("8.12346/-47.5")},
          {21, 20, S("u1\r\ru3\r")},
          {22, 3, I(1)}},
         [] { return std::make_unique<TSystemFunc>(); },
         [](const TFuncObj& o) {
             // On Korvo every field set by setStation must survive the round trip.
             const TSystemFunc& f = sys(o);
             checkStationCommon(f);
             EXPECT_EQ(f.BedienCodeKX1k, "PW12");
             EXPECT_EQ(f.GeraetAdresseKX1k, "0042");
             EXPECT_EQ(f.MirroringTransmissionInstanzNr, 2);
             EXPECT_EQ(f.SendDataAfterConfigChange, 1);
             EXPECT_EQ(f.MeasErrorEventLog, 1);
             EXPECT_EQ(f.ZMLxchIDSystem, "DEV-1");
             EXPECT_EQ(f.ZMLxchIDChannels, "0001\r0\rQ1");
             EXPECT_EQ(f.MirroringTransmissionType, 0);
             EXPECT_FLOAT_EQ(f.ModemThreshold, 11.5f);
             EXPECT_EQ(f.USBHostDriveMode, 2);
             // Five decimals are what the file keeps of a coordinate.
             EXPECT_DOUBLE_EQ(f.Longitude, 8.12346);
             EXPECT_DOUBLE_EQ(f.Latitude, -47.5);
             EXPECT_EQ(f.UUIDStr, "u1\r\ru3\r");
             EXPECT_EQ(f.WebUIdeactivate, 1);
         }},
        {"Korvo station: a number from the file is sanitised, names trimmed",
         "02801",
         [] {
             // Only a few fields are set. On read-back the number is upper-cased and padded to ten
             // characters (ab gives 00000000AB), the name is trimmed, and the device address is
             // padded to four digits (7 gives 0007).
             return station([](TSystemFunc& f) {
                 f.Nr = "ab";
                 f.Name = "  Weir  ";
                 f.GeraetAdresseKX1k = "7";
             });
         },
         {},
         [] { return std::make_unique<TSystemFunc>(); },
         [](const TFuncObj& o) {
             EXPECT_EQ(sys(o).Nr, "00000000AB");
             EXPECT_EQ(sys(o).Name, "Weir");
             EXPECT_EQ(sys(o).GeraetAdresseKX1k, "0007");
         }},
        {"Zelvane channel writes 2 to 6",
         "027",
         [] {
             // Telemetry and UUID texts are not written on this family, so the read-back UUID
             // stays empty. The unit is padded to ten characters, and the value width, not set
             // here, goes out as 8.
             return channel([](TKanalFunc& f) {
                 f.Nr = "0003";
                 f.Name = "Level";
                 f.Dimension = "m";
                 f.Nachkommas = 3;
                 f.UUIDStr = "x\r";
                 f.TreskonStr = "1$0$LEVEL$m$1";
             });
         },
         {{2, 10, S("0003")},
          {3, 10, S(QByteArray("Level").leftJustified(40, ' '))},
          {4, 10, S("m         ")},
          {5, 3, I(8)},
          {6, 3, I(3)}},
         [] { return std::make_unique<TKanalFunc>(); },
         [](const TFuncObj& o) {
             EXPECT_EQ(kan(o).Nr, "0003");
             EXPECT_EQ(kan(o).Name, "Level");
             EXPECT_EQ(kan(o).Dimension, "m");
             EXPECT_EQ(kan(o).Wertbreite, 8);
             EXPECT_EQ(kan(o).Nachkommas, 3);
             EXPECT_EQ(kan(o).UUIDStr, "");
         }},
        {"Ruv channel 0250 writes A1/4",
         "0271",
         [] { return channel([](TKanalFunc& f) { f.Nr = "0250"; }); },
         {{2, 10, S("0250")},
          {3, 10, S(QByteArray("CHANNEL").leftJustified(40, ' '))},
          {4, 10, S(QByteArray(10, ' '))},
          {5, 3, I(8)},
          {6, 3, I(2)},
          {7, 20, S("A1/4")}},
         [] { return std::make_unique<TKanalFunc>(); },
         [](const TFuncObj& o) {
             EXPECT_EQ(kan(o).Nr, "0250");
             EXPECT_EQ(kan(o).Dimension, "");
         }},
        {"Ruv channel other than 0250 writes an empty text",
         "0271",
         [] { return channel([](TKanalFunc& f) { f.Nr = "0251"; }); },
         {{2, 10, S("0251")},
          {3, 10, S(QByteArray("CHANNEL").leftJustified(40, ' '))},
          {4, 10, S(QByteArray(10, ' '))},
          {5, 3, I(8)},
          {6, 3, I(2)},
          {7, 20, S("")}},
         [] { return std::make_unique<TKanalFunc>(); },
         [](const TFuncObj& o) { EXPECT_EQ(kan(o).Nr, "0251"); }},
        {"Korvo channel: parameter 7 is the one byte 4",
         "02800",
         [] {
             // Name and unit are cut to 40 and 10 characters, and parameters 8 and 9 carry the
             // telemetry and UUID texts unchanged.
             return channel([](TKanalFunc& f) {
                 f.Nr = "0007";
                 f.Name = QByteArray(41, 'L');
                 f.Dimension = "mm/h and more";
                 f.Wertbreite = 10;
                 f.TreskonStr = "1.5$0$LEVEL$m$1";
                 f.UUIDStr = "a\rb\rc\r";
             });
         },
         {{2, 10, S("0007")},
          {3, 10, S(QByteArray(40, 'L'))},
          {4, 10, S("mm/h and m")},
          {5, 3, I(10)},
          {6, 3, I(2)},
          {7, 20, S(QByteArray(1, '\x04'))},
          {8, 20, S("1.5$0$LEVEL$m$1")},
          {9, 20, S("a\rb\rc\r")}},
         [] { return std::make_unique<TKanalFunc>(); },
         [](const TFuncObj& o) {
             EXPECT_EQ(kan(o).Nr, "0007");
             EXPECT_EQ(kan(o).Name, QByteArray(40, 'L'));
             EXPECT_EQ(kan(o).Dimension, "mm/h and m");
             EXPECT_EQ(kan(o).Wertbreite, 10);
             EXPECT_EQ(kan(o).TreskonStr, "1.5$0$LEVEL$m$1");
             EXPECT_EQ(kan(o).UUIDStr, "a\rb\rc\r");
         }},
        {"Korvo channel: a number from the file is sanitised",
         "02801",
         [] { return channel([](TKanalFunc& f) { f.Nr = "k9"; }); },
         {},
         [] { return std::make_unique<TKanalFunc>(); },
         [](const TFuncObj& o) { EXPECT_EQ(kan(o).Nr, "00K9"); }},
    };
}

class BlockParamsTest : public ::testing::Test
{
};

TEST_F(BlockParamsTest, WrittenPerFamilyAndReadBack)
{
    // For each row, the test writes the filled block and compares the result with the expected
    // parameters. It then reads them into a fresh block, checks its fields, and writes and reads
    // once more.
    for (const BlockParamsCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        SetFamilyFlagsFromSelDeviceNo(c.family);
        std::unique_ptr<TFuncObj> block = c.make();
        // The parameters are captured rather than written to a file, so the same list can be fed
        // back through ReadBackParams.
        const std::vector<P> written = CaptureWriteParams(*block);
        if (!c.written.empty()) {
            EXPECT_EQ(written, c.written);
        }

        // Cleared so that the read-back check proves reading sets the global offset.
        StationUTCLag = 0;
        std::unique_ptr<TFuncObj> back = c.fresh();
        // Fields missing from the list keep the fresh block's defaults, such as the type-25
        // station's device address 0000.
        ReadBackParams(written, *back);
        c.checkRead(*back);

        // Reading and writing again changes nothing: texts stored with their
        // 0 byte do not grow from one cycle to the next.
        const std::vector<P> again = CaptureWriteParams(*back);
        std::unique_ptr<TFuncObj> third = c.fresh();
        ReadBackParams(again, *third);
        EXPECT_EQ(CaptureWriteParams(*third), again);
        if (!c.written.empty()) {
            EXPECT_EQ(again, written);
        }
    }
}

TEST_F(BlockParamsTest, ConfigurationFileStaysTheSameWhenReadAndWrittenAgain)
{
    // For each of three families, a station and a channel are written as a whole configuration
    // file and read back.
    for (const char* family : {"025", "0271", "02800"}) {
        SCOPED_TRACE(family);
        ResetProgramState();
        SetFamilyFlagsFromSelDeviceNo(family);
        // The reader builds blocks through the registered creators, so the table is reset and
        // filled with the station and channel creators first.
        ResetFuncCreators();
        RegisterStationChannelFuncCreators();
        TTreeNodes tree;
        auto st = std::make_unique<TSystemFunc>();
        setStation(*st);
        tree.AddObject(nullptr, "station", std::move(st));
        auto ch = std::make_unique<TKanalFunc>();
        ch->Nr = "0250";
        ch->UUIDStr = "a\rb\rc\r";
        ch->TreskonStr = "1$0$LEVEL$m$1";
        tree.AddObject(nullptr, "channel", std::move(ch));
        cfgtest::Writer w1;
        const QByteArray first = w1.write(tree);

        TTreeNodes back;
        ASSERT_TRUE(ReadConfigBinData(back, first, false).ok);
        // Finds the read station and channel nodes by their type numbers; 16 is the TypNr that a
        // cloned channel reports.
        TTreeNode* stNode = SuchNodeTyp(back, 1, 1);
        TTreeNode* chNode = SuchNodeTyp(back, 16, 1);
        ASSERT_TRUE(stNode && chNode);
        auto* st2 = dynamic_cast<TSystemFunc*>(stNode->Data());
        auto* ch2 = dynamic_cast<TKanalFunc*>(chNode->Data());
        ASSERT_TRUE(st2 && ch2);
        EXPECT_EQ(ch2->Nr, "0250");
        // UUID texts are compared only on families that set DeviceType28Flag; on type 25 they are
        // neither written nor read.
        if (DeviceType28Flag) {
            EXPECT_EQ(st2->UUIDStr, "u1\r\ru3\r");
            EXPECT_EQ(ch2->UUIDStr, "a\rb\rc\r");
        }
        // The reader adds the station's fixed blocks; from then on a file
        // read and written again stays as it is.
        cfgtest::Writer w2;
        const QByteArray second = w2.write(back);
        TTreeNodes back2;
        ASSERT_TRUE(ReadConfigBinData(back2, second, false).ok);
        cfgtest::Writer w3;
        EXPECT_EQ(w3.write(back2), second);
    }
}

} // namespace
