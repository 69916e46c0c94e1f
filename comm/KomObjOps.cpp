// The numbered logger operations: one call opens the link chosen on the
// main window, wakes the logger as far as the operation needs, runs the
// operation and closes the link or keeps a dial-up or HTTPS connection.
#include "comm/FrmKomMdmDlg.h"
#include "comm/HttpClient.h"
#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/IPAddress.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/XmlText.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

namespace {

// Operations that wake the logger with the command test.
bool WakeWithCommandTest(int aktion)
{
    // Operations 2, 10, 11, 14-17, 21, 22 and 25 are not listed, so they wake without the command
    // test.
    static const int ops[] = {1, 3, 4, 5, 6, 7, 8, 9, 12, 13, 18, 19, 20, 23, 24, 26, 27, 28, 29, 30, 31};
    return std::find(std::begin(ops), std::end(ops), aktion) != std::end(ops);
}

bool IsIdentified(const QByteArray& answer)
{
    // A compile answer counts as an identification when it starts with 'V'; OpenVerbindungIP uses
    // the same rule for its link test.
    return answer.startsWith('V');
}

QByteArray DateTimeText(double dt)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
    // The result is day.month.year hour:minute:second, zero-padded to two digits (four for the
    // year); milliseconds are dropped.
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(d, 2, 10, QChar(u'0'))
        .arg(mo, 2, 10, QChar(u'0'))
        .arg(y, 4, 10, QChar(u'0'))
        .arg(h, 2, 10, QChar(u'0'))
        .arg(mi, 2, 10, QChar(u'0'))
        .arg(s, 2, 10, QChar(u'0'))
        .toLatin1();
}

bool RoundsToInvalid(double dt)
{
    // Compares values rounded to whole numbers, so a clock within half a unit of InvalidDateTime
    // also counts as invalid.
    return std::lround(dt) == std::lround(InvalidDateTime);
}

QString Tilde(const QString& text)
{
    QString t = text;
    // Turns each '~' into CR LF for the language texts shown by the password check.
    return t.replace(u'~', QStringLiteral("\r\n"));
}

} // namespace

bool TKomWindow::KomDialDialog(TKomObj& kom)
{
    // Modal dial dialog; its DlgResult decides whether ReadyLink goes on to dial.
    TFrmKomMdmDlg dlg(dynamic_cast<QWidget*>(this), kom);
    dlg.exec();
    return dlg.DlgResult;
}

bool TKomObj::FamilyCommand(const QByteArray& serial, const QByteArray& ip, int tries, bool collect,
                            const QByteArray& endStr, int mode)
{
    // An IP link sends the page request with a count of 1 and the fourth BrixCommand argument
    // false; other links send the serial command with tries and that argument true.
    if (KomTypIPConnect)
        return BrixCommand(ip, 1, -1, false, collect, endStr, mode);
    return BrixCommand(serial, tries, -1, true, collect, endStr, mode);
}

