/*
 * Implements the UNIGATE gateway transmission block. Its four parameters go through one table for
 * writing, reading and copying. Its caption shows the chosen COM interface and the cycle.
 */
#include "blocks/station/SysNIPUnigateTransFunc.h"

#include "blocks/station/TransmissionLists.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using T = TSysNIPUnigateTransFunc;

const TParamSpec<T> UnigateTransParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &T::IPInterfaceInstanz},
    {.Nr = 3, .Tag = ConfigBin::TagUInt32, .Field = &T::DataCycle},
    {.Nr = 4, .Tag = ConfigBin::TagUInt32, .Field = &T::DataCycleOffset},
    {.Nr = 5, .Tag = ConfigBin::TagStringNul, .Field = &T::DataChanToSend, .TextIn = TTextIn::Trimmed},
};

} // namespace

QStringList UnigateInterfaceItems()
{
    // Only one interface is offered when both DeviceType28Flag and Subtype02801Flag are set.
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

void TSysNIPUnigateTransFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, UnigateTransParams);
}

void TSysNIPUnigateTransFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, UnigateTransParams);
}

void TSysNIPUnigateTransFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, UnigateTransParams);
}

QByteArray TSysNIPUnigateTransFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, ParamVariant(), ParamVariant(), TypText);
    return s;
}

QByteArray TSysNIPUnigateTransFunc::Caption() const
{
    const QStringList items = UnigateInterfaceItems();
    // IPInterfaceInstanz is 1-based, and a value outside the list falls back to the first item.
    // Example: instance 2 with a one-item list shows COM1.
    const int i = IPInterfaceInstanz >= 1 && IPInterfaceInstanz <= items.size() ? IPInterfaceInstanz - 1 : 0;
    return "[" + QByteArray::number(IndexNr) + "]  UNIGATE  [" + items[i].toLatin1() + "] [" +
           TrimBytes(TableCaptionOf(SysKomCycleTable, DataCycle)) + "]";
}
