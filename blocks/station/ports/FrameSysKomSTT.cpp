// The "Data transmission" tab of the serial-port page: self-timed data by
// SMS, X.31, line, GPRS or LAN adapter, the additional X.31 numbers and the
// check that runs before the tab is left.
#include "blocks/station/ports/FrameSysKom.h"
#include "blocks/station/ports/FrameSysKomHelpers.h"
#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/SysKomLists.h"
#include "blocks/station/shared/SysKomSideFileEdits.h"
#include "blocks/station/shared/SysKomTransmission.h"
#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/CheckParams.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

using namespace syskompage;

namespace {

// Index of "Custom-built" in the GPRS data format list, which is filled as binary (0), binary XL
// (1), Custom-built (2), ZRXP (3) and ZAV Qys (4).
constexpr int GPRSCustomBuilt = 2;
// Typing cap for the memo; a loaded file is cut to CustomCodeMax instead, so loaded code may be
// one character longer than typed code.
constexpr int MemoMaxTyped = 9999;
constexpr int CustomCodeMax = 10000;

// Builds a plain-text memo whose typed length is capped at MemoMaxTyped characters.
QPlainTextEdit* memo(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* m = MakeControl<QPlainTextEdit>(parent, name, x, y, w, h);
    // Typing stops at the limit; a loaded file may bring more.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
        // Only a focused memo is trimmed, so text set by code while the memo has no focus keeps
        // its length; a paste that brings the text to 10050 characters leaves the first 9999.
        if (m->hasFocus() && m->toPlainText().size() > MemoMaxTyped) {
            // The blocker keeps the trimming setPlainText from emitting textChanged, so this
            // lambda does not run again and no other receiver sees the trim.
            const QSignalBlocker block(m);
            m->setPlainText(m->toPlainText().left(MemoMaxTyped));
        }
    });
    return m;
}

// A caption at the tab's left and the GPRS edit beside it, named by the
// field's key ("FTPUserName": "LblSysKomSTTGPRSFTPUserName", "EditSysKomSTTGPRSFTPUserName").
// Passwords are not shown while typed.
QLineEdit* gprsEdit(QWidget* tab, const QByteArray& key, int y, int textId, const char* caption,
                    int maxLength)
{
    // The caption sits 2 px lower than the edit so both line up; both names carry the same key,
    // which the required-field check later uses to pair an edit with its label.
    MakeLangLabel(tab, "LblSysKomSTTGPRS" + key, 10, y + 2, 200, textId, caption);
    QLineEdit* e = MakeLineEdit(tab, "EditSysKomSTTGPRS" + key, 220, y, 300, maxLength);
    // Matches the keys ProvPassword, FTPPassword, FTP2Password, SMTPPassword and HTTPPassword.
    if (key.endsWith("Password"))
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// "No. of diallings / Pause [s]" and its two spin boxes; the general tab has
// a slash between them.
std::pair<QSpinBox*, QSpinBox*> dialRow(QWidget* tab, const QByteArray& prefix, int x, int y,
                                        const QByteArray& suffix = {}, bool slash = false)
{
    // With prefix "SysKomSTTData" and suffix "BU" the label is "LblSysKomSTTDataWahlVersPauseBU",
    // the name the backup dial-number rule matches by its key.
    MakeLangLabel(tab, "Lbl" + prefix + "WahlVersPause" + suffix, x, y + 2, 200, 6065,
                  "No. of diallings  /  Pause [s]");
    QSpinBox* tries = MakeSpinBox(tab, "SpinEdit" + prefix + "Wahlversuche" + suffix, x + 210, y, 1, 99, 3);
    if (slash)
        MakeLangLabel(tab, "Lbl" + prefix + "WahlSlash" + suffix, x + 285, y + 2, 10, 0, "/");
    // The slash label covers x+285 to x+295, so the pause box moves from x+290 to x+300 to make
    // room for it.
    const int pauseX = x + (slash ? 300 : 290);
    // The pair lets callers tie both boxes to members; the general tab drops it and reaches its
    // boxes by name through rowControls.
    return {tries, MakeSpinBox(tab, "SpinEdit" + prefix + "Wahlpause" + suffix, pauseX, y, 1, 999, 5)};
}

// The standard cycle and its five limit levels at the top of a tab ("Data"
// or "GPRS"). The GPRS tab has the start offset beside the standard, the
// data tab numbers its levels instead.
QComboBox* cycleRows(QWidget* tab, const QByteArray& key, const QStringList& cycles, QComboBox* levels[5],
                     QTimeEdit** offset = nullptr)
{
    // Gives "SysKomSTTDataCycle" or "SysKomSTTGPRSCycle", the stem of every control name in these
    // rows.
    const QByteArray name = "SysKomSTT" + key + "Cycle";
    MakeLangLabel(tab, "Lbl" + name, 10, 8, 120, 5564, "Cycle Standard");
    QComboBox* standard = MakeDropDown(tab, "CmbBox" + name, 140, 6, 70, cycles);
    // Only the GPRS tab passes an offset; its time picker sits on the standard row, where the data
    // tab has nothing.
    if (offset) {
        MakeLangLabel(tab, "Lbl" + name + "Offset", 220, 8, 200, 6059, "Transmission start time offset");
        *offset = MakeTimePicker(tab, "DTPicker" + name + "Offset", 430, 6);
    }
    MakeLangLabel(tab, "Lbl" + name + "Limit", 10, 33, 120, 6053, "Cycle Limit");
    // Levels sit 80 px apart: level 3 (i = 2) has its number label at x 300 and its drop-down at x
    // 310.
    for (int i = 0; i < 5; ++i) {
        // The level numbers appear only on the data tab, which passes no offset.
        if (!offset)
            MakeLangLabel(tab, numbered("Lbl" + name + "LimitLvl", i + 1), 140 + 80 * i, 33, 10, 0,
                          QString::number(i + 1));
        // The caller's levels array must have room for five drop-downs; each gets every cycle
        // caption, so a drop-down index is an index into SysKomCycleTable.
        levels[i] =
            MakeDropDown(tab, numbered("CmbBox" + name + "LimitLvl", i + 1), 150 + 80 * i, 31, 68, cycles);
    }
    // Only the standard drop-down is returned; the levels and the offset come back through the out
    // parameters.
    return standard;
}

// The edits of the locally kept FTP and SMTP settings, in the order of GprsLocalKeys.
const char* const FtpLocalFields[] = {"UserName", "Password", "ServerName", "ServerPath", "Port"};
// Combined with the key "SMTP" these give SMTPUserName to SMTPReceiverAddress, the keys of the
// SMTP edits built below.
const char* const SmtpLocalFields[] = {"UserName",   "Password",      "ServerName",     "DomainName",
                                       "SenderName", "SenderAddress", "ReceiverAddress"};

// Whitespace counts as empty: an edit holding "  " is empty.
bool trimmedEmpty(const QLineEdit* e)
{
    return e->text().trimmed().isEmpty();
}

} // namespace

// ---- building ----

