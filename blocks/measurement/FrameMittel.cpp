#include "blocks/measurement/FrameMittel.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/LangText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

const TFrameClassInfo FrameMittelClass = {"TFrameMittel", &NewPage<TFrameMittel>};

TFrameMittel::TFrameMittel(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMittel");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxMittelung", 0, 0, 600, 125);
    MakeLangLabel(g, "LblMittelIntervall", 10, 22, 250, 5803, "Mean interval");
    CmbBoxMittelIntervall = MakeListBox(g, "CmbBoxMittelIntervall", 270, 20, 90);
    MakeLangLabel(g, "LblMittelGutWerte", 10, 47, 250, 5804, "Number min. 'good' values");
    SpinEditMittelAnzGutWerte = MakeSpinEdit(g, "SpinEditMittelAnzGutWerte", 270, 45, 1, 17280);
    SpinEditMittelAnzGutWerte->resize(70, 22);
    QLabel* offset = MakeLangLabel(g, "LblMittelIntervallOffset", 10, 72, 250, 0, "");
    DateTimePickerMittelIntervallOffset = MakeOffsetPicker(g, "DateTimePickerMittelIntervallOffset", 270, 70);
    MakeLangCheckBox(g, "ChkBoxMittelUhrzeitIntervallMitte", 10, 97, 500, 5807,
                     "Time of stored value is centre of interval");
    InitBlockPage(this, g);
    FillIntervalList(CmbBoxMittelIntervall);
    offset->setText(LangText(5569) + " (" + LangText(5803) + ")");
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

void TMittelungFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMittel&>(page);
    f.Filling = true;
    ShowMeanSettings(f.CmbBoxMittelIntervall, f.SpinEditMittelAnzGutWerte,
                     f.DateTimePickerMittelIntervallOffset, Settings());
    f.Filling = false;
}

void TMittelungFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMittel&>(page);
    TakeMeanSettings(f.CmbBoxMittelIntervall, f.SpinEditMittelAnzGutWerte,
                     f.DateTimePickerMittelIntervallOffset, Settings());
}
