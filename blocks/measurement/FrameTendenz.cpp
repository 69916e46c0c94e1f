#include "blocks/measurement/FrameTendenz.h"

#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TendenzFunc.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

namespace {

TFuncFrame* createFrameTendenz(QWidget* owner)
{
    return new TFrameTendenz(owner);
}

QSpinBox* makeWidthEdit(QWidget* parent, const char* name, int y, int min, int max, int value)
{
    QSpinBox* s = MakeSpinEdit(parent, name, 320, y, min, max);
    s->resize(60, s->height());
    s->setValue(value);
    return s;
}

} // namespace

const TFrameClassInfo FrameTendenzClass = {"TFrameTendenz", &createFrameTendenz};

TFrameTendenz::TFrameTendenz(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameTendenz");
    GrpBoxTendenz = MakeControl<QGroupBox>(this, "GrpBoxTendenz", 0, 0, 600, 200);
    QGroupBox* g = GrpBoxTendenz;
    LblTendenzPeriodWidth =
        MakeLangLabel(g, "LblTendenzPeriodWidth", 10, 20, 400, 7334, TendenzPeriodWidthText);
    LblTendenzAnzTotal = MakeLangLabel(g, "LblTendenzAnzTotal", 30, 45, 280, 7335, TendenzAnzTotalText);
    SpinEditTendenzAnzTotal = makeWidthEdit(g, "SpinEditTendenzAnzTotal", 43, 2, 360, 10);
    LblTendenzAnzBasic = MakeLangLabel(g, "LblTendenzAnzBasic", 30, 70, 280, 7336, TendenzAnzBasicText);
    SpinEditTendenzAnzBasic = makeWidthEdit(g, "SpinEditTendenzAnzBasic", 68, 1, 359, 6);
    LblTendenzAnzCompare = MakeLangLabel(g, "LblTendenzAnzCompare", 30, 95, 280, 7337, TendenzAnzCompareText);
    SpinEditTendenzAnzCompare = makeWidthEdit(g, "SpinEditTendenzAnzCompare", 93, 1, 359, 4);
    LblTendenzHysteresis = MakeLangLabel(g, "LblTendenzHysteresis", 10, 120, 300, 6155,
                                         "Hysteresis (difference between comparison and basic mean value)");
    EditTendenzHysteresis = MakeLineEdit(g, "EditTendenzHysteresis", 320, 118, 80, 10);
    LblTendenzGutWertePrz = MakeLangLabel(g, "LblTendenzGutWertePrz", 10, 145, 300, 0, "");
    SpinEditTendenzGutWertePrz = makeWidthEdit(g, "SpinEditTendenzGutWertePrz", 143, 0, 100, 40);
    LblTendenzVirtKlemmeOnly = MakeLangLabel(g, "LblTendenzVirtKlemmeOnly", 10, 170, 300, 6157,
                                             "Tendency value output only to Virtual Terminal ID");
    CmbBoxTendenzVirtKlemmeOnly = MakeListBox(g, "CmbBoxTendenzVirtKlemmeOnly", 320, 168, 70);
    InitBlockPage(this, g);
    LblTendenzGutWertePrz->setText(FromAnsi(TendenzGutWertePrzLabel()));
    FillVirtualList(CmbBoxTendenzVirtKlemmeOnly, true);
    AttachVirtTerminalSearch(CmbBoxTendenzVirtKlemmeOnly);
    connect(SpinEditTendenzAnzTotal, &QSpinBox::valueChanged, this,
            [this] { SpinEditTendenzAnzTotalChange(SpinEditTendenzAnzTotal); });
}

void TFrameTendenz::SpinEditTendenzAnzTotalChange(QObject* sender)
{
    // A user's change is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    const int max = SpinEditTendenzAnzTotal->value() - 1;
    SpinEditTendenzAnzBasic->setMaximum(max);
    SpinEditTendenzAnzCompare->setMaximum(max);
    update();
}

// ---- the tendency block on this page ----

void TTendenzFunc::DispParams()
{
    auto* f = PageOf<TFrameTendenz>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    ShowSpinValue(f->SpinEditTendenzAnzTotal, AnzTotal);
    f->SpinEditTendenzAnzCompare->setValue(AnzCompare);
    f->SpinEditTendenzAnzBasic->setValue(AnzBasic);
    f->EditTendenzHysteresis->setText(FromAnsi(FloatToStrDec(5, Hysteresis)));
    ShowSpinValue(f->SpinEditTendenzGutWertePrz, GutWertePrz);
    SelectListItem(f->CmbBoxTendenzVirtKlemmeOnly, VirtKlemme_Only);
    f->SpinEditTendenzAnzTotalChange(nullptr);
    PageRestoreParamsChanged(false);
}

void TTendenzFunc::ReDispParams()
{
    auto* f = PageOf<TFrameTendenz>(*this);
    if (!TreeQuickReDisp && f) {
        AnzTotal = ShownSpinValue(f->SpinEditTendenzAnzTotal, AnzTotal);
        AnzCompare = TendenzClampWidth(f->SpinEditTendenzAnzCompare->value(), AnzTotal);
        f->SpinEditTendenzAnzCompare->setValue(AnzCompare);
        AnzBasic = TendenzClampWidth(f->SpinEditTendenzAnzBasic->value(), AnzTotal);
        f->SpinEditTendenzAnzBasic->setValue(AnzBasic);
        // Only the size of the difference counts.
        Hysteresis = float(std::fabs(StrToFloatTolDef(ToAnsi(f->EditTendenzHysteresis->text()), 1.0)));
        f->EditTendenzHysteresis->setText(FromAnsi(FloatToStrDec(5, Hysteresis)));
        GutWertePrz = ShownSpinValue(f->SpinEditTendenzGutWertePrz, GutWertePrz);
        VirtKlemme_Only = SelectedListItem(f->CmbBoxTendenzVirtKlemmeOnly, VirtKlemme_Only);
    }
    SetVirtTerminalOnlyCaption(TypText, VirtKlemme_Only);
}