QVariant TKomObj::DoBrixKommunikation(qint32 Aktion, const QByteArray& AktionVar, bool USBAufruf2Arg)
{
    // The result stays false unless an operation runs; operations return a bool, an identification
    // text or an answer text.
    QVariant result = false;
    BreakFlag = false;
    KomAbortFlag = false;
    portRefused_ = false;
    USBAufruf2 = USBAufruf2Arg;
    KomPar.Aktion = Aktion;

    // A settings failure has already shown its message and skips the opening entirely.
    if (!PrepareLinkSettings(Aktion))
        return result;

    if (Window)
        Window->KomConnecting(true);
    // The link is opened, then the logger woken, each step only if the one before succeeded; the
    // window shows its connecting state across both.
    const bool ready = ReadyLink();
    bool linkReady = ready;
    bool CTS_ON = false;
    if (linkReady)
        linkReady = WakeForOperation(Aktion, CTS_ON);
    if (Window)
        Window->KomConnecting(false);

    // A successful configuration write or firmware download sets forceClose, so the link is closed
    // instead of kept.
    bool forceClose = false;
    if (linkReady)
        result = RunOperation(Aktion, AktionVar, CTS_ON, forceClose);
    // Whatever failed after the line hung up failed for that reason: said once.
    // A logger that restarts after a successful write may drop its line.
    if (linkReady && !forceClose)
        ReportLinkLost();

    // A line that hung up is closed, never held for the next operation.
    if (linkReady && !forceClose && !LinkLost() && (ModemVerbindungAktiv || HTTPSVerbindungAktiv)) {
        RefreshModemVerbindungsTimer(0);
    } else if (ModemVerbindungAktiv) {
        BreakModemVerbindung();
    } else if (HTTPSVerbindungAktiv) {
        CloseHTTPSVerbindung();
    } else if (!(KomTypIPConHTTPS && isSSLConnectionOpened)) {
        CloseVerbindung();
        ClosePort();
    }

    // ErrorText is shown only when opening or waking failed, and it is cleared in every case so it
    // never reaches the next call.
    if (!linkReady && !ErrorText.trimmed().isEmpty())
        MessageDlgLang(QString::fromLocal8Bit(ErrorText), mtError, mbOK, 0);
    ErrorText.clear();
    WriteStatusBarText({}, 1);
    KomAbortFlag = false;
    return result;
}

bool TKomObj::PrepareLinkSettings(qint32 Aktion)
{
    const int item = Window ? Window->KomConnectionTypeIndex() : 0;
    const bool ipFamily = DeviceType28Flag;

    // With window item 2 and no known IrDA port, the user picks one first; if IrDAPlonComNr is
    // still below 0 afterwards, the operation stops.
    if (!ipFamily && item == 2 && IrDAPlonComNr < 0 && Window) {
        Window->KomConnectionTypeClick();
        if (IrDAPlonComNr < 0)
            return false;
        Window->SelectKomComIndex(IrDAPlonComNr - 1);
    }

    // For items 3 and 5, the address lines are read, the first is normalised and written back, and
    // at most ten lines are kept.
    if (ipFamily && (item == 3 || item == 5)) {
        PCIPAdr = Window ? Window->KomAddressLines() : QByteArrayList{};
        QByteArray first;
        if (!PCIPAdr.isEmpty()) {
            first = NormalizeIPAdrOrName(PCIPAdr.first());
            PCIPAdr[0] = first;
            if (Window)
                Window->SetKomAddressFirstLine(first);
            while (PCIPAdr.size() > 10)
                PCIPAdr.removeLast();
        }
        // A different first address ends a held HTTPS connection to the old address before
        // PCIPAdrAktiv changes.
        if (first != PCIPAdrAktiv && HTTPSVerbindungAktiv)
            CloseHTTPSVerbindung();
        PCIPAdrAktiv = first;
        if (first.isEmpty()) {
            MessageDlgLang(LangText(6741) + LangText(6935), mtError, mbOK, 0);
            return false;
        }
    }

    if (Window) {
        // Combo indices count from 0 and COM numbers from 1, so index 2 gives COM3.
        KomPar.Port.ComNr = Window->KomComIndex() + 1;
        RememberPCPort(item, ipFamily, KomPar.Port.ComNr);
        SelectedBaudrate = Window->KomBaudIndex();
        KomPar.Port.Baudrate =
            BaudrateByItemIndex(SelectedBaudrate, ipFamily, DeviceType27Flag, KomPar.Port.Baudrate);
        const int kind = KomTypByItemIndex(item, ipFamily);
        // A negative link type for the item leaves the previous type in place.
        if (kind >= 0)
            KomPar.Port.KomTyp = kind;
    }

    const int kind = KomPar.Port.KomTyp;
    // Operation 25 on this family runs only over direct RS232 or USB, and RS232 is then set to
    // 9600.
    if (ipFamily && Aktion == 25) {
        if (kind != KomTypRS232 && kind != KomTypUSB) {
            MessageDlgLang(
                QStringLiteral("Only  RS232 direct  or  USB-RS232 via Korvo  connection possible!"), mtError,
                mbOK, 0);
            return false;
        }
        if (kind == KomTypRS232)
            KomPar.Port.Baudrate = 9600;
    }
    if (ipFamily && Aktion == 31 && kind != KomTypRS232 && kind != KomTypUSB) {
        MessageDlgLang(QStringLiteral("Only RS232 direct or USB connection possible!"), mtError, mbOK, 0);
        return false;
    }

    // A held dial-up call or HTTPS connection that does not fit the new link type is ended first.
    if (ModemVerbindungAktiv && kind != KomTypATModem && kind != KomTypISDN) {
        WriteStatusBarText("DISCONNECTING...", 1);
        BreakModemVerbindung();
    }
    if (HTTPSVerbindungAktiv && kind != KomTypIPSecure)
        CloseHTTPSVerbindung();
    return true;
}

