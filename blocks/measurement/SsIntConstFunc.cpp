#include "blocks/measurement/SsIntConstFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TSsIntConstFunc;

const TParamSpec<F> IntConstParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::IntConstIndex},
};

} // namespace

QList<QByteArray> SsIntConstLines()
{
    return {"Serial no. (Korvo)"};
}

TSsIntConstFunc::TSsIntConstFunc()
{
    TypNr = TypIntConst;
    TypText = LangBytes(7310);
    FrameClass = &FrameSsIntConstClass;
    HelpCtx = 0;
    TaskID = 2;
}

void TSsIntConstFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, IntConstParams);
}

void TSsIntConstFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, IntConstParams);
}

void TSsIntConstFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, IntConstParams);
}

QByteArray TSsIntConstFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    return s;
}

void TSsIntConstFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
}

void TSsIntConstFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam1(2, ParamVariant::fromInt32(IntConstIndex));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsIntConstFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        IntConstIndex = TemplateFuncObj->RdParam(2, ParamVariant::fromInt32(IntConstIndex)).toInt32();
}
