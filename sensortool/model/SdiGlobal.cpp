/*
 * Holds the sensor tool's program-wide flags and settings; ResetSensorToolState returns them, and
 * the dependent modules' state, to their start values. One process clock underlies every wait. It
 * is scaled by SensorToolClockDivisor and held still while the tests' peer callback reports work,
 * and DelayMs and SensorToolTimerInterval build on it. Around this sit the translated message
 * dialog, the check sums, hex parsing with two's-complement handling, and file, folder and
 * system-name helpers.
 */
#include "sensortool/model/SdiGlobal.h"

#include "common/Crc16.h"
#include "common/DialogService.h"
#include "common/Encoding.h"
#include "common/FileUtils.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "sensortool/model/BusScan.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SDI12IO.h"
#include "sensortool/model/Serial.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <zlib.h>

#include <limits>
#include <mutex>

bool SDI12Mode = false;
bool SensorToolServiceMode = false;
bool StandardSensorMode = false;
bool SpecialMode = false;
bool RawFirmwareUpdateMode = false;
bool StartedFromCommandLine = false;
bool CancelRequested = false;
qint32 CommandLineFamily = 0;
qint32 CommandLinePort = 0;
qint32 CommandLineBaud = 0;
QString CommandLineTerminalLetter;
QString UpdatePath;
QString SensorToolProgDir;
QString SensorToolDataDir;
int SensorToolClockDivisor = 1;
// Null outside tests with simulated peers; then SensorToolClockPreciseMs returns the scaled real
// time without touching the held clock.
std::function<bool()> SensorToolPeersBusy;

namespace {
const QElapsedTimer& ProcessClock()
{
    // Started on the first call, so every reading counts from the first use of the clock; the
    // static initialisation runs only once.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

// Digits of a hex text accumulated; false on a non-hex character or when
// the value leaves 64 bits. With complement each digit d counts as 15 - d.
bool AccumulateHex(const QString& digits, bool complement, quint64& value)
{
    value = 0;
    for (const QChar c : digits) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        if (d < 0)
            return false;
        if (complement)
            d = 15 - d;
        // Checked before multiplying, so more than sixteen significant digits make the call fail
        // instead of wrapping.
        if (value > (std::numeric_limits<quint64>::max() - quint64(d)) / 16)
            return false;
        value = value * 16 + quint64(d);
    }
    return true;
}

// The value of a hex text; false when it is no hex text or leaves
// [minValue, maxValue].
bool HexValue(const QString& text, bool isSigned, qint64 minValue, qint64 maxValue, qint64& result)
{
    const QString s = text.trimmed().toUpper();
    if (s.isEmpty())
        return false;
    // The sign comes from the first digit alone, so the width is the text's length: signed "FF" is
    // -1, while signed "0FF" is 255.
    const bool negative = isSigned && s[0] >= u'8' && s[0] <= u'F';
    quint64 v = 0;
    if (!AccumulateHex(s, negative, v))
        return false;
    if (negative) {
        // -(16^n - value) = -(complement + 1)
        if (v > quint64(-(minValue + 1)))
            return false;
        // Worked: signed "80" complements to 0x7F = 127 and gives -127 - 1 = -128; the bound above
        // lets results go down to minValue.
        result = -qint64(v) - 1;
        return true;
    }
    // Example: "80000000" read as unsigned is 2147483648, above qint32's maximum, so HexStrToInt
    // returns -1 for it.
    if (v > quint64(maxValue))
        return false;
    result = qint64(v);
    return true;
}
} // namespace

QString DetermineSensorToolProgDir()
{
    return WritableProgramFolder(QCoreApplication::applicationDirPath(), QStringLiteral("sentrel"),
                                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                     QStringLiteral("/ZAV/Sentrel/Program/"));
}

namespace {
// The clock while tests' peers report their work: it adds the real time
// that passed since it was last read, unless a peer was busy then.
struct THeldClock
{
    std::mutex Lock;
    double LastRealMs = -1;
    double ValueMs = 0;
    // -1 while no peer is busy; otherwise the real time at which the current busy stretch began.
    double BusySinceMs = -1;

    void Reset()
    {
        std::lock_guard lock(Lock);
        LastRealMs = -1;
        ValueMs = 0;
        BusySinceMs = -1;
    }
};
THeldClock& HeldClock()
{
    static THeldClock clock;
    return clock;
}
} // namespace

