#include "blocks/measurement/LinTabelleFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/TableEditor.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TLinTabelleFunc;

const TParamSpec<F> LinTabParams[] = {
    {.Nr = 2,
     .Tag = ConfigBin::TagArrayFloat,
     .Out = [](const F& f) { return TableListParam(f.InArry); },
     .In = [](F& f, const ParamVariant& v) { f.InArry = TableListFromParam(v); }},
    {.Nr = 3,
     .Tag = ConfigBin::TagArrayFloat,
     .Out = [](const F& f) { return TableListParam(f.OutArry); },
     .In = [](F& f, const ParamVariant& v) { f.OutArry = TableListFromParam(v); }},
    {.Nr = 4,
     .Tag = ConfigBin::TagUInt16,
     .Field = &F::NoExtrapolation,
     .Control = "ChkBoxLinTabNoExtrapolation"},
};

// The first word of a column header's text: "IN" of "IN (Water level)".
QByteArray headerWord(int textId)
{
    QByteArray t = LangBytes(textId);
    if (const qsizetype p = t.indexOf(" ("); p >= 0)
        t.truncate(p);
    return t.trimmed();
}

} // namespace

QByteArray LinTabHeader(int column)
{
    return "     " + headerWord(column == 0 ? 5828 : 5829);
}

TLinTabelleFunc::TLinTabelleFunc()
{
    TypNr = TypLinTable;
    TypText = LangBytes(5915);
    FrameClass = &FrameLinTabClass;
    HelpCtx = 323;
    TaskID = 3;
}

void TLinTabelleFunc::Clone()
{
    if (auto* c = CloneByParamTable<TFuncObj>(*this, LinTabParams)) {
        c->InArry = InArry;
        c->OutArry = OutArry;
    }
}

TParamTable<TLinTabelleFunc> TLinTabelleFunc::Params()
{
    return LinTabParams;
}

QByteArray TLinTabelleFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    PrintSettingLine(s, 5917, YesNoText(NoExtrapolation == 1));
    const QByteArray header = TrimPadRight(LinTabHeader(0), 11, ' ') + " " + LinTabHeader(1).trimmed();
    PrintTableRows(s, TypText, header, InArry, OutArry);
    return s;
}

void TLinTabelleFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam1(2, ParamVariant::fromBool(NoExtrapolation == 0));
    TemplateFuncObj->WrModulStore(TableTemplateEntries(InArry, OutArry), true, "");
}

void TLinTabelleFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    // Only a template that asks for extrapolation allows it.
    NoExtrapolation = TemplateFuncObj->RdParam(2, ParamVariant::fromBool(false)).toBool() ? 0 : 1;
    TableFromTemplate(TemplateFuncObj->ModuleValue, InArry, OutArry);
}
