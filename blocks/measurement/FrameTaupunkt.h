#pragma once
// The page of the dew-point block (blocks/measurement/TaupunktFunc.h).
#include "config/FuncFrame.h"

class TFrameTaupunkt : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameTaupunkt(QWidget* owner = nullptr);
};