double SensorToolClockPreciseMs()
{
    const double real = double(ProcessClock().nsecsElapsed()) / 1e6;
    const int divisor = qMax(1, SensorToolClockDivisor);
    if (!SensorToolPeersBusy)
        return real * divisor;
    THeldClock& c = HeldClock();
    std::lock_guard lock(c.Lock);
    if (c.LastRealMs < 0) {
        c.LastRealMs = real;
        c.ValueMs = real * divisor;
    }
    // A busy stretch starts counting at its first busy reading; once it has lasted 2000 real ms,
    // busy counts as false and the clock moves again even though the peer still reports work.
    bool busy = SensorToolPeersBusy();
    if (!busy)
        c.BusySinceMs = -1;
    else if (c.BusySinceMs < 0)
        c.BusySinceMs = real;
    else
        busy = real - c.BusySinceMs < 2000;
    if (!busy)
        c.ValueMs += (real - c.LastRealMs) * divisor;
    c.LastRealMs = real;
    return c.ValueMs;
}

qint64 SensorToolClockMs()
{
    return qint64(SensorToolClockPreciseMs());
}

int SensorToolTimerInterval(int ms)
{
    // Integer division with a floor of 1: 100 ms at divisor 10 gives 10 real ms, and 5 ms at
    // divisor 10 gives 1 rather than 0.
    return qMax(1, ms / qMax(1, SensorToolClockDivisor));
}

void ShowExportFailed(const QString& fileName, const QString& reason)
{
    ShowTranslatedMessageDialog(GetLanguageText(982) + QStringLiteral(": ") +
                                    QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + reason,
                                mtError, mbOK);
}

qint16 ShowTranslatedMessageDialog(const QString& text, int dialogType, int buttons)
{
    TMessageDlgRequest r;
    r.Text = text;
    r.Kind = dialogType;
    r.Buttons = buttons;
    // The title follows the dialog kind; any kind not listed, mtCustom included, gets text 1.
    switch (dialogType) {
    case mtWarning:
        r.Title = GetLanguageText(4);
        break;
    case mtError:
        r.Title = GetLanguageText(3);
        break;
    case mtInformation:
        r.Title = GetLanguageText(2);
        break;
    default:
        r.Title = GetLanguageText(1);
        break;
    }
    // Only the bus question renames Yes and No; a button bit missing from buttons gets no caption.
    const bool busQuestion = dialogType == mtCustom;
    if (buttons & mbYes)
        r.ButtonCaptions.insert(mbYes, busQuestion ? QStringLiteral("SDI-12") : GetLanguageText(5));
    if (buttons & mbNo)
        r.ButtonCaptions.insert(mbNo, busQuestion ? QStringLiteral("RS-485") : GetLanguageText(6));
    if (buttons & mbOK)
        r.ButtonCaptions.insert(mbOK, GetLanguageText(7));
    if (buttons & mbCancel)
        r.ButtonCaptions.insert(mbCancel, GetLanguageText(8));
    return qint16(DialogService().MessageDlg(r));
}

