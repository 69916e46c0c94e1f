/*
 * Registers the SPI input page and builds its three rows of terminal block, relay supply and value
 * number, naming the controls from a TSPIRowNames table so another SPI page can reuse the same
 * layout.
 */
#include "blocks/measurement/FrameSsSPIIn.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>

const TFrameClassInfo FrameSsSPIInClass = {"TFrameSsSPIIn", &NewPage<TFrameSsSPIIn>};

// Labels sit at x 10 and lists at x 350, in rows 25 pixels apart starting at 20; only the control
// names vary between callers.
void MakeSPIRows(QWidget* box, const TSPIRowNames& names)
{
    MakeLangLabel(box, names.KlemmeLabel, 10, 22, 330, 5739, "Terminal block");
    // The terminal list takes the serial terminals, while the relay and value lists take fixed
    // lines.
    FillSerialTerminalList(MakeListBox(box, names.Klemme, 350, 20, 50));
    MakeLangLabel(box, names.RelayLabel, 10, 47, 330, 5750,
                  "Auxiliary sensor supply via relay contact at terminal block");
    FillListLines(MakeListBox(box, names.Relay, 350, 45, 70), SPIRelayLines());
    MakeLangLabel(box, names.ValueNoLabel, 10, 72, 330, 5782, "Value no.");
    FillListLines(MakeListBox(box, names.ValueNo, 350, 70, 50), SPIValueNoLines());
}

TFrameSsSPIIn::TFrameSsSPIIn(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsSPIIn");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsSPIIn", 0, 0, 600, 100);
    MakeSPIRows(b, {"LblSPIInKlemme", "CmbBoxSsSPIInKlemme", "LblSsSPIInRelay", "CmbBoxSsSPIRelay",
                    "LblSPIInValueNo", "CmbBoxSsSPIValueNo"});
    InitBlockPage(this, b);
}
