/*
 * Describes the gateway transmission block: four records map directly onto its fields, and the
 * tree caption is built from the interface list and the transmission cycle table.
 */
#include "blocks/station/ports/SysNIPUnigateTransFunc.h"

#include "blocks/station/shared/TransmissionLists.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSysNIPUnigateTransFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> UnigateTransParams[] = {
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::IPInterfaceInstanz},
    {.Nr = 3, .Tag = TagUInt32,    .Field = &F::DataCycle},
    {.Nr = 4, .Tag = TagUInt32,    .Field = &F::DataCycleOffset},
    {.Nr = 5, .Tag = TagStringNul, .Field = &F::DataChanToSend, .TextIn = TTextIn::Trimmed},
};
// clang-format on

} // namespace

QStringList UnigateInterfaceItems()
{
    // A single interface is offered only when both flags are set.
    if (DeviceType28Flag && Subtype02801Flag)
        return {"COM1"};
    return {"COM1", "COM2"};
}

TSysNIPUnigateTransFunc::TSysNIPUnigateTransFunc()
{
    TypNr = TypGatewayTransmission;
    TaskID = 9;
    TypText = "UNIGATE";
    FrameClass = &FrameSysNIPUnigateTransClass;
    HelpCtx = 259;
    IndexNr = 0;
}

TParamTable<TSysNIPUnigateTransFunc> TSysNIPUnigateTransFunc::Params()
{
    return UnigateTransParams;
}

QByteArray TSysNIPUnigateTransFunc::Caption() const
{
    const QStringList items = UnigateInterfaceItems();
    // An instance outside 1 to the list size shows the first interface; for example, instance 2
    // with only "COM1" listed shows COM1.
    const int i = IPInterfaceInstanz >= 1 && IPInterfaceInstanz <= items.size() ? IPInterfaceInstanz - 1 : 0;
    return "[" + QByteArray::number(IndexNr) + "]  UNIGATE  [" + items[i].toLatin1() + "] [" +
           TrimBytes(TableCaptionOf(SysKomCycleTable, DataCycle)) + "]";
}