bool TKomObj::ReadyLink()
{
    // A held dial-up call is reused with its online timeout restarted; a held HTTPS connection is
    // reused as it is.
    if (ModemVerbindungAktiv) {
        ModemVerbindungsTimer = PCOnlineTimeout;
        return true;
    }
    if (HTTPSVerbindungAktiv)
        return true;

    // The link-type flags are derived before OpenPort, which branches on them.
    DeriveKomTypFlags();
    bool ok = false;
    {
        THourglass hourglass;
        ok = OpenPort();
    }
    // For dial-up, the dial dialog confirms the call after the port opens and before dialling.
    if (ok && KomTypModemxxx && Window)
        ok = Window->KomDialDialog(*this);
    if (!ok)
        return false;

    {
        THourglass hourglass;
        if (KomTypModemxxx)
            WriteStatusBarText("DIALING... " + PCRufNr.value(0), 1);
        else if (KomTypIPConnect)
            WriteStatusBarText((KomTypIPConHTTPS ? "CONNECT(HTTPS)... " : "CONNECTING... ") + PCIPAdrAktiv,
                               1);
        // Operation 14 over IP opens without the test request.
        ok = OpenVerbindung(KomTypIPConnect && KomPar.Aktion == 14);
        WriteStatusBarText({}, 1);
    }
    // A new dial-up connection switches the window to its connected state.
    if (ok && ModemVerbindungAktiv && Window) {
        Window->SetKomEndButtonText(LangText(90));
        ModemVerbindungsTimer = PCOnlineTimeout;
        Window->SetKomBiosItemsEnabled(false);
        Window->SetKomConnectionControlsEnabled(false);
    }
    return ok;
}

bool TKomObj::WakeForOperation(qint32 Aktion, bool& CTS_ON)
{
    THourglass hourglass;
    // Operations 10 and 11 only set the serial frame: 115200 for the IP family, 19200 otherwise.
    if (Aktion == 10 || Aktion == 11) {
        if (!KomTypIPConnect)
            PortSetPar(DeviceType28Flag ? "FRAME=8N1,SPEED=115200" : "FRAME=8N1,SPEED=19200");
        return true;
    }
    // Operation 25 sets 9600 on serial links only; USB and IP keep their settings.
    if (Aktion == 25) {
        if (!KomTypUSBConnect && !KomTypIPConnect)
            PortSetPar("FRAME=8N1,SPEED=9600");
        return true;
    }
    if (KomTypIPConnect || KomTypUSBConnect)
        return true;

    const bool rs232OrIrDA = KomPar.Port.KomTyp == KomTypRS232 || KomTypIrDAxxx;
    const bool fixedRate = SelectedBaudrate != 0;
    // These also skip the wake-up: 14; 12 and 13 over RS232 or IrDA at a fixed rate; and 31 over
    // RS232 at a fixed rate.
    if (Aktion == 14 || ((Aktion == 12 || Aktion == 13) && rs232OrIrDA && fixedRate) ||
        (Aktion == 31 && KomPar.Port.KomTyp == KomTypRS232 && fixedRate))
        return true;

    const bool mitCL = WakeWithCommandTest(Aktion);
    // A positive woke means reached. 0 counts as reached only when no command test was asked for,
    // and otherwise adds a hint to the error text.
    int woke = -1;
    if (KomTypIrDAxxx) {
        woke = ScanIrDA(mitCL);
    } else if (ModemVerbindungAktiv) {
        // On a dial-up call the logger is woken once per call; later operations on the same call
        // skip this step.
        if (ModemVerbindungFirstTime) {
            woke = WakeupOnlyModem() ? 1 : -1;
            ModemVerbindungFirstTime = false;
        } else {
            woke = 1;
        }
    } else {
        woke = ScanV24Baud(mitCL, CTS_ON);
    }
    const bool reached = woke > 0 || (woke == 0 && !mitCL);
    // A cancelled attempt found nothing to report.
    if (!reached && KomAbortFlag)
        return false;
    if (!reached) {
        ErrorText = LangTextSubst1(5342, QString::fromLatin1(DeviceFamilyName(false))).toLocal8Bit();
        if (woke == 0)
            ErrorText += " (" + LangText(5712).toLocal8Bit() + "?)";
        return false;
    }
    const bool plainSerial = KomPar.Port.KomTyp == KomTypRS232;
    // RTS/CTS flow is turned on only for the IP family on plain RS232 when the wake-up saw CTS,
    // and never for operations 12, 13 and 31.
    if (DeviceType28Flag && Aktion != 12 && Aktion != 13 && Aktion != 31 && plainSerial && CTS_ON)
        PortSetPar("FLOW=RTSCTS");
    return true;
}

