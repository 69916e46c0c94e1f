/*
 * Builds three input pages for the card block: an analog card, a serial RS-232 card and a baro /
 * RS-485 card. It also moves the card's data between the block and whichever page the block has,
 * including its output pages, whose classes come from other headers. TZelCardFunc::ShowMore and
 * TakeMore test with PageOf for the analog, the serial and the baro page in that order, and
 * otherwise pass to the output code; the lag time of an input page is found by its name pattern.
 * The baro page enables its unit, ModBus address and level rows from the measuring-mode index, and
 * it can offer to set the unit and decimals of the channel above the block. The page handlers
 * reach the block through the current tree object or node.
 */
#include "blocks/measurement/FrameZelCard.h"

#include "app/FrmLPBase.h"
#include "app/OnlineServices.h"
#include "blocks/measurement/FrameOutI420mA.h"
#include "blocks/measurement/FrameOutSwitchStatus.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/OutI420mAFunc.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/ZelCardFunc.h"
#include "comm/KomObj.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>
#include <memory>
#include <tuple>

namespace {

// Gives nullptr when the current object is not a card block, so callers must check the result.
TZelCardFunc* currentCard()
{
    return dynamic_cast<TZelCardFunc*>(CurrentFuncObj);
}

// Returns the shown text as ANSI bytes, the form used for captions and for unit comparisons.
QByteArray textOf(const QComboBox* c)
{
    return ToAnsi(c->currentText());
}

// A pair list's selection as Klemme (twice the index); kept without one.
int pairKlemme(const QComboBox* c, int klemme)
{
    // For example, index 3 gives Klemme 6. ShowMore selects Klemme / 2 again, so an odd Klemme
    // such as 7 also shows as index 3.
    return c->currentIndex() >= 0 ? 2 * c->currentIndex() : klemme;
}

bool serviceOnKorvo()
{
    // Both flags must be set; the result decides whether the service button and the timeout row
    // are shown.
    return ServiceMode && DeviceType28Flag;
}

// The nearest channel above the node.
TKanalFunc* channelAbove(TTreeNode* node)
{
    // Starts at the node before the given one and walks backwards. The first node of channel type
    // ends the search even if it does not cast to TKanalFunc, and a null node gives nullptr.
    for (TTreeNode* n = node ? node->GetPrev() : nullptr; n; n = n->GetPrev())
        if (n->Data() && n->Data()->TypNr == TypChannel)
            return dynamic_cast<TKanalFunc*>(n->Data());
    return nullptr;
}

// The lag time spin of an input card's page: seconds there, tenths in the block.
QSpinBox* inputLagTime(const TFuncFrame& page)
{
    // The pattern matches names such as SpinEditZelAnalogLagTime and SpinEditZelBaroRS485LagTime;
    // QList::value(0) yields nullptr when no spin box matches, as on the output pages.
    return page.findChildren<QSpinBox*>(QRegularExpression("^SpinEditZel\\w+LagTime$")).value(0);
}

// The rows the analog and the baro card share, named after the page:
// terminal, measuring mode, lag time and the range check box.
std::pair<QComboBox*, QComboBox*> makeCardRows(QGroupBox* g, const QByteArray& page, int labelWidth,
                                               int messModeWidth)
{
    // For example, kind Lbl, page ZelAnalog and what Klemme give LblZelAnalogKlemme.
    auto name = [&](const char* kind, const char* what) { return kind + page + what; };
    // Controls start 20 pixels to the right of the label column: at 220 for the analog card and at
    // 250 for the baro card, where the page's own rows also use 250.
    const int x = labelWidth + 20;
    MakeLangLabel(g, name("Lbl", "Klemme").constData(), 10, 22, labelWidth, 5739, "Terminal block");
    QComboBox* klemme = MakeListBox(g, name("CmbBox", "Klemme").constData(), x, 20, 70);
    MakeLangLabel(g, name("Lbl", "MessMode").constData(), 10, 47, labelWidth, 5161, "Measuring mode");
    QComboBox* messMode = MakeListBox(g, name("CmbBox", "MessMode").constData(), x, 45, messModeWidth);
    MakeLangLabel(g, name("Lbl", "LagTime").constData(), 10, 72, labelWidth, 5742, "Sensor lag time [s]");
    MakeSpinEdit(g, name("SpinEdit", "LagTime").constData(), x, 70, 0, 99);
    MakeLangCheckBox(g, name("ChkBox", "RangeErrorCode").constData(), 10, 97, 360, 5743,
                     "Error code if range overflow");
    // Only the terminal and mode lists are returned; the lag spin box and the range box are
    // reached by name.
    return {klemme, messMode};
}

} // namespace

