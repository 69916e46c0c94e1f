/*
 * Builds and drives the settings page for self-timed data transmission over SMS, X.31 or a line,
 * and moves values between that page and TSysNIPSTTransFunc. The constructor lays out a mode and
 * device row and a tab widget with general, timing, X.31 and CRC tabs, then wires the main
 * controls to rule methods. PathRule re-runs the other rules, so what is shown or enabled follows
 * from the mode, data format, timing mode, dial number and acknowledge flag. ShowMore loads stored
 * values into the widgets and ends with PathRule, TakeMore reads them back, and SetCaption labels
 * the function tree node from the shown texts.
 */
#include "blocks/station/ports/FrameSysNIPSTTrans.h"

#include "blocks/station/ports/FrameSysNIPSatCom.h"
#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListRows.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Indexes of the transmission mode drop-down, in the order its three items are added in the
// constructor; currentIndex() gives -1 when nothing is selected.
enum : int { PathSMS, PathX31, PathLine };
// Index of the third timing-control item; only this mode shows the slot length and end-security
// fields.
constexpr int TimingStartAndDuration = 2;

// Looks the page up by widget rather than by a stored index, so it still finds the right tab after
// other tabs have been hidden or shown.
void setTabShown(QTabWidget* tabs, QWidget* page, bool on)
{
    tabs->setTabVisible(tabs->indexOf(page), on);
}

} // namespace

// Pairs the class name with a factory that creates this page type.
const TFrameClassInfo FrameSysNIPSTTransClass = {"TFrameSysNIPSTTrans", &NewStationPage<TFrameSysNIPSTTrans>};