void TFrameSysKom::buildSTTTabs()
{
    // The inner tab widget lives on the outer page's TabSTTData sheet.
    PageControlSysKomSTT =
        MakeControl<QTabWidget>(tabSheet(TabSTTData), "PageControlSysKomSTT", 4, 62, 570, 300);
    QTabWidget* p = PageControlSysKomSTT;
    // TSTTTab values are passed to index-based QTabWidget calls, so the tabs must be created in
    // the order those values number them.
    QWidget* g = MakeTabSheet(p, "TabSheetSysKomSTTGeneral", 362, "General");
    QWidget* tc = MakeTabSheet(p, "TabSheetSysKomSTTTimeSlotCtrl", 6055, "Timing control");
    QWidget* x31 = MakeTabSheet(p, "TabSheetSysKomSTTX31AddTrans", 6066, "X.31 transmission");
    // The caption given here is replaced by the binary text plus " CRC" once the language texts
    // are applied.
    QWidget* crc = MakeTabSheet(p, "TabSheetSysKomSTTProtCRC", 0, "ZAV protocol binary CRC");
    QWidget* bu = MakeTabSheet(p, "TabSheetSysKomSTTBackup", 6075, "In Backup Mode");
    QWidget* gg = MakeTabSheet(p, "TabSheetSysKomSTTGPRSGeneral", 362, "General");
    // Recaptioned later as the language text 362 plus " 2".
    QWidget* gg2 = MakeTabSheet(p, "TabSheetSysKomSTTGPRSGeneral2", 0, "General 2");
    QWidget* op = MakeTabSheet(p, "TabSheetSysKomSTTGPRSProvider", 6725, "Operator");
    QWidget* ftp = MakeTabSheet(p, "TabSheetSysKomSTTGPRSFTP", 0, "FTP");
    QWidget* ftp2 = MakeTabSheet(p, "TabSheetSysKomSTTGPRSFTP2", 0, "FTP 2");
    QWidget* smtp = MakeTabSheet(p, "TabSheetSysKomSTTGPRSSMTP", 0, "SMTP");
    QWidget* http = MakeTabSheet(p, "TabSheetSysKomSTTGPRSHTTP", 0, "HTTP");
    QWidget* tcp = MakeTabSheet(p, "TabSheetSysKomSTTGPRSTCPSocket", 0, "TCP Socket");
    QWidget* ts = MakeTabSheet(p, "TabSheetSysKomSTTGPRSTSync", 6742, "Time sync.");
    // The same caption list feeds every cycle drop-down, so an index chosen in any of them maps
    // straight to SysKomCycleTable.
    const QStringList cycles = SysKomTableCaptions(SysKomCycleTable);

    // General (SMS, X.31, line)
    CmbBoxSysKomSTTDataCycle = cycleRows(g, "Data", cycles, CmbBoxSysKomSTTDataCycleLimitLvl);
    MakeLangLabel(g, "LblSysKomSTTDataRufNr", 10, 60, 120, 435, "Dial no.");
    EditSysKomSTTDataRufNr = MakeLineEdit(g, "EditSysKomSTTDataRufNr", 140, 58, 200, 40);
    MakeLangLabel(g, "LblSysKomSTTDataProtTyp", 10, 85, 120, 6723, "Data format");
    // Left empty here; SysKomDataFormatItems fills it in creation step 10.
    CmbBoxSysKomSTTDataProtTyp = MakeDropDown(g, "CmbBoxSysKomSTTDataProtTyp", 140, 83, 200, {});
    // The returned boxes are not kept; the dial-number rule enables and hides them by name.
    dialRow(g, "SysKomSTTData", 10, 108, {}, true);
    // Shares its row with the dial row; the mode rule shows one or the other depending on whether
    // SMS over GSM is chosen.
    MakeLangLabel(g, "LblSysKomSTTDataMaxFolgeSMS", 10, 110, 365, 6061,
                  "Maximum number of additional SMS per transmission");
    // Not kept in a member; the mode rule reaches this box and its label through the
    // "SysKomSTTDataMaxFolgeSMS" key and exempts them when the General tab is disabled.
    MakeSpinBox(g, "SpinEditSysKomSTTDataMaxFolgeSMS", 379, 108, 0, 9, 0);
    MakeLangLabel(g, "LblSysKomSTTDataChanToSend", 10, 140, 200, 6062, "Channel(s) transmitted");
    ChkLstBoxSysKomSTTDataChanToSend =
        MakeControl<QListWidget>(g, "ChkLstBoxSysKomSTTDataChanToSend", 220, 138, 150, 110);
    // Wired later to the list that shares its parent; that parent must hold no other QListWidget
    // directly.
    MakeLangButton(g, "ButSysKomSTTDataChanToSendAll", 380, 138, 100, 6054, "All channels");

    // Timing control; the pre-activation is never shown: the block keeps it.
    MakeLangLabel(tc, "LblSysKomSTTTCtrlSendezeit", 10, 10, 250, 6059, "Transmission start time offset");
    DateTimePickerSysKomSTTTCtrlSendezeit =
        MakeTimePicker(tc, "DateTimePickerSysKomSTTTCtrlSendezeit", 270, 8);
    MakeLangLabel(tc, "LblSysKomSTTTCtrlMode", 10, 35, 250, 6056, "Transmission control");
    // Item 2 ("Start and duration") is the one that reveals the jitter and slot length rows; items
    // 1 and 2 are recaptioned from language texts later, keeping their indices.
    CmbBoxSysKomSTTTCtrlMode =
        MakeDropDown(tc, "CmbBoxSysKomSTTTCtrlMode", 270, 33, 160, {" ---", "Start", "Start and duration"});
    MakeLangLabel(tc, "LblSysKomSTTTCtrlJitter", 10, 60, 250, 6063,
                  "Transmission end security (stop before) [s]");
    MakeSpinBox(tc, "SpinEditSysKomSTTTCtrlJitter", 270, 58, 0, 9, 1);
    MakeLangLabel(tc, "LblSysKomSTTTCtrlSlotLen", 10, 85, 250, 6060, "Transmission time slot length [s]");
    MakeSpinBox(tc, "SpinEditSysKomSTTTCtrlSlotLen", 270, 83, 1, 999, 30);
    // Shown only with the duration mode and on the second port instance.
    ChkBoxSysKomSTTTCtrlOffOutofDuration =
        MakeLangCheckBox(tc, "ChkBoxSysKomSTTTCtrlOffOutofDuration", 10, 110, 400, 6064,
                         "Disable communication if out of time slot");

    // X.31 transmission
    ListBoxSysKomSTTX31AddRufNr =
        MakeControl<QListWidget>(x31, "ListBoxSysKomSTTX31AddRufNr", 10, 8, 150, 200);
    // Enabled while both ports together hold fewer than ten additional numbers.
    ButSysKomSTTX31AddRufNrNeu = MakeLangButton(x31, "ButSysKomSTTX31AddRufNrNeu", 10, 212, 80, 389, "New");
    // Holds the details of the selected additional number and is hidden while the port has none.
    PanelX31AddAdresse = MakeControl<QWidget>(x31, "PanelX31AddAdresse", 170, 0, 390, 220);
    QWidget* xp = PanelX31AddAdresse;
    MakeLangLabel(xp, "LblSysKomSTTX31AddCycle", 0, 10, 200, 5564, "Cycle Standard");
    CmbBoxSysKomSTTX31AddCycle = MakeDropDown(xp, "CmbBoxSysKomSTTX31AddCycle", 210, 8, 70, cycles);
    MakeLangLabel(xp, "LblSysKomSTTX31AddSendezeit", 0, 35, 200, 6059, "Transmission start time offset");
    DateTimePickerSysKomSTTX31AddSendezeit =
        MakeTimePicker(xp, "DateTimePickerSysKomSTTX31AddSendezeit", 210, 33);
    // Prefix "SysKomSTTX31Add" gives "SpinEditSysKomSTTX31AddWahlversuche" and
    // "SpinEditSysKomSTTX31AddWahlpause".
    std::tie(SpinEditSysKomSTTX31AddWahlversuche, SpinEditSysKomSTTX31AddWahlpause) =
        dialRow(xp, "SysKomSTTX31Add", 0, 58);
    MakeLangLabel(xp, "LblSysKomSTTX31AddChanToSend", 0, 85, 200, 6062, "Channel(s) transmitted");
    // Its parent is the panel, the same as the "All channels" button below it, which is how that
    // button's handler finds this list.
    ChkListBoxSysKomSTTX31AddChanToSend =
        MakeControl<QListWidget>(xp, "ChkListBoxSysKomSTTX31AddChanToSend", 210, 83, 150, 100);
    MakeLangButton(xp, "ButSysKomSTTX31AddChanToSendAll", 210, 188, 100, 6054, "All channels");
    // Placed on the tab rather than the panel, so it stays visible while the panel is hidden.
    ChkBoxSysKomSTTBlockInfoX31 = MakeLangCheckBox(x31, "ChkBoxSysKomSTTBlockInfoX31", 10, 240, 400, 6067,
                                                   "Transmit INFO data (Observer, ...)");

    // CRC; container id and X-Modem are never shown: the block keeps them.
    MakeLangLabel(crc, "LblSysKomSTTBlockTimeSyncKorr", 10, 10, 250, 6073,
                  "Time synchronisation correction [s]");
    MakeSpinBox(crc, "SpinEditSysKomSTTBlockTimeSyncKorr", 270, 8, 0, 9, 0);
    // Its click handler enables the timeout and repetition rows only while it is checked.
    ChkBoxSysKomSTTBlockACK =
        MakeLangCheckBox(crc, "ChkBoxSysKomSTTBlockACK", 10, 35, 300, 6069, "Acknowledge transmission");
    MakeLangLabel(crc, "LblSysKomSTTBlockAckTimeout", 30, 60, 230, 6070, "Acknowledge timeout [s]");
    MakeSpinBox(crc, "SpinEditSysKomSTTBlockAckTimeout", 270, 58, 0, 99, 1);
    MakeLangLabel(crc, "LblSysKomSTTBlockRepeats", 30, 85, 230, 6071, "Transmission repetitions");
    MakeSpinBox(crc, "SpinEditSysKomSTTBlockRepeats", 270, 83, 0, 3, 0);
    ChkBoxSysKomSTTBlockInfoCRC = MakeLangCheckBox(crc, "ChkBoxSysKomSTTBlockInfoCRC", 10, 110, 400, 6067,
                                                   "Transmit INFO data (Observer, ...)");
    // Not kept in a member; it is reached by name.
    MakeLangCheckBox(crc, "ChkBoxSysKomSTTBlockRedundant", 10, 135, 400, 6072, "Redundant overlapping data");

    // In Backup Mode; its X-Modem box is never shown.
    MakeLangLabel(bu, "LblSysKomSTTDataRufNrBU", 10, 10, 200, 435, "Dial no.");
    // A blank backup dial number disables the backup dial row through
    // EditSysKomSTTDataRufNrBUChange.
    EditSysKomSTTDataRufNrBU = MakeLineEdit(bu, "EditSysKomSTTDataRufNrBU", 220, 8, 200, 40);
    // The "BU" suffix gives names such as "SpinEditSysKomSTTDataWahlversucheBU", which the backup
    // rule matches; a trailing-anchored key without the suffix does not match them.
    std::tie(SpinEditSysKomSTTDataWahlversucheBU, SpinEditSysKomSTTDataWahlpauseBU) =
        dialRow(bu, "SysKomSTTData", 10, 33, "BU");

    // GPRS General
    CmbBoxSysKomSTTGPRSCycle =
        cycleRows(gg, "GPRS", cycles, CmbBoxSysKomSTTGPRSCycleLimitLvl, &DTPickerSysKomSTTGPRSCycleOffset);
    MakeLangLabel(gg, "LblSysKomSTTGPRSChanToSend", 10, 60, 200, 6062, "Channel(s) transmitted");
    // The only list directly under the GPRS general tab, as the "All channels" handler requires.
    ChkLstBoxSysKomSTTGPRSChanToSend =
        MakeControl<QListWidget>(gg, "ChkLstBoxSysKomSTTGPRSChanToSend", 10, 78, 150, 150);
    MakeLangButton(gg, "ButSysKomSTTGPRSChanToSendAll", 10, 232, 100, 6054, "All channels");
    MakeLangLabel(gg, "LblSysKomSTTGPRSCommTyp", 180, 60, 120, 439, "Protocol type");
    // The item order must follow the Comm enum: FTP 0, SMTP 1, HTTP GET 2, HTTP POST 3, TCP Socket
    // 4.
    CmbBoxSysKomSTTGPRSCommTyp = MakeDropDown(gg, "CmbBoxSysKomSTTGPRSCommTyp", 310, 58, 150,
                                              {"FTP", "SMTP", "HTTP GET", "HTTP POST", "TCP Socket"});
    MakeLangLabel(gg, "LblSysKomSTTGPRSProtTyp", 180, 85, 120, 6723, "Data format");
    // Filled in creation step 10; index GPRSCustomBuilt switches the tab to the custom-code
    // layout.
    CmbBoxSysKomSTTGPRSProtTyp = MakeDropDown(gg, "CmbBoxSysKomSTTGPRSProtTyp", 310, 83, 200, {});
    // Shown only for data formats 0 and 1.
    MakeLangCheckBox(gg, "ChkBoxSysKomSTTGPRSInfodata", 180, 110, 350, 6067,
                     "Transmit INFO data (Observer, ...)");
    // Hidden together with the channel list when the custom-built format is chosen.
    MakeLangCheckBox(gg, "ChkBoxSysKomSTTGPRSDataRedundanz", 180, 135, 350, 6750,
                     "Redundant (overlapping) data transmission");

    // General 2
    connect(MakeLangButton(gg2, "ButSysKomSTTGPRSCustom", 10, 8, 250, 6724, "Load custom-built code file"),
            &QPushButton::clicked, this, [this] { ButSysKomSTTGPRSCustomClick(); });
    // Holds the custom-built code that is checked for emptiness when General 2 is left.
    MemoSysKomSTTGPRSCustom = memo(gg2, "MemoSysKomSTTGPRSCustom", 10, 38, 540, 220);

    // Operator; the DNS servers are never shown: the block keeps them.
    MakeLangLabel(op, "LblSysKomSTTGPRSProvName", 10, 10, 200, 6726, "Operator name");
    // Filled with the operator presets after the handlers are connected; choosing one copies its
    // settings into the edits below.
    CmbBoxSysKomSTTGPRSProvName = MakeDropDown(op, "CmbBoxSysKomSTTGPRSProvName", 220, 8, 250, {});
    // Editable, so a name not among the presets can be typed.
    CmbBoxSysKomSTTGPRSProvName->setEditable(true);
    // The "Prov..." keys are also how the operator preset handler looks these edits up.
    gprsEdit(op, "ProvAccessPointName", 35, 6727, "Access Point Name (APN)", 40);
    gprsEdit(op, "ProvUserName", 60, 6728, "User name", 40);
    gprsEdit(op, "ProvPassword", 85, 5712, "Password", 40);

    // FTP and FTP 2: the same fields for each server.
    for (QWidget* t : {ftp, ftp2}) {
        // Both tabs get identical rows; only the key differs, so every control name carries "FTP"
        // or "FTP2".
        const QByteArray key = t == ftp ? "FTP" : "FTP2";
        // For example, name("ChkBox", "Passiv") on the second tab gives
        // "ChkBoxSysKomSTTGPRSFTP2Passiv", which the load and save handlers look up.
        auto name = [&key](const char* kind, const char* field) {
            return QByteArray(kind) + "SysKomSTTGPRS" + key + field;
        };
        // Gives "EditSysKomSTTGPRSFTPUserName" or "...FTP2UserName", both required by the tab
        // check when their server is in use.
        gprsEdit(t, key + "UserName", 8, 6728, "User name", 40);
        gprsEdit(t, key + "Password", 33, 5712, "Password", 40);
        gprsEdit(t, key + "ServerName", 58, 6731, "Server name", 100);
        gprsEdit(t, key + "ServerPath", 83, 6732, "Server path", 100);
        // The port edit takes at most five characters.
        QLineEdit* port = gprsEdit(t, key + "Port", 108, 5053, "Port", 5);
        (t == ftp ? EditSysKomSTTGPRSFTPPort : EditSysKomSTTGPRSFTP2Port) = port;
        // The tooltip text is fixed and not translated.
        MakeLangCheckBox(t, name("ChkBox", "Passiv"), 10, 133, 200, 6733, "Passive FTP")
            ->setToolTip("Only WAVECOM / GenPro");
        // The local load and save buttons are wired later by their names "ButSysKomSTTGPRSFTPLoad"
        // and so on.
        MakeLangLabel(t, name("Lbl", "Local"), 10, 165, 150, 6734, "Settings locally");
        MakeLangButton(t, name("But", "Load"), 170, 162, 80, 390, "Load");
        MakeLangButton(t, name("But", "Save"), 260, 162, 80, 178, "Save");
    }
    // It lives on the first FTP tab; checking it shows or hides the FTP 2 tab and makes the FTP 2
    // user and server required.
    ChkBoxSysKomSTTGPRSFTP2RedundantSrv = MakeLangCheckBox(ftp, "ChkBoxSysKomSTTGPRSFTP2RedundantSrv", 220,
                                                           133, 250, 6747, "Redundant FTP Server");
    // The redundancy mode is set on the second FTP tab.
    MakeLangLabel(ftp2, "LblSysKomSTTGPRSFTP2RedundantSrv", 220, 135, 150, 6747, "Redundant FTP Server");
    // Both items are recaptioned from language texts later, keeping their order.
    CmbBoxSysKomSTTGPRSFTP2RedundantSrv = MakeDropDown(ftp2, "CmbBoxSysKomSTTGPRSFTP2RedundantSrv", 380, 133,
                                                       160, {"Mirror (always)", "Fail over (backup)"});

    // SMTP
    gprsEdit(smtp, "SMTPUserName", 8, 6728, "User name", 40);
    // Required together with the user name; the check stops after these two when either is blank.
    gprsEdit(smtp, "SMTPPassword", 33, 5712, "Password", 40);
    gprsEdit(smtp, "SMTPServerName", 58, 6731, "Server name", 40);
    // Its label is recaptioned later to include POP3 and carries a tooltip.
    gprsEdit(smtp, "SMTPDomainName", 83, 0, "Domain name", 40);
    gprsEdit(smtp, "SMTPSenderName", 108, 6736, "Sender name", 40);
    // Must contain an '@' to pass the tab check.
    gprsEdit(smtp, "SMTPSenderAddress", 133, 6737, "Sender address", 40);
    gprsEdit(smtp, "SMTPReceiverAddress", 158, 6738, "Receiver address", 40);
    // Its load and save buttons are found by name for the SMTP local group.
    MakeLangLabel(smtp, "LblSysKomSTTGPRSSMTPLocal", 10, 190, 150, 6734, "Settings locally");
    MakeLangButton(smtp, "ButSysKomSTTGPRSSMTPLoad", 170, 187, 80, 390, "Load");
    MakeLangButton(smtp, "ButSysKomSTTGPRSSMTPSave", 260, 187, 80, 178, "Save");

    // HTTP
    MakeLangLabel(http, "LblSysKomSTTGPRSHTTPNote", 10, 8, 500, 6739,
                  "GET last stored value  /  POST time series (ZAV Qys)");
    // The label name follows the gprsEdit pattern, so the required-field check can print it.
    MakeLangLabel(http, "LblSysKomSTTGPRSHTTPScriptURL", 10, 35, 150, 6740, "Script URL");
    // The scheme is shown as a fixed label, so the edit holds only what follows it.
    MakeLangLabel(http, "LblSysKomSTTGPRSHTTPPrefix", 160, 35, 50, 0, "http://");
    // Built without gprsEdit but named "EditSysKomSTTGPRSHTTPScriptURL", so the required-field
    // check finds it by the key "HTTPScriptURL".
    EditSysKomSTTGPRSHTTPScriptURL = MakeLineEdit(http, "EditSysKomSTTGPRSHTTPScriptURL", 220, 33, 320, 250);
    EditSysKomSTTGPRSHTTPPort = gprsEdit(http, "HTTPPort", 58, 5053, "Port", 5);
    // Shown only for HTTP POST and unchecked for any other kind.
    ChkBoxSysKomSTTGPRSHTTPBasicAuthentication = MakeLangCheckBox(
        http, "ChkBoxSysKomSTTGPRSHTTPBasicAuthentication", 10, 85, 300, 6824, "Basic Authentication");
    // Enabled only while basic authentication is checked.
    EditSysKomSTTGPRSHTTPUsername = gprsEdit(http, "HTTPUsername", 110, 6728, "User name", 20);
    EditSysKomSTTGPRSHTTPPassword = gprsEdit(http, "HTTPPassword", 135, 5712, "Password", 20);

    // TCP Socket
    EditSysKomSTTGPRSTCPSocketIPAdr = gprsEdit(tcp, "TCPSocketIPAdr", 8, 6741, "IP address", 250);
    EditSysKomSTTGPRSTCPSocketIPPort = gprsEdit(tcp, "TCPSocketIPPort", 33, 5053, "Port", 5);

    // Time sync.
    MakeLangLabel(ts, "LblSysKomSTTGPRSHTTPTsy", 10, 8, 400, 6743, "Time synchronisation  (UTC/GMT)");
    MakeLangLabel(ts, "LblSysKomSTTGPRSHTTPTsyScriptURL", 10, 35, 150, 6740, "Script URL");
    MakeLangLabel(ts, "LblSysKomSTTGPRSHTTPTsyPrefix", 160, 35, 50, 0, "http://");
    // Any text in it shows the hint label; an empty URL hides it.
    EditSysKomSTTGPRSHTTPTsyScriptURL =
        MakeLineEdit(ts, "EditSysKomSTTGPRSHTTPTsyScriptURL", 220, 33, 320, 250);
    // Same five-character limit as the other ports.
    EditSysKomSTTGPRSHTTPTsyPort = gprsEdit(ts, "HTTPTsyPort", 58, 5053, "Port", 5);
    // Left empty here; its text is composed from language texts in creation step 10.
    LblSysKomSTTGPRSHTTPTSyHint = MakeLangLabel(ts, "LblSysKomSTTGPRSHTTPTSyHint", 10, 90, 540, 0, "");
}

