#include "blocks/station/ports/FrameSysNIPSTTrans.h"

#include "blocks/station/ports/FrameSysNIPSatCom.h"
#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListPage.h"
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
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>

namespace {

TFuncFrame* createFrameSysNIPSTTrans(QWidget* owner)
{
    return new TFrameSysNIPSTTrans(owner);
}

enum : int { PathSMS, PathX31, PathLine };
constexpr int TimingStartAndDuration = 2;

QSpinBox* spin(QWidget* parent, const char* name, int x, int y, int lo, int hi)
{
    auto* s = MakeControl<QSpinBox>(parent, name, x, y, 70, 22);
    s->setRange(lo, hi);
    return s;
}

QCheckBox* box(QWidget* parent, const char* name, int x, int y, int textId, const char* caption)
{
    auto* b = MakeControl<QCheckBox>(parent, name, x, y, 360, 20);
    b->setText(QString::fromLatin1(caption));
    SetLangTag(b, textId);
    return b;
}

QWidget* tab(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* w = new QWidget(tabs);
    w->setObjectName(QString::fromLatin1(name));
    tabs->addTab(w, caption);
    return w;
}

int customerMode()
{
    return PageCustomerMode();
}

void setTabShown(QTabWidget* tabs, QWidget* page, bool on)
{
    tabs->setTabVisible(tabs->indexOf(page), on);
}

} // namespace

const TFrameClassInfo FrameSysNIPSTTransClass = {"TFrameSysNIPSTTrans", &createFrameSysNIPSTTrans};

