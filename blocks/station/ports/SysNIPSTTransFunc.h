#pragma once
// The SMS, X.31 and line transmission block of the Korvo loggers (function
// number 8): self-timed data transmission through a communication device,
// with shorter cycles while limit levels are reached. Its page is
// TFrameSysNIPSTTrans.
#include "config/TableBlock.h"

#include <QByteArray>
#include <array>

class TSysNIPSTTransFunc : public TTableBlock<TSysNIPSTTransFunc>
{
public:
    explicit TSysNIPSTTransFunc(int instanzNr = 1);
    static TParamTable<TSysNIPSTTransFunc> Params();

    int32_t STTransMode = 0; // 0 SMS, 1 X.31, 2 line
    int32_t STTDeviceInstanz = 0;
    QByteArray STTDeviceName; // as the page shows it; never stored
    int32_t IndexNrOld = 0;
    int32_t STTDataCycle = 28800;
    int32_t STTDataCycleLimitLvl1 = 7200;
    int32_t STTDataCycleLimitLvl2 = 7200;
    int32_t STTDataCycleLimitLvl3 = 7200;
    int32_t STTDataCycleLimitLvl4 = 7200;
    int32_t STTDataCycleLimitLvl5 = 7200;
    QByteArray STTDataRufNr;
    int32_t STTDataProtTyp = 0; // 1 = with CRC
    int32_t STTDataWahlversuche = 3;
    int32_t STTDataWahlpause = 5;
    int32_t STTDataMaxFolgeSMS = 0;
    QByteArray STTDataChanToSend;
    int32_t STTBackupXModem = 0; // kept by the page, never stored
    int32_t STTTimeCtrlSendezeit = 0;
    int32_t STTTimeCtrlPreTrig = 1;
    int32_t STTTimeCtrlMode = 2; // 0 none, 1 start, 2 start and duration
    int32_t STTTimeCtrlJitter = 1;
    int32_t STTTimeCtrlSlotLen = 30;
    int32_t STTTimeCtrlOffOutofDuration = 0;
    int32_t STTBlockTimeSyncKorr = 0;
    int32_t STTBlockRepeats = 0;
    QByteArray STTBlockID = "0000";
    int32_t STTBlockAckTimeout = 2;
    int32_t STTBlockACK = 1;
    int32_t STTBlockInfo = 0;
    int32_t STTBlockRedundant = 0;
    int32_t STTBlockNachholMode = 0;
    int32_t STTBlockNachholMaxAnz = 0;

    // A value that cannot be converted is skipped; the field keeps its value.
    void ReadParams(const TReadParam& p) override;
    // The transmission has no printout rows, not even its name.
    QByteArray XMLPrintParams(const TPrintContext&) override { return {}; }
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // "[1]  SMS (GSM)  [Modem] [8h]" from the page.
    void SetCaption();
    // The five limit-level cycles in level order.
    std::array<int32_t*, 5> levels()
    {
        return {&STTDataCycleLimitLvl1, &STTDataCycleLimitLvl2, &STTDataCycleLimitLvl3,
                &STTDataCycleLimitLvl4, &STTDataCycleLimitLvl5};
    }
};

extern const TFrameClassInfo FrameSysNIPSTTransClass;

void RegisterSysNIPSTTransFunc();
