/*
 * Builds the external trigger block's page as one group box holding a terminal list, filled from
 * MesstaktExternKlemmeLines, and a mode list whose three entries are arrow symbols. The page is
 * registered under its class name so that NewPage can create it by name.
 */
#include "blocks/measurement/FrameMesstaktExtern.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/MesstaktExternFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// The symbol font's two edge arrows, in a font every desktop has.
const QString DirectionArrows[3] = {QString(QChar(0x2197)), QString(QChar(0x2198)),
                                    QString(QChar(0x2197)) + QChar(0x2198)};

} // namespace

const TFrameClassInfo FrameMesstaktExternClass = {"TFrameMesstaktExtern", &NewPage<TFrameMesstaktExtern>};

TFrameMesstaktExtern::TFrameMesstaktExtern(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMesstaktExtern");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxMesstaktExtern", 0, 0, 400, 75);
    MakeLabelledList(g, "LblMesstaktExternKlemme", "CmbBoxMesstaktExternKlemme", 20, 5739, "Terminal block",
                     70, MesstaktExternKlemmeLines());
    QComboBox* direction = MakeLabelledList(g, "LblMesstaktExternDirection", "CmbBoxMesstaktExternDirection",
                                            45, 5009, "Mode", 70);
    InitBlockPage(this, g);
    // The arrows are added after InitBlockPage and in the array's order, so mode index 0, 1 and 2
    // show the first, the second and the combined arrow.
    for (const QString& arrows : DirectionArrows)
        direction->addItem(arrows);
}
