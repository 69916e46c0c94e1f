#pragma once
// The SMS, X.31 and line transmission block of the Korvo loggers (function
// number 8): self-timed data transmission through a communication device,
// with shorter cycles while limit levels are reached. Its page is
// TFrameSysNIPSTTrans.
#include "blocks/station/shared/SysKomTransmission.h"
#include "config/TableBlock.h"

#include <QByteArray>

class TSysNIPSTTransFunc : public TTableBlock<TSysNIPSTTransFunc>, public TSTTSettings
{
public:
    explicit TSysNIPSTTransFunc(int instanzNr = 1);
    static TParamTable<TSysNIPSTTransFunc> Params();

    int32_t STTransMode = 0; // 0 SMS, 1 X.31, 2 line
    int32_t STTDeviceInstanz = 0;
    QByteArray STTDeviceName; // as the page shows it; never stored
    int32_t IndexNrOld = 0;

    // A value that cannot be converted is skipped; the field keeps its value.
    void ReadParams(const TReadParam& p) override;
    // The transmission has no printout rows, not even its name.
    QByteArray XMLPrintParams(const TPrintContext&) override { return {}; }
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // "[1]  SMS (GSM)  [Modem] [8h]" from the page.
    void SetCaption();
};

extern const TFrameClassInfo FrameSysNIPSTTransClass;

void RegisterSysNIPSTTransFunc();
