/*
 * Provides the bubbler logger's basic-operation page: station fields, the measuring channel's
 * output type, mode, unit and intervals, a new-level entry, and buttons that open block dialogs.
 * BasicOpRead fills the controls from the blocks FindRUVBlocks finds and from BubblerParams;
 * BasicOpWrite copies them back and, for a new level, sets the scaling block to y = x and leaves a
 * request in SDIWertAenderungStr. BasicOpWriteWertaenderung then reads the value and computes the
 * new scaling, or puts the kept one back through RestoreScaling. keptScaling_ carries the old
 * factor and offset between these calls.
 */
#include "operations/RUVBasicOpPage.h"

#include "app/BubblerParams.h"
#include "app/FrmLP.h"
#include "app/FrmRUVGFormel.h"
#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/SystemFunc.h"
#include "operations/FrmRUVBasicOpFrame.h"
#include "operations/FrmRUVBasicOpVEK.h"
#include "operations/OP1Values.h"
#include "operations/RUVBasicOpValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// UnitNameOf takes the name from a line; the combo index is what BasicOpRead and BasicOpWrite map
// to and from the recorder's ValueNr1, so the line order matters.
const char* const LevelUnitList = "   m (0.001)\r\n cm (1.)\r\n   ft (0.01)\r\n";
const char* const PressureUnitList = "mbar (1000.0)\r\npsi  (0.001)\r\n";
// What the page shows for an adjustment that could not be made: the
// logger's error text in parentheses; none when no answer came because the
// port did not open or the line was lost, which the communication object
// names itself.
QString ReadMomFailed(const QByteArray& shown)
{
    if (shown.isEmpty() && KomObj && (KomObj->ReportLinkLost() || KomObj->LinkFailureReported()))
        return {};
    QString text = QStringLiteral("Reading instantaneous values NOT successful!");
    if (!shown.isEmpty())
        text += QStringLiteral(" (") + QString::fromLatin1(shown) + u')';
    return text;
}

// Splits on LF and drops a trailing CR and empty lines, so "a\r\nb\r\n" gives two items.
QStringList LinesOf(const QByteArray& list)
{
    QStringList items;
    for (const QByteArray& line : list.split('\n')) {
        const QByteArray item = line.endsWith('\r') ? line.chopped(1) : line;
        if (!item.isEmpty())
            items.append(QString::fromLatin1(item));
    }
    return items;
}

QByteArray Latin1(const QLineEdit* e)
{
    // Characters outside Latin-1 do not come back unchanged.
    return e->text().toLatin1();
}

void SetEdit(QLineEdit* e, const QByteArray& text)
{
    e->setText(QString::fromLatin1(text));
}

bool LinkOpen()
{
    // True only with a communication object whose VerbindungIsOpen is set.
    return KomObj && KomObj->VerbindungIsOpen;
}

} // namespace

// ---- interval combos ----

static void SelectIntervalItem(QComboBox* box, int seconds)
{
    // Zero or negative seconds select the first item; otherwise the seconds are formatted and
    // looked up as item text, so a time not in the list selects nothing.
    if (seconds < 1)
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    else
        box->setCurrentIndex(box->findText(QString::fromLatin1(SecToTimeStr24(seconds))));
}

static int IntervalOfCombo(const QComboBox* box)
{
    // Gives -1 with nothing selected; callers treat any value below 1 as no interval.
    if (box->currentIndex() < 0)
        return -1;
    return TimeStrToSec(box->currentText().toLatin1());
}