// ---- captions and lists that depend on the family and language (creation step 10) ----

void TFrameSysKom::connectTransmissionHandlers()
{
    // Creation step 10: the lists and captions composed of language texts.
    CmbBoxSysKomSTTDataProtTyp->addItems(SysKomDataFormatItems());
    // The binary caption is reused in the format list and in the CRC tab caption.
    const QString binary = LangText(6013);
    // GPRSCustomBuilt names the third entry, so the order of these items must not change.
    CmbBoxSysKomSTTGPRSProtTyp->addItems({binary, binary + " XL", "Custom-built", "ZRXP", "ZAV Qys"});
    // Items 1 and 2 keep their indices, which the timing-control rule tests.
    CmbBoxSysKomSTTTCtrlMode->setItemText(1, LangText(6057));
    CmbBoxSysKomSTTTCtrlMode->setItemText(2, LangText(6058));
    CmbBoxSysKomSTTGPRSFTP2RedundantSrv->setItemText(0, LangText(6748));
    CmbBoxSysKomSTTGPRSFTP2RedundantSrv->setItemText(1, LangText(6749));
    // Replaces the placeholder caption given when the tab was built.
    PageControlSysKomSTT->setTabText(STTProtCRC, binary + " CRC");
    PageControlSysKomSTT->setTabText(STTGPRSGeneral2, LangText(362) + " 2");
    // Found by the name gprsEdit gave the SMTP domain caption.
    auto* domain = findChild<QLabel*>("LblSysKomSTTGPRSSMTPDomainName");
    domain->setText(LangText(6735) + " / POP3 " + LangText(6731));
    domain->setToolTip("POP3 only Motorola G24");
    // The text shown only while a time-sync URL is entered.
    LblSysKomSTTGPRSHTTPTSyHint->setText(LangText(845) + " (" + LangText(131) + ")!  " + LangText(6612));
    // The backup tab starts hidden.
    setSTTTabShown(STTBackup, false);
    // Opens on the first tab so the page starts at a known tab.
    PageControlSysKomSTT->setCurrentIndex(STTGeneral);

    // Rules of their own.
    onChange(CmbBoxSysKomSTTDataProtTyp, &TFrameSysKom::CmbBoxSysKomSTTDataProtTypChange);
    // Decides which timing rows are visible.
    onChange(CmbBoxSysKomSTTTCtrlMode, &TFrameSysKom::CmbBoxSysKomSTTTCtrlModeChange);
    onChange(CmbBoxSysKomSTTGPRSProtTyp, &TFrameSysKom::CmbBoxSysKomSTTGPRSProtTypChange);
    onChange(CmbBoxSysKomSTTGPRSCommTyp, &TFrameSysKom::CmbBoxSysKomSTTGPRSCommTypChange);
    // Keeps the timeout and repetition rows in step with the checkbox.
    onClick(ChkBoxSysKomSTTBlockACK, &TFrameSysKom::ChkBoxSysKomSTTBlockACKClick);
    // Shows or hides the FTP 2 tab.
    onClick(ChkBoxSysKomSTTGPRSFTP2RedundantSrv, &TFrameSysKom::ChkBoxSysKomSTTGPRSFTP2RedundantSrvClick);
    onClick(ChkBoxSysKomSTTGPRSHTTPBasicAuthentication,
            &TFrameSysKom::ChkBoxSysKomSTTGPRSHTTPBasicAuthenticationClick);
    // Typing reports the change, a fill by the block does not.
    for (auto [edit, rule] :
         {std::pair(EditSysKomSTTDataRufNr, &TFrameSysKom::EditSysKomSTTDataRufNrChange),
          std::pair(EditSysKomSTTDataRufNrBU, &TFrameSysKom::EditSysKomSTTDataRufNrBUChange)})
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, rule] { (this->*rule)(edit->hasFocus() ? edit : nullptr); });
    // Shows the hint only while the time-sync URL is non-empty.
    connect(EditSysKomSTTGPRSHTTPTsyScriptURL, &QLineEdit::textChanged, this,
            [this](const QString& url) { LblSysKomSTTGPRSHTTPTSyHint->setVisible(!url.isEmpty()); });
    // "All channels" checks every channel of the list beside it.
    for (QPushButton* all : findChildren<QPushButton*>(QRegularExpression("ChanToSendAll$")))
        connect(all, &QPushButton::clicked, this, [this, all] {
            // The list is the first QListWidget directly under the button's parent: the panel for
            // X.31, the tab otherwise.
            auto* list = all->parentWidget()->findChild<QListWidget*>(QString(), Qt::FindDirectChildrenOnly);
            // The page is marked changed before the items are checked.
            PageAnyParameterChange(all);
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Checked);
            // Writes the X.31 record's channels once all items are checked.
            if (list == ChkListBoxSysKomSTTX31AddChanToSend)
                StoreListBoxSysKomSTTX31AddRufNr();
        });

    // X.31 numbers: the details go into the record as they change.
    connect(ButSysKomSTTX31AddRufNrNeu, &QPushButton::clicked, this,
            [this] { ButSysKomSTTX31AddRufNrNeuClick(); });
    // Reloads the list selecting the clicked row, which fills the panel from that record.
    connect(ListBoxSysKomSTTX31AddRufNr, &QListWidget::itemClicked, this,
            [this] { SysKomRefreshX31List(ListBoxSysKomSTTX31AddRufNr->currentRow()); });
    // The list's key events reach this frame's eventFilter.
    ListBoxSysKomSTTX31AddRufNr->installEventFilter(this);
    // Every detail control writes the whole selected record back; X31Filling stops this while the
    // panel is being filled.
    const auto store = [this] { StoreListBoxSysKomSTTX31AddRufNr(); };
    // activated fires only on a user choice, unlike the signals below, which also fire while the
    // panel is filled.
    connect(CmbBoxSysKomSTTX31AddCycle, &QComboBox::activated, this, store);
    connect(DateTimePickerSysKomSTTX31AddSendezeit, &QTimeEdit::timeChanged, this, store);
    // valueChanged also fires when ShowSpinValue sets a value, which the filling flag guards.
    for (QSpinBox* s : {SpinEditSysKomSTTX31AddWahlversuche, SpinEditSysKomSTTX31AddWahlpause})
        connect(s, &QSpinBox::valueChanged, this, store);
    // itemChanged fires on any check state change; SysKomFillChannelList blocks it while
    // refilling.
    connect(ChkListBoxSysKomSTTX31AddChanToSend, &QListWidget::itemChanged, this, store);

    // Operator presets and the local FTP / SMTP settings.
    auto edit = [this](const QByteArray& key) { return findChild<QLineEdit*>("EditSysKomSTTGPRS" + key); };
    // activated fires only on a user choice, so filling the operator list applies no preset.
    connect(CmbBoxSysKomSTTGPRSProvName, &QComboBox::activated, this, [this, edit] {
        PageAnyParameterChange(CmbBoxSysKomSTTGPRSProvName);
        // The preset goes into the APN, user name and password edits.
        ApplyGprsOperatorPreset(
            CmbBoxSysKomSTTGPRSProvName,
            {edit("ProvAccessPointName"), edit("ProvUserName"), edit("ProvPassword"), nullptr, nullptr});
    });
    // Each local group pairs a key prefix with its group; the prefix picks the edits and the load
    // and save buttons.
    const std::pair<QByteArray, TGprsLocalGroup> local[] = {
        {"FTP", TGprsLocalGroup::FTP}, {"FTP2", TGprsLocalGroup::FTP2}, {"SMTP", TGprsLocalGroup::SMTP}};
    for (const auto& [key, group] : local) {
        QList<QLineEdit*> edits;
        // SMTP groups use the seven SMTP fields, the FTP groups the five FTP fields.
        for (const char* field : group == TGprsLocalGroup::SMTP
                                     ? std::span<const char* const>(SmtpLocalFields)
                                     : std::span<const char* const>(FtpLocalFields))
            edits << edit(key + field);
        // The passive checkbox is looked up only by name, so the SMTP group gets none.
        auto* passive = findChild<QCheckBox*>("ChkBoxSysKomSTTGPRS" + key + "Passiv"); // none for SMTP
        // Each button must exist under its name, or the connect gets a null sender.
        auto* load = findChild<QPushButton*>("ButSysKomSTTGPRS" + key + "Load");
        // The lambda keeps its own copy of the edit list, so it stays valid after this loop.
        connect(load, &QPushButton::clicked, this, [load, group, edits, passive] {
            PageAnyParameterChange(load);
            LoadGprsLocalEdits(group, edits, passive);
        });
        connect(findChild<QPushButton*>("ButSysKomSTTGPRS" + key + "Save"), &QPushButton::clicked, this,
                [group, edits, passive] { SaveGprsLocalEdits(group, edits, passive); });
    }

    // Inner tab changes: the custom code of "General 2" is checked when it is left.
    connect(PageControlSysKomSTT, &QTabWidget::currentChanged, this, [this](int index) {
        // currentChanged reports only the new index, so the previous one is kept in LastSTTTab;
        // moving from General 2 to FTP runs the check, moving to General 2 does not.
        if (LastSTTTab == STTGPRSGeneral2 && index != STTGPRSGeneral2)
            TabSheetSysKomSTTGPRSGeneral2Exit();
        // Must be updated after the check so the next change compares against this tab.
        LastSTTTab = index;
    });
    // Filled after its activated handler is connected.
    FillGprsOperatorList(CmbBoxSysKomSTTGPRSProvName);
}

