#pragma once
// The page of the filter block (blocks/measurement/FilterFunc.h).
#include "config/FuncFrame.h"

class TFrameFilter : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameFilter(QWidget* owner = nullptr);
};
