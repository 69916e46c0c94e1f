#pragma once
// The gateway transmission block of the Korvo loggers: the logger sends the
// data of chosen channels cyclically, in their order, to a UNIGATE gateway
// on one of its serial interfaces. Its page is TFrameSysNIPUnigateTrans
// (blocks/station/ports/FrameSysNIPUnigateTrans.h).
#include "blocks/station/shared/TransmissionLists.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <QStringList>

inline constexpr int32_t UnigateDefaultCycle = 300;
// The serial interfaces a gateway can hang on: "COM1" alone on the Korvo
// 500, else "COM1" and "COM2".
QStringList UnigateInterfaceItems();

class TSysNIPUnigateTransFunc : public TTableBlock<TSysNIPUnigateTransFunc>
{
public:
    TSysNIPUnigateTransFunc();
    static TParamTable<TSysNIPUnigateTransFunc> Params();
    static constexpr int TypLineLevel = 0;

    int32_t IPInterfaceInstanz = 1; // 1 COM1, 2 COM2
    int32_t DataCycle = UnigateDefaultCycle;
    int32_t DataCycleOffset = 0;
    QByteArray DataChanToSend; // 4-character channel numbers in sending order

    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetShownNodeCaption(*this, Caption()); }

    // Tree caption from the fields: "[0]  UNIGATE  [COM1] [5min]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSysNIPUnigateTransClass;
