#include "blocks/measurement/Arithmetik4Func.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TArithmetik4Func;

const TParamSpec<F> Arithmetik4Params[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNr1},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNr2},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNr3},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNr4},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::Modus},
};

} // namespace

QList<QByteArray> Arithmetik4ModeLines()
{
    return {"(1+2+3+4) / n", "1 + 2 + 3 + 4", "1 - 2 - 3 - 4", "1 * 2 * 3 * 4", "1 / 2 / 3 / 4"};
}

QByteArray Arithmetik4OperandLabel(int n)
{
    return LangBytes(5792) + " " + QByteArray::number(n);
}

TArithmetik4Func::TArithmetik4Func()
{
    TypNr = TypArithmetic4;
    TypText = LangBytes(5830);
    FrameClass = &FrameArithmetik4Class;
    HelpCtx = 326;
    TaskID = 2;
}

int32_t TArithmetik4Func::Operand(int n) const
{
    const int32_t v[4] = {VirtSsNr1, VirtSsNr2, VirtSsNr3, VirtSsNr4};
    return n >= 1 && n <= 4 ? v[n - 1] : 0;
}

void TArithmetik4Func::Clone()
{
    CloneByParamTable<TFuncObj>(*this, Arithmetik4Params);
}

void TArithmetik4Func::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, Arithmetik4Params);
}

void TArithmetik4Func::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, Arithmetik4Params);
}

void TArithmetik4Func::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, Arithmetik4Params);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TArithmetik4Func::ReadTemplate()
{
    ReadTemplateParamTable(*this, Arithmetik4Params);
}

QByteArray TArithmetik4Func::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    const QList<QByteArray> lines = VirtualListLines(true);
    for (int n = 1; n <= 4; ++n)
        PrintSettingLine(s, Arithmetik4OperandLabel(n), LineAt(lines, Operand(n)));
    PrintSettingLine(s, 5009, LineAt(Arithmetik4ModeLines(), Modus));
    return s;
}

void TArithmetik4Func::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    for (int n = 1; n <= 4; ++n)
        InputInfo[n] = VirtualInterfaceText(Operand(n), true, Arithmetik4OperandLabel(n));
}

void TArithmetik4Func::SetCaption()
{
    SetCurrentCaption("[]  " + TypText);
    TreeNodeAddTerminalTag(VirtSsNr1, "", true);
    for (int n = 2; n <= 4; ++n)
        TreeNodeAddTerminalTag(Operand(n), "", false);
}
