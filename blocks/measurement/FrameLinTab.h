#pragma once
// The page of the linearisation table (blocks/measurement/LinTabelleFunc.h).
#include "config/FuncFrame.h"

class TTableGrid;

class TFrameLinTab : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameLinTab(QWidget* owner = nullptr);

    TTableGrid* Table = nullptr; // StrGridLinTab with ButTabPlus and ButTabMinus
};
