/*
 * Supports reading data from a logger: helpers for compact date texts, gzip inflation, PSF record
 * conversion and parsing of storage listings, plus two worker classes. TDataReadExchange fetches
 * value and event data for a period, over HTTP on an IP link or with CL/ commands polled until an
 * end string on a serial link, or through the OP1 command exchange; it stores each answer through
 * kom_.RohdateiAblegen and collects the paths in Files. TStorageDownload lists the logger's NAND
 * storage, fetches the files of a period into a target folder, can delete them on the logger
 * afterwards, and counts them for Summary. Both classes share the link object kom_, whose
 * OP1AbbruchFlag and link-loss report end their loops, and each latches the outcome in Aborted or
 * LinkLost. Begin resets the download counters, so it runs before each download and Summary reads
 * them afterwards.
 */
#include "data/DataReadCore.h"

#include "comm/KomObj.h"
#include "comm/WaitPeriod.h"
#include "common/DateUtils.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/XmlText.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTime>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace {

// Milliseconds of silence ReceiveUntil allows; any received chunk restores it. A serial round
// costs 500 and an empty USB read 300, so a silent serial line ends after about 240 rounds.
constexpr int SilenceBudget = 120000;

// Zero-pads on the left without cutting: Digits(7, 2) gives "07", while a value wider than width
// keeps all of its digits.
QByteArray Digits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// An empty text gives false, so a missing field never passes as a number.
bool AllDigits(const QByteArray& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.isEmpty();
}

// The caller must supply four readable bytes. The lowest byte comes first, so the bytes 01 02 00
// 00 give 513.
quint32 LittleEndian32(const char* p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 |
           quint32(uchar(p[3])) << 24;
}

// The inverse of LittleEndian32: 513 becomes the bytes 01 02 00 00.
QByteArray LittleEndianBytes(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// Checks the two leading bytes that the gzip format begins with; a content shorter than two bytes
// is never gzip.
bool IsGzip(const QByteArray& b)
{
    return b.size() >= 2 && uchar(b[0]) == 0x1F && uchar(b[1]) == 0x8B;
}

// Builds DD.MM.YYYY hh:mm:ss for the result messages; milliseconds are dropped.
QString DateTimeShown(double dateTime)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    return QString::fromLatin1(Digits(d, 2) + '.' + Digits(mo, 2) + '.' + Digits(y, 4) + ' ' + Digits(h, 2) +
                               ':' + Digits(mi, 2) + ':' + Digits(s, 2));
}

} // namespace

// Builds the 14-digit YYYYMMDDhhmmss form, which the request texts use and which StoreLastRead
// writes for LastReadDate to read back.
QByteArray CompactDateTimeText(double dateTime)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    return Digits(y, 4) + Digits(mo, 2) + Digits(d, 2) + Digits(h, 2) + Digits(mi, 2) + Digits(s, 2);
}

// Reads the station's LastRead value from the station id cut to 10 characters. Anything other than
// exactly 14 digits, or a text that does not convert, yields InvalidDateTime.
double LastReadDate(TIniFile& ini, const QByteArray& msNr)
{
    const QByteArray text = ini.ReadString(SanitizeStationID(msNr, 10), "LastRead").trimmed();
    if (text.size() != 14 || !AllDigits(text))
        return InvalidDateTime;
    const double t = CompactStrToDateTime(text);
    if (t == InvalidDateTime)
        return InvalidDateTime;
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    const double nowValue =
        EncodeDate(today.year(), today.month(), today.day()) + now.msecsSinceStartOfDay() / 86400000.0;
    // A stored time later than now is clamped to the start of today: a value for tomorrow at 08:00
    // returns today at 00:00, so the next read never starts in the future.
    return t > nowValue ? std::floor(nowValue) : t;
}

bool StoreLastRead(TIniFile& ini, const QByteArray& msNr, double endRead)
{
    // The && short-circuits, so a failed write skips UpdateFile and the call reports false.
    return ini.WriteString(SanitizeStationID(msNr, 10), "LastRead", CompactDateTimeText(endRead)) &&
           ini.UpdateFile();
}

// ---- storage content ----

bool InflateGzip(const QByteArray& in, QByteArray& out)
{
    // Cleared first, so every failing path returns an empty output.
    out.clear();
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // 16 + MAX_WBITS: zlib reads the gzip header (name, comment, extra) itself.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    char buffer[16384];
    int rc = Z_OK;
    // Inflates through a 16 KB buffer and appends what each call produced. The loop stops at the
    // stream end, at an error, or when the input ran out while output space was left over, which
    // is a cut stream that leaves rc at Z_OK.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            break; // input used up before the end of the stream
    }
    inflateEnd(&zs);
    // Only a complete stream counts; a partial result is dropped rather than handed on.
    if (rc != Z_STREAM_END)
        out.clear();
    return rc == Z_STREAM_END;
}

