#pragma once
// The page of the internal constant (blocks/measurement/SsIntConstFunc.h).
#include "config/FuncFrame.h"

class TFrameSsIntConst : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsIntConst(QWidget* owner = nullptr);
};