TFrameSysNIPSTTrans::TFrameSysNIPSTTrans(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysNIPSTTrans");
    resize(600, 380);
    auto* g0 = MakeControl<QGroupBox>(this, "GrpBoxSysNIPSTTrans", 0, 0, 600, 380);
    g0->setTitle(LangText(6050));
    MakeLangLabel(g0, "LblSysNIPSTTransMode", 10, 20, 275, 6051, "Self timed data transmission mode");
    CmbBoxSysNIPSTTransMode = MakeDropDown(g0, "CmbBoxSysNIPSTTransMode", 290, 18, 200,
                                           {"SMS (GSM)", "X.31 (ISDN D-Kanal)", "Line  (Analog/ISDN/GSM)"});
    MakeLangLabel(g0, "LblSysNIPSTTransDevice", 10, 45, 275, 0, LangText(6802) + "  /  " + LangText(2031));
    CmbBoxSysNIPSTTransDevice = MakeDropDown(g0, "CmbBoxSysNIPSTTransDevice", 290, 43, 200, {});
    // Index number range 1 to 8; the same upper bound 8 is passed to IPListIndexRule below.
    SpinEditSysNIPSTTransIndexNr = MakeSpinBox(g0, "SpinEditSysNIPSTTransIndexNr", 500, 43, 1, 8, 1);
    PageControlSysKomSTT = MakeControl<QTabWidget>(g0, "PageControlSysKomSTT", 5, 70, 590, 305);

    QWidget* g = TabSheetSysKomSTTGeneral =
        MakeTabSheet(PageControlSysKomSTT, "TabSheetSysKomSTTGeneral", 0, LangText(362));
    MakeLangLabel(g, "LblSysKomSTTDataCycle", 5, 8, 120, 5564, "Cycle Standard");
    CmbBoxSysKomSTTDataCycle = MakeDropDown(g, "CmbBoxSysKomSTTDataCycle", 130, 5, 70, {});
    MakeLangLabel(g, "LblSysKomSTTDataCycleLimit", 5, 33, 120, 6053, "Cycle Limit");
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        MakeLangLabel(g, ("LblSysKomSTTDataCycleLimitLvl" + n).constData(), 130 + i * 75, 33, 20, 0,
                      QString::number(i + 1));
        // Each of the five limit-level drop-downs sits 75 pixels right of the one before it, under
        // its own numbered label; ShowMore and TakeMore walk them in the same 0 to 4 order as
        // DataCycleLevels().
        CmbBoxSysKomSTTDataCycleLimitLvl[size_t(i)] =
            MakeDropDown(g, ("CmbBoxSysKomSTTDataCycleLimitLvl" + n).constData(), 130 + i * 75, 50, 70, {});
    }
    MakeLangLabel(g, "LblSysKomSTTDataRufNr", 5, 83, 120, 435, "Dial no.");
    EditSysKomSTTDataRufNr = MakeLineEdit(g, "EditSysKomSTTDataRufNr", 130, 80, 220, 40);
    MakeLangLabel(g, "LblSysKomSTTDataProtTyp", 5, 108, 120, 6723, "Data format");
    CmbBoxSysKomSTTDataProtTyp =
        MakeDropDown(g, "CmbBoxSysKomSTTDataProtTyp", 130, 105, 220, {LangText(6013)});
    // The second data format, index 1, exists only in customer mode 2; DataFormatRule and
    // TimingRule treat index 1 as that CRC format.
    if (PageCustomerMode() == 2)
        CmbBoxSysKomSTTDataProtTyp->addItem(LangText(6013) + " CRC");
    LblSysKomSTTDataMaxFolgeSMS = MakeLangLabel(g, "LblSysKomSTTDataMaxFolgeSMS", 5, 133, 365, 6061,
                                                "Maximum number of additional SMS per transmission");
    SpinEditSysKomSTTDataMaxFolgeSMS = MakeSpinBox(g, "SpinEditSysKomSTTDataMaxFolgeSMS", 374, 130, 0, 9, 0);
    LblSysKomSTTDataWahl =
        MakeLangLabel(g, "LblSysKomSTTDataWahl", 5, 158, 300, 6065, "No. of diallings  /  Pause [s]");
    SpinEditSysKomSTTDataWahlversuche =
        MakeSpinBox(g, "SpinEditSysKomSTTDataWahlversuche", 310, 155, 1, 99, 1);
    SpinEditSysKomSTTDataWahlpause = MakeSpinBox(g, "SpinEditSysKomSTTDataWahlpause", 390, 155, 1, 999, 1);
    MakeLangLabel(g, "LblSysKomSTTDataChanToSend", 5, 183, 120, 6062, "Channel(s) transmitted");
    ChkLstBoxSysKomSTTDataChanToSend =
        MakeControl<QListWidget>(g, "ChkLstBoxSysKomSTTDataChanToSend", 130, 183, 200, 90);
    auto* all = MakeLangButton(g, "ButSysKomSTTDataChanToSendAll", 340, 183, 110, 0, LangText(6054));

    QWidget* t = TabSheetSysKomSTTTimeCtrl =
        MakeTabSheet(PageControlSysKomSTT, "TabSheetSysKomSTTTimeCtrl", 0, LangText(6055));
    MakeLangLabel(t, "LblSysKomSTTTCtrlSendezeit", 5, 8, 300, 6059, "Transmission start time offset");
    DateTimePickerSysKomSTTTCtrlSendezeit =
        MakeTimePicker(t, "DateTimePickerSysKomSTTTCtrlSendezeit", 310, 5);
    LblSysKomSTTTCtrlMode =
        MakeLangLabel(t, "LblSysKomSTTTCtrlMode", 5, 33, 300, 6056, "Transmission control");
    CmbBoxSysKomSTTTCtrlMode =
        MakeDropDown(t, "CmbBoxSysKomSTTTCtrlMode", 310, 30, 180, {" ---", LangText(6057), LangText(6058)});
    LblSysKomSTTTCtrlSlotLen =
        MakeLangLabel(t, "LblSysKomSTTTCtrlSlotLen", 5, 58, 300, 6060, "Transmission time slot length [s]");
    SpinEditSysKomSTTTCtrlSlotLen = MakeSpinBox(t, "SpinEditSysKomSTTTCtrlSlotLen", 310, 55, 1, 999, 1);
    LblSysKomSTTTCtrlJitter = MakeLangLabel(t, "LblSysKomSTTTCtrlJitter", 5, 83, 300, 6063,
                                            "Transmission end security (stop before) [s]");
    SpinEditSysKomSTTTCtrlJitter = MakeSpinBox(t, "SpinEditSysKomSTTTCtrlJitter", 310, 80, 0, 9, 0);
    ChkBoxSysKomSTTTCtrlOffOutofDuration =
        MakeLangCheckBox(t, "ChkBoxSysKomSTTTCtrlOffOutofDuration", 5, 108, 360, 6064,
                         "Disable communication if out of time slot");
    // Created hidden; no rule in this file ever shows it.
    MakeSpinBox(t, "SpinEditSysKomSTTTCtrlPreTrig", 310, 130, 1, 270, 1)->hide();

    QWidget* x = TabSheetSysKomSTTX31 =
        MakeTabSheet(PageControlSysKomSTT, "TabSheetSysKomSTTX31", 0, LangText(6066));
    ChkBoxSysKomSTTBlockInfoX31 = MakeLangCheckBox(x, "ChkBoxSysKomSTTBlockInfoX31", 5, 8, 360, 6067,
                                                   "Transmit INFO data (Observer, ...)");

    QWidget* c = TabSheetSysKomSTTCRC =
        MakeTabSheet(PageControlSysKomSTT, "TabSheetSysKomSTTCRC", 0, LangText(6013) + " CRC");
    ChkBoxSysKomSTTBlockACK =
        MakeLangCheckBox(c, "ChkBoxSysKomSTTBlockACK", 5, 8, 360, 6069, "Acknowledge transmission");
    LblSysKomSTTBlockAckTimeout =
        MakeLangLabel(c, "LblSysKomSTTBlockAckTimeout", 5, 33, 300, 6070, "Acknowledge timeout [s]");
    SpinEditSysKomSTTBlockAckTimeout = MakeSpinBox(c, "SpinEditSysKomSTTBlockAckTimeout", 310, 30, 0, 99, 0);
    LblSysKomSTTBlockRepeats =
        MakeLangLabel(c, "LblSysKomSTTBlockRepeats", 5, 58, 300, 6071, "Transmission repetitions");
    SpinEditSysKomSTTBlockRepeats = MakeSpinBox(c, "SpinEditSysKomSTTBlockRepeats", 310, 55, 0, 3, 0);
    ChkBoxSysKomSTTBlockInfoCRC = MakeLangCheckBox(c, "ChkBoxSysKomSTTBlockInfoCRC", 5, 83, 360, 6067,
                                                   "Transmit INFO data (Observer, ...)");
    MakeLangCheckBox(c, "ChkBoxSysKomSTTBlockRedundant", 5, 108, 360, 6072, "Redundant overlapping data");
    MakeLangLabel(c, "LblSysKomSTTBlockTimeSyncKorr", 5, 133, 300, 6073,
                  "Time synchronisation correction [s]");
    MakeSpinBox(c, "SpinEditSysKomSTTBlockTimeSyncKorr", 310, 130, 0, 9, 0);
    EditSysKomSTTBlockID = MakeLineEdit(c, "EditSysKomSTTBlockID", 310, 155, 60, 4);
    // Stays hidden, yet ShowMore fills it and TakeMore reads it back, so the stored block ID is
    // kept when the page is saved.
    EditSysKomSTTBlockID->hide();
    MakeLangCheckBox(c, "ChkBoxSysKomSTTBackupXModem", 5, 180, 360, 6074,
                     "Transmission with X-Modem protocol")
        ->hide();

    // Without a current function object Instanz keeps its prior value; TimingRule compares it with
    // 2 to decide whether the out-of-slot check box may appear.
    if (TFuncObj* f = CurrentFuncObj)
        Instanz = f->Instanz;

    // Most rules fire only on user actions (activated, textEdited, clicked), not on setting values
    // from code, so ShowMore calls PathRule itself after loading.
    ConnectRule(CmbBoxSysNIPSTTransMode, &QComboBox::activated, [this] { PathRule(); });
    ConnectRule(EditSysKomSTTDataRufNr, &QLineEdit::textEdited, [this] { CallNumberRule(); });
    ConnectRule(CmbBoxSysKomSTTDataProtTyp, &QComboBox::activated, [this] { DataFormatRule(); });
    ConnectRule(CmbBoxSysKomSTTTCtrlMode, &QComboBox::activated, [this] { TimingRule(); });
    ConnectRule(ChkBoxSysKomSTTBlockACK, &QCheckBox::clicked, [this] { AcknowledgeRule(); });
    // Tab switches only change the help context, so a plain connect to PageRule is used here.
    connect(PageControlSysKomSTT, &QTabWidget::currentChanged, this, [this] { PageRule(); });
    ConnectRule(SpinEditSysNIPSTTransIndexNr, &QSpinBox::valueChanged, [this] {
        // IndexNrOld2 and OwnIndexNr are both set to the stored IndexNr by ShowMore before the
        // spin box is shown.
        IPListIndexRule(SpinEditSysNIPSTTransIndexNr, IndexNrOld2, OwnIndexNr, IPTransmissionIndexNrs, 8);
    });
    ConnectStoredChannelList(ChkLstBoxSysKomSTTDataChanToSend, all);
}

