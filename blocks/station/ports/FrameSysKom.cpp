/*
 * Builds and runs the settings page of a serial-port communication block: the constructor lays out
 * the tabs, then hides rows and tabs by device family (SysKomZelvaneRules) and by port (Instanz 1
 * or 2), and connects the handlers last. Each checkbox or list is wired through onClick/onChange,
 * which reports the change with PageAnyParameterChange and then runs the rule method. The rule
 * methods call each other in a cascade: the modem rule drives the GSM and LAN rules, the data-mode
 * list and the device tabs, and applyDeviceRules reruns the modem rule before hiding tabs.
 * TSystemKomFunc::ShowMore copies the block's fields onto the page and then runs every device
 * rule; TakeMore reads them back, normalising some texts only if they were edited since shown.
 * SysKomLastPage, shared by all frames of both ports, remembers the last top tab per port until
 * ResetFrameSysKomState clears it.
 */
#include "blocks/station/ports/FrameSysKom.h"

#include "blocks/station/ports/FrameSysKomHelpers.h"
#include "blocks/station/ports/FrmCountryCodeSMSC.h"
#include "blocks/station/ports/SysKomPresets.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "blocks/station/shared/SimPIN.h"
#include "blocks/station/shared/SysKomLists.h"
#include "blocks/station/shared/SysKomSideFiles.h"
#include "comm/WaitPeriod.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <algorithm>

// Last top tab per port, indexed by Instanz - 1; it outlives the frame and is reset only by
// ResetFrameSysKomState.
int SysKomLastPage[2] = {0, 0};

using namespace syskompage;

namespace {

// Factory that FrameSysKomClass registers under the class name.
TFuncFrame* createFrameSysKom(QWidget* owner)
{
    return new TFrameSysKom(owner);
}

// A time text "hh:mm" names a time of day; an hour or minute that is no
// number never does.
bool activationTimeValid(const QByteArray& t)
{
    // Examples: "12:30" gives 12 and 30 and is valid; "29:59" fails because 29 > 23; a blank
    // "__:__" fails to parse, so h becomes 24 and it is invalid.
    bool ok = false;
    int h = t.mid(0, 2).toInt(&ok);
    if (!ok)
        h = 24;
    int m = t.mid(3, 2).toInt(&ok);
    if (!ok)
        m = 60;
    return h <= 23 && m < 60;
}

// Baud-rate list index that the list is forced to and locked at while the LAN adapter is active.
constexpr int BaudItem57600 = 6;

// An address is normalised only once its edit changed since it was shown: a
// stored text it cannot show as an address stays until then.
void takeIPAdr(QLineEdit* edit, QByteArray& out, bool allowEmpty)
{
    // If the edit is unchanged, out is left as it was, so a stored value the edit cannot show
    // survives a take.
    if (ChangedSinceShown(edit))
        NormalizeIPAdrEdit(edit, out, allowEmpty);
}

} // namespace

const TFrameClassInfo FrameSysKomClass = {"TFrameSysKom", &createFrameSysKom};

// tabSheet, TabShown and setTabShown address tabs by position, so the order of the MakeTabSheet
// calls must match the TTab values; the build methods must run before any step below that uses the
// widgets they create.
TFrameSysKom::TFrameSysKom(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysKom");
    GrpBoxSysKom = MakeControl<QGroupBox>(this, "GrpBoxSysKom", 0, 0, 600, 420);
    PageControlSysKom = MakeControl<QTabWidget>(GrpBoxSysKom, "PageControlSysKom", 8, 20, 584, 392);
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomAllgemein", 362, "General");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomVRQ", 0, "VRQ2000");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomModem", 5065, "Modem / Adapter");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomSTTData", 6050, "Data transmission");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomQivonel", 0, "METEOSAT/GOES");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomInmarsat", 0, "Inmarsat-C");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomOrbcom", 0, "ORBCOMM");
    MakeTabSheet(PageControlSysKom, "TabSheetSysKomSDISlave", 0, "SDI-12 " + LangText(132));
    buildGeneralTab();
    buildModemTab();
    buildDeviceTabs();

    // 1. Translate and take the place of the system group box.
    LangTranslateForm(this);
    // The frame takes the system group box's x, y and width but keeps its own height.
    if (SystemGroupBox)
        setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), height());
    // 2. The shown port.
    const TFuncObj* block = CurrentFuncNode ? CurrentFuncNode->Data() : nullptr;
    if (block) {
        // Any instance other than 2 counts as 1, which keeps SysKomLastPage[Instanz - 1] inside
        // its two slots.
        Instanz = block->Instanz == 2 ? 2 : 1;
        GrpBoxSysKom->setTitle(FromAnsi(" " + block->TypText + " "));
    }
    // 3. What the Zelvane and IP families lack.
    const bool zelvaneRules = SysKomZelvaneRules();
    if (zelvaneRules) {
        ChkBoxSysKomIrDAdisable->hide();
        ChkBoxSysKomMdmManagerAktiv->hide();
        ChkBoxSysKomMdmLANAktiv->hide();
        ChkBoxSysKomSTTBackupMode->hide();
        // The Zelvane family loses the third protocol type.
        CmbBoxSysKomQivonProtocolTyp->removeItem(2);
    }
    // 4.
    setRowsShown(this, {"SysKomQivonChanToSend", "SysKomQivonChanToSendAll"},
                 DeviceType27Flag || (!zelvaneRules && Subtype0252Flag));
    // 5. Address and password belong to COM1; IrDA to Brixomat's COM1.
    if (Instanz == 2)
        setRowsShown(this, {"SysKomGeraetAdresse", "SysKomBedienCode1"}, false);
    // Hidden for the Zelvane family (already hidden in step 3) and for COM2.
    ChkBoxSysKomIrDAdisable->setVisible(!zelvaneRules && Instanz == 1);
    // 6. The modem presets of the port.
    for (int row = 0; row < SysKomMdmPresetCount(Instanz); ++row)
        CmbBoxSysKomMdmPreset->addItem(QString::fromLatin1(SysKomMdmPresetTable[row].Item));
    // 7. The PDU strings are for service only.
    setRowsShown(this, {"SysKomMdmGSMPDUStr1", "SysKomMdmGSMPDUStr2"}, ServiceMode);
    // 8.
    ChkBoxSysKomModemAktivClick(nullptr);
    // 9.
    connectTransmissionHandlers();
    // 10. Devices the family or the port cannot have.
    if (zelvaneRules) {
        // Comes after step 8 because the modem rule shows and hides device tabs itself; these
        // hides must be the last word.
        setTabShown(TabInmarsat, false);
        setTabShown(TabOrbcom, false);
        setTabShown(TabSDISlave, false);
    } else if (Instanz == 2) {
        setTabShown(TabQivonel, false);
        setTabShown(TabSDISlave, false);
    }
    // 11. VRQ2000 is a French Brixomat's COM1 only.
    const bool vrq = LanguageOffset == 20000 && !zelvaneRules;
    // vrq is true only for language offset 20000 outside the Zelvane family; the tab also needs
    // COM1.
    PageShowNewConfigVRQItem(vrq);
    setTabShown(TabVRQ, vrq && Instanz == 1);
    // 12. Back on the tab shown last for this port.
    PageControlSysKom->setCurrentIndex(SysKomLastPage[Instanz - 1]);
    // The currentChanged handler compares against LastTopTab, so it must hold the real start tab
    // before connectHandlers runs.
    LastTopTab = PageControlSysKom->currentIndex();
    PageControlSysKomQivon->setCurrentIndex(QivonAllgemein);
    PageControlSysKomVRQ->setCurrentIndex(0);

    // Connected last so that none of the programmatic setup above reaches the change handlers.
    connectHandlers();
}

