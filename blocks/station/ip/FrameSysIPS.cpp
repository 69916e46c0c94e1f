/*
 * Builds the IP server settings page and moves its values to and from the block. The server type
 * combo decides which tabs (HTTP, HTTP scripts, FTP, FTP path, SMTP, socket, MQTT) are visible,
 * what they are titled and which default ports the port edits hold. TSystemIPSFunc::ShowMore fills
 * the controls from the block and then runs the handlers with a nullptr sender, so visibility
 * matches the loaded type. TakeMore reads the controls back, adds the scheme to the HTTP address
 * and, in the data-management mode, rebuilds the scripts. The tables ScriptRows and AddressRows
 * drive both the building of rows and the show/take loops, so the control names in them must
 * match. The workspace check builds a URL from the HTTP tab, sends one GET and reports the answer
 * in a dialog.
 */
#include "blocks/station/ip/FrameSysIPS.h"

#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/shared/IPListRows.h"
#include "comm/HttpClient.h"
#include "comm/KomObj.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <iterator>

namespace {

// Factory entered in FrameSysIPSClass; it returns a new page for the given owner.
TFuncFrame* createFrameSysIPS(QWidget* owner)
{
    return new TFrameSysIPS(owner);
}

// A port edit that reads `from` or no number shows `to`.
void switchPort(QLineEdit* e, int from, int to)
{
    // Trimmed first, so " 80 " counts as 80. Example: switchPort(port, 80, 443) turns "80", "" or
    // "abc" into "443", while "8080" stays as typed.
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    if (!ok || n == from)
        e->setText(QString::number(to));
}

// Hands the edit and the default to EditPortNrCheck and returns the number it writes to n; n stays
// 0 if it writes none.
int portOf(QLineEdit* e, int defaultNr)
{
    int n = 0;
    EditPortNrCheck(e, n, defaultNr);
    return n;
}

// A row of the script tab.
struct TScriptRow
{
    const char* Lbl;
    const char* Edit;
    // Language text id given to MakeLangLabel together with the caption; 0 on rows whose caption
    // comes from KindTextId or is set later.
    int TextId;
    // The ext-data row has neither a text id nor a caption here; its label text is set after
    // LangTranslateForm in the constructor.
    int KindTextId; // "Alarm script" and its kin; 0: Caption
    const char* Caption;
    // Maximum text length for MakeLineEdit: 180 for the two data scripts, 100 for the others.
    int Max;
};
// clang-format off
const TScriptRow ScriptRows[] = {
    {"LblHTTPDataScript",     "EditHTTPDataScript",     6830, 0,    "Data script", 180},
    {"LblHTTPAlarmScript",    "EditHTTPAlarmScript",    0,    5006, "",            100},
    {"LblHTTPCommandScript",  "EditHTTPCommandScript",  0,    2450, "",            100},
    {"LblHTTPACKScript",      "EditHTTPACKScript",      0,    7397, "",            100},
    {"LblHTTPConfigScript",   "EditHTTPConfigScript",   0,    126,  "",            100},
    {"LblHTTPFirmwareScript", "EditHTTPFirmwareScript", 0,    7384, "",            100},
    {"LblHTTPExtDataScript",  "EditHTTPExtDataScript",  0,    0,    "",            180},
};
// clang-format on

// A server's address and port edits (the address shown by the table), the
// port's field and its default: SecurePort for the server type SecureType.
struct TAddressRow
{
    const char* Adr;
    const char* Port;
    // Pointers to members, so ShowMore and TakeMore can read and write each server's host and port
    // fields in one loop over AddressRows.
    QByteArray TSystemIPSFields::*Host;
    int32_t TSystemIPSFields::*PortNr;
    int DefaultPort;
    // TakeMore uses SecurePort when ServerType equals SecureType and DefaultPort otherwise; the
    // SMTP, POP3 and socket rows keep -1 and 0.
    int SecureType = -1;
    int SecurePort = 0;
};
using S = TSystemIPSFields;
// clang-format off
const TAddressRow AddressRows[] = {
    {"EditFTPServerAdr",  "EditFTPServerPort",  &S::FTPServerAdr,  &S::FTPServerPort,  21,   IPServerFTPS,  990},
    {"EditSMTPServerAdr", "EditSMTPServerPort", &S::SMTPServerAdr, &S::SMTPServerPort, 25},
    {"EditPOP3ServerAdr", "EditPOP3ServerPort", &S::POP3ServerAdr, &S::POP3ServerPort, 110},
    {"EditSocketIPAdr",   "EditSocketIPPort",   &S::SocketIPAdr,   &S::SocketIPPort,   0},
    {"EditMQTTServerAdr", "EditMQTTServerPort", &S::MQTTServerAdr, &S::MQTTServerPort, 1883, IPServerMQTTS, 8883},
};
// clang-format on

// Server address and port in one row; the port edit is returned.
QLineEdit* addressRow(QWidget* parent, const char* lblName, const QString& caption, int y,
                      const TAddressRow& r, int adrMax = 62)
{
    // Label and address edit from MakeEditRow; the port edit sits at x 465, 55 wide, and takes at
    // most 5 characters, enough for 65535.
    MakeEditRow(parent, lblName, 0, caption, y, r.Adr, adrMax, 160);
    // Returned so callers that later run switchPort on it can keep the pointer.
    return MakeLineEdit(parent, r.Port, 465, y, 55, 5);
}

// The hourglass for as long as a request runs.
struct BusyCursor
{
    // Qt stacks override cursors: each constructor pushes one and the destructor pops it, so a
    // request that returns early still restores the cursor.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so each set is matched by exactly one restore.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// "Alarm script" and its kin.
QString script(int kindTextId)
{
    // Puts the kind's language text into the pattern of text 7396.
    return LangTextSubst1(7396, LangText(kindTextId));
}

QString addressPortCaption()
{
    return LangText(6850) + " / " + LangText(5053);
}

} // namespace

// Registers the page under its class name with its factory.
const TFrameClassInfo FrameSysIPSClass = {"TFrameSysIPS", &createFrameSysIPS};

TFrameSysIPS::TFrameSysIPS(QWidget* owner)
    : TIPTabPage(owner, "FrameSysIPS", "GrpBoxSysIPS", "PageControlSysIPS", 560, 360)
{
    // General
    TabSheetIPSGeneral = MakeTabSheet(Tabs, "TabSheetIPSGeneral", 362, LangText(362));
    QWidget* g = TabSheetIPSGeneral;
    CmbBoxServerType = MakeComboRow(g, "LblServerType", 564, "Type", 10, "CmbBoxServerType", 120, {}, 160);
    // CmbBoxServerTypeChange and TabHelpCtx test combo indices 0..7 directly, and
    // ShowMore/TakeMore map them through IPServerComboIndexOfType/IPServerTypeOfComboIndex, so the
    // order of IPServerTypeItems matters.
    for (const char* item : IPServerTypeItems)
        CmbBoxServerType->addItem(QString::fromLatin1(item));
    EditIPSName = MakeEditRow(g, "LblIPSName", 177, "Name", 40, "EditIPSName", 40, 160);
    SpinEditIPSIndexNr = MakeSpinRow(g, "LblIPSIndexNr", 2031, "Index", 70, "SpinEditIPSIndexNr", 1, 8, 160);
    SetSteppedOnly(SpinEditIPSIndexNr);
    // The retries row is created but hidden together with its caption.
    SetShownWithCaptions(
        {MakeSpinRow(g, "LblServerRetries", 6874, "Retries", 100, "SpinEditServerRetries", 0, 3, 160)},
        false);

    // HTTP(S)
    TabSheetIPSHTTP = AddPageTab(Tabs, "TabSheetIPSHTTP", QStringLiteral("HTTP"));
    QWidget* h = TabSheetIPSHTTP;
    MakeLangLabel(h, "LblHTTPServerAdr", 10, 12, 145, 0, addressPortCaption());
    LblHTTPScheme = MakeLangLabel(h, "LblHTTPScheme", 160, 12, 50, 0, "http://");
    EditHTTPServerAdr = MakeLineEdit(h, "EditHTTPServerAdr", 210, 10, 250, 62);
    EditHTTPServerPort = MakeLineEdit(h, "EditHTTPServerPort", 465, 10, 55, 5);
    ChkBoxHTTPBasicAuthentication =
        MakeLangCheckBox(h, "ChkBoxHTTPBasicAuthentication", 10, 40, 300, 6824, "Basic Authentication");
    MakeLangLabel(h, "LblHTTPUsername", 30, 67, 125, 6728, "User name");
    EditHTTPUsername = MakeLineEdit(h, "EditHTTPUsername", 160, 65, 300, 64);
    MakeLangLabel(h, "LblHTTPPassword", 30, 92, 125, 804, "Password");
    EditHTTPPassword = MakeLineEdit(h, "EditHTTPPassword", 160, 90, 300, 50);
    SpinEditHTTPTimeout =
        MakeSpinRow(h, "LblHTTPTimeout", 5078, "Timeout  (sec.)", 120, "SpinEditHTTPTimeout", 5, 299, 160);
    // Shown only for HTTPS; for every other type CmbBoxServerTypeChange hides it and resets it to
    // index 1 ("TLS 1.0").
    CmbBoxHTTPSSLTLSMode = MakeComboRow(h, "LblHTTPSSLTLSMode", 0, "SSL / TLS", 150, "CmbBoxHTTPSSLTLSMode",
                                        120, {"SSL", "TLS 1.0", "TLS 1.1", "TLS 1.2"}, 160);
    // Created but hidden; these controls still exist under their names on the page.
    MakeDropDown(h, "CmbBoxHTTPMode", 160, 180, 120, {"GET", "POST"})->hide();
    MakeLangCheckBox(h, "ChkBoxHTTPIsProxySSL", 10, 210, 200, 0, "Proxy SSL")->hide();
    MakeLangCheckBox(h, "ChkBoxHTTPPostWithURLParams", 10, 235, 250, 7365, "POST with URL parameters")
        ->hide();

    // HTTP(S) scripts
    TabSheetIPSHTTPScript = AddPageTab(Tabs, "TabSheetIPSHTTPScript", "HTTP " + LangText(695));
    QWidget* s = TabSheetIPSHTTPScript;
    // Rows are 25 px apart (label at y 12+25i, edit at y 10+25i), so the seventh row ends near y
    // 170, above the checkbox at 190.
    for (int i = 0; i < int(std::size(ScriptRows)); ++i) {
        const TScriptRow& r = ScriptRows[i];
        MakeLangLabel(s, r.Lbl, 10, 12 + 25 * i, 145, r.TextId,
                      r.KindTextId ? script(r.KindTextId) : r.Caption);
        MakeLineEdit(s, r.Edit, 160, 10 + 25 * i, 360, r.Max);
    }
    // Only these three script edits are kept as members, because the data-management handlers read
    // and fill them; the others are reached by name.
    EditHTTPDataScript = FindControl<QLineEdit>(s, "EditHTTPDataScript");
    EditHTTPAlarmScript = FindControl<QLineEdit>(s, "EditHTTPAlarmScript");
    EditHTTPCommandScript = FindControl<QLineEdit>(s, "EditHTTPCommandScript");
    // The caption is left empty here and composed after translation.
    ChkBoxHTTPJx3net = MakeLangCheckBox(s, "ChkBoxHTTPJx3net", 10, 190, 400, 0, "");
    // These boxes reuse the y positions of the first script rows; ChkBoxHTTPJx3netClick shows
    // either the script rows or these boxes, never both.
    ChkBoxHTTPJx3netData = MakeLangCheckBox(s, "ChkBoxHTTPJx3netData", 30, 15, 150, 6836, "Data");
    ChkBoxHTTPJx3netAlarms = MakeLangCheckBox(s, "ChkBoxHTTPJx3netAlarms", 30, 40, 150, 7344, "Alarms");
    ChkBoxHTTPJx3netCommands = MakeLangCheckBox(s, "ChkBoxHTTPJx3netCommands", 30, 65, 150, 7350, "Commands");
    LblHTTPJx3netWorkspaceSel = MakeLangLabel(s, "LblHTTPJx3netWorkspaceSel", 10, 102, 145, 0, "");
    CmbBoxHTTPJx3netWorkspaceSel =
        MakeDropDown(s, "CmbBoxHTTPJx3netWorkspaceSel", 160, 100, 100, {"  ---", "Number", " ID"});
    LblHTTPJx3netWorkspace = MakeLangLabel(s, "LblHTTPJx3netWorkspace", 10, 132, 145, 0, "");
    // The spin and the UID edit share one position; CmbBoxHTTPJx3netWorkspaceSelChange shows the
    // spin only for selector 1 and the edit only for selector 2.
    SpinEditHTTPJx3netWorkspace = MakeRangeSpin(s, "SpinEditHTTPJx3netWorkspace", 160, 130, 1, 99);
    EditHTTPJx3netUid = MakeLineEdit(s, "EditHTTPJx3netUid", 160, 130, 250, 30);
    ButHTTPJx3netWorkspaceCheck =
        MakeControl<QPushButton>(s, "ButHTTPJx3netWorkspaceCheck", 160, 160, 250, 25);

    // FTP(S)
    TabSheetIPSFTP = AddPageTab(Tabs, "TabSheetIPSFTP", QStringLiteral("FTP"));
    QWidget* f = TabSheetIPSFTP;
    // The constructor picks rows of AddressRows by position (0 FTP, 1 SMTP, 2 POP3, 3 socket, 4
    // MQTT); reordering the table would put edits on the wrong tabs.
    EditFTPServerPort = addressRow(f, "LblFTPServerAdr", addressPortCaption(), 10, AddressRows[0]);
    MakeEditRow(f, "LblFTPUserName", 6728, "User name", 40, "EditFTPUserName", 64, 160);
    EditFTPPassword = MakeEditRow(f, "LblFTPPassword", 804, "Password", 65, "EditFTPPassword", 50, 160);
    ChkBoxFTPActive = MakeLangCheckBox(f, "ChkBoxFTPActive", 10, 95, 200, 7343, "Active FTP");
    MakeSpinRow(f, "LblFTPTimeout", 5078, "Timeout  (sec.)", 120, "SpinEditFTPTimeout", 5, 60, 160);
    // FTPS is chosen through the server type instead (index 7 in CmbBoxServerTypeChange).
    MakeLangCheckBox(f, "ChkBoxFTPSecure", 10, 150, 250, 0, "FTPS  (FTP over SSL/TLS)")->hide();

    TabSheetIPSFTPPath = AddPageTab(Tabs, "TabSheetIPSFTPPath", QStringLiteral("FTP Path"));
    QWidget* fp = TabSheetIPSFTPPath;
    MakeEditRow(fp, "LblFTPDataPath", 6829, "Data path", 10, "EditFTPDataPath", 70, 160, 360);
    // Only the data path is offered.
    const char* const hiddenPaths[] = {"EditFTPAlarmPath", "EditFTPCommandPath", "EditFTPACKPath",
                                       "EditFTPConfigPath", "EditFTPFirmwarePath"};
    // The count 5 must match the length of hiddenPaths.
    for (int i = 0; i < 5; ++i)
        MakeLineEdit(fp, hiddenPaths[i], 160, 35 + 25 * i, 360, 70)->hide();

    // SMTP
    TabSheetIPSSMTP = AddPageTab(Tabs, "TabSheetIPSSMTP", QStringLiteral("SMTP"));
    QWidget* m = TabSheetIPSSMTP;
    addressRow(m, "LblSMTPServerAdr", "SMTP " + addressPortCaption(), 10, AddressRows[1]);
    // The POP3 address allows 50 characters instead of the default 62.
    addressRow(m, "LblPOP3ServerAdr", "POP3 " + addressPortCaption(), 35, AddressRows[2], 50);
    MakeEditRow(m, "LblSMTPUserName", 6728, "User name", 60, "EditSMTPUserName", 64, 160);
    EditSMTPPassword = MakeEditRow(m, "LblSMTPPassword", 804, "Password", 85, "EditSMTPPassword", 50, 160);
    MakeEditRow(m, "LblSMTPDomainName", 6735, "Domain name", 110, "EditSMTPDomainName", 50, 160);
    MakeEditRow(m, "LblSMTPSenderName", 6736, "Sender name", 135, "EditSMTPSenderName", 20, 160);
    MakeEditRow(m, "LblSMTPSenderAdrEmail", 7377, "Sender address (e-mail)", 160, "EditSMTPSenderAdrEmail",
                50, 160);
    MakeComboRow(m, "LblSMTPAuthentication", 7363, "Needs authentication", 185, "CmbBoxSMTPAuthentication",
                 120, {" ---", "Standard", "SSL 3.0", "TLS 1.0", "TLS 1.1", "TLS 1.2"}, 160);
    MakeLangCheckBox(m, "ChkBoxSMTPafterPOP", 10, 215, 200, 7374, "SMTP after POP");
    // Range 1..2 and disabled, so the value can't be changed here.
    MakeSpinRow(m, "LblSMTPMaxMessageSize", 7361, "Max. message size [MByte]", 240,
                "SpinEditSMTPMaxMessageSize", 1, 2, 160)
        ->setEnabled(false);

    // Socket
    TabSheetIPSSocket = AddPageTab(Tabs, "TabSheetIPSSocket", QStringLiteral("Socket"));
    QWidget* k = TabSheetIPSSocket;
    addressRow(k, "LblSocketIPAdr", addressPortCaption(), 10, AddressRows[3]);
    MakeComboRow(k, "LblSocketProtocol", 439, "Protocol type", 40, "CmbBoxSocketProtocol", 120, {"TCP"}, 160);
    MakeSpinRow(k, "LblSocketTimeout", 5078, "Timeout  (sec.)", 70, "SpinEditSocketTimeout", 5, 60, 160);

    // MQTT(S)
    TabSheetIPSMQTT = AddPageTab(Tabs, "TabSheetIPSMQTT", QStringLiteral("MQTT"));
    QWidget* q = TabSheetIPSMQTT;
    EditMQTTServerPort =
        addressRow(q, "LblMQTTServerAdr", "MQTT(S) " + addressPortCaption(), 10, AddressRows[4]);
    MakeEditRow(q, "LblMQTTClientID", 7349, "Client ID", 35, "EditMQTTClientID", 70, 160);
    MakeEditRow(q, "LblMQTTTopicData", 0, "Topic " + LangText(6836), 60, "EditMQTTTopicData", 70, 160);
    MakeEditRow(q, "LblMQTTTopicCmd", 0, "Topic " + LangText(2450), 85, "EditMQTTTopicCmd", 70, 160);
    // The caption depends on LanguageOffset: 0 and 20000 share one spelling, 30000 has its own,
    // any other offset gets the third.
    const QString sas = LanguageOffset == 0 || LanguageOffset == 20000 ? QStringLiteral("SAS Ressource")
                        : LanguageOffset == 30000                      ? QStringLiteral("SAS Recurso")
                                                                       : QStringLiteral("SAS resource");
    MakeEditRow(q, "LblMQTTSASresource", 0, sas, 110, "EditMQTTSASresource", 100, 160, 360);
    // Hidden; TakeMore computes MQTTSASexpiration itself from the MQTT timeout.
    MakeLineEdit(q, "EditMQTTSASexpiration", 160, 135, 300, 70)->hide();
    ChkBoxMQTTBasicAuthentication =
        MakeLangCheckBox(q, "ChkBoxMQTTBasicAuthentication", 10, 137, 300, 6824, "Basic Authentication");
    // Hidden, yet ShowMore still runs its handler, so the user name and key edits are enabled from
    // the box's stored state.
    ChkBoxMQTTBasicAuthentication->hide();
    EditMQTTUsername = MakeEditRow(q, "LblMQTTUsername", 6728, "User name", 160, "EditMQTTUsername", 64, 160);
    EditMQTTPrivateKey =
        MakeEditRow(q, "LblMQTTPrivateKey", 7369, "Private key", 185, "EditMQTTPrivateKey", 50, 160);
    EditMQTTPrivateKey->setEchoMode(QLineEdit::Password);
    LblMQTTTimeout = MakeLangLabel(q, "LblMQTTTimeout", 10, 212, 145, 5078, "Timeout  (sec.)");
    // The spin has no member; the label is kept in LblMQTTTimeout so ShowMore can append the SAS
    // expiration in service mode.
    MakeRangeSpin(q, "SpinEditMQTTTimeout", 160, 210, 5, 299);
    CmbBoxMQTTSTLSMode =
        MakeComboRow(q, "LblMQTTSTLSMode", 0, "SSL / TLS", 240, "CmbBoxMQTTSTLSMode", 120, {"TLS 1.2"}, 160);
    // One item and disabled; ShowMore always selects index 0.
    CmbBoxMQTTSTLSMode->setEnabled(false);

    // The labels below were built with text id 0 and empty or partial captions; their full texts
    // are written after the form is translated.
    LangTranslateForm(this);
    // Captions made of several texts.
    FindControl<QLabel>(s, "LblHTTPExtDataScript")->setText(LangText(6830) + "  " + LangText(6606));
    ChkBoxHTTPJx3net->setText("ZAV Solvyn 3 net " + LangText(6806));
    LblHTTPJx3netWorkspaceSel->setText("Solvyn 3  " + LangText(129));

    MaskPasswordsOnEntry(this, {EditHTTPPassword, EditFTPPassword, EditSMTPPassword});

    // Fitted once all tabs exist; the General tab is then the one shown first.
    FitIPPage(this, GrpBox);
    Tabs->setCurrentWidget(TabSheetIPSGeneral);

    // The main window connects the page protocol when it shows the page.
    connect(CmbBoxServerType, &QComboBox::activated, this,
            [this] { CmbBoxServerTypeChange(CmbBoxServerType); });
    // toggled also fires on setChecked, so the enable states follow when ShowMore loads the boxes.
    connect(ChkBoxHTTPBasicAuthentication, &QCheckBox::toggled, this,
            [this] { ChkBoxHTTPBasicAuthenticationClick(); });
    connect(ChkBoxMQTTBasicAuthentication, &QCheckBox::toggled, this,
            [this] { ChkBoxMQTTBasicAuthenticationClick(); });
    // The spin range 1..8 matches the count 8 passed here.
    ConnectIPIndexRule(this, SpinEditIPSIndexNr, IPServerIndexNrs, 8);
    // The data-management boxes use clicked, which setChecked does not emit, so the handlers that
    // check each other's boxes don't call one another back; code that sets them calls the handlers
    // itself.
    connect(ChkBoxHTTPJx3net, &QCheckBox::clicked, this, [this] { ChkBoxHTTPJx3netClick(ChkBoxHTTPJx3net); });
    connect(ChkBoxHTTPJx3netData, &QCheckBox::clicked, this, [this] { ChkBoxHTTPJx3netDataClick(); });
    connect(ChkBoxHTTPJx3netAlarms, &QCheckBox::clicked, this, [this] { ChkBoxHTTPJx3netAlarmsClick(); });
    connect(ChkBoxHTTPJx3netCommands, &QCheckBox::clicked, this, [this] { ChkBoxHTTPJx3netCommandsClick(); });
    // Both the selector and the UID text update the controls, because the check button for
    // selector 2 needs a non-blank UID.
    connect(CmbBoxHTTPJx3netWorkspaceSel, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxHTTPJx3netWorkspaceSelChange(); });
    connect(EditHTTPJx3netUid, &QLineEdit::textChanged, this,
            [this] { CmbBoxHTTPJx3netWorkspaceSelChange(); });
    connect(ButHTTPJx3netWorkspaceCheck, &QPushButton::clicked, this, [this] { WorkspaceUidCheck(); });
    // The help context follows the tab being shown.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { PageSetHelpCtx(TabHelpCtx()); });
}