// Runs the whole chain of rules, so after any mode change every dependent control agrees with the
// new mode.
void TFrameSysNIPSTTrans::PathRule()
{
    const int path = CmbBoxSysNIPSTTransMode->currentIndex();
    // All three tabs are shown once a mode is chosen; DataFormatRule below hides whichever of X.31
    // and CRC does not fit, so it must come after this loop.
    for (QWidget* w : {TabSheetSysKomSTTTimeCtrl, TabSheetSysKomSTTX31, TabSheetSysKomSTTCRC})
        setTabShown(PageControlSysKomSTT, w, path >= 0);
    // Dial count and pause only apply to the dialled paths; the extra-SMS count only applies to
    // SMS.
    const bool dialled = path == PathX31 || path == PathLine;
    SetShown({LblSysKomSTTDataWahl, SpinEditSysKomSTTDataWahlversuche, SpinEditSysKomSTTDataWahlpause},
             dialled);
    SetShown({LblSysKomSTTDataMaxFolgeSMS, SpinEditSysKomSTTDataMaxFolgeSMS}, path == PathSMS);
    // CallNumberRule then decides whether the dial fields just shown are enabled.
    CallNumberRule();
    DataFormatRule();
    TimingRule();
    AcknowledgeRule();
    // setCurrentWidget emits currentChanged only when the tab really changes, so PageRule is
    // called directly to refresh the help context for the new mode.
    PageControlSysKomSTT->setCurrentWidget(TabSheetSysKomSTTGeneral);
    PageRule();
}

