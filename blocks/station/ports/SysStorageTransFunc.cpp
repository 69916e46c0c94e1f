/*
 * Describes the storage transmission block: StorageParams maps records 2 to 16 onto its fields.
 * When written, the channel list is padded with NUL to at least 120 characters, and exchange-ID
 * records are trimmed when read. StorageCycleTable takes the first transmission cycle plus those
 * from index 5 on. RegisterStorageAndGatewayCreators registers three creators: for the storage
 * block, for the UNIGATE transmission and for the UNIGATE input. It also adds two
 * transmissions-list kinds, and the storage kind is offered only in service mode or in customer
 * mode 1.
 */
#include "blocks/station/ports/SysStorageTransFunc.h"

#include "blocks/station/devices/SsUnigateFunc.h"
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ports/SysNIPUnigateTransFunc.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/SystemFunc.h"

#include <QStringList>
#include <algorithm>

namespace {

using F = TSysStorageTransFunc;
using namespace ConfigBin;

// The channel list fills at least 120 characters.
ParamVariant channelsOut(const F& f)
{
    const QByteArray& s = f.DataChanToSend;
    // A list shorter than 120 is padded with NUL up to 120, so 40 characters get 80 NULs; a longer
    // list is written whole.
    return ParamVariant::fromString(s.size() < 120 ? PadRightCut(s, 120, '\0') : s);
}

void xchIDsIn(F& f, const ParamVariant& v)
{
    // Exchange-ID records are stored only after passing through TrimmedXchIDRecords.
    f.DataChanToSendZMLxchID = TrimmedXchIDRecords(v.toString());
}

// clang-format off
const TParamSpec<F> StorageParams[] = {
    {.Nr = 2,  .Tag = TagStringNul, .Field = &F::Name, .Width = 40, .TextIn = TTextIn::Trimmed, .Pad = TPad::Nul},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagUInt32,    .Field = &F::DataCycle},
    {.Nr = 5,  .Tag = TagStringNul, .Field = &F::DataChanToSend,           .TextIn = TTextIn::Trimmed, .Out = channelsOut},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &F::DataFormat,               .Control = "CmbBoxDataFormat"},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &F::DataInfodata,             .Control = "ChkBoxDataInfodata"},
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::DataCustomString,         .TextIn = TTextIn::NoTerminator},
    {.Nr = 9,  .Tag = TagUInt32,    .Field = &F::DataCycleOffset},
    {.Nr = 10, .Tag = TagUInt16,    .Field = &F::DataXMLStationStatusInfo, .Control = "ChkBoxDataXMLStationStatusInfo"},
    {.Nr = 11, .Tag = TagUInt16,    .Field = &F::DataXMLStationEvErrors,   .Control = "ChkBoxDataXMLStationEvErrors"},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::DataXMLChanEvErrors,      .Control = "ChkBoxDataXMLChanEvErrors"},
    {.Nr = 13, .Tag = TagUInt16,    .Field = &F::DataCompression,          .Control = "CmbBoxDataCompression"},
    {.Nr = 14, .Tag = TagStringNul, .Field = &F::DataChanToSendZMLxchID,   .In = xchIDsIn},
    {.Nr = 15, .Tag = TagUInt16,    .Field = &F::StorageTyp,               .Control = "CmbBoxSTStorageTyp"},
    {.Nr = 16, .Tag = TagUInt16,    .Field = &F::StorageDepth,             .Control = "SpinEditSTStorageDepth"},
};
// clang-format on

} // namespace

// The storage's cycles are the transmissions' from five minutes on.
const std::array<TSysKomTableEntry, 16> StorageCycleTable = [] {
    // Slot 0 keeps SysKomCycleTable[0], and the entries from index 5 on fill slots 1 onward.
    std::array<TSysKomTableEntry, 16> cycles{SysKomCycleTable[0]};
    std::copy(SysKomCycleTable.begin() + 5, SysKomCycleTable.end(), cycles.begin() + 1);
    return cycles;
}();

QStringList StorageTypeItems()
{
    // The list order matches StorageTyp: 0 is NAND and 1 is USB.
    return {"NAND (internal)", "USB  (external)"};
}

TSysStorageTransFunc::TSysStorageTransFunc()
{
    TypNr = TypStorageTransmission;
    TaskID = 9;
    // The type text is language text 7314, converted to an ANSI code page.
    TypText = ToAnsi(LangText(7314));
    FrameClass = &FrameSysStoreTransClass;
    HelpCtx = 241;
    IndexNr = 1;
}

TParamTable<TSysStorageTransFunc> TSysStorageTransFunc::Params()
{
    return StorageParams;
}

QByteArray TSysStorageTransFunc::Caption() const
{
    const QStringList types = StorageTypeItems();
    const QByteArray type =
        StorageTyp >= 0 && StorageTyp < types.size() ? types[StorageTyp].toLatin1() : QByteArray();
    return "[" + QByteArray::number(IndexNr) + "]  " + Name + "  [" + type + "] [" +
           TrimBytes(TableCaptionOf(StorageCycleTable, DataCycle)) + "]";
}

void RegisterStorageAndGatewayCreators()
{
    RegisterFuncCreator(TypStorageTransmission, false,
                        [](int) { return std::make_unique<TSysStorageTransFunc>(); });
    RegisterFuncCreator(TypGatewayTransmission, false,
                        [](int) { return std::make_unique<TSysNIPUnigateTransFunc>(); });
    // The UNIGATE input block gets its creator here as well, beside the gateway transmission.
    RegisterFuncCreator(TypUnigateInput, false, [](int) { return std::make_unique<TSsUnigateFunc>(); });
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypGatewayTransmission,
                             .MenuPos = IPTransMenuUnigate,
                             .MenuCaption = [] { return QByteArray("UNIGATE"); },
                             .Limit = [] { return 1; },
                             .LimitMessage = "No more UNIGATE transmission possible!",
                             .IndexFromPool = false,
                             .Create = [](TTreeNode*, QByteArray& kindText) -> std::unique_ptr<TFuncObj> {
                                 kindText = "UNIGATE  []";
                                 return std::make_unique<TSysNIPUnigateTransFunc>();
                             }});
    // The storage kind appears only when Offered is true, that is in service mode or in customer
    // mode 1; at most one can be created.
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypStorageTransmission,
                             .MenuPos = IPTransMenuStorage,
                             .MenuCaption = [] { return QByteArray("Storage"); },
                             .Limit = [] { return 1; },
                             .LimitMessage = "No more Storage transmission possible!",
                             .Offered = [] { return ServiceMode || SystemPage().CustomerMode() == 1; },
                             .Create = [](TTreeNode*, QByteArray& kindText) -> std::unique_ptr<TFuncObj> {
                                 kindText = "Storage  []";
                                 return std::make_unique<TSysStorageTransFunc>();
                             }});
}