void TFrameSysKom::buildGeneralTab()
{
    QWidget* t = tabSheet(TabAllgemein);
    MakeLangLabel(t, "LblSysKomBaudrate", 10, 12, 250, 0, LangText(444) + "  (8N1)");
    CmbBoxSysKomBaudrate = MakeDropDown(t, "CmbBoxSysKomBaudrate", 270, 10, 100, SysKomBaudItems());
    // The line format is fixed at 8N1: these only carry the block's values.
    for (QWidget* w : std::initializer_list<QWidget*>{
             MakeLangLabel(t, "LblSysKomDatenbits", 380, 12, 60, 445, "Data bits"),
             MakeDropDown(t, "CmbBoxSysKomDatenbits", 440, 10, 50, {"7", "8"}),
             MakeLangLabel(t, "LblSysKomParity", 380, 37, 60, 446, "Parity"),
             MakeDropDown(t, "CmbBoxSysKomParity", 440, 35, 70, {"none", "even", "odd"}),
             MakeLangLabel(t, "LblSysKomStopbits", 380, 62, 60, 447, "Stop bits"),
             MakeDropDown(t, "CmbBoxSysKomStopbits", 440, 60, 50, {"1", "2"})}) {
        // Kept hidden and disabled; they only hold values.
        w->hide();
        w->setEnabled(false);
    }
    MakeLangLabel(t, "LblSysKomGeraetAdresse", 10, 37, 250, 0, LangText(436) + " / PIN");
    MaskEditSysKomGeraetAdresse = MakeLineEdit(t, "MaskEditSysKomGeraetAdresse", 270, 35, 60, 4);
    MaskEditSysKomGeraetAdresse->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), MaskEditSysKomGeraetAdresse));
    MakeLangLabel(t, "LblSysKomBedienCode1", 10, 62, 250, 5712, "Password");
    MaskEditSysKomBedienCode1 = MakeLineEdit(t, "MaskEditSysKomBedienCode1", 270, 60, 100, 8);
    // Letters and digits, up to eight; TakeMore upper-cases the stored code.
    MaskEditSysKomBedienCode1->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]{0,8}"), MaskEditSysKomBedienCode1));
    ChkBoxSysKomIrDAdisable =
        MakeLangCheckBox(t, "ChkBoxSysKomIrDAdisable", 10, 90, 400, 6049, "IrDA interface deactivated");

    MakeLangLabel(t, "LblSysKomMdmCtrlKlemme", 10, 132, 400, 5718,
                  "Activation control via switching output at terminal block");
    CmbBoxSysKomMdmCtrlKlemme =
        MakeDropDown(t, "CmbBoxSysKomMdmCtrlKlemme", 410, 130, 80, SysKomRelayItems());
    MakeLangLabel(t, "LblSysKomMdmCtrlActTime12", 30, 162, 230, 0, LangText(5719) + " 1 / 2");
    MakeLangLabel(t, "LblSysKomMdmCtrlActTimeSlash1", 335, 162, 10, 0, "/");
    MakeLangLabel(t, "LblSysKomMdmCtrlActTime34", 30, 187, 230, 0, LangText(5719) + " 3 / 4");
    MakeLangLabel(t, "LblSysKomMdmCtrlActTimeSlash2", 335, 187, 10, 0, "/");
    for (int i = 0; i < 4; ++i) {
        // Two per row: i = 0 at (270, 160), i = 1 at (350, 160), i = 2 at (270, 185), i = 3 at
        // (350, 185), matching the "1 / 2" and "3 / 4" labels and their slashes.
        MaskEditSysKomMdmCtrlActTime[i] =
            MakeControl<QLineEdit>(t, numbered("MaskEditSysKomMdmCtrlActTime", i + 1), i % 2 == 0 ? 270 : 350,
                                   160 + 25 * (i / 2), 55, 22);
        // Unfilled positions show as '_', which fails the number parse in activationTimeValid.
        MaskEditSysKomMdmCtrlActTime[i]->setInputMask("99:99;_");
    }
    MakeLangLabel(t, "LblSysKomMdmCtrlActDauer", 30, 212, 230, 0,
                  LangText(5174).section(u'(', 0, 0).trimmed() + "  [min]");
    MakeSpinBox(t, "SpinEditSysKomMdmCtrlActDauer", 270, 210, 1, 1440, 60);
    MakeLangLabel(t, "LblSysKomMdmCtrlActLagTime", 30, 237, 230, 5955, "Lag time [s]");
    MakeSpinBox(t, "SpinEditSysKomMdmCtrlActLagTime", 270, 235, 0, 99, 10);
}

