#pragma once
// The communication object: the one object through which the program talks
// to a logger. It holds the link settings, opens and closes every kind of
// link, speaks the logger's command language and wakes the logger up.
// Everything runs in the main thread; every wait sleeps in short steps and
// lets window messages through, so the user's Cancel arrives.
#include "comm/UsbComm.h"
#include "platform/Vport.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QVariant>
#include <memory>

class QFile;
class QSslCertificate;
class QStatusBar;
class THttpClient;

class TKomObj;

// The main window's texts that reading the configuration fills.
enum class TKomDeviceInfo { Version, Factory, DateTime, MACAddress };

// What the communication object needs of the main window. The window
// installs itself; without one (tests, start-up) the object shows nothing.
class TKomWindow
{
public:
    virtual ~TKomWindow() = default;
    // Panels 0 (status text), 1 (link state) and 2 (idle countdown) of the
    // status bar.
    virtual QByteArray KomStatusText(int panel) const = 0;
    // Shows the text in the panel, and in the same panel of an open voice
    // announcer window, and repaints.
    virtual void SetKomStatusText(int panel, const QByteArray& text) = 0;
    virtual bool KomEndButtonEnabled() const = 0;
    virtual void SetKomEndButtonEnabled(bool on) = 0;
    virtual void SetKomEndButtonText(const QString& text) = 0;
    // The connection-type list; enabling it runs its change handler.
    virtual void SetKomConnectionControlsEnabled(bool on) = 0;
    // The two BIOS download menu items.
    virtual void SetKomBiosItemsEnabled(bool on) = 0;
    virtual void KomEnableProgressBar(bool on) = 0;
    // While the link is opened and the logger woken (true) and after (false):
    // the user can cancel the attempt, which sets KomAbortFlag.
    virtual void KomConnecting(bool on) { Q_UNUSED(on); }
    virtual void KomSetProgressBar(int position) = 0;
    // Selects an item of the connection-type list without running its
    // change handler (an IP link switched between HTTP and HTTPS).
    virtual void SetKomConnectionTypeItem(int itemIndex) { Q_UNUSED(itemIndex); }
    // The data progress bar of the open stored-data read-out window, when
    // that window exists and the bar is visible.
    virtual void KomSetDataProgressBar(int position) { Q_UNUSED(position); }
    // Caption of the menu item that loads a new BIOS (named in a message).
    virtual QString KomBiosMenuCaption() const { return {}; }

    // ---- what the numbered operations take from the window ----
    // Items of the connection-type, COM and baud-rate lists.
    virtual int KomConnectionTypeIndex() const { return 0; }
    virtual int KomComIndex() const { return 0; }
    virtual int KomBaudIndex() const { return 0; }
    virtual void SelectKomComIndex(int index) { Q_UNUSED(index); }
    // The connection-type click handler: looks for the USB IrDA-Plon adapter.
    virtual void KomConnectionTypeClick() {}
    // The lines of the IP address box; the first one is put back normalised.
    virtual QByteArrayList KomAddressLines() const { return {}; }
    virtual void SetKomAddressFirstLine(const QByteArray& line) { Q_UNUSED(line); }
    // The dial dialog before a dial-up link; false when it was cancelled.
    virtual bool KomDialDialog(TKomObj& kom);
    // The modal window of an operation that has one (1, 12, 13, 16, 17, 23,
    // 25, 27 to 31); shown while the link is up. By default the terminal
    // windows of 12 and 13 (comm/FrmTerminal.h) and nothing for the others.
    virtual void KomOperationWindow(int aktion, bool usbTransparent);
    // The texts operation 4 leaves in the window.
    virtual void SetKomDeviceInfo(TKomDeviceInfo which, const QByteArray& value)
    {
        Q_UNUSED(which);
        Q_UNUSED(value);
    }
    // The bubbler's basic-operation page, while it is shown.
    virtual bool KomBasicOpShown() const { return false; }
    virtual void KomBasicOpWriteWertaenderung() {}
    virtual QByteArray KomBasicOpOP1Command(const QByteArray& command)
    {
        Q_UNUSED(command);
        return {};
    }
    virtual QByteArray KomSDITranspRequest(const QByteArray& command)
    {
        Q_UNUSED(command);
        return {};
    }
    virtual void KomManualInputSendData() {}
    // Caption of the satellite transmitter menu item (the input dialog's caption).
    virtual QString KomSatMenuCaption() const { return {}; }
    // The window's help context while a dialog runs.
    virtual void SetKomHelpContext(int context) { Q_UNUSED(context); }
};