void TFrameSysIPS::CmbBoxServerTypeChange(QObject*)
{
    // Indices used here: 0 HTTP, 3 HTTPS, 1 FTP, 7 FTPS, 2 SMTP, 4 socket, 5 MQTT, 6 MQTTS.
    const int idx = CmbBoxServerType->currentIndex();
    QTabWidget* tabs = Tabs;
    const int httpTab = tabs->indexOf(TabSheetIPSHTTP);
    const int scriptTab = tabs->indexOf(TabSheetIPSHTTPScript);
    const bool http = idx == 0 || idx == 3;
    tabs->setTabVisible(httpTab, http);
    tabs->setTabVisible(scriptTab, http);
    const bool https = idx == 3;
    tabs->setTabText(httpTab, https ? "HTTPS" : "HTTP");
    tabs->setTabText(scriptTab, (https ? "HTTPS " : "HTTP ") + LangText(695));
    LblHTTPScheme->setText(https ? "https://" : "http://");
    SetShownWithCaptions({CmbBoxHTTPSSLTLSMode}, https);
    if (https) {
        switchPort(EditHTTPServerPort, 80, 443);
    } else {
        CmbBoxHTTPSSLTLSMode->setCurrentIndex(1);
        switchPort(EditHTTPServerPort, 443, 80);
    }

    const int ftpTab = tabs->indexOf(TabSheetIPSFTP);
    const int pathTab = tabs->indexOf(TabSheetIPSFTPPath);
    const bool ftps = idx == 7;
    tabs->setTabVisible(ftpTab, idx == 1 || ftps);
    tabs->setTabVisible(pathTab, idx == 1 || ftps);
    tabs->setTabText(ftpTab, ftps ? "FTPS" : "FTP");
    tabs->setTabText(pathTab, ftps ? "FTPS Path" : "FTP Path");
    // The ports of hidden tabs are normalised too: for any non-FTPS type a port of "990" or blank
    // becomes "21".
    if (ftps) {
        // The logger's FTPS runs passive only.
        ChkBoxFTPActive->setChecked(false);
        // Disabled so it can't be checked again while FTPS is chosen.
        ChkBoxFTPActive->setEnabled(false);
        switchPort(EditFTPServerPort, 21, 990);
    } else {
        ChkBoxFTPActive->setEnabled(true);
        switchPort(EditFTPServerPort, 990, 21);
    }

    // SMTP and socket have no secure variant, so their titles never change.
    SetTabShown(TabSheetIPSSMTP, idx == 2);
    SetTabShown(TabSheetIPSSocket, idx == 4);
    const int mqttTab = tabs->indexOf(TabSheetIPSMQTT);
    const bool mqtts = idx == 6;
    tabs->setTabVisible(mqttTab, idx == 5 || mqtts);
    tabs->setTabText(mqttTab, mqtts ? "MQTTS" : "MQTT");
    SetShownWithCaptions({CmbBoxMQTTSTLSMode}, mqtts);
    if (mqtts)
        switchPort(EditMQTTServerPort, 1883, 8883);
    else
        switchPort(EditMQTTServerPort, 8883, 1883);
    // Refreshed because the current tab may just have been hidden.
    PageSetHelpCtx(TabHelpCtx());
}

