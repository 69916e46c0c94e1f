#include "blocks/measurement/FrameArithmetik4.h"

#include "blocks/measurement/Arithmetik4Func.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

TFuncFrame* createFrameArithmetik4(QWidget* owner)
{
    return new TFrameArithmetik4(owner);
}

const char* const LabelNames[4] = {"LblArithmetik4VirtSs1", "LblArithmetik4VirtSs2", "LblArithmetik4VirtSs3",
                                   "LblArithmetik4VirtSs4"};
const char* const ListNames[4] = {"CmbBoxArithmetik4VirtSsNr1", "CmbBoxArithmetik4VirtSsNr2",
                                  "CmbBoxArithmetik4VirtSsNr3", "CmbBoxArithmetik4VirtSsNr4"};

} // namespace

const TFrameClassInfo FrameArithmetik4Class = {"TFrameArithmetik4", &createFrameArithmetik4};

TFrameArithmetik4::TFrameArithmetik4(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameArithmetik4");
    GrpBoxArithmetik4 = MakeControl<QGroupBox>(this, "GrpBoxArithmetik4", 0, 0, 600, 150);
    for (int i = 0; i < 4; ++i) {
        LblArithmetik4VirtSs[i] =
            MakeLangLabel(GrpBoxArithmetik4, LabelNames[i], 10, 22 + 25 * i, 150, 0, "");
        CmbBoxArithmetik4VirtSsNr[i] = MakeListBox(GrpBoxArithmetik4, ListNames[i], 170, 20 + 25 * i, 70);
    }
    LblArithmetik4Modus = MakeLangLabel(GrpBoxArithmetik4, "LblArithmetik4Modus", 10, 122, 150, 5009, "Mode");
    CmbBoxArithmetik4Modus = MakeListBox(GrpBoxArithmetik4, "CmbBoxArithmetik4Modus", 170, 120, 130);
    InitBlockPage(this, GrpBoxArithmetik4);
    for (int i = 0; i < 4; ++i) {
        LblArithmetik4VirtSs[i]->setText(FromAnsi(Arithmetik4OperandLabel(i + 1)));
        FillVirtualList(CmbBoxArithmetik4VirtSsNr[i], true);
        AttachVirtSensorSearch(CmbBoxArithmetik4VirtSsNr[i]);
    }
    FillListLines(CmbBoxArithmetik4Modus, Arithmetik4ModeLines());
}

// ---- the arithmetic block on this page ----

void TArithmetik4Func::DispParams()
{
    auto* f = PageOf<TFrameArithmetik4>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    for (int n = 1; n <= 4; ++n)
        SelectListItem(f->CmbBoxArithmetik4VirtSsNr[n - 1], Operand(n));
    SelectListItem(f->CmbBoxArithmetik4Modus, Modus);
    PageRestoreParamsChanged(false);
}

void TArithmetik4Func::ReDispParams()
{
    auto* f = PageOf<TFrameArithmetik4>(*this);
    if (!TreeQuickReDisp && f) {
        int32_t* fields[4] = {&VirtSsNr1, &VirtSsNr2, &VirtSsNr3, &VirtSsNr4};
        for (int i = 0; i < 4; ++i)
            *fields[i] = SelectedListItem(f->CmbBoxArithmetik4VirtSsNr[i], *fields[i]);
        Modus = SelectedListItem(f->CmbBoxArithmetik4Modus, Modus);
    }
    SetCaption();
}