// A dial number made only of blanks counts as empty and disables dial count and pause.
void TFrameSysNIPSTTrans::CallNumberRule()
{
    SetEnabled({LblSysKomSTTDataWahl, SpinEditSysKomSTTDataWahlversuche, SpinEditSysKomSTTDataWahlpause},
               !EditSysKomSTTDataRufNr->text().trimmed().isEmpty());
}

// Keeps the data format legal for the mode and shows the tab that belongs to it.
void TFrameSysNIPSTTrans::DataFormatRule()
{
    const int path = CmbBoxSysNIPSTTransMode->currentIndex();
    // SMS and X.31 allow only format 0: SMS with format 1 is reset to 0, X.31 is always set to 0,
    // and only Line keeps the CRC format.
    if ((path == PathSMS && CmbBoxSysKomSTTDataProtTyp->currentIndex() != 0) || path == PathX31)
        CmbBoxSysKomSTTDataProtTyp->setCurrentIndex(0);
    const int format = CmbBoxSysKomSTTDataProtTyp->currentIndex();
    // The X.31 tab needs mode X.31 with format 0; the CRC tab needs any chosen mode with format 1,
    // which after the reset above can only be Line.
    setTabShown(PageControlSysKomSTT, TabSheetSysKomSTTX31, path == PathX31 && format == 0);
    setTabShown(PageControlSysKomSTT, TabSheetSysKomSTTCRC, path >= 0 && format == 1);
    TimingRule();
}

