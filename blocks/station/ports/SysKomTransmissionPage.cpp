// The transmission settings of the serial-port block on its page: what the
// block shows and what it takes back, creating or freeing its sub-modules.
#include "blocks/station/ports/FrameSysKom.h"
#include "blocks/station/ports/FrameSysKomHelpers.h"
#include "blocks/station/ports/SysKomSubModules.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/SysKomLists.h"
#include "common/StrUtils.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <algorithm>
#include <array>

using namespace syskompage;

namespace {

// Wraps any second count into one day before adding it to midnight; the double modulo also maps
// negatives, e.g. -60 gives ((-60 % 86400) + 86400) % 86400 = 86340, shown as 23:59:00.
void setTime(QTimeEdit* t, int32_t seconds)
{
    t->setTime(QTime(0, 0).addSecs(((seconds % 86400) + 86400) % 86400));
}

// Seconds since midnight, 0 to 86399, so a value shown by setTime comes back unchanged when it was
// already inside one day.
int32_t timeSeconds(const QTimeEdit* t)
{
    return QTime(0, 0).secsTo(t->time());
}

// "server/path" into the server and the path with its leading "/".
void splitServerPath(const QLineEdit* e, QByteArray& server, QByteArray& path)
{
    const QByteArray url = TrimBytes(text(e));
    // Splits at the first "/" only, and the path keeps that slash: "host/cgi/send" gives server
    // "host" and path "/cgi/send". Without a slash the whole trimmed text is the server and the
    // path is empty.
    const qsizetype slash = url.indexOf('/');
    server = slash < 0 ? url : url.left(slash);
    path = slash < 0 ? QByteArray() : url.mid(slash);
}

// Fills the standard cycle list with 28800 and 0 as its bounds. It then fills each of the five
// level lists with 7200 and the value of the list before it: level 1 gets the standard cycle, and
// level 2 gets level 1's value as it stands after its list was filled. This chains the levels in
// order.
void fillCycles(int32_t& standard, QComboBox* standardList, const std::array<int32_t*, 5>& levels,
                QComboBox* const lists[5])
{
    SysKomFillCycleList(standard, standardList, 28800, 0);
    int32_t upper = standard;
    for (int i = 0; i < 5; ++i) {
        SysKomFillCycleList(*levels[i], lists[i], 7200, upper);
        upper = *levels[i];
    }
}

// Reads the standard list and the five level lists back through SysKomCycleTable, using the same
// pointers fillCycles used. List i therefore writes the field it showed.
void takeCycles(int32_t& standard, const QComboBox* standardList, const std::array<int32_t*, 5>& levels,
                QComboBox* const lists[5])
{
    SysKomTakeTableValue(standardList, SysKomCycleTable, standard);
    for (int i = 0; i < 5; ++i)
        SysKomTakeTableValue(lists[i], SysKomCycleTable, *levels[i]);
}

using TCycleLevels = std::array<int32_t*, 5>;

// The five data-cycle level fields in order Lvl1 to Lvl5, so list index i and field i match in
// fillCycles and takeCycles.
TCycleLevels dataCycleLevels(TSysKomTransmission& t)
{
    return {&t.STTDataCycleLimitLvl1, &t.STTDataCycleLimitLvl2, &t.STTDataCycleLimitLvl3,
            &t.STTDataCycleLimitLvl4, &t.STTDataCycleLimitLvl5};
}

TCycleLevels gprsCycleLevels(TSysKomTransmission& t)
{
    return {&t.STTGPRSCycleLimitLvl1, &t.STTGPRSCycleLimitLvl2, &t.STTGPRSCycleLimitLvl3,
            &t.STTGPRSCycleLimitLvl4, &t.STTGPRSCycleLimitLvl5};
}

// Removes the dashes and spaces the VRQ input mask puts into the text, e.g. "12-3456-7890" becomes
// "1234567890".
QByteArray addressText(const QLineEdit* e)
{
    return text(e).replace("-", "").replace(" ", "");
}

using K = TSystemKomFunc;

// clang-format off
// The device boxes, which no sub-module stores.
const TParamSpec<K> DeviceBoxes[] = {
    {.Field = &K::QivonelAktiv,  .Control = "ChkBoxSysKomQivonelAktiv"},
    {.Field = &K::InmarsatAktiv, .Control = "ChkBoxSysKomInmarsatAktiv"},
    {.Field = &K::OrbcomAktiv,   .Control = "ChkBoxSysKomOrbcomAktiv"},
    {.Field = &K::SDISlaveAktiv, .Control = "ChkBoxSysKomSDISlaveAktiv"},
};

// The GPRS texts the page shows and takes back as they are typed.
const TParamSpec<K> GprsTexts[] = {
    {.Field = &K::STTGPRSProvAccessPointName, .Control = "EditSysKomSTTGPRSProvAccessPointName"},
    {.Field = &K::STTGPRSProvUserName,        .Control = "EditSysKomSTTGPRSProvUserName"},
    {.Field = &K::STTGPRSProvPassword,        .Control = "EditSysKomSTTGPRSProvPassword"},
    {.Field = &K::STTGPRSFTPUserName,         .Control = "EditSysKomSTTGPRSFTPUserName"},
    {.Field = &K::STTGPRSFTPPassword,         .Control = "EditSysKomSTTGPRSFTPPassword"},
    {.Field = &K::STTGPRSFTPServerName,       .Control = "EditSysKomSTTGPRSFTPServerName"},
    {.Field = &K::STTGPRSFTPServerPath,       .Control = "EditSysKomSTTGPRSFTPServerPath"},
    {.Field = &K::STTGPRSFTP2UserName,        .Control = "EditSysKomSTTGPRSFTP2UserName"},
    {.Field = &K::STTGPRSFTP2Password,        .Control = "EditSysKomSTTGPRSFTP2Password"},
    {.Field = &K::STTGPRSFTP2ServerName,      .Control = "EditSysKomSTTGPRSFTP2ServerName"},
    {.Field = &K::STTGPRSFTP2ServerPath,      .Control = "EditSysKomSTTGPRSFTP2ServerPath"},
    {.Field = &K::STTGPRSFTP2Passiv,          .Control = "ChkBoxSysKomSTTGPRSFTP2Passiv"},
    {.Field = &K::STTGPRSSMTPUserName,        .Control = "EditSysKomSTTGPRSSMTPUserName"},
    {.Field = &K::STTGPRSSMTPPassword,        .Control = "EditSysKomSTTGPRSSMTPPassword"},
    {.Field = &K::STTGPRSSMTPServerName,      .Control = "EditSysKomSTTGPRSSMTPServerName"},
    {.Field = &K::STTGPRSSMTPDomainName,      .Control = "EditSysKomSTTGPRSSMTPDomainName"},
    {.Field = &K::STTGPRSSMTPSenderName,      .Control = "EditSysKomSTTGPRSSMTPSenderName"},
    {.Field = &K::STTGPRSSMTPSenderAddress,   .Control = "EditSysKomSTTGPRSSMTPSenderAddress"},
    {.Field = &K::STTGPRSSMTPReceiverAddress, .Control = "EditSysKomSTTGPRSSMTPReceiverAddress"},
};
// clang-format on

} // namespace