void TFrameSysIPS::ChkBoxHTTPBasicAuthenticationClick()
{
    // User name and password, with their captions, are usable only while basic authentication is
    // checked.
    SetEnabledWithCaptions({EditHTTPUsername, EditHTTPPassword}, ChkBoxHTTPBasicAuthentication->isChecked());
}

void TFrameSysIPS::ChkBoxMQTTBasicAuthenticationClick()
{
    SetEnabledWithCaptions({EditMQTTUsername, EditMQTTPrivateKey},
                           ChkBoxMQTTBasicAuthentication->isChecked());
}

void TFrameSysIPS::ChkBoxHTTPJx3netClick(QObject*)
{
    // On: the seven script rows give way to the three kind boxes, each box checked when its script
    // already has text.
    const bool on = ChkBoxHTTPJx3net->isChecked();
    for (const TScriptRow& r : ScriptRows)
        SetShown({FindControl<QWidget>(this, r.Lbl), FindControl<QWidget>(this, r.Edit)}, !on);
    SetShown({ChkBoxHTTPJx3netData, ChkBoxHTTPJx3netAlarms, ChkBoxHTTPJx3netCommands,
              LblHTTPJx3netWorkspaceSel, CmbBoxHTTPJx3netWorkspaceSel},
             on);
    if (on) {
        ChkBoxHTTPJx3netData->setChecked(!TrimBytes(EditBytes(EditHTTPDataScript)).isEmpty());
        ChkBoxHTTPJx3netAlarms->setChecked(!TrimBytes(EditBytes(EditHTTPAlarmScript)).isEmpty());
        ChkBoxHTTPJx3netCommands->setChecked(!TrimBytes(EditBytes(EditHTTPCommandScript)).isEmpty());
        // With all three scripts blank, all boxes are checked and the handlers run by hand
        // (setChecked emits no clicked), filling each blank script with Jx3netScript.
        if (!ChkBoxHTTPJx3netData->isChecked() && !ChkBoxHTTPJx3netAlarms->isChecked() &&
            !ChkBoxHTTPJx3netCommands->isChecked()) {
            for (QCheckBox* c : {ChkBoxHTTPJx3netData, ChkBoxHTTPJx3netAlarms, ChkBoxHTTPJx3netCommands})
                c->setChecked(true);
            ChkBoxHTTPJx3netDataClick();
            ChkBoxHTTPJx3netAlarmsClick();
            ChkBoxHTTPJx3netCommandsClick();
        }
    }
    // Runs in both states so the workspace controls hide when the mode is off.
    CmbBoxHTTPJx3netWorkspaceSelChange();
}

