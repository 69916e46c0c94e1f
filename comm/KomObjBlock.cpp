// The block protocol of the older loggers: request, block, check, next
// block or repetition; and the raw-data files of a read-out.
#include "comm/KomObj.h"
#include "comm/Op1Blocks.h"

#include "common/DateUtils.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "platform/CommLibrary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QStatusBar>
#include <cmath>

namespace {

// Any of these bytes may begin an answer block; until one arrives, OP1ReceiveBlock drops every
// other byte as noise.
const QByteArray StartChars = "0K?*123456789ABCDEFabcdef+-";
// Lower bound for the whole wait of one block; a larger TimeoutCmd replaces it.
constexpr int OverallLimitMs = 25000;

// True when a '?' appears within the block's leading item, which OP1Kommando treats as a refused
// or faulty block rather than data.
bool HasQuery(const QByteArray& block)
{
    return block.left(Op1ItemLen).contains('?');
}

// Gives the eight-digit yyyyMMdd part of a raw-data file name. Dates below 1 give eight zeros, so
// two missing dates yield the all-zero field that RohdateiAblegen refuses.
QByteArray DateField(double date)
{
    if (date < 1)
        return "00000000";
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return QDate(y, m, d).toString("yyyyMMdd").toLatin1();
}

} // namespace

// Allows the time for 250 characters at rate/10 characters per second, plus half of that again,
// plus 2 s. At 9600 baud: 250/960*1.5*1000 rounds to 391, giving 2391 ms. At the forced 750: 5000
// + 2000 = 7000 ms.
int TKomObj::OP1BlockLimitMs() const
{
    int rate = KomPar.Port.Baudrate;
    if (ModemVerbindungAktiv && KomPar.Ms.Baudrate >= 1200)
        rate = KomPar.Ms.Baudrate;
    if (KomPar.Port.KomTyp == 10 || KomPar.Ms.TypKomm == 7)
        rate = 750;
    // The floor of 10 keeps the division below away from zero for an unset or zero rate.
    rate = std::max(rate, 10);
    int limit = int(std::lround(250.0 / (rate / 10.0) * 1.5 * 1000)) + 2000;
    if (ModemVerbindungAktiv)
        limit = std::max(limit, 4000);
    return limit;
}

void TKomObj::OP1SendRequest(const QByteArray& request)
{
    // Requests other than '*' and '?' (next block, repetition) get a settling pause first: 100 ms
    // on lines up to 9600 baud, and 50 ms for F and S commands on faster lines.
    if (!request.startsWith('*') && !request.startsWith('?')) {
        if (KomPar.Port.Baudrate <= 9600)
            Pause(100);
        else if (request.startsWith('F') || request.startsWith('S'))
            Pause(50);
    }
    // Stale input is discarded before sending so leftover bytes cannot start the answer; IrDA
    // keeps its input here and clears it after sending instead.
    if (!KomTypIrDAxxx)
        PortCtl(commlib::CtlDiscardInput, 0);
    const QByteArray line = request + '\r';
    PortWrite(line.constData(), int(line.size()));
    if (KomPar.Port.KomTyp != KomTypISDN) {
        PortCtl(commlib::CtlWaitSent, 100);
        if (KomTypIrDAxxx)
            PortCtl(commlib::CtlDiscardInput, 0); // the adapter's echo
    }
}