void TFrameSysKom::buildModemTab()
{
    QWidget* t = tabSheet(TabModem);
    ChkBoxSysKomModemAktiv = MakeLangCheckBox(t, "ChkBoxSysKomModemAktiv", 10, 10, 450, 5716,
                                              "Modem / Terminal adapter connected to RS232C");
    MakeLangLabel(t, "LblSysKomMdmInit", 30, 37, 150, 5066, "Initializing");
    EditSysKomMdmInit = MakeLineEdit(t, "EditSysKomMdmInit", 190, 35, 300, 40);
    MakeLangLabel(t, "LblSysKomMdmPreset", 30, 62, 150, 5717, "Preset for");
    CmbBoxSysKomMdmPreset = MakeDropDown(t, "CmbBoxSysKomMdmPreset", 190, 60, 300, {});
    MakeLangLabel(t, "LblSysKomMdmRufNr", 30, 87, 150, 0, LangText(435) + " (" + LangText(131) + ")");
    EditSysKomMdmRufNr = MakeLineEdit(t, "EditSysKomMdmRufNr", 190, 85, 300, 40);
    ChkBoxSysKomMdmManagerAktiv = MakeLangCheckBox(t, "ChkBoxSysKomMdmManagerAktiv", 30, 112, 400, 5729,
                                                   "Modem manager (for Voice announcer)");
    // Never shown: it only carries the block's value.
    ChkBoxSysKomMdmManagerAktiv->hide();
    ChkBoxSysKomMdmGSMAktiv = MakeLangCheckBox(t, "ChkBoxSysKomMdmGSMAktiv", 30, 112, 200, 5725, "GSM modem");
    ChkBoxSysKomMdmLANAktiv = MakeLangCheckBox(t, "ChkBoxSysKomMdmLANAktiv", 240, 112, 300, 0,
                                               LangText(7298) + " (eDevice eDBox 200)");

    // The GSM and LAN panels share one place; the GSM and LAN rules disable each other's checkbox,
    // so only one panel is normally visible.
    PanelSysKomMdmGSMAktiv = MakeControl<QWidget>(t, "PanelSysKomMdmGSMAktiv", 30, 135, 540, 200);
    QWidget* g = PanelSysKomMdmGSMAktiv;
    MakeLangLabel(g, "LblSysKomMdmGSMSmsNo", 0, 2, 260, 5728, "GSM service center - SMS-C phone no.");
    EditSysKomMdmGSMSmsNo = MakeLineEdit(g, "EditSysKomMdmGSMSmsNo", 270, 0, 200, 40);
    auto* countryCodeHelp = MakeControl<QPushButton>(g, "ButCountryCodeHelp", 475, 0, 22, 22);
    countryCodeHelp->setText("?");
    // The "?" button hands the SMS-C number edit to the country-code / service-centre pick.
    connect(countryCodeHelp, &QPushButton::clicked, this,
            [this] { CountryCodeSMSCPick(EditSysKomMdmGSMSmsNo); });
    MakeLangLabel(g, "LblSysKomMdmGSMEmailNo", 0, 27, 260, 5726, "GSM service center - e-mail phone no.");
    MakeLineEdit(g, "EditSysKomMdmGSMEmailNo", 270, 25, 200, 40);
    MakeLangLabel(g, "LblSysKomMdmGSMFAXNo", 0, 52, 260, 5727, "GSM service center - FAX no. prefix");
    MakeLineEdit(g, "EditSysKomMdmGSMFAXNo", 270, 50, 200, 40);
    MakeLangLabel(g, "LblSysKomMdmGSMSimPIN", 0, 77, 260, 0, "SIM PIN");
    EditSysKomMdmGsmSimPIN = MakeLineEdit(g, "EditSysKomMdmGsmSimPIN", 270, 75, 60, 4);
    // The guard is tied to the PIN edit; each user edit passes through TakeEntry in
    // EditSysKomMdmGsmSimPINChange.
    SimPINGuard = new TSimPINGuard(EditSysKomMdmGsmSimPIN);
    MakeLangLabel(g, "LblSysKomMdmGSMSimPIN2", 340, 77, 200, 6611, "Respect the correct PIN!");
    MakeLangLabel(g, "LblSysKomMdmGSMPDUStr1", 0, 102, 260, 0, SysKomPduStr1Caption);
    EditSysKomMdmGSMPDUStr1 = MakeLineEdit(g, "EditSysKomMdmGSMPDUStr1", 270, 100, 200, 40);
    MakeLangLabel(g, "LblSysKomMdmGSMPDUStr2", 0, 127, 260, 0, SysKomPduStr2Caption);
    EditSysKomMdmGSMPDUStr2 = MakeLineEdit(g, "EditSysKomMdmGSMPDUStr2", 270, 125, 200, 40);

    PanelSysKomMdmLANAktiv = MakeControl<QWidget>(t, "PanelSysKomMdmLANAktiv", 30, 135, 540, 110);
    QWidget* l = PanelSysKomMdmLANAktiv;
    // ChkBoxSysKomMdmLANIPDHCPClick disables this panel except for this checkbox, so DHCP can
    // always be switched off again.
    ChkBoxSysKomMdmLANIPDHCP = MakeLangCheckBox(l, "ChkBoxSysKomMdmLANIPDHCP", 0, 0, 400, 6744,
                                                "Obtain an IP address automatically");
    MakeLangLabel(l, "LblSysKomMdmLANIPAdr", 0, 27, 200, 6741, "IP address");
    EditSysKomMdmLANIPAdr = MakeLineEdit(l, "EditSysKomMdmLANIPAdr", 210, 25, 120, 15);
    MakeLangLabel(l, "LblSysKomMdmLANIPSubnetMask", 0, 52, 200, 6745, "Subnet mask");
    EditSysKomMdmLANIPSubnetMask = MakeLineEdit(l, "EditSysKomMdmLANIPSubnetMask", 210, 50, 120, 15);
    MakeLangLabel(l, "LblSysKomMdmLANIPGateway", 0, 77, 200, 6746, "Default gateway");
    EditSysKomMdmLANIPGateway = MakeLineEdit(l, "EditSysKomMdmLANIPGateway", 210, 75, 120, 15);
}