TRUVBasicOpPage::TRUVBasicOpPage(QWidget* owner) : TFrameRUVBasicOp(owner)
{
    // The base put its controls in one column; the page has its own order.
    delete PanelBasicOp->layout();

    // Each helper creates a control on PanelBasicOp with its object name. Edits mark a parameter
    // change on every keystroke and run BasicOpCheck when editing ends.
    auto label = [this](QLabel*& l, const char* name, int textId) {
        l = new QLabel(PanelBasicOp);
        l->setObjectName(QString::fromLatin1(name));
        if (textId)
            SetLangTag(l, textId);
    };
    auto edit = [this](QLineEdit*& e, const char* name, int maxLength) {
        e = new QLineEdit(PanelBasicOp);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        connect(e, &QLineEdit::textEdited, this, [this, e] { MarkChanged(e); });
        connect(e, &QLineEdit::editingFinished, this, &TRUVBasicOpPage::BasicOpCheck);
    };
    auto combo = [this](QComboBox*& c, const char* name, void (TRUVBasicOpPage::*change)(bool)) {
        c = new QComboBox(PanelBasicOp);
        c->setObjectName(QString::fromLatin1(name));
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated fires only on a user's choice, not on setCurrentIndex, so byUser is true here
        // and code that selects items calls the handlers with false.
        connect(c, &QComboBox::activated, this, [this, change] { (this->*change)(true); });
    };

    label(LblSysNr, "LblSysNr", 0);
    edit(EditSysNr, "EditSysNr", 10);
    label(LblSysName, "LblSysName", 500);
    edit(EditSysName, "EditSysName", 40);
    label(LblSeriennr, "LblSeriennr", 6512);
    label(LblVersion, "LblVersion", 5008);
    label(LblVersionNr, "LblVersionNr", 0);
    label(LblSysDT, "LblSysDT", 5155);
    SetLangTag(LblLastKonfig, 5710);
    SetLangTag(LblLastParam, 5711);

    GroupBoxDruck = new QGroupBox(PanelBasicOp);
    GroupBoxDruck->setObjectName("GroupBoxDruck");
    label(LblWertNeuUnit, "LblWertNeuUnit", 0);
    label(LblTaktIntervallWarnung, "LblTaktIntervallWarnung", 0);
    LblTaktIntervallWarnung->hide();
    label(LblKanalNachkommas2, "LblKanalNachkommas2", 0);
    combo(CmbBoxTaktIntervall, "CmbBoxTaktIntervall", &TRUVBasicOpPage::CmbBoxIntervallChange);
    combo(CmbBoxStoreIntervall, "CmbBoxStoreIntervall", &TRUVBasicOpPage::CmbBoxIntervallChange);
    combo(CmbBoxSsSDIUnitDruck, "CmbBoxSsSDIUnitDruck", &TRUVBasicOpPage::CmbBoxSsSDIUnitDruckChange);
    combo(CmbBoxSsSDIUnitPegel, "CmbBoxSsSDIUnitPegel", &TRUVBasicOpPage::CmbBoxSsSDIUnitPegelChange);
    combo(CmbBoxSsSDIAusgabeTyp, "CmbBoxSsSDIAusgabeTyp", &TRUVBasicOpPage::CmbBoxSsSDIAusgabeTypChange);
    combo(CmbBoxSsSDIMessMode, "CmbBoxSsSDIMessMode", &TRUVBasicOpPage::CmbBoxSsSDIMessModeChange);
    for (QComboBox* c : {CmbBoxTaktIntervall, CmbBoxStoreIntervall})
        c->setToolTip(QStringLiteral("hh:mm:ss"));
    edit(EditKanalName, "EditKanalName", 40);
    edit(EditKanalNr, "EditKanalNr", 4);
    label(LblKanalNr, "LblKanalNr", 501);
    label(LblKanalName, "LblKanalName", 500);
    label(LblSsSDIAusgabeTyp, "LblSsSDIAusgabeTyp", 6502);
    label(LblKanalDimension, "LblKanalDimension", 5157);
    label(LblKanalNachkommas, "LblKanalNachkommas", 336);
    label(LblTaktIntervall, "LblTaktIntervall", 5158);
    label(LblMittelIntervall, "LblMittelIntervall", 5803);
    // These lines show only if RuvServiceItemsFlag is set when the page is built.
    for (QLabel* l : {LblLastKonfig, LblLastKonfigDT, LblLastParam, LblLastParamDT})
        l->setVisible(RuvServiceItemsFlag);

    GroupBoxSettings = new QGroupBox(PanelBasicOp);
    GroupBoxSettings->setObjectName("GroupBoxSettings");
    SetLangTag(GroupBoxSettings, 6450);
    const std::pair<QPushButton*, int> buttons[] = {
        {ButCommunication, 5715}, {ButAlarmmanagement, 697}, {ButSetDT, 5035}, {ButObserver, 6250},
        {ButReadMom, 5704},       {ButLimit, 5930},          {ButCBS, 6451}};
    for (const auto& [b, id] : buttons) {
        SetLangTag(b, id);
        b->setAutoDefault(false);
    }
    // The new-value edit has no textEdited connection, so typing in it marks no parameter change;
    // its text is used only while the check box is ticked.
    MaskEditWertNeuDruck = new QLineEdit(PanelBasicOp);
    MaskEditWertNeuDruck->setObjectName("MaskEditWertNeuDruck");
    MaskEditWertNeuDruck->setMaxLength(12);
    label(LblWert, "LblWert", 0);

    connect(ChkBoxWertNeuDruck, &QCheckBox::clicked, this, &TRUVBasicOpPage::ChkBoxWertNeuDruckClick);
    connect(ButSetDT, &QPushButton::clicked, this, &TRUVBasicOpPage::ButSetDTClick);
    connect(ButCommunication, &QPushButton::clicked, this, &TRUVBasicOpPage::ButCommunicationClick);
    connect(ButLimit, &QPushButton::clicked, this, &TRUVBasicOpPage::ButLimitClick);
    connect(ButAlarmmanagement, &QPushButton::clicked, this, &TRUVBasicOpPage::ButAlarmmanagementClick);
    connect(ButObserver, &QPushButton::clicked, this, &TRUVBasicOpPage::ButObserverClick);
    connect(ButCBS, &QPushButton::clicked, this, &TRUVBasicOpPage::ButCBSClick);
    connect(ButReadMom, &QPushButton::clicked, this, &TRUVBasicOpPage::ButReadMomClick);

    // Station lines.
    auto* station = new QGridLayout;
    const std::pair<QLabel*, QWidget*> stationRows[] = {
        {LblSysNr, EditSysNr},         {LblSysName, EditSysName}, {LblSeriennr, LblSeriennummer},
        {LblVersion, LblVersionNr},    {LblSysDT, LblSysDTZeit},  {LblLastKonfig, LblLastKonfigDT},
        {LblLastParam, LblLastParamDT}};
    int row = 0;
    for (const auto& [l, w] : stationRows) {
        station->addWidget(l, row, 0);
        station->addWidget(w, row++, 1);
    }
    station->setColumnStretch(1, 1);

    // The measuring channel.
    // One column of labels and one of controls: the page has the width of
    // the tree panel it replaces.
    auto* channel = new QGridLayout(GroupBoxDruck);
    row = 0;
    // Puts an optional label in column 0 and one or two controls, held left by a stretch, in
    // column 1; each call takes the next row.
    auto line = [&](QLabel* l, QWidget* w1, QWidget* w2 = nullptr) {
        if (l)
            channel->addWidget(l, row, 0);
        auto* cell = new QHBoxLayout;
        cell->addWidget(w1);
        if (w2)
            cell->addWidget(w2);
        cell->addStretch();
        channel->addLayout(cell, row++, 1);
    };
    line(LblKanalNr, EditKanalNr);
    line(LblKanalName, EditKanalName);
    line(LblSsSDIAusgabeTyp, CmbBoxSsSDIAusgabeTyp);
    line(nullptr, CmbBoxSsSDIMessMode);
    // Only one of the unit combos shows, depending on the output type.
    line(LblKanalDimension, CmbBoxSsSDIUnitPegel, CmbBoxSsSDIUnitDruck);
    line(LblKanalNachkommas, LblKanalNachkommas2);
    line(LblTaktIntervall, CmbBoxTaktIntervall, LblTaktIntervallWarnung);
    line(LblMittelIntervall, CmbBoxStoreIntervall);
    channel->addWidget(LblWert, row++, 0, 1, 2);
    auto* newValue = new QHBoxLayout;
    newValue->addWidget(ChkBoxWertNeuDruck);
    newValue->addWidget(MaskEditWertNeuDruck);
    newValue->addWidget(LblWertNeuUnit);
    newValue->addStretch();
    newValue->addWidget(ButReadMom);
    channel->addLayout(newValue, row++, 0, 1, 2);
    channel->setColumnStretch(1, 1);

    auto* settings = new QGridLayout(GroupBoxSettings);
    QPushButton* const settingButtons[] = {ButCommunication, ButLimit, ButAlarmmanagement,
                                           ButObserver,      ButCBS,   ButSetDT};
    // Three rows of two, e.g. index 3 (ButObserver) goes to row 1, column 1; ButReadMom sits in
    // the new-value row instead.
    for (int i = 0; i < 6; ++i)
        settings->addWidget(settingButtons[i], i / 2, i % 2);

    auto* panel = new QVBoxLayout(PanelBasicOp);
    panel->addLayout(station);
    panel->addWidget(GroupBoxDruck);
    panel->addWidget(GroupBoxSettings);
    panel->addStretch();

    // Fills the combos' items, which are empty until then.
    UpdateGUI();
}

