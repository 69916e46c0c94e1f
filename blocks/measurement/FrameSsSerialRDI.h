#pragma once
// The page of the current profiler (blocks/measurement/SsSerialRDIFunc.h).
#include "config/FuncFrame.h"

class TFrameSsSerialRDI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsSerialRDI(QWidget* owner = nullptr);
};