const TFrameClassInfo FrameZelAnalogClass = {"TFrameZelAnalog", &NewPage<TFrameZelAnalog>};
const TFrameClassInfo FrameZelSerialRS232Class = {"TFrameZelSerialRS232", &NewPage<TFrameZelSerialRS232>};
const TFrameClassInfo FrameZelBaroRS485Class = {"TFrameZelBaroRS485", &NewPage<TFrameZelBaroRS485>};

// ---- analog card ----

TFrameZelAnalog::TFrameZelAnalog(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameZelAnalog");
    // The group box is kept so that the service button can retitle it after the module type
    // changes.
    QGroupBox* g = GrpBoxZelAnalog = MakeControl<QGroupBox>(this, "GrpBoxZelAnalog", 0, 0, 600, 125);
    std::tie(CmbBoxZelAnalogKlemme, CmbBoxZelAnalogMessMode) = makeCardRows(g, "ZelAnalog", 200, 150);
    auto* galv = MakeControl<QPushButton>(g, "ButZelAnalogServiceModeChange", 400, 20, 180, 25);
    galv->setText("U/I/Pt100/... <-> galv.");
    // Visibility is fixed when the page is built, from serviceOnKorvo at that moment.
    galv->setVisible(serviceOnKorvo());
    connect(galv, &QPushButton::clicked, this, [this] { ButZelAnalogServiceModeChangeClick(); });
    InitBlockPage(this, g);
    FillListLines(CmbBoxZelAnalogKlemme, ZelAnalogKlemmeLines());
    // Filled first without the wider line set; ShowMore refills the list for the block it shows.
    FillListLines(CmbBoxZelAnalogMessMode, ZelAnalogRangeLines(false));
}

void TFrameZelAnalog::ButZelAnalogServiceModeChangeClick()
{
    TZelCardFunc* card = currentCard();
    // Only module types 1 and 3 switch; any other card, or no card at all, is left as it is.
    if (!card || (card->ModulTyp != 1 && card->ModulTyp != 3))
        return;
    // Switches 1 to 3 or 3 to 1, applies the type with SetModulTyp, and redisplays the block with
    // TreeQuickReDisp set only for that call.
    card->ModulTyp = card->ModulTyp == 1 ? 3 : 1;
    card->SetModulTyp();
    TreeQuickReDisp = true;
    card->ReDispParams();
    TreeQuickReDisp = false;
    // The title shows the new TypText with a blank on each side.
    GrpBoxZelAnalog->setTitle(QString::fromLatin1(" " + card->TypText + " "));
    // The change flags are set only when the page host is a TFrmLPBase.
    if (auto* host = dynamic_cast<TFrmLPBase*>(PageHost)) {
        host->BrixParamsChanged = true;
        host->BrixConfigChanged = true;
    }
}

// ---- serial card ----