namespace {

// A script box of the data-management mode: checked fills a blank edit,
// unchecked empties it.
void jx3netScriptBox(QCheckBox* box, QLineEdit* edit)
{
    // Only a blank edit is filled, so script text already present is kept when the box is checked.
    if (box->isChecked()) {
        if (TrimBytes(EditBytes(edit)).isEmpty())
            SetEditBytes(edit, Jx3netScript);
    } else {
        edit->clear();
    }
}

} // namespace

void TFrameSysIPS::ChkBoxHTTPJx3netDataClick()
{
    jx3netScriptBox(ChkBoxHTTPJx3netData, EditHTTPDataScript);
    // Data and commands are never both off.
    if (!ChkBoxHTTPJx3netData->isChecked() && !ChkBoxHTTPJx3netCommands->isChecked()) {
        ChkBoxHTTPJx3netCommands->setChecked(true);
        jx3netScriptBox(ChkBoxHTTPJx3netCommands, EditHTTPCommandScript);
    }
}

void TFrameSysIPS::ChkBoxHTTPJx3netAlarmsClick()
{
    jx3netScriptBox(ChkBoxHTTPJx3netAlarms, EditHTTPAlarmScript);
}

void TFrameSysIPS::ChkBoxHTTPJx3netCommandsClick()
{
    jx3netScriptBox(ChkBoxHTTPJx3netCommands, EditHTTPCommandScript);
    // Same rule as the data handler, seen from the commands box.
    if (!ChkBoxHTTPJx3netCommands->isChecked() && !ChkBoxHTTPJx3netData->isChecked()) {
        ChkBoxHTTPJx3netData->setChecked(true);
        jx3netScriptBox(ChkBoxHTTPJx3netData, EditHTTPDataScript);
    }
}