void TFrameSysNIPSTTrans::TimingRule()
{
    // All three must hold, e.g. customer mode 2, data format index 1 and mode Line; otherwise the
    // timing-control row is hidden.
    const bool offered = PageCustomerMode() == 2 && CmbBoxSysKomSTTDataProtTyp->currentIndex() == 1 &&
                         CmbBoxSysNIPSTTransMode->currentIndex() == PathLine;
    SetShown({LblSysKomSTTTCtrlMode, CmbBoxSysKomSTTTCtrlMode}, offered);
    // A mode none of the list's stays until the list is changed.
    if (!offered && CmbBoxSysKomSTTTCtrlMode->currentIndex() > 0)
        CmbBoxSysKomSTTTCtrlMode->setCurrentIndex(0);
    // Only the start-and-duration mode (index 2) uses slot length and end security.
    const bool slot = CmbBoxSysKomSTTTCtrlMode->currentIndex() == TimingStartAndDuration;
    SetShown({LblSysKomSTTTCtrlSlotLen, SpinEditSysKomSTTTCtrlSlotLen, LblSysKomSTTTCtrlJitter,
              SpinEditSysKomSTTTCtrlJitter},
             slot);
    // The out-of-slot check box also needs Instanz 2; with another Instanz it is hidden but keeps
    // its checked state, and it is cleared only when leaving slot mode.
    ChkBoxSysKomSTTTCtrlOffOutofDuration->setVisible(slot && Instanz == 2);
    if (!slot)
        ChkBoxSysKomSTTTCtrlOffOutofDuration->setChecked(false);
}

// Acknowledge timeout and repetitions are editable only while acknowledgement is ticked.
void TFrameSysNIPSTTrans::AcknowledgeRule()
{
    SetEnabled({LblSysKomSTTBlockAckTimeout, SpinEditSysKomSTTBlockAckTimeout, LblSysKomSTTBlockRepeats,
                SpinEditSysKomSTTBlockRepeats},
               ChkBoxSysKomSTTBlockACK->isChecked());
}

void TFrameSysNIPSTTrans::PageRule()
{
    // SMS, X.31 and line have their help pages, each a second one for the timing.
    const int path = CmbBoxSysNIPSTTransMode->currentIndex();
    const bool timing = PageControlSysKomSTT->currentWidget() == TabSheetSysKomSTTTimeCtrl;
    // Example: Line (2) on the timing tab gives 248 + 4 + 1 = 253, SMS on the general tab gives
    // 248, and no selection (-1) falls back to 248.
    const int help = path >= PathSMS && path <= PathLine ? 248 + 2 * path + (timing ? 1 : 0) : 248;
    PageSetHelpCtx(help);
}

// ---- the SMS, X.31 and line transmission block on this page ----