void TFrameSysKom::buildDeviceTabs()
{
    QWidget* d = tabSheet(TabSTTData);
    MakeLangLabel(d, "LblSysKomSTTDataMode", 10, 12, 250, 6051, "Self timed data transmission mode");
    // ModeNone, ModeSMS, ModeGPRS and ModeLAN are positions in this list; the GSM and LAN rules
    // rewrite those items' texts.
    CmbBoxSysKomSTTDataMode = MakeDropDown(d, "CmbBoxSysKomSTTDataMode", 270, 10, 220, SysKomModeItems());
    ChkBoxSysKomSTTBackupMode =
        MakeLangCheckBox(d, "ChkBoxSysKomSTTBackupMode", 10, 37, 500, 6052,
                         "Redundant transmission (Backup)  -  Use other COM as backup");
    buildSTTTabs();

    ChkBoxSysKomQivonelAktiv = MakeLangCheckBox(tabSheet(TabQivonel), "ChkBoxSysKomQivonelAktiv", 10, 10, 450,
                                                0, LangTextSubst1(7391, "METEOSAT/GOES"));
    ChkBoxSysKomInmarsatAktiv = MakeLangCheckBox(tabSheet(TabInmarsat), "ChkBoxSysKomInmarsatAktiv", 10, 10,
                                                 450, 0, LangTextSubst1(7392, "Inmarsat-C"));
    ChkBoxSysKomOrbcomAktiv = MakeLangCheckBox(tabSheet(TabOrbcom), "ChkBoxSysKomOrbcomAktiv", 10, 10, 450, 0,
                                               LangTextSubst1(7391, "ORBCOMM"));
    ChkBoxSysKomSDISlaveAktiv = MakeLangCheckBox(tabSheet(TabSDISlave), "ChkBoxSysKomSDISlaveAktiv", 10, 10,
                                                 450, 5724, "SDI-12 connected (RS232 disabled)");
    ChkBoxSysKomVRQAktiv =
        MakeLangCheckBox(tabSheet(TabVRQ), "ChkBoxSysKomVRQAktiv", 10, 10, 450, 7376, "VRQ2000 active");
    buildSatelliteTab();
    buildOtherDeviceTabs();
    buildVRQTab();
}

// Qt emits clicked only on user clicks and click(), not on setChecked, so the rules can set boxes
// without re-entering themselves; the change is reported before the rule runs.
void TFrameSysKom::onClick(QCheckBox* box, void (TFrameSysKom::*handler)(QObject*))
{
    connect(box, &QCheckBox::clicked, this, [this, box, handler] {
        PageAnyParameterChange(box);
        (this->*handler)(box);
    });
}

// activated fires only on a user choice, not on setCurrentIndex, so rules that select list items
// do not trigger these handlers.
void TFrameSysKom::onChange(QComboBox* list, void (TFrameSysKom::*handler)(QObject*))
{
    connect(list, &QComboBox::activated, this, [this, list, handler] {
        PageAnyParameterChange(list);
        (this->*handler)(list);
    });
}