struct TKomMsParameter
{
    QByteArray Nr;           // 10 characters
    QByteArray Name;         // 40
    QByteArray RufNr;        // 30
    QByteArray ModemPraefix; // 30
    QByteArray AdressNr;     // 4
    QByteArray SchluesselNr; // 4
    qint32 TypAlarm = 0, TypAusgabe = 0, TypImage = 0, TypKomm = 0, TypZavGeraet = 0, TypProtokoll = 0;
    QByteArray Schnittstelle;
    qint32 NrLastKomweg = 0, Baudrate = 0, Datenbits = 0;
    char Parity = 'N';
    qint32 Stopbits = 0;
};

struct TKomPortParameter
{
    QByteArray Name;
    qint32 IndexNr = 0;
    qint32 KomTyp = 0;
    qint32 ComNr = 1;
    qint32 Baudrate = 19200;
    qint32 Datenbits = 8;
    char Parity = 'N';
    qint32 Stopbits = 1;
    bool FlowXONXOFF = false, FlowRTSCTS = false;
    QByteArray MdmName, MdmInit, MdmTest, MdmCmdOk, MdmCmdError;
    // The hang-up command; it is sent even after the user cancelled.
    QByteArray MdmEnde = "ATH";
    QByteArray MdmRing, MdmRufannahme, MdmAnwahl, MdmAnwahlPost, MdmVerbindungOk, MdmVerbindungError;
    qint32 MdmTimeOut = 0;
};

struct TOP1Parameter
{
    QByteArray F0000Str;
};

struct TKomParameter
{
    QByteArray WSPfad;
    QByteArray MsTypText;
    qint32 MsTypNr = 0; // 25 first family, 27 second, 28 IP family
    qint32 MsTypNrSub = 0;
    QByteArray MsProgVersion;
    QByteArray MsRufnummer;
    qint32 MsProtokollTyp = 0;
    bool AlleSs = false;
    QByteArray SsList;
    QByteArray SSDoList;
    bool AlleDaten = false;
    double StartDatum = -9999999, EndDatum = -9999999;
    qint32 Aktion = 0;
    TKomMsParameter Ms;
    TKomPortParameter Port;
    TOP1Parameter OP1;
    double StartDatumGelesen = -9999999, EndDatumGelesen = -9999999;
    QByteArray MsNrGelesen, SsNrGelesen;
};

// Link kinds (KomPar.Port.KomTyp).
enum : qint32 {
    KomTypRS232 = 0,
    KomTypZelLink = 7,
    KomTypTrevit = 8,
    KomTypIrDABuiltIn = 9,
    KomTypATModem = 13,
    KomTypISDN = 14,
    KomTypIrDAPlon = 15,
    KomTypIP = 16,
    KomTypIPSecure = 17,
    KomTypUSB = 18,
};
constexpr int KomTypCount = 19;
// The name of a link kind as messages show it; empty beyond the table.
QByteArray KomTypName(int komTyp);
// The link kind of an item of the main window's connection-type list; -1
// when the item leaves the kind unchanged.
int KomTypByItemIndex(int itemIndex, bool ipFamily);
// The rate of an item of the baud-rate list (item 0 "automatic": the rate the
// scan starts at); `current` for an item beyond the list.
int BaudrateByItemIndex(int itemIndex, bool ipFamily, bool secondFamily, int current);
// The byte of the PCPortGroup setting that remembers the COM number of a
// connection type; -1 for the types not remembered.
int PCPortGroupSlot(int itemIndex, bool ipFamily);
// The COM numbers remembered per connection type, one byte a slot; below
// 256 the slots have not been filled yet.
extern qint32 PCPortGroup;
// Remembers comNr in the slot of the connection type (types without a slot: nothing).
void RememberPCPort(int itemIndex, bool ipFamily, int comNr);

