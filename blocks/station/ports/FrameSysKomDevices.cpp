// The device tabs of the serial-port page besides the modem: satellite
// transmitter, Inmarsat-C, ORBCOMM, SDI-12 slave and the VRQ2000 telemetry.
#include "blocks/station/ports/FrameSysKom.h"
#include "blocks/station/ports/FrameSysKomHelpers.h"
#include "blocks/station/shared/SysKomLists.h"
#include "blocks/station/shared/SysKomTransmission.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/CheckParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <algorithm>

using namespace syskompage;

namespace {

// Indices of the protocol-type items: 0 is custom-built code and 2 is protocol S. Item 1, the DCP
// protocol, is used by its number below.
constexpr int ProtCustom = 0;
constexpr int ProtS = 2;
// Positions in both satellite baud-rate drop-downs. ZAV Juv is held at Baud300 or below, and GOES
// with Baud1200 has the smaller channel limit.
constexpr int Baud100 = 0;
constexpr int Baud300 = 1;
constexpr int Baud1200 = 2;

// The VRQ type captions. vrqTypeText indexes them by the kind held in a channel-type byte. The
// grid menu offers all five, and the auto numbering only counts rows whose type is one of them.
const QStringList VRQTypes = {"ETOR", "EANA", "ENUM", "ECOMP", QString::fromUtf8("LIAISON S\xc3\x89RIE")};

// True for either ZAV Juv device. These are the devices that get the parity box, that keep short
// transmission intervals, and that the International and MSG satellites insist on.
bool juv(int d)
{
    return d == DevZavJuv || d == DevZavJuv1200;
}

// The type text of a channel-type byte; the unnamed kinds read as "EANA".
QString vrqTypeText(uint8_t b)
{
    // The top three bits of the byte are the kind (0 to 7), and the low five bits are the VRQ
    // number. For example, 0x45 is 010 00101, so kind 2 gives VRQTypes[2] and number 5. Kinds 4, 6
    // and 7 fall to the default.
    const int kind = b >> 5;
    if (kind <= 3)
        return VRQTypes[kind];
    return kind == 5 ? VRQTypes[4] : VRQTypes[1];
}

} // namespace

// ---- building ----

