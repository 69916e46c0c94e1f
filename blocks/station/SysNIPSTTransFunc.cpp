/*
 * Implements the SMS, X.31 and line transmission block. Its parameters 2 to 31 are all described
 * by the STTParams table, which writing, reading and copying share. Reading swallows conversion
 * errors, so a bad record leaves only its own field unchanged. After loading, a registered resolve
 * step turns each transmission's STTDeviceName into STTDeviceInstanz by matching IP device blocks.
 * Registration also adds the kind to the IP transmission list, capped at three blocks.
 */
#include "blocks/station/SysNIPSTTransFunc.h"

#include "blocks/station/IPLister.h"
#include "blocks/station/IPResolve.h"
#include "blocks/station/SystemIPDFunc.h"
#include "config/FuncTree.h"

#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using T = TSysNIPSTTransFunc;
constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t U32 = ConfigBin::TagUInt32;
constexpr uint16_t Str = ConfigBin::TagString;
constexpr uint16_t Text = ConfigBin::TagStringNul;

// Each entry gives the parameter number, its storage tag and the field. The Text entries are
// nul-terminated strings trimmed on read. Entry 22 uses the plain string tag and has no trimming
// option set.
const TParamSpec<T> STTParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &T::STTDeviceInstanz},
    {.Nr = 3, .Tag = U16, .Field = &T::IndexNr},
    {.Nr = 4, .Tag = U32, .Field = &T::STTDataCycle},
    {.Nr = 5, .Tag = U32, .Field = &T::STTDataCycleLimitLvl1},
    {.Nr = 6, .Tag = U32, .Field = &T::STTDataCycleLimitLvl2},
    {.Nr = 7, .Tag = U32, .Field = &T::STTDataCycleLimitLvl3},
    {.Nr = 8, .Tag = U32, .Field = &T::STTDataCycleLimitLvl4},
    {.Nr = 9, .Tag = U32, .Field = &T::STTDataCycleLimitLvl5},
    {.Nr = 10, .Tag = Text, .Field = &T::STTDataRufNr, .TextIn = TTextIn::Trimmed},
    {.Nr = 11, .Tag = U16, .Field = &T::STTDataMaxFolgeSMS},
    {.Nr = 12, .Tag = U16, .Field = &T::STTDataProtTyp},
    {.Nr = 13, .Tag = Text, .Field = &T::STTDataChanToSend, .TextIn = TTextIn::Trimmed},
    {.Nr = 14, .Tag = U16, .Field = &T::STTransMode},
    {.Nr = 15, .Tag = U16, .Field = &T::STTDataWahlversuche},
    {.Nr = 16, .Tag = U16, .Field = &T::STTDataWahlpause},
    {.Nr = 17, .Tag = U16, .Field = &T::STTTimeCtrlMode},
    {.Nr = 18, .Tag = U32, .Field = &T::STTTimeCtrlSendezeit},
    {.Nr = 19, .Tag = U16, .Field = &T::STTTimeCtrlPreTrig},
    {.Nr = 20, .Tag = U16, .Field = &T::STTTimeCtrlJitter},
    {.Nr = 21, .Tag = U16, .Field = &T::STTTimeCtrlSlotLen},
    {.Nr = 22, .Tag = Str, .Field = &T::STTBlockID},
    {.Nr = 23, .Tag = U16, .Field = &T::STTBlockACK},
    {.Nr = 24, .Tag = U16, .Field = &T::STTBlockAckTimeout},
    {.Nr = 25, .Tag = U16, .Field = &T::STTBlockRepeats},
    {.Nr = 26, .Tag = U16, .Field = &T::STTBlockInfo},
    {.Nr = 27, .Tag = U16, .Field = &T::STTBlockTimeSyncKorr},
    {.Nr = 28, .Tag = U16, .Field = &T::STTBlockRedundant},
    {.Nr = 29, .Tag = U16, .Field = &T::STTBlockNachholMode},
    {.Nr = 30, .Tag = U16, .Field = &T::STTBlockNachholMaxAnz},
    {.Nr = 31, .Tag = U16, .Field = &T::STTTimeCtrlOffOutofDuration},
};

// The device each transmission names becomes its instance number.
void resolveDevices()
{
    // Without a function tree there is nothing to resolve.
    if (!FuncTreeItems)
        return;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        // The walk stops at the first channel block, so only transmission blocks placed before the
        // channels get their device resolved.
        if (f && f->TypNr == TypChannel)
            break;
        if (auto* t = dynamic_cast<TSysNIPSTTransFunc*>(f))
            ResolveIPName(TypIPDevice, t->STTDeviceName, IPBlockName<TSystemIPDFunc>, t->STTDeviceInstanz);
    }
}

} // namespace

TSysNIPSTTransFunc::TSysNIPSTTransFunc(int instanzNr)
{
    TypNr = TypSTTransmission;
    // TypText is set here only when DeviceType28Flag is on; otherwise it is left untouched.
    if (DeviceType28Flag)
        TypText = "STT";
    TaskID = 9;
    IndexNr = 1;
    Instanz = instanzNr;
    FrameClass = &FrameSysNIPSTTransClass;
}

void TSysNIPSTTransFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSysNIPSTTransFunc>(Instanz);
    TFuncObj::Clone();
    auto* c = dynamic_cast<TSysNIPSTTransFunc*>(CloneObj.get());
    if (!c)
        return;
    // The table copy covers only table fields. The device name, the old index and the backup flag
    // lie outside it and are copied by hand, so a new field belongs in one place or the other.
    CopyParamFields<T>(*this, *c, STTParams);
    c->STTDeviceName = STTDeviceName;
    c->IndexNrOld = IndexNrOld;
    c->STTBackupXModem = STTBackupXModem;
}

void TSysNIPSTTransFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, STTParams);
}

void TSysNIPSTTransFunc::ReadParams(const TReadParam& p)
{
    // A value that cannot be converted is skipped; the field keeps its value.
    try {
        ReadParamTable(p, *this, STTParams);
    } catch (const ParamConversionError&) {
    }
}

void RegisterSysNIPSTTransFunc()
{
    RegisterFuncCreator(TypSTTransmission, false,
                        [](int instanz) { return std::make_unique<TSysNIPSTTransFunc>(instanz); });
    RegisterIPResolveStep(IPResolveSTTransStep, &resolveDevices);
    // Blocks made from the list menu always start with instance 1 and the kind text "SMS (GSM)
    // []". The limit callback caps the list at 3.
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypSTTransmission,
                             .MenuPos = IPTransMenuSTT,
                             .MenuCaption = [] { return QByteArray("SMS / X.31 / Line"); },
                             .Limit = [] { return 3; },
                             .LimitMessage = "No more SMS/X.31/Line transmission possible!",
                             .Create = [](TTreeNode*, QByteArray& kindText) -> std::unique_ptr<TFuncObj> {
                                 kindText = "SMS (GSM)  []";
                                 return std::make_unique<TSysNIPSTTransFunc>(1);
                             }});
}