quint16 SDI12CRC(const uint8_t* buffer, int first, int count)
{
    quint16 crc = 0;
    for (int i = 0; i < count; ++i) {
        // Each byte is XORed into the low byte and shifted out bit by bit with the reflected
        // polynomial 0xA001; with count <= 0 the loop never runs and 0 is returned.
        crc ^= buffer[first + i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

quint16 SDI12CRC(const QByteArray& bytes)
{
    return SDI12CRC(reinterpret_cast<const uint8_t*>(bytes.constData()), 0, int(bytes.size()));
}

QString EncodeSDI12CRC(quint16 crc)
{
    QString s;
    // Splits the 16 bits into 4, 6 and 6 bits and sets bit 6 on each, so all three are printable:
    // 0x1234 gives 0x41 'A', 0x48 'H' and 0x74 't'.
    s += QChar(0x40 | (crc >> 12));
    s += QChar(0x40 | ((crc >> 6) & 0x3F));
    s += QChar(0x40 | (crc & 0x3F));
    return s;
}

quint16 CRC16XModem(const uint8_t* buffer, int first, int count)
{
    return CalcCRC16(buffer, first, count);
}

bool StreamCRC32(QIODevice& stream, qint64 count, qint64 offset, quint32& crc)
{
    // count is compared with size - offset, so offset + count is never computed and cannot
    // overflow.
    if (count < 0 || offset < 0 || count > StreamCRC32MaxCount || offset > stream.size() ||
        count > stream.size() - offset)
        return false;
    if (!stream.seek(offset))
        return false;
    const QByteArray data = stream.read(count);
    if (data.size() != count)
        return false;
    // zlib's CRC-32 from 0 over the whole range in one call; crc stays unchanged on every false
    // return.
    crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    return true;
}

qint32 HexStrToInt(const QString& text, bool isSigned)
{
    qint64 v = 0;
    if (!HexValue(text, isSigned, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v))
        return -1;
    return qint32(v);
}

qint64 HexStrToInt64(const QString& text, bool isSigned)
{
    // Tested before HexValue, so "FFFFFFFF" gives -1 whether or not isSigned is set; unsigned it
    // would otherwise be 4294967295.
    if (text.trimmed().toUpper() == QStringLiteral("FFFFFFFF"))
        return -1;
    qint64 v = 0;
    if (!HexValue(text, isSigned, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), v))
        return -1;
    return v;
}

QString ReverseBytePairs(const QString& text)
{
    if (text.size() % 2 != 0)
        return {};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = text.size() - 2; i >= 0; i -= 2)
        out += text.mid(i, 2);
    return out;
}

quint32 SwapBytes32(quint32 value)
{
    // Each byte goes to the mirrored position: 0x11223344 becomes 0x44332211.
    return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
}

QString NormalizeDecimalSeparator(const QString& text)
{
    QString s = text;
    // Only the first foreign separator changes: with ',' as the separator, "1.5.0" becomes
    // "1,5.0".
    const QChar from = DecimalSeparator == ',' ? u'.' : u',';
    const qsizetype pos = s.indexOf(from);
    if (pos >= 0)
        s[pos] = QChar::fromLatin1(DecimalSeparator == ',' ? ',' : '.');
    return s;
}

void DelayMs(quint32 ms)
{
    const qint64 start = SensorToolClockMs();
    for (;;) {
        // Recomputed on each pass from the sensor tool's clock, so a divisor above 1 shortens the
        // real wait, and the wait stands still while test peers are busy.
        const qint64 left = qint64(ms) - (SensorToolClockMs() - start);
        if (left <= 0)
            return;
        QCoreApplication::processEvents();
        // Long waits give the processor back; the last milliseconds are
        // polled so that line timing stays close.
        if (left > 2 * qMax(1, SensorToolClockDivisor))
            QThread::usleep(500);
    }
}

QString GetComputerNameText()
{
    return QSysInfo::machineHostName().left(255);
}

QString GetUserNameText()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name.isEmpty() ? QStringLiteral("Unknown") : name.left(254);
}

QStringList ListFilesByMask(const QString& folder, const QString& mask, bool withFolder)
{
    QDir dir(folder);
    const QStringList names = dir.entryList(
        {mask}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (!withFolder)
        return names;
    QString prefix = folder;
    AddBackslash(prefix);
    QStringList out;
    out.reserve(names.size());
    for (const QString& n : names)
        out.append(prefix + n);
    return out;
}

QString GetAppDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/ZAV/Sentrel/");
    QDir().mkpath(folder);
    return folder;
}

qint32 LoadFileToStream(const QString& fileName, QBuffer& stream)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = f.readAll();
    // Files beyond the qint32 range are refused because the size is returned as qint32; an empty
    // file also returns 0.
    if (f.error() != QFileDevice::NoError || data.size() > std::numeric_limits<qint32>::max())
        return 0;
    // Closed first because QBuffer::setData does nothing while the buffer is open.
    if (stream.isOpen())
        stream.close();
    stream.setData(data);
    if (!stream.open(QIODevice::ReadWrite))
        return 0;
    stream.seek(0);
    return qint32(data.size());
}

bool LoadWideTextFile(const QString& fileName, QString& text)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // The byte-order mark is sliced off before decoding, so it never appears in text.
    if (const auto encoding = EncodingFromPreamble(data))
        text = DecodeText(*encoding, QByteArrayView(data).sliced(EncodingPreamble(*encoding).size()));
    else
        text = FromAnsi(data);
    return true;
}

QString DescrambleConfText(const QString& fileText)
{
    if (!fileText.startsWith(QLatin1String(ScrambledConfMark)))
        return fileText;
    MainLogLine(QStringLiteral("Scrambled command file not supported, using the built-in commands"));
    return {};
}

void ResetSensorToolState()
{
    // The connection closes its adapter before the driver state goes.
    ResetBusScanState();
    SDI12Mode = false;
    SensorToolServiceMode = false;
    StandardSensorMode = false;
    SpecialMode = false;
    RawFirmwareUpdateMode = false;
    StartedFromCommandLine = false;
    CancelRequested = false;
    CommandLineFamily = 0;
    CommandLinePort = 0;
    CommandLineBaud = 0;
    CommandLineTerminalLetter.clear();
    UpdatePath.clear();
    SensorToolProgDir.clear();
    SensorToolDataDir.clear();
    SensorToolClockDivisor = 1;
    SensorToolPeersBusy = nullptr;
    // Clears the held clock, so the next held reading seeds it again from real time.
    HeldClock().Reset();
    ResetSensorToolLanguageState();
    SetSensorMainWindow(nullptr);
    ResetSDI12IOState();
    ResetSerialState();
}