QVariant TKomObj::RunOperation(qint32 Aktion, const QByteArray& AktionVar, bool CTS_ON, bool& forceClose)
{
    Q_UNUSED(CTS_ON);
    // Configuration file in DataDir, shared by the read in operation 4 and the writes in 5 and 6.
    const QString file = DataDir + QString::fromLatin1(ConfigBinFileName());
    const bool plainSerialIP = DeviceType28Flag && KomPar.Port.KomTyp == KomTypRS232;
    switch (Aktion) {
    case 3:
        return Identify();
    case 4: {
        const bool ok = BrixConfigFileIO(file, 'R', {});
        if (ok)
            AfterConfigRead();
        return ok;
    }
    case 5:
    case 6: {
        // Success sets forceClose, so the link is closed after the logger takes its new
        // configuration.
        const bool ok = WriteConfiguration(Aktion, file);
        forceClose = ok;
        return ok;
    }
    case 7:
        return EraseDataStorage();
    case 9: {
        const bool ok = FirmwareDownload(QString::fromLocal8Bit(AktionVar));
        forceClose = ok;
        return ok;
    }
    // Operation 10 returns the firmware result; 11, 14, 16, 17, 20, 21, 25, 26 and the window
    // operations return false whatever happens.
    case 10:
        return NewProgramBIOS(QString::fromLocal8Bit(AktionVar));
    case 11:
        if (DeviceType28Flag)
            NewKX1kBootloader2(QString::fromLocal8Bit(AktionVar));
        else
            NewTestBiosFirmware(QString::fromLocal8Bit(AktionVar));
        return false;
    case 14:
        EnterPassword();
        return false;
    case 16:
    case 17:
        // FLOW=NONE undoes the RTS/CTS flow that WakeForOperation may have set.
        if (plainSerialIP)
            PortSetPar("FLOW=NONE");
        if (Aktion == 16)
            WriteStatusBarText({}, 1);
        if (Window)
            Window->KomOperationWindow(Aktion, false);
        return false;
    case 18:
    case 19:
        return VoiceImage(QString::fromLocal8Bit(AktionVar), Aktion == 19);
    case 20:
        VoiceState();
        return false;
    case 21:
        if (Window)
            Window->KomManualInputSendData();
        return false;
    case 22:
        return BlockProtocolCommand(AktionVar);
    case 24: {
        THourglass hourglass;
        // Returns the window's answer, or an empty text when there is no window.
        return Window ? Window->KomSDITranspRequest(AktionVar) : QByteArray();
    }
    case 25:
        SatelliteTransmitter();
        return false;
    case 26:
        ReadIPConfiguration();
        return false;
    case 1:
    case 12:
    case 13:
    case 23:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
        if (Window)
            Window->KomOperationWindow(Aktion, false);
        return false;
    default:
        return false;
    }
}

