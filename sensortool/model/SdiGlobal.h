#pragma once
// What every part of the sensor tool shares: the program-wide flags and
// command-line values, the scan records, the translated message dialog, the
// check sums and small conversion, timing, file and system helpers.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <functional>

class QIODevice;
class QBuffer;

// Program-wide state (start values in ResetSensorToolState).
extern bool SDI12Mode; // true: commands address SDI-12, false: RS-485
extern bool SensorToolServiceMode;
// The page of one standard sensor, without a bus scan.
extern bool StandardSensorMode;
extern bool SpecialMode;
extern bool RawFirmwareUpdateMode;
extern bool StartedFromCommandLine;
extern bool CancelRequested;
extern qint32 CommandLineFamily; // 0 USB adapter, 1 Brixomat, 2 Zelvane, 3 Korvo
extern qint32 CommandLinePort;
extern qint32 CommandLineBaud;
extern QString CommandLineTerminalLetter;
extern QString UpdatePath;

// The sensor tool's program folder (settings.ini, LOGS, conf, calibration-logs,
// Chinese texts, help), ending with '/'. Set at start; tests set it directly.
extern QString SensorToolProgDir;
// Where the files the sensor tool changes (settings.ini) live, ending with
// '/': the per-user data folder; empty until the program sets it (the files
// of the program folder are then used).
extern QString SensorToolDataDir;
// The executable's folder when writable, else a per-user copy seeded from
// the installed share/sentrel folder.
QString DetermineSensorToolProgDir();

// One clock for every wait of the sensor tool. Tests run it faster: each real
// millisecond counts as SensorToolClockDivisor milliseconds.
extern int SensorToolClockDivisor;
// Tests' simulated peers: while this says one of them holds work it has not
// done, the clock stands still (a stuck peer holds it at most two seconds).
extern std::function<bool()> SensorToolPeersBusy;
qint64 SensorToolClockMs();
// The same clock, finer than a millisecond (line timing).
double SensorToolClockPreciseMs();
// A timer interval of ms on that clock, in real milliseconds (at least 1).
int SensorToolTimerInterval(int ms);

// One found sensor of the bus scan.
struct TFoundDevicesRecord
{
    QString IdentString;
    qint32 Unused = 0;
    QString DeviceType;
    QString Address;
    qint32 CommandFileVariant = 0;
};
using TFoundDevicesArray = QList<TFoundDevicesRecord>;

// An adapter (serial number, description) or a logger (empty, family name).
struct TInfoRecord
{
    QString SerialNumber;
    QString Description;
};
using TDevicesArray = QList<TInfoRecord>;

// Message dialog of the sensor tool: caption and buttons in the current
// language; kind 4 (mtCustom) asks for a bus, its Yes reads "SDI-12" and its
// No "RS-485". Kinds and buttons are those of common/MessageDlg.h.
qint16 ShowTranslatedMessageDialog(const QString& text, int dialogType, int buttons);
// Error box "Export failed: <file>" with the system's reason below it.
void ShowExportFailed(const QString& fileName, const QString& reason);

// SDI-12 CRC (CRC-16/ARC) over count bytes from first; 0 when count <= 0.
quint16 SDI12CRC(const uint8_t* buffer, int first, int count);
quint16 SDI12CRC(const QByteArray& bytes);
// The three CRC characters an SDI-12 answer carries.
QString EncodeSDI12CRC(quint16 crc);
// CRC-16/XMODEM over count bytes from first; 0 when count <= 0.
quint16 CRC16XModem(const uint8_t* buffer, int first, int count);
// Largest count StreamCRC32 takes.
inline constexpr int StreamCRC32MaxCount = 4097;
// CRC-32 (zlib) over count bytes from offset of the stream, which is left
// positioned after them. False, without reading, for a count above
// StreamCRC32MaxCount, a negative count or offset, or a range past the end.
bool StreamCRC32(QIODevice& stream, qint64 count, qint64 offset, quint32& crc);

// Hex text (trimmed, any case) to a number; with isSigned a first digit of
// 8 or above makes it negative (two's complement of that many digits).
// -1 for an empty text, a non-hex character or a value that does not fit.
qint32 HexStrToInt(const QString& text, bool isSigned);
// As HexStrToInt, 64 bits; the text "FFFFFFFF" gives -1.
qint64 HexStrToInt64(const QString& text, bool isSigned);
// "A1B2C3" -> "C3B2A1"; a text of odd length gives an empty text.
QString ReverseBytePairs(const QString& text);
quint32 SwapBytes32(quint32 value);
// Turns the first "," into "." when the system separator is ".", the first
// "." into "," when it is ",".
QString NormalizeDecimalSeparator(const QString& text);

// Waits ms on the sensor tool's clock while the program's events run.
void DelayMs(quint32 ms);

QString GetComputerNameText(); // empty when unknown
QString GetUserNameText();     // "Unknown" when unknown
// Names of the files (not folders) in folder matching the mask (case
// ignored), in directory order, with the folder in front when withFolder.
QStringList ListFilesByMask(const QString& folder, const QString& mask, bool withFolder);
// ".../ZAV/Sentrel/" in the per-user data location, created when missing.
QString GetAppDataFolder();
// Loads the whole file into the stream (replacing its data), rewinds it and
// returns the size; 0 when the file cannot be read.
qint32 LoadFileToStream(const QString& fileName, QBuffer& stream);
// Reads a text file: UTF-8 or UTF-16 by its byte-order mark, else
// Windows-1252. False when the file cannot be read.
bool LoadWideTextFile(const QString& fileName, QString& text);

// An override command file marked scrambled ("?%&#@" at its start) is not
// read: the result is empty and the log says why; any other text is
// returned unchanged.
QString DescrambleConfText(const QString& fileText);
inline constexpr const char* ScrambledConfMark = "?%&#@";

// Puts every program-wide value of the sensor tool back to its start value
// (tests; also the language state and the main-window link).
void ResetSensorToolState();
