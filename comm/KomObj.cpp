/*
 * Holds the communication unit's settings as globals and implements the port primitives of TKomObj
 * that every link kind shares. Reads and writes go to the library port (ComPort), or to USBCom
 * when the link is USB; USB traffic is also logged to the LAN/USB trace file. Modem commands go
 * through ModemCommand, which waits in WaitModemAnswer by polling ComStrRead in 100 ms steps,
 * while NoAbbruchFlag lets the user's Cancel end the wait. Free helpers map items of the main
 * window's lists to link kinds and rates, and to the COM numbers packed into PCPortGroup.
 * ResetCommState and the constructor put the settings back to their start values.
 */
#include "comm/KomObj.h"

#include "comm/FrmKomMdmDlg.h"
#include "comm/FrmKomPhoneBook.h"
#include "comm/FrmTerminal.h"
#include "comm/HttpClient.h"
#include "comm/IrDAPlon.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/CommLibrary.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>

QByteArrayList PCRufNr;
bool ATMdmPBX = false;
QByteArray ATMdmDialPrefix = "0W";
bool CAPIPBX = false;
QByteArray CAPIDialPrefix = "0";
bool ATMdmDefault = true;
QByteArrayList ATMdmInit{"ATE0Q0V1S0=0"};
qint32 ATMdmFlowCtrl = 1;
qint32 PCOnlineTimeout = 60;
QByteArrayList PCIPAdr;
QByteArray PhoneBookInfo;
bool PCRufNrListClrByPBSel = false;
QByteArray PCRufNrPending;
bool KomAbortFlag = false;
qint32 IrDAPlonComNr = -1;
qint32 PCPortGroup = 1;
TKomObj* KomObj = nullptr;

namespace {

// Indexed by the KomTyp value, so entry 7 names KomTypZelLink and entry 16 names KomTypIP;
// KomTypName checks the range before indexing.
const char* const KomTypNames[KomTypCount] = {
    "RS232C / V.24",
    "Analog Modem (Hayes)",
    "ISDN Terminal",
    "ISDN + Analog (Hybrid)",
    "Analog Modem V.23",
    "V.24 - OFTP",
    "V.24 - Dovetron Zentrale",
    "IrDA - ZAV ZelLink",
    "IrDA - Trevit Adapter",
    "IrDA - Built-in",
    "ZAV Radio Modem RQ7",
    "Multi-Point (RS485,...)",
    "Multi-Point (fixed)",
    "AT-Modem/Adapter",
    "ISDN CAPI 2.0",
    "IrDA - ZAV IrDA-Plon",
    "IP (HTTP)",
    "Secure IP (HTTPS)",
    "USB",
};

// The unit settings with their start values.
void SetDialDefaults()
{
    // These values must match the initialisers of the globals above, because both the constructor
    // and ResetCommState rely on this function to restore them.
    ATMdmPBX = false;
    ATMdmDialPrefix = "0W";
    CAPIPBX = false;
    CAPIDialPrefix = "0";
    ATMdmDefault = true;
    ATMdmInit = {"ATE0Q0V1S0=0"};
    ATMdmFlowCtrl = 1;
    PCOnlineTimeout = 60;
}

QByteArray TraceStamp()
{
    // The timestamp includes milliseconds and is converted to Latin-1 so it can be joined directly
    // with the byte arrays of a trace line.
    return QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss:zzz").toLatin1();
}

bool ContainsModemFailure(const QByteArray& answer)
{
    // Any of these result words anywhere in the collected answer ends the wait as a failure; both
    // spellings of the no-dial-tone result are listed.
    for (const char* word : {"ERROR", "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE", "NO DIAL TONE"})
        if (answer.contains(word))
            return true;
    return false;
}

} // namespace

QByteArray OptIPPassword;
bool OptIPProxyUse = false;
QByteArray OptIPProxyAddress;
qint32 OptIPProxyPort = 8080;
QByteArray OptIPProxyUsername;
QByteArray OptIPProxyPassword;
QByteArray OptIPProxyExceptions;
bool OptIPHTTPChunked = true;
QByteArray IPUserName = "tavik";
QByteArray IPPasswordInUse;
bool KomUnattended = false;
QString TrustedCertificatesFile;

