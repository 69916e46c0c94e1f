/*
 * Describes the serial-port block's stored parameters as a table: each entry binds a parameter
 * number of the configuration file to a field and its stored type, with the text rule and page
 * control where given. Numbers 20 to 27 carry a When predicate and are read only on the families
 * it names, and 20 and 21 stand for other fields on Zelvane than elsewhere. The constructor gives
 * a new port its defaults, page class and type text. Clone carries the port fields and the
 * transmission settings over to the copy the base class makes.
 */
#include "blocks/station/ports/SystemKomFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

// Zelvane's rules hold for the IP family too.
bool onZelvane(const TLoggerFamily& family)
{
    return family.Type27 || family.Type28;
}

// Every family that is not Zelvane, so of the two entries for number 20, and of the two for 21,
// exactly one applies to any family.
bool onBrixomat(const TLoggerFamily& family)
{
    return !onZelvane(family);
}

using F = TSystemKomFunc;
using namespace ConfigBin;

// A file with fewer times leaves the others as they are.
void switchTimesIn(F& f, const ParamVariant& v)
{
    // Copies only as many times as both arrays hold: a file with six times fills the field's four
    // and drops the last two.
    const QVector<int32_t> read = paramtable::intArrayIn(v);
    for (int i = 0; i < read.size() && i < f.MdmSchaltzeit.size(); ++i)
        f.MdmSchaltzeit[i] = read[i];
}

constexpr TTextIn Trimmed = TTextIn::Trimmed;
constexpr TTextIn NoTerminator = TTextIn::NoTerminator;

