#include "blocks/measurement/FrameSsSPIIn.h"

#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>

namespace {

TFuncFrame* createFrameSsSPIIn(QWidget* owner)
{
    return new TFrameSsSPIIn(owner);
}

} // namespace

const TFrameClassInfo FrameSsSPIInClass = {"TFrameSsSPIIn", &createFrameSsSPIIn};

TSPIRows MakeSPIRows(QWidget* box, const TSPIRowNames& names)
{
    TSPIRows r;
    MakeLangLabel(box, names.KlemmeLabel, 10, 22, 330, 5739, "Terminal block");
    r.Klemme = MakeListBox(box, names.Klemme, 350, 20, 50);
    r.Klemme->setToolTip("Don't use F when HW index 'c' !");
    MakeLangLabel(box, names.RelayLabel, 10, 47, 330, 5750,
                  "Auxiliary sensor supply via relay contact at terminal block");
    r.Relay = MakeListBox(box, names.Relay, 350, 45, 70);
    MakeLangLabel(box, names.ValueNoLabel, 10, 72, 330, 5782, "Value no.");
    r.ValueNo = MakeListBox(box, names.ValueNo, 350, 70, 50);
    FillTerminalLetters(r.Klemme);
    FillListLines(r.Relay, SPIRelayLines());
    FillListLines(r.ValueNo, SPIValueNoLines());
    return r;
}

void ShowSPIRows(const TSPIRows& rows, int klemme, int relaisNr, int steckplatz)
{
    SelectListItem(rows.Klemme, klemme);
    SelectListItem(rows.Relay, relaisNr);
    SelectListItem(rows.ValueNo, steckplatz - 1);
}

void TakeSPIRows(const TSPIRows& rows, int32_t& klemme, int32_t& relaisNr, int32_t& steckplatz)
{
    klemme = SelectedListItem(rows.Klemme, klemme);
    relaisNr = SelectedListItem(rows.Relay, relaisNr);
    steckplatz = SelectedListItem(rows.ValueNo, steckplatz - 1) + 1;
}

TFrameSsSPIIn::TFrameSsSPIIn(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsSPIIn");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsSPIIn", 0, 0, 600, 100);
    MakeSPIRows(b, {"LblSPIInKlemme", "CmbBoxSsSPIInKlemme", "LblSsSPIInRelay", "CmbBoxSsSPIRelay",
                    "LblSPIInValueNo", "CmbBoxSsSPIValueNo"});
    InitBlockPage(this, b);
}
