/*
 * Implements the storage transmission block and registers it with the UNIGATE transmission and
 * input blocks. Parameters 2 to 16 go through the StorageParams table, where some entries carry
 * their own writer or reader for padding or record trimming. The cycle table and the storage type
 * list feed the caption. Registration adds both transmissions to the IP transmission list, each
 * capped at one block.
 */
#include "blocks/station/SysStorageTransFunc.h"

#include "blocks/station/IPLister.h"
#include "blocks/station/SsUnigateFunc.h"
#include "blocks/station/SysNIPUnigateTransFunc.h"
#include "blocks/station/TransmissionLists.h"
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

namespace {

using T = TSysStorageTransFunc;
constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t U32 = ConfigBin::TagUInt32;
constexpr uint16_t Str = ConfigBin::TagStringNul;

// Name is written padded to 40 bytes with NUL and read back trimmed. The channel list is padded to
// 120 bytes only when shorter; a longer list is written whole. Parameter 8 is read with
// NoTerminator instead of trimming, and 14 goes through TrimmedXchIDRecords.
const TParamSpec<T> StorageParams[] = {
    {.Nr = 2,
     .Tag = Str,
     .Field = &T::Name,
     .TextIn = TTextIn::Trimmed,
     .Out = [](const T& f) { return ParamVariant::fromString(PadRightCut(f.Name, 40, '\0')); }},
    {.Nr = 3, .Tag = U16, .Field = &T::IndexNr},
    {.Nr = 4, .Tag = U32, .Field = &T::DataCycle},
    {.Nr = 5,
     .Tag = Str,
     .Field = &T::DataChanToSend,
     .TextIn = TTextIn::Trimmed,
     .Out =
         [](const T& f) {
             const QByteArray& s = f.DataChanToSend;
             return ParamVariant::fromString(s.size() < 120 ? PadRightCut(s, 120, '\0') : s);
         }},
    {.Nr = 6, .Tag = U16, .Field = &T::DataFormat},
    {.Nr = 7, .Tag = U16, .Field = &T::DataInfodata},
    {.Nr = 8, .Tag = Str, .Field = &T::DataCustomString, .TextIn = TTextIn::NoTerminator},
    {.Nr = 9, .Tag = U32, .Field = &T::DataCycleOffset},
    {.Nr = 10, .Tag = U16, .Field = &T::DataXMLStationStatusInfo},
    {.Nr = 11, .Tag = U16, .Field = &T::DataXMLStationEvErrors},
    {.Nr = 12, .Tag = U16, .Field = &T::DataXMLChanEvErrors},
    {.Nr = 13, .Tag = U16, .Field = &T::DataCompression},
    {.Nr = 14,
     .Tag = Str,
     .Field = &T::DataChanToSendZMLxchID,
     .In = [](T& f, const ParamVariant& v) { f.DataChanToSendZMLxchID = TrimmedXchIDRecords(v.toString()); }},
    {.Nr = 15, .Tag = U16, .Field = &T::StorageTyp},
    {.Nr = 16, .Tag = U16, .Field = &T::StorageDepth},
};

} // namespace

// Each entry pairs a cycle in seconds with a five-character caption; 0 shows "---". Caption looks
// captions up by seconds through TableCaptionOf.
const std::array<TSysKomTableEntry, 16> StorageCycleTable = {{
    {0, "  ---"},
    {300, " 5min"},
    {360, " 6min"},
    {600, "10min"},
    {720, "12min"},
    {900, "15min"},
    {1200, "20min"},
    {1800, "30min"},
    {3600, " 1h  "},
    {7200, " 2h  "},
    {10800, " 3h  "},
    {14400, " 4h  "},
    {21600, " 6h  "},
    {28800, " 8h  "},
    {43200, "12h  "},
    {86400, "24h  "},
}};

QStringList StorageTypeItems()
{
    // Indexed by StorageTyp: 0 is internal NAND, 1 is external USB.
    return {"NAND (internal)", "USB  (external)"};
}

TSysStorageTransFunc::TSysStorageTransFunc()
{
    TypNr = TypStorageTransmission;
    TaskID = 9;
    TypText = ToAnsi(LangText(7314));
    FrameClass = &FrameSysStoreTransClass;
    HelpCtx = 241;
    IndexNr = 1;
}

void TSysStorageTransFunc::Clone()
{
    if (auto* c = CloneByParamTable<TFuncObj>(*this, StorageParams)) {
        // NameOld and IndexNrOld lie outside the table, so they are copied by hand after the table
        // copy.
        c->NameOld = NameOld;
        c->IndexNrOld = IndexNrOld;
    }
}

void TSysStorageTransFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, StorageParams);
}

void TSysStorageTransFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, StorageParams);
}

QByteArray TSysStorageTransFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, ParamVariant(), ParamVariant(), TypText);
    return s;
}

QByteArray TSysStorageTransFunc::Caption() const
{
    const QStringList types = StorageTypeItems();
    // A StorageTyp outside 0 and 1 gives an empty bracket rather than an out-of-range index.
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
    RegisterFuncCreator(TypUnigateInput, false, [](int) { return std::make_unique<TSsUnigateFunc>(); });
    // This is the only kind registered here with IndexFromPool set to false. Its limit is one
    // block.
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
    // Storage is offered only in service mode or when the customer mode is 1, and at most one can
    // exist.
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