// Writes the block's transmission fields into the page. A backup port (STTBackupMode above 1) gets
// only its dial fields and the Backup tab. Any other port gets the data and GPRS tables, cycles,
// channels and server fields. Every port then gets the device tables. reDispTransmission reads the
// same controls back in the same steps.
void TSystemKomFunc::dispTransmission(TFrameSysKom& f)
{
    // 1.
    SelectListItem(f.CmbBoxSysKomSTTDataMode, STTDataModeAktiv);
    // Kept on the frame so step 4 below chooses the tabs from the same decision that chose which
    // fields were filled.
    f.BackupRole = STTBackupMode > 1;
    if (f.BackupRole) {
        // 2. The backup port shows only its own dial settings.
        setText(f.EditSysKomSTTDataRufNrBU, STTDataRufNr);
        ShowSpinValue(f.SpinEditSysKomSTTDataWahlversucheBU, STTDataWahlversuche);
        ShowSpinValue(f.SpinEditSysKomSTTDataWahlpauseBU, STTDataWahlpause);
    } else {
        // 3.
        for (int kind : {SysKomSTTData, SysKomSTTGPRS})
            ShowParamTable<K>(&f, *this, SysKomSubModuleParams(kind));
        // The GPRS texts are shown as stored; reDispTransmission reads them back through the same
        // table.
        ShowParamTable<K>(&f, *this, GprsTexts);
        fillCycles(STTDataCycle, f.CmbBoxSysKomSTTDataCycle, dataCycleLevels(*this),
                   f.CmbBoxSysKomSTTDataCycleLimitLvl);
        TFrameSysKom::SysKomFillChannelList(f.ChkLstBoxSysKomSTTDataChanToSend, STTDataChanToSend);
        setTime(f.DateTimePickerSysKomSTTTCtrlSendezeit, STTTimeCtrlSendezeit);
        // Both the CRC and X.31 boxes show the one STTBlockInfo value. On take-back only the box
        // of the tab that is shown counts.
        f.ChkBoxSysKomSTTBlockInfoCRC->setChecked(STTBlockInfo == 1);
        f.ChkBoxSysKomSTTBlockInfoX31->setChecked(STTBlockInfo == 1);
        f.SysKomRefreshX31List(-1);

        fillCycles(STTGPRSCycle, f.CmbBoxSysKomSTTGPRSCycle, gprsCycleLevels(*this),
                   f.CmbBoxSysKomSTTGPRSCycleLimitLvl);
        setTime(f.DTPickerSysKomSTTGPRSCycleOffset, STTGPRSCycleOffset);
        TFrameSysKom::SysKomFillChannelList(f.ChkLstBoxSysKomSTTGPRSChanToSend, STTGPRSChanToSend);
        f.MemoSysKomSTTGPRSCustom->setPlainText(FromAnsi(STTGPRSCustomString));
        f.CmbBoxSysKomSTTGPRSProvName->setEditText(FromAnsi(STTGPRSProvName));
        setText(f.EditSysKomSTTGPRSFTPPort, QByteArray::number(STTGPRSFTPPort));
        setText(f.EditSysKomSTTGPRSFTP2Port, QByteArray::number(STTGPRSFTP2Port));
        // 0 means no redundant server. A value n above 0 checks the box and selects list entry n -
        // 1, e.g. 2 selects entry 1; reDispTransmission stores index + 1 back.
        f.ChkBoxSysKomSTTGPRSFTP2RedundantSrv->setChecked(STTGPRSFTP2RedundantSrv > 0);
        SelectListItem(f.CmbBoxSysKomSTTGPRSFTP2RedundantSrv,
                       STTGPRSFTP2RedundantSrv > 0 ? STTGPRSFTP2RedundantSrv - 1 : 0);
        // Server and path are joined into one URL; the path keeps its leading "/", so
        // splitServerPath can split it again on take-back.
        setText(f.EditSysKomSTTGPRSHTTPTsyScriptURL, STTGPRSHTTPTsyServerName + STTGPRSHTTPTsyScriptPath);
        setText(f.EditSysKomSTTGPRSHTTPTsyPort, QByteArray::number(STTGPRSHTTPTsyPort));
        // The branch follows the comm-type box's text as it stands now. A TCP socket reuses the
        // HTTP server name and port fields as its IP address and port.
        if (f.CmbBoxSysKomSTTGPRSCommTyp->currentText() == "TCP Socket") {
            setText(f.EditSysKomSTTGPRSTCPSocketIPAdr, STTGPRSHTTPServerName);
            setText(f.EditSysKomSTTGPRSTCPSocketIPPort, QByteArray::number(STTGPRSHTTPPort));
        } else {
            setText(f.EditSysKomSTTGPRSHTTPScriptURL, STTGPRSHTTPServerName + STTGPRSHTTPScriptPath);
            setText(f.EditSysKomSTTGPRSHTTPPort, QByteArray::number(STTGPRSHTTPPort));
            setText(f.EditSysKomSTTGPRSHTTPUsername, STTGPRSHTTPUsername);
            setText(f.EditSysKomSTTGPRSHTTPPassword, STTGPRSHTTPPassword);
            // Checked only for an HTTP POST with a non-empty user name; reDispTransmission clears
            // the credentials in every other case.
            f.ChkBoxSysKomSTTGPRSHTTPBasicAuthentication->setChecked(STTGPRSTransferTyp == CommHTTPPost &&
                                                                     !STTGPRSHTTPUsername.isEmpty());
        }
    }
    // 4. The backup port shows only "In Backup Mode".
    const bool backup = f.BackupRole;
    // The page is put on General before the tabs are hidden or shown, and moved to Backup only for
    // a backup port.
    f.PageControlSysKomSTT->setCurrentIndex(TFrameSysKom::STTGeneral);
    for (auto t : {TFrameSysKom::STTGeneral, TFrameSysKom::STTTimeSlotCtrl, TFrameSysKom::STTX31AddTrans,
                   TFrameSysKom::STTProtCRC})
        f.setSTTTabShown(t, !backup);
    // Backup is the one tab a backup port shows, the inverse of the four tabs above.
    f.setSTTTabShown(TFrameSysKom::STTBackup, backup);
    if (backup)
        f.PageControlSysKomSTT->setCurrentIndex(TFrameSysKom::STTBackup);
    // When SysKomZelvaneRules is true the box's visibility is left as it was; otherwise it is
    // hidden on a backup port.
    if (!SysKomZelvaneRules())
        f.ChkBoxSysKomSTTBackupMode->setVisible(!backup);

    // 5. The devices: satellite transmitter, Inmarsat-C, ORBCOMM, SDI-12 slave, VRQ2000.
    if (QivonAlarmSendeIntervall < 10)
        QivonAlarmSendeIntervall = 15;
    // Runs after an alarm interval below 10 has been raised to 15, so the controls show the
    // corrected value.
    ShowParamTable<K>(&f, *this, DeviceBoxes);
    for (int kind : {SysKomQivonel, SysKomInmarsat, SysKomOrbcom, SysKomSDISlave, SysKomVRQ})
        ShowParamTable<K>(&f, *this, SysKomSubModuleParams(kind));
    setTime(f.DateTimePickerSysKomQivonSendezeit, QivonSendezeit);
    SelectListItem(f.CmbBoxSysKomQivonSendeintervall, QivonIntervalIndex(QivonSendeIntervall));
    // Uses the seconds field when it is 0 or more, else the hour field times 3600: -1 with 6 hours
    // selects the entry for 21600.
    SelectListItem(
        f.CmbBoxSysKomQivonSendezeitraum,
        QivonDataPeriodIndex(QivonSendezeitraumSec >= 0 ? QivonSendezeitraumSec : QivonSendezeitraum * 3600));
    // The stored frequency is padded to 5 characters and shown as "40", its first character, ".",
    // and the next four: "12345" shows as "401.2345".
    const QByteArray freq = QivonFrequenz.leftJustified(5, ' ');
    setText(f.MaskEditSysKomQivonFrequenz, "40" + freq.left(1) + "." + freq.mid(1, 4));
    // A negative lag is moved up by 1440: -60 gives 1380. This display step also writes the field.
    QivonUTCVersatz = StationUTCLag < 0 ? StationUTCLag + 1440 : StationUTCLag;
    TFrameSysKom::SysKomFillChannelList(f.ChkLstBoxSysKomQivonChanToSend, QivonChanToSend);
    f.MemoSysKomQivonCustom->setPlainText(FromAnsi(QivonCustomString));
    f.MemoSysKomQivonAlarmCustom->setPlainText(FromAnsi(QivonAlarmCustomString));

    SelectListItem(f.CmbBoxSysKomInmarsatIntervall, InmarsatIntervalIndex(InmarsatIntervall));
    // A stored 0 shows as checked; take-back stores 0 for checked and 1 otherwise.
    f.ChkBoxSysKomInmarsatPermaPower->setChecked(InmarsatPermaPower == 0);
    f.TabSheetSysKomInmarsatEnter(InmarsatChanToSend);

    SelectListItem(f.CmbBoxSysKomOrbcomSendeintervall, OrbcomIntervalIndex(OrbcomSendeIntervall));

    // The one-character address is selected only on an exact, case-sensitive match; otherwise the
    // box keeps its current entry.
    if (const int i = f.CmbBoxSysKomSDISlaveAdr->findText(QString(QChar::fromLatin1(SDISlaveAdr)),
                                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
        i >= 0)
        f.CmbBoxSysKomSDISlaveAdr->setCurrentIndex(i);

    // The notation box is set without its handler (it runs on clicks only).
    f.ChkBoxSysKomVRQAdrHex->setChecked(VRQAdrInHex);
    // Six addresses: index 0 is VRQAdr1, and indexes 1 to 5 are VRQAdr5[0] to VRQAdr5[4].
    for (int i = 0; i < 6; ++i) {
        const QByteArray& adr = i == 0 ? VRQAdr1 : VRQAdr5[size_t(i - 1)];
        QLineEdit* e = f.MaskEditSysKomVRQAdr[i];
        // Hex notation shows 8 digits as 2-3-3 and decimal shows 10 as 2-4-4, matching the slices
        // cut on the next lines.
        e->setInputMask(VRQAdrInHex ? ">HH-HHH-HHH;_" : "99-9999-9999;_");
        const QByteArray shown = VRQAdrInHex ? VRQAdrDecToHex(adr) : adr;
        setText(e, VRQAdrInHex ? shown.left(2) + "-" + shown.mid(2, 3) + "-" + shown.mid(5, 3)
                               : shown.left(2) + "-" + shown.mid(2, 4) + "-" + shown.mid(6, 4));
    }
    f.TabSheetSysKomVRQEnter(VRQKanalTypNo);
}

// Takes the page back into the block's fields in the same steps as dispTransmission. The
// sub-modules are updated last, once every field holds its final value.
void TSystemKomFunc::reDispTransmission(TFrameSysKom& f)
{
    // 1.
    STTDataModeAktiv = SelectedListItem(f.CmbBoxSysKomSTTDataMode, STTDataModeAktiv);
    // Tests the stored mode, not f.BackupRole, so a port shown as backup takes back only its dial
    // fields while that mode is unchanged.
    if (STTBackupMode > 1) {
        // 2.
        STTDataRufNr = TrimBytes(text(f.EditSysKomSTTDataRufNrBU));
        STTDataWahlversuche = ShownSpinValue(f.SpinEditSysKomSTTDataWahlversucheBU, STTDataWahlversuche);
        STTDataWahlpause = ShownSpinValue(f.SpinEditSysKomSTTDataWahlpauseBU, STTDataWahlpause);
    } else {
        // 3.
        for (int kind : {SysKomSTTData, SysKomSTTGPRS})
            TakeParamTable<K>(&f, *this, SysKomSubModuleParams(kind));
        TakeParamTable<K>(&f, *this, GprsTexts);
        takeCycles(STTDataCycle, f.CmbBoxSysKomSTTDataCycle, dataCycleLevels(*this),
                   f.CmbBoxSysKomSTTDataCycleLimitLvl);
        STTDataChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomSTTDataChanToSend);
        STTTimeCtrlSendezeit = timeSeconds(f.DateTimePickerSysKomSTTTCtrlSendezeit);
        // The block ID is passed through SanitizeStationID with 4 and then upper-cased.
        STTBlockID = AnsiUpperCase(SanitizeStationID(STTBlockID, 4));
        // Only the box on the tab that is shown sets STTBlockInfo. With the X.31 tab hidden, this
        // port's X.31 number list (Com2 for instance 2, Com1 otherwise) is cleared.
        const bool x31 = f.STTTabShown(TFrameSysKom::STTX31AddTrans);
        STTBlockInfo =
            (x31 ? f.ChkBoxSysKomSTTBlockInfoX31 : f.ChkBoxSysKomSTTBlockInfoCRC)->isChecked() ? 1 : 0;
        // 4.
        if (x31)
            f.StoreListBoxSysKomSTTX31AddRufNr();
        else
            (Instanz == 2 ? STTX31AddRufNrCom2 : STTX31AddRufNrCom1).clear();
        // 5.
        takeCycles(STTGPRSCycle, f.CmbBoxSysKomSTTGPRSCycle, gprsCycleLevels(*this),
                   f.CmbBoxSysKomSTTGPRSCycleLimitLvl);
        STTGPRSCycleOffset = timeSeconds(f.DTPickerSysKomSTTGPRSCycleOffset);
        STTGPRSChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomSTTGPRSChanToSend);
        STTGPRSCustomString = ToAnsi(f.MemoSysKomSTTGPRSCustom->toPlainText());
        STTGPRSProvName = ToAnsi(f.CmbBoxSysKomSTTGPRSProvName->currentText());
        EditPortNrCheck(f.EditSysKomSTTGPRSFTPPort, STTGPRSFTPPort, 21);
        EditPortNrCheck(f.EditSysKomSTTGPRSFTP2Port, STTGPRSFTP2Port, 21);
        // Unchecked stores 0. Checked stores index + 1, and std::max lifts an index of -1 (nothing
        // selected) to 0, so a checked box stores at least 1.
        STTGPRSFTP2RedundantSrv = f.ChkBoxSysKomSTTGPRSFTP2RedundantSrv->isChecked()
                                      ? std::max(0, f.CmbBoxSysKomSTTGPRSFTP2RedundantSrv->currentIndex()) + 1
                                      : 0;
        splitServerPath(f.EditSysKomSTTGPRSHTTPTsyScriptURL, STTGPRSHTTPTsyServerName,
                        STTGPRSHTTPTsyScriptPath);
        EditPortNrCheck(f.EditSysKomSTTGPRSHTTPTsyPort, STTGPRSHTTPTsyPort, 80);
        // A TCP socket stores its IP address as the HTTP server name with an empty script path;
        // the HTTP user fields are not read in this branch.
        if (f.CmbBoxSysKomSTTGPRSCommTyp->currentText() == "TCP Socket") {
            STTGPRSHTTPServerName = TrimBytes(text(f.EditSysKomSTTGPRSTCPSocketIPAdr));
            STTGPRSHTTPScriptPath.clear();
            EditPortNrCheck(f.EditSysKomSTTGPRSTCPSocketIPPort, STTGPRSHTTPPort, 8600);
        } else {
            splitServerPath(f.EditSysKomSTTGPRSHTTPScriptURL, STTGPRSHTTPServerName, STTGPRSHTTPScriptPath);
            EditPortNrCheck(f.EditSysKomSTTGPRSHTTPPort, STTGPRSHTTPPort, 80);
            STTGPRSHTTPUsername = TrimBytes(text(f.EditSysKomSTTGPRSHTTPUsername));
            STTGPRSHTTPPassword = TrimBytes(text(f.EditSysKomSTTGPRSHTTPPassword));
        }
        // Credentials go only with the POST that asks for them.
        if (STTGPRSTransferTyp != CommHTTPPost ||
            !f.ChkBoxSysKomSTTGPRSHTTPBasicAuthentication->isChecked()) {
            // Clears what the branch above read, and also any stored credentials when the type is
            // not POST or the box is off.
            STTGPRSHTTPUsername.clear();
            STTGPRSHTTPPassword.clear();
        }
        // Recomputed only in GPRS mode with a function tree present; otherwise the previous value
        // stays.
        if (STTDataModeAktiv == ModeGPRS && FuncTreeItems)
            STTGPRSDataPeriod20KB = CalcGPRSDataPeriod20KB(*FuncTreeItems, *this);
    }

    // 6. The devices.
    TakeParamTable<K>(&f, *this, DeviceBoxes);
    for (int kind : {SysKomQivonel, SysKomInmarsat, SysKomOrbcom, SysKomSDISlave, SysKomVRQ})
        TakeParamTable<K>(&f, *this, SysKomSubModuleParams(kind));
    QivonSendezeit = timeSeconds(f.DateTimePickerSysKomQivonSendezeit);
    SysKomTakeTableValue(f.CmbBoxSysKomQivonSendeintervall, QivonIntervalTable, QivonSendeIntervall);
    // The data period is never shorter than the send interval. The hour field is its truncated
    // quotient: 5400 seconds gives 1.
    SysKomTakeTableValue(f.CmbBoxSysKomQivonSendezeitraum, QivonDataPeriodTable, QivonSendezeitraumSec);
    QivonSendezeitraumSec = std::max(QivonSendezeitraumSec, QivonSendeIntervall);
    QivonSendezeitraum = QivonSendezeitraumSec / 3600;
    // Only port 1 sets Com1SatDataPeriodSec: -1 when the satellite device is off, 0 for a zero
    // interval, else the data period in seconds.
    if (Instanz == 1)
        Com1SatDataPeriodSec = !QivonelAktiv ? -1 : QivonSendeIntervall == 0 ? 0 : QivonSendezeitraumSec;
    QivonGroupID = 1;
    // Drops the "40" prefix and then the dot: "401.2345" becomes "1.2345", then "12345", stored
    // padded to 6 as "12345 ".
    QByteArray freq = text(f.MaskEditSysKomQivonFrequenz).mid(2, 6).leftJustified(6, ' ');
    QivonFrequenz = freq.remove(1, 1).leftJustified(6, ' ');
    // "SAT Juv GOES" starts its transmitter 10 minutes ahead.
    if (QivonDevice == DevSatJuvGoes)
        QivonStartPretrigger = 10;
    QivonChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomQivonChanToSend);
    QivonCustomString = ToAnsi(f.MemoSysKomQivonCustom->toPlainText());
    QivonAlarmCustomString = ToAnsi(f.MemoSysKomQivonAlarmCustom->toPlainText());

    SysKomTakeTableValue(f.CmbBoxSysKomInmarsatIntervall, InmarsatIntervalTable, InmarsatIntervall);
    // Inverse of the display: checked stores 0, unchecked 1.
    InmarsatPermaPower = f.ChkBoxSysKomInmarsatPermaPower->isChecked() ? 0 : 1;
    InmarsatChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomInmarsatChanToSend);

    SysKomTakeTableValue(f.CmbBoxSysKomOrbcomSendeintervall, OrbcomIntervalTable, OrbcomSendeIntervall);
    OrbcomTransmitterID = TrimBytes(text(f.EditSysKomOrbcomTransmitterID));

    // The first character of the box text is the address; an empty box keeps the old one.
    if (const QByteArray adr = ToAnsi(f.CmbBoxSysKomSDISlaveAdr->currentText()); !adr.isEmpty())
        SDISlaveAdr = adr[0];

    // VRQ2000: the addresses in the notation they were shown in.
    for (int i = 0; i < 6; ++i) {
        // Separators are removed, a hex address is converted back to decimal, and at most 10
        // characters are kept.
        const QByteArray shown = addressText(f.MaskEditSysKomVRQAdr[i]);
        const QByteArray adr = (VRQAdrInHex ? VRQAdrHexToDec(shown) : shown).left(10);
        (i == 0 ? VRQAdr1 : VRQAdr5[size_t(i - 1)]) = adr;
    }
    QVector<TVRQGridRow> rows;
    const QTableWidget* grid = f.StrGridSysKomVRQ;
    // A missing cell counts as empty text. Each row passes columns 1, 2 and 0 in that order.
    auto cell = [grid](int r, int c) {
        const QTableWidgetItem* i = grid->item(r, c);
        return i ? i->text() : QString();
    };
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append({cell(r, 1), cell(r, 2), cell(r, 0)});
    VRQKanalTypNo = VRQKanalTypNoFromRows(rows);

    // Runs after every field has been taken, so the sub-modules reflect the final settings.
    UpdateSubModules();
}
