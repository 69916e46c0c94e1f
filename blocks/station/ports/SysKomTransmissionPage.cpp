// The transmission settings of the serial-port block on its page: what the
// block shows and what it takes back, creating or freeing its sub-modules.
#include "blocks/station/ports/FrameSysKom.h"
#include "blocks/station/ports/FrameSysKomHelpers.h"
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
#include <utility>

using namespace syskompage;

namespace {

constexpr int ModeGPRS = 4;
constexpr int CommHTTPPost = 3;
constexpr int DevSatJuvGoes = 2;

void setTime(QTimeEdit* t, int32_t seconds)
{
    t->setTime(QTime(0, 0).addSecs(((seconds % 86400) + 86400) % 86400));
}

int32_t timeSeconds(const QTimeEdit* t)
{
    return QTime(0, 0).secsTo(t->time());
}

void setChecked(QCheckBox* b, bool on)
{
    b->setChecked(on);
}

int32_t checked(const QCheckBox* b)
{
    return b->isChecked() ? 1 : 0;
}

// A list without a selection keeps its field.
void takeIndex(const QComboBox* c, int32_t& field)
{
    if (c->currentIndex() >= 0)
        field = c->currentIndex();
}

// "server/path" into the server and the path with its leading "/".
void splitServerPath(const QLineEdit* e, QByteArray& server, QByteArray& path)
{
    const QByteArray url = TrimBytes(text(e));
    const qsizetype slash = url.indexOf('/');
    server = slash < 0 ? url : url.left(slash);
    path = slash < 0 ? QByteArray() : url.mid(slash);
}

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

void takeCycles(int32_t& standard, const QComboBox* standardList, const std::array<int32_t*, 5>& levels,
                QComboBox* const lists[5])
{
    SysKomTakeTableValue(standardList, SysKomCycleTable, standard);
    for (int i = 0; i < 5; ++i)
        SysKomTakeTableValue(lists[i], SysKomCycleTable, *levels[i]);
}

using TCycleLevels = std::array<int32_t*, 5>;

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

QByteArray addressText(const QLineEdit* e)
{
    return text(e).replace("-", "").replace(" ", "");
}

// The GPRS texts the page shows and takes back as they are.
const std::pair<QLineEdit * TFrameSysKom::*, QByteArray TSysKomTransmission::*> GprsTexts[] = {
    {&TFrameSysKom::EditSysKomSTTGPRSProvAccessPointName, &TSysKomTransmission::STTGPRSProvAccessPointName},
    {&TFrameSysKom::EditSysKomSTTGPRSProvUserName, &TSysKomTransmission::STTGPRSProvUserName},
    {&TFrameSysKom::EditSysKomSTTGPRSProvPassword, &TSysKomTransmission::STTGPRSProvPassword},
    {&TFrameSysKom::EditSysKomSTTGPRSFTPUserName, &TSysKomTransmission::STTGPRSFTPUserName},
    {&TFrameSysKom::EditSysKomSTTGPRSFTPPassword, &TSysKomTransmission::STTGPRSFTPPassword},
    {&TFrameSysKom::EditSysKomSTTGPRSFTPServerName, &TSysKomTransmission::STTGPRSFTPServerName},
    {&TFrameSysKom::EditSysKomSTTGPRSFTPServerPath, &TSysKomTransmission::STTGPRSFTPServerPath},
    {&TFrameSysKom::EditSysKomSTTGPRSFTP2UserName, &TSysKomTransmission::STTGPRSFTP2UserName},
    {&TFrameSysKom::EditSysKomSTTGPRSFTP2Password, &TSysKomTransmission::STTGPRSFTP2Password},
    {&TFrameSysKom::EditSysKomSTTGPRSFTP2ServerName, &TSysKomTransmission::STTGPRSFTP2ServerName},
    {&TFrameSysKom::EditSysKomSTTGPRSFTP2ServerPath, &TSysKomTransmission::STTGPRSFTP2ServerPath},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPUserName, &TSysKomTransmission::STTGPRSSMTPUserName},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPPassword, &TSysKomTransmission::STTGPRSSMTPPassword},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPServerName, &TSysKomTransmission::STTGPRSSMTPServerName},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPDomainName, &TSysKomTransmission::STTGPRSSMTPDomainName},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPSenderName, &TSysKomTransmission::STTGPRSSMTPSenderName},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPSenderAddress, &TSysKomTransmission::STTGPRSSMTPSenderAddress},
    {&TFrameSysKom::EditSysKomSTTGPRSSMTPReceiverAddress, &TSysKomTransmission::STTGPRSSMTPReceiverAddress},
};

} // namespace

