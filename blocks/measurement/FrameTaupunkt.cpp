/*
 * Builds the page of the dew-point block with two virtual-sensor lists, one for humidity and one
 * for temperature, each with a search attached. ShowMore and TakeMore reach only the temperature
 * list, and they find it by its object name.
 */
#include "blocks/measurement/FrameTaupunkt.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TaupunktFunc.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

const TFrameClassInfo FrameTaupunktClass = {"TFrameTaupunkt", &NewPage<TFrameTaupunkt>};

TFrameTaupunkt::TFrameTaupunkt(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameTaupunkt");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxTaupunkt", 0, 0, 600, 100);
    MakeLangLabel(g, "LblTaupunktVirtSsNrText", 250, 20, 150, 5792, "Virtual Sensor");
    QLabel* feuchte = MakeLangLabel(g, "LblTaupunktVirtSsNrFeuchte", 10, 45, 230, 0, "");
    QComboBox* cmbFeuchte = MakeListBox(g, "CmbBoxTaupunktVirtSsNrFeuchte", 250, 43, 70);
    MakeLangLabel(g, "LblTaupunktVirtSsNrTemp", 10, 70, 230, 928, "Temperature");
    QComboBox* cmbTemp = MakeListBox(g, "CmbBoxTaupunktVirtSsNrTemp", 250, 68, 70);
    InitBlockPage(this, g);
    // The humidity label gets its text after InitBlockPage, from TaupunktFeuchteLabel.
    feuchte->setText(FromAnsi(TaupunktFeuchteLabel()));
    FillVirtualList(cmbFeuchte, true);
    FillVirtualList(cmbTemp, false);
    AttachVirtSensorSearch(cmbFeuchte);
    AttachVirtSensorSearch(cmbTemp);
}

// ---- the dew-point block on this page ----

void TTaupunktFunc::ShowMore(TFuncFrame& page)
{
    // The list is looked up by name, so this name must stay the same as the one given in the
    // constructor.
    ShowVirtualSensor(&page, "CmbBoxTaupunktVirtSsNrTemp", VirtSsNrTemp);
}

void TTaupunktFunc::TakeMore(TFuncFrame& page)
{
    VirtSsNrTemp = ShownVirtualSensor(&page, "CmbBoxTaupunktVirtSsNrTemp", VirtSsNrTemp);
}
