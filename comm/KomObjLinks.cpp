// Opening and closing the links of every kind.
#include "comm/KomObj.h"

#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/CommLibrary.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <stdexcept>

namespace {

void ShowError(const QString& text, int buttons = mbOK)
{
    // Error dialog used throughout this file; the buttons default to OK, and OpenPortUSB passes
    // Cancel.
    MessageDlgLang(text, mtError, buttons, 0);
}

QByteArray DialUpAdapterName(int komTyp)
{
    // Adapter name used in dial-up messages; any link type other than these two gives "?".
    return komTyp == KomTypATModem ? KomTypName(KomTypATModem)
           : komTyp == KomTypISDN  ? KomTypName(KomTypISDN)
                                   : QByteArray("?");
}

// The speed character the ZelLink adapter takes for a rate; 0 for none.
char ZelLinkSpeedChar(int rate)
{
    // Maps a rate to the character sent to the adapter, so 9600 gives 'v'. A rate not in the table
    // gives 0, and InitZavZelLink then sends no speed character.
    switch (rate) {
    case 115200:
        return 'p';
    case 57600:
        return 'q';
    case 38400:
        return 'r';
    case 19200:
        return 's';
    case 9600:
        return 'v';
    case 4800:
        return 'x';
    case 2400:
        return 'z';
    case 1200:
        return '|';
    default:
        return 0;
    }
}

// Text in a USB device line that ChooseUsbDevice replaces with the serial number read from that
// device.
constexpr const char* NewLoggerText = "ZT ZAV TELLMORA";

} // namespace

void TKomObj::ShowPortRefused(const QByteArray& name)
{
    // The link layer's own text says why (busy, missing, no access to the device).
    QByteArray reason;
    // Without a port object, only the numbered language text is shown.
    if (ComPort)
        ComPort->Verror(reason);
    QString text = LangTextSubst1(5339, QString::fromLatin1(name));
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + QString::fromLocal8Bit(reason);
    ShowError(text);
}

bool TKomObj::OpenPort()
{
    // These flags are reset on every opening, so a lost link from an earlier operation does not
    // carry over.
    PortIsOpen = false;
    linkLost_ = false;
    linkLostReported_ = false;
    // Every opening failure below shows its message at once.
    portRefused_ = false;
    // IP and USB links have their own opening; portRefused_ records a failed one for the caller.
    if (KomTypIPConnect || KomTypUSBConnect) {
        const bool opened = KomTypIPConnect ? OpenPortIP() : OpenPortUSB();
        portRefused_ = !opened;
        return opened;
    }

    if (ServiceMode)
        QDir::setCurrent(DataDir);
    ComPort = std::make_unique<Vport>();
    const int n = KomPar.Port.ComNr;
    const QByteArray comName = "COM:" + QByteArray::number(n);

    // ISDN: only a test that the interface exists; the call opens its own link.
    const bool isdn = KomPar.Port.KomTyp == KomTypISDN;
    // A result below 0 means failure. For ISDN the CAPI identifier is opened only to prove that it
    // exists and is closed again at once, while a COM port stays open.
    const bool ok = ComPort->Vopen(isdn ? QByteArray("X.75/CAPI:*") : ComLinkIdentifier(n, ServiceMode)) >= 0;
    if (!ok)
        ShowPortRefused(isdn ? QByteArray("CAPI") : comName);
    if (!ok || isdn)
        ComPort->Vclose();
    // A refused port leaves no ComPort, so ClosePort and the port calls find nothing open.
    if (!ok) {
        ComPort.reset();
        portRefused_ = true;
        return false;
    }
    PortIsOpen = true;
    if (ServiceMode)
        QApplication::beep();
    return true;
}

