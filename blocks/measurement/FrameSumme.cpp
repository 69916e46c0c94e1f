#include "blocks/measurement/FrameSumme.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SummeFunc.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

TFuncFrame* createFrameSumme(QWidget* owner)
{
    return new TFrameSumme(owner);
}

} // namespace

const TFrameClassInfo FrameSummeClass = {"TFrameSumme", &createFrameSumme};

TFrameSumme::TFrameSumme(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSumme");
    QGroupBox* g = GrpBoxSumme = MakeControl<QGroupBox>(this, "GrpBoxSumme", 0, 0, 600, 200);
    LblSummeIntervall = MakeLangLabel(g, "LblSummeIntervall", 10, 22, 250, 306, "Interval");
    CmbBoxSummeIntervall = MakeListBox(g, "CmbBoxSummeIntervall", 270, 20, 90);
    LblSummeGutWerte = MakeLangLabel(g, "LblSummeGutWerte", 10, 47, 250, 5804, "Number min. 'good' values");
    SpinEditSummeAnzGutWerte = MakeSpinEdit(g, "SpinEditSummeAnzGutWerte", 270, 45, 1, 17280);
    SpinEditSummeAnzGutWerte->resize(70, 22);
    LblSummeIntervallOffset = MakeLangLabel(g, "LblSummeIntervallOffset", 10, 72, 250, 0, "");
    DateTimePickerSummeIntervallOffset = MakeOffsetPicker(g, "DateTimePickerSummeIntervallOffset", 270, 70);
    ChkBoxSummeUhrzeitIntervallMitte = MakeLangCheckBox(g, "ChkBoxSummeUhrzeitIntervallMitte", 10, 97, 560,
                                                        5807, "Time of stored value is centre of interval");
    ChkBoxSummeDatumIntervallEnde = MakeLangCheckBox(g, "ChkBoxSummeDatumIntervallEnde", 10, 120, 560, 0, "");
    ChkBoxSummeAktuellerWert =
        MakeLangCheckBox(g, "ChkBoxSummeAktuellerWert", 10, 143, 560, 5808,
                         "Actual total of interval is output value for the instantaneous value");
    LblSummeVirtKlemmeNr = MakeLangLabel(g, "LblSummeVirtKlemmeNr", 10, 170, 250, 0, "");
    CmbBoxSummeVirtKlemmeNr = MakeListBox(g, "CmbBoxSummeVirtKlemmeNr", 270, 168, 70);
    InitBlockPage(this, g);
    FillIntervalList(CmbBoxSummeIntervall);
    LblSummeIntervallOffset->setText(LangText(5569) + " (" + LangText(306) + ")");
    ChkBoxSummeDatumIntervallEnde->setText(QString::fromLatin1(TSummeFunc::DatumIntervallEndeCaption()));
    if (DeviceType28Flag) {
        LblSummeVirtKlemmeNr->setText(LangText(5925));
        FillListLines(CmbBoxSummeVirtKlemmeNr, TSummeFunc::TerminalLines());
        AttachVirtTerminalSearch(CmbBoxSummeVirtKlemmeNr, owner);
    } else {
        LblSummeVirtKlemmeNr->hide();
        CmbBoxSummeVirtKlemmeNr->hide();
        g->resize(g->width(), 170);
        resize(width(), 170);
    }
    connect(CmbBoxSummeIntervall, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxSummeIntervallChange(); });
    connect(DateTimePickerSummeIntervallOffset, &QTimeEdit::timeChanged, this,
            [this] { CmbBoxSummeIntervallChange(); });
    for (QCheckBox* c : {ChkBoxSummeUhrzeitIntervallMitte, ChkBoxSummeDatumIntervallEnde})
        connect(c, &QCheckBox::toggled, this, [this, c] { CheckIntervallBoxes(c); });
}

void TFrameSumme::CmbBoxSummeIntervallChange()
{
    if (Filling)
        return;
    RuvIntervalFloor(CmbBoxSummeIntervall);
    ClampOffsetBelowInterval(CmbBoxSummeIntervall, DateTimePickerSummeIntervallOffset);
    CheckIntervallBoxes(nullptr);
}

void TFrameSumme::CheckIntervallBoxes(QObject* clicked)
{
    if (clicked == ChkBoxSummeUhrzeitIntervallMitte && ChkBoxSummeUhrzeitIntervallMitte->isChecked())
        ChkBoxSummeDatumIntervallEnde->setChecked(false);
    if (clicked == ChkBoxSummeDatumIntervallEnde && ChkBoxSummeDatumIntervallEnde->isChecked())
        ChkBoxSummeUhrzeitIntervallMitte->setChecked(false);
    const bool daily = SelectedIntervalSeconds(CmbBoxSummeIntervall) == 86400;
    ChkBoxSummeDatumIntervallEnde->setEnabled(daily);
    if (!daily)
        ChkBoxSummeDatumIntervallEnde->setChecked(false);
}

// ---- the total block on this page ----

void TSummeFunc::DispParams()
{
    auto* f = PageOf<TFrameSumme>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    f->Filling = true;
    ShowMeanSettings(f->CmbBoxSummeIntervall, f->SpinEditSummeAnzGutWerte,
                     f->DateTimePickerSummeIntervallOffset, Settings());
    f->Filling = false;
    // Each box runs its rule as it is set, as a click would.
    ShowFlag(f->ChkBoxSummeUhrzeitIntervallMitte, UhrzeitIntervallMitte);
    ShowFlag(f->ChkBoxSummeDatumIntervallEnde, DatumIntervallEnde);
    ShowFlag(f->ChkBoxSummeAktuellerWert, AusgabeAktuelleSumme);
    SelectListItem(f->CmbBoxSummeVirtKlemmeNr, VirtKlemmeNrSumme);
    f->CheckIntervallBoxes(nullptr);
    PageRestoreParamsChanged(false);
}

void TSummeFunc::ReDispParams()
{
    auto* f = PageOf<TFrameSumme>(*this);
    if (TreeQuickReDisp || !f) {
        SetCurrentCaption(IntervalCaption(TypText, Intervall));
        if (DeviceType28Flag)
            TreeNodeSetVirtTerminalList(CurrentCaption(), {VirtKlemmeNrSumme});
        return;
    }
    TakeMeanSettings(f->CmbBoxSummeIntervall, f->SpinEditSummeAnzGutWerte,
                     f->DateTimePickerSummeIntervallOffset, Settings());
    UhrzeitIntervallMitte = ShownFlag(f->ChkBoxSummeUhrzeitIntervallMitte, UhrzeitIntervallMitte);
    DatumIntervallEnde = ShownFlag(f->ChkBoxSummeDatumIntervallEnde, DatumIntervallEnde);
    AusgabeAktuelleSumme = ShownFlag(f->ChkBoxSummeAktuellerWert, AusgabeAktuelleSumme);
    // The list is empty outside the Korvo loggers: the field stays.
    VirtKlemmeNrSumme = SelectedListItem(f->CmbBoxSummeVirtKlemmeNr, VirtKlemmeNrSumme);
    SetCurrentCaption(Caption());
}