double TKomObj::ReadLoggerClock(QByteArray* stationId)
{
    // A failed request gives InvalidDateTime.
    if (!FamilyCommand("TIME/GET", "getdatetime.html", 3, true))
        return InvalidDateTime;
    // Serial links answer with a compact date text. IP links answer with XML: the clock comes from
    // StationInfo's ISO time attribute, and stationId from StationData when asked for.
    if (!KomTypIPConnect)
        return CompactStrToDateTime(BrixCommandErg.trimmed());
    if (stationId) {
        QByteArray id;
        XMLGetAttribute("StationData", "stationId", BrixCommandErg, id, false);
        *stationId = id.trimmed();
    }
    QByteArray time;
    XMLGetAttribute("StationInfo", "time", BrixCommandErg, time, false);
    return ISOStrToDateTime(time);
}

QVariant TKomObj::Identify()
{
    DeviceTypInCfg = 0;
    DeviceSubtypInCfg = 0;
    BrixCommandErg.clear();
    QByteArray result;
    bool identified = false;
    // Serial links try up to three rounds and IP links one, stopping at the first answer that
    // starts with 'V'.
    const int rounds = KomTypIPConnect ? 1 : 3;
    for (int i = 0; i < rounds && !identified; ++i) {
        const bool ok = FamilyCommand("COMPILE", "terminal.html?command=clcompile", 3, true);
        // A busy answer on a serial link is reported and replaced by "$&$", which makes Identify
        // return false instead of an empty text.
        if (ok && !KomTypIPConnect && CheckBrixCommandErgForBusyOrPropeller()) {
            BrixCommandError("COMPILE");
            BrixCommandErg = "$&$";
            break;
        }
        result = BrixCommandErg;
        identified = IsIdentified(result);
    }
    if (BrixCommandErg == "$&$")
        return false;
    // A logger that was not identified gets an error, and an empty text is returned.
    if (!identified) {
        BrixCommandError("COMPILE");
        result.clear();
    }

    // Slot info is fetched only while it holds "X". An answer without "CRC" clears it and
    // withdraws the identification.
    if (identified && (DeviceType27Flag || DeviceType28Flag) && ZelDLSlotInfoString == "X") {
        bool crc = false;
        for (int i = 0; i < rounds && !crc; ++i) {
            FamilyCommand("SLOT/INFO/ALL", "terminal.html?command=clslot", 3, true);
            crc = BrixCommandErg.contains("CRC");
        }
        if (crc) {
            ZelDLSlotInfoString = BrixCommandErg;
        } else {
            ZelDLSlotInfoString.clear();
            BrixCommandError("SLOT/INFO/ALL");
            identified = false;
        }
        if (DeviceType27Flag)
            GetDeviceTypeAusConfig();
    }

    DeviceString.clear();
    if (identified && FamilyCommand("DEVICE", "terminal.html?command=cldevice", 3, true))
        DeviceString = BrixCommandErg;

    // For the IP family, the station id and clock are read only while they still hold "X" or
    // InvalidDateTime; a clock of 0 or an invalid clock is stored as 0.
    if (identified && DeviceType28Flag && (KX1kDeviceMsNr == "X" || KX1kDeviceDateTime == InvalidDateTime)) {
        QByteArray id = KX1kDeviceMsNr;
        const double clock = ReadLoggerClock(KomTypIPConnect ? &id : nullptr);
        if (KomTypIPConnect)
            KX1kDeviceMsNr = id;
        KX1kDeviceDateTime = (clock == 0 || RoundsToInvalid(clock)) ? 0 : clock;
    }
    // An id still holding "X" is cleared, so no marker text is left behind.
    if (KX1kDeviceMsNr == "X")
        KX1kDeviceMsNr.clear();
    return result;
}