// Each record has a 22-byte header: a 4-byte little-endian payload length, a 14-digit stamp, and
// bytes 18 and 19, of which either one being non-zero marks the payload as compressed. A
// compressed record is rebuilt with the inflated length, the same stamp and four zero bytes; an
// uncompressed record contributes its payload bytes.
bool ConvertPSFRecords(const QByteArray& content, QByteArray& out)
{
    constexpr qsizetype Header = 22;
    out.clear();
    qsizetype pos = 0;
    while (content.size() - pos >= Header) {
        const char* p = content.constData() + pos;
        const qint64 length = LittleEndian32(p);
        const QByteArray stamp(p + 4, 14);
        // The length is checked against what remains before the payload is taken. A length that is
        // too large, or a stamp that is not all digits, stops the loop, and the function then
        // returns false because pos falls short of the size.
        if (content.size() - pos - Header < length || !AllDigits(stamp))
            break;
        const QByteArray payload = content.mid(pos + Header, length);
        const bool compressed = p[18] != 0 || p[19] != 0;
        QByteArray inflated;
        if (compressed && IsGzip(payload) && InflateGzip(payload, inflated))
            out += LittleEndianBytes(quint32(inflated.size())) + stamp + QByteArray(4, '\0') + inflated;
        else if (compressed)
            return false; // a payload that does not inflate fails the conversion
        else
            out += payload;
        pos += Header + length;
    }
    // True only when the records cover the content exactly: one record with a length of 100 ends
    // at 122 of 122 bytes, while 5 trailing bytes would leave pos at 122 of 127.
    return pos == content.size();
}

// Picks a file extension from the content itself: content that is still gzip gives GZ, "<STATION>"
// within the first 10 bytes gives QYS, and "<?xml" gives ZML. Any other content gives an empty
// text.
QString StorageFileExtension(const QByteArray& content)
{
    if (IsGzip(content))
        return QStringLiteral("GZ");
    const QByteArray head = content.left(10);
    if (head.contains("<STATION>"))
        return QStringLiteral("QYS");
    if (head.contains("<?xml"))
        return QStringLiteral("ZML");
    return {};
}

// Accepts only an 8-digit YYYYMMDD name that both CompactStrToDateTime and EncodeDate of its parts
// accept. day is optional and is written only on success.
bool StorageDayFolder(const QByteArray& name, double* day)
{
    if (name.size() != 8 || !AllDigits(name))
        return false;
    const double d = CompactStrToDateTime(name);
    if (d == InvalidDateTime ||
        EncodeDate(name.left(4).toInt(), name.mid(4, 2).toInt(), name.mid(6, 2).toInt()) == InvalidDateTime)
        return false;
    if (day)
        *day = d;
    return true;
}

bool SafeStorageName(const QByteArray& name)
{
    // Refuses an empty name, a path separator or "..", so that the name joins the target folder as
    // a single file name.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(".."))
        return false;
    for (char c : name)
        if (uchar(c) < 32)
            return false;
    return true;
}

// Turns the leading HHMMSS of a storage file name into seconds of the day: "123045" gives 12*3600
// + 30*60 + 45 = 45045. Returns -1 for non-digits, fewer than six characters, or an hour above 23
// or minute or second above 59.
int StorageFileTime(const QByteArray& name)
{
    const QByteArray t = name.left(6);
    if (t.size() != 6 || !AllDigits(t))
        return -1;
    const int h = t.left(2).toInt(), m = t.mid(2, 2).toInt(), s = t.mid(4, 2).toInt();
    if (h > 23 || m > 59 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

bool StorageListLine(const QByteArray& line, QByteArray& name, qint64& size)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2)
        return false;
    name = fields.back();
    size = std::max<qint64>(1, fields[fields.size() - 2].toLongLong());
    return !name.isEmpty();
}

// ---- the read-out's exchanges ----

void TDataReadExchange::Wait(int ms)
{
    // Sleeps while processing messages, for ms divided by WaitDivisor (taken as at least 1) but
    // never under 1 ms: with a divisor of 10, Wait(50) sleeps 5 ms.
    platform::ProcessMessagesSleep(std::max(1, ms / std::max(1, WaitDivisor)));
}

bool TDataReadExchange::WakeUp()
{
    // A CAN goes out first only when no modem link is active.
    if (!kom_.ModemVerbindungAktiv) {
        kom_.ComStrWrite(QByteArray(1, ChrCAN));
        Wait(50);
    }
    kom_.ComStrWritePreFlush("A\r");
    // Up to three attempts. Each polls for about one second for a CR, '*' or '?' and then resends
    // "A\r" without a flush; a lost link ends the attempts early.
    for (int attempt = 0; attempt < 3 && !kom_.LinkLost(); ++attempt) {
        Wait(100);
        QByteArray got;
        for (int polled = 0; polled <= 900 && !kom_.LinkLost(); polled += 100) {
            got += kom_.ComStrRead();
            if (got.contains('\r') || got.contains('*') || got.contains('?'))
                return true;
            Wait(100);
        }
        kom_.ComStrWriteNoFlush("A\r");
    }
    return false;
}

