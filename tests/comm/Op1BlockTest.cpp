// The block protocol of the older loggers: the answer parsers fed with bytes,
// and the exchange against a simulated logger on a serial line.
#include "KomTestFixture.h"
#include "comm/Op1Blocks.h"
#include "common/DateUtils.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// A K30 date item.
QByteArray K30(const char* date)
{
    // A K30 date item: "K300" followed by the date text, so K30("01.02.26") is "K30001.02.26".
    return QByteArray("K300") + date;
}

// A K06 sensor item.
QByteArray K06(char flag, const char* sensor)
{
    // A K06 sensor item: "K06", the flag character, four zeros, then the sensor name. The tests
    // pass '1' for sensors that must not appear in the sensor list.
    return QByteArray("K06") + flag + "0000" + sensor;
}

} // namespace

TEST(Op1Parsers, StationNumber)
{
    struct Case
    {
        QByteArray answer;
        QByteArray number;
    };
    // The number is uppercased and zero-padded to ten characters, "001234Z" giving "000001234Z".
    // In the first case, the last two characters of the K012 item take the first two places. A K01
    // item after a K80 item ending in CR is still found, and without any K01 item the result is
    // empty.
    const Case cases[] = {
        {"K01000012345K012000000AB", "AB00012345"},
        {"K0100abcdefgK800280102", "000ABCDEFG"},
        {"K80028010250\rK0100001234Z", "000001234Z"},
        {"K06000000012", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        EXPECT_EQ(Op1StationNumber(c.answer), c.number);
    }
}

TEST(Op1Parsers, SensorListDatesAndK80)
{
    const QByteArray header =
        "K01000012345" + K06('0', "000a") + K06('1', "000B") + K06('0', "000C") + "K80028010250";
    // The flag-'1' sensor 000B is left out, and the lowercase name is uppercased.
    EXPECT_EQ(Op1SensorList(header), "000A000C");

    qint32 typ = -5, sub = -5;
    QByteArray version = "x";
    // "K80028010250" splits into type 028, subtype 01 and version 0250; a non-numeric type yields
    // 0 and an empty version.
    Op1ParseK80(header, typ, sub, version);
    EXPECT_EQ(typ, 28);
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(version, "0250");
    Op1ParseK80("K80ABC010250", typ, sub, version);
    EXPECT_EQ(typ, 0);
    EXPECT_TRUE(version.isEmpty());

    // For sensor 0001 the K32 date 05.02.26 becomes the last date. For INFO only the K30 dates
    // count, so its last date is 03.02.26. The unreadable "xx.yy.zz" date disturbs neither.
    const QByteArray data = K30("03.02.26") + K30("01.02.26") + "K32005.02.26" + K30("xx.yy.zz");
    double first = Op1NoDate, last = Op1NoDate;
    Op1DateRange(data, "0001", first, last);
    EXPECT_EQ(first, EncodeDate(2026, 2, 1));
    EXPECT_EQ(last, EncodeDate(2026, 2, 5));
    first = last = Op1NoDate;
    Op1DateRange(data, "INFO", first, last);
    EXPECT_EQ(last, EncodeDate(2026, 2, 3)); // K32 left out for INFO
}

TEST(Op1Parsers, CheckInSumAndCrcMode)
{
    const QByteArray body = "K01000012345K30001.02.26";
    for (bool crc : {false, true}) {
        SCOPED_TRACE(crc ? "crc" : "sum");
        const QByteArray block = SimOp1Block(body, 4, false, crc);
        qint32 counter = 0;
        // In CRC mode the block's counter, 4, is read back; in sum mode the counter stays 0. A
        // block built with the extra argument 1 must fail the check.
        EXPECT_TRUE(Op1TextCheckOK(block, crc, counter));
        EXPECT_EQ(counter, crc ? 4 : 0);
        EXPECT_FALSE(Op1TextCheckOK(SimOp1Block(body, 4, false, crc, 1), crc, counter));
        QByteArray bytes = block;
        // Op1ArrayCheckOK also rewrites the bytes: the six characters starting nine from the end
        // become blanks.
        EXPECT_TRUE(Op1ArrayCheckOK(bytes, crc, counter));
        EXPECT_EQ(bytes.mid(bytes.size() - 9, 6), "      ");
    }
    // Sum mode: the six value characters count as blanks.
    QByteArray blanked = body + "K230      00";
    // The sum is taken over the body plus "K230", six blanks and "00". It is then written as six
    // zero-padded decimal digits in place of the blanks.
    int sum = 0;
    for (char c : blanked)
        sum += uint8_t(c);
    qint32 counter = 0;
    EXPECT_TRUE(Op1TextCheckOK(body + "K230" + QByteArray::number(sum).rightJustified(6, '0') + "00\r", false,
                               counter));
    EXPECT_FALSE(Op1TextCheckOK(body + "\r", false, counter));
    // A block without K23 fails the array check as well as the text check.
    QByteArray noK23 = body + "\r";
    EXPECT_FALSE(Op1ArrayCheckOK(noK23, false, counter));
}

TEST(Op1Parsers, CompletenessAndBinaryItems)
{
    // A K601 item with length 00000004 is followed by four raw bytes, two of them CR, which must
    // not end the block.
    const QByteArray binary = QByteArray("K01000012345K60100000004") + QByteArray("\x01\r\r\xab", 4) + "K23";
    struct Case
    {
        QByteArray bytes;
        bool complete;
        int length;
        bool binary;
    };
    const Case cases[] = {
        {"*\r", true, 2, false},
        {"K01000012345", false, 0, false},
        {"K01000\r12345K\r", true, 14, false}, // a CR inside an item does not end the block
        {binary.left(26), false, 0, true},     // data still missing
        {binary + "100000001\rjunk", true, int(binary.size()) + 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        int length = 0;
        bool isBinary = false;
        EXPECT_EQ(Op1BlockComplete(c.bytes, length, isBinary), c.complete);
        if (c.complete) {
            EXPECT_EQ(length, c.length);
        }
        EXPECT_EQ(isBinary, c.binary);
    }
    // The K601 header is removed, its raw bytes appear as hex ("\x01\r\r\xab" as 010D0DAB), and
    // the final CR is dropped.
    EXPECT_EQ(Op1BinaryAsText(binary + "100000001\r"), "K01000012345010D0DABK23100000001");
}

TEST(Op1Parsers, FirmwareVersionsAndHeaderSizes)
{
    const std::pair<QByteArray, QByteArray> compile[] = {
        {"Korvo V2.71.3 build", "0271"}, {"V10.05", "1005"}, {"no version", ""}, {"xV2.5", "025"}};
    for (const auto& [answer, version] : compile)
        EXPECT_EQ(FirmwareVersionOfCompile(answer), version) << answer.toStdString();
    // The version is the second underscore-separated part of the file name; a name without that
    // part gives empty.
    EXPECT_EQ(FirmwareVersionOfFileName("fw/7310448826_0280_kx.bin"), "0280");
    EXPECT_EQ(FirmwareVersionOfFileName("other.bin"), "");

    struct Size
    {
        qint32 header;
        bool second;
        qint32 size;
    };
    // Rows of header length, family and expected transfer size. Lengths such as 5000 and 131072
    // (other family) or 1001 and 32768 (second family) are used as they are. 900 and lengths just
    // past 131072 or 32768 fall back to 8192 and 4096.
    const Size sizes[] = {{5000, false, 5000},     {900, false, 8192},   {900, true, 4096},
                          {1001, true, 1001},      {32768, true, 32768}, {32769, true, 4096},
                          {131072, false, 131072}, {131073, false, 8192}};
    for (const Size& s : sizes)
        EXPECT_EQ(ConfigTransferSize(s.header, s.second), s.size) << s.header << " " << s.second;

    QByteArray header(128, '\0');
    header[22] = char(0x88);
    header[23] = 0x13; // 5000
    header[26] = 28;
    header[28] = 1;
    EXPECT_EQ(ConfigHeaderLength(header), 5000);
    qint32 typ = 0, sub = 0;
    EXPECT_TRUE(ConfigHeaderDeviceType(header, typ, sub));
    EXPECT_EQ(typ, 28);
    EXPECT_EQ(sub, 1);
    // One byte short of 128, the device type cannot be read.
    EXPECT_FALSE(ConfigHeaderDeviceType(header.left(127), typ, sub));
}

TEST(Op1Parsers, BlockLimitFromTheRate)
{
    TKomObj kom;
    struct Case
    {
        int rate;
        bool dialUp;
        int stationRate;
        int komTyp;
        int limit;
    };
    // The expected limits all equal 2000 plus 3,750,000 divided by the rate used, rounded: 9600
    // gives 2391 and 1200 gives 5125. On dial-up the station rate replaces the port rate when it
    // is set, and the result is raised to at least 4000.
    const Case cases[] = {
        {9600, false, 0, KomTypRS232, 2391},      {19200, false, 0, KomTypRS232, 2195},
        {19200, true, 0, KomTypATModem, 4000},    // dial-up: at least 4 s
        {19200, true, 2400, KomTypATModem, 4000}, // station rate on dial-up: 3563, raised
        {19200, true, 1200, KomTypATModem, 5125}, {19200, false, 0, 10, 7000}, // radio modem at 750
    };
    for (const Case& c : cases) {
        kom.KomPar.Port.Baudrate = c.rate;
        kom.KomPar.Port.KomTyp = c.komTyp;
        kom.KomPar.Ms.Baudrate = c.stationRate;
        kom.ModemVerbindungAktiv = c.dialUp;
        EXPECT_EQ(kom.OP1BlockLimitMs(), c.limit) << c.rate << " " << c.stationRate;
    }
}

namespace {

class Op1ExchangeTest : public KomPtyTest
{
protected:
    // F0037Aktiv chooses CRC mode. ProtokollIsOpen is set directly because OP1Kommando sends
    // nothing while it is false.
    void Connect(bool crc)
    {
        OpenSerial();
        ASSERT_TRUE(kom->OpenVerbindung(false));
        logger->Start();
        kom->F0037Aktiv = crc;
        kom->ProtokollIsOpen = true;
    }
    // CRC-mode blocks with the given counters (the last one ends the
    // answer); checks the requests and which blocks made the result.
    void RunCounters(const QList<int>& counters, const QByteArrayList& requests, const QList<int>& kept)
    {
        MakeLogger();
        // Each body ends in its own index, so the result shows which blocks were kept; only the
        // last block is marked final.
        QList<QByteArray> blocks;
        for (int i = 0; i < counters.size(); ++i)
            blocks.append(SimOp1Block("K0100001234" + QByteArray::number(i), counters[i],
                                      i == counters.size() - 1, true));
        logger->BlockAnswers["F0003"] = blocks;
        Connect(true);
        QByteArray expected;
        for (int i : kept)
            expected += blocks[i];
        EXPECT_EQ(kom->OP1Kommando("F0003", "K23", "", -1, 0, nullptr), expected);
        EXPECT_EQ(BlockRequests(), requests);
    }
    QByteArrayList BlockRequests() const
    {
        QByteArrayList r;
        // Leaves out "A" lines and empty lines, so only the command and the per-block "*" and "?"
        // replies are compared.
        for (const QByteArray& line : logger->Requests())
            if (line != "A" && !line.isEmpty())
                r.append(line);
        return r;
    }
};

} // namespace

TEST_F(Op1ExchangeTest, CrcCountersRunOneToNineAndAgain)
{
    MakeLogger();
    QList<QByteArray> blocks;
    QByteArray expected;
    for (int i = 1; i <= 10; ++i) {
        // The tenth block's counter wraps back to 1 and must still be accepted.
        blocks.append(SimOp1Block("K01000012345", i > 9 ? 1 : i, i == 10, true));
        expected += blocks.back();
    }
    logger->BlockAnswers["F0002"] = blocks;
    Connect(true);

    EXPECT_EQ(kom->OP1Kommando("F0002", "K23", "", -1, 0, nullptr), expected);
    // Each of the nine non-final blocks is answered with "*"; the final one gets no reply.
    QByteArrayList wanted{"F0002"};
    for (int i = 0; i < 9; ++i)
        wanted.append("*");
    EXPECT_EQ(BlockRequests(), wanted);
    EXPECT_TRUE(kom->ProtokollIsOpen);
}

TEST_F(Op1ExchangeTest, BlockOutOfSequenceIsAskedAgain)
{
    // After block 1, a block numbered 3 is out of order: it is answered with "?" and dropped, and
    // then 2 and 3 are accepted.
    RunCounters({1, 3, 2, 3}, {"F0003", "*", "?", "*"}, {0, 2, 3});
}

TEST_F(Op1ExchangeTest, RepeatedBlockIsPassedOver)
{
    // The repeated counter 2 is still answered with "*", but its block is not added to the result.
    RunCounters({1, 2, 2, 3}, {"F0003", "*", "*", "*"}, {0, 1, 3});
}

TEST_F(Op1ExchangeTest, SumModeBadCheckAndBusyAnswer)
{
    MakeLogger();
    const QByteArray first = SimOp1Block("K01000012345", 0, false, false);
    const QByteArray good = SimOp1Block("K30001.02.26", 0, false, false);
    const QByteArray last = SimOp1Block("K30002.02.26", 0, true, false);
    // The spoilt second block draws "?", and the logger then sends the good one. The "?22\r"
    // answer is acknowledged with "*" and left out of the result.
    logger->BlockAnswers["F0004"] = {first, SimOp1Block("K30001.02.26", 0, false, false, 7), good, "?22\r",
                                     last};
    Connect(false);
    kom->KomPar.StartDatum = EncodeDate(2026, 2, 1);
    kom->KomPar.EndDatum = EncodeDate(2026, 2, 10);

    EXPECT_EQ(kom->OP1Kommando("F0004", "K23", "0001", -1, 0, nullptr), first + good + last);
    EXPECT_EQ(window.DataProgress, 10);
    EXPECT_EQ(BlockRequests(), (QByteArrayList{"F0004", "*", "?", "*", "*"}));
    EXPECT_TRUE(window.StatusHistory.contains("0001  -  2 (01.02.26)"));
}

TEST_F(Op1ExchangeTest, BinaryDataWithCarriageReturns)
{
    MakeLogger();
    const QByteArray data("\r\x01\r\xfe\r", 5);
    logger->BlockAnswers["F0010"] = {SimOp1Block("K01000012345K60100000005" + data, 1, true, true)};
    Connect(true);

    const QByteArray answer = kom->OP1Kommando("F0010", "K23", "", -1, 0, nullptr);
    // The CRs inside the binary item neither end the block nor stay raw: they come back as hex in
    // the text answer.
    EXPECT_TRUE(answer.startsWith("K010000123450D010DFE0DK231")) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith("01\r"));
}

TEST_F(Op1ExchangeTest, AbortDuringTheWaitClosesTheExchange)
{
    MakeLogger();
    logger->BlockAnswers["F0011"] = {SimOp1Block("K01000012345", 1, false, true), QByteArray()};
    Connect(true);
    // Aborts once the logger has the request for the block that never comes.
    const qsizetype before = logger->Requests().size();
    QObject scope;
    // Polled until the logger has logged both the command and the request for the second block;
    // only then is the abort flag raised.
    WhenReady(scope, [this, before] {
        if (logger->Requests().size() < before + 2)
            return false;
        kom->OP1AbbruchFlag = true;
        return true;
    });

    EXPECT_EQ(kom->OP1Kommando("F0011", "K23", "", -1, 0, nullptr), "");
    // The abort closes the protocol, which makes the next call return empty.
    EXPECT_FALSE(kom->ProtokollIsOpen);
    // Closed: nothing more is sent.
    const int sent = int(logger->Requests().size());
    EXPECT_EQ(kom->OP1Kommando("F0011", "K23", "", -1, 0, nullptr), "");
    EXPECT_EQ(logger->Requests().size(), sent);
}

TEST_F(Op1ExchangeTest, OpeningHeaderAndOneSensor)
{
    MakeLogger();
    logger->BlockAnswers["F0000"] = {SimOp1Block(
        "K01000012345K012000000AB" + K06('0', "000A") + K06('1', "000B") + "K80027010316", 1, true, true)};
    logger->BlockAnswers["F0001G000A"] = {SimOp1Block(K06('0', "000a") + K30("02.03.26"), 1, false, true),
                                          SimOp1Block(K30("01.03.26") + "K32004.03.26", 2, true, true)};
    Connect(true);
    kom->ProtokollIsOpen = false;
    EXPECT_EQ(kom->OP1Kommando("S", "*", "", -1, 0, nullptr), ""); // not open: nothing sent
    kom->ProtokollIsOpen = true;
    // S0001 is answered with "*\r".
    EXPECT_EQ(kom->OP1Kommando("S0001", "*", "", -1, 0, nullptr), "*\r");

    kom->OP1Statustext = "Reading header";
    window.Panels[0] = "Idle";
    // OP1Statustext appears in the status history during the call, and the panel is restored to
    // "Idle" afterwards.
    const QByteArray header = kom->OP1Kommando("F0000", "K23", "", -1, 0, nullptr);
    EXPECT_TRUE(window.StatusHistory.contains("Reading header"));
    EXPECT_EQ(window.Panels[0], "Idle");
    kom->OP1Statustext.clear();
    // The header is kept in F0000Str, and its K80 item sets type 27, subtype 1 and version 0316.
    EXPECT_EQ(kom->KomPar.OP1.F0000Str, header);
    EXPECT_EQ(kom->KomPar.MsTypNr, 27);
    EXPECT_EQ(kom->KomPar.MsTypNrSub, 1);
    EXPECT_EQ(kom->KomPar.MsProgVersion, "0316");
    QByteArray list;
    kom->OP1SetSsList(header, list);
    EXPECT_EQ(list, "000A");

    // Reading sensor 000A sends F0001G000A, and the answer starts with the stored header. The
    // station number comes from the K01 and K012 items, and the date range runs from the earliest
    // K30 date to the K32 date.
    const QByteArray answer = kom->OP1F0001("000A", -1);
    EXPECT_TRUE(answer.startsWith(header));
    EXPECT_EQ(kom->KomPar.MsNrGelesen, "AB00012345");
    EXPECT_EQ(kom->KomPar.Ms.Nr, "AB00012345");
    EXPECT_EQ(kom->KomPar.SsNrGelesen, "000A");
    EXPECT_EQ(kom->KomPar.StartDatumGelesen, EncodeDate(2026, 3, 1));
    EXPECT_EQ(kom->KomPar.EndDatumGelesen, EncodeDate(2026, 3, 4));
}

TEST(RawDataFiles, NamesFolderAndZeroDates)
{
    TestTempDir dir;
    TKomObj kom;
    TQueuedDialogService dialogs;
    const double von = EncodeDate(2026, 1, 2), bis = EncodeDate(2026, 1, 31);
    const QString folder = dir.path() + "/raw";

    // The name is "ZV ", then the station number, the sensor and both dates as yyyymmdd, 50
    // characters in all. The ZML variant starts "ZVM", ends ".ZML" and has 54 characters.
    const QString text = kom.RohdateiAblegen("0012345678", "0001", von, bis, "data", folder, false);
    const QString name = QFileInfo(text).fileName();
    EXPECT_EQ(name.size(), 50);
    EXPECT_TRUE(name.startsWith("ZV 00123456780001202601022026013")) << name.toStdString();
    const QString zml = kom.RohdateiAblegen("0012345678", "0001", von, bis, "<x/>", folder, true);
    EXPECT_EQ(QFileInfo(zml).fileName().size(), 54);
    EXPECT_TRUE(QFileInfo(zml).fileName().startsWith("ZVM") && zml.endsWith(".ZML"));

    // A station number from the logger cannot lead out of the folder.
    const QString odd = kom.RohdateiAblegen("../../x", "../1", von, bis, "d", folder, false);
    ASSERT_FALSE(odd.isEmpty());
    EXPECT_EQ(QFileInfo(odd).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(QFileInfo(odd).fileName().size(), 50);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);

    dialogs.MessageAnswers.enqueue(mrOk);
    // Zero dates give an empty result and one dialog, and no file is added.
    EXPECT_TRUE(kom.RohdateiAblegen("0012345678", "0001", 0, 0, "d", folder, false).isEmpty());
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}