void TFrameSysIPS::CmbBoxHTTPJx3netWorkspaceSelChange()
{
    const bool on = ChkBoxHTTPJx3net->isChecked();
    const int sel = CmbBoxHTTPJx3netWorkspaceSel->currentIndex();
    // Selector 2 reads " ID", any other selector " Index"; the button repeats the label text.
    LblHTTPJx3netWorkspace->setText(LangText(129) + (sel == 2 ? " ID" : " Index"));
    ButHTTPJx3netWorkspaceCheck->setText(LangText(828) + "  " + LblHTTPJx3netWorkspace->text());
    // Selector 0 ("  ---") hides label, spin, UID edit and button; 1 shows label, spin and button;
    // 2 shows label and UID edit, and the button only once the UID is non-blank.
    LblHTTPJx3netWorkspace->setVisible(on && sel > 0);
    SpinEditHTTPJx3netWorkspace->setVisible(on && sel == 1);
    EditHTTPJx3netUid->setVisible(on && sel == 2);
    ButHTTPJx3netWorkspaceCheck->setVisible(
        on && (sel == 1 || (sel == 2 && !EditHTTPJx3netUid->text().trimmed().isEmpty())));
}

int TFrameSysIPS::TabHelpCtx() const
{
    const bool https = CmbBoxServerType->currentIndex() == 3;
    const QWidget* t = Tabs->currentWidget();
    // HTTP and script tabs have separate contexts for HTTPS; the MQTT and General tabs fall
    // through to 231.
    if (t == TabSheetIPSHTTP)
        return https ? 262 : 232;
    if (t == TabSheetIPSHTTPScript)
        return https ? 263 : 233;
    if (t == TabSheetIPSFTP)
        return 234;
    if (t == TabSheetIPSFTPPath)
        return 235;
    if (t == TabSheetIPSSMTP)
        return 238;
    if (t == TabSheetIPSSocket)
        return 264;
    return 231;
}