// Settings of the communication unit (kept in the registry by the settings
// unit, edited by the dial dialog).
extern QByteArrayList PCRufNr; // dialled numbers, the first one is dialled
extern bool ATMdmPBX;
extern QByteArray ATMdmDialPrefix;
extern bool CAPIPBX;
extern QByteArray CAPIDialPrefix;
extern bool ATMdmDefault;
extern QByteArrayList ATMdmInit; // the first line is used
extern qint32 ATMdmFlowCtrl;     // 0 none, 1 RTS/CTS
extern qint32 PCOnlineTimeout;   // seconds
extern QByteArrayList PCIPAdr;   // at most 10 lines
// The phone-book window's sizes and column widths, kept with the settings.
extern QByteArray PhoneBookInfo;
extern bool PCRufNrListClrByPBSel;
// A number given on the command line, offered once by the dial dialog.
extern QByteArray PCRufNrPending;
// IP options (edited by the options dialog, kept with the settings).
extern QByteArray OptIPPassword; // at most 8 of "0"-"9", "A"-"Z"
extern bool OptIPProxyUse;
extern QByteArray OptIPProxyAddress;
extern qint32 OptIPProxyPort;
extern QByteArray OptIPProxyUsername;
extern QByteArray OptIPProxyPassword;
extern QByteArray OptIPProxyExceptions;
extern bool OptIPHTTPChunked;
// The user name of the loggers' basic authentication.
extern QByteArray IPUserName;
// The logger password sent when the phone book knows none for the address.
extern QByteArray IPPasswordInUse;
// Set while no user watches (scheduled runs): nothing is asked, so an
// unknown or changed logger certificate is refused.
extern bool KomUnattended;
// Where the accepted certificates of the IP loggers are kept; empty: in the
// data folder.
extern QString TrustedCertificatesFile;
// The trust rule for a certificate the TLS layer refused, kept per address
// (the logger's address, or host:port): a fingerprint accepted before is
// trusted; otherwise the user, shown the fingerprint (both when it changed),
// decides. Unattended runs accept nothing new. peer names the other side
// in the question ("logger", "server").
bool TrustPeerCertificate(const QByteArray& address, const QSslCertificate& certificate, const QString& peer);
// Set by the main window's Cancel while an operation runs.
extern bool KomAbortFlag;
// COM number of the USB IrDA-Plon adapter; -1 = none found.
extern qint32 IrDAPlonComNr;

// The one communication object while the main window lives, else nullptr.
extern TKomObj* KomObj;

// Puts the unit's globals back to their start values.
void ResetCommState();

// The firmware version gate: new and logger versions as 4-digit texts.
// Refusals are shown; a downgrade below the new database may go on in
// service mode after Yes.
bool CheckFirmwareVersion(const QByteArray& newVersion, const QByteArray& loggerVersion);
// Information "~ successfully set!" or error "~ NOT successfully set!".
void ShowSetResult(bool success, const QString& name);

// Hourglass cursor while a link step runs.
class THourglass
{
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

// Control characters of the command language.
constexpr char ChrCAN = 0x18;
constexpr char ChrCANInverted = char(0xE7); // sent after CAN to the second family
constexpr char ChrSTX = 0x02;
constexpr char ChrETX = 0x03;

class TKomObj
{
public:
    TKomObj();
    ~TKomObj();
    TKomObj(const TKomObj&) = delete;
    TKomObj& operator=(const TKomObj&) = delete;

    // The main window (non-owning); nullptr: nothing is shown.
    TKomWindow* Window = nullptr;
    // The USB bus the USB links use (non-owning); nullptr: libusb.
    UsbBus* UsbBusInUse = nullptr;