TFrameSysNIPSTTrans::TFrameSysNIPSTTrans(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysNIPSTTrans");
    resize(600, 380);
    GrpBoxSysNIPSTTrans = MakeControl<QGroupBox>(this, "GrpBoxSysNIPSTTrans", 0, 0, 600, 380);
    GrpBoxSysNIPSTTrans->setTitle(LangText(6050));
    QWidget* g0 = GrpBoxSysNIPSTTrans;
    MakeLangLabel(g0, "LblSysNIPSTTransMode", 10, 20, 275, 6051, "Self timed data transmission mode");
    CmbBoxSysNIPSTTransMode = MakeControl<QComboBox>(g0, "CmbBoxSysNIPSTTransMode", 290, 18, 200, 22);
    CmbBoxSysNIPSTTransMode->addItems({"SMS (GSM)", "X.31 (ISDN D-Kanal)", "Line  (Analog/ISDN/GSM)"});
    MakeLangLabel(g0, "LblSysNIPSTTransDevice", 10, 45, 275, 0, LangText(6802) + "  /  " + LangText(2031));
    CmbBoxSysNIPSTTransDevice = MakeControl<QComboBox>(g0, "CmbBoxSysNIPSTTransDevice", 290, 43, 200, 22);
    SpinEditSysNIPSTTransIndexNr = spin(g0, "SpinEditSysNIPSTTransIndexNr", 500, 43, 1, 8);
    PageControlSysKomSTT = MakeControl<QTabWidget>(g0, "PageControlSysKomSTT", 5, 70, 590, 305);

    QWidget* g = TabSheetSysKomSTTGeneral =
        tab(PageControlSysKomSTT, "TabSheetSysKomSTTGeneral", LangText(362));
    MakeLangLabel(g, "LblSysKomSTTDataCycle", 5, 8, 120, 5564, "Cycle Standard");
    CmbBoxSysKomSTTDataCycle = MakeControl<QComboBox>(g, "CmbBoxSysKomSTTDataCycle", 130, 5, 70, 22);
    MakeLangLabel(g, "LblSysKomSTTDataCycleLimit", 5, 33, 120, 6053, "Cycle Limit");
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "CmbBoxSysKomSTTDataCycleLimitLvl" + QByteArray::number(i + 1);
        MakeLangLabel(g, ("LblSysKomSTTDataCycleLimitLvl" + QByteArray::number(i + 1)).constData(),
                      130 + i * 75, 33, 20, 0, QString::number(i + 1));
        CmbBoxSysKomSTTDataCycleLimitLvl[size_t(i)] =
            MakeControl<QComboBox>(g, name.constData(), 130 + i * 75, 50, 70, 22);
    }
    MakeLangLabel(g, "LblSysKomSTTDataRufNr", 5, 83, 120, 435, "Dial no.");
    EditSysKomSTTDataRufNr = MakeLineEdit(g, "EditSysKomSTTDataRufNr", 130, 80, 220, 40);
    MakeLangLabel(g, "LblSysKomSTTDataProtTyp", 5, 108, 120, 6723, "Data format");
    CmbBoxSysKomSTTDataProtTyp = MakeControl<QComboBox>(g, "CmbBoxSysKomSTTDataProtTyp", 130, 105, 220, 22);
    CmbBoxSysKomSTTDataProtTyp->addItem(LangText(6013));
    if (customerMode() == 2)
        CmbBoxSysKomSTTDataProtTyp->addItem(LangText(6013) + " CRC");
    LblSysKomSTTDataMaxFolgeSMS = MakeLangLabel(g, "LblSysKomSTTDataMaxFolgeSMS", 5, 133, 365, 6061,
                                                "Maximum number of additional SMS per transmission");
    SpinEditSysKomSTTDataMaxFolgeSMS = spin(g, "SpinEditSysKomSTTDataMaxFolgeSMS", 374, 130, 0, 9);
    LblSysKomSTTDataWahl =
        MakeLangLabel(g, "LblSysKomSTTDataWahl", 5, 158, 300, 6065, "No. of diallings  /  Pause [s]");
    SpinEditSysKomSTTDataWahlversuche = spin(g, "SpinEditSysKomSTTDataWahlversuche", 310, 155, 1, 99);
    SpinEditSysKomSTTDataWahlpause = spin(g, "SpinEditSysKomSTTDataWahlpause", 390, 155, 1, 999);
    MakeLangLabel(g, "LblSysKomSTTDataChanToSend", 5, 183, 120, 6062, "Channel(s) transmitted");
    ChkLstBoxSysKomSTTDataChanToSend =
        MakeControl<QListWidget>(g, "ChkLstBoxSysKomSTTDataChanToSend", 130, 183, 200, 90);
    ButSysKomSTTDataChanToSendAll =
        MakeControl<QPushButton>(g, "ButSysKomSTTDataChanToSendAll", 340, 183, 110, 24);
    ButSysKomSTTDataChanToSendAll->setText(LangText(6054));

    QWidget* t = TabSheetSysKomSTTTimeCtrl =
        tab(PageControlSysKomSTT, "TabSheetSysKomSTTTimeCtrl", LangText(6055));
    MakeLangLabel(t, "LblSysKomSTTTCtrlSendezeit", 5, 8, 300, 6059, "Transmission start time offset");
    DateTimePickerSysKomSTTTCtrlSendezeit =
        MakeControl<QTimeEdit>(t, "DateTimePickerSysKomSTTTCtrlSendezeit", 310, 5, 90, 22);
    DateTimePickerSysKomSTTTCtrlSendezeit->setDisplayFormat("HH:mm:ss");
    LblSysKomSTTTCtrlMode =
        MakeLangLabel(t, "LblSysKomSTTTCtrlMode", 5, 33, 300, 6056, "Transmission control");
    CmbBoxSysKomSTTTCtrlMode = MakeControl<QComboBox>(t, "CmbBoxSysKomSTTTCtrlMode", 310, 30, 180, 22);
    CmbBoxSysKomSTTTCtrlMode->addItems({" ---", LangText(6057), LangText(6058)});
    LblSysKomSTTTCtrlSlotLen =
        MakeLangLabel(t, "LblSysKomSTTTCtrlSlotLen", 5, 58, 300, 6060, "Transmission time slot length [s]");
    SpinEditSysKomSTTTCtrlSlotLen = spin(t, "SpinEditSysKomSTTTCtrlSlotLen", 310, 55, 1, 999);
    LblSysKomSTTTCtrlJitter = MakeLangLabel(t, "LblSysKomSTTTCtrlJitter", 5, 83, 300, 6063,
                                            "Transmission end security (stop before) [s]");
    SpinEditSysKomSTTTCtrlJitter = spin(t, "SpinEditSysKomSTTTCtrlJitter", 310, 80, 0, 9);
    ChkBoxSysKomSTTTCtrlOffOutofDuration = box(t, "ChkBoxSysKomSTTTCtrlOffOutofDuration", 5, 108, 6064,
                                               "Disable communication if out of time slot");
    SpinEditSysKomSTTTCtrlPreTrig = spin(t, "SpinEditSysKomSTTTCtrlPreTrig", 310, 130, 1, 270);
    SpinEditSysKomSTTTCtrlPreTrig->hide();

    QWidget* x = TabSheetSysKomSTTX31 = tab(PageControlSysKomSTT, "TabSheetSysKomSTTX31", LangText(6066));
    ChkBoxSysKomSTTBlockInfoX31 =
        box(x, "ChkBoxSysKomSTTBlockInfoX31", 5, 8, 6067, "Transmit INFO data (Observer, ...)");

    QWidget* c = TabSheetSysKomSTTCRC =
        tab(PageControlSysKomSTT, "TabSheetSysKomSTTCRC", LangText(6013) + " CRC");
    ChkBoxSysKomSTTBlockACK = box(c, "ChkBoxSysKomSTTBlockACK", 5, 8, 6069, "Acknowledge transmission");
    LblSysKomSTTBlockAckTimeout =
        MakeLangLabel(c, "LblSysKomSTTBlockAckTimeout", 5, 33, 300, 6070, "Acknowledge timeout [s]");
    SpinEditSysKomSTTBlockAckTimeout = spin(c, "SpinEditSysKomSTTBlockAckTimeout", 310, 30, 0, 99);
    LblSysKomSTTBlockRepeats =
        MakeLangLabel(c, "LblSysKomSTTBlockRepeats", 5, 58, 300, 6071, "Transmission repetitions");
    SpinEditSysKomSTTBlockRepeats = spin(c, "SpinEditSysKomSTTBlockRepeats", 310, 55, 0, 3);
    ChkBoxSysKomSTTBlockInfoCRC =
        box(c, "ChkBoxSysKomSTTBlockInfoCRC", 5, 83, 6067, "Transmit INFO data (Observer, ...)");
    ChkBoxSysKomSTTBlockRedundant =
        box(c, "ChkBoxSysKomSTTBlockRedundant", 5, 108, 6072, "Redundant overlapping data");
    MakeLangLabel(c, "LblSysKomSTTBlockTimeSyncKorr", 5, 133, 300, 6073,
                  "Time synchronisation correction [s]");
    SpinEditSysKomSTTBlockTimeSyncKorr = spin(c, "SpinEditSysKomSTTBlockTimeSyncKorr", 310, 130, 0, 9);
    EditSysKomSTTBlockID = MakeLineEdit(c, "EditSysKomSTTBlockID", 310, 155, 60, 4);
    EditSysKomSTTBlockID->hide();
    ChkBoxSysKomSTTBackupXModem =
        box(c, "ChkBoxSysKomSTTBackupXModem", 5, 180, 6074, "Transmission with X-Modem protocol");
    ChkBoxSysKomSTTBackupXModem->hide();

    if (TFuncObj* f = CurrentFuncObj)
        Instanz = f->Instanz;

    connect(CmbBoxSysNIPSTTransMode, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysNIPSTTransMode);
        PathRule();
    });
    connect(EditSysKomSTTDataRufNr, &QLineEdit::textEdited, this, [this] {
        PageAnyParameterChange(EditSysKomSTTDataRufNr);
        CallNumberRule();
    });
    connect(CmbBoxSysKomSTTDataProtTyp, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomSTTDataProtTyp);
        DataFormatRule();
    });
    connect(CmbBoxSysKomSTTTCtrlMode, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomSTTTCtrlMode);
        TimingRule();
    });
    connect(ChkBoxSysKomSTTBlockACK, &QCheckBox::clicked, this, [this] {
        PageAnyParameterChange(ChkBoxSysKomSTTBlockACK);
        AcknowledgeRule();
    });
    connect(PageControlSysKomSTT, &QTabWidget::currentChanged, this, [this] { PageRule(); });
    connect(SpinEditSysNIPSTTransIndexNr, &QSpinBox::valueChanged, this, [this] {
        PageAnyParameterChange(SpinEditSysNIPSTTransIndexNr);
        IPListIndexRule(SpinEditSysNIPSTTransIndexNr, IndexNrOld2, OwnIndexNr, IPTransmissionIndexNrs, 8);
    });
    connect(ButSysKomSTTDataChanToSendAll, &QPushButton::clicked, this, [this] {
        PageAnyParameterChange(ButSysKomSTTDataChanToSendAll);
        for (int i = 0; i < ChkLstBoxSysKomSTTDataChanToSend->count(); ++i)
            ChkLstBoxSysKomSTTDataChanToSend->item(i)->setCheckState(Qt::Checked);
    });
    connect(ChkLstBoxSysKomSTTDataChanToSend, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxSysKomSTTDataChanToSend); });
}