// clang-format off
const TParamSpec<F> SysKomParams[] = {
    {.Nr = 2,  .Tag = TagUInt16,      .Field = &F::SysBaudrate},
    {.Nr = 3,  .Tag = TagUInt16,      .Field = &F::Parity,             .Control = "CmbBoxSysKomParity"},
    {.Nr = 4,  .Tag = TagUInt16,      .Field = &F::Datenbits,          .LineBase = 7, .Control = "CmbBoxSysKomDatenbits"},
    {.Nr = 5,  .Tag = TagUInt16,      .Field = &F::Stopbits,           .LineBase = 1, .Control = "CmbBoxSysKomStopbits"},
    {.Nr = 6,  .Tag = TagString,      .Field = &F::GeraetAdresse,      .TextIn = TTextIn::StationID, .Digits = 4, .Control = "MaskEditSysKomGeraetAdresse"},
    {.Nr = 7,  .Tag = TagUInt16,      .Field = &F::ModemAktiv,         .Control = "ChkBoxSysKomModemAktiv"},
    {.Nr = 8,  .Tag = TagString,      .Field = &F::ModemInitStr,       .Width = 40, .TextIn = Trimmed, .Control = "EditSysKomMdmInit"},
    {.Nr = 9,  .Tag = TagUInt16,      .Field = &F::MdmKlemmeCtrl,      .Control = "CmbBoxSysKomMdmCtrlKlemme"},
    {.Nr = 10, .Tag = TagArrayUInt32, .Field = &F::MdmSchaltzeit,      .In = switchTimesIn},
    {.Nr = 11, .Tag = TagUInt16,      .Field = &F::MdmSchaltDauer,     .Control = "SpinEditSysKomMdmCtrlActDauer"},
    {.Nr = 12, .Tag = TagUInt16,      .Field = &F::MdmGSMLANAktiv,     .Control = "ChkBoxSysKomMdmGSMAktiv"},
    {.Nr = 13, .Tag = TagStringNul,   .Field = &F::MdmGsmSmsNo,        .TextIn = Trimmed, .Control = "EditSysKomMdmGSMSmsNo"},
    {.Nr = 14, .Tag = TagStringNul,   .Field = &F::MdmGsmEmailNo,      .TextIn = Trimmed, .Control = "EditSysKomMdmGSMEmailNo"},
    {.Nr = 15, .Tag = TagStringNul,   .Field = &F::MdmGsmFaxNo,        .TextIn = Trimmed, .Control = "EditSysKomMdmGSMFAXNo"},
    {.Nr = 16, .Tag = TagStringNul,   .Field = &F::BedienCode1,        .TextIn = Trimmed, .Control = "MaskEditSysKomBedienCode1"},
    {.Nr = 17, .Tag = TagStringNul,   .Field = &F::MdmGsmSmsPduStr1,   .TextIn = Trimmed, .Control = "EditSysKomMdmGSMPDUStr1"},
    {.Nr = 18, .Tag = TagStringNul,   .Field = &F::MdmGsmSmsPduStr2,   .TextIn = Trimmed, .Control = "EditSysKomMdmGSMPDUStr2"},
    {.Nr = 19, .Tag = TagStringNul,   .Field = &F::MdmEigeneRufNr,     .TextIn = Trimmed, .Control = "EditSysKomMdmRufNr"},
    {.Nr = 20, .Tag = TagUInt16,      .Field = &F::MdmManagerAktiv,    .When = onBrixomat, .Control = "ChkBoxSysKomMdmManagerAktiv"},
    {.Nr = 21, .Tag = TagUInt16,      .Field = &F::IrDAdisable,        .When = onBrixomat, .Control = "ChkBoxSysKomIrDAdisable"},
    {.Nr = 22, .Tag = TagUInt16,      .Field = &F::MdmLagTime,         .When = onBrixomat, .Control = "SpinEditSysKomMdmCtrlActLagTime"},
    {.Nr = 23, .Tag = TagStringNul,   .Field = &F::MdmGsmSimPIN,       .When = onBrixomat, .TextIn = NoTerminator},
    {.Nr = 24, .Tag = TagUInt16,      .Field = &F::MdmLANIPDHCP,       .When = onBrixomat, .Control = "ChkBoxSysKomMdmLANIPDHCP"},
    {.Nr = 25, .Tag = TagStringNul,   .Field = &F::MdmLANIPAdr,        .When = onBrixomat, .TextIn = NoTerminator, .Control = "EditSysKomMdmLANIPAdr"},
    {.Nr = 26, .Tag = TagStringNul,   .Field = &F::MdmLANIPSubnetMask, .When = onBrixomat, .TextIn = NoTerminator, .Control = "EditSysKomMdmLANIPSubnetMask"},
    {.Nr = 27, .Tag = TagStringNul,   .Field = &F::MdmLANIPGateway,    .When = onBrixomat, .TextIn = NoTerminator, .Control = "EditSysKomMdmLANIPGateway"},
    {.Nr = 20, .Tag = TagUInt16,      .Field = &F::MdmLagTime,         .When = onZelvane},
    {.Nr = 21, .Tag = TagStringNul,   .Field = &F::MdmGsmSimPIN,       .When = onZelvane,  .TextIn = NoTerminator},
};
// clang-format on

} // namespace

// The type text is language text 5715 with the port number, so instance 2 gives that text followed
// by " COM2".
TSystemKomFunc::TSystemKomFunc(int instance) : TTableBlock(instance)
{
    SysBaudrate = 4;
    FrameClass = &FrameSysKomClass;
    // The IP family has no such ports: a block made there stays unnamed.
    if (!DeviceType28Flag)
        TypText = ToAnsi(LangText(5715)) + " COM" + QByteArray::number(instance);
}

// The same number may appear twice in the table; the When predicates decide which of the two
// entries a family reads.
TParamTable<TSystemKomFunc> TSystemKomFunc::Params()
{
    return SysKomParams;
}

// The base class must build CloneObj first. Only when it is a TSystemKomFunc are the port fields
// copied, and then the TSysKomTransmission part is assigned from this block, which copies that
// base subobject alone. Any other clone keeps just the base class's copy.
void TSystemKomFunc::Clone()
{
    TTableBlock::Clone();
    if (auto* c = dynamic_cast<TSystemKomFunc*>(CloneObj.get())) {
        clonePortFields(*c);
        static_cast<TSysKomTransmission&>(*c) = *this;
    }
}