void TSystemKomFunc::dispTransmission(TFrameSysKom& f)
{
    const TCycleLevels dataLevels = dataCycleLevels(*this);
    const TCycleLevels gprsLevels = gprsCycleLevels(*this);
    // 1.
    setIndex(f.CmbBoxSysKomSTTDataMode, STTDataModeAktiv);
    f.BackupRole = STTBackupMode > 1;
    if (f.BackupRole) {
        // 2. The backup port shows only its own dial settings.
        setText(f.EditSysKomSTTDataRufNrBU, STTDataRufNr);
        ShowSpinValue(f.SpinEditSysKomSTTDataWahlversucheBU, STTDataWahlversuche);
        ShowSpinValue(f.SpinEditSysKomSTTDataWahlpauseBU, STTDataWahlpause);
    } else {
        // 3.
        setChecked(f.ChkBoxSysKomSTTBackupMode, STTBackupMode == 1);
        fillCycles(STTDataCycle, f.CmbBoxSysKomSTTDataCycle, dataLevels, f.CmbBoxSysKomSTTDataCycleLimitLvl);
        setText(f.EditSysKomSTTDataRufNr, STTDataRufNr);
        setIndex(f.CmbBoxSysKomSTTDataProtTyp, STTDataProtTyp);
        ShowSpinValue(f.SpinEditSysKomSTTDataWahlversuche, STTDataWahlversuche);
        ShowSpinValue(f.SpinEditSysKomSTTDataWahlpause, STTDataWahlpause);
        ShowSpinValue(f.SpinEditSysKomSTTDataMaxFolgeSMS, STTDataMaxFolgeSMS);
        TFrameSysKom::SysKomFillChannelList(f.ChkLstBoxSysKomSTTDataChanToSend, STTDataChanToSend);
        setTime(f.DateTimePickerSysKomSTTTCtrlSendezeit, STTTimeCtrlSendezeit);
        setIndex(f.CmbBoxSysKomSTTTCtrlMode, STTTimeCtrlMode);
        ShowSpinValue(f.SpinEditSysKomSTTTCtrlJitter, STTTimeCtrlJitter);
        ShowSpinValue(f.SpinEditSysKomSTTTCtrlSlotLen, STTTimeCtrlSlotLen);
        setChecked(f.ChkBoxSysKomSTTTCtrlOffOutofDuration, STTTimeCtrlOffOutofDuration == 1);
        setChecked(f.ChkBoxSysKomSTTBlockACK, STTBlockACK == 1);
        ShowSpinValue(f.SpinEditSysKomSTTBlockAckTimeout, STTBlockAckTimeout);
        ShowSpinValue(f.SpinEditSysKomSTTBlockRepeats, STTBlockRepeats);
        setChecked(f.ChkBoxSysKomSTTBlockInfoCRC, STTBlockInfo == 1);
        setChecked(f.ChkBoxSysKomSTTBlockInfoX31, STTBlockInfo == 1);
        ShowSpinValue(f.SpinEditSysKomSTTBlockTimeSyncKorr, STTBlockTimeSyncKorr);
        setChecked(f.ChkBoxSysKomSTTBlockRedundant, STTBlockRedundant == 1);
        f.SysKomRefreshX31List(-1);

        fillCycles(STTGPRSCycle, f.CmbBoxSysKomSTTGPRSCycle, gprsLevels, f.CmbBoxSysKomSTTGPRSCycleLimitLvl);
        setTime(f.DTPickerSysKomSTTGPRSCycleOffset, STTGPRSCycleOffset);
        TFrameSysKom::SysKomFillChannelList(f.ChkLstBoxSysKomSTTGPRSChanToSend, STTGPRSChanToSend);
        setIndex(f.CmbBoxSysKomSTTGPRSProtTyp, STTGPRSProtTyp);
        setIndex(f.CmbBoxSysKomSTTGPRSCommTyp, STTGPRSTransferTyp);
        setChecked(f.ChkBoxSysKomSTTGPRSInfodata, STTGPRSInfodata == 1);
        setChecked(f.ChkBoxSysKomSTTGPRSDataRedundanz, STTGPRSDataRedundanz == 1);
        f.MemoSysKomSTTGPRSCustom->setPlainText(FromAnsi(STTGPRSCustomString));
        f.CmbBoxSysKomSTTGPRSProvName->setEditText(FromAnsi(STTGPRSProvName));
        for (const auto& [edit, field] : GprsTexts)
            setText(f.*edit, this->*field);
        setText(f.EditSysKomSTTGPRSFTPPort, QByteArray::number(STTGPRSFTPPort));
        setChecked(f.ChkBoxSysKomSTTGPRSFTPPassiv, STTGPRSFTPPassiv == 1);
        setText(f.EditSysKomSTTGPRSFTP2Port, QByteArray::number(STTGPRSFTP2Port));
        setChecked(f.ChkBoxSysKomSTTGPRSFTP2Passiv, STTGPRSFTP2Passiv == 1);
        setChecked(f.ChkBoxSysKomSTTGPRSFTP2RedundantSrv, STTGPRSFTP2RedundantSrv > 0);
        setIndex(f.CmbBoxSysKomSTTGPRSFTP2RedundantSrv,
                 STTGPRSFTP2RedundantSrv > 0 ? STTGPRSFTP2RedundantSrv - 1 : 0);
        setText(f.EditSysKomSTTGPRSHTTPTsyScriptURL, STTGPRSHTTPTsyServerName + STTGPRSHTTPTsyScriptPath);
        setText(f.EditSysKomSTTGPRSHTTPTsyPort, QByteArray::number(STTGPRSHTTPTsyPort));
        if (f.CmbBoxSysKomSTTGPRSCommTyp->currentText() == "TCP Socket") {
            setText(f.EditSysKomSTTGPRSTCPSocketIPAdr, STTGPRSHTTPServerName);
            setText(f.EditSysKomSTTGPRSTCPSocketIPPort, QByteArray::number(STTGPRSHTTPPort));
        } else {
            setText(f.EditSysKomSTTGPRSHTTPScriptURL, STTGPRSHTTPServerName + STTGPRSHTTPScriptPath);
            setText(f.EditSysKomSTTGPRSHTTPPort, QByteArray::number(STTGPRSHTTPPort));
            setText(f.EditSysKomSTTGPRSHTTPUsername, STTGPRSHTTPUsername);
            setText(f.EditSysKomSTTGPRSHTTPPassword, STTGPRSHTTPPassword);
            setChecked(f.ChkBoxSysKomSTTGPRSHTTPBasicAuthentication,
                       STTGPRSTransferTyp == CommHTTPPost && !STTGPRSHTTPUsername.isEmpty());
        }
    }
    // 4. The backup port shows only "In Backup Mode".
    const bool backup = f.BackupRole;
    f.PageControlSysKomSTT->setCurrentIndex(TFrameSysKom::STTGeneral);
    for (auto t : {TFrameSysKom::STTGeneral, TFrameSysKom::STTTimeSlotCtrl, TFrameSysKom::STTX31AddTrans,
                   TFrameSysKom::STTProtCRC})
        f.setSTTTabShown(t, !backup);
    f.setSTTTabShown(TFrameSysKom::STTBackup, backup);
    if (backup)
        f.PageControlSysKomSTT->setCurrentIndex(TFrameSysKom::STTBackup);
    if (!SysKomZelvaneRules())
        f.ChkBoxSysKomSTTBackupMode->setVisible(!backup);

    // 5. Satellite transmitter.
    setChecked(f.ChkBoxSysKomQivonelAktiv, QivonelAktiv);
    setIndex(f.CmbBoxSysKomQivonSatellit, QivonSatellit);
    setTime(f.DateTimePickerSysKomQivonSendezeit, QivonSendezeit);
    setIndex(f.CmbBoxSysKomQivonSendeintervall, QivonIntervalIndex(QivonSendeIntervall));
    setIndex(
        f.CmbBoxSysKomQivonSendezeitraum,
        QivonDataPeriodIndex(QivonSendezeitraumSec >= 0 ? QivonSendezeitraumSec : QivonSendezeitraum * 3600));
    setChecked(f.ChkBoxSysKomQivonZavJuvParity, QivonZavJuvParity == 1);
    setChecked(f.ChkBoxSysKomQivonZavJuvBuild2min, QivonZavJuvBuild2min == 1);
    setText(f.MaskEditSysKomQivonMessageID, QivonMessageID);
    const QByteArray freq = QivonFrequenz.leftJustified(5, ' ');
    setText(f.MaskEditSysKomQivonFrequenz, "40" + freq.left(1) + "." + freq.mid(1, 4));
    QivonUTCVersatz = StationUTCLag < 0 ? StationUTCLag + 1440 : StationUTCLag;
    TFrameSysKom::SysKomFillChannelList(f.ChkLstBoxSysKomQivonChanToSend, QivonChanToSend);
    f.MemoSysKomQivonCustom->setPlainText(FromAnsi(QivonCustomString));
    setIndex(f.CmbBoxSysKomQivonBaudrate, QivonBaudrate);
    ShowSpinValue(f.SpinEditSysKomQivonTimeSlotLen, QivonTimeSlotLen);
    setIndex(f.CmbBoxSysKomQivonDevice, QivonDevice);
    setIndex(f.CmbBoxSysKomQivonRelayReset, QivonRelayReset);
    setIndex(f.CmbBoxSysKomQivonProtocolTyp, QivonProtTyp);
    ShowSpinValue(f.SpinEditSysKomQivonChannel, QivonChannel);
    if (QivonAlarmSendeIntervall < 10)
        QivonAlarmSendeIntervall = 15;
    ShowSpinValue(f.SpinEditSysKomQivonAlarmChannel, QivonAlarmChannel);
    ShowSpinValue(f.SpinEditSysKomQivonAlarmSendeintervall, QivonAlarmSendeIntervall);
    ShowSpinValue(f.SpinEditSysKomQivonAlarmSendeRepeats, QivonAlarmSendeRepeats);
    setIndex(f.CmbBoxSysKomQivonAlarmBaudrate, QivonAlarmBaudrate);
    f.MemoSysKomQivonAlarmCustom->setPlainText(FromAnsi(QivonAlarmCustomString));

    // 6. Inmarsat-C
    setChecked(f.ChkBoxSysKomInmarsatAktiv, InmarsatAktiv);
    setIndex(f.CmbBoxSysKomInmarsatIntervall, InmarsatIntervalIndex(InmarsatIntervall));
    setChecked(f.ChkBoxSysKomInmarsatPermaPower, InmarsatPermaPower == 0);
    ShowSpinValue(f.SpinEditSysKomInmarsatDataNetworks, InmarsatDataNetworks);
    f.TabSheetSysKomInmarsatEnter(InmarsatChanToSend);

    // 7. ORBCOMM
    setChecked(f.ChkBoxSysKomOrbcomAktiv, OrbcomAktiv);
    ShowSpinValue(f.SpinEditSysKomOrbcomGatewayID, OrbcomGatewayID);
    ShowSpinValue(f.SpinEditSysKomOrbcomSpeedDial, OrbcomSpeedDial);
    setIndex(f.CmbBoxSysKomOrbcomSendeintervall, OrbcomIntervalIndex(OrbcomSendeIntervall));
    setChecked(f.ChkBoxSysKomOrbcomErrorCode, OrbcomErrorcode == 1);
    setText(f.EditSysKomOrbcomTransmitterID, OrbcomTransmitterID);

    // 8. SDI-12 slave
    setChecked(f.ChkBoxSysKomSDISlaveAktiv, SDISlaveAktiv);
    if (const int i = f.CmbBoxSysKomSDISlaveAdr->findText(QString(QChar::fromLatin1(SDISlaveAdr)),
                                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
        i >= 0)
        f.CmbBoxSysKomSDISlaveAdr->setCurrentIndex(i);
    setIndex(f.CmbBoxSysKomSDISlaveMode, SDISlaveMode);

    // 9. VRQ2000; the notation box is set without its handler (it runs on clicks only).
    setChecked(f.ChkBoxSysKomVRQAktiv, VRQAktiv);
    setChecked(f.ChkBoxSysKomVRQAdrHex, VRQAdrInHex);
    for (int i = 0; i < 6; ++i) {
        const QByteArray& adr = i == 0 ? VRQAdr1 : VRQAdr5[size_t(i - 1)];
        QLineEdit* e = f.MaskEditSysKomVRQAdr[i];
        e->setInputMask(VRQAdrInHex ? ">HH-HHH-HHH;_" : "99-9999-9999;_");
        const QByteArray shown = VRQAdrInHex ? VRQAdrDecToHex(adr) : adr;
        setText(e, VRQAdrInHex ? shown.left(2) + "-" + shown.mid(2, 3) + "-" + shown.mid(5, 3)
                               : shown.left(2) + "-" + shown.mid(2, 4) + "-" + shown.mid(6, 4));
    }
    setIndex(f.CmbBoxSysKomVRQMom, VRQMom);
    setChecked(f.ChkBoxSysKomVRQCRC, VRQCRC == 1);
    setChecked(f.ChkBoxSysKomVRQQuit, VRQQuit == 1);
    ShowSpinValue(f.SpinEditSysKomVRQRep, VRQRep);
    ShowSpinValue(f.SpinEditSysKomVRQQuitTime, VRQQuitTime);
    ShowSpinValue(f.SpinEditSysKomVRQMaxTime, VRQMaxTime);
    ShowSpinValue(f.SpinEditSysKomVRQRTSTime, VRQRTSTime);
    ShowSpinValue(f.SpinEditSysKomVRQQuitMldg, VRQQuitMldg);
    ShowSpinValue(f.SpinEditSysKomVRQTiefeSammeldatei, VRQTiefeSammeldatei);
    f.TabSheetSysKomVRQEnter(VRQKanalTypNo);
}

void TSystemKomFunc::reDispTransmission(TFrameSysKom& f)
{
    const TCycleLevels dataLevels = dataCycleLevels(*this);
    const TCycleLevels gprsLevels = gprsCycleLevels(*this);
    // 1.
    takeIndex(f.CmbBoxSysKomSTTDataMode, STTDataModeAktiv);
    if (STTBackupMode > 1) {
        // 2.
        STTDataRufNr = TrimBytes(text(f.EditSysKomSTTDataRufNrBU));
        STTDataWahlversuche = ShownSpinValue(f.SpinEditSysKomSTTDataWahlversucheBU, STTDataWahlversuche);
        STTDataWahlpause = ShownSpinValue(f.SpinEditSysKomSTTDataWahlpauseBU, STTDataWahlpause);
    } else {
        // 3.
        STTBackupMode = checked(f.ChkBoxSysKomSTTBackupMode);
        takeCycles(STTDataCycle, f.CmbBoxSysKomSTTDataCycle, dataLevels, f.CmbBoxSysKomSTTDataCycleLimitLvl);
        STTDataRufNr = TrimBytes(text(f.EditSysKomSTTDataRufNr));
        takeIndex(f.CmbBoxSysKomSTTDataProtTyp, STTDataProtTyp);
        STTDataWahlversuche = ShownSpinValue(f.SpinEditSysKomSTTDataWahlversuche, STTDataWahlversuche);
        STTDataWahlpause = ShownSpinValue(f.SpinEditSysKomSTTDataWahlpause, STTDataWahlpause);
        STTDataMaxFolgeSMS = ShownSpinValue(f.SpinEditSysKomSTTDataMaxFolgeSMS, STTDataMaxFolgeSMS);
        STTDataChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomSTTDataChanToSend);
        STTTimeCtrlSendezeit = timeSeconds(f.DateTimePickerSysKomSTTTCtrlSendezeit);
        takeIndex(f.CmbBoxSysKomSTTTCtrlMode, STTTimeCtrlMode);
        STTTimeCtrlJitter = ShownSpinValue(f.SpinEditSysKomSTTTCtrlJitter, STTTimeCtrlJitter);
        STTTimeCtrlSlotLen = ShownSpinValue(f.SpinEditSysKomSTTTCtrlSlotLen, STTTimeCtrlSlotLen);
        STTTimeCtrlOffOutofDuration = checked(f.ChkBoxSysKomSTTTCtrlOffOutofDuration);
        STTBlockID = AnsiUpperCase(SanitizeStationID(STTBlockID, 4));
        STTBlockACK = checked(f.ChkBoxSysKomSTTBlockACK);
        STTBlockAckTimeout = ShownSpinValue(f.SpinEditSysKomSTTBlockAckTimeout, STTBlockAckTimeout);
        STTBlockRepeats = ShownSpinValue(f.SpinEditSysKomSTTBlockRepeats, STTBlockRepeats);
        STTBlockTimeSyncKorr = ShownSpinValue(f.SpinEditSysKomSTTBlockTimeSyncKorr, STTBlockTimeSyncKorr);
        STTBlockRedundant = checked(f.ChkBoxSysKomSTTBlockRedundant);
        const bool x31 = f.STTTabShown(TFrameSysKom::STTX31AddTrans);
        STTBlockInfo = checked(x31 ? f.ChkBoxSysKomSTTBlockInfoX31 : f.ChkBoxSysKomSTTBlockInfoCRC);
        // 4.
        if (x31)
            f.StoreListBoxSysKomSTTX31AddRufNr();
        else
            (Instanz == 2 ? STTX31AddRufNrCom2 : STTX31AddRufNrCom1).clear();
        // 5.
        takeCycles(STTGPRSCycle, f.CmbBoxSysKomSTTGPRSCycle, gprsLevels, f.CmbBoxSysKomSTTGPRSCycleLimitLvl);
        STTGPRSCycleOffset = timeSeconds(f.DTPickerSysKomSTTGPRSCycleOffset);
        STTGPRSChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomSTTGPRSChanToSend);
        takeIndex(f.CmbBoxSysKomSTTGPRSProtTyp, STTGPRSProtTyp);
        takeIndex(f.CmbBoxSysKomSTTGPRSCommTyp, STTGPRSTransferTyp);
        STTGPRSInfodata = checked(f.ChkBoxSysKomSTTGPRSInfodata);
        STTGPRSDataRedundanz = checked(f.ChkBoxSysKomSTTGPRSDataRedundanz);
        STTGPRSCustomString = ToAnsi(f.MemoSysKomSTTGPRSCustom->toPlainText());
        STTGPRSProvName = ToAnsi(f.CmbBoxSysKomSTTGPRSProvName->currentText());
        for (const auto& [edit, field] : GprsTexts)
            this->*field = text(f.*edit);
        EditPortNrCheck(f.EditSysKomSTTGPRSFTPPort, STTGPRSFTPPort, 21);
        STTGPRSFTPPassiv = checked(f.ChkBoxSysKomSTTGPRSFTPPassiv);
        EditPortNrCheck(f.EditSysKomSTTGPRSFTP2Port, STTGPRSFTP2Port, 21);
        STTGPRSFTP2Passiv = checked(f.ChkBoxSysKomSTTGPRSFTP2Passiv);
        STTGPRSFTP2RedundantSrv = f.ChkBoxSysKomSTTGPRSFTP2RedundantSrv->isChecked()
                                      ? std::max(0, f.CmbBoxSysKomSTTGPRSFTP2RedundantSrv->currentIndex()) + 1
                                      : 0;
        splitServerPath(f.EditSysKomSTTGPRSHTTPTsyScriptURL, STTGPRSHTTPTsyServerName,
                        STTGPRSHTTPTsyScriptPath);
        EditPortNrCheck(f.EditSysKomSTTGPRSHTTPTsyPort, STTGPRSHTTPTsyPort, 80);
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
            STTGPRSHTTPUsername.clear();
            STTGPRSHTTPPassword.clear();
        }
        if (STTDataModeAktiv == ModeGPRS && FuncTreeItems)
            STTGPRSDataPeriod20KB = CalcGPRSDataPeriod20KB(*FuncTreeItems, *this);
    }

    // 6. Satellite transmitter.
    QivonelAktiv = f.ChkBoxSysKomQivonelAktiv->isChecked();
    takeIndex(f.CmbBoxSysKomQivonSatellit, QivonSatellit);
    QivonSendezeit = timeSeconds(f.DateTimePickerSysKomQivonSendezeit);
    SysKomTakeTableValue(f.CmbBoxSysKomQivonSendeintervall, QivonIntervalTable, QivonSendeIntervall);
    SysKomTakeTableValue(f.CmbBoxSysKomQivonSendezeitraum, QivonDataPeriodTable, QivonSendezeitraumSec);
    QivonSendezeitraumSec = std::max(QivonSendezeitraumSec, QivonSendeIntervall);
    QivonSendezeitraum = QivonSendezeitraumSec / 3600;
    if (Instanz == 1)
        Com1SatDataPeriodSec = !QivonelAktiv ? -1 : QivonSendeIntervall == 0 ? 0 : QivonSendezeitraumSec;
    QivonGroupID = 1;
    QivonZavJuvParity = checked(f.ChkBoxSysKomQivonZavJuvParity);
    QivonZavJuvBuild2min = checked(f.ChkBoxSysKomQivonZavJuvBuild2min);
    QivonMessageID = text(f.MaskEditSysKomQivonMessageID).left(8);
    QByteArray freq = text(f.MaskEditSysKomQivonFrequenz).mid(2, 6).leftJustified(6, ' ');
    QivonFrequenz = freq.remove(1, 1).leftJustified(6, ' ');
    takeIndex(f.CmbBoxSysKomQivonDevice, QivonDevice);
    // "SAT Juv GOES" starts its transmitter 10 minutes ahead.
    if (QivonDevice == DevSatJuvGoes)
        QivonStartPretrigger = 10;
    QivonChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomQivonChanToSend);
    QivonCustomString = ToAnsi(f.MemoSysKomQivonCustom->toPlainText());
    takeIndex(f.CmbBoxSysKomQivonBaudrate, QivonBaudrate);
    QivonTimeSlotLen = ShownSpinValue(f.SpinEditSysKomQivonTimeSlotLen, QivonTimeSlotLen);
    takeIndex(f.CmbBoxSysKomQivonRelayReset, QivonRelayReset);
    takeIndex(f.CmbBoxSysKomQivonProtocolTyp, QivonProtTyp);
    QivonChannel = ShownSpinValue(f.SpinEditSysKomQivonChannel, QivonChannel);
    QivonAlarmChannel = ShownSpinValue(f.SpinEditSysKomQivonAlarmChannel, QivonAlarmChannel);
    QivonAlarmSendeIntervall =
        ShownSpinValue(f.SpinEditSysKomQivonAlarmSendeintervall, QivonAlarmSendeIntervall);
    QivonAlarmSendeRepeats = ShownSpinValue(f.SpinEditSysKomQivonAlarmSendeRepeats, QivonAlarmSendeRepeats);
    takeIndex(f.CmbBoxSysKomQivonAlarmBaudrate, QivonAlarmBaudrate);
    QivonAlarmCustomString = ToAnsi(f.MemoSysKomQivonAlarmCustom->toPlainText());

    // 7. Inmarsat-C
    InmarsatAktiv = f.ChkBoxSysKomInmarsatAktiv->isChecked();
    SysKomTakeTableValue(f.CmbBoxSysKomInmarsatIntervall, InmarsatIntervalTable, InmarsatIntervall);
    InmarsatPermaPower = f.ChkBoxSysKomInmarsatPermaPower->isChecked() ? 0 : 1;
    InmarsatDataNetworks = ShownSpinValue(f.SpinEditSysKomInmarsatDataNetworks, InmarsatDataNetworks);
    InmarsatChanToSend = TFrameSysKom::SysKomCheckedChannels(f.ChkLstBoxSysKomInmarsatChanToSend);

    // 8. ORBCOMM
    OrbcomAktiv = f.ChkBoxSysKomOrbcomAktiv->isChecked();
    OrbcomGatewayID = ShownSpinValue(f.SpinEditSysKomOrbcomGatewayID, OrbcomGatewayID);
    OrbcomSpeedDial = ShownSpinValue(f.SpinEditSysKomOrbcomSpeedDial, OrbcomSpeedDial);
    SysKomTakeTableValue(f.CmbBoxSysKomOrbcomSendeintervall, OrbcomIntervalTable, OrbcomSendeIntervall);
    OrbcomErrorcode = checked(f.ChkBoxSysKomOrbcomErrorCode);
    OrbcomTransmitterID = TrimBytes(text(f.EditSysKomOrbcomTransmitterID));

    // 9. SDI-12 slave
    SDISlaveAktiv = f.ChkBoxSysKomSDISlaveAktiv->isChecked();
    if (const QByteArray adr = ToAnsi(f.CmbBoxSysKomSDISlaveAdr->currentText()); !adr.isEmpty())
        SDISlaveAdr = adr[0];
    if (f.CmbBoxSysKomSDISlaveMode->currentIndex() >= 0)
        SDISlaveMode = uint8_t(f.CmbBoxSysKomSDISlaveMode->currentIndex());

    // 10. VRQ2000, the addresses in the notation they were shown in.
    VRQAktiv = f.ChkBoxSysKomVRQAktiv->isChecked();
    for (int i = 0; i < 6; ++i) {
        const QByteArray shown = addressText(f.MaskEditSysKomVRQAdr[i]);
        const QByteArray adr = (VRQAdrInHex ? VRQAdrHexToDec(shown) : shown).left(10);
        (i == 0 ? VRQAdr1 : VRQAdr5[size_t(i - 1)]) = adr;
    }
    takeIndex(f.CmbBoxSysKomVRQMom, VRQMom);
    VRQCRC = checked(f.ChkBoxSysKomVRQCRC);
    VRQQuit = checked(f.ChkBoxSysKomVRQQuit);
    VRQRep = ShownSpinValue(f.SpinEditSysKomVRQRep, VRQRep);
    VRQQuitTime = ShownSpinValue(f.SpinEditSysKomVRQQuitTime, VRQQuitTime);
    VRQMaxTime = ShownSpinValue(f.SpinEditSysKomVRQMaxTime, VRQMaxTime);
    VRQRTSTime = ShownSpinValue(f.SpinEditSysKomVRQRTSTime, VRQRTSTime);
    VRQQuitMldg = ShownSpinValue(f.SpinEditSysKomVRQQuitMldg, VRQQuitMldg);
    VRQTiefeSammeldatei = ShownSpinValue(f.SpinEditSysKomVRQTiefeSammeldatei, VRQTiefeSammeldatei);
    QVector<TVRQGridRow> rows;
    const QTableWidget* grid = f.StrGridSysKomVRQ;
    auto cell = [grid](int r, int c) {
        const QTableWidgetItem* i = grid->item(r, c);
        return i ? i->text() : QString();
    };
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append({cell(r, 1), cell(r, 2), cell(r, 0)});
    VRQKanalTypNo = VRQKanalTypNoFromRows(rows);

    UpdateSubModules();
}