bool TKomObj::OpenPortUSB()
{
    QString message;
    try {
        // The bus object in UsbBusInUse is used when there is one; otherwise the library's default
        // bus is used.
        USBCom = std::make_unique<TUsbCommClass>(UsbBusInUse ? *UsbBusInUse : LibUsbBus());
        int bus = 0;
        // The bus number left in bus is the one searched for devices. Fewer than one bus, or no
        // devices on it, leaves the port closed with a message.
        const int busses = USBCom->InitUsbBus(bus);
        if (busses < 1) {
            message = QStringLiteral("USB: Bus cannot be initialized");
        } else {
            const int devices = USBCom->InitUSBDevices(bus);
            if (devices < 1) {
                message = QStringLiteral("USB: No devices found");
            } else {
                PortIsOpen = true;
                if (ServiceMode) {
                    QApplication::beep();
                    OpenUsbTrace(busses, devices);
                }
            }
        }
    } catch (const std::exception& e) {
        message = QStringLiteral("USB: Connection can't be established!\r\n(") +
                  QString::fromLocal8Bit(e.what()) + u')';
    }
    // PortIsOpen is set only on full success, so a thrown error or a failed count ends here, with
    // the USB object released and the message shown.
    if (!PortIsOpen) {
        USBCom.reset();
        ShowError(message, mbCancel);
    }
    return PortIsOpen;
}

void TKomObj::SetupLine(const QByteArray& parameters)
{
    // Parameters are split at ';' and set one after another, so "FRAME=8N1,SPEED=9600;FLOW=RTSCTS"
    // sets frame and speed first, then flow.
    for (const QByteArray& p : parameters.split(';'))
        PortSetPar(p);
    Pause(300);
    PortSetPar("DTR=ON,RTS=ON");
    Pause(20);
    PortSetPar("DTR=ON,RTS=ON");
    PortCtl(commlib::CtlSetupLine, 0);
    PortCtl(commlib::CtlSetupEvents, 1);
}

bool TKomObj::OpenVerbindung(bool AktionIPPassword)
{
    // Every connection flag is cleared first, so a failed opening never leaves an earlier
    // connection marked as open.
    linkLost_ = false;
    linkLostReported_ = false;
    VerbindungIsOpen = false;
    ModemVerbindungAktiv = false;
    HTTPSVerbindungAktiv = false;
    ProtokollIsOpen = false;
    OP1AbbruchFlag = false;
    ModemVerbindungFirstTime = true;

    // IP, USB and dial-up links each open through their own method; only direct serial links fall
    // through to the code below.
    if (KomTypIPConnect)
        return OpenVerbindungIP(AktionIPPassword);
    if (KomTypUSBConnect)
        return OpenVerbindungUSB();
    if (KomTypModemxxx)
        return OpenVerbindungDialUp();

    QByteArray portName, speed, frame;
    GetPortStrings(portName, speed, frame);
    // A direct serial link counts as open without any exchange; whether the logger answers is
    // found out later, during the wake-up.
    VerbindungIsOpen = true;
    SetupLine("FLOW=NONE,FRAME=" + frame + ",SPEED=" + speed);
    // ZelLink, IrDA-Plon and Trevit adapters need their start sequence after the line setup.
    if (KomPar.Port.KomTyp == KomTypZelLink || KomPar.Port.KomTyp == KomTypIrDAPlon)
        InitZavZelLink(true);
    else if (KomPar.Port.KomTyp == KomTypTrevit)
        InitTrevit(true);
    return VerbindungIsOpen;
}

bool TKomObj::ReopenLostLink()
{
    // With no lost link there is nothing to do, and success is reported.
    if (!LinkLost())
        return true;
    // A dial-up call that is gone needs a new call: the operation's own work.
    if (KomTypModemxxx) {
        MessageDlgLang(LangText(8200), mtWarning, mbOK, 0);
        return false;
    }
    // Port and connection are closed and then reopened in full; the hourglass is shown only while
    // they open.
    ClosePort();
    bool ok = false;
    {
        THourglass hourglass;
        ok = OpenPort() && OpenVerbindung(false);
    }
    if (!ok) {
        // Still gone: the next attempt tries again; the port's own message said why.
        linkLost_ = linkLostReported_ = true;
        VerbindungIsOpen = ProtokollIsOpen = false;
    }
    return ok;
}

