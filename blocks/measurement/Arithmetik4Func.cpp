/*
 * Defines the parameter table and members of the four-operand arithmetic block. Operands 1 to 4
 * are virtual sensor lists whose labels are built from the operand number, and the mode is an
 * index into Arithmetik4ModeLines. Operand maps a number 1 to 4 onto its field, and both
 * SetInterfaceInfo and SetCaption walk the operands through it.
 */
#include "blocks/measurement/Arithmetik4Func.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TArithmetik4Func;
using namespace ConfigBin;

// One function per operand number, so each table entry can hold a plain function pointer.
template <int N> QByteArray operandLabel()
{
    return Arithmetik4OperandLabel(N);
}

// clang-format off
const TParamSpec<F> Arithmetik4Params[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::VirtSsNr1, .LabelOf = operandLabel<1>, .Lines = VirtualLinesWithNone, .Control = "CmbBoxArithmetik4VirtSsNr1"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::VirtSsNr2, .LabelOf = operandLabel<2>, .Lines = VirtualLinesWithNone, .Control = "CmbBoxArithmetik4VirtSsNr2"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::VirtSsNr3, .LabelOf = operandLabel<3>, .Lines = VirtualLinesWithNone, .Control = "CmbBoxArithmetik4VirtSsNr3"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::VirtSsNr4, .LabelOf = operandLabel<4>, .Lines = VirtualLinesWithNone, .Control = "CmbBoxArithmetik4VirtSsNr4"},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::Modus,     .Label = 5009,               .Lines = Arithmetik4ModeLines, .Control = "CmbBoxArithmetik4Modus"},
};
// clang-format on

} // namespace

QList<QByteArray> Arithmetik4ModeLines()
{
    return {"(1+2+3+4) / n", "1 + 2 + 3 + 4", "1 - 2 - 3 - 4", "1 * 2 * 3 * 4", "1 / 2 / 3 / 4"};
}

QByteArray Arithmetik4OperandLabel(int n)
{
    // Text 5792, a blank and the number; n = 3 gives "<text> 3".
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
    // Any n outside 1 to 4 yields 0, the same value as an unset operand.
    return n >= 1 && n <= 4 ? v[n - 1] : 0;
}

TParamTable<TArithmetik4Func> TArithmetik4Func::Params()
{
    return Arithmetik4Params;
}

void TArithmetik4Func::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    // The base class fills its entries first; slots 1 to 4 are then overwritten with the operands'
    // descriptions.
    for (int n = 1; n <= 4; ++n)
        InputInfo[n] = VirtualInterfaceText(Operand(n), true, Arithmetik4OperandLabel(n));
}

void TArithmetik4Func::SetCaption()
{
    SetCurrentCaption("[]  " + TypText);
    // Operand 1 is tagged with the flag true, operands 2 to 4 with false.
    TreeNodeAddTerminalTag(VirtSsNr1, "", true);
    for (int n = 2; n <= 4; ++n)
        TreeNodeAddTerminalTag(Operand(n), "", false);
}