// Three countdowns run together: overall for the whole block, blockLimit per block, and gap for
// silence, which resets whenever bytes arrive. Each pass deducts step (250 on USB, 50 otherwise),
// and any one reaching zero ends the wait. Returns empty when no complete block arrived; otherwise
// a binary block is checked and converted to text, and a text block is cut after the expected
// item.
QByteArray TKomObj::OP1ReceiveBlock(const QByteArray& OP1Antwort, int TimeoutCmd, QStatusBar* ExtStatusBar)
{
    RefreshModemVerbindungsTimer(0);
    int overall = std::max(OverallLimitMs, TimeoutCmd);
    const int overallStart = overall;
    int blockLimit = TimeoutCmd > 0 ? TimeoutCmd : OP1BlockLimitMs();
    int gap = blockLimit;
    const int step = KomTypUSBConnect ? 250 : 50;

    constexpr int BufferSize = 2048;
    QByteArray bytes;
    char buffer[BufferSize];
    // USB answers are not filtered for start characters; reading begins at once.
    bool started = KomTypUSBConnect;
    int length = 0;
    bool binary = false;
    bool complete = false;

    while (gap > 0 && blockLimit > 0 && overall > 0 && !OP1AbbruchFlag && !LinkLost()) {
        int got = 0;
        if (!started) {
            // Noise before the block is dropped byte by byte.
            char c = 0;
            while (!started && PortRead(&c, 1, 0, 1) == 1) {
                if (StartChars.contains(c)) {
                    started = true;
                    bytes += c;
                    ++got;
                }
            }
        }
        // Reads are capped by the space left, so bytes never exceeds 2048.
        if (started && bytes.size() < BufferSize) {
            const int n = PortRead(buffer, -1, 0, int(BufferSize - bytes.size()));
            bytes.append(buffer, std::max(n, 0));
            got += std::max(n, 0);
        }
        if (got > 0) {
            // Once data flows, silence may last TimeoutCmd when it is 1 to 999 ms, otherwise 1 s.
            gap = TimeoutCmd >= 1 && TimeoutCmd <= 999 ? TimeoutCmd : 1000;
            if (Op1BlockComplete(bytes, length, binary)) {
                complete = true;
                break;
            }
        }
        Pause(50);
        overall -= step;
        blockLimit -= step;
        gap -= step;
        // A one-shot flag, cleared here, that adds 10 s to the overall wait.
        if (OP1TimeoutInc10s) {
            overall += 10000;
            OP1TimeoutInc10s = false;
        }
        // The countdown appears only after the first second has passed.
        if (ExtStatusBar && overall < overallStart - 1000)
            ExtStatusBar->showMessage(" " + QString::number(std::lround(overall / 1000.0)) + "s");
        QCoreApplication::processEvents();
    }
    if (!complete)
        return {};
    bytes.truncate(length);

    if (binary) {
        // Blanks before the final CR are the logger's padding.
        qsizetype end = bytes.size() - 1;
        // Scans back from the byte before the final one. For "AB  \r", end goes from 4 to 2,
        // truncate leaves "AB", and the CR is then appended again.
        while (end > 0 && bytes.at(end - 1) == ' ')
            --end;
        bytes.truncate(end);
        bytes += '\r';
        // OP1Kommando resets K23BlockCntr to -1 before each receive and compares it afterwards, so
        // the block counter it reads comes through these check calls.
        if (!ASCIISumCRCofOP1ArrayOK(bytes))
            return {};
        // The CR stays, so the last block's "1" + CR is seen as in text blocks.
        return Op1BinaryAsText(bytes) + '\r';
    }

    QByteArray result = bytes;
    // With a multi-character expected item such as "K23", the text is cut just after that item
    // plus a CR. If the item is missing or the check fails, only the first 10 bytes remain, and
    // the unchecked data is dropped.
    if (OP1Antwort.size() >= 2) {
        const qsizetype at = result.indexOf(OP1Antwort);
        if (at >= 0)
            result = result.left(at + Op1ItemLen) + '\r';
        if (at < 0 || !ASCIISumCRCofOP1StringOK(result))
            result = result.left(10);
    }
    return result;
}

