#pragma once
// The page of the status alarm block (blocks/measurement/LimitStatusFunc.h).
#include "config/FuncFrame.h"

class TFrameLimitStatus : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameLimitStatus(QWidget* owner = nullptr);
};
