#pragma once
// The page of the external trigger (blocks/measurement/MesstaktExternFunc.h).
#include "config/FuncFrame.h"

class TFrameMesstaktExtern : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMesstaktExtern(QWidget* owner = nullptr);
};
