/*
 * Defines a transmission block whose parameter table ties numbered, tagged stored entries to
 * fields and, for some entries, to page controls. Entries without a number are not stored but are
 * copied with the block. The constructor fixes the type, task, index and instance. ReadParams
 * loads through the table but drops conversion errors. Registration adds a creator, a resolve step
 * that turns each named device into an instance number, and an IP-list kind with a limit of 3.
 */
#include "blocks/station/ports/SysNIPSTTransFunc.h"

#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "config/FuncTree.h"

#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSysNIPSTTransFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> STTParams[] = {
    {.Nr = 2,  .Tag = TagUInt16,    .Field = &F::STTDeviceInstanz},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagUInt32,    .Field = &F::STTDataCycle},
    {.Nr = 5,  .Tag = TagUInt32,    .Field = &F::STTDataCycleLimitLvl1},
    {.Nr = 6,  .Tag = TagUInt32,    .Field = &F::STTDataCycleLimitLvl2},
    {.Nr = 7,  .Tag = TagUInt32,    .Field = &F::STTDataCycleLimitLvl3},
    {.Nr = 8,  .Tag = TagUInt32,    .Field = &F::STTDataCycleLimitLvl4},
    {.Nr = 9,  .Tag = TagUInt32,    .Field = &F::STTDataCycleLimitLvl5},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::STTDataRufNr,                .TextIn = TTextIn::Trimmed, .Control = "EditSysKomSTTDataRufNr"},
    {.Nr = 11, .Tag = TagUInt16,    .Field = &F::STTDataMaxFolgeSMS,          .Control = "SpinEditSysKomSTTDataMaxFolgeSMS"},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::STTDataProtTyp,              .Control = "CmbBoxSysKomSTTDataProtTyp"},
    {.Nr = 13, .Tag = TagStringNul, .Field = &F::STTDataChanToSend,           .TextIn = TTextIn::Trimmed},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::STTransMode,                 .Control = "CmbBoxSysNIPSTTransMode"},
    {.Nr = 15, .Tag = TagUInt16,    .Field = &F::STTDataWahlversuche,         .Control = "SpinEditSysKomSTTDataWahlversuche"},
    {.Nr = 16, .Tag = TagUInt16,    .Field = &F::STTDataWahlpause,            .Control = "SpinEditSysKomSTTDataWahlpause"},
    {.Nr = 17, .Tag = TagUInt16,    .Field = &F::STTTimeCtrlMode,             .Control = "CmbBoxSysKomSTTTCtrlMode"},
    {.Nr = 18, .Tag = TagUInt32,    .Field = &F::STTTimeCtrlSendezeit},
    {.Nr = 19, .Tag = TagUInt16,    .Field = &F::STTTimeCtrlPreTrig,          .Control = "SpinEditSysKomSTTTCtrlPreTrig"},
    {.Nr = 20, .Tag = TagUInt16,    .Field = &F::STTTimeCtrlJitter,           .Control = "SpinEditSysKomSTTTCtrlJitter"},
    {.Nr = 21, .Tag = TagUInt16,    .Field = &F::STTTimeCtrlSlotLen,          .Control = "SpinEditSysKomSTTTCtrlSlotLen"},
    {.Nr = 22, .Tag = TagString,    .Field = &F::STTBlockID},
    {.Nr = 23, .Tag = TagUInt16,    .Field = &F::STTBlockACK,                 .Control = "ChkBoxSysKomSTTBlockACK"},
    {.Nr = 24, .Tag = TagUInt16,    .Field = &F::STTBlockAckTimeout,          .Control = "SpinEditSysKomSTTBlockAckTimeout"},
    {.Nr = 25, .Tag = TagUInt16,    .Field = &F::STTBlockRepeats,             .Control = "SpinEditSysKomSTTBlockRepeats"},
    {.Nr = 26, .Tag = TagUInt16,    .Field = &F::STTBlockInfo},
    {.Nr = 27, .Tag = TagUInt16,    .Field = &F::STTBlockTimeSyncKorr,        .Control = "SpinEditSysKomSTTBlockTimeSyncKorr"},
    {.Nr = 28, .Tag = TagUInt16,    .Field = &F::STTBlockRedundant,           .Control = "ChkBoxSysKomSTTBlockRedundant"},
    {.Nr = 29, .Tag = TagUInt16,    .Field = &F::STTBlockNachholMode},
    {.Nr = 30, .Tag = TagUInt16,    .Field = &F::STTBlockNachholMaxAnz},
    {.Nr = 31, .Tag = TagUInt16,    .Field = &F::STTTimeCtrlOffOutofDuration, .Control = "ChkBoxSysKomSTTTCtrlOffOutofDuration"},
    // Not stored, copied with the block.
    {.Field = &F::STTDeviceName},
    {.Field = &F::IndexNrOld},
    {.Field = &F::STTBackupXModem, .Control = "ChkBoxSysKomSTTBackupXModem"},
};
// clang-format on

// The device each transmission names becomes its instance number.
void resolveDevices()
{
    // Without a function tree there is nothing to resolve.
    if (!FuncTreeItems)
        return;
    // Walks the tree in order and stops at the first channel block, so only transmission blocks
    // placed before the channels are resolved.
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        if (f && f->TypNr == TypChannel)
            break;
        // Looks up the named device among the IP device blocks and writes the result into
        // STTDeviceInstanz.
        if (auto* t = dynamic_cast<TSysNIPSTTransFunc*>(f))
            ResolveIPName(TypIPDevice, t->STTDeviceName, IPBlockName<TSystemIPDFunc>, t->STTDeviceInstanz);
    }
}

} // namespace

// TypText is set only when DeviceType28Flag is true; otherwise it keeps its default.
TSysNIPSTTransFunc::TSysNIPSTTransFunc(int instanzNr)
{
    TypNr = TypSTTransmission;
    if (DeviceType28Flag)
        TypText = "STT";
    TaskID = 9;
    IndexNr = 1;
    Instanz = instanzNr;
    FrameClass = &FrameSysNIPSTTransClass;
}

TParamTable<TSysNIPSTTransFunc> TSysNIPSTTransFunc::Params()
{
    return STTParams;
}

void TSysNIPSTTransFunc::ReadParams(const TReadParam& p)
{
    // A ParamConversionError from the table read is caught and dropped, so one bad entry does not
    // stop the block from loading. Whatever the read had set before the throw stays.
    try {
        TTableBlock::ReadParams(p);
    } catch (const ParamConversionError&) {
    }
}

void RegisterSysNIPSTTransFunc()
{
    RegisterFuncCreator(TypSTTransmission, false,
                        [](int instanz) { return std::make_unique<TSysNIPSTTransFunc>(instanz); });
    RegisterIPResolveStep(IPResolveSTTransStep, &resolveDevices);
    // At most 3 such transmissions can be added from the list; the message is shown when that
    // limit is reached.
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypSTTransmission,
                             .MenuPos = IPTransMenuSTT,
                             .MenuCaption = [] { return QByteArray("SMS / X.31 / Line"); },
                             .Limit = [] { return 3; },
                             .LimitMessage = "No more SMS/X.31/Line transmission possible!",
                             .Create = [](TTreeNode*, QByteArray& kindText) -> std::unique_ptr<TFuncObj> {
                                 // The kind text is filled in for the list, and a block added this
                                 // way always starts as instance 1.
                                 kindText = "SMS (GSM)  []";
                                 return std::make_unique<TSysNIPSTTransFunc>(1);
                             }});
}