void TSysNIPSTTransFunc::ShowMore(TFuncFrame& page)
{
    // The page passed in is assumed to be this frame type; the cast is not checked.
    auto& f = static_cast<TFrameSysNIPSTTrans&>(page);
    ShowIPListChoice(f.CmbBoxSysNIPSTTransDevice, IPDeviceNames, STTDeviceName, STTDeviceInstanz);
    // All three old-index fields start at the stored IndexNr, so the index rule and
    // TakeIPListIndex compare later edits against the loaded value.
    f.IndexNrOld2 = IndexNr;
    IndexNrOld = IndexNr;
    f.OwnIndexNr = IndexNr;
    ShowIPListIndex(f.SpinEditSysNIPSTTransIndexNr, IndexNr);
    SysKomFillCycleList(STTDataCycle, f.CmbBoxSysKomSTTDataCycle, 28800, 0);
    // Each limit level's list is filled with the value of the level before it as its last
    // argument, starting with the standard cycle for level 1.
    int32_t upper = STTDataCycle;
    for (int i = 0; i < 5; ++i) {
        SysKomFillCycleList(*DataCycleLevels()[i], f.CmbBoxSysKomSTTDataCycleLimitLvl[size_t(i)], 7200,
                            upper);
        upper = *DataCycleLevels()[i];
    }
    FillStoredChannelList(f.ChkLstBoxSysKomSTTDataChanToSend, STTDataChanToSend);
    ShowTimeOfDay(f.DateTimePickerSysKomSTTTCtrlSendezeit, STTTimeCtrlSendezeit);
    f.EditSysKomSTTBlockID->setText(FromAnsi(STTBlockID));
    ShowFlag(f.ChkBoxSysKomSTTBlockInfoCRC, STTBlockInfo);
    // One stored info flag feeds both the X.31 and the CRC check box, so whichever tab is shown
    // starts with the same value.
    ShowFlag(f.ChkBoxSysKomSTTBlockInfoX31, STTBlockInfo);
    // Called last, after all values are in the widgets, so visibility and enabling match the
    // loaded data.
    f.PathRule();
}

void TSysNIPSTTransFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysNIPSTTrans&>(page);
    TakeShownIPListChoice(f.CmbBoxSysNIPSTTransDevice, STTDeviceInstanz, STTDeviceName);
    TakeIPListIndex(f.SpinEditSysNIPSTTransIndexNr, IndexNr, IndexNrOld, IPTransmissionIndexNrs);
    SysKomTakeTableValue(f.CmbBoxSysKomSTTDataCycle, SysKomCycleTable, STTDataCycle);
    for (int i = 0; i < 5; ++i)
        SysKomTakeTableValue(f.CmbBoxSysKomSTTDataCycleLimitLvl[size_t(i)], SysKomCycleTable,
                             *DataCycleLevels()[i]);
    TakeCheckedChannelNumbers(f.ChkLstBoxSysKomSTTDataChanToSend, STTDataChanToSend);
    STTTimeCtrlSendezeit = ShownTimeOfDay(f.DateTimePickerSysKomSTTTCtrlSendezeit, STTTimeCtrlSendezeit);
    // The entry is converted to the single-byte code page, upper-cased and passed through
    // SanitizeStationID with length 4, the same length as the line edit's limit.
    STTBlockID = SanitizeStationID(ToAnsi(f.EditSysKomSTTBlockID->text()).toUpper(), 4);
    // Reads the flag from the check box matching the stored format: format 1 uses the CRC tab's
    // box, any other value the X.31 tab's.
    const QCheckBox* info =
        STTDataProtTyp == 1 ? f.ChkBoxSysKomSTTBlockInfoCRC : f.ChkBoxSysKomSTTBlockInfoX31;
    STTBlockInfo = ShownFlag(info, STTBlockInfo);
}

void TSysNIPSTTransFunc::SetCaption()
{
    auto* f = PageOf<TFrameSysNIPSTTrans>(*this);
    // Leaves the caption alone unless this page exists and the current tree node belongs to this
    // function object.
    if (!f || !CurrentFuncNode || CurrentFuncNode->Data() != this)
        return;
    // Caption shape: "[IndexNr]  mode text  [device text] [cycle text]", with the cycle text
    // trimmed of surrounding blanks.
    CurrentFuncNode->SetText("[" + QByteArray::number(IndexNr) + "]  " +
                             ToAnsi(f->CmbBoxSysNIPSTTransMode->currentText()) + "  [" +
                             ToAnsi(f->CmbBoxSysNIPSTTransDevice->currentText()) + "] [" +
                             TrimBytes(ToAnsi(f->CmbBoxSysKomSTTDataCycle->currentText())) + "]");
}
