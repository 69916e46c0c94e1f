#pragma once
// The page of the SPI output (blocks/measurement/SPIFuncs.h).
#include "config/FuncFrame.h"

class TFrameOutSPI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameOutSPI(QWidget* owner = nullptr);
};
