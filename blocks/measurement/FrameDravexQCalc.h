#pragma once
// The page of the discharge block (blocks/measurement/DravexQCalcFunc.h).
#include "config/FuncFrame.h"

class TTableGrid;

class TFrameDravexQCalc : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexQCalc(QWidget* owner = nullptr);

    TTableGrid* Table = nullptr; // StrGridDravexQCalcWkATab with ButTabPlus and ButTabMinus
};
