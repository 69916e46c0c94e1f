#pragma once
// The page of the instantaneous-value output (blocks/measurement/OutMomwertFunc.h).
#include "config/FuncFrame.h"

class TFrameMomwert : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMomwert(QWidget* owner = nullptr);
};