bool TDataReadExchange::ReceiveUntil(const QByteArray& endStr, double from, double to, bool events,
                                     QByteArray& answer, QString& error)
{
    // On USB only empty reads use up the budget, 300 per read after a 100 ms wait. On other links
    // every round waits 500 and costs 500, even after a chunk.
    const bool usb = kom_.KomTypUSBConnect;
    int budget = SilenceBudget;
    int chunks = 0;
    while (budget > 0) {
        const QByteArray chunk = kom_.ComStrRead();
        if (chunk.isEmpty()) {
            if (usb) {
                Wait(100);
                budget -= 300;
            }
        } else {
            answer += chunk;
            budget = SilenceBudget;
            // The end string is searched in the whole accumulated answer, so one split across two
            // chunks is still found.
            if (answer.contains(endStr))
                return true;
            ++chunks;
            // Progress goes out for every chunk on serial links but only every ninth chunk on USB,
            // where the chunks come faster.
            if (!usb || chunks % 9 == 0) {
                if (events) {
                    if (Status)
                        Status(QByteArray::number(answer.size()), 2);
                } else {
                    // For value data, the last "<VT t=" in the chunk supplies a 19-character ISO
                    // stamp, and its place within the period gives the percentage: from 0, to 10
                    // and a stamp of 2.5 give 25. The result is clamped to 0..100, and it is
                    // skipped when from equals to.
                    const qsizetype vt = chunk.lastIndexOf("<VT t=");
                    const qsizetype quote = vt < 0 ? -1 : chunk.indexOf('"', vt);
                    if (quote >= 0) {
                        const QByteArray stamp = chunk.mid(quote + 1, 19);
                        if (Status)
                            Status(stamp, 2);
                        const double t = stamp.size() == 19 ? ISOStrToDateTime(stamp) : InvalidDateTime;
                        if (t != InvalidDateTime && to != from && Progress)
                            Progress(std::clamp(int((t - from) / (to - from) * 100), 0, 100));
                    }
                }
                kom_.RefreshModemVerbindungsTimer(-1);
            }
            // Only short answers ending in a line are scanned for the refusal words, so these
            // words inside a long data answer do not count as an error.
            if (answer.size() < 256 && answer.contains('\r')) {
                const QByteArray upper = answer.toUpper();
                for (const char* word : {"ERROR", "BUSY", "ACCESS DENIED"})
                    if (upper.contains(word)) {
                        error = QString::fromLatin1(word);
                        return false;
                    }
            }
        }
        if (!usb) {
            Wait(500);
            budget -= 500;
        }
        QApplication::processEvents();
        // Cancel clears the answer and latches Aborted, so the callers stop their loops and leave
        // the message to the end of the read.
        if (kom_.OP1AbbruchFlag) {
            error = QStringLiteral(">>> ") + LangText(626) + QStringLiteral(" <<<");
            Aborted = true;
            answer.clear();
            return false;
        }
        // A hung-up line ends the wait: nothing more can come.
        if (kom_.LinkLost()) {
            error = LangText(8200);
            answer.clear();
            return false;
        }
    }
    // Reached only after the whole silence budget passed without a chunk.
    error = QStringLiteral("TIMEOUT");
    return false;
}

bool TDataReadExchange::ReadDataRequest(const QByteArray& request, QByteArray& answer, double from, double to,
                                        bool events, const QByteArray& endStr, QString& error)
{
    if (WindowStatus)
        WindowStatus(request);
    answer.clear();
    bool ok = false;
    // On IP the request goes out as one HTTP GET; on serial the logger is woken first and the
    // answer is polled by ReceiveUntil.
    if (kom_.KomTypIPConnect) {
        kom_.HTTPProgressEnabled = true;
        // A chunked answer has no length to show progress against.
        const bool gauge = !OptIPHTTPChunked && kom_.Window;
        if (gauge)
            kom_.Window->KomEnableProgressBar(true);
        ok = kom_.HTTPPortGet(request, answer, 1800);
        // A 401 answer comes back as the answer: the caller shows its text.
        if (!ok && answer.contains("HTTP/") && answer.toLower().contains("401 unauthorized"))
            ok = true;
        if (!ok && kom_.OP1AbbruchFlag)
            Aborted = true; // Cancel ended the request: no failure of the logger's
        else if (!ok)
            error = QStringLiteral("GET command exception (") + QString::fromLatin1(request) +
                    QStringLiteral("):");
        kom_.HTTPProgressEnabled = false;
        if (gauge)
            kom_.Window->KomEnableProgressBar(false);
    } else if (kom_.LinkLost()) {
        error = LangText(8200);
    } else {
        WakeUp();
        // An empty request sends only CR; anything else is wrapped as "CL/" + request + CR.
        kom_.ComStrWritePreFlush(request.isEmpty() ? QByteArray("\r") : "CL/" + request + "\r");
        ok = ReceiveUntil(endStr, from, to, events, answer, error);
    }
    // When the link layer reports the lost line, only LinkLost is set: no CAN goes out and no
    // error box appears.
    if (!ok && kom_.ReportLinkLost()) {
        // Said once by the link layer; nothing goes out on the line.
        LinkLost = true;
    } else if (!ok) {
        if (!kom_.KomTypIPConnect)
            kom_.ComStrWrite(QByteArray(1, ChrCAN));
        // The user break is told once the read has ended.
        if (!Aborted)
            MessageDlgLang(error + QStringLiteral("\r\n") + QString::fromLatin1(answer.left(50)), mtError,
                           mbOK, 0);
    }
    // A failed request never hands back a partial answer.
    if (!ok)
        answer.clear();
    if (Progress)
        Progress(0);
    return ok;
}

void TDataReadExchange::EndReadDisplay()
{
    if (Status) {
        Status({}, 1);
        Status({}, 2);
    }
    if (Progress)
        Progress(0);
}

