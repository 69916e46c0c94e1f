#pragma once
// The page of the SPI input (blocks/measurement/SPIFuncs.h).
#include "config/FuncFrame.h"

class TFrameSsSPIIn : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsSPIIn(QWidget* owner = nullptr);
};

// The terminal, relay and value-number rows both SPI pages share.
struct TSPIRowNames
{
    const char* KlemmeLabel;
    const char* Klemme;
    const char* RelayLabel;
    const char* Relay;
    const char* ValueNoLabel;
    const char* ValueNo;
};
void MakeSPIRows(QWidget* box, const TSPIRowNames& names);