bool TKomObj::OpenVerbindungDialUp()
{
    const int kind = KomPar.Port.KomTyp;
    // Only the first number in PCRufNr is dialled; an empty list gives an empty number.
    const QByteArray number = PCRufNr.value(0);
    // state stays -1 if reset, init or the auto-answer setup fails, becomes 128 once dialling
    // starts, and becomes 1 on CONNECT. The shared code below judges it with the same tests it
    // applies to the CAPI state.
    qint32 state = -1;
    QByteArray layerError;

    if (kind == KomTypATModem) {
        QByteArray portName, speed, frame;
        GetPortStrings(portName, speed, frame);
        // Hardware flow control is used only when ATMdmFlowCtrl is 1.
        SetupLine("FRAME=" + frame + ",SPEED=" + speed + ";" +
                  (ATMdmFlowCtrl == 1 ? "FLOW=RTSCTS" : "FLOW=NONE"));
        if (ModemCommand("ATZ", "OK", 2000, 3)) {
            // ATMdmDefault selects a fixed init string; otherwise the first stored init line is
            // sent.
            const QByteArray init = ATMdmDefault ? QByteArray("ATE0Q0V1") : ATMdmInit.value(0);
            if (ModemCommand(init, "OK", 2000, 1) && ModemCommand("ATS0=0", "OK", 2000, 1)) {
                // Behind a PBX the dial prefix comes before the number and X3 replaces X4, so
                // prefix "0" and number "123" give "ATX3DT0123".
                const QByteArray dial = ATMdmPBX ? "ATX3DT" + ATMdmDialPrefix + number : "ATX4DT" + number;
                state = 128;
                // The user may cancel a dial that takes long.
                const bool endButton = Window && Window->KomEndButtonEnabled();
                if (Window)
                    Window->SetKomEndButtonEnabled(true);
                // An exception from the dial is swallowed and leaves state at 128.
                try {
                    if (ModemCommand(dial, "CONNECT", 100000, 1))
                        state = 1;
                } catch (...) {
                }
                if (Window)
                    Window->SetKomEndButtonEnabled(endButton);
            }
        }
        // Any result other than CONNECT drops DTR and RTS.
        if (state != 1)
            PortSetPar("DTR=OFF,RTS=OFF");
    } else {
        // For number "123", with no trace and no PBX, the identifier becomes
        // "X.75/CAPI:123,OTIMEOUT=30000".
        QByteArray id = "X.75";
        if (ServiceMode)
            id += "/TRACE:TAVIK0KTraceCAPI.LOG";
        id += "/CAPI:" + number + ",OTIMEOUT=30000";
        if (CAPIPBX)
            id += ",LINE=PBX,DIALPREFIX='" + CAPIDialPrefix + "'";
        // The port object kept by OpenPort's ISDN test is reused; a new one is made only if none
        // exists.
        if (!ComPort)
            ComPort = std::make_unique<Vport>();
        state = ComPort->Vopen(id);
        // The layer ends the call after its own time-out; the user may stop earlier.
        while (state >= 0 && !(state & (commlib::StateConnected | commlib::StateEnded)) && NoAbbruchFlag()) {
            Pause(10);
            state = ComPort->Vstat(commlib::StatConnection);
        }
        // The layer's error text is fetched only for a failed state and is appended to the message
        // below.
        if (state < 0)
            ComPort->Verror(layerError);
    }

    // There are three outcomes: a failure, a connection, or a call that ended or was cancelled
    // before connecting. The ISDN link is closed in both cases that did not connect.
    if (state < 0) {
        if (kind == KomTypISDN)
            ComPort->Vclose();
        // A rejected number has its own message; every other failure names the adapter.
        if (state == commlib::VErrDialNoRejected)
            ErrorText = (LangText(6400) + QStringLiteral("  ") + LangText(435) + u'?').toLocal8Bit();
        else
            ErrorText = LangTextSubst1(5342, QString::fromLatin1(DialUpAdapterName(kind))).toLocal8Bit();
        if (!layerError.isEmpty())
            ErrorText += "\r\n" + layerError;
    } else if (state & commlib::StateConnected) {
        // The dial-up connection is flagged, so DoBrixKommunikation can keep it open for later
        // operations.
        VerbindungIsOpen = true;
        ModemVerbindungAktiv = true;
        PortCtl(commlib::CtlSetupLine, 0);
        PortCtl(commlib::CtlSetupEvents, 1);
    } else {
        if (kind == KomTypISDN)
            ComPort->Vclose();
        ErrorText = LangTextSubst1(5340, QString::fromLatin1(number)).toLocal8Bit();
    }
    return VerbindungIsOpen;
}