void TFrameSysNIPSTTrans::PathRule()
{
    const int path = CmbBoxSysNIPSTTransMode->currentIndex();
    for (QWidget* w : {TabSheetSysKomSTTTimeCtrl, TabSheetSysKomSTTX31, TabSheetSysKomSTTCRC})
        setTabShown(PageControlSysKomSTT, w, path >= 0);
    const bool dialled = path == PathX31 || path == PathLine;
    for (QWidget* w : {static_cast<QWidget*>(LblSysKomSTTDataWahl),
                       static_cast<QWidget*>(SpinEditSysKomSTTDataWahlversuche),
                       static_cast<QWidget*>(SpinEditSysKomSTTDataWahlpause)})
        w->setVisible(dialled);
    LblSysKomSTTDataMaxFolgeSMS->setVisible(path == PathSMS);
    SpinEditSysKomSTTDataMaxFolgeSMS->setVisible(path == PathSMS);
    CallNumberRule();
    DataFormatRule();
    TimingRule();
    AcknowledgeRule();
    PageControlSysKomSTT->setCurrentWidget(TabSheetSysKomSTTGeneral);
    PageRule();
}

void TFrameSysNIPSTTrans::CallNumberRule()
{
    const bool on = !EditSysKomSTTDataRufNr->text().trimmed().isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(LblSysKomSTTDataWahl),
                       static_cast<QWidget*>(SpinEditSysKomSTTDataWahlversuche),
                       static_cast<QWidget*>(SpinEditSysKomSTTDataWahlpause)})
        w->setEnabled(on);
}