void TFrameSysKom::buildSatelliteTab()
{
    // The inner sheets are created in the order of TQivonTab, because the handlers address them by
    // those enum values (setTabVisible(QivonAlarm), currentIndex() == QivonAllgemein).
    QWidget* t = tabSheet(TabQivonel);
    PageControlSysKomQivon = MakeControl<QTabWidget>(t, "PageControlSysKomQivon", 4, 35, 570, 325);
    QWidget* g = MakeTabSheet(PageControlSysKomQivon, "TabSheetSysKomQivonAllgemein", 362, "General");
    QWidget* st =
        MakeTabSheet(PageControlSysKomQivon, "TabSheetSysKomQivonSelfTimed", 7399, "Self-timed transmission");
    QWidget* al =
        MakeTabSheet(PageControlSysKomQivon, "TabSheetSysKomQivonAlarm", 7393, "Alarm transmission (random)");

    MakeLangLabel(g, "LblSysKomQivonSatellit", 10, 8, 150, 7375, "Satellite");
    // The handlers compare this index and the device index with the Sat and Dev constants, so the
    // item order is part of the rules.
    CmbBoxSysKomQivonSatellit = MakeDropDown(g, "CmbBoxSysKomQivonSatellit", 170, 6, 120,
                                             {"METEOSAT", "GOES", "International", "MSG"});
    MakeLangLabel(g, "LblSysKomQivonDevice", 300, 8, 80, 6802, "Device");
    CmbBoxSysKomQivonDevice = MakeDropDown(g, "CmbBoxSysKomQivonDevice", 390, 6, 150,
                                           {"Qivonel", "ZAV Juv", "SAT Juv GOES", "ZAV Juv 1200"});
    MakeLangLabel(g, "LblSysKomQivonMessageID", 10, 33, 150, 7367, "Platform ID");
    MaskEditSysKomQivonMessageID =
        MakeControl<QLineEdit>(g, "MaskEditSysKomQivonMessageID", 170, 31, 100, 22);
    // Qt mask: eight required alphanumeric characters, forced to upper case, with '_' shown as the
    // blank. MaskEditSysKomQivonMessageIDExit narrows this further to hex digits.
    MaskEditSysKomQivonMessageID->setInputMask(">NNNNNNNN;_");
    LblSysKomQivonFrequenzChannel =
        MakeLangLabel(g, "LblSysKomQivonFrequenzChannel", 300, 33, 150, 5721, "Channel");
    MaskEditSysKomQivonFrequenz = MakeControl<QLineEdit>(g, "MaskEditSysKomQivonFrequenz", 460, 31, 80, 22);
    // Qt mask: a literal '4', an escaped literal '0', then one digit, a point and four required
    // digits.
    MaskEditSysKomQivonFrequenz->setInputMask("4\\09.9999;_");
    MaskEditSysKomQivonFrequenz->setToolTip(
        "GOES 300bps :\r\nChannel 1 = 401.701000 MHz\r\nChannel 2 = 401.702500 "
        "MHz\r\nChannel 3 = 401.704000 MHz\r\n...\r\ne.g. Channel 5 = 401.699500MHz "
        "+ 5 * 1500Hz");
    // Shares its place with the frequency edit. The device rules show the frequency only for
    // DevQivonel and this spin box only for devices past the first item. qivonRangeCheck enforces
    // the real upper limit.
    SpinEditSysKomQivonChannel = MakeSpinBox(g, "SpinEditSysKomQivonChannel", 460, 31, 0, 999, 0);
    MakeLangLabel(g, "LblSysKomQivonBaudrate", 10, 58, 150, 0, SatBaudrateCaption(7346));
    CmbBoxSysKomQivonBaudrate =
        MakeDropDown(g, "CmbBoxSysKomQivonBaudrate", 170, 56, 80, SysKomQivonBaudItems());
    MakeLangLabel(g, "LblSysKomQivonProtocolTyp", 300, 58, 80, 439, "Protocol type");
    CmbBoxSysKomQivonProtocolTyp = MakeDropDown(g, "CmbBoxSysKomQivonProtocolTyp", 390, 56, 150,
                                                {"Custom-built", "ZAV protocol DCP", "ZAV protocol S"});
    MakeLangLabel(g, "LblSysKomQivonSendezeit", 10, 83, 150, 7385, "Transm. start time (UTC)");
    DateTimePickerSysKomQivonSendezeit = MakeTimePicker(g, "DateTimePickerSysKomQivonSendezeit", 170, 81);
    MakeLangLabel(g, "LblSysKomQivonSendeintervall", 10, 108, 150, 6041, "Transmission interval");
    CmbBoxSysKomQivonSendeintervall = MakeDropDown(g, "CmbBoxSysKomQivonSendeintervall", 170, 106, 80,
                                                   SysKomTableCaptions(QivonIntervalTable));
    MakeLangLabel(g, "LblSysKomQivonSendezeitraum", 300, 108, 150, 7386, "Transmission data period");
    CmbBoxSysKomQivonSendezeitraum = MakeDropDown(g, "CmbBoxSysKomQivonSendezeitraum", 460, 106, 80,
                                                  SysKomTableCaptions(QivonDataPeriodTable));
    MakeLangLabel(g, "LblSysKomQivonTimeSlotLen", 10, 133, 250, 6060, "Transmission time slot length [s]");
    MakeSpinBox(g, "SpinEditSysKomQivonTimeSlotLen", 270, 131, 1, 270, 1);
    MakeLangLabel(g, "LblSysKomQivonRelayReset", 10, 158, 250, 7371, "Reset via relay at terminal");
    CmbBoxSysKomQivonRelayReset =
        MakeDropDown(g, "CmbBoxSysKomQivonRelayReset", 270, 156, 80, {"---", "V 1-2", "V 3-4"});
    ChkBoxSysKomQivonZavJuvParity = MakeLangCheckBox(g, "ChkBoxSysKomQivonZavJuvParity", 10, 183, 350, 7390,
                                                     "ZAV Juv transmission with odd parity");
    ChkBoxSysKomQivonZavJuvBuild2min =
        MakeLangCheckBox(g, "ChkBoxSysKomQivonZavJuvBuild2min", 10, 205, 380, 7348,
                         "Build data about 2 minutes before transmission time");
    MakeLangLabel(g, "LblSysKomQivonChanToSend", 400, 133, 150, 6062, "Channel(s) transmitted");
    ChkLstBoxSysKomQivonChanToSend =
        MakeControl<QListWidget>(g, "ChkLstBoxSysKomQivonChanToSend", 400, 150, 150, 100);
    MakeLangButton(g, "ButSysKomQivonChanToSendAll", 400, 254, 100, 6054, "All channels");

    ButSysKomQivonLoadCustomFile =
        MakeLangButton(st, "ButSysKomQivonLoadCustomFile", 10, 8, 250, 6724, "Load custom-built code file");
    MemoSysKomQivonCustom = MakeControl<QPlainTextEdit>(st, "MemoSysKomQivonCustom", 10, 38, 540, 240);

    MakeLangLabel(al, "LblSysKomQivonAlarmChannel", 10, 10, 200, 0, SatRandomChannelCaption());
    // Spin box range 0 to 300. qivonRangeCheck cuts it down to the limit of the satellite and the
    // alarm baud rate.
    SpinEditSysKomQivonAlarmChannel = MakeSpinBox(al, "SpinEditSysKomQivonAlarmChannel", 220, 8, 0, 300, 0);
    MakeLangLabel(al, "LblSysKomQivonAlarmSendeintervall", 10, 35, 200, 0, LangText(6041) + " [min]");
    MakeSpinBox(al, "SpinEditSysKomQivonAlarmSendeintervall", 220, 33, 10, 20, 15);
    MakeLangLabel(al, "LblSysKomQivonAlarmSendeRepeats", 10, 60, 200, 7364, "Number of transmissions");
    MakeSpinBox(al, "SpinEditSysKomQivonAlarmSendeRepeats", 220, 58, 2, 4, 3);
    MakeLangLabel(al, "LblSysKomQivonAlarmBaudrate", 10, 85, 200, 0, SatBaudrateCaption(7347));
    CmbBoxSysKomQivonAlarmBaudrate =
        MakeDropDown(al, "CmbBoxSysKomQivonAlarmBaudrate", 220, 83, 80, SysKomQivonBaudItems());
    ButSysKomQivonAlarmLoadCustomFile = MakeLangButton(al, "ButSysKomQivonAlarmLoadCustomFile", 10, 112, 250,
                                                       6724, "Load custom-built code file");
    MemoSysKomQivonAlarmCustom =
        MakeControl<QPlainTextEdit>(al, "MemoSysKomQivonAlarmCustom", 10, 140, 540, 140);
}