void TRUVBasicOpPage::UpdateGUI()
{
    // Re-translates the page and refills the combos from the current texts, keeping each
    // selection.
    LangTranslateForm(this);
    LblSysNr->setText(QStringLiteral("RUV - ") + LangText(501));
    auto fill = [](QComboBox* box, const QStringList& items) {
        // The selection is kept by index; an index beyond the new count selects nothing.
        const int index = box->currentIndex();
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(index < box->count() ? index : -1);
    };
    fill(CmbBoxSsSDIAusgabeTyp, {LangText(6503), LangText(6504)});
    fill(CmbBoxSsSDIMessMode, {LangText(5163), LangText(5162)});
    fill(CmbBoxSsSDIUnitPegel, LinesOf(LevelUnitList));
    fill(CmbBoxSsSDIUnitDruck, LinesOf(PressureUnitList));
    // The intervals keep their time, not their place in the list.
    for (QComboBox* box : {CmbBoxTaktIntervall, CmbBoxStoreIntervall}) {
        // The time is looked up again by its text; a time no longer in the list selects nothing.
        const QString kept = box->currentIndex() >= 0 ? box->currentText() : QString();
        box->clear();
        box->addItems(LinesOf(MeasuringIntervalList()));
        box->setCurrentIndex(kept.isEmpty() ? -1 : box->findText(kept));
    }
    LblTaktIntervallWarnung->setText(LangText(306) + QStringLiteral(" < 1min !"));
    if (CmbBoxSsSDIAusgabeTyp->currentIndex() >= 0)
        GroupBoxDruck->setTitle(u' ' + CmbBoxSsSDIAusgabeTyp->currentText() + u' ');
    SetLevelUnitHint();
    SetPressureUnitHint();
}