// ---- the workspace check ----

TFrameSysIPS::Target TFrameSysIPS::CheckTarget()
{
    Target t;
    t.Https = CmbBoxServerType->currentIndex() == 3;
    t.Host = CleanServerAdr(EditBytes(EditHTTPServerAdr));
    // The default port follows the scheme: 443 for HTTPS, 80 otherwise.
    t.Port = portOf(EditHTTPServerPort, t.Https ? 443 : 80);
    return t;
}

QByteArray TFrameSysIPS::CheckPrefix(const Target& t) const
{
    // Example: host srv on port 8080 gives "\"srv:8080\" " followed by the selector label's text.
    return "\"" + t.Host + ":" + QByteArray::number(t.Port) + "\" " +
           ToAnsi(LblHTTPJx3netWorkspaceSel->text());
}

void TFrameSysIPS::WorkspaceUidRequest(const QByteArray& Action, QByteArray& ErrorText, QByteArray& Answer)
{
    ErrorText.clear();
    Answer.clear();
    const Target t = CheckTarget();
    QByteArray user, password;
    // Credentials are read only while basic authentication is checked.
    if (ChkBoxHTTPBasicAuthentication->isChecked()) {
        user = TrimBytes(EditBytes(EditHTTPUsername));
        password = TrimBytes(EditBytes(EditHTTPPassword));
    }
    const BusyCursor busy;
    // Built from its parts, so the host text cannot reach the path or query.
    QUrl url;
    url.setScheme(t.Https ? "https" : "http");
    // StrictMode makes an invalid host leave the URL invalid or its host empty, which the check
    // below catches.
    url.setHost(QString::fromLatin1(t.Host), QUrl::StrictMode);
    url.setPort(t.Port);
    url.setPath("/zavml.htm");
    url.setQuery("action=" + QString::fromLatin1(Action), QUrl::StrictMode);
    // The check comes after building, so an empty host and a host rejected by QUrl both end with
    // the same error text and no request.
    if (t.Host.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        ErrorText = "Invalid server address: " + t.Host;
        return;
    }
    THttpClient client(t.Https);
    client.ContentType = "appplication/xml";
    // Basic authentication is set only when both user and password are non-blank.
    if (!user.isEmpty() && !password.isEmpty())
        client.SetBasicAuth(user, password);
    // The spin gives seconds, e.g. 30 becomes 30000 ms.
    client.SocketTimeoutMs = SpinEditHTTPTimeout->value() * 1000;
    if (t.Https)
        client.OnCertificate = [&t](const QSslCertificate& certificate, const QList<QSslError>&) {
            return TrustPeerCertificate(t.Host + ":" + QByteArray::number(t.Port), certificate,
                                        QStringLiteral("server"));
        };
    const THttpResult result = client.Get(url);
    // Status 0 means no HTTP answer came back, so the transport error is used; any status but 200
    // gives the response-code text.
    if (result.Status == 0) {
        ErrorText = ToAnsi(result.Error);
    } else if (result.Status != 200) {
        ErrorText = "HTTP Response Code: " + QByteArray::number(result.Status);
    }
    // Example: status 403 gives "HTTP Response Code: 403 Access forbidden".
    if (ErrorText.contains("403"))
        ErrorText += " Access forbidden";
    // The body is returned even when an error text was set; WorkspaceUidCheck reads both.
    Answer = result.Body;
}