void TKomObj::DropUsbInput()
{
    // Reads and drops up to 65536 bytes waiting on the USB link, so the next command is not
    // answered with leftover input.
    QByteArray drop(65536, '\0');
    PortRead(drop.data(), -1, 20, int(drop.size()));
}

QByteArray TKomObj::UsbDeviceSerial(int number)
{
    QByteArray serial;
    // number counts devices from 1; the library counts them from 0.
    USBDeviceHndl = USBCom->OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, number - 1);
    int error = 0;
    if (USBDeviceHndl && USBCom->ReserveUsbInterface(USBDeviceHndl, error)) {
        DropUsbInput();
        if (BrixCommand("SN/R", -1, -1, false, true, "OK", 0)) {
            // The serial is the answer up to the first carriage return, so "12345\rOK" gives
            // "12345"; a failed command gives an empty serial.
            const qsizetype cr = BrixCommandErg.indexOf('\r');
            serial = cr >= 0 ? BrixCommandErg.left(cr) : BrixCommandErg;
        }
    }
    // The device is released whatever happened, so the real selection can open it again.
    if (USBDeviceHndl)
        USBCom->CloseUsbDeviceByHandle(USBDeviceHndl);
    USBDeviceHndl = nullptr;
    return serial;
}

bool TKomObj::ChooseUsbDevice()
{
    int busses = 0;
    USBCom->ListAllBusses(busses);
    int count = 0;
    QByteArray list;
    for (int b = 0; b < busses; ++b)
        count += USBCom->CountAllPIDVIDDevicesOnBus(b, list);
    // With zero or one device there is no choice: the count itself becomes the selection, so one
    // device is number 1 and zero devices leave 0.
    if (count <= 1) {
        USBSelectedDeviceAufruf2 = count;
        return true;
    }
    // The list text becomes trimmed, non-empty lines, and their positions give the device numbers
    // passed to UsbDeviceSerial.
    QByteArrayList lines = list.split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    for (int k = 0; k < lines.size(); ++k) {
        // Only lines that carry NewLoggerText are opened to read a serial number, so those devices
        // can be told apart in the list.
        if (!lines[k].contains(NewLoggerText))
            continue;
        const QByteArray serial = UsbDeviceSerial(k + 1);
        lines[k].replace(NewLoggerText, "SN " + serial);
    }

    TFrmMultiSelector dialog(dynamic_cast<QWidget*>(Window));
    dialog.setWindowTitle(QStringLiteral("Select USB device"));
    dialog.SetItemsText(QString::fromLatin1(lines.join("\r\n")));
    // A remembered row outside the list falls back to the first row.
    const int preselect =
        USBSerialSelection >= 0 && USBSerialSelection < lines.size() ? USBSerialSelection : 0;
    dialog.ListBoxMultiSelector->setCurrentRow(preselect);
    // Selection counts from 1; cancelling, or choosing nothing, ends the opening.
    if (dialog.exec() != QDialog::Accepted || dialog.Selection < 1)
        return false;
    // USBSerialSelection keeps the 0-based row to preselect next time.
    USBSerialSelection = dialog.Selection - 1;
    USBSelectedDeviceAufruf2 = dialog.Selection;
    return true;
}