void TRUVBasicOpPage::SetLevelUnitHint()
{
    // With nothing selected (-1) the hint names the first unit, while UnitRangeText gets -1 as is.
    const int index = CmbBoxSsSDIUnitPegel->currentIndex();
    CmbBoxSsSDIUnitPegel->setToolTip(
        LangText(1012) + QStringLiteral(": +/- ") + QString::fromLatin1(UnitRangeText(false, index)) + u' ' +
        QString::fromLatin1(UnitNameOf(LinesOf(LevelUnitList).value(std::max(index, 0)).toLatin1())));
}

void TRUVBasicOpPage::SetPressureUnitHint()
{
    const int index = CmbBoxSsSDIUnitDruck->currentIndex();
    CmbBoxSsSDIUnitDruck->setToolTip(
        LangText(1012) + QStringLiteral(": +/- ") + QString::fromLatin1(UnitRangeText(true, index)) + u' ' +
        QString::fromLatin1(UnitNameOf(LinesOf(PressureUnitList).value(std::max(index, 0)).toLatin1())));
}

bool TRUVBasicOpPage::PressureShown() const
{
    // Index 1 is pressure; level or nothing selected counts as level.
    return CmbBoxSsSDIAusgabeTyp->currentIndex() == 1;
}

int TRUVBasicOpPage::SelectedUnitDecimals() const
{
    return PressureShown() ? PressureUnitOfIndex(CmbBoxSsSDIUnitDruck->currentIndex()).Decimals
                           : LevelUnitOfIndex(CmbBoxSsSDIUnitPegel->currentIndex()).Decimals;
}

QByteArray TRUVBasicOpPage::SelectedUnitName() const
{
    const QComboBox* box = PressureShown() ? CmbBoxSsSDIUnitDruck : CmbBoxSsSDIUnitPegel;
    return UnitNameOf(box->currentText().toLatin1());
}

void TRUVBasicOpPage::MarkChanged(QObject* sender)
{
    // Each user change reaches the main window through here; without FrmLP it is dropped.
    if (FrmLP)
        FrmLP->AnyParameterChange(sender);
}

void TRUVBasicOpPage::OpBasicClear()
{
    // Only the controls are blanked; Blocks and BubblerParams keep their contents.
    for (QLineEdit* e : {EditSysNr, EditSysName, EditKanalNr, EditKanalName})
        e->clear();
    GroupBoxDruck->setTitle({});
    for (QComboBox* c : {CmbBoxSsSDIAusgabeTyp, CmbBoxSsSDIMessMode, CmbBoxSsSDIUnitPegel,
                         CmbBoxSsSDIUnitDruck, CmbBoxTaktIntervall, CmbBoxStoreIntervall})
        c->setCurrentIndex(-1);
    LblKanalNachkommas2->setText(QStringLiteral("-"));
    ChkBoxWertNeuDruck->setChecked(false);
    LblWertNeuUnit->clear();
}

void TRUVBasicOpPage::BasicOpRead()
{
    if (FrmLP) {
        LblVersionNr->setText(QString::fromLatin1(FrmLP->VersionDevice));
        LblLastKonfigDT->setText(ConfigBinTimeText(FrmLP->ZeitLastConfig));
        LblLastParamDT->setText(ConfigBinTimeText(FrmLP->ZeitLastParam));
    }
    TTreeNode* first = FrmLP ? FrmLP->Items()->GetFirstNode() : nullptr;
    // Without a tree the page and its buttons are disabled; BasicOpWrite reads this disabled state
    // to refuse writing.
    const bool any = first != nullptr;
    PanelBasicOp->setEnabled(any);
    setEnabled(any);
    for (QPushButton* b :
         {ButCommunication, ButAlarmmanagement, ButLimit, ButObserver, ButCBS, ButSetDT, ButReadMom})
        b->setEnabled(any);
    // The store interval combo is enabled only when a mean or extreme block gave StoreIntervall.
    CmbBoxStoreIntervall->setEnabled(false);
    // The kept scaling belonged to the blocks of the former tree.
    keptScaling_ = {};

    Blocks = FindRUVBlocks(first);
    if (Blocks.SystemFunc) {
        SetEdit(EditSysNr, Blocks.SystemFunc->Nr);
        SetEdit(EditSysName, Blocks.SystemFunc->Name);
    }
    if (TSsSDIMasterFunc* r = Blocks.SsSDIFunc) {
        if (Blocks.KanalFuncSDI) {
            SetEdit(EditKanalNr, Blocks.KanalFuncSDI->Nr);
            SetEdit(EditKanalName, Blocks.KanalFuncSDI->Name);
        }
        // ValueNr1 1 to 3 is a level unit, 4 to 5 a pressure unit; e.g. 5 gives pressure with unit
        // 1. Any other value leaves BubblerParams as they were, so their earlier type and units
        // are shown.
        if (r->ValueNr1 >= 1 && r->ValueNr1 <= 3) {
            BubblerParams.OutputType = 0;
            BubblerParams.LevelUnit = r->ValueNr1 - 1;
        } else if (r->ValueNr1 >= 4 && r->ValueNr1 <= 5) {
            BubblerParams.OutputType = 1;
            BubblerParams.PressureUnit = r->ValueNr1 - 4;
        }
        CmbBoxSsSDIAusgabeTyp->setCurrentIndex(BubblerParams.OutputType);
        // The measuring mode is not in the recorder block and comes from BubblerParams only.
        CmbBoxSsSDIMessMode->setCurrentIndex(BubblerParams.MeasMode);
        CmbBoxSsSDIUnitPegel->setCurrentIndex(BubblerParams.LevelUnit);
        CmbBoxSsSDIUnitDruck->setCurrentIndex(BubblerParams.PressureUnit);
        if (Blocks.MesstaktFuncSDI) {
            SelectIntervalItem(CmbBoxTaktIntervall, Blocks.MesstaktFuncSDI->Intervall);
            // The store combo first takes the cycle's interval; a mean or extreme interval below
            // replaces it.
            SelectIntervalItem(CmbBoxStoreIntervall, Blocks.MesstaktFuncSDI->Intervall);
        }
        // The decimals come from the selected unit, not from the channel block's Nachkommas.
        LblKanalNachkommas2->setText(QString::number(SelectedUnitDecimals()));
    }
    if (Blocks.StoreIntervall >= 0) {
        SelectIntervalItem(CmbBoxStoreIntervall, Blocks.StoreIntervall);
        CmbBoxStoreIntervall->setEnabled(true);
    }
    SetLevelUnitHint();
    SetPressureUnitHint();

    // Run with false so visibility, title and new-value text are refreshed without marking a
    // parameter change.
    CmbBoxSsSDIAusgabeTypChange(false);
    CmbBoxSsSDIMessModeChange(false);
    // A unit change disables reading; each BasicOpRead enables it again.
    ButReadMom->setEnabled(true);
    ChkBoxWertNeuDruck->setChecked(false);
    // The new-value controls work only with a scaling block and no active modem link; the edit
    // itself follows the check box, now cleared.
    const bool newValue = Blocks.SkalierFuncSDI && !(KomObj && KomObj->ModemVerbindungAktiv);
    for (QWidget* w : std::initializer_list<QWidget*>{LblWert, ChkBoxWertNeuDruck, LblWertNeuUnit})
        w->setEnabled(newValue);
    ChkBoxWertNeuDruckClick();
}