// Reads each entry in turn for the period and stores its answer as a raw file. "INFO" requests
// events instead of a channel. The loop stops at the first error, at Cancel or at a lost link.
// msNr is overwritten with the station id found in each stored answer.
QString TDataReadExchange::ReadDataZML(QByteArray& msNr, const QByteArrayList& entries, double from,
                                       double to, double& endRead, const QString& menuCaption)
{
    QString error;
    const QByteArray fromText = CompactDateTimeText(from);
    const QByteArray toText = CompactDateTimeText(to);
    const QString notSuccessful =
        QStringLiteral("'") + menuCaption + QStringLiteral("'  ") + LangText(6538) + QStringLiteral("!\r\n");
    for (const QByteArray& entry : entries) {
        if (!error.isEmpty() || Aborted || LinkLost)
            break;
        const bool info = entry == "INFO";
        if (Select)
            Select(entry);
        if (Status)
            Status(entry, 1);
        QByteArray answer;
        bool noData = false;
        if (kom_.KomTypIPConnect) {
            // For example, "getdata.xml?start=<14 digits>&end=<14 digits>&channels=<entry>"; an
            // INFO entry asks getevents.html with the same period.
            QByteArray request = "getdata.xml?start=" + fromText + "&end=" + toText;
            if (info)
                request.replace("getdata.xml", "getevents.html");
            else
                request += "&channels=" + URLEncode(entry) + (OptIPHTTPChunked ? "&method=chunk" : "");
            if (ReadDataRequest(request, answer, from, to, info, "DONE\r\n", error)) {
                QByteArray ack;
                TAnsiStringList attrs;
                XMLGetTag("Ack", answer, false, ack, &attrs);
                // A FAIL acknowledgement saying there is no data only skips the entry. Any other
                // FAIL ends the read with its text.
                if (attrs.Values("status") == "FAIL") {
                    if (ack.contains("NO DATA TO SEND"))
                        noData = true;
                    else
                        error = notSuccessful + QString::fromLatin1(ack);
                }
            }
        } else {
            QByteArray request = "DATA/STR/" + fromText + "/" + toText;
            // Replaces the 5 characters "DATA/" with "EVENT/", giving EVENT/STR/from/to for INFO;
            // value entries append their channel instead.
            if (info)
                request.replace(0, 5, "EVENT/");
            else
                request += "/" + entry;
            ReadDataRequest(request, answer, from, to, info, "DONE\r\n", error);
        }
        kom_.RefreshModemVerbindungsTimer(-1);
        if (Aborted || kom_.OP1AbbruchFlag) {
            Aborted = true;
            break;
        }
        if (LinkLost)
            break;
        // An answer is stored only when it holds both an XML start and a stationId; leading bytes
        // before "<?xml" are dropped.
        const qsizetype xml = answer.indexOf("<?xml");
        const qsizetype idAt = answer.indexOf("stationId=\"");
        if (!noData && xml >= 0 && idAt >= 0) {
            // Read by position only within the answer's length.
            msNr = SanitizeStationID(answer.mid(idAt + 11, 10), 10);
            answer.remove(0, xml);
            const qsizetype tailFrom = std::max<qsizetype>(0, answer.size() - 500);
            // A "**INFO**" note is looked for only in the last 500 bytes. Up to 300 bytes are
            // shown, cut at the first CR.
            const qsizetype infoAt = answer.indexOf("**INFO**", tailFrom);
            if (infoAt >= 0) {
                QByteArray text = answer.mid(infoAt + 8, 300).trimmed();
                const qsizetype cr = text.indexOf('\r');
                if (cr >= 0)
                    text.truncate(cr);
                MessageDlgLang(QString::fromLatin1(text), mtInformation, mbOK, 0);
            }
            // Trims trailing bytes after the last '>' so the stored file ends with its closing tag
            // plus CRLF.
            while (!answer.isEmpty() && !answer.endsWith('>'))
                answer.chop(1);
            answer += "\r\n";
            const QString path = kom_.RohdateiAblegen(msNr, entry, from, to, answer, QString(), true);
            if (!path.isEmpty())
                Files.append(path);
            // Only value entries advance endRead, and only forward.
            if (!info && to > endRead)
                endRead = to;
        } else if (!noData && error.isEmpty()) {
            error = notSuccessful + QStringLiteral("The content of the received data is not correct!\r\n") +
                    QString::fromLatin1(answer.left(100)) + QStringLiteral("\r\n...");
        }
    }
    if (Select)
        Select({});
    // The read has ended: its entry, byte count and bar go before the result is told.
    EndReadDisplay();
    // A cancelled read must not look like one that found nothing.
    if (Aborted) {
        // A cancelled read returns an empty text after its own warning; the lost-line text is
        // returned without a further box.
        MessageDlgLang(QStringLiteral(">>> ") + LangText(626) + QStringLiteral(" <<<"), mtWarning, mbOK, 0);
        return {};
    }
    // The lost line was named when it was seen.
    if (LinkLost)
        return LangText(8200);
    if (error.isEmpty())
        MessageDlgLang(LangTextSubst2(627, DateTimeShown(from), DateTimeShown(to)), mtInformation, mbOK, 0);
    else
        MessageDlgLang(error, mtError, mbCancel, 0);
    return error;
}

