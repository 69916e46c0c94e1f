#pragma once
// The page of the five analog inputs (blocks/measurement/AnalogInputFuncs.h).
#include "config/FuncFrame.h"

class TFrameSsUI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsUI(QWidget* owner = nullptr);
};
