#include "blocks/measurement/FrameFilter.h"

#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

TFuncFrame* createFrameFilter(QWidget* owner)
{
    return new TFrameFilter(owner);
}

} // namespace

const TFrameClassInfo FrameFilterClass = {"TFrameFilter", &createFrameFilter};

TFrameFilter::TFrameFilter(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameFilter");
    GrpBoxFilter = MakeControl<QGroupBox>(this, "GrpBoxFilter", 0, 0, 600, 125);
    QGroupBox* g = GrpBoxFilter;
    LblFilterMode = MakeLangLabel(g, "LblFilterMode", 10, 22, 300, 5009, "Mode");
    CmbBoxFilterMode = MakeListBox(g, "CmbBoxFilterMode", 320, 20, 150);
    LblFilterPeriodWidth =
        MakeLangLabel(g, "LblFilterPeriodWidth", 10, 47, 300, 5974, "Period / width [meas. cycles]");
    SpinEditFilterPeriodWidth = MakeSpinEdit(g, "SpinEditFilterPeriodWidth", 320, 45, 2, 60);
    SpinEditFilterPeriodWidth->setValue(5);
    LblFilterGutWerte = MakeLangLabel(g, "LblFilterGutWerte", 10, 72, 300, 5804, "Number min. 'good' values");
    SpinEditFilterAnzGutWerte = MakeSpinEdit(g, "SpinEditFilterAnzGutWerte", 320, 70, 1, 60);
    SpinEditFilterAnzGutWerte->setValue(1);
    LblFilterVirtKlemmeOnly = MakeLangLabel(g, "LblFilterVirtKlemmeOnly", 10, 97, 300, 5975,
                                            "Filtered value output only to Virtual Terminal ID");
    CmbBoxFilterVirtKlemmeOnly = MakeListBox(g, "CmbBoxFilterVirtKlemmeOnly", 320, 95, 70);
    InitBlockPage(this, g);
    FillListLines(CmbBoxFilterMode, FilterModeLines());
    FillVirtualList(CmbBoxFilterVirtKlemmeOnly, true);
    AttachVirtTerminalSearch(CmbBoxFilterVirtKlemmeOnly);
}

// ---- the filter block on this page ----

void TFilterFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameFilter&>(page);
    if (AnzGutWerte > PeriodWidth) {
        AnzGutWerte = PeriodWidth;
        ShowSpinValue(f.SpinEditFilterAnzGutWerte, AnzGutWerte);
    }
}