// Opens the OP1 exchange: it sends the start command, F0000 and F0014, and the period unless all
// data is wanted. It then optionally enables F0035 and F0037 and reads each sensor plus INFO with
// OP1F0001, storing every answer.
bool TDataReadExchange::ReadDataOP1(const QByteArray& msNr, const QByteArrayList& sensors, double& endRead,
                                    double& first, double& last)
{
    kom_.ProtokollIsOpen = true;
    kom_.OP1AbbruchFlag = false;
    kom_.F0037Aktiv = false;
    const bool irda = kom_.KomTypIrDAxxx;
    kom_.OP1Kommando(irda ? "S" : "S0001", "*", {}, irda ? 10 : -1, irda ? 800 : 0, nullptr);
    kom_.OP1Kommando("F0000", "K23", {}, -1, 0, nullptr);
    kom_.OP1Kommando("F0014", "*", {}, -1, 0, nullptr);
    if (!kom_.KomPar.AlleDaten) {
        kom_.OP1Kommando("F0010D" + DateToDDMMYY(kom_.KomPar.StartDatum), "*", {}, -1, 0, nullptr);
        kom_.OP1Kommando("F0011D" + DateToDDMMYY(kom_.KomPar.EndDatum), "*", {}, -1, 0, nullptr);
    }
    kom_.F0035Aktiv = false;
    if (kom_.ProtokollIsOpen) {
        // The optional commands count as on when they answer. ProtokollIsOpen is set back to true
        // after each of them, whatever the command left in it.
        kom_.F0035Aktiv = !kom_.OP1Kommando("F0035", "*", {}, 2, 0, nullptr).isEmpty();
        kom_.ProtokollIsOpen = true;
    }
    if (kom_.ProtokollIsOpen) {
        const bool crc = !kom_.OP1Kommando("F0037", "*", {}, 2, 0, nullptr).isEmpty();
        kom_.ProtokollIsOpen = true;
        kom_.F0037Aktiv = crc;
    }
    QByteArrayList entries = sensors;
    // INFO is added only when sensors were given, so an empty list reads nothing.
    if (!entries.isEmpty())
        entries.append("INFO");
    bool firstEntry = true;
    for (const QByteArray& entry : entries) {
        if (!kom_.ProtokollIsOpen || kom_.OP1AbbruchFlag)
            break;
        if (Progress)
            Progress(0);
        if (Select)
            Select(entry);
        const QByteArray answer = kom_.OP1F0001(entry, -1);
        if (answer.isEmpty() || !kom_.ProtokollIsOpen || kom_.OP1AbbruchFlag)
            break;
        // "?17": the sensor holds no data; nothing to store, nothing to say.
        if (answer == "?17")
            continue;
        const QString path = kom_.RohdateiAblegen(msNr, entry, kom_.KomPar.StartDatumGelesen,
                                                  kom_.KomPar.EndDatumGelesen, answer, QString(), false);
        if (!path.isEmpty())
            Files.append(path);
        // first and last come from the first stored entry, while endRead follows every stored
        // value entry.
        if (firstEntry) {
            first = kom_.KomPar.StartDatumGelesen;
            last = kom_.KomPar.EndDatumGelesen;
            firstEntry = false;
        }
        if (entry != "INFO" && kom_.KomPar.EndDatumGelesen > 0)
            endRead = kom_.KomPar.EndDatumGelesen;
    }
    if (Select)
        Select({});
    // Closes the exchange whatever happened before.
    Aborted = kom_.OP1AbbruchFlag;
    const bool wasOpen = kom_.ProtokollIsOpen;
    kom_.ProtokollIsOpen = true;
    kom_.OP1AbbruchFlag = false;
    kom_.F0037Aktiv = false;
    if (kom_.F0035Aktiv)
        kom_.OP1Kommando("F0036", "*", {}, 1, 0, nullptr);
    kom_.OP1Kommando("A", "*", {}, 2, 0, nullptr);
    kom_.ProtokollIsOpen = wasOpen;
    kom_.OP1AbbruchFlag = Aborted;

    // A cancelled read still counts as a kept link; otherwise the protocol state after the closing
    // commands decides.
    const bool linkKept = Aborted || wasOpen;
    EndReadDisplay();
    if (linkKept) {
        if (!Aborted)
            MessageDlgLang(LangTextSubst2(627, DateTimeShown(first), DateTimeShown(last)), mtInformation,
                           mbOK, 0);
    } else if (kom_.ReportLinkLost()) {
        // The line hung up: the link layer's one message.
        LinkLost = true;
        if (Status)
            Status(LangText(5349).toLatin1(), 1);
    } else {
        MessageDlgLang(LanguageOffset == 10000 ? QStringLiteral("Connection lost. Please try again!")
                                               : LangText(5349),
                       mtWarning, mbOK, 0);
        if (Status)
            Status(LangText(5349).toLatin1(), 1);
    }
    // The protocol is marked closed on every path out.
    kom_.ProtokollIsOpen = false;
    if (Progress)
        Progress(0);
    return linkKept;
}

// ---- the storage download ----

void TStorageDownload::Wait(int ms)
{
    // Same pacing rule as TDataReadExchange::Wait.
    platform::ProcessMessagesSleep(std::max(1, ms / std::max(1, WaitDivisor)));
}