TFrameZelSerialRS232::TFrameZelSerialRS232(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameZelSerialRS232");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxZelSerialRS232", 0, 0, 600, 175);
    CmbBoxZelSerialKlemme = MakeLabelledList(g, "LblZelSerialKlemme", "CmbBoxZelSerialKlemme", 20, 5739,
                                             "Terminal block", 70, ZelPairKlemmeLines());
    MakeLangLabel(g, "LblZelSerialGeberNr", 10, 47, 150, 532, "Sensor number");
    EditZelSerialGeberNr = MakeLineEdit(g, "EditZelSerialGeberNr", 170, 45, 70, 4);
    MakeLagTimeRow(g, "LblZelSerialLagTime", "SpinEditZelSerialLagTime", 70);
    ChkBoxZelSerialMomWert =
        MakeLangCheckBox(g, "ChkBoxZelSerialMomWert", 10, 97, 230, 5572, "Instantaneous value");
    MakeLangCheckBox(g, "ChkBoxZelSerialSyncTime", 10, 122, 230, 5769, "Synchronize device time");
    // The line settings stand in a column of their own.
    constexpr TRowColumns right{300, 100, 410};
    CmbBoxZelSerialPreset =
        MakeLabelledList(g, "LblZelSerialPreset", "CmbBoxZelSerialPreset", 20, 5717, "Preset for", 140,
                         {"Standard", "OSKEL", "Ombrel 4800Bd"}, right);
    CmbBoxZelSerialBaudrate = MakeLabelledList(g, "LblZelSerialBaudrate", "CmbBoxZelSerialBaudrate", 45, 444,
                                               "Baudrate", 80, ZelBaudrateLines(), right);
    CmbBoxZelSerialParity = MakeLabelledList(g, "LblZelSerialParity", "CmbBoxZelSerialParity", 70, 446,
                                             "Parity", 80, SerialParityLines(), right);
    CmbBoxZelSerialDatenbits = MakeLabelledList(g, "LblZelSerialDatenbits", "CmbBoxZelSerialDatenbits", 95,
                                                445, "Databits", 80, SerialDataBitLines(), right);
    CmbBoxZelSerialStopbits = MakeLabelledList(g, "LblZelSerialStopbits", "CmbBoxZelSerialStopbits", 120, 447,
                                               "Stopbits", 80, SerialStopBitLines(), right);
    // The timeout list holds x1 to x16, in that order.
    QList<QByteArray> factors;
    for (int i = 1; i <= 16; ++i)
        factors.append("x" + QByteArray::number(i));
    QComboBox* timing = MakeLabelledList(g, "LblOP1KomTiming", "CmbBoxOP1KomTiming", 145, 7333,
                                         "Timeout of communication", 80, factors, right);
    InitBlockPage(this, g);
    // The timeout row, whose label is found by name, is shown only under serviceOnKorvo.
    SetShown({FindControl<QLabel>(g, "LblOP1KomTiming"), timing}, serviceOnKorvo());
    connect(CmbBoxZelSerialPreset, &QComboBox::activated, this,
            [this] { CmbBoxZelSerialPresetChange(CmbBoxZelSerialPreset); });
}

void TFrameZelSerialRS232::CmbBoxZelSerialPresetChange(QObject* sender)
{
    // With a sender, the change is reported through PageAnyParameterChange; the connection always
    // passes the preset list.
    if (sender)
        PageAnyParameterChange(sender);
    // Index 2 is the Ombrel entry; every other entry, and no selection at -1, gives the standard
    // indices. The indices follow the order of the line lists, so reordering those lists changes
    // what a preset selects. The instantaneous box is checked only for Ombrel.
    const bool ombrel = CmbBoxZelSerialPreset->currentIndex() == 2;
    CmbBoxZelSerialBaudrate->setCurrentIndex(ombrel ? 4 : 6);
    CmbBoxZelSerialParity->setCurrentIndex(0);
    CmbBoxZelSerialDatenbits->setCurrentIndex(ombrel ? 0 : 1);
    CmbBoxZelSerialStopbits->setCurrentIndex(ombrel ? 1 : 0);
    EditZelSerialGeberNr->setText("0001");
    ChkBoxZelSerialMomWert->setChecked(ombrel);
}