// ---- visibility ----

bool TFrameSysKom::STTTabShown(TSTTTab tab) const
{
    // A tab's TSTTTab value is its index in the inner tab widget.
    return PageControlSysKomSTT->isTabVisible(tab);
}

// Hidden tabs keep their index, so TSTTTab values stay valid.
void TFrameSysKom::setSTTTabShown(TSTTTab tab, bool shown)
{
    PageControlSysKomSTT->setTabVisible(tab, shown);
}

// ---- rules ----

void TFrameSysKom::CmbBoxSysKomSTTDataModeChange(QObject* sender)
{
    // m may be reset below, so the combo is read again when comparing.
    int m = CmbBoxSysKomSTTDataMode->currentIndex();
    // 1.
    ChkBoxSysKomSTTBackupMode->setEnabled(m == ModeLine);
    // Backup mode exists only for the line mode and is unchecked when another mode is chosen.
    if (m != ModeLine)
        ChkBoxSysKomSTTBackupMode->setChecked(false);
    // 2.
    const bool gsm = ChkBoxSysKomMdmGSMAktiv->isChecked();
    // Whether the LAN adapter is active.
    const bool lan = ChkBoxSysKomMdmLANAktiv->isChecked();
    // Falls back to mode 0: GPRS on a device with DeviceType28Flag, LAN without an active LAN
    // adapter, or GPRS with neither GSM nor LAN active; GPRS with LAN only stays.
    if ((DeviceType28Flag && m == ModeGPRS) || (m == ModeLAN && !lan) || (m == ModeGPRS && !gsm && !lan))
        m = 0;
    // Writes the mode back only when it changed and the combo has that many items.
    if (m != CmbBoxSysKomSTTDataMode->currentIndex() && m < CmbBoxSysKomSTTDataMode->count())
        CmbBoxSysKomSTTDataMode->setCurrentIndex(m);
    // 3.
    const bool line = m >= ModeSMS && m <= ModeLine && !BackupRole;
    // These two tabs are narrowed by the data format rule run at the end.
    setSTTTabShown(STTX31AddTrans, line);
    setSTTTabShown(STTProtCRC, line);
    // 4.
    const bool p = (m == ModeGPRS || m == ModeLAN) && !BackupRole;
    // The FTP 2 tab needs both the GPRS/LAN mode and the redundant-server checkbox.
    const bool redundant = ChkBoxSysKomSTTGPRSFTP2RedundantSrv->isChecked();
    // Every GPRS tab but General 2 follows the mode here; the protocol and kind rules at the end
    // narrow them.
    for (TSTTTab t : {STTGPRSGeneral, STTGPRSProvider, STTGPRSFTP, STTGPRSSMTP, STTGPRSHTTP, STTGPRSTCPSocket,
                      STTGPRSTSync})
        setSTTTabShown(t, p);
    // Stays hidden unless the redundant server is checked.
    setSTTTabShown(STTGPRSFTP2, p && redundant);
    // 5.
    if (sender)
        setSTTTabShown(STTGeneral, !p);
    else if (p)
        setSTTTabShown(STTGeneral, false);
    // A user change shows General exactly when the mode is not GPRS or LAN; a fill by code only
    // hides it for GPRS or LAN and never shows it again. The first visible of the two general tabs
    // is then selected.
    if (STTTabShown(STTGeneral))
        PageControlSysKomSTT->setCurrentIndex(STTGeneral);
    else if (p)
        PageControlSysKomSTT->setCurrentIndex(STTGPRSGeneral);
    // 6.
    if (STTTabShown(STTGPRSGeneral)) {
        // GPRS transfer needs GSM or LAN active.
        const bool a = gsm || lan;
        // Without either, the GPRS general tab stays but is disabled and the other GPRS tabs are
        // hidden.
        PageControlSysKomSTT->setTabEnabled(STTGPRSGeneral, a);
        for (TSTTTab t : {STTGPRSGeneral2, STTGPRSProvider, STTGPRSFTP, STTGPRSSMTP, STTGPRSHTTP,
                          STTGPRSTCPSocket, STTGPRSTSync})
            setSTTTabShown(t, a);
        // The FTP 2 tab still follows the redundant-server checkbox.
        setSTTTabShown(STTGPRSFTP2, a && redundant);
    }
    // 7.
    const bool s = m == ModeSMS && gsm;
    // The dial modes X.31 and line.
    const bool d = m == ModeX31 || m == ModeLine;
    // Timing control is offered for SMS over GSM or a dial mode, never in the backup role.
    setSTTTabShown(STTTimeSlotCtrl, (s || d) && !BackupRole);
    // Disables every direct child of the General tab for mode 0, LAN, GPRS or SMS without GSM,
    // except the additional-SMS row.
    setTabEnabled(PageControlSysKomSTT->widget(STTGeneral), s || d,
                  rowControls(this, {"SysKomSTTDataMaxFolgeSMS"}));
    // 8.
    setRowsShown(this,
                 {"SysKomSTTDataWahlVersPause", "SysKomSTTDataWahlversuche", "SysKomSTTDataWahlSlash",
                  "SysKomSTTDataWahlpause"},
                 !s);
    // SMS over GSM shows the additional-SMS box in place of the dial row; SMS without GSM keeps
    // the dial row.
    setRowsShown(this, {"SysKomSTTDataMaxFolgeSMS"}, s);
    // 9.
    EditSysKomSTTDataRufNrChange(nullptr);
    EditSysKomSTTDataRufNrBUChange(nullptr);
    // May reset the data format and narrows the X.31 and CRC tabs shown above.
    CmbBoxSysKomSTTDataProtTypChange(nullptr);
    CmbBoxSysKomSTTTCtrlModeChange(nullptr);
    ChkBoxSysKomSTTBlockACKClick(nullptr);
    // Narrows General 2 to the custom-built format.
    CmbBoxSysKomSTTGPRSProtTypChange(nullptr);
    // Narrows the provider, FTP, SMTP, HTTP and TCP tabs to the chosen kind.
    CmbBoxSysKomSTTGPRSCommTypChange(nullptr);
}

