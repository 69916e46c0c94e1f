/*
 * Tests the sensor tool's shared helpers, from checksums and hex parsing to translated dialogs,
 * the scaled clock, file handling and the global state reset. Dialogs go through a queued dialog
 * service that records each request and returns answers queued beforehand, and
 * SensorToolLanguageOffset picks the language in steps of 10000. Globals changed here are put back
 * by ResetSensorToolState, whose effect the last test checks.
 */
#include "sensortool/model/SdiGlobal.h"

#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {
class SdiGlobal : public SensorToolTest
{
};

// Views the array's bytes as unsigned for the pointer-based checksums; valid only while the array
// lives.
const uint8_t* Bytes(const QByteArray& a)
{
    return reinterpret_cast<const uint8_t*>(a.constData());
}
} // namespace

TEST_F(SdiGlobal, CheckSumsMatchTheirStandardCheckValues)
{
    const QByteArray sdi("0+3.14");
    // The six data bytes give 0xFC5A; encoding ORs 0x40 into three 6-bit slices, 0xF, 0x31 and
    // 0x1A, giving O, q and Z.
    EXPECT_EQ(SDI12CRC(Bytes(sdi), 0, 6), 0xFC5A);
    EXPECT_EQ(EncodeSDI12CRC(SDI12CRC(sdi)), QStringLiteral("OqZ"));
    // Zero length leaves the CRC at its start value 0.
    EXPECT_EQ(SDI12CRC(Bytes(sdi), 0, 0), 0);
    // From an offset inside the buffer.
    const QByteArray framed("xx0+3.14yy");
    // The offset moves where counting starts, so framing bytes around the data do not change the
    // result.
    EXPECT_EQ(SDI12CRC(Bytes(framed), 2, 6), 0xFC5A);

    const QByteArray check("123456789");
    // 0x31C3 is the standard check value of CRC-16/XMODEM over "123456789".
    EXPECT_EQ(CRC16XModem(Bytes(check), 0, 9), 0x31C3);
    EXPECT_EQ(CRC16XModem(Bytes(check), 0, 0), 0);
    // A negative count is treated like zero.
    EXPECT_EQ(CRC16XModem(Bytes(check), 0, -3), 0);
}