// ---- baro / RS-485 card ----

TFrameZelBaroRS485::TFrameZelBaroRS485(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameZelBaroRS485");
    QGroupBox* g = GrpBoxZelBaroRS485 = MakeControl<QGroupBox>(this, "GrpBoxZelBaroRS485", 0, 0, 600, 225);
    std::tie(CmbBoxZelBaroRS485Klemme, CmbBoxZelBaroRS485MessMode) =
        makeCardRows(g, "ZelBaroRS485", 230, 320);
    FillListLines(CmbBoxZelBaroRS485MessMode, {"Baro", "Temp", "Press RS485", "Temp RS485", "Level calc"});
    QLabel* unit = MakeLangLabel(g, "LblZelBaroRS485BaroDimension", 10, 122, 230, 5157, "Unit");
    CmbBoxZelBaroRS485BaroDimension = MakeListBox(g, "CmbBoxZelBaroRS485BaroDimension", 250, 120, 70);
    QLabel* address =
        MakeLangLabel(g, "LblZelBaroRS485ModBusAdr", 10, 147, 230, 6441, "RS485 ModBus Address");
    SpinEditZelBaroRS485ModBusAdr =
        MakeControl<QSpinBox>(g, "SpinEditZelBaroRS485ModBusAdr", 250, 145, 60, 22);
    // ModBus addresses run from 1 to 249.
    SpinEditZelBaroRS485ModBusAdr->setRange(1, 249);
    // The address is stepped with the arrows only.
    if (auto* text = SpinEditZelBaroRS485ModBusAdr->findChild<QLineEdit*>())
        text->setReadOnly(true);
    QLabel* density = MakeLangLabel(g, "LblZelBaroRS485Wasserdichte", 10, 172, 230, 6453,
                                    QString::fromUtf8("Water density at 4°C  [kg/m³]"));
    EditZelBaroRS485Wasserdichte = MakeLineEdit(g, "EditZelBaroRS485Wasserdichte", 250, 170, 70, 10);
    QLabel* gravity = MakeLangLabel(g, "LblZelBaroRS485Gravitation", 10, 197, 230, 6508,
                                    QString::fromUtf8("Acceleration of gravity  [m/s²]"));
    EditZelBaroRS485Gravitation = MakeLineEdit(g, "EditZelBaroRS485Gravitation", 250, 195, 70, 10);
    ButZelBaroRS485CalcGravitation =
        MakeControl<QPushButton>(g, "ButZelBaroRS485CalcGravitation", 330, 195, 25, 22);
    ButZelBaroRS485CalcGravitation->setText("?");
    InitBlockPage(this, g);
    FillListLines(CmbBoxZelBaroRS485Klemme, ZelPairKlemmeLines());
    FillListLines(CmbBoxZelBaroRS485BaroDimension, ZelBaroUnitLines());
    // All unit, address and level rows start disabled; the measuring-mode handler enables the ones
    // that fit the mode.
    SetEnabled({unit, CmbBoxZelBaroRS485BaroDimension, address, SpinEditZelBaroRS485ModBusAdr, density,
                EditZelBaroRS485Wasserdichte, gravity, EditZelBaroRS485Gravitation,
                ButZelBaroRS485CalcGravitation},
               false);
    connect(CmbBoxZelBaroRS485MessMode, &QComboBox::activated, this,
            [this] { CmbBoxZelBaroRS485MessModeChange(CmbBoxZelBaroRS485MessMode); });
    connect(CmbBoxZelBaroRS485BaroDimension, &QComboBox::activated, this,
            [this] { CmbBoxZelBaroRS485BaroDimensionChange(CmbBoxZelBaroRS485BaroDimension); });
    connect(ButZelBaroRS485CalcGravitation, &QPushButton::clicked, this, [this] { ButGFormelClick(); });
}