    std::unique_ptr<Vport> ComPort;
    std::unique_ptr<TUsbCommClass> USBCom;
    bool BreakFlag = false;
    qint32 SelectedBaudrate = 0; // item of the baud-rate list; 0 automatic
    qint32 BaudratePrefered = -1;
    bool ModemVerbindungFirstTime = true;
    qint32 K23BlockCntr = -1;
    bool OP1TimeoutInc10s = false;
    UsbDeviceHandle* USBDeviceHndl = nullptr;
    qint32 USBSelectedDeviceAufruf2 = 0;
    bool USBAufruf2 = false;
    qint32 XModemBlocksize = 128;
    QByteArray XModemBlocksizeStr = "128";
    qint32 USBSerialSelection = 0;
    bool PortIsOpen = false;
    bool VerbindungIsOpen = false;
    bool ModemVerbindungAktiv = false;
    qint32 ModemVerbindungsTimer = -1; // -1: no countdown runs
    bool HTTPSVerbindungAktiv = false;
    bool ProtokollIsOpen = false;
    bool OP1AbbruchFlag = false;
    QByteArray OP1Statustext;
    bool F0035Aktiv = false, F0037Aktiv = false;
    bool KomTypIrDAxxx = false;
    bool KomTypModemxxx = false;
    bool KomTypIPConnect = false;
    bool KomTypIPConHTTPS = false;
    bool KomTypUSBConnect = false;
    TKomParameter KomPar;
    bool FlagStartWithS = false;
    bool VoiceCheckForMP3Codec = false;
    QByteArray ErrorText;
    QByteArray BrixCommandErg;
    bool AllesINFO = false;
    QByteArray DeviceString;
    qint32 DeviceTypInCfg = 0, DeviceSubtypInCfg = 0;
    QByteArray ZelDLSlotInfoString;
    double KX1kDeviceDateTime = -9999999;
    QByteArray KX1kDeviceMsNr;
    bool HTTPProgressEnabled = false;
    QByteArray PCIPAdrAktiv;
    QByteArray HTTPPortContentType;
    std::unique_ptr<QFile> TraceFileLANUSB;
    bool isSSLConnectionOpened = false;
    // The HTTP(S) client of the IP links; created at the first IP opening.
    std::unique_ptr<THttpClient> HTTPPort2;

    // ---- HTTP access to the IP loggers ----
    // One GET of page and query; Erg is the body or an error text. Time-out
    // in seconds (0 or less: the default; HTTPS never below 90).
    bool HTTPPortGet(const QByteArray& ToSend, QByteArray& Erg, int GetTimeout);
    // One POST of the body to the page; Erg as for HTTPPortGet. False with
    // the failure's message in Erg when no answer with status 200 came.
    bool HTTPPortPost(const QByteArray& page, const QByteArray& body, QByteArray& Erg, int timeoutSeconds);
    void HTTPPort_Cancel();
    void HTTPPort2ProgressEvent(qint64 Total, qint64 Current, bool& Cancel);
    void HTTPPort2CloseConnectionEvent();
    // Trust on first use: true when the certificate may be used for this address.
    bool HTTPPort2CertificateValidateHndl(const QSslCertificate& certificate);
    // The time-out of a request in seconds for the given one.
    int HTTPTimeoutSeconds(int seconds) const;
    // "https://" or "http://" + address + "/" + page.
    QByteArray HTTPUrl(const QByteArray& page) const;

    // Sets the KomTyp... flags from KomPar.Port.KomTyp.
    void DeriveKomTypFlags();

    // ---- the numbered logger operations ----
    // Opens the link set on the window, wakes and identifies the logger as
    // far as the operation needs, runs it and closes or keeps the link. The
    // result is false unless the operation gives a text or true.
    QVariant DoBrixKommunikation(qint32 Aktion, const QByteArray& AktionVar, bool USBAufruf2Arg);