void TFrameSysKom::CmbBoxSysKomSTTDataProtTypChange(QObject*)
{
    // The format limits depend on the current data mode.
    const int m = CmbBoxSysKomSTTDataMode->currentIndex();
    // For example, an SMS mode with the CRC item chosen falls back to format 0.
    int f = CmbBoxSysKomSTTDataProtTyp->currentIndex();
    // SMS never sends the CRC variant, X.31 only the plain binary format.
    if ((m == ModeSMS && f >= SysKomCrcFormatItem()) || (m == ModeX31 && f != 0))
        f = 0;
    // Writes the format back only when it was forced.
    if (f != CmbBoxSysKomSTTDataProtTyp->currentIndex())
        CmbBoxSysKomSTTDataProtTyp->setCurrentIndex(f);
    // Same condition as the mode rule's line check.
    const bool line = m >= ModeSMS && m <= ModeLine && !BackupRole;
    // The X.31 tab is offered only for X.31 with the plain binary format.
    setSTTTabShown(STTX31AddTrans, line && m == ModeX31 && f == 0);
    // The CRC tab appears only with the CRC format, which SMS can never keep.
    setSTTTabShown(STTProtCRC, line && f == SysKomCrcFormatItem());
}

void TFrameSysKom::CmbBoxSysKomSTTTCtrlModeChange(QObject*)
{
    // The control mode options depend on the data mode.
    const int m = CmbBoxSysKomSTTDataMode->currentIndex();
    // SMS and X.31 always use control mode 0.
    const bool fixed = m == ModeSMS || m == ModeX31;
    if (fixed)
        CmbBoxSysKomSTTTCtrlMode->setCurrentIndex(0);
    // For those modes the whole control-mode row is hidden.
    setRowsShown(this, {"SysKomSTTTCtrlMode"}, !fixed);
    // Only "Start and duration" shows the jitter and slot length rows.
    const bool duration = CmbBoxSysKomSTTTCtrlMode->currentIndex() == 2;
    setRowsShown(this, {"SysKomSTTTCtrlJitter", "SysKomSTTTCtrlSlotLen"}, duration);
    // The out-of-slot checkbox needs the duration mode and the second port instance.
    ChkBoxSysKomSTTTCtrlOffOutofDuration->setVisible(duration && Instanz == 2);
    // Without duration it is also unchecked; with duration on the first instance it is only
    // hidden.
    if (!duration)
        ChkBoxSysKomSTTTCtrlOffOutofDuration->setChecked(false);
}