void TKomObj::AfterConfigRead()
{
    auto info = [this](TKomDeviceInfo which, const QByteArray& value) {
        // Device fields are set only when a window exists.
        if (Window)
            Window->SetKomDeviceInfo(which, value);
    };
    if (!KomTypIPConnect)
        Pause(100);
    const int rounds = KomTypIPConnect ? 1 : 3;
    // Each compile answer is shown as the version and the loop stops at the first one starting
    // with 'V'; a failed round blanks the field.
    for (int i = 0; i < rounds; ++i) {
        if (FamilyCommand("COMPILE", "terminal.html?command=clcompile", 3, true)) {
            info(TKomDeviceInfo::Version, BrixCommandErg);
            if (IsIdentified(BrixCommandErg))
                break;
        } else {
            info(TKomDeviceInfo::Version, {});
        }
    }
    if (!KomTypIPConnect)
        Pause(200);
    if (Subtype0271Flag && FamilyCommand("FACTORY", "terminal.html?command=clfactory", 3, true))
        info(TKomDeviceInfo::Factory, BrixCommandErg.trimmed());
    const double clock = ReadLoggerClock(nullptr);
    info(TKomDeviceInfo::DateTime, (clock == InvalidDateTime || clock == 0 || RoundsToInvalid(clock))
                                       ? QByteArray("???")
                                       : DateTimeText(clock));
    if (DeviceType28Flag && FamilyCommand("MAC/GET/", "terminal.html?command=clmacget", 3, true))
        info(TKomDeviceInfo::MACAddress, BrixCommandErg.trimmed());
}

bool TKomObj::WriteConfiguration(qint32 Aktion, const QString& file)
{
    bool ok = false;
    if (KomTypIPConnect) {
        // Over IP the file is written with "?mode=service" for operation 6, or for 5 in service
        // mode with FlagStartWithS set.
        const bool service = Aktion == 6 || (ServiceMode && FlagStartWithS);
        ok = BrixConfigFileIO(file, 'W', service ? QByteArray("?mode=service") : QByteArray());
        return ok;
    }
    QByteArray start;
    // Operation 5 starts with STARTS in service mode with FlagStartWithS, otherwise STARTC;
    // operation 6 starts with STARTP for DeviceType27Flag, otherwise STARTS.
    if (Aktion == 5)
        start = ServiceMode && FlagStartWithS ? "LOGGING/STARTS" : "LOGGING/STARTC";
    else
        start = DeviceType27Flag ? "LOGGING/STARTP" : "LOGGING/STARTS";
    if (BrixCommand(start, -1, -1, true, true, {}, 0)) {
        if (CheckBrixCommandErgForBusyOrPropeller()) {
            BrixCommandError(start);
        } else if (!BrixCommandErg.contains("OK")) {
            if (BrixCommandErg.contains("ERROR"))
                MessageDlgLang(
                    QStringLiteral("Programming of Brixomat < V1.06 is not possible in this way!\r\n"
                                   "Please program with erasing data storage!"),
                    mtWarning, mbCancel, 0);
            else
                BrixCommandError(start);
        } else {
            ok = BrixConfigFileIO(file, 'W', {});
            if (ok && (DeviceType27Flag || DeviceType28Flag))
                WaitWhileBusy();
        }
    } else {
        BrixCommandError(start);
    }
    if (Subtype0271Flag && Window && Window->KomBasicOpShown())
        Window->KomBasicOpWriteWertaenderung();
    // FlagStartWithS applies to one serial write only and is cleared after it.
    FlagStartWithS = false;
    return ok;
}