TEST_F(SdiGlobal, StreamCrc32ReadsOnlyWithinTheStreamAndTheLimit)
{
    QByteArray data("ab123456789");
    QBuffer stream(&data);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    quint32 crc = 0;
    // Nine bytes from offset 2 give the standard CRC-32 check value, and the stream is left right
    // after them at 2 + 9 = 11.
    ASSERT_TRUE(StreamCRC32(stream, 9, 2, crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    EXPECT_EQ(stream.pos(), 11);

    struct Case
    {
        qint64 count, offset;
    };
    // Ranges past the end (2 + 10 > 11, or offset 12) and negative counts or offsets are refused
    // without touching crc.
    for (const Case c : {Case{10, 2}, Case{1, 12}, Case{-1, 0}, Case{1, -1}}) {
        crc = 7;
        EXPECT_FALSE(StreamCRC32(stream, c.count, c.offset, crc)) << c.count << " at " << c.offset;
        EXPECT_EQ(crc, 7u);
    }

    QByteArray big(5000, 'x');
    QBuffer bigStream(&big);
    ASSERT_TRUE(bigStream.open(QIODevice::ReadOnly));
    // A count of StreamCRC32MaxCount is accepted here; one more is refused.
    EXPECT_TRUE(StreamCRC32(bigStream, StreamCRC32MaxCount, 0, crc));
    EXPECT_FALSE(StreamCRC32(bigStream, StreamCRC32MaxCount + 1, 0, crc));
}

TEST_F(SdiGlobal, HexStrToIntTable)
{
    struct Case
    {
        const char* text;
        bool isSigned;
        qint32 expected;
    };
    // Signed reads the digits as two's complement of their own width, so "FF" is -1 and "80" is
    // -128, while unsigned gives 255 and 128. Blanks around the digits are trimmed, and bad or
    // empty text, or an unsigned value above the qint32 maximum, gives -1.
    const Case cases[] = {
        {"7F", false, 127},
        {"7F", true, 127},
        {"FF", true, -1},
        {"FF", false, 255},
        {" ff ", true, -1},
        {"80", true, -128},
        {"80", false, 128},
        {"G1", false, -1},
        {"1G", true, -1},
        {"1G", false, -1},
        {"", false, -1},
        {"   ", true, -1},
        {"7FFFFFFF", false, 2147483647},
        {"80000000", true, std::numeric_limits<qint32>::min()},
        {"FFFFFFFF", true, -1},
        // Beyond the 32-bit range: the failure mark, never a range error.
        {"FFFFFFFF", false, -1},
        {"80000000", false, -1},
        {"100000000", false, -1},
        {"FFFFFFFFFFFFFFFFFFFF", false, -1},
        {"FFFFFFFFFFFFFFFFFF80", true, -128}, // more digits than 64 bits, value fits
        {"0000000000000000000000001", false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexStrToInt(QString::fromLatin1(c.text), c.isSigned), c.expected)
            << c.text << (c.isSigned ? " signed" : " unsigned");
}

TEST_F(SdiGlobal, HexStrToInt64Table)
{
    struct Case
    {
        const char* text;
        bool isSigned;
        qint64 expected;
    };
    // The same rules at 64 bits: "80000000" signed takes its width from its eight digits and gives
    // the 32-bit minimum, and unsigned values above the qint64 maximum give -1.
    const Case cases[] = {
        {"FFFE", true, -2},
        {"FFFE", false, 65534},
        {"FFFFFFFF", true, -1},
        {"ffffffff", true, -1},
        {"80000000", true, std::numeric_limits<qint32>::min()},
        {"80000000", false, 2147483648LL},
        {"7FFFFFFFFFFFFFFF", false, std::numeric_limits<qint64>::max()},
        {"8000000000000000", true, std::numeric_limits<qint64>::min()},
        // No 64-bit value: the failure mark instead of an overflow.
        {"8000000000000000", false, -1},
        {"FFFFFFFFFFFFFFFF", false, -1},
        {"10000000000000000", false, -1},
        {"1X", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexStrToInt64(QString::fromLatin1(c.text), c.isSigned), c.expected)
            << c.text << (c.isSigned ? " signed" : " unsigned");
}

TEST_F(SdiGlobal, SmallTextAndByteHelpers)
{
    // Pairs of hex digits are put in reverse order; odd-length or empty text gives an empty
    // string.
    EXPECT_EQ(ReverseBytePairs("A1B2C3"), QStringLiteral("C3B2A1"));
    EXPECT_EQ(ReverseBytePairs("0A0B"), QStringLiteral("0B0A"));
    EXPECT_EQ(ReverseBytePairs("ABC"), QString());
    EXPECT_EQ(ReverseBytePairs(""), QString());
    EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);

    DecimalSeparator = '.';
    // Only the first ',' or '.' becomes DecimalSeparator: "1,5,6" turns into "1.5,6".
    EXPECT_EQ(NormalizeDecimalSeparator("1,5,6"), QStringLiteral("1.5,6"));
    EXPECT_EQ(NormalizeDecimalSeparator("1.5"), QStringLiteral("1.5"));
    DecimalSeparator = ',';
    EXPECT_EQ(NormalizeDecimalSeparator("1.5.6"), QStringLiteral("1,5.6"));
    // Puts the system separator back for later tests.
    DecimalSeparator = SystemDecimalSeparator();
}

TEST_F(SdiGlobal, BusQuestionShowsBusButtonsAndAnswersNoForRs485)
{
    // Offset 10000 selects the English captions.
    SensorToolLanguageOffset = 10000;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrNo); // the user presses "RS-485"
    // With mtCustom and Yes|No the dialog becomes the bus question, captioned SDI-12 and RS-485;
    // the queued No comes back as 7.
    EXPECT_EQ(ShowTranslatedMessageDialog("Which bus?", mtCustom, mbYes | mbNo), 7);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    const TMessageDlgRequest& r = dialogs.Messages[0];
    EXPECT_EQ(r.Title, QStringLiteral("Confirmation"));
    EXPECT_EQ(r.ButtonCaptions.value(mbYes), QStringLiteral("SDI-12"));
    EXPECT_EQ(r.ButtonCaptions.value(mbNo), QStringLiteral("RS-485"));
    EXPECT_EQ(r.Text, QStringLiteral("Which bus?"));
}

TEST_F(SdiGlobal, MessageCaptionsAndButtonsFollowTheLanguage)
{
    struct Case
    {
        int kind;
        int offset;
        const char16_t* title;
        const char16_t* yes;
        const char16_t* cancel;
    };
    // Offsets 0, 10000, 20000 and 30000 give German, English, French and Spanish captions; No,
    // which was not asked for, gets none.
    const Case cases[] = {
        {mtWarning, 0, u"Warnung", u"Ja", u"Abbrechen"},
        {mtError, 10000, u"Error", u"Yes", u"Cancel"},
        {mtInformation, 20000, u"Information", u"Oui", u"Annuler"},
        {mtConfirmation, 30000, u"Confirmación", u"Sí", u"Cancelar"},
    };
    for (const Case& c : cases) {
        SensorToolLanguageOffset = c.offset;
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrCancel);
        EXPECT_EQ(ShowTranslatedMessageDialog("t", c.kind, mbYes | mbOK | mbCancel), mrCancel);
        ASSERT_EQ(dialogs.Messages.size(), 1);
        const TMessageDlgRequest& r = dialogs.Messages[0];
        EXPECT_EQ(r.Title, QString::fromUtf16(c.title)) << c.offset;
        EXPECT_EQ(r.ButtonCaptions.value(mbYes), QString::fromUtf16(c.yes)) << c.offset;
        EXPECT_EQ(r.ButtonCaptions.value(mbCancel), QString::fromUtf16(c.cancel)) << c.offset;
        EXPECT_FALSE(r.ButtonCaptions.contains(mbNo));
    }
}

TEST_F(SdiGlobal, DelayMsRunsTheProgramsEventsUntilTheClockHasPassed)
{
    SensorToolClockDivisor = 1000; // a second of the tool's clock is a millisecond
    bool ran = false;
    QObject scope;
    // A zero timer can only run if DelayMs processes events while it waits.
    QTimer::singleShot(0, &scope, [&] { ran = true; });
    const qint64 start = SensorToolClockMs();
    DelayMs(2000);
    EXPECT_GE(SensorToolClockMs() - start, 2000);
    EXPECT_TRUE(ran);
    // The interval is the tool's milliseconds over the divisor: 1000 / 1000 = 1, then 1000 / 1 =
    // 1000.
    EXPECT_EQ(SensorToolTimerInterval(1000), 1);
    SensorToolClockDivisor = 1;
    EXPECT_EQ(SensorToolTimerInterval(1000), 1000);
}

TEST_F(SdiGlobal, FileHelpers)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("a.TXT", "one"));
    ASSERT_TRUE(dir.write("b.txt", "two!"));
    ASSERT_TRUE(dir.write("c.dat", "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("d.txt"));

    // The mask matches regardless of case ("a.TXT") and skips directories ("d.txt"); false gives
    // bare names, true full paths.
    QStringList names = ListFilesByMask(dir.path() + u'/', "*.txt", false);
    names.sort();
    EXPECT_EQ(names, QStringList({"a.TXT", "b.txt"}));
    QStringList full = ListFilesByMask(dir.path() + u'/', "b*", true);
    EXPECT_EQ(full, QStringList({dir.file("b.txt")}));
    EXPECT_TRUE(ListFilesByMask(dir.path() + u'/', "*.none", true).isEmpty());

    QBuffer stream;
    // Returns the byte count and leaves the stream at 0, ready to read; a missing file gives 0.
    EXPECT_EQ(LoadFileToStream(dir.file("b.txt"), stream), 4);
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_EQ(stream.readAll(), QByteArray("two!"));
    EXPECT_EQ(LoadFileToStream(dir.file("missing.bin"), stream), 0);

    const QString appData = GetAppDataFolder();
    EXPECT_TRUE(appData.endsWith("/ZAV/Sentrel/"));
    // The folder exists as a directory once the call returns.
    EXPECT_TRUE(QFileInfo(appData).isDir());
    EXPECT_FALSE(GetUserNameText().isEmpty());
}

TEST_F(SdiGlobal, WideTextFilesAreDecodedByTheirByteOrderMark)
{
    TestTempDir dir;
    const QString text = QStringLiteral("65=温度 °C");
    // Covers a UTF-8 mark, a UTF-16 little-endian mark and no mark; text without a mark is read as
    // Latin-1, so byte E9 becomes é.
    ASSERT_TRUE(dir.write("u8.txt", "\xEF\xBB\xBF" + text.toUtf8()));
    QByteArray u16("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first, matching the FF FE mark.
        u16.append(char(c.unicode() & 0xFF));
        u16.append(char(c.unicode() >> 8));
    }
    ASSERT_TRUE(dir.write("u16.txt", u16));
    ASSERT_TRUE(dir.write("ansi.txt", "65=Gr\xE9"
                                      "e"));

    QString out;
    ASSERT_TRUE(LoadWideTextFile(dir.file("u8.txt"), out));
    EXPECT_EQ(out, text);
    ASSERT_TRUE(LoadWideTextFile(dir.file("u16.txt"), out));
    EXPECT_EQ(out, text);
    ASSERT_TRUE(LoadWideTextFile(dir.file("ansi.txt"), out));
    EXPECT_EQ(out, QStringLiteral("65=Grée"));
    // A missing file gives false.
    EXPECT_FALSE(LoadWideTextFile(dir.file("none.txt"), out));
}

TEST_F(SdiGlobal, ScrambledCommandFilesAreRefusedWithOneLogLine)
{
    TFakeSensorMainWindow window;
    // Plain XML passes through unchanged and logs nothing; other text is refused as an empty
    // string with exactly one log line.
    EXPECT_EQ(DescrambleConfText("<COMMANDS></COMMANDS>"), QStringLiteral("<COMMANDS></COMMANDS>"));
    EXPECT_TRUE(window.Lines.isEmpty());
    EXPECT_EQ(DescrambleConfText("?%&#@q83hf..."), QString());
    EXPECT_EQ(window.Lines.size(), 1);
    // Without a main window the refusal still holds.
    SetSensorMainWindow(nullptr);
    EXPECT_EQ(DescrambleConfText("?%&#@"), QString());
}

TEST_F(SdiGlobal, ResetPutsTheStartValuesBack)
{
    SDI12Mode = SensorToolServiceMode = SpecialMode = RawFirmwareUpdateMode = true;
    StartedFromCommandLine = CancelRequested = true;
    CommandLineFamily = 3;
    CommandLinePort = 4;
    CommandLineBaud = 9600;
    CommandLineTerminalLetter = "C";
    UpdatePath = "/x";
    SensorToolLanguageOffset = 20000;
    SensorToolClockDivisor = 50;
    // Afterwards flags are false, numbers 0, strings empty, the language offset -1, the divisor 1
    // and no main window is installed, which is why the port fixtures install theirs again.
    ResetSensorToolState();
    EXPECT_FALSE(SDI12Mode || SensorToolServiceMode || SpecialMode || RawFirmwareUpdateMode ||
                 StartedFromCommandLine || CancelRequested);
    EXPECT_EQ(CommandLineFamily + CommandLinePort + CommandLineBaud, 0);
    EXPECT_TRUE(CommandLineTerminalLetter.isEmpty() && UpdatePath.isEmpty());
    EXPECT_EQ(SensorToolLanguageOffset, -1);
    EXPECT_EQ(SensorToolClockDivisor, 1);
    EXPECT_EQ(SensorMainWindow(), nullptr);
}
