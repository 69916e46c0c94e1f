#pragma once
// The PLC transmission block of the Korvo loggers: the logger hands its
// values cyclically to an S7 controller over one of its IP connections,
// writing them and their flags at fixed offsets of a data block, together
// with a list of virtual terminals at their own offsets. Its page is
// TFrameSysNIPSpsTrans (blocks/station/ports/FrameSysNIPSpsTrans.h).
#include "blocks/station/shared/TransmissionLists.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <QVector>

// The data cycles the page offers (SpsCycleTable).
inline constexpr int32_t SpsDefaultCycle = 60;
// Index of the cycle in that table; a value the table lacks gives the default's.
int SpsCycleIndex(int32_t seconds);

// Rows of the virtual-terminal list.
inline constexpr int SpsTerminalRows = 30;

// An identification as entered: not a number gives 0; a number outside the
// unsigned 32-bit range is held at its nearer end, never wrapped.
uint32_t SpsIdOfText(const QByteArray& text);

class TSysNIPSpsTransFunc : public TTableBlock<TSysNIPSpsTransFunc>
{
public:
    TSysNIPSpsTransFunc();
    static TParamTable<TSysNIPSpsTransFunc> Params();
    static constexpr int TypLineLevel = 0;

    int32_t IPConnectionInstanz = 1;
    QByteArray IPConnectionName;
    QByteArray IPAdr = "1.0.0.0";
    int32_t IPTimeout = 5000;
    int32_t DataCycle = SpsDefaultCycle;
    int32_t DataCycleOffset = 0;
    QByteArray DataChanToSend;
    uint32_t LoggerID = 0;
    uint16_t LoggerIDAdr = 0;
    uint32_t SPSID = 0;
    uint16_t SPSIDAdr = 0;
    uint16_t SPSRackNr = 0;
    uint16_t SPSSlotNr = 1;
    uint16_t SPSDatenbausteinNr = 0;
    uint16_t SPSAccessMode = 0;
    uint16_t SPSReadyFlagAdr = 0;
    uint16_t SPSReadyFlagBit = 0;
    uint16_t SPSDataCh1Adr = 0;
    uint16_t SPSMwNewFlagAdr = 0;
    uint16_t SPSMwErrorFlagAdr = 0;
    uint16_t SPSLastMwErrorFlagAdr = 0;
    uint16_t SPSSignalNewDataAdr = 0;
    uint16_t SPSLimit1Ch1Adr = 0;
    uint16_t SPSLimitFlagsAdr = 0;
    uint16_t SPSPowerOkFlagAdr = 0;
    uint16_t SPSPowerOkFlagBit = 0;
    int32_t SPSTimeSync = 1;
    uint16_t SPSTimeSyncAdr = 0;
    uint16_t SPSKeepAliveSignalAdr = 0;
    uint16_t SPSTimeOkFlagAdr = 0;
    uint16_t SPSTimeOkFlagBit = 0;
    uint16_t SPSWaitTimeFlagAdr = 0;
    uint16_t SPSWaitTimeFlagBit = 0;
    // Terminal numbers filled from the front, 0 ends the list; the offset
    // of each terminal beside it.
    QVector<int32_t> VKlemmeNrX = QVector<int32_t>(SpsTerminalRows, 0);
    QVector<int32_t> SpsAdrX = QVector<int32_t>(SpsTerminalRows, 0);

    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetShownNodeCaption(*this, Caption()); }

    // Tree caption from the fields: "[1]  PLC  (S7)  [LAN] [1min]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSysNIPSpsTransClass;

// Registers the block's creator and its kind of the transmissions list.
void RegisterSysNIPSpsTransFunc();