// Sets the acknowledge rows from the checkbox.
void TFrameSysKom::ChkBoxSysKomSTTBlockACKClick(QObject*)
{
    // Enables the timeout and repetition rows, labels included, only while acknowledging.
    setRowsEnabled(this, {"SysKomSTTBlockAckTimeout", "SysKomSTTBlockRepeats"},
                   ChkBoxSysKomSTTBlockACK->isChecked());
}

// A sender arrives only when the number was typed; fills by code pass nullptr and mark nothing.
void TFrameSysKom::EditSysKomSTTDataRufNrChange(QObject* sender)
{
    // Marks the page changed only for typed input.
    if (sender)
        PageAnyParameterChange(sender);
    // A disabled edit or a number of only blanks disables the dial row.
    const bool on = EditSysKomSTTDataRufNr->isEnabled() && !trimmedEmpty(EditSysKomSTTDataRufNr);
    // Matches the label and both spin boxes but not the slash label; keys anchored at the end do
    // not hit the "BU" variants.
    setRowsEnabled(this,
                   {"SysKomSTTDataWahlVersPause", "SysKomSTTDataWahlversuche", "SysKomSTTDataWahlpause"}, on);
}

// Same pattern for the backup number.
void TFrameSysKom::EditSysKomSTTDataRufNrBUChange(QObject* sender)
{
    // Marks the page changed only for typed input.
    if (sender)
        PageAnyParameterChange(sender);
    // Unlike the main number, the edit's enabled state is not checked here.
    setRowsEnabled(
        this, {"SysKomSTTDataWahlVersPauseBU", "SysKomSTTDataWahlversucheBU", "SysKomSTTDataWahlpauseBU"},
        !trimmedEmpty(EditSysKomSTTDataRufNrBU));
}

// Adjusts the GPRS general rows to the chosen data format.
void TFrameSysKom::CmbBoxSysKomSTTGPRSProtTypChange(QObject*)
{
    // f is the data format index; GPRSCustomBuilt is index 2.
    const int f = CmbBoxSysKomSTTGPRSProtTyp->currentIndex();
    // INFO data exists only for the binary formats 0 and 1.
    setRowsShown(this, {"SysKomSTTGPRSInfodata"}, f == 0 || f == 1);
    // Custom-built code chooses its own channels, so the channel list and redundancy are hidden.
    setRowsShown(this,
                 {"SysKomSTTGPRSChanToSend", "SysKomSTTGPRSChanToSendAll", "SysKomSTTGPRSDataRedundanz"},
                 f != GPRSCustomBuilt);
    // General 2 is shown only with custom-built code and only while the GPRS general tab is
    // visible.
    setSTTTabShown(STTGPRSGeneral2, f == GPRSCustomBuilt && STTTabShown(STTGPRSGeneral));
}

