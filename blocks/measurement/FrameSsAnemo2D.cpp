/*
 * Builds the 2D anemometer page and moves its two virtual sensors between the block and the page.
 * The constructor creates the terminal list, the RS485 sensor address, the sector and averaging
 * lists, and six virtual terminal and sensor rows taken from a table. It then looks up three of
 * those controls by name. The humidity and temperature sensor lists share one handler, which
 * rewrites the temperature row's label from both lists' indexes. ShowMore selects the stored
 * sensors with the lists' signals blocked, and TakeMore reads the selections back into the block.
 */
#include "blocks/measurement/FrameSsAnemo2D.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsAnemo2DThiesFunc.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

// Pairs the page's class name with NewPage for this type.
const TFrameClassInfo FrameSsAnemo2DClass = {"TFrameSsAnemo2D", &NewPage<TFrameSsAnemo2D>};

TFrameSsAnemo2D::TFrameSsAnemo2D(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsAnemo2D");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxSsAnemo2D", 0, 0, 600, 250);
    MakeLangLabel(g, "LblSsAnemo2DKlemme", 10, 22, 160, 5739, "Terminal block");
    QComboBox* klemme = MakeListBox(g, "CmbBoxSsAnemo2DKlemme", 180, 20, 50);
    // The label is kept so that " (RS485)" can be appended once InitBlockPage has run; the suffix
    // then follows whatever text the label has at that point.
    QLabel* slaveAdr = MakeLangLabel(g, "LblSsAnemo2DSlaveAdr", 10, 47, 160, 5780, "Sensor address");
    MakeSpinEdit(g, "SpinEditSsAnemo2DSlaveAdr", 180, 45, 0, 99);
    MakeLangLabel(g, "LblSsAnemo2DSectorDirection", 10, 72, 160, 5949, "Sectoring Wind direction");
    FillListLines(MakeListBox(g, "CmbBoxSsAnemo2DSectorDirection", 180, 70, 50), Anemo2DSectorLines());

    MakeLangLabel(g, "LblSsAnemo2DAverageMode", 10, 102, 160, 5943, "Averaging mode");
    MakeLangLabel(g, "LblSsAnemo2DAverageModeSpeed", 10, 127, 160, 5941, "Wind speed");
    FillListLines(MakeListBox(g, "CmbBoxSsAnemo2DAverageModeSpeed", 180, 125, 100), Anemo2DAverageLines());
    MakeLangLabel(g, "LblSsAnemo2DAverageModeDirection", 10, 152, 160, 5942, "Wind direction");
    FillListLines(MakeListBox(g, "CmbBoxSsAnemo2DAverageModeDirection", 180, 150, 100),
                  Anemo2DAverageLines());

    // The virtual terminals and sensors, each a label and its list.
    MakeLangLabel(g, "LblSsAnemo2DVirtKlemmeNr", 300, 22, 160, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblSsAnemo2DAdrVirtSsNr", 300, 152, 160, 5792, "Virtual Sensor");
    // Each row holds a label name, a list name, the list's top y, a text id and a fallback
    // caption. The label sits 2 px below its list. The last two rows, at y 175 and 200, fall under
    // the "Virtual Sensor" heading at 152.
    const struct
    {
        const char* label;
        const char* list;
        int y;
        int textId;
        const char* caption;
    } virtualRows[] = {
        {"LblSsAnemo2DVirtKlemmeNrSpeed", "CmbBoxSsAnemo2DVirtKlemmeNrSpeed", 45, 5941, "Wind speed"},
        {"LblSsAnemo2DVirtKlemmeNrDirection", "CmbBoxSsAnemo2DVirtKlemmeNrDirection", 70, 5942,
         "Wind direction"},
        {"LblSsAnemo2DVirtKlemmeNrSpeedMax", "CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax", 95, 5946,
         "Wind speed maximum"},
        {"LblSsAnemo2DVirtKlemmeNrTemp", "CmbBoxSsAnemo2DVirtKlemmeNrTemp", 120, 928, "Temperature"},
        {"LblSsAnemo2DAdrVirtSsNrRelLuftfeuchte", "CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte", 175, 5971,
         "Relative humidity"},
        {"LblSsAnemo2DAdrVirtSsNrAbsTemp", "CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp", 200, 928, "Temperature"},
    };
    for (const auto& r : virtualRows) {
        MakeLangLabel(g, r.label, 300, r.y + 2, 200, r.textId, r.caption);
        FillVirtualList(MakeListBox(g, r.list, 510, r.y, 70), true);
    }
    // The loop keeps no pointers, so the three controls the handler needs are fetched by the names
    // in the table.
    LblSsAnemo2DVirtKlemmeNrTemp = FindControl<QLabel>(g, "LblSsAnemo2DVirtKlemmeNrTemp");
    CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte =
        FindControl<QComboBox>(g, "CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte");
    CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp = FindControl<QComboBox>(g, "CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp");

    InitBlockPage(this, g);
    slaveAdr->setText(slaveAdr->text() + " (RS485)");
    FillSerialTerminalList(klemme);
    // Both lists pass themselves as the sender. The handler ignores it and always reads both
    // indexes.
    for (QComboBox* c : {CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp})
        connect(c, &QComboBox::currentIndexChanged, this,
                [this, c] { CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchteChange(c); });
}

// Anemo2DTempLabel works on the two current indexes, whichever list changed, and its bytes are
// read as Latin-1.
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
    // Assumes the page is a TFrameSsAnemo2D; any other page type makes this cast invalid.
    auto& f = static_cast<TFrameSsAnemo2D&>(page);
    // While the blockers live, a selection raises no currentIndexChanged, so the label handler
    // does not run. Both are released when the method returns.
    const QSignalBlocker humidity(f.CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte);
    const QSignalBlocker temp(f.CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp);
    SelectListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, VirtSsNrRelLuftfeuchte);
    SelectListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp, VirtSsNrAbsTemp);
}

void TSsAnemo2DThiesFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsAnemo2D&>(page);
    // Each stored number is passed along with its list, so reading goes through the same helper
    // for both sensors.
    VirtSsNrRelLuftfeuchte =
        SelectedListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte, VirtSsNrRelLuftfeuchte);
    VirtSsNrAbsTemp = SelectedListItem(f.CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp, VirtSsNrAbsTemp);
}