void TFrameSysKom::buildOtherDeviceTabs()
{
    QWidget* im = tabSheet(TabInmarsat);
    MakeLangLabel(im, "LblSysKomInmarsatIntervall", 30, 40, 150, 306, "Interval");
    CmbBoxSysKomInmarsatIntervall = MakeDropDown(im, "CmbBoxSysKomInmarsatIntervall", 190, 38, 80,
                                                 SysKomTableCaptions(InmarsatIntervalTable));
    ChkBoxSysKomInmarsatPermaPower =
        MakeLangCheckBox(im, "ChkBoxSysKomInmarsatPermaPower", 30, 65, 300, 7366, "Permanent power supply");
    MakeLangLabel(im, "LblSysKomInmarsatDataNetworks", 30, 92, 150, 7351, "Data Networks entry (DNID)");
    MakeSpinBox(im, "SpinEditSysKomInmarsatDataNetworks", 190, 90, 0, 63, 0);
    MakeLangLabel(im, "LblSysKomInmarsatChanToSend", 30, 120, 150, 6062, "Channel(s) transmitted");
    ChkLstBoxSysKomInmarsatChanToSend =
        MakeControl<QListWidget>(im, "ChkLstBoxSysKomInmarsatChanToSend", 190, 118, 150, 110);

    QWidget* ob = tabSheet(TabOrbcom);
    MakeLangLabel(ob, "LblSysKomOrbcomGatewayID", 30, 40, 200, 7357, "Gateway ID");
    MakeSpinBox(ob, "SpinEditSysKomOrbcomGatewayID", 240, 38, 1, 255, 1);
    MakeLangLabel(ob, "LblSysKomOrbcomSpeedDial", 30, 65, 200, 7379, "Speed dial (Internet e-mail)");
    MakeSpinBox(ob, "SpinEditSysKomOrbcomSpeedDial", 240, 63, 1, 8, 1);
    MakeLangLabel(ob, "LblSysKomOrbcomSendeintervall", 30, 90, 200, 6041, "Transmission interval");
    CmbBoxSysKomOrbcomSendeintervall = MakeDropDown(ob, "CmbBoxSysKomOrbcomSendeintervall", 240, 88, 80,
                                                    SysKomTableCaptions(OrbcomIntervalTable));
    MakeLangCheckBox(ob, "ChkBoxSysKomOrbcomErrorCode", 30, 115, 300, 7355, "Error code if value error");
    MakeLangLabel(ob, "LblSysKomOrbcomTransmitterID", 30, 142, 200, 7387, "Transmitter ID (e-mail address)");
    EditSysKomOrbcomTransmitterID = MakeLineEdit(ob, "EditSysKomOrbcomTransmitterID", 240, 140, 300, 50);

    QWidget* sd = tabSheet(TabSDISlave);
    // Splitting on an empty separator with SkipEmptyParts yields one string per character. That
    // gives 62 single-character addresses (0-9, A-Z, a-z), each at the index of its position.
    const QStringList addresses = QString("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                                      .split(QString(), Qt::SkipEmptyParts);
    MakeLangLabel(sd, "LblSysKomSDISlaveAdr", 30, 40, 150, 5780, "Sensor address");
    CmbBoxSysKomSDISlaveAdr = MakeDropDown(sd, "CmbBoxSysKomSDISlaveAdr", 190, 38, 60, addresses);
    MakeLangLabel(sd, "LblSysKomSDISlaveMode", 30, 65, 150, 5009, "Mode");
    MakeDropDown(sd, "CmbBoxSysKomSDISlaveMode", 190, 63, 200, {LangText(5572), LangText(5571)});
}

void TFrameSysKom::buildVRQTab()
{
    // Same place and size as the satellite tab's inner tab widget.
    PageControlSysKomVRQ = MakeControl<QTabWidget>(tabSheet(TabVRQ), "PageControlSysKomVRQ", 4, 35, 570, 325);
    QWidget* ad = MakeTabSheet(PageControlSysKomVRQ, "TabSheetSysKomVRQAdr", 0, "Adresse / Voie");
    QWidget* co = MakeTabSheet(PageControlSysKomVRQ, "TabSheetSysKomVRQCom", 0, "Communication");
    QWidget* cl = MakeTabSheet(PageControlSysKomVRQ, "TabSheetSysKomVRQCol", 0, "Fichier de collecte");

    MakeLangLabel(ad, "LblSysKomVRQAdr1", 10, 10, 200, 0, "Code adresse station");
    MakeLangLabel(ad, "LblSysKomVRQAdr5", 10, 35, 250, 0, "5 adresses autorisees (postes distants)");
    MakeLangLabel(ad, "LblSysKomVRQAdrNote", 10, 185, 200, 0, "CC -COM- TX");
    // The station address beside its caption, the five authorised ones below.
    MaskEditSysKomVRQAdr[0] = MakeControl<QLineEdit>(ad, "MaskEditSysKomVRQAdr1", 170, 8, 110, 22);
    // The five authorised addresses get numbered names and go 25 pixels apart, at y = 55, 80, 105,
    // 130 and 155, below their caption at y = 35.
    for (int i = 1; i < 6; ++i)
        MaskEditSysKomVRQAdr[i] =
            MakeControl<QLineEdit>(ad, numbered("MaskEditSysKomVRQAdr5", i), 10, 30 + 25 * i, 110, 22);
    ChkBoxSysKomVRQAdrHex = MakeLangCheckBox(ad, "ChkBoxSysKomVRQAdrHex", 10, 210, 120, 0, "Code HEX");
    // TabSheetSysKomVRQEnter fills only columns 0 to 2 (channel, type and number). The fourth
    // column gets no items there.
    StrGridSysKomVRQ = MakeControl<QTableWidget>(ad, "StrGridSysKomVRQ", 290, 8, 270, 280);
    StrGridSysKomVRQ->setColumnCount(4);
    StrGridSysKomVRQ->setHorizontalHeaderLabels({QString::fromUtf8("N\xc2\xb0 voie"), "type VRQ",
                                                 QString::fromUtf8("N\xc2\xb0 VRQ"),
                                                 QString::fromUtf8("rep\xc3\xa8re VRQ")});
    StrGridSysKomVRQ->verticalHeader()->hide();
    // Events on the grid's cells, not on its frame, pass through this frame's eventFilter.
    StrGridSysKomVRQ->viewport()->installEventFilter(this);

    MakeLangLabel(co, "LblSysKomVRQRep", 10, 10, 380, 0, "Nombre maximal de repetitions (station VRQ2000)");
    MakeSpinBox(co, "SpinEditSysKomVRQRep", 400, 8, 0, 9, 3);
    MakeLangCheckBox(co, "ChkBoxSysKomVRQCRC", 10, 35, 540, 0,
                     "CRC genere en interne par la station (sinon CRC genere par modem)");
    MakeLangCheckBox(co, "ChkBoxSysKomVRQQuit", 10, 60, 540, 0,
                     "Acquittement positif dans le cas des collectes (sauf pour modem radio)");
    MakeLangLabel(co, "LblSysKomVRQQuitTime", 10, 87, 380, 0, "Temps d'acquittement (TAC)  [ms]");
    // The acknowledgement time steps by 50 ms between 100 and 10000 ms. The next two spin boxes
    // step by 100.
    MakeSpinBox(co, "SpinEditSysKomVRQQuitTime", 400, 85, 100, 10000, 500)->setSingleStep(50);
    MakeLangLabel(co, "LblSysKomVRQMaxTime", 10, 112, 380, 0, "Temps maximal d'emission (TT)  [ms]");
    MakeSpinBox(co, "SpinEditSysKomVRQMaxTime", 400, 110, 1000, 60000, 60000)->setSingleStep(100);
    MakeLangLabel(co, "LblSysKomVRQRTSTime", 10, 137, 380, 0, "Temps TALT (RTS=1) [ms]");
    MakeSpinBox(co, "SpinEditSysKomVRQRTSTime", 400, 135, 0, 65500, 1000)->setSingleStep(100);
    MakeLangLabel(co, "LblSysKomVRQQuitMldg", 10, 162, 380, 0, "Nombre des messages par acquis");
    MakeSpinBox(co, "SpinEditSysKomVRQQuitMldg", 400, 160, 1, 20, 1);

    MakeLangLabel(cl, "LblSysKomVRQMom", 10, 10, 380, 0, "Type de mesures collectees (fichier de collecte)");
    MakeDropDown(cl, "CmbBoxSysKomVRQMom", 400, 8, 160,
                 {"Mesure instantanee", "Derniere mesure enregistree"});
    MakeLangLabel(cl, "LblSysKomVRQTiefeSammeldatei", 10, 35, 380, 0,
                  "Nombre de mesures dans le fichier de collecte");
    MakeSpinBox(cl, "SpinEditSysKomVRQTiefeSammeldatei", 400, 33, 0, 20, 5);

    // A single menu owned by the frame. StrGridSysKomVRQMenu clears and refills it for each cell
    // it is opened on.
    PopupMenuSysKomVRQ = new QMenu(this);
    PopupMenuSysKomVRQ->setObjectName("PopupMenuSysKomVRQ");
    // Ampersands are removed so the caption compares equal to the plain texts
    // PopupSysKomVRQMenuClick expects, such as "- auto -" and the type names.
    connect(PopupMenuSysKomVRQ, &QMenu::triggered, this,
            [this](QAction* a) { PopupSysKomVRQMenuClick(a->text().remove('&')); });
}

// ---- device boxes ----

void TFrameSysKom::ChkBoxSysKomQivonelAktivClick(QObject*)
{
    // The inner tabs show only while the box is checked. The device and protocol rules are then
    // rerun without a sender, so they reapply visibility and enabling without changing the user's
    // picks. The shared tab rules run last.
    PageControlSysKomQivon->setVisible(ChkBoxSysKomQivonelAktiv->isChecked());
    CmbBoxSysKomQivonDeviceChange(nullptr);
    CmbBoxSysKomQivonProtocolTypChange(nullptr);
    applyDeviceRules(ChkBoxSysKomQivonelAktiv, TabQivonel);
}

void TFrameSysKom::ChkBoxSysKomInmarsatAktivClick(QObject*)
{
    // Same handling as ORBCOMM and SDI-12: enable the tab's controls and apply the shared tab
    // rules.
    deviceBoxClick(ChkBoxSysKomInmarsatAktiv, TabInmarsat);
}

void TFrameSysKom::ChkBoxSysKomOrbcomAktivClick(QObject*)
{
    deviceBoxClick(ChkBoxSysKomOrbcomAktiv, TabOrbcom);
}

void TFrameSysKom::ChkBoxSysKomSDISlaveAktivClick(QObject*)
{
    deviceBoxClick(ChkBoxSysKomSDISlaveAktiv, TabSDISlave);
}

// The controls of the device's tab follow its box.
void TFrameSysKom::deviceBoxClick(QCheckBox* box, TTab ownTab)
{
    setTabEnabled(box->parentWidget(), box->isChecked(), {box});
    // After the box's own tab, the tab and port rules shared by all device boxes.
    applyDeviceRules(box, ownTab);
}

void TFrameSysKom::ChkBoxSysKomVRQAktivClick(QObject*)
{
    // Hides the inner VRQ tabs while the box is unchecked.
    PageControlSysKomVRQ->setVisible(ChkBoxSysKomVRQAktiv->isChecked());
}

// ---- satellite rules ----

void TFrameSysKom::CmbBoxSysKomQivonDeviceChange(QObject* sender)
{
    const int s = CmbBoxSysKomQivonSatellit->currentIndex();
    // Only a user pick is coerced, and the checks run in order, each one seeing the previous
    // result. For example, with International and Qivonel picked, d is not ZAV Juv, so the last
    // check makes it DevZavJuv1200. With GOES and Qivonel picked, d becomes DevZavJuv, which the
    // last check then leaves alone.
    if (sender) {
        int d = CmbBoxSysKomQivonDevice->currentIndex();
        if (SysKomZelvaneRules() && d == DevQivonel)
            d = DevZavJuv;
        if (SysKomZelvaneRules() && d == DevSatJuvGoes)
            d = DevZavJuv1200;
        if (s == SatMeteosat && d == DevSatJuvGoes)
            d = DevZavJuv1200;
        if (s == SatGoes && d == DevQivonel)
            d = DevZavJuv;
        if ((s == SatInternational || s == SatMsg) && !juv(d))
            d = DevZavJuv1200;
        CmbBoxSysKomQivonDevice->setCurrentIndex(d);
    }
    // The satellite rules may themselves switch the device to ZAV Juv for International or MSG.
    // That is why the device and satellite are read again afterwards.
    CmbBoxSysKomQivonSatellitChange(nullptr);
    const int d = CmbBoxSysKomQivonDevice->currentIndex();
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    // Any device after the first item works by channel number, not by frequency.
    LblSysKomQivonFrequenzChannel->setText(d > 0 ? "Channel" : "Transmission frequency");
    MaskEditSysKomQivonFrequenz->setVisible(d == DevQivonel);
    SpinEditSysKomQivonChannel->setVisible(d > 0);
    // Sets the alarm tab again after the satellite rules, this time from the device and satellite
    // alone.
    PageControlSysKomQivon->setTabVisible(QivonAlarm, d > 0 && sat != SatInternational);
    // The relay reset row is offered only for SAT Juv GOES.
    setRowsEnabled(this, {"SysKomQivonRelayReset"}, d == DevSatJuvGoes);
    // The device affects the protocol caption and the allowed intervals, so both of those rules
    // follow.
    CmbBoxSysKomQivonProtocolTypChange(nullptr);
    CmbBoxSysKomQivonSendeintervallChange(nullptr);
}

void TFrameSysKom::CmbBoxSysKomQivonSatellitChange(QObject* sender)
{
    int d = CmbBoxSysKomQivonDevice->currentIndex();
    // On a user pick, Qivonel only works with METEOSAT, and SAT Juv GOES moves from METEOSAT or
    // MSG to GOES.
    if (sender) {
        int s = CmbBoxSysKomQivonSatellit->currentIndex();
        if (d == DevQivonel)
            s = SatMeteosat;
        else if (d == DevSatJuvGoes && (s == SatMeteosat || s == SatMsg))
            s = SatGoes;
        CmbBoxSysKomQivonSatellit->setCurrentIndex(s);
    }
    const int s = CmbBoxSysKomQivonSatellit->currentIndex();
    const bool active = ChkBoxSysKomQivonelAktiv->isChecked();
    // 1.
    setRowsEnabled(this, {"SysKomQivonBaudrate", "SysKomQivonAlarmBaudrate"},
                   active && s == SatGoes && d > 0);
    // 2.
    const bool parity = active && juv(d);
    // The parity box exists only for an active ZAV Juv device, either type.
    ChkBoxSysKomQivonZavJuvParity->setVisible(parity);
    ChkBoxSysKomQivonZavJuvParity->setEnabled(parity);
    // Build-2-minutes is shown only for plain DevZavJuv, and only when Subtype0252Flag is set
    // without the Zelvane rules or DeviceType27Flag is set.
    ChkBoxSysKomQivonZavJuvBuild2min->setVisible(
        parity && d == DevZavJuv && ((!SysKomZelvaneRules() && Subtype0252Flag) || DeviceType27Flag));
    ChkBoxSysKomQivonZavJuvBuild2min->setEnabled(parity);
    // 3. to 5.
    if (s == SatMeteosat || d == DevQivonel || s == SatInternational || s == SatMsg) {
        // These cases fix both baud rates at Baud100, so only GOES keeps a choice. This matches
        // rule 1, which enables the baud rows only for GOES.
        CmbBoxSysKomQivonBaudrate->setCurrentIndex(Baud100);
        CmbBoxSysKomQivonAlarmBaudrate->setCurrentIndex(Baud100);
    }
    // International and MSG accept only a ZAV Juv device: any other becomes DevZavJuv, and relay
    // reset is switched off.
    if (s == SatInternational || s == SatMsg) {
        if (!juv(d)) {
            d = DevZavJuv;
            CmbBoxSysKomQivonDevice->setCurrentIndex(d);
        }
        setRowsEnabled(this, {"SysKomQivonRelayReset"}, false);
    }
    // On International the parity is forced on and locked, but only where it had just been
    // enabled, that is, for an active ZAV Juv device.
    if (s == SatInternational && ChkBoxSysKomQivonZavJuvParity->isEnabled()) {
        ChkBoxSysKomQivonZavJuvParity->setEnabled(false);
        ChkBoxSysKomQivonZavJuvParity->setChecked(true);
    }
    // 6.
    PageControlSysKomQivon->setTabVisible(QivonAlarm, active && s != SatInternational && d > 0);
    // 7.
    CmbBoxSysKomQivonBaudrateChange(nullptr);
    // The baud handlers clamp for ZAV Juv and recheck both channels against limits that may have
    // changed with the satellite. The protocol rules follow.
    CmbBoxSysKomQivonAlarmBaudrateChange(nullptr);
    CmbBoxSysKomQivonProtocolTypChange(nullptr);
}

void TFrameSysKom::CmbBoxSysKomQivonProtocolTypChange(QObject*)
{
    const int s = CmbBoxSysKomQivonSatellit->currentIndex();
    // International offers no protocol S, so it falls back to item 1, which is captioned "Ascii"
    // for International below.
    if (s == SatInternational && CmbBoxSysKomQivonProtocolTyp->currentIndex() == ProtS)
        CmbBoxSysKomQivonProtocolTyp->setCurrentIndex(1);
    // Custom code counts only while the satellite box is checked. With the box unchecked, the
    // memos and load buttons stay disabled.
    const bool custom =
        ChkBoxSysKomQivonelAktiv->isChecked() && CmbBoxSysKomQivonProtocolTyp->currentIndex() == ProtCustom;
    setRowsEnabled(this, {"SysKomQivonSendezeitraum"}, !custom);
    SetEnabled({ButSysKomQivonLoadCustomFile, MemoSysKomQivonCustom}, custom);
    // The alarm memo additionally needs the alarm channel spin box to be enabled.
    SetEnabled({ButSysKomQivonAlarmLoadCustomFile, MemoSysKomQivonAlarmCustom},
               custom && SpinEditSysKomQivonAlarmChannel->isEnabled());
    CmbBoxSysKomQivonProtocolTyp->setItemText(1, s == SatInternational ? "ZAV prot. DCP Ascii"
                                                                       : "ZAV protocol DCP");
}

// Example: GOES with Baud1200 gives 133, GOES at any other rate gives 266, MSG gives 223, and
// METEOSAT and International give 33.
int TFrameSysKom::qivonChannelLimit(const QComboBox* baud) const
{
    switch (CmbBoxSysKomQivonSatellit->currentIndex()) {
    case SatGoes:
        return baud->currentIndex() == Baud1200 ? 133 : 266;
    case SatMsg:
        return 223;
    default:
        return 33;
    }
}

void TFrameSysKom::qivonRangeCheck(QSpinBox* channel, bool alarm, int limit)
{
    // Values up to the limit pass unchanged. A higher value shows the error and the channel drops
    // to 0, the bottom of the spin box.
    if (channel->value() <= limit)
        return;
    const QString what = alarm ? "Alarm channel" : "Channel";
    MessageDlgLang(QStringLiteral("%1 out of range! (1-%2)").arg(what).arg(limit), mtError, mbOK, 0);
    channel->setValue(0);
}

void TFrameSysKom::CmbBoxSysKomQivonBaudrateChange(QObject*)
{
    // Plain ZAV Juv cannot go above Baud300. The range check then uses the clamped rate. For
    // example, GOES channel 200 switched to Baud1200 meets limit 133, so the user is told and the
    // channel becomes 0.
    if (CmbBoxSysKomQivonDevice->currentIndex() == DevZavJuv &&
        CmbBoxSysKomQivonBaudrate->currentIndex() > Baud300)
        CmbBoxSysKomQivonBaudrate->setCurrentIndex(Baud300);
    qivonRangeCheck(SpinEditSysKomQivonChannel, false, qivonChannelLimit(CmbBoxSysKomQivonBaudrate));
}

void TFrameSysKom::CmbBoxSysKomQivonAlarmBaudrateChange(QObject*)
{
    if (CmbBoxSysKomQivonDevice->currentIndex() == DevZavJuv &&
        CmbBoxSysKomQivonAlarmBaudrate->currentIndex() > Baud300)
        CmbBoxSysKomQivonAlarmBaudrate->setCurrentIndex(Baud300);
    qivonRangeCheck(SpinEditSysKomQivonAlarmChannel, true, qivonChannelLimit(CmbBoxSysKomQivonAlarmBaudrate));
}

void TFrameSysKom::SpinEditSysKomQivonChannelExit()
{
    qivonRangeCheck(SpinEditSysKomQivonChannel, false, qivonChannelLimit(CmbBoxSysKomQivonBaudrate));
}

void TFrameSysKom::SpinEditSysKomQivonAlarmChannelExit()
{
    qivonRangeCheck(SpinEditSysKomQivonAlarmChannel, true, qivonChannelLimit(CmbBoxSysKomQivonAlarmBaudrate));
}

void TFrameSysKom::CmbBoxSysKomQivonSendeintervallChange(QObject*)
{
    int interval = CmbBoxSysKomQivonSendeintervall->currentIndex();
    int period = CmbBoxSysKomQivonSendezeitraum->currentIndex();
    // Indices into the interval and data-period tables. Devices other than ZAV Juv get the
    // minimums noted below.
    if (!juv(CmbBoxSysKomQivonDevice->currentIndex())) {
        interval = std::max(interval, 5); // "15min"
        period = std::max(period, 7);     // "  1h"
    }
    // The data period never falls short of the interval.
    period = std::max(period, interval - 1);
    // Both values are written back even when unchanged.
    CmbBoxSysKomQivonSendeintervall->setCurrentIndex(interval);
    CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(period);
}

void TFrameSysKom::PageControlSysKomQivonChange()
{
    // With GOES and custom code, the alarm tab cannot be entered: selecting it returns to General.
    // TabSheetSysKomQivonAlarmExit likewise skips GOES.
    if (PageControlSysKomQivon->currentIndex() == QivonAlarm &&
        CmbBoxSysKomQivonSatellit->currentIndex() == SatGoes &&
        CmbBoxSysKomQivonProtocolTyp->currentIndex() == ProtCustom)
        PageControlSysKomQivon->setCurrentIndex(QivonAllgemein);
}

void TFrameSysKom::MaskEditSysKomQivonMessageIDExit()
{
    // Padded with '0' on the right to eight characters and cut to eight. Anything outside 0-9 and
    // A-F becomes '0'. For example, "12G4" becomes "12G40000" and then "12040000".
    QByteArray id = text(MaskEditSysKomQivonMessageID).leftJustified(8, '0').left(8);
    for (char& c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            c = '0';
    setText(MaskEditSysKomQivonMessageID, id);
}

void TFrameSysKom::TabSheetSysKomQivonSelfTimedExit()
{
    // Only a warning: the empty memo is kept and the tab still changes.
    if (CmbBoxSysKomQivonProtocolTyp->currentIndex() == ProtCustom &&
        MemoSysKomQivonCustom->toPlainText().isEmpty())
        MessageDlgLang("Custom-built code is empty!", mtError, mbOK, 0);
}

void TFrameSysKom::TabSheetSysKomQivonAlarmExit()
{
    if (CmbBoxSysKomQivonProtocolTyp->currentIndex() == ProtCustom &&
        MemoSysKomQivonAlarmCustom->toPlainText().isEmpty() &&
        CmbBoxSysKomQivonSatellit->currentIndex() != SatGoes)
        MessageDlgLang("Custom-built code for alarm is empty!", mtError, mbOK, 0);
}

void TFrameSysKom::TabSheetSysKomInmarsatEnter(const QByteArray& inmarsatChanToSend)
{
    SysKomFillChannelList(ChkLstBoxSysKomInmarsatChanToSend, inmarsatChanToSend);
}

// ---- VRQ2000 ----

void TFrameSysKom::TabSheetSysKomVRQEnter(const QByteArray& vrqKanalTypNo)
{
    // The grid is rebuilt from scratch, one row per channel block in channelNumbers() order.
    // Earlier edits to the grid are discarded.
    QTableWidget* grid = StrGridSysKomVRQ;
    grid->setRowCount(0);
    for (const QByteArray& nr : channelNumbers()) {
        // A channel with no record shows the second type and an empty number.
        QString type = VRQTypes[1];
        QString number;
        // The text is a run of 5-byte records: a channel-type byte followed by a 4-byte channel
        // id, compared after trimming. The scan stops at an id starting with NUL, and a trailing
        // part-record shorter than 5 bytes is ignored. The first matching record wins.
        for (int k = 0; k + 5 <= vrqKanalTypNo.size(); k += 5) {
            const QByteArray entry = vrqKanalTypNo.mid(k + 1, 4);
            if (entry.isEmpty() || entry[0] == '\0')
                break;
            if (TrimBytes(entry) == nr) {
                const auto b = uint8_t(vrqKanalTypNo[k]);
                number = QString::number(b % 32);
                type = vrqTypeText(b);
                break;
            }
        }
        const int row = grid->rowCount();
        grid->insertRow(row);
        auto* channel = new QTableWidgetItem(FromAnsi(nr));
        // The channel column is read-only. Type and number stay editable by typing or through the
        // popup menu.
        channel->setFlags(channel->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, 0, channel);
        grid->setItem(row, 1, new QTableWidgetItem(type));
        grid->setItem(row, 2, new QTableWidgetItem(number));
    }
}

QMenu* TFrameSysKom::StrGridSysKomVRQMenu(int row, int column)
{
    // Only the type and number columns get a menu. The cell is made current because
    // PopupSysKomVRQMenuClick writes into the current cell.
    if (row < 0 || row >= StrGridSysKomVRQ->rowCount() || (column != 1 && column != 2))
        return nullptr;
    StrGridSysKomVRQ->setCurrentCell(row, column);
    PopupMenuSysKomVRQ->clear();
    if (column == 1) {
        for (const QString& t : VRQTypes)
            PopupMenuSysKomVRQ->addAction(t);
    } else {
        // The numbers 0 to 31 are what the five low bits of a channel-type byte can hold.
        for (int i = 0; i <= 31; ++i)
            PopupMenuSysKomVRQ->addAction(QString::number(i));
        PopupMenuSysKomVRQ->addAction("- auto -");
    }
    return PopupMenuSysKomVRQ;
}

void TFrameSysKom::PopupSysKomVRQMenuClick(const QString& caption)
{
    QTableWidget* grid = StrGridSysKomVRQ;
    // Both helpers tolerate cells without an item: an empty text is read, and an item is created
    // on write.
    auto cell = [grid](int r, int c) {
        const QTableWidgetItem* i = grid->item(r, c);
        return i ? i->text() : QString();
    };
    auto set = [grid](int r, int c, const QString& v) {
        if (QTableWidgetItem* i = grid->item(r, c))
            i->setText(v);
        else
            grid->setItem(r, c, new QTableWidgetItem(v));
    };
    // The grid is reported as changed on every menu pick, "- auto -" included.
    PageAnyParameterChange(grid);
    if (caption != "- auto -") {
        // A type or number pick is written into the current cell, provided that is not the channel
        // column.
        if (grid->currentRow() >= 0 && grid->currentColumn() > 0)
            set(grid->currentRow(), grid->currentColumn(), caption);
        return;
    }
    // Each type counts its own rows from 0.
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString type = cell(r, 1);
        // Rows whose type is not one of the captions keep their number and are never counted. For
        // example, the types EANA, ETOR, EANA get the numbers 0, 0, 1.
        if (!VRQTypes.contains(type))
            continue;
        int above = 0;
        for (int q = 0; q < r; ++q)
            if (cell(q, 1) == type)
                ++above;
        set(r, 2, QString::number(above));
    }
}

bool TFrameSysKom::MaskEditSysKomVRQAdr1Exit(QLineEdit* edit)
{
    // Dashes and spaces are dropped, then the address is read as parts of width 2, 4 and 4 in
    // decimal, or 2, 3 and 3 in hex. For example, "12-0345-0678" gives 12, 345 and 678, and hex
    // "3F-FFF-FFF" gives 63, 4095 and 4095.
    const QByteArray t = text(edit).replace("-", "").replace(" ", "");
    const bool hex = ChkBoxSysKomVRQAdrHex->isChecked();
    const int w1 = 2, w2 = hex ? 3 : 4;
    auto part = [&](int from, int width) {
        const QByteArray p = t.mid(from, width);
        // A part that is too short, or a decimal part that does not parse, yields -1 and fails the
        // range test.
        if (p.size() != width)
            return -1;
        if (hex)
            return HexStrToInt(p, false);
        bool ok = false;
        const int v = p.toInt(&ok);
        return ok ? v : -1;
    };
    const int a = part(0, w1), b = part(w1, w2), c = part(w1 + w2, w2);
    if (a < 0 || a > 63 || b < 0 || b > 4095 || c < 0 || c > 4095) {
        MessageDlgLang("Erreur de plage! (00-0000-0000 au 63-4095-4095 / 3F-FFF-FFF)", mtError, mbOK, 0);
        // The focus goes back to the edit, and false tells the caller that the value was refused.
        edit->setFocus();
        return false;
    }
    // Only an accepted address goes on to the page's exit handling.
    PageGrpBoxExit(edit);
    return true;
}

void TFrameSysKom::ChkBoxSysKomVRQAdrHexClick(QObject*)
{
    // The block takes the addresses in the old notation and shows them in the new one.
    PageActiveFunctionReDispParams();
    // VRQAdrInHex is the notation flag read by both calls, so it has to change between them.
    VRQAdrInHex = ChkBoxSysKomVRQAdrHex->isChecked();
    PageActiveFunctionDispParams();
}