// Matches the GPRS tabs to the chosen transfer kind.
void TFrameSysKom::CmbBoxSysKomSTTGPRSCommTypChange(QObject*)
{
    // t is a Comm value.
    const int t = CmbBoxSysKomSTTGPRSCommTyp->currentIndex();
    // Every GPRS tab follows whether the GPRS general tab is visible.
    const bool v = STTTabShown(STTGPRSGeneral);
    // The operator tab is hidden for the LAN mode.
    setSTTTabShown(STTGPRSProvider, v && CmbBoxSysKomSTTDataMode->currentIndex() != ModeLAN);
    // Each transfer kind shows only its own settings tab.
    setSTTTabShown(STTGPRSFTP, v && t == CommFTP);
    // Depends on the FTP tab just set, so it must follow that line.
    setSTTTabShown(STTGPRSFTP2, STTTabShown(STTGPRSFTP) && ChkBoxSysKomSTTGPRSFTP2RedundantSrv->isChecked());
    // The SMTP tab follows the SMTP kind.
    setSTTTabShown(STTGPRSSMTP, v && t == CommSMTP);
    // HTTP GET and POST share one tab.
    setSTTTabShown(STTGPRSHTTP, v && (t == CommHTTPGet || t == CommHTTPPost));
    // The TCP socket tab follows its kind.
    setSTTTabShown(STTGPRSTCPSocket, v && t == CommTCPSocket);
    // Basic authentication is kept only for HTTP POST.
    if (t != CommHTTPPost)
        ChkBoxSysKomSTTGPRSHTTPBasicAuthentication->setChecked(false);
    // The authentication rows are shown only for HTTP POST.
    setRowsShown(
        this,
        {"SysKomSTTGPRSHTTPBasicAuthentication", "SysKomSTTGPRSHTTPUsername", "SysKomSTTGPRSHTTPPassword"},
        t == CommHTTPPost);
    // Re-derives whether the credential edits are enabled after the checkbox may have been
    // cleared.
    ChkBoxSysKomSTTGPRSHTTPBasicAuthenticationClick(nullptr);
}

// Follows the redundant-server checkbox.
void TFrameSysKom::ChkBoxSysKomSTTGPRSFTP2RedundantSrvClick(QObject*)
{
    // FTP 2 needs the FTP tab visible and the redundant server checked.
    setSTTTabShown(STTGPRSFTP2, STTTabShown(STTGPRSFTP) && ChkBoxSysKomSTTGPRSFTP2RedundantSrv->isChecked());
}

// Follows the basic authentication checkbox.
void TFrameSysKom::ChkBoxSysKomSTTGPRSHTTPBasicAuthenticationClick(QObject*)
{
    // The credentials are enabled only while basic authentication is checked.
    setRowsEnabled(this, {"SysKomSTTGPRSHTTPUsername", "SysKomSTTGPRSHTTPPassword"},
                   ChkBoxSysKomSTTGPRSHTTPBasicAuthentication->isChecked());
}

// Runs after the tab has already changed, so it warns but cannot keep the user on General 2.
void TFrameSysKom::TabSheetSysKomSTTGPRSGeneral2Exit()
{
    // Only an entirely empty memo warns; whitespace counts as code.
    if (CmbBoxSysKomSTTGPRSProtTyp->currentIndex() == GPRSCustomBuilt &&
        MemoSysKomSTTGPRSCustom->toPlainText().isEmpty())
        MessageDlgLang("Custom-built code for GPRS is empty!", mtError, mbOK, 0);
}

// ---- custom-built code ----

void TFrameSysKom::LoadCustomCode(QPlainTextEdit* target)
{
    // An empty path means the dialog was cancelled.
    const QString path = DialogService().OpenFileName("Load custom-built code file", QString(), QString());
    if (path.isEmpty())
        return;
    // The chosen file is opened read-only.
    QFile file(path);
    // A file that cannot be opened leaves the memo unchanged.
    if (!file.open(QIODevice::ReadOnly)) {
        // The memo keeps what it holds.
        MessageDlgLang(QStringLiteral("The file \"%1\" cannot be read!").arg(path), mtError, mbOK, 0);
        // Nothing is marked changed after a failed open.
        return;
    }
    // The bytes are decoded as ANSI and cut to the first 10000 characters.
    target->setPlainText(FromAnsi(file.readAll()).left(CustomCodeMax));
    // Marked changed only after a successful load.
    PageAnyParameterChange(target);
}

// Loads the chosen file into the custom-code memo.
void TFrameSysKom::ButSysKomSTTGPRSCustomClick()
{
    // The General 2 memo is the target.
    LoadCustomCode(MemoSysKomSTTGPRSCustom);
}

// ---- cycle and channel lists ----

QByteArrayList TFrameSysKom::channelNumbers()
{
    // Without a function tree the list stays empty.
    QByteArrayList numbers;
    // Channels come in tree order, and only nodes of TypChannel count.
    for (TTreeNode* n = FuncTreeItems ? FuncTreeItems->GetFirstNode() : nullptr; n; n = n->GetNext())
        if (TFuncObj* f = n->Data(); f && f->TypNr == TypChannel)
            numbers << TrimBytes(TBlockParams(f).Str(2));
    // The trimmed numbers from string 2 of each channel's block parameters.
    return numbers;
}

// Rebuilds the list as one checkable item per channel in the tree.
void TFrameSysKom::SysKomFillChannelList(QListWidget* list, const QByteArray& chanToSend)
{
    // The ids checked in the stored channel string.
    QByteArrayList ids;
    // The stored string is cut into 4-byte ids; "0001000201" gives "0001" and "0002", and the
    // trailing "01" is dropped.
    for (qsizetype i = 0; i + 4 <= chanToSend.size(); i += 4)
        ids << chanToSend.mid(i, 4);
    // No itemChanged is emitted while the list is rebuilt.
    const QSignalBlocker block(list);
    // Old items are discarded first.
    list->clear();
    // Only channels that exist in the tree are listed; stored ids without a channel disappear at
    // the next store.
    for (const QByteArray& nr : channelNumbers()) {
        // A channel is checked only if its number equals one 4-byte slice exactly.
        auto* item = new QListWidgetItem(FromAnsi(nr), list);
        // Makes every item checkable by the user.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Sets each item's state from the stored ids.
        item->setCheckState(ids.contains(nr) ? Qt::Checked : Qt::Unchecked);
    }
}

// Concatenates the checked numbers with no separator, the inverse of the 4-byte split when every
// number is four bytes long.
QByteArray TFrameSysKom::SysKomCheckedChannels(const QListWidget* list)
{
    // Empty when nothing is checked, which the tab check treats as no channel.
    QByteArray ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids += ToAnsi(list->item(i)->text());
    // Returns the checked numbers in list order.
    return ids;
}

// ---- additional X.31 numbers ----

QVector<STTX31AddRufNrRec>& TFrameSysKom::x31List() const
{
    // The second port instance uses its own record list, every other instance the first.
    return Instanz == 2 ? STTX31AddRufNrCom2 : STTX31AddRufNrCom1;
}

// Rebuilds the number list and loads one record into the panel; index is clamped into range.
void TFrameSysKom::SysKomRefreshX31List(int index)
{
    // The records of this port instance.
    QVector<STTX31AddRufNrRec>& records = x31List();
    // Signals fired while filling must not write the panel back into a record.
    X31Filling = true;
    // The list is rebuilt from the records.
    ListBoxSysKomSTTX31AddRufNr->clear();
    // No record is selected while filling.
    X31Selected = -1;
    // With no records nothing is selected.
    if (records.isEmpty()) {
        // No record, no panel.
        PanelX31AddAdresse->hide();
    } else {
        for (const STTX31AddRufNrRec& r : records)
            ListBoxSysKomSTTX31AddRufNr->addItem(FromAnsi(r.RufNr));
        // -1 becomes 0, and index 5 with three records becomes 2; the list is known to be
        // non-empty here.
        X31Selected = std::clamp(index, 0, int(records.size()) - 1);
        // The selected row follows X31Selected.
        ListBoxSysKomSTTX31AddRufNr->setCurrentRow(X31Selected);
        // The record whose details the panel shows.
        STTX31AddRufNrRec& r = records[X31Selected];
        SysKomFillCycleList(r.CycleStd, CmbBoxSysKomSTTX31AddCycle, 86400, 0);
        // Sendezeit is seconds after midnight: 3660 shows 01:01:00.
        DateTimePickerSysKomSTTX31AddSendezeit->setTime(QTime(0, 0).addSecs(r.Sendezeit));
        ShowSpinValue(SpinEditSysKomSTTX31AddWahlversuche, r.Wahlversuche);
        ShowSpinValue(SpinEditSysKomSTTX31AddWahlpause, r.Wahlpause);
        // Checks the record's stored channels in the panel's list.
        SysKomFillChannelList(ChkListBoxSysKomSTTX31AddChanToSend, r.ChanToSend);
        // The panel is shown once filled.
        PanelX31AddAdresse->show();
    }
    // The limit of ten counts both ports: six on one and four on the other disables New.
    ButSysKomSTTX31AddRufNrNeu->setEnabled(STTX31AddRufNrCom1.size() + STTX31AddRufNrCom2.size() < 10);
    // From here on, changes in the panel are stored again.
    X31Filling = false;
}

