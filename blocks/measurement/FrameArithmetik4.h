#pragma once
// The page of the arithmetic block (blocks/measurement/Arithmetik4Func.h).
#include "config/FuncFrame.h"

class TFrameArithmetik4 : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameArithmetik4(QWidget* owner = nullptr);
};