void TFrameSysKom::connectHandlers()
{
    for (const auto& [box, rule] : deviceBoxes())
        onClick(box, rule);
    // The hidden modem-manager box reruns the whole modem rule.
    onClick(ChkBoxSysKomMdmManagerAktiv, &TFrameSysKom::ChkBoxSysKomModemAktivClick);
    onClick(ChkBoxSysKomMdmGSMAktiv, &TFrameSysKom::ChkBoxSysKomMdmGSMAktivClick);
    onClick(ChkBoxSysKomMdmLANAktiv, &TFrameSysKom::ChkBoxSysKomMdmLANAktivClick);
    onClick(ChkBoxSysKomMdmLANIPDHCP, &TFrameSysKom::ChkBoxSysKomMdmLANIPDHCPClick);
    onChange(CmbBoxSysKomSTTDataMode, &TFrameSysKom::CmbBoxSysKomSTTDataModeChange);
    onChange(CmbBoxSysKomMdmPreset, &TFrameSysKom::CmbBoxSysKomMdmPresetChange);
    onChange(CmbBoxSysKomMdmCtrlKlemme, &TFrameSysKom::CmbBoxSysKomMdmCtrlKlemmeChange);
    // textChanged also fires on setText, so the preset list follows the init string whether the
    // user or the preset handler wrote it.
    connect(EditSysKomMdmInit, &QLineEdit::textChanged, this, [this] { EditSysKomMdmInitChange(); });
    // textEdited fires only on user edits; passing the edit as sender makes the handler report the
    // change.
    connect(EditSysKomMdmGsmSimPIN, &QLineEdit::textEdited, this,
            [this] { EditSysKomMdmGsmSimPINChange(EditSysKomMdmGsmSimPIN); });
    // Secrets are masked while they hold text.
    for (QLineEdit* secret : {MaskEditSysKomBedienCode1, EditSysKomMdmGsmSimPIN}) {
        // Applied once now and again on every text change, including programmatic ones.
        EditPasswordMask(secret);
        connect(secret, &QLineEdit::textChanged, secret, [secret] { EditPasswordMask(secret); });
    }
    // Leaving these commits the page; leaving a time or address edit checks it.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ChkBoxSysKomModemAktiv, ChkBoxSysKomMdmGSMAktiv, ChkBoxSysKomQivonelAktiv,
             ChkBoxSysKomInmarsatAktiv, ChkBoxSysKomOrbcomAktiv, ChkBoxSysKomSDISlaveAktiv,
             ChkBoxSysKomVRQAktiv, EditSysKomMdmLANIPAdr, EditSysKomMdmLANIPSubnetMask,
             EditSysKomMdmLANIPGateway, SpinEditSysKomQivonChannel, SpinEditSysKomQivonAlarmChannel,
             MaskEditSysKomQivonMessageID})
        w->installEventFilter(this);
    // The four activation-time edits reach MskEdiSysKomMdmCtrlActTimeXExit through the filter's
    // last branch on focus-out.
    for (QLineEdit* e : MaskEditSysKomMdmCtrlActTime)
        e->installEventFilter(this);
    for (QLineEdit* e : MaskEditSysKomVRQAdr)
        e->installEventFilter(this);
    // The data transmission tab checks itself before the tab changes away.
    connect(PageControlSysKom, &QTabWidget::currentChanged, this, [this](int index) {
        // Leaving the data-transmission tab is refused unless PageControlSysKomChanging() returns
        // true; the blocker stops this handler from running again for the switch back, so
        // LastTopTab keeps TabSTTData.
        if (LastTopTab == TabSTTData && index != TabSTTData && !PageControlSysKomChanging()) {
            const QSignalBlocker block(PageControlSysKom);
            PageControlSysKom->setCurrentIndex(TabSTTData);
            return;
        }
        LastTopTab = index;
        // Only an accepted change is remembered for the port.
        SysKomLastPage[Instanz - 1] = index;
    });

    // The device tabs.
    onChange(CmbBoxSysKomQivonSatellit, &TFrameSysKom::CmbBoxSysKomQivonSatellitChange);
    onChange(CmbBoxSysKomQivonDevice, &TFrameSysKom::CmbBoxSysKomQivonDeviceChange);
    onChange(CmbBoxSysKomQivonProtocolTyp, &TFrameSysKom::CmbBoxSysKomQivonProtocolTypChange);
    onChange(CmbBoxSysKomQivonBaudrate, &TFrameSysKom::CmbBoxSysKomQivonBaudrateChange);
    onChange(CmbBoxSysKomQivonAlarmBaudrate, &TFrameSysKom::CmbBoxSysKomQivonAlarmBaudrateChange);
    onChange(CmbBoxSysKomQivonSendeintervall, &TFrameSysKom::CmbBoxSysKomQivonSendeintervallChange);
    // Send interval and send period share one handler, and the relay-reset list reuses the
    // activation-terminal rule.
    onChange(CmbBoxSysKomQivonSendezeitraum, &TFrameSysKom::CmbBoxSysKomQivonSendeintervallChange);
    onChange(CmbBoxSysKomQivonRelayReset, &TFrameSysKom::CmbBoxSysKomMdmCtrlKlemmeChange);
    onClick(ChkBoxSysKomVRQAdrHex, &TFrameSysKom::ChkBoxSysKomVRQAdrHexClick);
    connect(PageControlSysKomQivon, &QTabWidget::currentChanged, this, [this](int index) {
        // The exit check of the self-timed or alarm sub-tab runs before the general sub-tab change
        // handler.
        if (LastQivonTab == QivonSelfTimed && index != QivonSelfTimed)
            TabSheetSysKomQivonSelfTimedExit();
        else if (LastQivonTab == QivonAlarm && index != QivonAlarm)
            TabSheetSysKomQivonAlarmExit();
        PageControlSysKomQivonChange();
        LastQivonTab = PageControlSysKomQivon->currentIndex();
    });
    connect(ButSysKomQivonLoadCustomFile, &QPushButton::clicked, this,
            [this] { LoadCustomCode(MemoSysKomQivonCustom); });
    connect(ButSysKomQivonAlarmLoadCustomFile, &QPushButton::clicked, this,
            [this] { LoadCustomCode(MemoSysKomQivonAlarmCustom); });
    // Must run after every tab is built, since it connects all list and table widgets that exist
    // at this point.
    reportPlainChanges();
}

void TFrameSysKom::reportPlainChanges()
{
    // The main window reports the edits, boxes and lists of every page; the
    // checked channels and the channel types are the user's edits too.
    for (QListWidget* l : findChildren<QListWidget*>())
        connect(l, &QListWidget::itemChanged, this, [l] {
            // A change made while the widget lacks focus, as when the page fills it, is not
            // reported.
            if (l->hasFocus())
                PageAnyParameterChange(l);
        });
    for (QTableWidget* g : findChildren<QTableWidget*>())
        connect(g, &QTableWidget::itemChanged, this, [g] {
            if (g->hasFocus())
                PageAnyParameterChange(g);
        });
}