void TRUVBasicOpPage::CmbBoxSsSDIAusgabeTypChange(bool byUser)
{
    // Pressure hides the measuring-mode and level-unit combos; with byUser the handler of the unit
    // now shown updates decimals and the new-value text.
    const bool pressure = PressureShown();
    CmbBoxSsSDIMessMode->setVisible(!pressure);
    CmbBoxSsSDIUnitPegel->setVisible(!pressure);
    CmbBoxSsSDIUnitDruck->setVisible(pressure);
    GroupBoxDruck->setTitle(CmbBoxSsSDIAusgabeTyp->currentIndex() >= 0
                                ? u' ' + CmbBoxSsSDIAusgabeTyp->currentText() + u' '
                                : QString());
    if (byUser) {
        if (pressure)
            CmbBoxSsSDIUnitDruckChange(false);
        else
            CmbBoxSsSDIUnitPegelChange(false);
        CmbBoxSsSDIMessModeChange(false);
        MarkChanged(CmbBoxSsSDIAusgabeTyp);
    }
}

void TRUVBasicOpPage::CmbBoxSsSDIUnitPegelChange(bool byUser)
{
    // Besides decimals and hint, the read button is disabled and the new-value entry reset through
    // CmbBoxSsSDIMessModeChange.
    LblKanalNachkommas2->setText(
        QString::number(LevelUnitOfIndex(CmbBoxSsSDIUnitPegel->currentIndex()).Decimals));
    SetLevelUnitHint();
    ButReadMom->setEnabled(false);
    CmbBoxSsSDIMessModeChange(false);
    if (byUser)
        MarkChanged(CmbBoxSsSDIUnitPegel);
}

void TRUVBasicOpPage::CmbBoxSsSDIUnitDruckChange(bool byUser)
{
    LblKanalNachkommas2->setText(
        QString::number(PressureUnitOfIndex(CmbBoxSsSDIUnitDruck->currentIndex()).Decimals));
    SetPressureUnitHint();
    ButReadMom->setEnabled(false);
    CmbBoxSsSDIMessModeChange(false);
    if (byUser)
        MarkChanged(CmbBoxSsSDIUnitDruck);
}

void TRUVBasicOpPage::CmbBoxSsSDIMessModeChange(bool byUser)
{
    bool isNumber = false;
    // The unit handlers set the decimals label before calling this; "-" gives 1 decimal, and the
    // count is held to 0..6.
    int decimals = LblKanalNachkommas2->text().toInt(&isNumber);
    if (!isNumber)
        decimals = 1;
    decimals = std::clamp(decimals, 0, 6);
    // The caption depends on the output type first, then, for level, on the measuring mode.
    int textId = 5167;
    if (PressureShown())
        textId = 5178;
    else if (CmbBoxSsSDIMessMode->currentIndex() == 1)
        textId = 5168;
    LblWert->setText(LangText(textId));
    // The entry is reset to zero with that many decimals and the check box cleared, so an earlier
    // new value is dropped.
    SetEdit(MaskEditWertNeuDruck, FloatToStrMinMax(0, decimals, decimals));
    LblWertNeuUnit->setText(QString::fromLatin1(SelectedUnitName()));
    ChkBoxWertNeuDruck->setChecked(false);
    ChkBoxWertNeuDruckClick();
    if (byUser)
        MarkChanged(CmbBoxSsSDIMessMode);
}

