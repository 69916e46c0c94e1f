#include "blocks/measurement/FrameArithmetik4.h"

#include "blocks/measurement/Arithmetik4Func.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

const char* const LabelNames[4] = {"LblArithmetik4VirtSs1", "LblArithmetik4VirtSs2", "LblArithmetik4VirtSs3",
                                   "LblArithmetik4VirtSs4"};
const char* const ListNames[4] = {"CmbBoxArithmetik4VirtSsNr1", "CmbBoxArithmetik4VirtSsNr2",
                                  "CmbBoxArithmetik4VirtSsNr3", "CmbBoxArithmetik4VirtSsNr4"};

} // namespace

const TFrameClassInfo FrameArithmetik4Class = {"TFrameArithmetik4", &NewPage<TFrameArithmetik4>};

TFrameArithmetik4::TFrameArithmetik4(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameArithmetik4");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxArithmetik4", 0, 0, 600, 150);
    QLabel* labels[4];
    QComboBox* lists[4];
    for (int i = 0; i < 4; ++i) {
        labels[i] = MakeLangLabel(g, LabelNames[i], 10, 22 + 25 * i, 150, 0, "");
        lists[i] = MakeListBox(g, ListNames[i], 170, 20 + 25 * i, 70);
    }
    MakeLangLabel(g, "LblArithmetik4Modus", 10, 122, 150, 5009, "Mode");
    QComboBox* modus = MakeListBox(g, "CmbBoxArithmetik4Modus", 170, 120, 130);
    InitBlockPage(this, g);
    for (int i = 0; i < 4; ++i) {
        labels[i]->setText(FromAnsi(Arithmetik4OperandLabel(i + 1)));
        FillVirtualList(lists[i], true);
        AttachVirtSensorSearch(lists[i]);
    }
    FillListLines(modus, Arithmetik4ModeLines());
}
