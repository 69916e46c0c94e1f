#include "blocks/measurement/MesstaktExternFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TMesstaktExternFunc;

const TParamSpec<F> MesstaktExternParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::Direction},
};

} // namespace

QList<QByteArray> MesstaktExternKlemmeNames()
{
    return {"D 1-2", "D 3-4", "E 1-2", "E 3-4"};
}

QList<QByteArray> MesstaktExternKlemmeLines()
{
    return IsKorvo1000() ? MesstaktExternKlemmeNames() : MesstaktExternKlemmeNames().mid(0, 2);
}

QList<QByteArray> MesstaktExternDirectionLines()
{
    return {"\xEC", "\xEE", "\xEC\xEE"};
}

TMesstaktExternFunc::TMesstaktExternFunc()
{
    TypNr = TypExtTrigger;
    TypText = LangBytes(5733);
    FrameClass = &FrameMesstaktExternClass;
    HelpCtx = 303;
    TaskID = 1;
}

void TMesstaktExternFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, MesstaktExternParams);
}

void TMesstaktExternFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, MesstaktExternParams);
}

void TMesstaktExternFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, MesstaktExternParams);
}

QByteArray TMesstaktExternFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, LineAt(MesstaktExternKlemmeNames(), Klemme));
    PrintSettingLine(s, 5009, LineAt(MesstaktExternDirectionLines(), Direction));
    // The channel measures on the trigger: its storing block has no regular interval.
    XMLStoreInterval = 0;
    return s;
}

void TMesstaktExternFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam2(2, ParamVariant::fromInt32(Klemme), 3, ParamVariant::fromInt32(Direction));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TMesstaktExternFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    Klemme = TemplateFuncObj->RdParam(2, ParamVariant::fromInt32(Klemme)).toInt32();
    Direction = TemplateFuncObj->RdParam(3, ParamVariant::fromInt32(Direction)).toInt32();
}

void TMesstaktExternFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    // A terminal the model does not offer is still named, from the list of every model.
    TreeNodeAddTerminalTag(-1, LineAt(MesstaktExternKlemmeNames(), Klemme), false);
}