bool TKomObj::EraseDataStorage()
{
    // The command named in an error follows the link type.
    const QByteArray command = KomTypIPConnect ? "deletedb.html" : "ERASE/ALL";
    if (!FamilyCommand("ERASE/ALL", "deletedb.html", 3, false)) {
        BrixCommandError(command);
        return false;
    }
    // Over IP the Ack status decides: "OK" shows the Ack text in the status bar for 5 s, anything
    // else in an error dialog, and both count as done.
    if (KomTypIPConnect) {
        QByteArray status, text;
        XMLGetAttribute("Ack", "status", BrixCommandErg, status, false);
        XMLGetTag("Ack", BrixCommandErg, false, text);
        if (status != "OK") {
            MessageDlgLang(QString::fromLatin1(text), mtError, mbOK, 0);
        } else {
            WriteStatusBarText(text, 0);
            Pause(5000);
        }
        return true;
    }
    WriteStatusBarText((LangText(710) + QStringLiteral("...")).toLocal8Bit(), 2);
    // On a serial link, the two families wait until the logger is no longer busy; others wait on
    // an empty command.
    if (DeviceType27Flag || DeviceType28Flag)
        WaitWhileBusy();
    else
        BrixCommand({}, 1, 20000, false, false, {}, 0);
    return true;
}

void TKomObj::EnterPassword()
{
    if (Window)
        Window->SetKomHelpContext(107);
    QString value = QString::fromLatin1(OptIPPassword);
    const bool ok = DialogService().InputQuery(QString::fromLatin1(DeviceFamilyName(false)),
                                               LangText(6100) + QStringLiteral(" (0..9,A..Z)"), value);
    if (Window)
        Window->SetKomHelpContext(111);
    if (!ok)
        return;
    // The input is trimmed and uppercased, so " ab12 " becomes "AB12".
    const QByteArray input = value.trimmed().toUpper().toLatin1();
    // Over IP the new password is stored and set on the client at once, then checked by a device
    // request whose answer must contain "028/Korvo".
    if (KomTypIPConnect) {
        OptIPPassword = input;
        IPPasswordInUse = input;
        if (HTTPPort2)
            HTTPPort2->SetBasicAuth(IPUserName, input);
        const bool accepted = BrixCommand("terminal.html?command=cldevice", 1, -1, false, true, {}, 0) &&
                              BrixCommandErg.contains("028/Korvo");
        if (accepted)
            MessageDlgLang(Tilde(LangText(6101)), mtInformation, mbOK, 0);
        else
            MessageDlgLang(Tilde(LangText(6102)), mtError, mbOK, 0);
        return;
    }
    WakeupKorvoatCTS();
    // On a serial link, a BUSY answer is reported as a command error instead of as a wrong
    // password.
    if (BrixCommand("CODE1/" + value.toUpper().toLatin1(), 2, -1, true, false, {}, 0))
        MessageDlgLang(Tilde(LangText(6101)), mtInformation, mbOK, 0);
    else if (BrixCommandErg.contains("BUSY"))
        BrixCommandError("CODE1/");
    else
        MessageDlgLang(Tilde(LangText(6102)), mtError, mbOK, 0);
}

