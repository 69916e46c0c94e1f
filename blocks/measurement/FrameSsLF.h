#pragma once
// The page of the conductivity input (blocks/measurement/SsLFFunc.h).
#include "config/FuncFrame.h"

class TFrameSsLF : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsLF(QWidget* owner = nullptr);
};