// Only the KomObj pointer is cleared here; the object it pointed to is not destroyed.
// SetDialDefaults runs after the number and address lists are cleared.
void ResetCommState()
{
    OptIPPassword.clear();
    OptIPProxyUse = false;
    OptIPProxyAddress.clear();
    OptIPProxyPort = 8080;
    OptIPProxyUsername.clear();
    OptIPProxyPassword.clear();
    OptIPProxyExceptions.clear();
    OptIPHTTPChunked = true;
    IPUserName = "tavik";
    IPPasswordInUse.clear();
    KomUnattended = false;
    TrustedCertificatesFile.clear();
    PCRufNr.clear();
    PCIPAdr.clear();
    PhoneBookInfo.clear();
    SetDialDefaults();
    PCRufNrListClrByPBSel = false;
    PCRufNrPending.clear();
    KomAbortFlag = false;
    IrDAPlonComNr = -1;
    PCPortGroup = 1;
    ResetIrDAPlonState();
    KomObj = nullptr;
    PhoneBookOpener = &PhoneBookWindowOpener();
    ResetTerminalState();
}

QByteArray KomTypName(int komTyp)
{
    return komTyp >= 0 && komTyp < KomTypCount ? QByteArray(KomTypNames[komTyp]) : QByteArray();
}

// Example: in the IP family, item 3 gives KomTypIP (16); otherwise item 2 gives KomTypIrDAPlon
// (15). A negative item or one past either list gives -1.
int KomTypByItemIndex(int itemIndex, bool ipFamily)
{
    static const int ip[] = {KomTypRS232, KomTypATModem, KomTypISDN, KomTypIP, KomTypUSB, KomTypIPSecure};
    static const int other[] = {KomTypRS232,       KomTypZelLink, KomTypIrDAPlon, KomTypTrevit,
                                KomTypIrDABuiltIn, KomTypATModem, KomTypISDN};
    if (itemIndex < 0)
        return -1;
    if (ipFamily)
        return itemIndex < int(std::size(ip)) ? ip[itemIndex] : -1;
    return itemIndex < int(std::size(other)) ? other[itemIndex] : -1;
}