void TFrameZelBaroRS485::CmbBoxZelBaroRS485MessModeChange(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    // Enables rows by index. For example, index 0 enables only the unit; index 4 enables the
    // address and level rows and resets the unit to its first entry; index 8 or 9 enables none of
    // them.
    const int i = CmbBoxZelBaroRS485MessMode->currentIndex();
    const bool unit = i == 0;
    const bool modbus = (i >= 2 && i <= 7) || (i >= 10 && i <= 21);
    const bool level = i == 4 || i == 7 || (i >= 16 && i <= 21);
    auto label = [this](const char* name) { return FindControl<QLabel>(this, name); };
    SetEnabled({label("LblZelBaroRS485BaroDimension"), CmbBoxZelBaroRS485BaroDimension}, unit);
    if (!unit)
        CmbBoxZelBaroRS485BaroDimension->setCurrentIndex(0);
    SetEnabled({label("LblZelBaroRS485ModBusAdr"), SpinEditZelBaroRS485ModBusAdr}, modbus);
    SetEnabled({label("LblZelBaroRS485Wasserdichte"), EditZelBaroRS485Wasserdichte,
                label("LblZelBaroRS485Gravitation"), EditZelBaroRS485Gravitation,
                ButZelBaroRS485CalcGravitation},
               level);
    // Passes the same sender on, so a call with nullptr, as from ShowMore, sets the enabled rows
    // without reporting a change or asking about the channel.
    CmbBoxZelBaroRS485BaroDimensionChange(sender);
}

void TFrameZelBaroRS485::CmbBoxZelBaroRS485BaroDimensionChange(QObject* sender)
{
    // Without a sender nothing happens, not even the change report.
    if (!sender)
        return;
    PageAnyParameterChange(sender);
    const int i = CmbBoxZelBaroRS485MessMode->currentIndex();
    QByteArray unit;
    int decimals = 0;
    // Each mode index chooses a unit text and a count of decimals: index 0 takes the chosen unit
    // with 1 decimal for hPa and 4 for any other, the next group gets 1, bar modes get 3 and m
    // modes get 2. An index in no group, such as 10, ends the handler without touching the
    // channel.
    if (i == 0) {
        unit = textOf(CmbBoxZelBaroRS485BaroDimension);
        decimals = unit == "hPa" ? 1 : 4;
    } else if (i == 1 || i == 3 || i == 6 || i == 9 || (i >= 13 && i <= 15)) {
        unit = "\xB0"
               "C";
        decimals = 1;
    } else if (i == 2 || i == 5 || i == 8 || i == 11 || i == 12) {
        unit = "bar";
        decimals = 3;
    } else if (i == 4 || i == 7 || (i >= 16 && i <= 21)) {
        unit = "m";
        decimals = 2;
    } else {
        return;
    }
    // No question is asked when no channel lies above the block, or when the channel already has
    // this unit and decimal count.
    TKanalFunc* channel = channelAbove(CurrentFuncNode);
    if (!channel || (channel->Dimension == unit && channel->Nachkommas == decimals))
        return;
    // The question starts with the group box title, then text 6447 filled with the unit and the
    // decimal count.
    const QString question =
        GrpBoxZelBaroRS485->title() + ": " + LangTextSubst2(6447, FromAnsi(unit), QString::number(decimals));
    // Only a Yes answer writes the unit and decimals to the channel; any other answer leaves the
    // channel unchanged.
    if (MessageDlgLang(question, mtConfirmation, mbYes | mbNo, 0) == mrYes) {
        channel->Dimension = unit;
        channel->Nachkommas = decimals;
    }
}

