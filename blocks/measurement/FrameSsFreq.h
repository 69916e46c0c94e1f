#pragma once
// The page of the frequency input (blocks/measurement/SsFrequenzFunc.h).
#include "config/FuncFrame.h"

class TFrameSsFreq : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsFreq(QWidget* owner = nullptr);
};