bool TStorageDownload::LineLost()
{
    // Latches the loss: once set, the link layer is no longer asked, and every later file goes to
    // NotRead.
    if (!LinkLost && kom_.ReportLinkLost())
        LinkLost = true;
    return LinkLost;
}

void TStorageDownload::NotReadFile(const QString& shown)
{
    // A file not read after a lost line counts as failed too, so Summary's copied count excludes
    // it.
    ++Failed;
    NotRead.append(shown);
}

bool TStorageDownload::Command(const QByteArray& ip, const QByteArray& serial, int seconds, int multiLine,
                               const QByteArray& endStr)
{
    const bool onIP = kom_.KomTypIPConnect;
    // The same timeout is passed as seconds on IP and multiplied by 1000 on other links.
    return kom_.BrixCommand(onIP ? ip : serial, 1, onIP ? seconds : seconds * 1000, true, true, endStr,
                            multiLine);
}

bool TStorageDownload::FetchContent(const QByteArray& ipCmd, const QByteArray& serialCmd,
                                    const QByteArray& endStr, qint64 size, QByteArray& content)
{
    content.clear();
    if (!Command(ipCmd, serialCmd, 10, 1, endStr))
        return false;
    // On IP the command's answer is the content. On other links the file comes by XModem into a
    // temporary file and is cut to the listed size.
    if (kom_.KomTypIPConnect) {
        content = kom_.BrixCommandErg;
        return true;
    }
    const QString tmp = DataDir + QStringLiteral("DataReadStorage.tmp");
    // The size is clamped to the 32-bit range the XModem call takes.
    const bool ok = kom_.FileIOXModem(tmp, 'R', qint32(std::min<qint64>(size, INT32_MAX)), true, false);
    QFile file(tmp);
    if (ok && file.open(QIODevice::ReadOnly))
        content = file.readAll().left(size);
    file.close();
    // A cut transfer leaves no temporary file either.
    QFile::remove(tmp);
    return ok;
}

bool TStorageDownload::Begin(const QString& targetFolder, QString& target)
{
    // Resets every counter and list so that Summary reports only this download.
    Tried = Failed = 0;
    LinkLost = false;
    NotRead.clear();
    FailedNames.clear();
    Written.clear();
    Repeated.clear();
    Station = "-UNKNOWN-";
    target = targetFolder;
    if (!target.endsWith(u'/'))
        target += u'/';
    const bool made = QDir().mkpath(target);
    // The station id from the last-values answer prefixes every written file name; without it the
    // prefix stays "-UNKNOWN-".
    if (Command("lastvalues.xml", "LASTVALUES", 60, 3)) {
        const qsizetype at = kom_.BrixCommandErg.indexOf("stationId=\"");
        if (at >= 0)
            Station = SanitizeStationID(kom_.BrixCommandErg.mid(at + 11, 10), 10);
    }
    return made;
}

bool TStorageDownload::WriteFree(const QString& path, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // no partial file.
    const QString free = FreeFileName(path);
    QSaveFile out(free);
    const bool written =
        out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.commit();
    if (written)
        Written.append(free);
    return written;
}