void TFrameZelBaroRS485::ButGFormelClick()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
    // The unique_ptr owns the dialog and deletes it when the handler returns; if creation fails,
    // the handler ends.
    std::unique_ptr<TFrmRUVGFormel> calc(CreateFrmRUVGFormel(this));
    if (!calc)
        return;
    calc->exec();
    // Only a positive result replaces the text, so a result of zero or less leaves the gravity
    // field as it was.
    if (calc->Gravitation > 0)
        EditZelBaroRS485Gravitation->setText(FromAnsi(ZelGravityText(calc->Gravitation)));
}

// ---- the block on its pages ----

void TZelCardFunc::ShowMore(TFuncFrame& page)
{
    // Only input pages have a matching spin box; the factor 10 converts between the block's tenths
    // and the page's seconds.
    if (QSpinBox* lag = inputLagTime(page))
        ShowSpinValue(lag, StabilLagTime, 10);
    if (auto* f = PageOf<TFrameZelAnalog>(*this)) {
        // The mode list is refilled at each show, with the wider line set in service mode or when
        // MessMode is 11 or more; MessMode counts from 1, hence the -1 when selecting.
        FillListLines(f->CmbBoxZelAnalogMessMode, ZelAnalogRangeLines(ServiceMode || MessMode >= 11));
        SelectListItem(f->CmbBoxZelAnalogMessMode, MessMode - 1);
    } else if (auto* f = PageOf<TFrameZelSerialRS232>(*this)) {
        // Halves Klemme back into a list index, the reverse of pairKlemme.
        SelectListItem(f->CmbBoxZelSerialKlemme, Klemme / 2);
        f->EditZelSerialGeberNr->setText(FromAnsi(GeberNr));
        // Momentanwert 1 checks the box; TakeMore stores 1 or 2, never 0.
        f->ChkBoxZelSerialMomWert->setChecked(Momentanwert == 1);
        // A preset is not stored in the block, so the list shows no selection.
        f->CmbBoxZelSerialPreset->setCurrentIndex(-1);
    } else if (auto* f = PageOf<TFrameZelBaroRS485>(*this)) {
        FillListLines(f->CmbBoxZelBaroRS485MessMode,
                      ZelBaroMessModeLines(ServiceMode || ZelBaroNeedsRawLines(MessMode)));
        // The list position comes from ZelBaroIndexOfMessMode and not from the mode number itself,
        // because the refilled list may hold a different line set.
        SelectListItem(f->CmbBoxZelBaroRS485MessMode, ZelBaroIndexOfMessMode(MessMode));
        SelectListItem(f->CmbBoxZelBaroRS485Klemme, Klemme / 2);
        f->EditZelBaroRS485Wasserdichte->setText(FromAnsi(ZelDensityText(Wasserdichte)));
        f->EditZelBaroRS485Gravitation->setText(FromAnsi(ZelGravityText(Gravitation)));
        // nullptr enables the rows for the shown mode without a change report or a question about
        // the channel.
        f->CmbBoxZelBaroRS485MessModeChange(nullptr);
    } else {
        // Any other page is handled as one of the card's output pages.
        showOutputParams();
    }
}