void TFrameSysNIPSTTrans::DataFormatRule()
{
    const int path = CmbBoxSysNIPSTTransMode->currentIndex();
    if ((path == PathSMS && CmbBoxSysKomSTTDataProtTyp->currentIndex() != 0) || path == PathX31)
        CmbBoxSysKomSTTDataProtTyp->setCurrentIndex(0);
    const int format = CmbBoxSysKomSTTDataProtTyp->currentIndex();
    setTabShown(PageControlSysKomSTT, TabSheetSysKomSTTX31, path == PathX31 && format == 0);
    setTabShown(PageControlSysKomSTT, TabSheetSysKomSTTCRC, path >= 0 && format == 1);
    TimingRule();
}

void TFrameSysNIPSTTrans::TimingRule()
{
    const bool offered = customerMode() == 2 && CmbBoxSysKomSTTDataProtTyp->currentIndex() == 1 &&
                         CmbBoxSysNIPSTTransMode->currentIndex() == PathLine;
    LblSysKomSTTTCtrlMode->setVisible(offered);
    CmbBoxSysKomSTTTCtrlMode->setVisible(offered);
    if (!offered)
        CmbBoxSysKomSTTTCtrlMode->setCurrentIndex(0);
    const bool slot = CmbBoxSysKomSTTTCtrlMode->currentIndex() == TimingStartAndDuration;
    for (QWidget* w : {static_cast<QWidget*>(LblSysKomSTTTCtrlSlotLen),
                       static_cast<QWidget*>(SpinEditSysKomSTTTCtrlSlotLen),
                       static_cast<QWidget*>(LblSysKomSTTTCtrlJitter),
                       static_cast<QWidget*>(SpinEditSysKomSTTTCtrlJitter)})
        w->setVisible(slot);
    ChkBoxSysKomSTTTCtrlOffOutofDuration->setVisible(slot && Instanz == 2);
    if (!slot)
        ChkBoxSysKomSTTTCtrlOffOutofDuration->setChecked(false);
}

void TFrameSysNIPSTTrans::AcknowledgeRule()
{
    const bool on = ChkBoxSysKomSTTBlockACK->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LblSysKomSTTBlockAckTimeout),
                       static_cast<QWidget*>(SpinEditSysKomSTTBlockAckTimeout),
                       static_cast<QWidget*>(LblSysKomSTTBlockRepeats),
                       static_cast<QWidget*>(SpinEditSysKomSTTBlockRepeats)})
        w->setEnabled(on);
}