// Sends a command and collects its answer. A single-item answer (OP1Antwort shorter than 2) ends
// the exchange. Otherwise blocks are gathered with "*" (next) or "?" (repeat) until one containing
// "1" + CR. Each accepted block restores the full retry count, so Versuche counts tries per block.
// An empty result closes the protocol, and later calls then return empty at once.
QByteArray TKomObj::OP1Kommando(const QByteArray& OP1Cmd, const QByteArray& OP1Antwort,
                                const QByteArray& SsNr, int Versuche, int TimeoutCmd,
                                QStatusBar* ExtStatusBar)
{
    if (!ProtokollIsOpen)
        return {};
    QByteArray result;
    QByteArray collected;
    int blocks = 0;
    K23BlockCntr = 0;
    // Starting at 9 makes the first block's counter 1 count as in sequence, the same as the 9-to-1
    // wrap.
    int previousCounter = 9;
    if (Versuche == -1)
        Versuche = 5;
    QByteArray request = OP1Cmd;
    int tries = Versuche;
    QByteArray rememberedStatus;
    if (!OP1Statustext.isEmpty() && Window)
        rememberedStatus = Window->KomStatusText(0);
    if (!SsNr.isEmpty())
        WriteStatusBarText(SsNr, 1);
    const bool crc = F0037Aktiv;
    QByteArray lastDate;

    while (tries > 0 && !OP1AbbruchFlag && !LinkLost()) {
        --tries;
        K23BlockCntr = -1;
        if (!OP1Statustext.isEmpty() && OP1Cmd.startsWith('F'))
            WriteStatusBarText(OP1Statustext, 1);
        OP1SendRequest(request);
        QByteArray block = OP1ReceiveBlock(OP1Antwort, TimeoutCmd, ExtStatusBar);
        // "?17": the logger holds no data for the request; an answer, not a fault.
        if (block.left(Op1ItemLen).contains("?17")) {
            result = "?17";
            break;
        }

        if (OP1Antwort.size() < 2) {
            const QByteArray head = block.left(Op1ItemLen);
            // The expected code counts only when followed directly by CR or by "00" and CR;
            // anything else retries the same request.
            if (head.contains(OP1Antwort + '\r') || head.contains(OP1Antwort + "00\r")) {
                result = block;
                break;
            }
            WriteStatusBarText(request + ": " + block, 2);
            continue;
        }

        // For example, previous 3 and counter 4 is in sequence, but counter 3 again is not. With
        // the check active, an out-of-sequence block is cut to its first item so that it is not
        // collected.
        const bool inSequence =
            K23BlockCntr == previousCounter + 1 || (previousCounter == 9 && K23BlockCntr == 1);
        if (crc && !inSequence)
            block = block.left(Op1ItemLen);
        if (block.size() > Op1ItemLen && !HasQuery(block)) {
            collected += block;
            if (block.contains("1\r")) {
                result = collected;
                break;
            }
            request = "*";
            ++blocks;
            if (crc)
                previousCounter = K23BlockCntr;
            // Each new block gets the full number of tries again.
            tries = Versuche;
            const QByteArray k30 = Op1FirstItem(block, "K30");
            if (!k30.isEmpty()) {
                lastDate = k30.mid(4, 8);
                const double date = DateStrToDate(lastDate);
                if (Window && date != Op1NoDate) {
                    const double span = KomPar.EndDatum - KomPar.StartDatum;
                    // Progress counts whole days from the start date: start 100, end 109, block
                    // date 104.5 gives (104 - 100 + 1) / 10 = 50%.
                    Window->KomSetDataProgressBar(
                        span == 0 ? 100
                                  : int(std::lround((std::floor(date) - KomPar.StartDatum + 1) / (span + 1) *
                                                    100)));
                }
            }
            if (!SsNr.isEmpty())
                WriteStatusBarText(
                    QByteArray::number(blocks) + (lastDate.isEmpty() ? "" : " (" + lastDate + ")"), 2);
            continue;
        }

        if (crc) {
            // Any refused block, or any unexpected counter, turns a "*" into a repeat request "?".
            // Only a block carrying the previous counter again keeps "*", because the logger has
            // resent the last block.
            if (HasQuery(block)) {
                if (request == "*")
                    request = "?";
            } else if (K23BlockCntr == previousCounter) {
                request = "*"; // the logger sent the last block again
            } else if (request == "*") {
                request = "?";
            }
        } else if (!block.isEmpty() && !HasQuery(block) && request == "*") {
            request = "?";
        }
        WriteStatusBarText(request + ": " + block, 2);
        // After a "?22" answer, the retry waits 2 s.
        if (block.left(Op1ItemLen).contains("?22"))
            Pause(2000);
    }

    if (result.isEmpty())
        ProtokollIsOpen = false;
    // The F0000 answer is kept for OP1F0001, which prefixes it to every later answer and reads the
    // station number from it.
    if (OP1Cmd == "F0000") {
        KomPar.OP1.F0000Str = result;
        Op1ParseK80(result, KomPar.MsTypNr, KomPar.MsTypNrSub, KomPar.MsProgVersion);
    }
    if (!OP1Statustext.isEmpty())
        WriteStatusBarText(rememberedStatus, 1);
    return result;
}

bool TKomObj::ASCIISumCRCofOP1StringOK(const QByteArray& S)
{
    return Op1TextCheckOK(S, F0037Aktiv, K23BlockCntr);
}