    // ---- abort, port primitives, status line ----
    bool NoAbbruchFlag();
    // The window's Cancel (OP1AbbruchFlag) or the main window's: every wait
    // for an answer ends at once.
    bool ExchangeAborted() const;
    // The serial line hung up (logger unplugged, adapter gone): seen at the
    // first exchange after it and kept until the link is opened again. The
    // link then counts as closed; nothing more is sent on it.
    bool LinkLost();
    // Says once per lost line that it is gone; true when it is (said now or
    // before).
    bool ReportLinkLost();
    // A new attempt in a window that stays open over its operation: a serial
    // line that hung up is closed and opened anew (the logger may be back),
    // so the lost state ends with the line that was lost. True when the
    // attempt may go on (the line was not lost, or is open again); a port
    // that cannot be opened says why, and the next attempt tries again.
    bool ReopenLostLink();
    // The last attempt failed on the link itself and the user was told why
    // (the port could not be opened, the line hung up): a window adds no
    // failure of its own, which would name a wrong cause.
    bool LinkFailureReported() const { return portRefused_ || (linkLost_ && linkLostReported_); }
    void PortSetPar(const QByteArray& parameter);
    void PortCtl(qint32 code, qint32 value);
    void PortWrite(const char* buffer, int count);
    int PortRead(char* buffer, int wanted, int timeoutMs, int max);
    void ComStrWrite(const QByteArray& s);
    void ComStrWritePreFlush(const QByteArray& s);
    void ComStrWriteNoFlush(const QByteArray& s);
    QByteArray ComStrRead();
    void GetPortStrings(QByteArray& portName, QByteArray& speed, QByteArray& frame) const;
    void WriteStatusBarText(const QByteArray& s, int index);
    QByteArray LoggerNameByMsTyp() const;
    void RefreshModemVerbindungsTimer(int seconds);
    bool ModemCommand(const QByteArray& command, const QByteArray& expected, int timeoutMs, int tries);
    bool WaitModemAnswer(const QByteArray& expected, int timeoutMs);

    // ---- opening and closing links ----
    bool OpenPort();
    bool OpenVerbindung(bool AktionIPPassword);
    void CloseVerbindung();
    void ClosePort();
    void BreakModemVerbindung();
    void CloseHTTPSVerbindung();
    void InitZavZelLink(bool first);
    void InitTrevit(bool first);

    // ---- command language ----
    bool BrixCommand(const QByteArray& ToSend, int Versuche, int TimeoutNeu, bool WithCanCr, bool MehrAlsOK,
                     const QByteArray& CmdResEndeStr, int Mehrzeilig);
    bool CheckBrixCommandErgForBusyOrPropeller() const;
    void BrixCommandError(const QByteArray& command);
    void WaitWhileBusy();
    int ScanV24Baud(bool MitCL, bool& CTS_ON);
    int ScanIrDA(bool MitCL);
    bool WakeupOnlyModem();
    void WakeupKorvoatCTS();

    // ---- block protocol of the older loggers ----
    QByteArray OP1Kommando(const QByteArray& OP1Cmd, const QByteArray& OP1Antwort, const QByteArray& SsNr,
                           int Versuche, int TimeoutCmd, QStatusBar* ExtStatusBar);
    bool ASCIISumCRCofOP1StringOK(const QByteArray& S);
    bool ASCIISumCRCofOP1ArrayOK(QByteArray& bytes);
    QByteArray OP1GetMsNr(const QByteArray& answer) const;
    void OP1SetSsList(const QByteArray& answer, QByteArray& list) const;
    void OP1ExtractDatumVonBis(const QByteArray& answer, const QByteArray& sensor, double& first,
                               double& last) const;
    void OP1TimeoutCmdInc10s() { OP1TimeoutInc10s = true; }
    QByteArray OP1F0001(const QByteArray& sensor, int Versuche);
    // The block limit for a wait without TimeoutCmd, from the line's rate.
    int OP1BlockLimitMs() const;
    // Stores read-out raw data; returns the file written, empty when none was.
    QString RohdateiAblegen(const QByteArray& MsNr, const QByteArray& SsNr, double VonDat, double BisDat,
                            const QByteArray& Daten, const QString& ZielPfad, bool IsZML);

