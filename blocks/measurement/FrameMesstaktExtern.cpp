#include "blocks/measurement/FrameMesstaktExtern.h"

#include "blocks/measurement/MesstaktExternFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

TFuncFrame* createFrameMesstaktExtern(QWidget* owner)
{
    return new TFrameMesstaktExtern(owner);
}

// The symbol font's two edge arrows, in a font every desktop has.
const QString DirectionArrows[3] = {QString(QChar(0x2197)), QString(QChar(0x2198)),
                                    QString(QChar(0x2197)) + QChar(0x2198)};

} // namespace

const TFrameClassInfo FrameMesstaktExternClass = {"TFrameMesstaktExtern", &createFrameMesstaktExtern};

TFrameMesstaktExtern::TFrameMesstaktExtern(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMesstaktExtern");
    GrpBoxMesstaktExtern = MakeControl<QGroupBox>(this, "GrpBoxMesstaktExtern", 0, 0, 400, 75);
    LblMesstaktExternKlemme =
        MakeLangLabel(GrpBoxMesstaktExtern, "LblMesstaktExternKlemme", 10, 22, 150, 5739, "Terminal block");
    CmbBoxMesstaktExternKlemme = MakeListBox(GrpBoxMesstaktExtern, "CmbBoxMesstaktExternKlemme", 170, 20, 70);
    LblMesstaktExternDirection =
        MakeLangLabel(GrpBoxMesstaktExtern, "LblMesstaktExternDirection", 10, 47, 150, 5009, "Mode");
    CmbBoxMesstaktExternDirection =
        MakeListBox(GrpBoxMesstaktExtern, "CmbBoxMesstaktExternDirection", 170, 45, 70);
    InitBlockPage(this, GrpBoxMesstaktExtern);
    FillListLines(CmbBoxMesstaktExternKlemme, MesstaktExternKlemmeLines());
    for (const QString& arrows : DirectionArrows)
        CmbBoxMesstaktExternDirection->addItem(arrows);
}

// ---- the external trigger on this page ----

void TMesstaktExternFunc::DispParams()
{
    auto* f = PageOf<TFrameMesstaktExtern>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxMesstaktExternKlemme, Klemme);
    SelectListItem(f->CmbBoxMesstaktExternDirection, Direction);
    PageRestoreParamsChanged(false);
}

void TMesstaktExternFunc::ReDispParams()
{
    auto* f = PageOf<TFrameMesstaktExtern>(*this);
    if (!TreeQuickReDisp && f) {
        Klemme = SelectedListItem(f->CmbBoxMesstaktExternKlemme, Klemme);
        Direction = SelectedListItem(f->CmbBoxMesstaktExternDirection, Direction);
    }
    SetCaption();
}