void TKomObj::VoiceState()
{
    const bool german = LanguageOffset == 0;
    // An answer with neither ON nor OFF is reported as a function that is not available.
    if (!FamilyCommand("VOICE/STATE", "terminal.html?command=clvoicestate", 3, true) ||
        (!BrixCommandErg.contains("ON") && !BrixCommandErg.contains("OFF"))) {
        MessageDlgLang((german ? QStringLiteral("Funktion nicht verfügbar!")
                               : QStringLiteral("Function not available!")) +
                           QStringLiteral("\r\n") + QString::fromLatin1(BrixCommandErg),
                       mtError, mbOK, 0);
        return;
    }
    // ON is tested first, so the question offers the opposite of the current state, and Yes sends
    // the matching command.
    const bool on = BrixCommandErg.contains("ON");
    QString question;
    if (on)
        question = german ? QStringLiteral("'Sprachansage' ist aktiviert.\r\nDeaktivieren?")
                          : QStringLiteral("'Voice announcer' is activated.\r\nDeactivate?");
    else
        question = german ? QStringLiteral("'Sprachansage' ist deaktiviert.\r\nAktivieren?")
                          : QStringLiteral("'Voice announcer' is deactivated.\r\nActivate?");
    if (MessageDlgLang(question, mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    const QByteArray serial = on ? "VOICE/OFF" : "VOICE/ON";
    const QByteArray ip = on ? "terminal.html?command=clvoiceoff" : "terminal.html?command=clvoiceon";
    if (!FamilyCommand(serial, ip, 3, false))
        BrixCommandError(KomTypIPConnect ? ip : serial);
}

QByteArray TKomObj::BlockProtocolCommand(const QByteArray& command)
{
    // On subtype 0271, commands containing "F0017" go to the window's basic operation instead of
    // the protocol.
    if (Subtype0271Flag && command.contains("F0017"))
        return Window ? Window->KomBasicOpOP1Command(command) : QByteArray();
    QByteArray answer;
    try {
        ProtokollIsOpen = true;
        OP1AbbruchFlag = false;
        // The protocol opens with "S" on IrDA and "S0001" otherwise. Only a non-empty answer lets
        // the command run, and "A" closes the protocol afterwards.
        const QByteArray opened = KomTypIrDAxxx ? OP1Kommando("S", "*", {}, 10, 1000, nullptr)
                                                : OP1Kommando("S0001", "*", {}, -1, -1, nullptr);
        if (!opened.isEmpty()) {
            answer = OP1Kommando(command, "K23", {}, 1, 300000, nullptr);
            OP1Kommando("A", "*", {}, 2, -1, nullptr);
        }
    } catch (...) {
    }
    // Any exception ends the exchange with the answer so far, and both flags are reset either way.
    ProtokollIsOpen = false;
    OP1AbbruchFlag = false;
    return answer;
}

void TKomObj::SatelliteTransmitter()
{
    auto fail = [this] {
        MessageDlgLang(QStringLiteral("No connection via USB!\r\n") + QString::fromLatin1(BrixCommandErg),
                       mtError, mbOK, 0);
    };
    if (KomTypUSBConnect) {
        QString value = QStringLiteral("1");
        QString caption = Window ? Window->KomSatMenuCaption() : QString();
        caption.remove(u'&');
        // Only COM 1 or 2 is accepted; any other value, or cancelling, is reported as no USB
        // connection.
        if (!DialogService().InputQuery(
                caption, QStringLiteral("SAT device is connected to Korvo COMx: (1 or 2)"), value) ||
            (value.trimmed() != u"1" && value.trimmed() != u"2")) {
            fail();
            return;
        }
        const QByteArray n = value.trimmed().toLatin1();
        // The adapter must confirm with exactly this text, so choice 2 expects "OK COM 2 9600".
        const QByteArray end = "OK COM " + n + " 9600";
        if (!BrixCommand("TRANSP/COM " + n + "/3", 2, -1, false, true, end, 0) ||
            !BrixCommandErg.contains(end)) {
            fail();
            return;
        }
        Pause(200);
        // Leftover input is read off after switching to transparent mode, and again after stopping
        // it.
        ComStrRead();
    }
    // The window runs the transparent session; on USB links the mode is stopped afterwards.
    if (Window)
        Window->KomOperationWindow(25, KomTypUSBConnect);
    if (KomTypUSBConnect) {
        if (!BrixCommand("TRANSP/STOP", 5, 3500, false, true, "STOP\r\n", 1))
            MessageDlgLang(QStringLiteral("The Transparent Mode could NOT be stopped correctly!\r\n"
                                          "Check the Korvo for correct functionality! (Restart?)"),
                           mtError, mbOK, 0);
        Pause(200);
        ComStrRead();
    }
}

void TKomObj::ReadIPConfiguration()
{
    // Answers are collected until "DONE". A busy answer on a serial link is reported as an error;
    // any other answer is shown whole.
    if (!FamilyCommand("IPCONFIG", "terminal.html?command=clipconfig", 3, true, "DONE", 1)) {
        BrixCommandError("IPCONFIG");
        return;
    }
    if (!KomTypIPConnect && CheckBrixCommandErgForBusyOrPropeller())
        BrixCommandError("IPCONFIG");
    else
        MessageDlgLang(QString::fromLatin1(BrixCommandErg), mtInformation, mbOK, 0);
}