void TFrameSysNIPSTTrans::PageRule()
{
    const bool timing = PageControlSysKomSTT->currentWidget() == TabSheetSysKomSTTTimeCtrl;
    int help = 248;
    switch (CmbBoxSysNIPSTTransMode->currentIndex()) {
    case PathSMS:
        help = timing ? 249 : 248;
        break;
    case PathX31:
        help = timing ? 251 : 250;
        break;
    case PathLine:
        help = timing ? 253 : 252;
        break;
    default:
        break;
    }
    PageSetHelpCtx(help);
}

// ---- the SMS, X.31 and line transmission block on this page ----

void TSysNIPSTTransFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysNIPSTTrans&>(page);
    QComboBox* devices = f.CmbBoxSysNIPSTTransDevice;
    devices->clear();
    for (const QByteArray& name : IPDeviceNames.split('\n'))
        if (!TrimBytes(name).isEmpty())
            devices->addItem(FromAnsi(TrimBytes(name)));
    if (!STTDeviceName.isEmpty())
        devices->setCurrentIndex(devices->findText(FromAnsi(STTDeviceName), Qt::MatchFixedString));
    else
        devices->setCurrentIndex(STTDeviceInstanz - 1 < devices->count() ? STTDeviceInstanz - 1 : -1);
    f.IndexNrOld2 = IndexNr;
    IndexNrOld = IndexNr;
    f.OwnIndexNr = IndexNr;
    ShowIPListIndex(f.SpinEditSysNIPSTTransIndexNr, IndexNr);
    SysKomFillCycleList(STTDataCycle, f.CmbBoxSysKomSTTDataCycle, 28800, 0);
    int32_t upper = STTDataCycle;
    for (int i = 0; i < 5; ++i) {
        SysKomFillCycleList(*levels()[i], f.CmbBoxSysKomSTTDataCycleLimitLvl[size_t(i)], 7200, upper);
        upper = *levels()[i];
    }
    FillStoredChannelList(f.ChkLstBoxSysKomSTTDataChanToSend, STTDataChanToSend);
    ShowTimeOfDay(f.DateTimePickerSysKomSTTTCtrlSendezeit, STTTimeCtrlSendezeit);
    f.EditSysKomSTTBlockID->setText(FromAnsi(STTBlockID));
    ShowFlag(f.ChkBoxSysKomSTTBlockInfoCRC, STTBlockInfo);
    ShowFlag(f.ChkBoxSysKomSTTBlockInfoX31, STTBlockInfo);
    f.PathRule();
}

void TSysNIPSTTransFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysNIPSTTrans&>(page);
    STTDeviceInstanz = f.CmbBoxSysNIPSTTransDevice->currentIndex() + 1;
    STTDeviceName = ToAnsi(f.CmbBoxSysNIPSTTransDevice->currentText());
    TakeIPListIndex(f.SpinEditSysNIPSTTransIndexNr, IndexNr, IndexNrOld, IPTransmissionIndexNrs);
    SysKomTakeTableValue(f.CmbBoxSysKomSTTDataCycle, SysKomCycleTable, STTDataCycle);
    for (int i = 0; i < 5; ++i)
        SysKomTakeTableValue(f.CmbBoxSysKomSTTDataCycleLimitLvl[size_t(i)], SysKomCycleTable, *levels()[i]);
    STTDataChanToSend = TakeStoredChannelList(f.ChkLstBoxSysKomSTTDataChanToSend);
    STTTimeCtrlSendezeit = ShownTimeOfDay(f.DateTimePickerSysKomSTTTCtrlSendezeit, STTTimeCtrlSendezeit);
    STTBlockID = SanitizeStationID(ToAnsi(f.EditSysKomSTTBlockID->text()).toUpper(), 4);
    const QCheckBox* info =
        STTDataProtTyp == 1 ? f.ChkBoxSysKomSTTBlockInfoCRC : f.ChkBoxSysKomSTTBlockInfoX31;
    STTBlockInfo = ShownFlag(info, STTBlockInfo);
}

void TSysNIPSTTransFunc::SetCaption()
{
    auto* f = PageOf<TFrameSysNIPSTTrans>(*this);
    if (!f || !CurrentFuncNode || CurrentFuncNode->Data() != this)
        return;
    CurrentFuncNode->SetText("[" + QByteArray::number(IndexNr) + "]  " +
                             ToAnsi(f->CmbBoxSysNIPSTTransMode->currentText()) + "  [" +
                             ToAnsi(f->CmbBoxSysNIPSTTransDevice->currentText()) + "] [" +
                             TrimBytes(ToAnsi(f->CmbBoxSysKomSTTDataCycle->currentText())) + "]");
}