void TFrameSysIPS::WorkspaceUidCheck()
{
    const int sel = CmbBoxHTTPJx3netWorkspaceSel->currentIndex();
    // Only selectors 1 (number) and 2 (ID) have a check.
    if (sel != 1 && sel != 2)
        return;
    QByteArray errorText, answer;
    if (sel == 1) {
        const QByteArray index = QByteArray::number(SpinEditHTTPJx3netWorkspace->value());
        WorkspaceUidRequest("haswsuid&ws=" + index + "&checkmode=logger", errorText, answer);
        const QByteArray prefix = CheckPrefix(CheckTarget());
        // For the number check "NO" is the informational answer; "YES" and "UNUSED" are shown as
        // errors with their own language texts.
        if (answer == "NO") {
            MessageDlgLang(FromAnsi(prefix + " " + index + "  ") + LangText(6537), mtInformation, mbOK, 0);
            return;
        }
        QString msg;
        if (answer == "YES")
            msg = LangText(2626);
        else if (answer == "UNUSED")
            msg = LangText(2627);
        else if (!errorText.isEmpty())
            msg = FromAnsi(errorText);
        else
            msg = FromAnsi("Unknown error! (" + answer + ")");
        MessageDlgLang(msg, mtError, mbOK, 0);
        return;
    }
    // The UID is first passed through WorkspaceIdentifier; "OK" is the only informational answer,
    // anything else is an error showing the answer, or the error text when the body is empty.
    const QByteArray uid = WorkspaceIdentifier(EditBytes(EditHTTPJx3netUid));
    WorkspaceUidRequest("checkuid&tocheck=" + uid + "&checkmode=logger", errorText, answer);
    const QString prefix = FromAnsi(CheckPrefix(CheckTarget()) + "  UID=" + uid + "  ");
    if (answer == "OK") {
        MessageDlgLang(prefix + LangText(6537), mtInformation, mbOK, 0);
        return;
    }
    if (answer.isEmpty())
        answer = errorText;
    MessageDlgLang(prefix + LangText(6538) + FromAnsi(" (" + answer + ")"), mtError, mbOK, 0);
}