bool TKomObj::OpenVerbindungUSB()
{
    if (!USBCom)
        return false;
    // In service mode, every bus and its devices are first listed in a dialog.
    if (ServiceMode) {
        int busses = 0;
        const QList<QByteArray> names = USBCom->ListAllBusses(busses);
        QByteArray text;
        for (int b = 0; b < names.size(); ++b) {
            text += "**** Devices for USB Bus " + names[b] + " ****\r\n";
            int devices = 0;
            for (const QByteArray& line : USBCom->ListAllDevicesOnBus(devices, b))
                text += line + "\r\n";
        }
        MessageDlgLang(QString::fromLatin1(text), mtInformation, mbOK, 0);
    }
    // The chooser is skipped only when USBAufruf2 is set and a device number is already known.
    if (!(USBAufruf2 && USBSelectedDeviceAufruf2 != 0) && !ChooseUsbDevice())
        return false;

    // The selected 1-based number becomes the library's 0-based index.
    USBDeviceHndl =
        USBCom->OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, USBSelectedDeviceAufruf2 - 1);
    if (!USBDeviceHndl) {
        ErrorText = "USB: No corresponding ZAV device found";
        return false;
    }
    int error = 0;
    if (USBCom->ReserveUsbInterface(USBDeviceHndl, error)) {
        VerbindungIsOpen = true;
        // Pending input is dropped after reserving only when ModeNewZT is set.
        if (USBCom->ModeNewZT)
            DropUsbInput();
    } else {
        ErrorText = "USB: Error reserving device (" + QByteArray::number(error) + ": " +
                    USBCom->UsbErrorString().toLocal8Bit() + ")";
    }
    return VerbindungIsOpen;
}

void TKomObj::InitZavZelLink(bool first)
{
    QByteArray portName, speed, frame;
    GetPortStrings(portName, speed, frame);
    // The first start sends ten zero bytes at 9600 8N1 after RTS pulses; later calls only drop
    // RTS.
    if (first) {
        PortSetPar("FRAME=8N1,SPEED=9600");
        PortSetPar("DTR=ON,RTS=ON");
        Pause(500);
        PortSetPar("RTS=OFF");
        Pause(10);
        PortSetPar("RTS=ON");
        Pause(10);
        PortSetPar("RTS=OFF");
        Pause(10);
        for (int i = 0; i < 10; ++i)
            PortWrite("\0", 1);
        PortCtl(commlib::CtlWaitSent, 20);
    } else {
        PortSetPar("RTS=OFF");
    }
    Pause(20);
    // While DTR is off, the speed character for the configured rate is sent; the line then
    // switches to the chosen frame and speed.
    PortSetPar("DTR=OFF");
    Pause(5);
    if (const char c = ZelLinkSpeedChar(KomPar.Port.Baudrate))
        PortWrite(&c, 1);
    Pause(2);
    PortSetPar("DTR=ON");
    Pause(10);
    PortSetPar("FRAME=" + frame + ",SPEED=" + speed);
    PortSetPar("DTR=ON");
}

void TKomObj::InitTrevit(bool)
{
    QByteArray portName, speed, frame;
    GetPortStrings(portName, speed, frame);
    // The bool argument is ignored, so every call runs the full sequence: the chosen speed at 8N1,
    // a DTR/RTS drop and raise, one zero byte, then the chosen frame.
    PortSetPar("FRAME=8N1,SPEED=" + speed);
    Pause(200);
    PortSetPar("DTR=OFF,RTS=OFF");
    Pause(200);
    PortSetPar("DTR=ON,RTS=ON");
    Pause(50);
    PortWrite("\0", 1);
    Pause(1);
    PortSetPar("FRAME=" + frame);
}

