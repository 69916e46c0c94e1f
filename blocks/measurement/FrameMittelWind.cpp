/*
 * Builds the wind mean page as a small grid, with rows for speed and direction and columns for
 * virtual sensor, virtual terminal and averaging mode, and with the interval and the minimum
 * number of good values below it. ShowMore and TakeMore on the wind mean block copy its fields
 * into and out of the named controls. ShowMore raises Filling while it shows, so the
 * averaging-mode rule in CmbBoxMeanWindAverageModeSpeedChange runs only on the user's changes.
 * That rule sets the speed mode to index 1 whenever the direction mode is at index 2.
 */
#include "blocks/measurement/FrameMittelWind.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/MittelWindFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

const TFrameClassInfo FrameMittelWindClass = {"TFrameMittelWind", &NewPage<TFrameMittelWind>};

TFrameMittelWind::TFrameMittelWind(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMittelWind");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxMittelWind", 0, 0, 600, 150);
    // These are the x positions of the three columns: the headers on row 20 and the lists on rows
    // 43 and 68 all use them.
    const int col[3] = {150, 280, 420};
    MakeLangLabel(g, "LblMeanWindAdrVirtSsNrTextFor", col[0], 20, 120, 5792, "Virtual Sensor");
    MakeLangLabel(g, "LblMeanWindAdrVirtKlemmeNrTextFor", col[1], 20, 136, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblMeanWindAverageModeTextFor", col[2], 20, 176, 5943, "Averaging mode");
    MakeLangLabel(g, "LblMeanWindVirtSsNrSpeed", 10, 45, 130, 5941, "Wind speed");
    MakeLangLabel(g, "LblMeanWindVirtSsNrDirection", 10, 70, 130, 5942, "Wind direction");
    // Each row is labelled once, in the sensor column; the other columns'
    // row labels exist by name and stay hidden.
    for (const char* name : {"LblMeanWindVirtKlemmeNrSpeed", "LblMeanWindAverageModeSpeed"})
        MakeLangLabel(g, name, 0, 0, 0, 5941, "Wind speed")->hide();
    for (const char* name : {"LblMeanWindVirtKlemmeNrDirection", "LblMeanWindAverageModeDirection"})
        MakeLangLabel(g, name, 0, 0, 0, 5942, "Wind direction")->hide();
    QComboBox* sensorSpeed = MakeListBox(g, "CmbBoxMeanWindVirtSsNrSpeed", col[0], 43, 70);
    QComboBox* sensorDirection = MakeListBox(g, "CmbBoxMeanWindVirtSsNrDirection", col[0], 68, 70);
    QComboBox* terminalSpeed = MakeListBox(g, "CmbBoxMeanWindVirtKlemmeNrSpeed", col[1], 43, 70);
    QComboBox* terminalDirection = MakeListBox(g, "CmbBoxMeanWindVirtKlemmeNrDirection", col[1], 68, 70);
    CmbBoxMeanWindAverageModeSpeed = MakeListBox(g, "CmbBoxMeanWindAverageModeSpeed", col[2], 43, 130);
    CmbBoxMeanWindAverageModeDirection =
        MakeListBox(g, "CmbBoxMeanWindAverageModeDirection", col[2], 68, 130);
    MakeLangLabel(g, "LblMeanWindIntervall", 10, 97, 130, 5803, "Mean interval");
    CmbBoxMeanWindIntervall = MakeListBox(g, "CmbBoxMeanWindIntervall", col[0], 95, 90);
    MakeLangLabel(g, "LblMeanWindGutWerte", 10, 122, 260, 5804, "Number min. 'good' values");
    SpinEditMeanWindAnzGutWerte = MakeSpinBox(g, "SpinEditMeanWindAnzGutWerte", col[1], 120, 1, 17280, 1);
    // Its own width: the table is narrower than the station group box.
    const int w = width();
    InitBlockPage(this, g);
    // Keeps the height that InitBlockPage leaves but restores the width read before it.
    resize(w, height());
    FillVirtualList(sensorSpeed, true);
    FillVirtualList(sensorDirection, false);
    FillVirtualList(terminalSpeed, true);
    FillVirtualList(terminalDirection, true);
    FillListLines(CmbBoxMeanWindAverageModeSpeed, TMittelWindFunc::SpeedModeLines());
    FillListLines(CmbBoxMeanWindAverageModeDirection, TMittelWindFunc::DirectionModeLines());
    FillIntervalList(CmbBoxMeanWindIntervall);
    AttachVirtSensorSearch(sensorSpeed, owner);
    AttachVirtSensorSearch(sensorDirection, owner);
    AttachVirtTerminalSearch(terminalSpeed, owner);
    AttachVirtTerminalSearch(terminalDirection, owner);
    // Both mode lists run the same rule, so a change to either one checks the pair again.
    for (QComboBox* c : {CmbBoxMeanWindAverageModeSpeed, CmbBoxMeanWindAverageModeDirection})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!Filling)
                CmbBoxMeanWindAverageModeSpeedChange();
        });
}

void TFrameMittelWind::CmbBoxMeanWindAverageModeSpeedChange()
{
    // With the direction at index 2, any speed choice, including one the user has just made, is
    // set back to index 1. That setCurrentIndex emits currentIndexChanged again and reaches this
    // rule once more; the second pass changes nothing, so no further signal follows.
    if (CmbBoxMeanWindAverageModeDirection->currentIndex() == 2)
        CmbBoxMeanWindAverageModeSpeed->setCurrentIndex(1);
}

// ---- the wind mean block on this page ----

void TMittelWindFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMittelWind&>(page);
    // Raised so that selecting the stored modes cannot make the rule overwrite a stored speed mode
    // that is paired with direction mode 2.
    f.Filling = true;
    ShowVirtualSensor(&f, "CmbBoxMeanWindVirtSsNrDirection", VirtSsNrDirection);
    SelectListItem(f.CmbBoxMeanWindAverageModeSpeed, AverModeSpeed);
    SelectListItem(f.CmbBoxMeanWindAverageModeDirection, AverModeDirection);
    SelectInterval(f.CmbBoxMeanWindIntervall, Intervall);
    ShowSpinValue(f.SpinEditMeanWindAnzGutWerte, AnzGutWerte);
    f.Filling = false;
}

void TMittelWindFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMittelWind&>(page);
    VirtSsNrDirection = ShownVirtualSensor(&f, "CmbBoxMeanWindVirtSsNrDirection", VirtSsNrDirection);
    // A dominant sector read on a Korvo logger, which does not offer it,
    // shows no line and stays.
    AverModeSpeed = SelectedListItem(f.CmbBoxMeanWindAverageModeSpeed, AverModeSpeed);
    AverModeDirection = SelectedListItem(f.CmbBoxMeanWindAverageModeDirection, AverModeDirection);
    TakeIntervalAndValidValues(f.CmbBoxMeanWindIntervall, f.SpinEditMeanWindAnzGutWerte, Intervall,
                               AnzGutWerte);
}