void TZelCardFunc::TakeMore(TFuncFrame& page)
{
    // The plain type text stays as the caption unless a branch below sets a longer one.
    SetCurrentCaption(TypText);
    if (QSpinBox* lag = inputLagTime(page))
        StabilLagTime = ShownSpinValue(lag, StabilLagTime, 10);
    if (auto* f = PageOf<TFrameZelAnalog>(*this)) {
        // MessMode - 1 is passed as the second argument, and the +1 turns the list index back into
        // a mode counted from 1.
        MessMode = SelectedListItem(f->CmbBoxZelAnalogMessMode, MessMode - 1) + 1;
        // The caption has the form "[terminal]  type :  mode", built from the shown list texts.
        SetCurrentCaption("[" + textOf(f->CmbBoxZelAnalogKlemme) + "]  " + TypText + " :  " +
                          textOf(f->CmbBoxZelAnalogMessMode));
    } else if (auto* f = PageOf<TFrameZelSerialRS232>(*this)) {
        Klemme = pairKlemme(f->CmbBoxZelSerialKlemme, Klemme);
        const QByteArray typed = ToAnsi(f->EditZelSerialGeberNr->text());
        // The caption uses the sensor number as typed; ZelSensorNumber then forms the stored
        // number, which the edit shows afterwards.
        SetCurrentCaption("[" + textOf(f->CmbBoxZelSerialKlemme) + ";" + typed + "]  " + TypText);
        GeberNr = ZelSensorNumber(typed);
        f->EditZelSerialGeberNr->setText(FromAnsi(GeberNr));
        // An unchecked box stores 2, not 0.
        Momentanwert = f->ChkBoxZelSerialMomWert->isChecked() ? 1 : 2;
    } else if (auto* f = PageOf<TFrameZelBaroRS485>(*this)) {
        Klemme = pairKlemme(f->CmbBoxZelBaroRS485Klemme, Klemme);
        const int index = f->CmbBoxZelBaroRS485MessMode->currentIndex();
        // Only a mode number above zero replaces MessMode, so an index that maps to no mode keeps
        // the stored one.
        if (ZelBaroMessModeOfIndex(index) > 0)
            MessMode = ZelBaroMessModeOfIndex(index);
        // The density is clamped to 500 to 2000, with 1000 passed as the default; for example,
        // 2500 is stored and shown as 2000.
        Wasserdichte = float(std::clamp(
            StrToFloatTolDef(ToAnsi(f->EditZelBaroRS485Wasserdichte->text()), 1000), 500.0, 2000.0));
        f->EditZelBaroRS485Wasserdichte->setText(FromAnsi(ZelDensityText(Wasserdichte)));
        // Gravity is clamped to 9.7 to 9.9, with 9.81 passed as the default; an entry of 9.5
        // becomes 9.7.
        Gravitation = float(
            std::clamp(StrToFloatTolDef(ToAnsi(f->EditZelBaroRS485Gravitation->text()), 9.81), 9.7, 9.9));
        f->EditZelBaroRS485Gravitation->setText(FromAnsi(ZelGravityText(Gravitation)));
        SetCurrentCaption("[" + textOf(f->CmbBoxZelBaroRS485Klemme) + "]  " + TypText + " :  " +
                          textOf(f->CmbBoxZelBaroRS485MessMode));
    } else {
        takeOutputParams();
    }
}