void TKomObj::CloseVerbindung()
{
    // IP and USB links only release their connection state here; the port itself is released in
    // ClosePort.
    if (KomTypIPConnect) {
        CloseVerbindungIP();
        HTTPSVerbindungAktiv = false;
        VerbindungIsOpen = false;
        return;
    }
    if (KomTypUSBConnect) {
        if (USBDeviceHndl && USBCom)
            USBCom->CloseUsbDeviceByHandle(USBDeviceHndl);
        USBDeviceHndl = nullptr;
        VerbindungIsOpen = false;
        return;
    }
    if (ModemVerbindungAktiv) {
        ModemVerbindungsTimer = -1;
        ModemVerbindungAktiv = false;
        ModemVerbindungFirstTime = true;
        qint32 result = 0;
        if (!ComPort) {
            // No line left to hang up.
        } else if (KomPar.Port.KomTyp == KomTypATModem) {
            // The modem is put into command mode with the +++ escape between pauses of 1.1 s, and
            // DTR is toggled before ATH hangs up.
            Pause(1100);
            ComStrWritePreFlush("+++");
            Pause(1100);
            PortSetPar("DTR=OFF");
            Pause(200);
            PortSetPar("DTR=ON");
            Pause(200);
            if (!ModemCommand("ATH", "OK", 5000, 3))
                result = -1;
            PortSetPar("DTR=OFF,RTS=OFF");
        } else {
            // On CAPI, pending output is drained before the call is closed, and Vclose's result
            // reports a failure.
            PortCtl(commlib::CtlDrainBeforeClose, 2000);
            result = ComPort->Vclose();
        }
        // A call that the layer reports as already gone is not treated as an error.
        if (result < 0 && result != commlib::VErrAlreadyGone)
            ShowError(LangTextSubst1(5343, QString::fromLatin1(DialUpAdapterName(KomPar.Port.KomTyp))));
    } else {
        PortSetPar("DTR=OFF,RTS=OFF");
        // A Trevit adapter gets 1000 zero bytes after the DTR/RTS drop, and the close waits for
        // them to be sent.
        if (KomPar.Port.KomTyp == KomTypTrevit) {
            for (int i = 0; i < 1000; ++i)
                PortWrite("\0", 1);
            PortCtl(commlib::CtlWaitSent, 1000);
            Pause(1000);
        }
    }
    VerbindungIsOpen = false;
}

void TKomObj::ClosePort()
{
    // The trace is closed first, for every link type.
    CloseTrace();
    if (KomTypIPConnect) {
        ClosePortIP();
    } else if (KomTypUSBConnect) {
        if (USBDeviceHndl && USBCom)
            USBCom->CloseUsbDeviceByHandle(USBDeviceHndl);
        USBDeviceHndl = nullptr;
        USBCom.reset();
    } else if (ComPort) {
        // The ISDN call closed its link already.
        if (KomPar.Port.KomTyp != KomTypISDN || ComPort->port >= 0) {
            PortCtl(commlib::CtlDrainBeforeClose, 1000);
            ComPort->Vclose();
        }
        ComPort.reset();
    }
    PortIsOpen = false;
    if (ServiceMode)
        QApplication::beep();
}

void TKomObj::BreakModemVerbindung()
{
    {
        THourglass hourglass;
        CloseVerbindung();
        ClosePort();
    }
    if (!Window)
        return;
    // After hanging up, the window's end button, status texts and connection controls return to
    // their disconnected state.
    Window->SetKomEndButtonText(LangText(69));
    Window->SetKomStatusText(1, {});
    Window->SetKomStatusText(2, {});
    Window->SetKomBiosItemsEnabled(true);
    Window->SetKomConnectionControlsEnabled(true);
}

void TKomObj::CloseHTTPSVerbindung()
{
    // Ends a held HTTPS connection with a full close of connection and port, then clears both
    // status texts.
    CloseVerbindung();
    ClosePort();
    if (Window) {
        Window->SetKomStatusText(1, {});
        Window->SetKomStatusText(2, {});
    }
}
