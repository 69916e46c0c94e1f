#include "blocks/measurement/FrameMittel.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/LangText.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

TFuncFrame* createFrameMittel(QWidget* owner)
{
    return new TFrameMittel(owner);
}

} // namespace

const TFrameClassInfo FrameMittelClass = {"TFrameMittel", &createFrameMittel};

TFrameMittel::TFrameMittel(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMittel");
    GrpBoxMittelung = MakeControl<QGroupBox>(this, "GrpBoxMittelung", 0, 0, 600, 125);
    LblMittelIntervall =
        MakeLangLabel(GrpBoxMittelung, "LblMittelIntervall", 10, 22, 250, 5803, "Mean interval");
    CmbBoxMittelIntervall = MakeListBox(GrpBoxMittelung, "CmbBoxMittelIntervall", 270, 20, 90);
    LblMittelGutWerte =
        MakeLangLabel(GrpBoxMittelung, "LblMittelGutWerte", 10, 47, 250, 5804, "Number min. 'good' values");
    SpinEditMittelAnzGutWerte = MakeSpinEdit(GrpBoxMittelung, "SpinEditMittelAnzGutWerte", 270, 45, 1, 17280);
    SpinEditMittelAnzGutWerte->resize(70, 22);
    LblMittelIntervallOffset = MakeLangLabel(GrpBoxMittelung, "LblMittelIntervallOffset", 10, 72, 250, 0, "");
    DateTimePickerMittelIntervallOffset =
        MakeOffsetPicker(GrpBoxMittelung, "DateTimePickerMittelIntervallOffset", 270, 70);
    ChkBoxMittelUhrzeitIntervallMitte =
        MakeLangCheckBox(GrpBoxMittelung, "ChkBoxMittelUhrzeitIntervallMitte", 10, 97, 500, 5807,
                         "Time of stored value is centre of interval");
    InitBlockPage(this, GrpBoxMittelung);
    FillIntervalList(CmbBoxMittelIntervall);
    LblMittelIntervallOffset->setText(LangText(5569) + " (" + LangText(5803) + ")");
    connect(CmbBoxMittelIntervall, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxMittelIntervallChange(); });
    connect(DateTimePickerMittelIntervallOffset, &QTimeEdit::timeChanged, this,
            [this] { CmbBoxMittelIntervallChange(); });
}

void TFrameMittel::CmbBoxMittelIntervallChange()
{
    // The user's change itself is reported by the page protocol.
    if (Filling)
        return;
    RuvIntervalFloor(CmbBoxMittelIntervall);
    ClampOffsetBelowInterval(CmbBoxMittelIntervall, DateTimePickerMittelIntervallOffset);
}

// ---- the mean block on this page ----

void TMittelungFunc::DispParams()
{
    auto* f = PageOf<TFrameMittel>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    f->Filling = true;
    ShowMeanSettings(f->CmbBoxMittelIntervall, f->SpinEditMittelAnzGutWerte,
                     f->DateTimePickerMittelIntervallOffset, Settings());
    ShowFlag(f->ChkBoxMittelUhrzeitIntervallMitte, UhrzeitIntervallMitte);
    f->Filling = false;
    PageRestoreParamsChanged(false);
}

void TMittelungFunc::ReDispParams()
{
    auto* f = PageOf<TFrameMittel>(*this);
    if (TreeQuickReDisp || !f) {
        SetCurrentCaption(IntervalCaption(TypText, Intervall));
        return;
    }
    TakeMeanSettings(f->CmbBoxMittelIntervall, f->SpinEditMittelAnzGutWerte,
                     f->DateTimePickerMittelIntervallOffset, Settings());
    UhrzeitIntervallMitte = ShownFlag(f->ChkBoxMittelUhrzeitIntervallMitte, UhrzeitIntervallMitte);
    SetCurrentCaption(IntervalCaption(TypText, Intervall));
}
