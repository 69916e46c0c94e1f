#include "blocks/measurement/FrameSsAnemo2D.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsAnemo2DThiesFunc.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

TFuncFrame* createFrameSsAnemo2D(QWidget* owner)
{
    return new TFrameSsAnemo2D(owner);
}

} // namespace

const TFrameClassInfo FrameSsAnemo2DClass = {"TFrameSsAnemo2D", &createFrameSsAnemo2D};

TFrameSsAnemo2D::TFrameSsAnemo2D(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsAnemo2D");
    auto* g = GrpBoxSsAnemo2D = MakeControl<QGroupBox>(this, "GrpBoxSsAnemo2D", 0, 0, 600, 250);
    MakeLangLabel(g, "LblSsAnemo2DKlemme", 10, 22, 160, 5739, "Terminal block");
    CmbBoxSsAnemo2DKlemme = MakeListBox(g, "CmbBoxSsAnemo2DKlemme", 180, 20, 50);
    LblSsAnemo2DSlaveAdr = MakeLangLabel(g, "LblSsAnemo2DSlaveAdr", 10, 47, 160, 5780, "Sensor address");
    SpinEditSsAnemo2DSlaveAdr = MakeSpinEdit(g, "SpinEditSsAnemo2DSlaveAdr", 180, 45, 0, 99);
    LblSsAnemo2DSectorDirection =
        MakeLangLabel(g, "LblSsAnemo2DSectorDirection", 10, 72, 160, 5949, "Sectoring Wind direction");
    CmbBoxSsAnemo2DSectorDirection = MakeListBox(g, "CmbBoxSsAnemo2DSectorDirection", 180, 70, 50);

    MakeLangLabel(g, "LblSsAnemo2DAverageMode", 10, 102, 160, 5943, "Averaging mode");
    MakeLangLabel(g, "LblSsAnemo2DAverageModeSpeed", 10, 127, 160, 5941, "Wind speed");
    CmbBoxSsAnemo2DAverageModeSpeed = MakeListBox(g, "CmbBoxSsAnemo2DAverageModeSpeed", 180, 125, 100);
    MakeLangLabel(g, "LblSsAnemo2DAverageModeDirection", 10, 152, 160, 5942, "Wind direction");
    CmbBoxSsAnemo2DAverageModeDirection =
        MakeListBox(g, "CmbBoxSsAnemo2DAverageModeDirection", 180, 150, 100);

    MakeLangLabel(g, "LblSsAnemo2DVirtKlemmeNr", 300, 22, 160, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblSsAnemo2DVirtKlemmeNrSpeed", 300, 47, 200, 5941, "Wind speed");
    CmbBoxSsAnemo2DVirtKlemmeNrSpeed = MakeListBox(g, "CmbBoxSsAnemo2DVirtKlemmeNrSpeed", 510, 45, 70);
    MakeLangLabel(g, "LblSsAnemo2DVirtKlemmeNrDirection", 300, 72, 200, 5942, "Wind direction");
    CmbBoxSsAnemo2DVirtKlemmeNrDirection =
        MakeListBox(g, "CmbBoxSsAnemo2DVirtKlemmeNrDirection", 510, 70, 70);
    MakeLangLabel(g, "LblSsAnemo2DVirtKlemmeNrSpeedMax", 300, 97, 200, 5946, "Wind speed maximum");
    CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax = MakeListBox(g, "CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax", 510, 95, 70);
    LblSsAnemo2DVirtKlemmeNrTemp =
        MakeLangLabel(g, "LblSsAnemo2DVirtKlemmeNrTemp", 300, 122, 200, 928, "Temperature");
    CmbBoxSsAnemo2DVirtKlemmeNrTemp = MakeListBox(g, "CmbBoxSsAnemo2DVirtKlemmeNrTemp", 510, 120, 70);

    MakeLangLabel(g, "LblSsAnemo2DAdrVirtSsNr", 300, 152, 160, 5792, "Virtual Sensor");
    LblSsAnemo2DAdrVirtSsNrRelLuftfeuchte =
        MakeLangLabel(g, "LblSsAnemo2DAdrVirtSsNrRelLuftfeuchte", 300, 177, 200, 5971, "Relative humidity");
    CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte =
        MakeListBox(g, "CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte", 510, 175, 70);
    LblSsAnemo2DAdrVirtSsNrAbsTemp =
        MakeLangLabel(g, "LblSsAnemo2DAdrVirtSsNrAbsTemp", 300, 202, 200, 928, "Temperature");
    CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp = MakeListBox(g, "CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp", 510, 200, 70);

    InitBlockPage(this, GrpBoxSsAnemo2D);
    LblSsAnemo2DSlaveAdr->setText(LblSsAnemo2DSlaveAdr->text() + " (RS485)");
    FillSerialTerminalList(CmbBoxSsAnemo2DKlemme);
    FillListLines(CmbBoxSsAnemo2DSectorDirection, Anemo2DSectorLines());
    FillListLines(CmbBoxSsAnemo2DAverageModeSpeed, Anemo2DAverageLines());
    FillListLines(CmbBoxSsAnemo2DAverageModeDirection, Anemo2DAverageLines());
    for (QComboBox* c : {CmbBoxSsAnemo2DVirtKlemmeNrSpeed, CmbBoxSsAnemo2DVirtKlemmeNrDirection,
                         CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax, CmbBoxSsAnemo2DVirtKlemmeNrTemp,
                         CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp})
        FillVirtualList(c, true);
    for (QComboBox* c : {CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp})
        connect(c, &QComboBox::currentIndexChanged, this,
                [this, c] { CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchteChange(c); });
}

void TFrameSsAnemo2D::CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchteChange(QObject*)
{
    // A user's change is reported by the page protocol the main window connects.
    LblSsAnemo2DVirtKlemmeNrTemp->setText(
        QString::fromLatin1(Anemo2DTempLabel(CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte->currentIndex(),
                                             CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp->currentIndex())));
}

// ---- the 2D anemometer on this page ----

// Showing the stored sensors is no change: the temperature label keeps its text.
void TSsAnemo2DThiesFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsAnemo2D&>(page);
    const QSignalBlocker humidity(f.CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte);
    const QSignalBlocker temp(f.CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp);
    SelectListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, VirtSsNrRelLuftfeuchte);
    SelectListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp, VirtSsNrAbsTemp);
}

void TSsAnemo2DThiesFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsAnemo2D&>(page);
    VirtSsNrRelLuftfeuchte =
        SelectedListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, VirtSsNrRelLuftfeuchte);
    VirtSsNrAbsTemp = SelectedListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp, VirtSsNrAbsTemp);
}