void TRUVBasicOpPage::ChkBoxWertNeuDruckClick()
{
    MaskEditWertNeuDruck->setEnabled(ChkBoxWertNeuDruck->isChecked());
}

void TRUVBasicOpPage::CmbBoxIntervallChange(bool byUser)
{
    // A cycle under one minute, or none selected (-1), becomes "00:01:00"; if that text is not in
    // the list nothing stays selected.
    if (IntervalOfCombo(CmbBoxTaktIntervall) < 60)
        CmbBoxTaktIntervall->setCurrentIndex(CmbBoxTaktIntervall->findText(QStringLiteral("00:01:00")));
    BasicOpCheck();
    // The cycle combo is named as sender whichever interval combo changed.
    if (byUser)
        MarkChanged(CmbBoxTaktIntervall);
}

void TRUVBasicOpPage::BasicOpCheck()
{
    // Normalizes the four edits in place each time editing ends and before every write.
    SetEdit(EditSysNr, SanitizeStationID(Latin1(EditSysNr), 10));
    SetEdit(EditSysName, RemoveInvalidFileChars(Latin1(EditSysName).trimmed()));
    SetEdit(EditKanalNr, ChannelNr());
    SetEdit(EditKanalName, RemoveInvalidFileChars(Latin1(EditKanalName).trimmed()));
    // Compared by position in the list, not by time: e.g. cycle at index 4 and store at 2 moves
    // store to 4, and an unselected store (-1) takes the cycle's entry.
    if (CmbBoxStoreIntervall->currentIndex() < CmbBoxTaktIntervall->currentIndex())
        CmbBoxStoreIntervall->setCurrentIndex(CmbBoxTaktIntervall->currentIndex());
}

QByteArray TRUVBasicOpPage::ChannelNr() const
{
    const QByteArray nr = SanitizeStationID(Latin1(EditKanalNr), 4);
    return nr == "0000" ? QByteArray("0001") : nr;
}

QByteArray TRUVBasicOpPage::CheckNewLevelValue(int decimals)
{
    // The entry is trimmed in the edit itself before the check.
    const QByteArray text = Latin1(MaskEditWertNeuDruck).trimmed();
    SetEdit(MaskEditWertNeuDruck, text);
    const TNewLevelValue v = CheckNewLevelText(text, decimals);
    // An out-of-range value gets a warning naming it with at most five decimals and the bound
    // crossed; any result other than Ok then gets a second, general warning.
    if (v.Check == TNewLevelCheck::BelowLimit || v.Check == TNewLevelCheck::AboveLimit)
        MessageDlgLang(QString::fromLatin1(FloatToStrDec(std::clamp(decimals, 0, 5), v.Value)) + u' ' +
                           LangText(v.Check == TNewLevelCheck::BelowLimit ? 6521 : 6522),
                       mtWarning, mbOK, 0);
    if (v.Check != TNewLevelCheck::Ok)
        MessageDlgLang(LangText(5185), mtWarning, mbOK, 0);
    return v.Text;
}