// Item 0 means automatic and returns the rate the scan starts at: 115200 for the IP family and
// 19200 for the others. Example: in the first family, item 4 gives 9600; in the other families,
// item 4 gives 19200.
int BaudrateByItemIndex(int itemIndex, bool ipFamily, bool secondFamily, int current)
{
    static const int later[] = {0, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    static const int first[] = {19200, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    if (itemIndex < 0)
        return current;
    if (ipFamily || secondFamily) {
        if (itemIndex == 0)
            return ipFamily ? 115200 : 19200;
        return itemIndex < int(std::size(later)) ? later[itemIndex] : current;
    }
    return itemIndex < int(std::size(first)) ? first[itemIndex] : current;
}

int PCPortGroupSlot(int itemIndex, bool ipFamily)
{
    // In the IP family only items 0 and 1 are remembered, in slots 0 and 3; in the other family
    // items 0, 1, 3 and 5 use slots 0 to 3.
    if (ipFamily)
        return itemIndex == 0 ? 0 : itemIndex == 1 ? 3 : -1;
    switch (itemIndex) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    default:
        return -1;
    }
}

void RememberPCPort(int itemIndex, bool ipFamily, int comNr)
{
    const int slot = PCPortGroupSlot(itemIndex, ipFamily);
    // Limiting comNr to 1..99 guarantees the value fits in the byte of its slot.
    if (slot < 0 || comNr < 1 || comNr > 99)
        return;
    const int shift = 8 * slot;
    // Example: slot 2 with comNr 5 clears bits 16 to 23 and sets 0x050000, leaving the other three
    // slots unchanged.
    PCPortGroup = qint32((quint32(PCPortGroup) & ~(0xFFu << shift)) | (quint32(comNr) << shift));
}

TKomObj::TKomObj()
{
    // Each new object discards any dialled numbers and IP addresses already loaded and restores
    // the dial defaults.
    PCRufNr.clear();
    PCIPAdr.clear();
    SetDialDefaults();
}

TKomObj::~TKomObj()
{
    // Whatever is still open is closed; the device goes before its bus object.
    if (USBCom && USBDeviceHndl)
        USBCom->CloseUsbDeviceByHandle(USBDeviceHndl);
    USBDeviceHndl = nullptr;
    if (ComPort && ComPort->port >= 0)
        ComPort->Vclose();
    CloseTrace();
    // The global is cleared only when it points to this object, so destroying some other instance
    // leaves it unchanged.
    if (KomObj == this)
        KomObj = nullptr;
}

void TKomObj::DeriveKomTypFlags()
{
    const int k = KomPar.Port.KomTyp;
    // The IrDA kinds are 7, 8, 9 and 15. KomTypIPConHTTPS is set only when KomTypIPConnect is also
    // set.
    KomTypIrDAxxx = k == KomTypZelLink || k == KomTypTrevit || k == KomTypIrDABuiltIn || k == KomTypIrDAPlon;
    KomTypModemxxx = k == KomTypATModem || k == KomTypISDN;
    KomTypIPConnect = k == KomTypIP || k == KomTypIPSecure;
    KomTypIPConHTTPS = k == KomTypIPSecure;
    KomTypUSBConnect = k == KomTypUSB;
}

THourglass::THourglass()
{
    // Qt keeps override cursors on a stack, so nested hourglasses restore the cursor correctly in
    // reverse order.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

THourglass::~THourglass()
{
    QGuiApplication::restoreOverrideCursor();
}

void TKomObj::Pause(int ms)
{
    platform::ProcessMessagesSleep(ms);
}

bool TKomObj::NoAbbruchFlag()
{
    // Once BreakFlag is set it stays set, because this function only copies KomAbortFlag into it
    // and never clears it. The result is true while the operation may continue.
    if (BreakFlag)
        return false;
    BreakFlag = KomAbortFlag;
    return !BreakFlag;
}

bool TKomObj::ExchangeAborted() const
{
    return OP1AbbruchFlag || KomAbortFlag;
}

bool TKomObj::LinkLost()
{
    // The lost state is sticky: after the first detection, no further status query is made.
    if (linkLost_)
        return true;
    // IP and USB links report their failures themselves.
    if (KomTypIPConnect || KomTypUSBConnect || !ComPort || ComPort->port < 0)
        return false;
    const qint32 state = ComPort->Vstat(commlib::StatConnection);
    // A failed status query (negative result) counts as the line still being up.
    if (state < 0 || !(state & commlib::StateEnded))
        return false;
    linkLost_ = true;
    VerbindungIsOpen = false;
    ProtokollIsOpen = false;
    WriteStatusBarText(LangText(8200).toLocal8Bit(), 1);
    return true;
}

bool TKomObj::ReportLinkLost()
{
    if (!LinkLost())
        return false;
    // The warning dialog appears once per lost line; later calls only return true.
    if (!linkLostReported_) {
        linkLostReported_ = true;
        MessageDlgLang(LangText(8200), mtWarning, mbOK, 0);
    }
    return true;
}

void TKomObj::PortSetPar(const QByteArray& parameter)
{
    if (!KomTypUSBConnect && ComPort)
        ComPort->Vsetpar(parameter);
}

void TKomObj::PortCtl(qint32 code, qint32 value)
{
    if (!KomTypUSBConnect && ComPort)
        ComPort->Vctl(code, value);
}

void TKomObj::PortWrite(const char* buffer, int count)
{
    if (count <= 0)
        return;
    if (!KomTypUSBConnect) {
        if (ComPort)
            ComPort->Vwrite(buffer, count);
        return;
    }
    // The USB layer takes at most one buffer per write.
    for (int at = 0; at < count;) {
        // Each chunk is at most the size of one USB buffer; for example, a write of 2.5 buffers is
        // sent as three bulk writes.
        const int n = std::min<int>(count - at, int(TUsbCommClass::aByteArray().size()));
        TUsbCommClass::aByteArray data{};
        std::copy(buffer + at, buffer + at + n, data.begin());
        int error = 0;
        const bool ok = USBCom && USBCom->BulkWrite(USBDeviceHndl, n, data, error);
        // A failed chunk is traced with " >X " and the loop then moves on to the next chunk.
        WriteLinkTrace(ok ? " >> " : " >X ", QByteArray(buffer + at, n));
        at += n;
    }
}

int TKomObj::PortRead(char* buffer, int wanted, int timeoutMs, int max)
{
    if (KomTypUSBConnect) {
        if (!USBCom || max <= 0)
            return 0;
        TUsbCommClass::aByteArray data{};
        int got = 0;
        int error = 0;
        const int limit = std::min<int>(max, int(data.size()));
        // A time-out of 0 becomes 200 ms on USB.
        if (!USBCom->BulkRead(USBDeviceHndl, got, data, error, limit, timeoutMs == 0 ? 200 : timeoutMs))
            return 0;
        // The count the USB layer reports is clamped to the buffer limit before copying, so the
        // copy never runs past the caller's buffer.
        got = std::clamp(got, 0, limit);
        std::copy(data.begin(), data.begin() + got, buffer);
        if (got > 0)
            WriteLinkTrace(" << ", QByteArray(buffer, got));
        return got;
    }
    if (!ComPort || max <= 0)
        return 0;
    int n = wanted;
    if (n <= 0)
        n = std::clamp(ComPort->Vstat(commlib::StatWaiting), 1, max);
    n = std::min(n, max);
    return std::max(ComPort->Vread(buffer, n), 0);
}

// On USB the three writers only write; on the library port they differ in
// the controls around the write.
void TKomObj::ComStrWrite(const QByteArray& s)
{
    PortWrite(s.constData(), int(s.size()));
    PortCtl(commlib::CtlWaitSent, 100);
    PortCtl(commlib::CtlDiscardInput, 0);
}

void TKomObj::ComStrWritePreFlush(const QByteArray& s)
{
    PortCtl(commlib::CtlDiscardInput, 0);
    PortWrite(s.constData(), int(s.size()));
    PortCtl(commlib::CtlWaitSent, 100);
}

void TKomObj::ComStrWriteNoFlush(const QByteArray& s)
{
    PortWrite(s.constData(), int(s.size()));
    PortCtl(commlib::CtlWaitSent, 100);
}

QByteArray TKomObj::ComStrRead()
{
    QByteArray buffer(65536, '\0');
    // Passing -1 as the wanted count makes PortRead take whatever is waiting, up to 64 KiB.
    const int n = PortRead(buffer.data(), -1, 0, int(buffer.size()));
    buffer.truncate(std::max(n, 0));
    return buffer;
}

void TKomObj::GetPortStrings(QByteArray& portName, QByteArray& speed, QByteArray& frame) const
{
    const TKomPortParameter& p = KomPar.Port;
    portName = "COM" + QByteArray::number(p.ComNr);
    speed = QByteArray::number(p.Baudrate);
    // Example: COM3 at 19200 with 8 data bits, parity 'N' and 1 stop bit gives "COM3", "19200" and
    // "8N1". Any value other than 7 data bits shows as "8", and any value other than 1 stop bit
    // shows as "2".
    frame = QByteArray(p.Datenbits == 7 ? "7" : "8") + p.Parity + (p.Stopbits == 1 ? "1" : "2");
}

void TKomObj::WriteStatusBarText(const QByteArray& s, int index)
{
    static const QByteArray separator = "  -  ";
    if (!Window)
        return;
    QByteArray text;
    // Index 1 replaces the whole text. Index 2 keeps everything up to and including the first
    // separator and replaces the rest; for example, "Open COM1  -  waiting" with s = "ready"
    // becomes "Open COM1  -  ready". Any other index clears the panel.
    if (index == 1) {
        text = s;
    } else if (index == 2) {
        const QByteArray old = Window->KomStatusText(0);
        const qsizetype at = old.indexOf(separator);
        if (old.isEmpty())
            text = s;
        else if (at >= 0)
            text = old.left(at + separator.size()) + s;
        else
            text = old + separator + s;
    }
    // The logger password never shows on the screen.
    Window->SetKomStatusText(0, commlib::MaskTraceSecrets(text));
    // Events are processed here so the status bar repaints while the caller is blocked in a wait.
    QCoreApplication::processEvents();
}

QByteArray TKomObj::LoggerNameByMsTyp() const
{
    // MsTypNr 25, 27 and 28 select the logger family, and MsTypNrSub 1 selects the first model of
    // a family; any other family gives an empty name.
    switch (KomPar.MsTypNr) {
    case 25:
        return "Brixomat";
    case 27:
        return KomPar.MsTypNrSub == 1 ? "Ruv" : "Zelvane";
    case 28:
        return KomPar.MsTypNrSub == 1 ? "Korvo 500" : "Korvo 1000";
    default:
        return {};
    }
}

void TKomObj::RefreshModemVerbindungsTimer(int seconds)
{
    // The timer is refreshed only while a countdown is running; -1 (no countdown) and 0 stay
    // unchanged. A seconds value of 0 restarts the countdown from PCOnlineTimeout.
    if (ModemVerbindungsTimer > 0)
        ModemVerbindungsTimer = seconds == 0 ? PCOnlineTimeout : seconds;
}

bool TKomObj::ModemCommand(const QByteArray& command, const QByteArray& expected, int timeoutMs, int tries)
{
    // The hang-up command ignores the abort flags, so MdmEnde is still sent after a Cancel;
    // hangUpRunning_ passes this exemption on to WaitModemAnswer.
    const bool hangUp = command == KomPar.Port.MdmEnde;
    hangUpRunning_ = hangUp;
    bool ok = false;
    while (tries > 0 && (hangUp || NoAbbruchFlag())) {
        PortCtl(commlib::CtlDiscardInput, 0);
        ComStrWriteNoFlush(command + "\r");
        if (WaitModemAnswer(expected, timeoutMs)) {
            ok = true;
            break;
        }
        --tries;
    }
    hangUpRunning_ = false;
    // A matched answer still counts as a failure if the user cancelled meanwhile, except during a
    // hang-up.
    return ok && (hangUp || NoAbbruchFlag());
}

bool TKomObj::WaitModemAnswer(const QByteArray& expected, int timeoutMs)
{
    QByteArray answer;
    bool ok = false;
    bool ended = false;
    int left = timeoutMs;
    while (left > 0 && (hangUpRunning_ || NoAbbruchFlag())) {
        // The answer accumulates across reads and is compared in upper case, so the match ignores
        // case and also finds an expected word split over two reads.
        answer += ComStrRead().toUpper();
        // The expected word is checked before the failure words, so an answer that contains both
        // counts as success.
        if (answer.contains(expected.toUpper())) {
            ok = true;
            ended = true;
            break;
        }
        if (ContainsModemFailure(answer)) {
            ended = true;
            break;
        }
        Pause(100);
        left -= 100;
    }
    if (ended) {
        // The rest of the modem's output is dropped, so the next command
        // starts on a quiet line.
        const int rate = std::max<int>(KomPar.Port.Baudrate, 1);
        // The drain lasts at most 500000/rate ms; at 19200 that is 26 ms (two 20 ms steps), and at
        // 1200 it is 416 ms. It stops at the first empty read.
        for (int drained = 0; drained < 500000 / rate; drained += 20) {
            Pause(20);
            if (ComStrRead().isEmpty())
                break;
        }
    }
    return ok;
}

void TKomObj::OpenLinkTrace(const QString& fileName, const QByteArray& title)
{
    // Any earlier trace is closed first, which writes its close line. If the file cannot be
    // opened, no trace is kept and WriteLinkTrace then writes nothing.
    CloseTrace();
    auto file = std::make_unique<QFile>(DataDir + fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    TraceFileLANUSB = std::move(file);
    TraceFileLANUSB->write("\r\n\r\n" + TraceStamp() + title + "\r\n");
    TraceFileLANUSB->flush();
}

void TKomObj::OpenUsbTrace(int busses, int devices)
{
    OpenLinkTrace(QStringLiteral("TAVIK0KTraceUSB.LOG"), " -- Open USB RAW (" + QByteArray::number(busses) +
                                                             "/" + QByteArray::number(devices) + ")  " +
                                                             QByteArray(60, '-'));
}

void TKomObj::WriteLinkTrace(const char* tag, const QByteArray& bytes)
{
    if (!TraceFileLANUSB)
        return;
    // Secrets are masked before the bytes reach the file, and each line is flushed so the trace
    // survives a crash.
    TraceFileLANUSB->write(TraceStamp() + tag + commlib::MaskTraceSecrets(bytes) + "\r\n");
    TraceFileLANUSB->flush();
}

void TKomObj::CloseTrace()
{
    // The close line is written only when a trace is actually open.
    if (!TraceFileLANUSB)
        return;
    TraceFileLANUSB->write(TraceStamp() + " -- Close " + QByteArray(74, '-') + "\r\n");
    TraceFileLANUSB->close();
    TraceFileLANUSB.reset();
}