    // ---- configuration, firmware and voice transfers ----
    bool BrixConfigFileIO(const QString& Filename, char Direction, const QByteArray& HTTPExtension);
    bool FileIOXModem(const QString& Filename, char Direction, qint32 Fsize, bool XMdm1Kallow,
                      bool OpenTimeout60s);
    void GetDeviceTypeAusConfig();
    bool FirmwareDownload(const QString& PathFileName);
    bool NewProgramBIOS(const QString& PathFileName);
    bool NewTestBiosFirmware(const QString& PathFileName);
    bool NewKX1kBootloader2(const QString& PathFileName);
    bool VoiceImage(const QString& PathFileName, bool write);
    // Every wait and polling step of the XMODEM engines is divided by this
    // (tests run transfers faster); 1 in the program.
    int XModemTimeDivisor = 1;

private:
    QByteArray OP1ReceiveBlock(const QByteArray& OP1Antwort, int TimeoutCmd, QStatusBar* ExtStatusBar);
    void OP1SendRequest(const QByteArray& request);
    // Sets the port rate for a "/2" transfer and back ("SPEED=" or the adapter's set-up).
    void SetTransferRate(int rate);
    // "\r" until the boot loader prompts; the input that stopped it, empty on abort or none.
    QByteArray WaitBootPrompt(int pauseMs, bool acceptC);
    bool ConfirmBootUpdate(const QString& text);
    bool ConfigFileIOHttp(const QString& Filename, char Direction, const QByteArray& HTTPExtension);
    bool FirmwareUploadHttp(const QString& PathFileName);
    // One GET or POST (content type "application/octet-stream") of a page of
    // the logger; false with the failure's text in `error`.
    bool HttpGetPage(const QByteArray& page, int timeoutSeconds, QByteArray& body, QString& error);
    bool HttpPostPage(const QByteArray& page, const QByteArray& body, int timeoutSeconds, QByteArray& answer,
                      QString& error);

    // The IP links (HTTP client) plug in here.
    bool OpenPortIP();
    bool OpenVerbindungIP(bool AktionIPPassword);
    void CloseVerbindungIP();
    void ClosePortIP();
    void ApplyIPProxy();
    void TraceIP(const char* tag, const QByteArray& text);

    bool OpenPortUSB();
    bool OpenVerbindungUSB();
    bool ChooseUsbDevice();
    QByteArray UsbDeviceSerial(int number);
    // Reads and drops what a newly reserved device still holds.
    void DropUsbInput();
    bool OpenVerbindungDialUp();
    void ShowPortRefused(const QByteArray& name);
    void SetupLine(const QByteArray& parameters);
    void ProbeCTS(bool& CTS_ON);
    // Single bytes up to CR (or '*'/'?', or ETX) and what follows at once.
    QByteArray CollectWakeAnswer(int firstWaitMs, bool stopAtMark, bool stopAtEtx);
    void OpenLinkTrace(const QString& fileName, const QByteArray& title);
    void OpenUsbTrace(int busses, int devices);
    void WriteLinkTrace(const char* tag, const QByteArray& bytes);
    void CloseTrace();
    void Pause(int ms);
    bool hangUpRunning_ = false;
    bool linkLost_ = false;
    bool linkLostReported_ = false;
    bool portRefused_ = false;

    // The steps of DoBrixKommunikation.
    bool PrepareLinkSettings(qint32 Aktion);
    bool ReadyLink();
    bool WakeForOperation(qint32 Aktion, bool& CTS_ON);
    QVariant RunOperation(qint32 Aktion, const QByteArray& AktionVar, bool CTS_ON, bool& forceClose);
    QVariant Identify();
    void AfterConfigRead();
    bool WriteConfiguration(qint32 Aktion, const QString& file);
    bool EraseDataStorage();
    void EnterPassword();
    void VoiceState();
    QByteArray BlockProtocolCommand(const QByteArray& command);
    void SatelliteTransmitter();
    void ReadIPConfiguration();
    // The logger clock from "TIME/GET"; -9999999 when the command failed.
    double ReadLoggerClock(QByteArray* stationId);
    // Sends `serial` on serial links, `ip` on IP links.
    bool FamilyCommand(const QByteArray& serial, const QByteArray& ip, int tries, bool collect,
                       const QByteArray& endStr = {}, int mode = 0);
};
