/*
 * Builds the page of the tendency block: a total width and the basic and comparison widths as spin
 * boxes, a hysteresis text, a good-values percentage and an output terminal list. A change of the
 * total sets the maximum of the other two widths to one below it. ShowMore applies that limit
 * before it sets the widths. TakeMore clamps the widths against the block's AnzTotal and parses
 * the hysteresis only when its text has changed.
 */
#include "blocks/measurement/FrameTendenz.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TendenzFunc.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <utility>

const TFrameClassInfo FrameTendenzClass = {"TFrameTendenz", &NewPage<TFrameTendenz>};

TFrameTendenz::TFrameTendenz(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameTendenz");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxTendenz", 0, 0, 600, 200);
    MakeLangLabel(g, "LblTendenzPeriodWidth", 10, 20, 400, 7334, TendenzPeriodWidthText);
    MakeLangLabel(g, "LblTendenzAnzTotal", 30, 45, 280, 7335, TendenzAnzTotalText);
    SpinEditTendenzAnzTotal = MakeNarrowSpinEdit(g, "SpinEditTendenzAnzTotal", 320, 43, 2, 360, 10);
    MakeLangLabel(g, "LblTendenzAnzBasic", 30, 70, 280, 7336, TendenzAnzBasicText);
    SpinEditTendenzAnzBasic = MakeNarrowSpinEdit(g, "SpinEditTendenzAnzBasic", 320, 68, 1, 359, 6);
    MakeLangLabel(g, "LblTendenzAnzCompare", 30, 95, 280, 7337, TendenzAnzCompareText);
    SpinEditTendenzAnzCompare = MakeNarrowSpinEdit(g, "SpinEditTendenzAnzCompare", 320, 93, 1, 359, 4);
    MakeLangLabel(g, "LblTendenzHysteresis", 10, 120, 300, 6155,
                  "Hysteresis (difference between comparison and basic mean value)");
    MakeLineEdit(g, "EditTendenzHysteresis", 320, 118, 80, 10);
    QLabel* gutWerte = MakeLangLabel(g, "LblTendenzGutWertePrz", 10, 145, 300, 0, "");
    MakeNarrowSpinEdit(g, "SpinEditTendenzGutWertePrz", 320, 143, 0, 100, 40);
    MakeLangLabel(g, "LblTendenzVirtKlemmeOnly", 10, 170, 300, 6157,
                  "Tendency value output only to Virtual Terminal ID");
    QComboBox* only = MakeListBox(g, "CmbBoxTendenzVirtKlemmeOnly", 320, 168, 70);
    InitBlockPage(this, g);
    gutWerte->setText(FromAnsi(TendenzGutWertePrzLabel()));
    FillVirtualList(only, true);
    AttachVirtTerminalSearch(only);
    connect(SpinEditTendenzAnzTotal, &QSpinBox::valueChanged, this,
            [this] { SpinEditTendenzAnzTotalChange(); });
}

void TFrameTendenz::SpinEditTendenzAnzTotalChange()
{
    // A user's change is reported by the page protocol the main window connects.
    const int max = SpinEditTendenzAnzTotal->value() - 1;
    SpinEditTendenzAnzBasic->setMaximum(max);
    SpinEditTendenzAnzCompare->setMaximum(max);
    update();
}

// ---- the tendency block on this page ----

void TTendenzFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameTendenz&>(page);
    // The maxima must follow the total first, because QSpinBox clamps a value to its range and a
    // maximum left over from an earlier block could cut the widths that are set next.
    f.SpinEditTendenzAnzTotalChange();
    ShowSpinValue(f.SpinEditTendenzAnzBasic, AnzBasic);
    ShowSpinValue(f.SpinEditTendenzAnzCompare, AnzCompare);
    FindControl<QLineEdit>(&f, "EditTendenzHysteresis")->setText(FromAnsi(FloatToStrDec(5, Hysteresis)));
}

void TTendenzFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameTendenz&>(page);
    // The widths stay below the total, also those read from a file.
    for (auto [box, width] : {std::pair{f.SpinEditTendenzAnzBasic, &AnzBasic},
                              std::pair{f.SpinEditTendenzAnzCompare, &AnzCompare}}) {
        *width = TendenzClampWidth(box->value(), AnzTotal);
        // Writes the clamped width back, so the page shows what the block stores.
        box->setValue(*width);
    }
    auto* e = FindControl<QLineEdit>(&f, "EditTendenzHysteresis");
    const QByteArray text = ToAnsi(e->text());
    // The text is compared with the stored value in the same format, so an unchanged text leaves
    // the stored value as it is.
    if (text != FloatToStrDec(5, Hysteresis)) {
        // Only the size of the difference counts.
        Hysteresis = float(std::fabs(StrToFloatTolDef(text, 1.0)));
        // Shows the stored value again in the common format; for example, an entry of -0.25 is
        // stored and shown as 0.25.
        e->setText(FromAnsi(FloatToStrDec(5, Hysteresis)));
    }
}