bool TRUVBasicOpPage::BasicOpWrite()
{
    // Disabled by the read (no tree), not by the main window's lock.
    if (testAttribute(Qt::WA_Disabled))
        return false;
    // The edits are normalized first so the blocks get the checked text.
    BasicOpCheck();
    if (Blocks.SystemFunc) {
        Blocks.SystemFunc->Nr = Latin1(EditSysNr);
        Blocks.SystemFunc->Name = Latin1(EditSysName);
    }
    // The new level is checked in the unit it is entered in.
    const int decimals = SelectedUnitDecimals();
    if (TKanalFunc* k = Blocks.KanalFuncSDI) {
        k->Nr = Latin1(EditKanalNr);
        k->Name = Latin1(EditKanalName);
        k->Nachkommas = decimals;
        if (ChkBoxWertNeuDruck->isChecked()) {
            const QByteArray v = CheckNewLevelValue(decimals);
            if (!v.isEmpty()) {
                // The request is the channel number followed by the checked value, e.g. "0003" and
                // "1.250" give "00031.250"; BasicOpWriteWertaenderung splits it after four
                // characters.
                SDIWertAenderungStr = k->Nr + v;
                if (TSkalierAXBFunc* s = Blocks.SkalierFuncSDI) {
                    // Written again before the adjustment ran: the block still holds y = x.
                    if (!keptScaling_.Kept)
                        keptScaling_ = {true, s->FaktorA, s->OffsetB};
                    // With y = x the value read afterwards is unscaled, and LevelAdjustmentScaling
                    // works from it.
                    s->FaktorA = 1.0f;
                    s->OffsetB = 0.0f;
                }
            }
        }
    }
    if (TSsSDIMasterFunc* r = Blocks.SsSDIFunc) {
        TBubblerParams& p = BubblerParams;
        // Nothing selected counts as index 0.
        p.OutputType = std::max(CmbBoxSsSDIAusgabeTyp->currentIndex(), 0);
        p.MeasMode = std::max(CmbBoxSsSDIMessMode->currentIndex(), 0);
        const TRUVUnit level = LevelUnitOfIndex(CmbBoxSsSDIUnitPegel->currentIndex());
        const TRUVUnit pressure = PressureUnitOfIndex(CmbBoxSsSDIUnitDruck->currentIndex());
        p.LevelUnit = level.Code;
        p.LevelDecimals = level.Decimals;
        p.PressureUnit = pressure.Code;
        p.PressureDecimals = pressure.Decimals;
        // Output type and unit go into one number: e.g. pressure code 1 gives 5, level code 2
        // gives 3.
        r->ValueNr1 = p.OutputType == 1 ? p.PressureUnit + 4 : p.LevelUnit + 1;
        // Mode 0 is what FindRUVBlocks looks for to find this recorder on the next read.
        r->MeasurementMode = 0;
        if (TKanalFunc* k = Blocks.KanalFuncSDI) {
            k->Dimension = SelectedUnitName();
            k->Nachkommas = p.OutputType == 1 ? p.PressureDecimals : p.LevelDecimals;
        }
    }
    // An interval not in the list (nothing selected) leaves the block's own.
    const int sample = IntervalOfCombo(CmbBoxTaktIntervall);
    if (Blocks.MesstaktFuncSDI && sample >= 1)
        Blocks.MesstaktFuncSDI->Intervall = sample;
    const int store = IntervalOfCombo(CmbBoxStoreIntervall);
    // The store interval goes to whichever of mean or extreme is set; FindRUVBlocks leaves at most
    // one of them.
    if (store >= 1) {
        if (Blocks.MittelFuncSDI)
            Blocks.MittelFuncSDI->Intervall = store;
        if (Blocks.ExtremaFuncSDI)
            Blocks.ExtremaFuncSDI->Intervall = store;
    }
    // The purge channel always gets the program-wide purge interval, no unit and no decimals,
    // whatever the page shows.
    if (Blocks.SsPurgeFunc) {
        Blocks.SsPurgeFunc->MeasurementMode = 10;
        if (Blocks.MesstaktFuncPurge)
            Blocks.MesstaktFuncPurge->Intervall = BubblerPurgeInterval;
        if (Blocks.KanalFuncPurge) {
            Blocks.KanalFuncPurge->Dimension.clear();
            Blocks.KanalFuncPurge->Nachkommas = 0;
        }
    }
    // True means the blocks were updated; false comes only from a disabled page.
    return true;
}

void TRUVBasicOpPage::SetStatusBarBold(bool on)
{
    if (!FrmLP)
        return;
    // The bold font applies to the whole status bar while a logger exchange runs.
    QFont font = FrmLP->statusBar()->font();
    font.setBold(on);
    FrmLP->statusBar()->setFont(font);
}