void TZelCardFunc::showOutputParams()
{
    // With CardTypInOut 0 the lag time is raised to at least 1 before it is shown, and the
    // monitoring layout below applies.
    const bool monitoring = CardTypInOut == 0;
    if (monitoring && StabilLagTime < 1)
        StabilLagTime = 1;
    if (auto* f = PageOf<TFrameOutSwitchStatus>(*this)) {
        FillListLines(f->CmbBoxOutSwitchStatusKlemme, ZelStatusOutKlemmeLines());
        f->LblOutSwitchStatusKlemme->setText(LangText(5739) + "   ( 100 mA )");
        // Output pages select Klemme directly as the list index, without the halving used by the
        // input pages.
        SelectListItem(f->CmbBoxOutSwitchStatusKlemme, Klemme);
        ShowSpinValue(f->SpinEditOutSwitchStatusLagTime, StabilLagTime);
        SetEnabled({f->LblOutSwitchStatusFunction, f->CmbBoxOutSwitchStatusFunction}, true);
        // In monitoring the function row is hidden, the lag row moves up into its place, the group
        // ends 25 pixels below that row, and the help context becomes 311.
        if (monitoring) {
            HelpCtx = 311;
            f->SpinEditOutSwitchStatusLagTime->setMinimum(1);
            f->LblOutSwitchStatusLagTime->setText(LangText(5742));
            f->GrpBoxOutSwitchStatus->setTitle(f->GrpBoxOutSwitchStatus->title() + "Monitoring ");
            SetShown({f->LblOutSwitchStatusFunction, f->CmbBoxOutSwitchStatusFunction}, false);
            f->LblOutSwitchStatusLagTime->move(f->LblOutSwitchStatusLagTime->x(),
                                               f->LblOutSwitchStatusFunction->y());
            f->SpinEditOutSwitchStatusLagTime->move(f->SpinEditOutSwitchStatusLagTime->x(),
                                                    f->CmbBoxOutSwitchStatusFunction->y());
            f->GrpBoxOutSwitchStatus->resize(f->GrpBoxOutSwitchStatus->width(),
                                             f->LblOutSwitchStatusFunction->y() + 25);
        }
    } else if (auto* f = PageOf<TFrameOutI420mA>(*this)) {
        FillListLines(f->CmbBoxOutIKlemme, ZelCurrentOutKlemmeLines());
        SelectListItem(f->CmbBoxOutIKlemme, Klemme);
        f->CmbBoxOutIKlemme->show();
        f->EditOutI4mA->setText(FromAnsi(FloatToStrDec(5, SkalWert4mA)));
        f->EditOutI20mA->setText(FromAnsi(FloatToStrDec(5, SkalWert20mA)));
        ShowSpinValue(f->SpinEditOutILagTime, StabilLagTime);
        // In monitoring the 20 mA value and the arrow are hidden and the lag row moves to 25
        // pixels below the terminal row; otherwise the lag row is hidden and the group ends 25
        // pixels below the error row.
        if (monitoring) {
            HelpCtx = 307;
            f->SpinEditOutILagTime->setMinimum(1);
            f->LblOutILagTime->setText(LangText(5742));
            f->GrpBoxOutI420mA->setTitle(f->GrpBoxOutI420mA->title() + "Monitoring ");
            SetShown({f->EditOutI20mA, f->LblOutI20mA, f->LblOutIPfeil}, false);
            f->LblOutILagTime->move(f->LblOutILagTime->x(), f->LblOutIKlemme->y() + 25);
            f->SpinEditOutILagTime->move(f->SpinEditOutILagTime->x(), f->CmbBoxOutIKlemme->y() + 25);
            f->GrpBoxOutI420mA->resize(f->GrpBoxOutI420mA->width(), f->LblOutILagTime->y() + 25);
        } else {
            SetShown({f->LblOutILagTime, f->SpinEditOutILagTime}, false);
            f->GrpBoxOutI420mA->resize(f->GrpBoxOutI420mA->width(), f->LblOutIIfError->y() + 25);
        }
    }
}

void TZelCardFunc::takeOutputParams()
{
    if (auto* f = PageOf<TFrameOutSwitchStatus>(*this)) {
        // Klemme is stored as the list index, the same way showOutputParams selects it.
        Klemme = SelectedListItem(f->CmbBoxOutSwitchStatusKlemme, Klemme);
        StabilLagTime = ShownSpinValue(f->SpinEditOutSwitchStatusLagTime, StabilLagTime);
        SetCurrentCaption(QuickCaption());
    } else if (auto* f = PageOf<TFrameOutI420mA>(*this)) {
        Klemme = SelectedListItem(f->CmbBoxOutIKlemme, Klemme);
        // Both scale values are read with 0 passed as the default. Equal values are then
        // separated: for example, 5 and 5 end as 5 and 6.
        SkalWert4mA = float(StrToFloatTolDef(ToAnsi(f->EditOutI4mA->text()), 0));
        SkalWert20mA = float(StrToFloatTolDef(ToAnsi(f->EditOutI20mA->text()), 0));
        // A scale of zero width would divide by zero in the logger.
        if (SkalWert4mA == SkalWert20mA)
            SkalWert20mA = SkalWert4mA + 1;
        StabilLagTime = ShownSpinValue(f->SpinEditOutILagTime, StabilLagTime);
        SetCurrentCaption(QuickCaption());
    }
}
