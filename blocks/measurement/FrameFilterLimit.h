#pragma once
// The page of the limit filter (blocks/measurement/FilterLimitFunc.h).
#include "config/FuncFrame.h"

class TFrameFilterLimit : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameFilterLimit(QWidget* owner = nullptr);
};