void TRUVBasicOpPage::ButReadMomClick()
{
    // Reads the instantaneous value of the channel in the edit into the new-value edit, or clears
    // the edit and reports the failure. The main window is disabled and the wait cursor set for
    // the exchange, both undone afterwards.
    if (!KomObj || !FrmLP)
        return;
    TKomObj& kom = *KomObj;
    kom.RefreshModemVerbindungsTimer(0);
    FrmLP->DisableForm();
    SetStatusBarBold(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray command = "F0017G" + ChannelNr();
    // With an open link the value command goes through the bubbler command hook; otherwise
    // DoBrixKommunikation carries it.
    const QByteArray answer = kom.VerbindungIsOpen
                                  ? ::BasicOpOP1Command(command)
                                  : kom.DoBrixKommunikation(22, command, false).toByteArray();
    const TOP1Value v = DecodeOP1Value(answer, true, OP1ValueStyle::StyleBubbler);
    // Text containing "Err" counts as a failure even when decoding produced text.
    if (!v.Text.isEmpty() && !v.Text.contains("Err")) {
        SetEdit(MaskEditWertNeuDruck, v.Text);
    } else {
        if (const QString failed = ReadMomFailed(v.Text); !failed.isEmpty())
            MessageDlgLang(failed, mtError, mbOK, 0);
        MaskEditWertNeuDruck->clear();
    }
    kom.OP1Statustext.clear();
    FrmLP->SetStatusText(0, {});
    QGuiApplication::restoreOverrideCursor();
    SetStatusBarBold(false);
    FrmLP->EnableForm();
    kom.RefreshModemVerbindungsTimer(0);
}

void TRUVBasicOpPage::RestoreScaling(bool linkOpen)
{
    // Puts back the factor and offset saved before the y = x write and marks a parameter change so
    // the main window writes them again. Without an open link the request is simply dropped; with
    // nothing kept only the request is cleared.
    if (TSkalierAXBFunc* s = Blocks.SkalierFuncSDI; s && keptScaling_.Kept) {
        s->FaktorA = keptScaling_.FaktorA;
        s->OffsetB = keptScaling_.OffsetB;
        if (FrmLP)
            FrmLP->AnyParameterChange(nullptr);
        // The logger holds y = x now: the second pass sends the old scaling back.
        SDIWertAenderungStr = linkOpen ? QByteArray("RUVPROG2") : QByteArray();
    } else {
        SDIWertAenderungStr.clear();
    }
    keptScaling_ = {};
}

void TRUVBasicOpPage::BasicOpWriteWertaenderung()
{
    // Nothing requested, or the second pass already pending: nothing to do.
    if (SDIWertAenderungStr.isEmpty() || SDIWertAenderungStr == "RUVPROG2")
        return;
    if (!LinkOpen()) {
        RestoreScaling(false);
        MessageDlgLang(LangText(7850), mtError, mbOK, 0);
        return;
    }
    SetStatusBarBold(true);
    // The first four characters are the channel number BasicOpWrite put in front of the value.
    const QByteArray answer = ::BasicOpOP1Command("F0017G" + SDIWertAenderungStr.left(4));
    SetStatusBarBold(false);
    if (KomObj)
        KomObj->OP1Statustext.clear();
    const TOP1Value x = DecodeOP1Value(answer, true, OP1ValueStyle::StyleBubbler);
    if (!x.Text.isEmpty() && !x.Text.contains("Err") && Blocks.SkalierFuncSDI) {
        // The wanted value is up to 12 characters after the number; text that is no number gives
        // -9999999.
        const double wanted = StrToFloatTolDef(SDIWertAenderungStr.mid(4, 12).trimmed(), -9999999);
        const TLevelScaling s =
            LevelAdjustmentScaling(std::max(CmbBoxSsSDIAusgabeTyp->currentIndex(), 0),
                                   std::max(CmbBoxSsSDIMessMode->currentIndex(), 0), x.Value, wanted);
        // Computed in double, stored as float in the block.
        Blocks.SkalierFuncSDI->FaktorA = float(s.FaktorA);
        Blocks.SkalierFuncSDI->OffsetB = float(s.OffsetB);
        // Names the adjustment made: the pressure or mode caption, the wanted value and the unit.
        LevelSetText = (PressureShown() ? LangText(6504) : CmbBoxSsSDIMessMode->currentText()) +
                       QStringLiteral("  ") + QString::fromLatin1(SDIWertAenderungStr.mid(4, 12).trimmed()) +
                       u' ' + LblWertNeuUnit->text();
        // The marker makes later calls return at once while the new scaling waits to be written.
        SDIWertAenderungStr = "RUVPROG2";
        keptScaling_ = {};
        return;
    }
    // On failure the old scaling goes back, and the marker is set only if the link is still open.
    RestoreScaling(KomObj && KomObj->VerbindungIsOpen);
    // The kept scaling is said even when the lost line was named before.
    const QString failed = ReadMomFailed(x.Text);
    MessageDlgLang(failed.isEmpty() ? LangText(7850) : failed + QStringLiteral("\r\n") + LangText(7850), mtError,
                   mbOK, 0);
}

void TRUVBasicOpPage::ButSetDTClick()
{
    if (FrmLP)
        FrmLP->MnuZeitGetSetClick();
}

void TRUVBasicOpPage::OpenBlockDialog(int typNr, QPushButton* button)
{
    // No main window or no node of the type: no dialog.
    if (!FrmLP)
        return;
    TTreeNode* node = FrmLP->SuchNodeTyp(typNr, 1);
    if (!node)
        return;
    TFrmRUVBasicOpFrame dialog(FrmLP);
    dialog.setWindowTitle(QStringLiteral("RUV - ") + button->text());
    // CurrentFuncNode is set only while the modal dialog runs and cleared when it closes.
    CurrentFuncNode = node;
    dialog.exec();
    CurrentFuncNode = nullptr;
}

void TRUVBasicOpPage::ButCommunicationClick()
{
    OpenBlockDialog(2, ButCommunication);
}

void TRUVBasicOpPage::ButLimitClick()
{
    OpenBlockDialog(169, ButLimit);
}

void TRUVBasicOpPage::ButAlarmmanagementClick()
{
    OpenBlockDialog(3, ButAlarmmanagement);
}

void TRUVBasicOpPage::ButObserverClick()
{
    OpenBlockDialog(11, ButObserver);
}

void TRUVBasicOpPage::ButCBSClick()
{
    // Unlike the other setting buttons, this dialog needs no block node.
    TFrmRUVBasicOpVEK dialog(FrmLP);
    dialog.setWindowTitle(QStringLiteral("RUV"));
    dialog.exec();
}

void InstallRUVBasicOpPage()
{
    // InstallOnlineOperations calls this to hook the page into the basic-operation page creator.
    CreateFrameRUVBasicOp = [](QWidget* owner) -> TFrameRUVBasicOp* { return new TRUVBasicOpPage(owner); };
}
