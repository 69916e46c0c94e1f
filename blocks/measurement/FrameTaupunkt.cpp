#include "blocks/measurement/FrameTaupunkt.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TaupunktFunc.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

TFuncFrame* createFrameTaupunkt(QWidget* owner)
{
    return new TFrameTaupunkt(owner);
}

} // namespace

const TFrameClassInfo FrameTaupunktClass = {"TFrameTaupunkt", &createFrameTaupunkt};

TFrameTaupunkt::TFrameTaupunkt(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameTaupunkt");
    GrpBoxTaupunkt = MakeControl<QGroupBox>(this, "GrpBoxTaupunkt", 0, 0, 600, 100);
    LblTaupunktVirtSsNrText =
        MakeLangLabel(GrpBoxTaupunkt, "LblTaupunktVirtSsNrText", 250, 20, 150, 5792, "Virtual Sensor");
    LblTaupunktVirtSsNrFeuchte =
        MakeLangLabel(GrpBoxTaupunkt, "LblTaupunktVirtSsNrFeuchte", 10, 45, 230, 0, "");
    CmbBoxTaupunktVirtSsNrFeuchte = MakeListBox(GrpBoxTaupunkt, "CmbBoxTaupunktVirtSsNrFeuchte", 250, 43, 70);
    LblTaupunktVirtSsNrTemp =
        MakeLangLabel(GrpBoxTaupunkt, "LblTaupunktVirtSsNrTemp", 10, 70, 230, 928, "Temperature");
    CmbBoxTaupunktVirtSsNrTemp = MakeListBox(GrpBoxTaupunkt, "CmbBoxTaupunktVirtSsNrTemp", 250, 68, 70);
    InitBlockPage(this, GrpBoxTaupunkt);
    LblTaupunktVirtSsNrFeuchte->setText(FromAnsi(TaupunktFeuchteLabel()));
    FillVirtualList(CmbBoxTaupunktVirtSsNrFeuchte, true);
    FillVirtualList(CmbBoxTaupunktVirtSsNrTemp, false);
    AttachVirtSensorSearch(CmbBoxTaupunktVirtSsNrFeuchte);
    AttachVirtSensorSearch(CmbBoxTaupunktVirtSsNrTemp);
}

// ---- the dew-point block on this page ----

void TTaupunktFunc::DispParams()
{
    auto* f = PageOf<TFrameTaupunkt>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxTaupunktVirtSsNrFeuchte, VirtualListIndex(VirtSsNrFeuchte, true));
    SelectListItem(f->CmbBoxTaupunktVirtSsNrTemp, VirtualListIndex(VirtSsNrTemp, false));
    PageRestoreParamsChanged(false);
}

void TTaupunktFunc::ReDispParams()
{
    auto* f = PageOf<TFrameTaupunkt>(*this);
    if (!TreeQuickReDisp && f) {
        VirtSsNrFeuchte = SelectedListItem(f->CmbBoxTaupunktVirtSsNrFeuchte, VirtSsNrFeuchte);
        VirtSsNrTemp = VirtualFromListIndex(
            SelectedListItem(f->CmbBoxTaupunktVirtSsNrTemp, VirtualListIndex(VirtSsNrTemp, false)), false);
    }
    SetCaption();
}