bool TFrameSysKom::eventFilter(QObject* watched, QEvent* event)
{
    // Key releases on the X31 number list go to its handler, and returning false lets the list
    // still process the key.
    if (watched == ListBoxSysKomSTTX31AddRufNr && event->type() == QEvent::KeyRelease) {
        ListBoxSysKomSTTX31AddRufNrKeyUp(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    // Right clicks on the VRQ grid open the menu for the cell under the pointer and are swallowed
    // even if no menu is returned; other buttons pass through.
    if (watched == StrGridSysKomVRQ->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::RightButton)
            return false;
        const QModelIndex at = StrGridSysKomVRQ->indexAt(me->position().toPoint());
        if (QMenu* menu = StrGridSysKomVRQMenu(at.row(), at.column()))
            menu->popup(me->globalPosition().toPoint());
        return true;
    }
    // Every other event of every watched object goes to the base class; only focus-out is handled
    // below.
    if (event->type() != QEvent::FocusOut)
        return TFuncFrame::eventFilter(watched, event);
    // Checked in this order; the final branch catches the activation-time edits, and for a watched
    // object that is no line edit it only re-evaluates the duration row.
    if (watched == SpinEditSysKomQivonChannel)
        SpinEditSysKomQivonChannelExit();
    else if (watched == SpinEditSysKomQivonAlarmChannel)
        SpinEditSysKomQivonAlarmChannelExit();
    else if (watched == MaskEditSysKomQivonMessageID)
        MaskEditSysKomQivonMessageIDExit();
    else if (std::find(std::begin(MaskEditSysKomVRQAdr), std::end(MaskEditSysKomVRQAdr), watched) !=
             std::end(MaskEditSysKomVRQAdr))
        MaskEditSysKomVRQAdr1Exit(static_cast<QLineEdit*>(watched));
    else if (qobject_cast<QCheckBox*>(watched))
        PageGrpBoxExit(watched);
    else if (watched == EditSysKomMdmLANIPAdr || watched == EditSysKomMdmLANIPSubnetMask ||
             watched == EditSysKomMdmLANIPGateway)
        EditSysKomMdmLANIPExit(static_cast<QLineEdit*>(watched));
    else
        MskEdiSysKomMdmCtrlActTimeXExit(watched);
    // Focus-out always continues to the widget itself.
    return false;
}

QWidget* TFrameSysKom::tabSheet(TTab tab) const
{
    return PageControlSysKom->widget(tab);
}

bool TFrameSysKom::TabShown(TTab tab) const
{
    return PageControlSysKom->isTabVisible(tab);
}

// A hidden tab keeps its position, so the TTab indices stay valid.
void TFrameSysKom::setTabShown(TTab tab, bool shown)
{
    PageControlSysKom->setTabVisible(tab, shown);
}

// Modem off clears GSM and LAN first, so the GSM and LAN rules that follow hide their panels; the
// LAN and DHCP rules run only outside the Zelvane family.
void TFrameSysKom::ChkBoxSysKomModemAktivClick(QObject*)
{
    const bool modem = ChkBoxSysKomModemAktiv->isChecked();
    const bool brixomat = !SysKomZelvaneRules();
    setRowsEnabled(this, {"SysKomMdmInit", "SysKomMdmPreset", "SysKomMdmRufNr"}, modem);
    // The modem manager can be switched only on COM2 with a modem.
    ChkBoxSysKomMdmManagerAktiv->setEnabled(modem && Instanz == 2);
    if (!modem) {
        ChkBoxSysKomMdmGSMAktiv->setChecked(false);
        ChkBoxSysKomMdmLANAktiv->setChecked(false);
    }
    ChkBoxSysKomMdmGSMAktivClick(nullptr);
    if (brixomat) {
        ChkBoxSysKomMdmLANAktivClick(nullptr);
        ChkBoxSysKomMdmLANIPDHCPClick(nullptr);
    }
    // Enabled last from the final check states, so GSM and LAN exclude each other even after the
    // sub-rules adjusted them.
    ChkBoxSysKomMdmGSMAktiv->setEnabled(modem && !ChkBoxSysKomMdmLANAktiv->isChecked());
    ChkBoxSysKomMdmLANAktiv->setEnabled(modem && !ChkBoxSysKomMdmGSMAktiv->isChecked());
    // A list with no selection (index -1) is also put on ModeNone.
    if (!modem || CmbBoxSysKomSTTDataMode->currentIndex() < 0)
        CmbBoxSysKomSTTDataMode->setCurrentIndex(ModeNone);
    CmbBoxSysKomSTTDataModeChange(nullptr);
    setTabShown(TabSTTData, modem);
    setRowsEnabled(this, {"SysKomMdmCtrlKlemme"}, modem);
    CmbBoxSysKomMdmCtrlKlemmeChange(nullptr);
    // With a modem, the satellite and SDI tabs go; METEOSAT/GOES and SDI-12 exist only on COM1.
    // The Zelvane family's device tabs are left to the constructor.
    setTabShown(TabQivonel, !modem && Instanz == 1);
    if (brixomat) {
        setTabShown(TabInmarsat, !modem);
        setTabShown(TabOrbcom, !modem);
        setTabShown(TabSDISlave, !modem && Instanz == 1);
    }
}

void TFrameSysKom::ChkBoxSysKomMdmGSMAktivClick(QObject*)
{
    // GSM counts only with the modem also on.
    const bool g = ChkBoxSysKomMdmGSMAktiv->isChecked() && ChkBoxSysKomModemAktiv->isChecked();
    ChkBoxSysKomMdmLANAktiv->setEnabled(!g);
    PanelSysKomMdmGSMAktiv->setVisible(g);
    // Without GSM the SMS and GPRS items read " ---  (GSM)"; with DeviceType28Flag the GPRS item
    // always reads " ---".
    CmbBoxSysKomSTTDataMode->setItemText(ModeSMS, g ? "SMS   (GSM)" : " ---  (GSM)");
    CmbBoxSysKomSTTDataMode->setItemText(ModeGPRS, DeviceType28Flag ? " ---"
                                                   : g              ? "GPRS  (GSM)"
                                                                    : " ---  (GSM)");
    const int mode = CmbBoxSysKomSTTDataMode->currentIndex();
    // A mode that needs GSM falls back to ModeNone once GSM is off, and the mode rule runs for the
    // new mode.
    if (!g && (mode == ModeSMS || mode == ModeGPRS)) {
        CmbBoxSysKomSTTDataMode->setCurrentIndex(ModeNone);
        CmbBoxSysKomSTTDataModeChange(nullptr);
    }
}

void TFrameSysKom::ChkBoxSysKomMdmLANAktivClick(QObject*)
{
    const bool l = ChkBoxSysKomMdmLANAktiv->isChecked() && ChkBoxSysKomModemAktiv->isChecked();
    ChkBoxSysKomMdmGSMAktiv->setEnabled(!l);
    PanelSysKomMdmLANAktiv->setVisible(l);
    // The list may have no LAN item; then its text and selection are left alone.
    const bool hasLanMode = CmbBoxSysKomSTTDataMode->count() > ModeLAN;
    if (hasLanMode)
        CmbBoxSysKomSTTDataMode->setItemText(ModeLAN, l ? "LAN-Adapter  (eDevice)" : " ---");
    // LAN on: mode forced to LAN, baud rate fixed at item 6 and locked, mode list locked. LAN off:
    // a LAN mode falls back to ModeNone and the baud list is unlocked.
    if (l) {
        if (hasLanMode)
            CmbBoxSysKomSTTDataMode->setCurrentIndex(ModeLAN);
        CmbBoxSysKomBaudrate->setEnabled(false);
        CmbBoxSysKomBaudrate->setCurrentIndex(BaudItem57600);
    } else {
        if (CmbBoxSysKomSTTDataMode->currentIndex() == ModeLAN)
            CmbBoxSysKomSTTDataMode->setCurrentIndex(ModeNone);
        CmbBoxSysKomBaudrate->setEnabled(true);
    }
    CmbBoxSysKomSTTDataModeChange(nullptr);
    CmbBoxSysKomSTTDataMode->setEnabled(!l);
}

void TFrameSysKom::ChkBoxSysKomMdmLANIPDHCPClick(QObject*)
{
    // With DHCP on, the address, mask and gateway rows are disabled; the DHCP box itself is
    // exempt.
    setTabEnabled(PanelSysKomMdmLANAktiv, !ChkBoxSysKomMdmLANIPDHCP->isChecked(), {ChkBoxSysKomMdmLANIPDHCP});
}

// Each device checkbox with its rule; connectHandlers wires them and ApplyAllDeviceRules runs
// them.
std::array<TFrameSysKom::TBoxRule, 6> TFrameSysKom::deviceBoxes() const
{
    return {{{ChkBoxSysKomModemAktiv, &TFrameSysKom::ChkBoxSysKomModemAktivClick},
             {ChkBoxSysKomQivonelAktiv, &TFrameSysKom::ChkBoxSysKomQivonelAktivClick},
             {ChkBoxSysKomInmarsatAktiv, &TFrameSysKom::ChkBoxSysKomInmarsatAktivClick},
             {ChkBoxSysKomOrbcomAktiv, &TFrameSysKom::ChkBoxSysKomOrbcomAktivClick},
             {ChkBoxSysKomSDISlaveAktiv, &TFrameSysKom::ChkBoxSysKomSDISlaveAktivClick},
             {ChkBoxSysKomVRQAktiv, &TFrameSysKom::ChkBoxSysKomVRQAktivClick}}};
}

void TFrameSysKom::ApplyAllDeviceRules()
{
    for (const auto& [box, rule] : deviceBoxes())
        (this->*rule)(nullptr);
    // The second pass reruns only the checked boxes' rules, so their tab hiding comes after any
    // rule of an unchecked box that showed tabs again.
    for (const auto& [box, rule] : deviceBoxes())
        if (box->isChecked())
            (this->*rule)(nullptr);
}

void TFrameSysKom::applyDeviceRules(QCheckBox* box, TTab ownTab)
{
    const bool on = box->isChecked();
    // The modem rule runs first because it sets the device tabs from the modem state; the lines
    // after hide what this device excludes.
    ChkBoxSysKomModemAktivClick(nullptr);
    setTabShown(TabModem, !on);
    if (!SysKomZelvaneRules()) {
        for (TTab other : {TabQivonel, TabInmarsat, TabOrbcom, TabSDISlave}) {
            // The box's own tab is never hidden here.
            if (other == ownTab)
                continue;
            const bool com1Only = other == TabQivonel || other == TabSDISlave;
            // Example on COM2 with the box off: Inmarsat and ORBCOMM are shown, METEOSAT/GOES and
            // SDI-12 stay hidden.
            setTabShown(other, !on && (!com1Only || Instanz == 1));
        }
    }
    // An active device locks the baud-rate and address rows.
    setRowsEnabled(this, {"SysKomBaudrate", "SysKomGeraetAdresse"}, !on);
}

void TFrameSysKom::CmbBoxSysKomMdmPresetChange(QObject*)
{
    const int row = CmbBoxSysKomMdmPreset->currentIndex();
    // Setting the text fires textChanged and so EditSysKomMdmInitChange, which selects the preset
    // matching the new string; setCurrentIndex emits no activated, so this handler does not run
    // again.
    EditSysKomMdmInit->setText(QString::fromLatin1(SysKomMdmPresetString(row, Instanz)));
    // The eDBox preset has no SIM PIN: its rows are disabled and the PIN cleared.
    const bool pin = row != SysKomMdmPresetEDBox;
    setRowsEnabled(this, {"SysKomMdmGSMSimPIN", "SysKomMdmGSMSimPIN2", "SysKomMdmGsmSimPIN"}, pin);
    if (!pin)
        EditSysKomMdmGsmSimPIN->clear();
}

void TFrameSysKom::EditSysKomMdmInitChange()
{
    // The current row goes to the lookup along with the text and the port.
    const int row =
        SysKomMdmPresetLookup(text(EditSysKomMdmInit), Instanz, CmbBoxSysKomMdmPreset->currentIndex());
    CmbBoxSysKomMdmPreset->setCurrentIndex(row);
}

void TFrameSysKom::EditSysKomMdmGsmSimPINChange(QObject* sender)
{
    // With no sender the PIN entry is taken without reporting a change.
    if (sender)
        PageAnyParameterChange(sender);
    SimPINGuard->TakeEntry();
}

void TFrameSysKom::CmbBoxSysKomMdmCtrlKlemmeChange(QObject*)
{
    // The rows are on only with a terminal output chosen (index above 0) and the modem active.
    const bool on = CmbBoxSysKomMdmCtrlKlemme->currentIndex() > 0 && ChkBoxSysKomModemAktiv->isChecked();
    // The activation times, duration and lag time.
    setRowsEnabled(this,
                   {"MdmCtrlActTime12", "MdmCtrlActTimeSlash1", "MdmCtrlActTime34", "MdmCtrlActTimeSlash2",
                    "MdmCtrlActTime1", "MdmCtrlActTime2", "MdmCtrlActTime3", "MdmCtrlActTime4",
                    "MdmCtrlActDauer", "MdmCtrlActLagTime"},
                   on);
    // nullptr resets no text; it only re-evaluates the duration row.
    MskEdiSysKomMdmCtrlActTimeXExit(nullptr);
}

void TFrameSysKom::MskEdiSysKomMdmCtrlActTimeXExit(QObject* sender)
{
    // An invalid time in the edit just left becomes "29:59", which activationTimeValid rejects;
    // e.g. "25:00" becomes "29:59".
    if (auto* left = qobject_cast<QLineEdit*>(sender); left && !activationTimeValid(text(left)))
        left->setText("29:59"); // an activation time that is switched off
    bool anyValid = false;
    for (const QLineEdit* e : MaskEditSysKomMdmCtrlActTime)
        anyValid = anyValid || activationTimeValid(text(e));
    // Needs at least one valid time and enabled time rows; four "29:59" entries disable the
    // duration row.
    const bool on = anyValid && MaskEditSysKomMdmCtrlActTime[0]->isEnabled();
    setRowsEnabled(this, {"SysKomMdmCtrlActDauer"}, on);
}

void TFrameSysKom::EditSysKomMdmLANIPExit(QLineEdit* edit)
{
    // Only the gateway may stay empty.
    QByteArray out;
    // out is local and discarded; the block fields are written in TakeMore.
    takeIPAdr(edit, out, edit == EditSysKomMdmLANIPGateway);
}

// ---- the serial-port block on this page ----

void TSystemKomFunc::ShowMore(TFuncFrame& page)
{
    // The page must be a TFrameSysKom.
    auto* f = static_cast<TFrameSysKom*>(&page);
    // For the Zelvane family a stored value above 6 is lowered to 6 and the user is warned.
    if (SysKomZelvaneRules() && SysBaudrate > 6) {
        SysBaudrate = 6;
        MessageDlgLang("Baudrate COM1 changed (115200 => 57600)!", mtWarning, mbOK, 0);
    }
    SelectListItem(f->CmbBoxSysKomBaudrate, SysKomBaudListIndex(SysBaudrate));
    // Activation times are stored in seconds (TakeMore multiplies minutes by 60); missing entries
    // show SysKomUnusedTime.
    for (int i = 0; i < 4; ++i)
        setText(f->MaskEditSysKomMdmCtrlActTime[i],
                SecToMinSecStr(MdmSchaltzeit.value(i, SysKomUnusedTime) / 60));
    // Starts with no preset selected.
    f->CmbBoxSysKomMdmPreset->setCurrentIndex(-1);
    setText(f->EditSysKomMdmGsmSimPIN, MdmGsmSimPIN);
    // Only the value 2 checks the LAN adapter box.
    f->ChkBoxSysKomMdmLANAktiv->setChecked(MdmGSMLANAktiv == 2);

    dispTransmission(*f);

    // Runs after all values are on the page, so the rules see the block's check states.
    f->ApplyAllDeviceRules();
    // The page pads and normalises these texts only once they are edited.
    MarkShown({f->EditSysKomMdmGSMPDUStr1, f->EditSysKomMdmGSMPDUStr2, f->EditSysKomMdmLANIPAdr,
               f->EditSysKomMdmLANIPSubnetMask, f->EditSysKomMdmLANIPGateway});
}

void TSystemKomFunc::TakeMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSysKom*>(&page);
    setText(f->MaskEditSysKomGeraetAdresse, GeraetAdresse);
    const QByteArray code = TrimBytes(text(f->MaskEditSysKomBedienCode1));
    // Trimmed; an empty code stays empty, others are sanitised and upper-cased, e.g. " ab12 " is
    // trimmed to "ab12" before that step.
    BedienCode1 = code.isEmpty() ? QByteArray() : AnsiUpperCase(SanitizeStationID(code, int(code.size())));
    setText(f->MaskEditSysKomBedienCode1, BedienCode1);
    // A list without a selection keeps its field.
    if (const int i = f->CmbBoxSysKomBaudrate->currentIndex(); i >= 0)
        SysBaudrate = SysKomBaudFromListIndex(i);
    // Exactly four slots, each minutes times 60, so seconds.
    MdmSchaltzeit.resize(4);
    for (int i = 0; i < 4; ++i)
        MdmSchaltzeit[i] = int32_t(HourMinStrToMinutes(text(f->MaskEditSysKomMdmCtrlActTime[i]))) * 60;
    setText(f->EditSysKomMdmInit, ModemInitStr);
    setText(f->EditSysKomMdmRufNr, MdmEigeneRufNr);
    // The entry and the stored PIN both go to StoredSimPIN, and its result is stored and shown.
    MdmGsmSimPIN = StoredSimPIN(text(f->EditSysKomMdmGsmSimPIN), MdmGsmSimPIN);
    setText(f->EditSysKomMdmGsmSimPIN, MdmGsmSimPIN);
    // Only an edited string is taken: trimmed, cut to 20 characters, and padded with '0' to at
    // least 6, e.g. "12" becomes "120000".
    if (ChangedSinceShown(f->EditSysKomMdmGSMPDUStr1)) {
        MdmGsmSmsPduStr1 = TrimBytes(text(f->EditSysKomMdmGSMPDUStr1)).left(20);
        if (MdmGsmSmsPduStr1.size() < 6)
            MdmGsmSmsPduStr1 = MdmGsmSmsPduStr1.leftJustified(6, '0');
        setText(f->EditSysKomMdmGSMPDUStr1, MdmGsmSmsPduStr1);
    }
    if (ChangedSinceShown(f->EditSysKomMdmGSMPDUStr2)) {
        // Always exactly 6 characters: "1234567" becomes "123456", "12" becomes "120000".
        MdmGsmSmsPduStr2 = TrimBytes(text(f->EditSysKomMdmGSMPDUStr2)).left(6).leftJustified(6, '0');
        setText(f->EditSysKomMdmGSMPDUStr2, MdmGsmSmsPduStr2);
    }
    // Only a checked box writes 2; an unchecked one leaves the field as it is.
    if (f->ChkBoxSysKomMdmLANAktiv->isChecked())
        MdmGSMLANAktiv = 2;
    // Each address is stored only if its edit changed since shown; only the gateway may be empty.
    takeIPAdr(f->EditSysKomMdmLANIPAdr, MdmLANIPAdr, false);
    takeIPAdr(f->EditSysKomMdmLANIPSubnetMask, MdmLANIPSubnetMask, false);
    takeIPAdr(f->EditSysKomMdmLANIPGateway, MdmLANIPGateway, true);
    reDispTransmission(*f);
    MirrorBackupSettings();
}

void ResetFrameSysKomState()
{
    // Both ports start again on the first tab.
    SysKomLastPage[0] = 0;
    SysKomLastPage[1] = 0;
    GprsLocalKeyring = nullptr;
}