// ---- the IP server block on this page ----

void TSystemIPSFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPS&>(page);
    // The parameter tables are shown before the page-specific rows below.
    for (TParamTable<TSystemIPSFunc> t : KindParamTables())
        ShowParamTable(&page, *this, t);
    f.GrpBox->setTitle(FromAnsi(" " + TypText + " "));
    ShowIPListRows(*this, f, f.EditIPSName, f.SpinEditIPSIndexNr);
    f.CmbBoxServerType->setCurrentIndex(IPServerComboIndexOfType(ServerType));

    // The page shows the host; the kind gives the scheme.
    if (const qsizetype p = HTTPServerAdr.indexOf("://"); p >= 0)
        HTTPServerAdr = HTTPServerAdr.mid(p + 3);
    SetEditBytes(f.EditHTTPServerAdr, HTTPServerAdr);
    f.EditHTTPServerPort->setText(QString::number(HTTPServerPort));
    // The port edits of all five address rows are set from the block's port fields.
    for (const TAddressRow& r : AddressRows)
        FindControl<QLineEdit>(&page, r.Port)->setText(QString::number(this->*r.PortNr));
    f.CmbBoxMQTTSTLSMode->setCurrentIndex(0);
    // In service mode the timeout label also shows the stored SAS expiration.
    if (ServiceMode)
        f.LblMQTTTimeout->setText(LangText(5078) +
                                  FromAnsi("  (SAS Expiration: " + TrimBytes(MQTTSASexpiration) + ")"));

    const TJx3netWorkspace ws = Jx3netWorkspaceOf(*this);
    f.ChkBoxHTTPJx3net->setChecked(ws.Active);
    if (ws.Active) {
        // Selector 1 loads the workspace number, selector 2 the identifier; other values leave
        // both controls unchanged.
        f.CmbBoxHTTPJx3netWorkspaceSel->setCurrentIndex(ws.Selector);
        if (ws.Selector == 1)
            f.SpinEditHTTPJx3netWorkspace->setValue(ws.Number);
        else if (ws.Selector == 2)
            SetEditBytes(f.EditHTTPJx3netUid, ws.Identifier);
    }
    for (QLineEdit* e : {f.EditHTTPPassword, f.EditFTPPassword, f.EditSMTPPassword})
        EditPasswordMask(e);

    // Type first, since it sets tabs, schemes and ports; the data-management handler runs last
    // because it reads the script edits already filled.
    f.CmbBoxServerTypeChange(nullptr);
    f.ChkBoxHTTPBasicAuthenticationClick();
    f.ChkBoxMQTTBasicAuthenticationClick();
    f.ChkBoxHTTPJx3netClick(nullptr);
}

void TSystemIPSFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPS&>(page);
    for (TParamTable<TSystemIPSFunc> t : KindParamTables())
        TakeParamTable(&page, *this, t);
    TakeIPListRows(*this, f, f.EditIPSName, f.SpinEditIPSIndexNr, IPServerNames, IPServerIndexNrs);
    ServerType = IPServerTypeOfComboIndex(f.CmbBoxServerType->currentIndex());

    QByteArray host = CleanServerAdr(EditBytes(f.EditHTTPServerAdr));
    if (const qsizetype p = host.indexOf("://"); p >= 0)
        host = host.mid(p + 3);
    HTTPServerAdr = (ServerType == IPServerHTTPS ? "https://" : "http://") + host;
    HTTPServerPort = portOf(f.EditHTTPServerPort, ServerType == IPServerHTTPS ? 443 : 80);
    // In the data-management mode the data, alarm and command scripts become the built script only
    // while their boxes are checked (otherwise empty); the other four always get it.
    if (f.ChkBoxHTTPJx3net->isChecked()) {
        const QByteArray suffix =
            Jx3netSuffix(f.CmbBoxHTTPJx3netWorkspaceSel->currentIndex(),
                         f.SpinEditHTTPJx3netWorkspace->value(), EditBytes(f.EditHTTPJx3netUid));
        const QByteArray script = Jx3netScript + suffix;
        HTTPDataScript = f.ChkBoxHTTPJx3netData->isChecked() ? script : QByteArray();
        HTTPAlarmScript = f.ChkBoxHTTPJx3netAlarms->isChecked() ? script : QByteArray();
        HTTPCommandScript = f.ChkBoxHTTPJx3netCommands->isChecked() ? script : QByteArray();
        HTTPACKScript = HTTPConfigScript = HTTPFirmwareScript = HTTPExtDataScript = script;
    }
    // Example: with type FTPS a blank FTP port falls back to 990, with MQTTS a blank MQTT port to
    // 8883.
    for (const TAddressRow& r : AddressRows) {
        this->*r.Host = CleanServerAdr(EditBytes(FindControl<QLineEdit>(&page, r.Adr)));
        this->*r.PortNr = portOf(FindControl<QLineEdit>(&page, r.Port),
                                 ServerType == r.SecureType ? r.SecurePort : r.DefaultPort);
    }
    // The expiration is ten times the MQTT timeout but at least 300: timeout 20 gives "se=300", 60
    // gives "se=600".
    MQTTSASexpiration = "se=" + QByteArray::number(std::max(300, 10 * MQTTTimeout));
}
