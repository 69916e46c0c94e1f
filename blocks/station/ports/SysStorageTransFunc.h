#pragma once
// The storage transmission block of the Korvo loggers: the logger writes
// data files of chosen channels into its own storage (internal memory or a
// USB drive) at a fixed cycle, in a chosen data format, optionally
// compressed. Its page is TFrameSysStoreTrans
// (blocks/station/ports/FrameSysStoreTrans.h).
#include "blocks/station/shared/SysKomTransmission.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <array>

// The cycles the page offers, in seconds, with their list captions.
extern const std::array<TSysKomTableEntry, 16> StorageCycleTable;
inline constexpr int32_t StorageDefaultCycle = 43200;
// The data formats the storage offers (the IP transmission's codes 0..5).
inline constexpr int StorageFormatCount = 6;
// The storage type list's captions.
QStringList StorageTypeItems();

class TSysStorageTransFunc : public TTableBlock<TSysStorageTransFunc>
{
public:
    TSysStorageTransFunc();
    static TParamTable<TSysStorageTransFunc> Params();
    static constexpr int TypLineLevel = 0;

    QByteArray Name = "Storage transmission 1";
    QByteArray NameOld;
    int32_t IndexNrOld = 0;
    int32_t StorageTyp = 0;   // 0 internal NAND, 1 USB drive
    int32_t StorageDepth = 0; // days, 0 = full depth
    int32_t DataCycle = StorageDefaultCycle;
    int32_t DataCycleOffset = 0;
    QByteArray DataChanToSend;
    QByteArray DataChanToSendZMLxchID;
    int32_t DataFormat = 5;
    int32_t DataInfodata = 0;
    int32_t DataCompression = 0;
    QByteArray DataCustomString;
    int32_t DataXMLStationStatusInfo = 0;
    uint16_t DataXMLStationEvErrors = 0;
    uint16_t DataXMLChanEvErrors = 0;

    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetShownNodeCaption(*this, Caption()); }

    // Tree caption from the fields: "[1]  Storage transmission 1  [NAND (internal)] [12h]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSysStoreTransClass;

// Registers the storage transmission and the gateway blocks with the
// configuration reader.
void RegisterStorageAndGatewayCreators();