// Asks for a number and appends a record for it.
void TFrameSysKom::ButSysKomSTTX31AddRufNrNeuClick()
{
    // Receives the number typed by the user.
    QString answer;
    // Cancelling the query adds nothing.
    if (!DialogService().InputQuery(LangText(6068), QString(), answer))
        return;
    // Leading and trailing blanks are removed.
    const QByteArray nr = TrimBytes(ToAnsi(answer));
    // A blank answer or a full set of ten adds nothing.
    if (nr.isEmpty() || STTX31AddRufNrCom1.size() + STTX31AddRufNrCom2.size() >= 10)
        return;
    // The new record keeps its default details until the panel stores into it.
    STTX31AddRufNrRec r;
    // Records the port instance it belongs to.
    r.ComNr = Instanz;
    r.RufNr = nr;
    x31List().append(r);
    // Selects the new last record so its details can be edited at once.
    SysKomRefreshX31List(int(x31List().size()) - 1);
    // Marks the page changed.
    PageAnyParameterChange(ButSysKomSTTX31AddRufNrNeu);
}

// Handles a released key on the number list; only Delete changes records.
void TFrameSysKom::ListBoxSysKomSTTX31AddRufNrKeyUp(int key)
{
    // currentRow is -1 when nothing is selected.
    const int row = ListBoxSysKomSTTX31AddRufNr->currentRow();
    // The records of this port instance.
    QVector<STTX31AddRufNrRec>& records = x31List();
    // Delete removes the selected record; any other key only refreshes.
    if (key == Qt::Key_Delete && row >= 0 && row < records.size()) {
        records.removeAt(row);
        // Marks the page changed after a removal.
        PageAnyParameterChange(ListBoxSysKomSTTX31AddRufNr);
    }
    // Refreshing with the same row selects the record that moved up, or the new last: deleting row
    // 2 of 3 selects row 1.
    SysKomRefreshX31List(row);
}

// Writes the panel's values into the selected record.
void TFrameSysKom::StoreListBoxSysKomSTTX31AddRufNr()
{
    // The records of this port instance.
    QVector<STTX31AddRufNrRec>& records = x31List();
    // Nothing is stored while filling or without a valid selection.
    if (X31Filling || X31Selected < 0 || X31Selected >= records.size())
        return;
    // The selected record is updated in place.
    STTX31AddRufNrRec& r = records[X31Selected];
    // Records the port instance it belongs to.
    r.ComNr = Instanz;
    // The number comes back from the list item text.
    r.RufNr = ToAnsi(ListBoxSysKomSTTX31AddRufNr->item(X31Selected)->text());
    // With no cycle chosen the record keeps its old standard cycle.
    if (const int i = CmbBoxSysKomSTTX31AddCycle->currentIndex(); i >= 0)
        r.CycleStd = SysKomCycleTable[size_t(i)].Value;
    // Seconds after midnight, the inverse of the refresh conversion.
    r.Sendezeit = QTime(0, 0).secsTo(DateTimePickerSysKomSTTX31AddSendezeit->time());
    // The record's old value is passed to ShownSpinValue along with the box.
    r.Wahlversuche = ShownSpinValue(SpinEditSysKomSTTX31AddWahlversuche, r.Wahlversuche);
    // Same for the dial pause.
    r.Wahlpause = ShownSpinValue(SpinEditSysKomSTTX31AddWahlpause, r.Wahlpause);
    // Replaces the record's channels with those now checked.
    r.ChanToSend = SysKomCheckedChannels(ChkListBoxSysKomSTTX31AddChanToSend);
}

// ---- check before the tab is left ----

bool TFrameSysKom::PageControlSysKomChanging()
{
    // With GSM or the modem inactive there is nothing to check and true is returned.
    if (!ChkBoxSysKomMdmGSMAktiv->isChecked() || !ChkBoxSysKomModemAktiv->isChecked())
        return true;
    // Stays true until a check fails.
    bool ok = true;
    // Each failure selects the offending tab and shows its own message; checking goes on unless
    // the code returns.
    auto fail = [&](TSTTTab tab, const QString& name) {
        PageControlSysKomSTT->setCurrentIndex(tab);
        MessageDlgLang(LangTextSubst1(5871, name), mtError, mbOK, 0);
        ok = false;
    };
    // A GPRS field by its key; an address holds an '@'.
    auto require = [&](TSTTTab tab, const QString& prefix, const QByteArray& key, bool address = false) {
        // The edit is found by the same key that named it and its label.
        const auto* e = findChild<QLineEdit*>("EditSysKomSTTGPRS" + key);
        // Blank fails; an address must also contain '@', so "user@host" passes and "user" fails.
        if (trimmedEmpty(e) || (address && !e->text().contains('@')))
            fail(tab, prefix + findChild<QLabel*>("LblSysKomSTTGPRS" + key)->text());
    };
    // Only GPRS and the SMS, X.31 and line modes are checked; mode 0 and LAN pass.
    const int mode = CmbBoxSysKomSTTDataMode->currentIndex();
    if (mode == ModeGPRS) {
        // The APN is required for every GPRS transfer kind.
        require(STTGPRSProvider, QString(), "ProvAccessPointName");
        // The required fields depend on the transfer kind.
        const int t = CmbBoxSysKomSTTGPRSCommTyp->currentIndex();
        // FTP needs a user and a server.
        if (t == CommFTP) {
            require(STTGPRSFTP, "FTP - ", "FTPUserName");
            require(STTGPRSFTP, "FTP - ", "FTPServerName");
            // The second server needs the same when redundancy is on.
            if (ChkBoxSysKomSTTGPRSFTP2RedundantSrv->isChecked()) {
                require(STTGPRSFTP2, "FTP 2 - ", "FTP2UserName");
                require(STTGPRSFTP2, "FTP 2 - ", "FTP2ServerName");
            }
        } else if (t == CommSMTP) {
            // SMTP needs a user and a password.
            require(STTGPRSSMTP, "SMTP - ", "SMTPUserName");
            require(STTGPRSSMTP, "SMTP - ", "SMTPPassword");
            // Stops after at most two SMTP messages when user or password is missing.
            if (!ok)
                return false;
            // Only then are the server and both addresses checked.
            require(STTGPRSSMTP, "SMTP - ", "SMTPServerName");
            // The sender address must contain '@'.
            require(STTGPRSSMTP, "SMTP - ", "SMTPSenderAddress", true);
            // So must the receiver address.
            require(STTGPRSSMTP, "SMTP - ", "SMTPReceiverAddress", true);
        } else if (t == CommHTTPGet || t == CommHTTPPost) {
            // Both HTTP kinds need the script URL.
            require(STTGPRSHTTP, "HTTP - ", "HTTPScriptURL");
        } else if (t == CommTCPSocket) {
            // The TCP socket kind needs an IP address.
            require(STTGPRSTCPSocket, "TCP Socket - ", "TCPSocketIPAdr");
        }
        // Field failures are reported before the channel check.
        if (!ok)
            return false;
        // Every format but custom-built needs at least one checked channel.
        if (CmbBoxSysKomSTTGPRSProtTyp->currentIndex() != GPRSCustomBuilt &&
            SysKomCheckedChannels(ChkLstBoxSysKomSTTGPRSChanToSend).isEmpty())
            fail(STTGPRSGeneral, "GPRS - " + findChild<QLabel*>("LblSysKomSTTGPRSChanToSend")->text());
    } else if (mode >= ModeSMS && mode <= ModeLine) {
        // The dial and SMS modes need at least one channel.
        if (SysKomCheckedChannels(ChkLstBoxSysKomSTTDataChanToSend).isEmpty())
            fail(STTGeneral, findChild<QLabel*>("LblSysKomSTTDataChanToSend")->text());
    }
    // False when any message was shown.
    return ok;
}