bool TKomObj::ASCIISumCRCofOP1ArrayOK(QByteArray& bytes)
{
    return Op1ArrayCheckOK(bytes, F0037Aktiv, K23BlockCntr);
}

QByteArray TKomObj::OP1GetMsNr(const QByteArray& answer) const
{
    return Op1StationNumber(answer);
}

void TKomObj::OP1SetSsList(const QByteArray& answer, QByteArray& list) const
{
    list = Op1SensorList(answer);
}

void TKomObj::OP1ExtractDatumVonBis(const QByteArray& answer, const QByteArray& sensor, double& first,
                                    double& last) const
{
    Op1DateRange(answer, sensor, first, last);
}

// "INFO" asks for F0012 (F0012X when AllesINFO is set); any other sensor asks for F0001G plus its
// number. The result is the stored F0000 answer followed by this answer, or "?17" alone when there
// is no data.
QByteArray TKomObj::OP1F0001(const QByteArray& sensor, int Versuche)
{
    const bool info = sensor == "INFO";
    const QByteArray command = info ? QByteArray(AllesINFO ? "F0012X" : "F0012") : "F0001G" + sensor;
    const QByteArray answer = OP1Kommando(command, "K23", sensor, Versuche, 4000, nullptr);
    if (answer == "?17") {
        // No data: no dates, so that nothing is stored for it.
        KomPar.StartDatumGelesen = KomPar.EndDatumGelesen = Op1NoDate;
        return answer;
    }
    KomPar.MsNrGelesen = OP1GetMsNr(KomPar.OP1.F0000Str);
    // The sensor number is the four characters from position 8 of the first K06 item, upper-cased.
    KomPar.SsNrGelesen = info ? QByteArray("INFO") : Op1FirstItem(answer, "K06").mid(8, 4).toUpper();
    double first = Op1NoDate, last = Op1NoDate;
    OP1ExtractDatumVonBis(answer, KomPar.SsNrGelesen, first, last);
    KomPar.StartDatumGelesen = first;
    KomPar.EndDatumGelesen = last;
    // The read station number is adopted only when it has exactly ten characters.
    if (KomPar.MsNrGelesen.size() == 10)
        KomPar.Ms.Nr = KomPar.MsNrGelesen;
    return KomPar.OP1.F0000Str + answer;
}

// The file name is "ZVM" or "ZV " followed by the 10-character station, the 4-character sensor, 16
// date digits and a 17-digit timestamp; only ZML files get the .ZML suffix. Returns the path
// written, or empty after showing a message.
QString TKomObj::RohdateiAblegen(const QByteArray& MsNr, const QByteArray& SsNr, double VonDat, double BisDat,
                                 const QByteArray& Daten, const QString& ZielPfad, bool IsZML)
{
    // The numbers come from the logger: only name characters, fixed widths.
    const QByteArray station = SanitizeStationID(MsNr, 10);
    const QByteArray sensor = SanitizeStationID(SsNr, 4);
    const QByteArray dates = DateField(VonDat) + DateField(BisDat);
    if (dates == QByteArray(16, '0')) {
        MessageDlgLang(
            QString::fromLatin1(
                LanguageOffset == 0
                    ? "Rohdaten ohne Datum werden nicht abgelegt (" + station + " / " + sensor + ")."
                    : "Raw data without dates are not stored (" + station + " / " + sensor + ")."),
            mtWarning, mbOK, 0);
        return {};
    }
    // Without a target, files go to RAWDATA under the program folder; a missing trailing slash is
    // added.
    QString folder = ZielPfad.isEmpty() ? ProgDir + QStringLiteral("RAWDATA/") : ZielPfad;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString name = QString::fromLatin1((IsZML ? "ZVM" : "ZV ") + station + sensor + dates) +
                   QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
    if (IsZML)
        name += QStringLiteral(".ZML");
    const QString path = folder + name;
    QString error;
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Cannot create folder ") + folder;
    } else {
        // QSaveFile writes to a temporary file and renames it only on commit, so a failed write
        // leaves no partial raw-data file at the path.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Daten) != Daten.size() || !file.commit())
            error = file.errorString() + QStringLiteral(" (") + path + u')';
    }
    if (!error.isEmpty()) {
        MessageDlgLang(error, mtError, mbOK, 0);
        return {};
    }
    return path;
}
