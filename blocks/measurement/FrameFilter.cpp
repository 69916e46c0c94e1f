/*
 * Builds the filter block's page: a mode list, the period width (2 to 60 cycles, starting at 5),
 * the minimum number of good values (1 to 60, starting at 1) and the virtual terminal that alone
 * gets the filtered value. The filter block's TakeMore then keeps the good-value count within the
 * period width.
 */
#include "blocks/measurement/FrameFilter.h"

#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

const TFrameClassInfo FrameFilterClass = {"TFrameFilter", &NewPage<TFrameFilter>};

TFrameFilter::TFrameFilter(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameFilter");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxFilter", 0, 0, 600, 125);
    MakeLangLabel(g, "LblFilterMode", 10, 22, 300, 5009, "Mode");
    QComboBox* mode = MakeListBox(g, "CmbBoxFilterMode", 320, 20, 150);
    MakeLangLabel(g, "LblFilterPeriodWidth", 10, 47, 300, 5974, "Period / width [meas. cycles]");
    MakeSpinEdit(g, "SpinEditFilterPeriodWidth", 320, 45, 2, 60)->setValue(5);
    MakeLangLabel(g, "LblFilterGutWerte", 10, 72, 300, 5804, "Number min. 'good' values");
    MakeSpinEdit(g, "SpinEditFilterAnzGutWerte", 320, 70, 1, 60)->setValue(1);
    MakeLangLabel(g, "LblFilterVirtKlemmeOnly", 10, 97, 300, 5975,
                  "Filtered value output only to Virtual Terminal ID");
    QComboBox* only = MakeListBox(g, "CmbBoxFilterVirtKlemmeOnly", 320, 95, 70);
    InitBlockPage(this, g);
    FillListLines(mode, FilterModeLines());
    // Wide enough for the longest mode in the language shown.
    WidenToItems(mode);
    FillVirtualList(only, true);
    AttachVirtTerminalSearch(only);
}

// ---- the filter block on this page ----

void TFilterFunc::TakeMore(TFuncFrame& page)
{
    // The count of good values may not exceed the period: with PeriodWidth 5 and AnzGutWerte 8,
    // AnzGutWerte becomes 5 and the spin edit is set to show 5 as well.
    if (AnzGutWerte > PeriodWidth) {
        AnzGutWerte = PeriodWidth;
        ShowSpinValue(FindControl<QSpinBox>(&page, "SpinEditFilterAnzGutWerte"), AnzGutWerte);
    }
}