bool TStorageDownload::DownloadSpectrum(const QString& targetFolder, double from, double to,
                                        const QByteArray& onlyName, qint64 onlySize)
{
    QString target;
    Begin(targetFolder, target);
    QByteArrayList lines;
    // Without a name the logger's NAND listing is used. With a name, one listing line is built in
    // the same layout, so StorageListLine reads back onlySize and onlyName.
    if (onlyName.isEmpty()) {
        if (!Command("terminal.html?command=clnandlist", "NAND/LIST", 30, 3) ||
            kom_.BrixCommandErg.isEmpty()) {
            if (LineLost())
                return false;
            MessageDlgLang(QStringLiteral("Command 'NAND/LIST' not accepted!"), mtError, mbOK, 0);
            return false;
        }
        lines = kom_.BrixCommandErg.split('\n');
    } else {
        lines.append("2000.01.01 00:00:00 " + QByteArray::number(onlySize) + " " + onlyName);
    }
    struct Due
    {
        QByteArray name;
        qint64 size;
    };
    QList<Due> due;
    bool any = false;
    for (const QByteArray& raw : lines) {
        QByteArray name;
        qint64 size = 0;
        // Only .PSF lines with 12-character names are taken; their first 8 characters must name a
        // valid day.
        if (!raw.contains(".PSF") || !StorageListLine(raw.trimmed(), name, size) || name.size() != 12)
            continue;
        any = true;
        double day = 0;
        // The day is compared to the start of from's day, so a file of that day counts even when
        // from lies within it.
        if (!StorageDayFolder(name.left(8), &day) || day < std::floor(from) || day > to)
            continue;
        due.append({name, size});
        if (Row)
            Row(name, size, {});
    }
    // any is set before the period check, so this message appears only when no PSF file is listed
    // at all.
    if (!any) {
        MessageDlgLang(QStringLiteral("No Fendral Spectrum files available!"), mtError, mbOK, 0);
        return false;
    }
    for (const Due& file : due) {
        if (Cancelled && Cancelled())
            break;
        ++Tried;
        if (LinkLost) {
            NotReadFile(QString::fromLatin1(file.name));
            continue;
        }
        if (WindowStatus)
            WindowStatus(QByteArray::number(Tried) + ": " + file.name);
        if (!SafeStorageName(file.name)) {
            ++Failed;
            FailedNames.append(QString::fromLatin1(file.name));
            continue;
        }
        const QByteArray query = "&path=&filename=" + URLEncode(file.name);
        // Two attempts: a short first content marks the file repeated, sends COMPILE and tries
        // again; a second short content counts as failed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QByteArray content;
            if (!FetchContent("terminal.html?command=clnandget" + query, "NAND/GET/" + file.name,
                              file.name.toUpper(), file.size, content)) {
                if (LineLost()) {
                    NotReadFile(QString::fromLatin1(file.name));
                    break;
                }
                ++Failed;
                FailedNames.append(QString::fromLatin1(file.name));
                break;
            }
            if (content.isEmpty() || content.size() < file.size) {
                if (Row)
                    Row(file.name, file.size, QStringLiteral("FAIL"));
                if (attempt == 0) {
                    Repeated.append(QString::fromLatin1(file.name));
                    kom_.BrixCommand("COMPILE", -1, -1, true, false, {}, 0);
                    continue;
                }
                ++Failed;
                FailedNames.append(QString::fromLatin1(file.name));
                break;
            }
            QByteArray converted;
            // When conversion fails, the raw content is written and the row shows DECOMPRESS
            // ERROR; only a failed write counts the file as failed.
            const bool ok = ConvertPSFRecords(content, converted);
            if (Row)
                Row(file.name, file.size, ok ? QStringLiteral("OK") : QStringLiteral("DECOMPRESS ERROR"));
            const bool written =
                WriteFree(target + QString::fromLatin1(Station + " " + file.name), ok ? converted : content);
            if (!written) {
                ++Failed;
                FailedNames.append(QString::fromLatin1(file.name));
            }
            // Deleted on the logger only once the whole file is on disk.
            if (DeleteFiles && written) {
                if (WindowStatus)
                    WindowStatus(QByteArray::number(Tried) + ": " + file.name + "  -  DELETE");
                if (Command("terminal.html?command=clnanddel" + query, "NAND/DEL/" + file.name, 10, 1))
                    Wait(100);
            }
            break;
        }
        QApplication::processEvents();
        kom_.RefreshModemVerbindungsTimer(kom_.KomTypIPConnect ? 600 : -1);
    }
    return true;
}

