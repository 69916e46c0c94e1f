#pragma once
// The arithmetic block of four operands: the channel's value is the mean,
// sum, difference, product or quotient of up to four virtual sensors,
// taken in the order 1, 2, 3, 4. It stands at the place of a sensor input.
// Its page is TFrameArithmetik4 (blocks/measurement/FrameArithmetik4.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameArithmetik4Class;

class TArithmetik4Func : public TTableBlock<TArithmetik4Func>
{
public:
    TArithmetik4Func();
    static TParamTable<TArithmetik4Func> Params();
    static constexpr bool HasTemplate = true;

    int32_t VirtSsNr1 = 0; // virtual sensor numbers, 0 none
    int32_t VirtSsNr2 = 0;
    int32_t VirtSsNr3 = 0;
    int32_t VirtSsNr4 = 0;
    int32_t Modus = 0; // line of Arithmetik4ModeLines()

    void SetInterfaceInfo() override;

    // Operand n (1 to 4).
    int32_t Operand(int n) const;
    // "[---,V06]  Arithmetic (4)": operand 1 always, the others when set.
    void SetCaption();
};

// The calculation modes; fixed texts in every language.
QList<QByteArray> Arithmetik4ModeLines();
// The label of operand n: "Virtual Sensor 1".
QByteArray Arithmetik4OperandLabel(int n);
