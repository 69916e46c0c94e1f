/*
 * Defines the external trigger's two parameters (terminal and edge direction), its terminal and
 * edge lists, and its caption. The stored terminal indexes the full list of four. The page offers
 * all four only on a Korvo 1000 and the first two on other models. The caption always names the
 * terminal from the full list.
 */
#include "blocks/measurement/MesstaktExternFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TMesstaktExternFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> MesstaktExternParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,    .Label = 5739, .Lines = MesstaktExternKlemmeNames,    .Control = "CmbBoxMesstaktExternKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::Direction, .Label = 5009, .Lines = MesstaktExternDirectionLines, .Control = "CmbBoxMesstaktExternDirection"},
};
// clang-format on

} // namespace

QList<QByteArray> MesstaktExternKlemmeNames()
{
    return {"D 1-2", "D 3-4", "E 1-2", "E 3-4"};
}

QList<QByteArray> MesstaktExternKlemmeLines()
{
    // Example: on other models the lines are "D 1-2" and "D 3-4", so stored indexes 2 and 3 have
    // no line on the page there.
    return IsKorvo1000() ? MesstaktExternKlemmeNames() : MesstaktExternKlemmeNames().mid(0, 2);
}

QList<QByteArray> MesstaktExternDirectionLines()
{
    return {"\xEC", "\xEE", "\xEC\xEE"};
}

TMesstaktExternFunc::TMesstaktExternFunc()
{
    SetBlockType(*this, {.TypNr = TypExtTrigger,
                         .TypText = LangBytes(5733),
                         .Frame = &FrameMesstaktExternClass,
                         .HelpCtx = 303,
                         .TaskID = 1});
}

TParamTable<TMesstaktExternFunc> TMesstaktExternFunc::Params()
{
    return MesstaktExternParams;
}

void TMesstaktExternFunc::PassPrintContext(TPrintContext& pc) const
{
    // Zero tells the storing block below that the channel has no regular interval, whatever
    // arrived from above.
    pc.XMLStoreInterval = 0;
}

void TMesstaktExternFunc::SetCaption()
{
    // The base caption is set first, and the terminal tag is then added to it.
    TSensorFunc::ReDispParams();
    // A terminal the model does not offer is still named, from the list of every model.
    TreeNodeAddTerminalTag(-1, LineAt(MesstaktExternKlemmeNames(), Klemme), false);
}