bool TStorageDownload::DownloadStorage(const QString& targetFolder, double from, double to)
{
    QString target;
    Begin(targetFolder, target);
    bool vav = false;
    // A logger answering "VERSION VAV" gets NAND/COM first and later has its ZML files written
    // with an XML extension.
    if (Command("terminal.html?command=clcheckver", "CHECKVER", 10, 1) &&
        kom_.BrixCommandErg.toUpper().contains("VERSION VAV")) {
        vav = true;
        Command("terminal.html?command=clnandcom", "NAND/COM", 10, 1);
    }
    if (!Command("terminal.html?command=clnandlist", "NAND/LIST", 30, 3) || kom_.BrixCommandErg.isEmpty()) {
        if (LineLost())
            return false;
        MessageDlgLang(QStringLiteral("Command 'NAND/LIST' not accepted!"), mtError, mbOK, 0);
        return false;
    }
    QByteArrayList folders;
    for (const QByteArray& raw : kom_.BrixCommandErg.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Folder names start at column 8 of "<DIR>" lines and must be valid YYYYMMDD days.
        if (line.contains("<DIR>") && StorageDayFolder(line.mid(8).trimmed()))
            folders.append(line.mid(8).trimmed());
    }
    if (folders.isEmpty()) {
        MessageDlgLang(QStringLiteral("No data files available!"), mtError, mbOK, 0);
        return false;
    }
    const double fromDay = std::floor(from);
    for (const QByteArray& folder : folders) {
        if (Cancelled && Cancelled())
            break;
        double day = 0;
        StorageDayFolder(folder, &day);
        // Folders outside the period are skipped without a listing: a folder from the start of
        // from's day through to is read.
        if (day < fromDay || day > to)
            continue;
        // A folder of the period that could not be listed is named: its files were not read.
        const QString folderNotRead =
            QString::fromLatin1(folder) + QStringLiteral("  (") + LangText(8301) + u')';
        if (LinkLost) {
            NotRead.append(folderNotRead);
            continue;
        }
        if (!Command("terminal.html?command=clnandlist&path=" + URLEncode(folder), "NAND/LIST/" + folder, 30,
                     3)) {
            LineLost();
            NotRead.append(folderNotRead);
            continue;
        }
        const QByteArray listing = kom_.BrixCommandErg;
        int deletedHere = 0;
        for (const QByteArray& raw : listing.split('\n')) {
            if (Cancelled && Cancelled())
                break;
            const QByteArray line = raw.trimmed();
            QByteArray name;
            qint64 size = 0;
            if (line.size() <= 15 || line.startsWith("DONE") || !StorageListLine(line, name, size))
                continue;
            const int seconds = StorageFileTime(name);
            if (seconds < 0)
                continue;
            // A file's time is its day plus the seconds of its name: a name starting "063000" on
            // day D gives D + 23400/86400, about D + 0.2708, compared with the exact period.
            const double stamp = day + seconds / 86400.0;
            if (stamp < from || stamp > to)
                continue;
            ++Tried;
            const QString shown = QString::fromLatin1(folder + "/" + name);
            if (LinkLost) {
                NotReadFile(shown);
                continue;
            }
            if (!SafeStorageName(name)) {
                ++Failed;
                FailedNames.append(shown);
                continue;
            }
            if (WindowStatus)
                WindowStatus(QByteArray::number(Tried) + ": " + folder + "/" + name);
            QByteArray content;
            const QByteArray query = "&path=" + URLEncode(folder) + "&filename=" + URLEncode(name);
            const bool fetched =
                FetchContent("terminal.html?command=clnandget" + query, "NAND/GET/" + folder + "/" + name,
                             name.toUpper(), size, content);
            if (!fetched && LineLost()) {
                NotReadFile(shown);
                continue;
            }
            // Content under 3 bytes counts as failed and nothing is written.
            if (!fetched || content.size() < 3) {
                ++Failed;
                FailedNames.append(shown);
                continue;
            }
            // A content shorter than the listed size is still written but counts as failed, and it
            // is never deleted on the logger.
            const bool complete = content.size() >= size;
            QString path = target + QString::fromLatin1(Station + " " + folder + " " + name);
            bool failed = false;
            // A .GZ name is inflated when its content is gzip. The extension then comes from the
            // content, so content that does not inflate keeps the GZ extension and counts as
            // failed.
            if (name.right(5).toUpper().contains(".GZ")) {
                QByteArray inflated;
                if (content.startsWith("\x1F\x8B") && InflateGzip(content, inflated))
                    content = inflated;
                else if (content.startsWith("\x1F\x8B"))
                    failed = true;
                path = ReplaceFileExt(path, StorageFileExtension(content));
            }
            if (vav && path.contains(QStringLiteral(".ZML")))
                path = ReplaceFileExt(path, QStringLiteral("XML"));
            const bool written = WriteFree(path, content);
            if (failed || !written || !complete) {
                ++Failed;
                FailedNames.append(shown);
            }
            // Deleted on the logger only once the whole file is on disk.
            if (DeleteFiles && written && complete) {
                if (WindowStatus)
                    WindowStatus(QByteArray::number(Tried) + ": " + folder + "/" + name + "  -  DELETE");
                if (Command("terminal.html?command=clnanddel" + query, "NAND/DEL/" + folder + "/" + name, 10,
                            1)) {
                    ++deletedHere;
                    Wait(100);
                }
            }
            QApplication::processEvents();
            kom_.RefreshModemVerbindungsTimer(kom_.KomTypIPConnect ? 600 : -1);
        }
        // After deletions the folder is listed again and deleted itself only when no line with an
        // HHMMSS file name is left.
        if (DeleteFiles && deletedHere > 0 && !LinkLost &&
            Command("terminal.html?command=clnandlist&path=" + URLEncode(folder), "NAND/LIST/" + folder, 30,
                    3)) {
            bool holdsFiles = false;
            for (const QByteArray& raw : kom_.BrixCommandErg.split('\n')) {
                const QByteArray line = raw.trimmed();
                QByteArray name;
                qint64 size = 0;
                if (line.size() >= 16 && !line.startsWith("DONE") && StorageListLine(line, name, size) &&
                    StorageFileTime(name) >= 0) {
                    holdsFiles = true;
                    break;
                }
            }
            if (!holdsFiles && Command("terminal.html?command=clnanddel&path=" + URLEncode(folder),
                                       "NAND/DEL/" + folder, 10, 1))
                Wait(100);
        }
    }
    return true;
}

QString TStorageDownload::Summary(bool cancelled) const
{
    // An empty text means nothing was tried and nothing was missed, so there is no report.
    if (Tried == 0 && NotRead.isEmpty())
        return {};
    QString s = cancelled ? QStringLiteral("User break !!!\r\n\r\n") : QString();
    // Copied is Tried minus Failed, which includes the files not read after a lost line.
    s += QString::number(Tried) + QStringLiteral(" file(s) total\r\n") + QString::number(Tried - Failed) +
         (DeleteFiles ? QStringLiteral(" file(s) copied/exported and deleted")
                      : QStringLiteral(" file(s) copied/exported"));
    if (Failed > 0) {
        s += QStringLiteral("\r\n") + QString::number(Failed) + QStringLiteral(" file(s) failed!");
        // Files not read after a lost line are named below, in every mode.
        if (ServiceMode && !FailedNames.isEmpty())
            s += QStringLiteral("\r\n\r\n") + FailedNames.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n");
    }
    // What the period holds and was not read is named in every mode.
    if (!NotRead.isEmpty())
        s += QStringLiteral("\r\n\r\n") + LangText(8300) + QStringLiteral("\r\n") +
             NotRead.join(QStringLiteral("\r\n"));
    // The repeated PSF files are listed only in service mode after a spectrum download.
    if (ServiceMode && Spectrum)
        s += QStringLiteral("\r\n\r\nRepeated (PSF):\r\n") + Repeated.join(QStringLiteral("\r\n")) +
             QStringLiteral("\r\n");
    return s;
}
