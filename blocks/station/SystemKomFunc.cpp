/*
 * Holds the serial-port block's parameter table and its clone, write and read, plus the
 * registration of the station block creators and the reset of the station modules' shared state.
 * SysKomParams lists each stored parameter's number, type tag and field. CloneByParamTable,
 * WriteParamTable and ReadParamTable all walk that one table, so a new row changes all three.
 * Numbers 20 and 21 stand for different fields depending on the logger family, chosen by the When
 * predicates. RegisterStationFuncCreators must run before blocks of these types can be created
 * from a type number.
 */
#include "blocks/station/SystemKomFunc.h"

#include "blocks/station/AlarmMngCheck.h"
#include "blocks/station/FrameSysKom.h"
#include "blocks/station/IPCommCheck.h"
#include "blocks/station/FrmWizardIPCom.h"
#include "blocks/station/IPLister.h"
#include "blocks/station/IPResolve.h"
#include "blocks/station/OutIPforwardFunc.h"
#include "blocks/station/SsGSMSQRSSIFunc.h"
#include "blocks/station/SystemAlarmFunc.h"
#include "blocks/station/SystemDispFunc.h"
#include "blocks/station/SystemIPCFunc.h"
#include "blocks/station/SystemIPMFunc.h"
#include "blocks/station/SystemIPDFunc.h"
#include "blocks/station/SystemIPSFunc.h"
#include "blocks/station/SystemIPTFunc.h"
#include "blocks/station/SystemTSyncFunc.h"
#include "blocks/station/SysIPExternDevFunc.h"
#include "blocks/station/SysKomSubModules.h"
#include "blocks/station/SysNIPSTTransFunc.h"
#include "blocks/station/SysNIPSatComFunc.h"
#include "blocks/station/SysNIPSpsTransFunc.h"
#include "blocks/station/SysStorageTransFunc.h"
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
    // A family counts as Zelvane when either Type27 or Type28 is set.
    return family.Type27 || family.Type28;
}

// The exact opposite of onZelvane, so for any device only one set of the guarded rows applies.
bool onBrixomat(const TLoggerFamily& family)
{
    return !onZelvane(family);
}

using Spec = TParamSpec<TSystemKomFunc>;
constexpr auto U16 = ConfigBin::TagUInt16;
constexpr auto Str = ConfigBin::TagString;
constexpr auto Nul = ConfigBin::TagStringNul;

// Each row ties a parameter number and tag to a field, optionally with a width, a text reading
// mode, digits, a custom reader or a When test. Numbers 20 and 21 appear twice: on Brixomat they
// hold the modem manager and IrDA flags, on Zelvane the lag time and SIM PIN. Numbers 22 to 27
// exist only for Brixomat.
const Spec SysKomParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &TSystemKomFunc::SysBaudrate},
    {.Nr = 3, .Tag = U16, .Field = &TSystemKomFunc::Parity},
    {.Nr = 4, .Tag = U16, .Field = &TSystemKomFunc::Datenbits},
    {.Nr = 5, .Tag = U16, .Field = &TSystemKomFunc::Stopbits},
    {.Nr = 6, .Tag = Str, .Field = &TSystemKomFunc::GeraetAdresse, .TextIn = TTextIn::StationID, .Digits = 4},
    {.Nr = 7, .Tag = U16, .Field = &TSystemKomFunc::ModemAktiv},
    {.Nr = 8, .Tag = Str, .Field = &TSystemKomFunc::ModemInitStr, .Width = 40, .TextIn = TTextIn::Trimmed},
    {.Nr = 9, .Tag = U16, .Field = &TSystemKomFunc::MdmKlemmeCtrl},
    // A file with fewer times leaves the others as they are.
    {.Nr = 10,
     .Tag = ConfigBin::TagArrayUInt32,
     .Field = &TSystemKomFunc::MdmSchaltzeit,
     .In =
         [](TSystemKomFunc& f, const ParamVariant& v) {
             // Copies only as many times as both arrays hold, so with four slots and six stored
             // times the last two stored times are dropped.
             const QVector<int32_t> read = paramtable::intArrayIn(v);
             for (int i = 0; i < read.size() && i < f.MdmSchaltzeit.size(); ++i)
                 f.MdmSchaltzeit[i] = read[i];
         }},
    {.Nr = 11, .Tag = U16, .Field = &TSystemKomFunc::MdmSchaltDauer},
    {.Nr = 12, .Tag = U16, .Field = &TSystemKomFunc::MdmGSMLANAktiv},
    {.Nr = 13, .Tag = Nul, .Field = &TSystemKomFunc::MdmGsmSmsNo, .TextIn = TTextIn::Trimmed},
    {.Nr = 14, .Tag = Nul, .Field = &TSystemKomFunc::MdmGsmEmailNo, .TextIn = TTextIn::Trimmed},
    {.Nr = 15, .Tag = Nul, .Field = &TSystemKomFunc::MdmGsmFaxNo, .TextIn = TTextIn::Trimmed},
    {.Nr = 16, .Tag = Nul, .Field = &TSystemKomFunc::BedienCode1, .TextIn = TTextIn::Trimmed},
    {.Nr = 17, .Tag = Nul, .Field = &TSystemKomFunc::MdmGsmSmsPduStr1, .TextIn = TTextIn::Trimmed},
    {.Nr = 18, .Tag = Nul, .Field = &TSystemKomFunc::MdmGsmSmsPduStr2, .TextIn = TTextIn::Trimmed},
    {.Nr = 19, .Tag = Nul, .Field = &TSystemKomFunc::MdmEigeneRufNr, .TextIn = TTextIn::Trimmed},
    {.Nr = 20, .Tag = U16, .Field = &TSystemKomFunc::MdmManagerAktiv, .When = onBrixomat},
    {.Nr = 21, .Tag = U16, .Field = &TSystemKomFunc::IrDAdisable, .When = onBrixomat},
    {.Nr = 22, .Tag = U16, .Field = &TSystemKomFunc::MdmLagTime, .When = onBrixomat},
    {.Nr = 23,
     .Tag = Nul,
     .Field = &TSystemKomFunc::MdmGsmSimPIN,
     .When = onBrixomat,
     .TextIn = TTextIn::NoTerminator},
    {.Nr = 24, .Tag = U16, .Field = &TSystemKomFunc::MdmLANIPDHCP, .When = onBrixomat},
    {.Nr = 25,
     .Tag = Nul,
     .Field = &TSystemKomFunc::MdmLANIPAdr,
     .When = onBrixomat,
     .TextIn = TTextIn::NoTerminator},
    {.Nr = 26,
     .Tag = Nul,
     .Field = &TSystemKomFunc::MdmLANIPSubnetMask,
     .When = onBrixomat,
     .TextIn = TTextIn::NoTerminator},
    {.Nr = 27,
     .Tag = Nul,
     .Field = &TSystemKomFunc::MdmLANIPGateway,
     .When = onBrixomat,
     .TextIn = TTextIn::NoTerminator},
    {.Nr = 20, .Tag = U16, .Field = &TSystemKomFunc::MdmLagTime, .When = onZelvane},
    {.Nr = 21,
     .Tag = Nul,
     .Field = &TSystemKomFunc::MdmGsmSimPIN,
     .When = onZelvane,
     .TextIn = TTextIn::NoTerminator},
};

} // namespace

// SysBaudrate starts at code 4, which SysKomBaudText turns into the printed rate.
TSystemKomFunc::TSystemKomFunc(int instance) : TSysKomPort(instance)
{
    SysBaudrate = 4;
    FrameClass = &FrameSysKomClass;
    // The IP family has no such ports: a block made there stays unnamed.
    if (!DeviceType28Flag)
        TypText = ToAnsi(LangText(5715)) + " COM" + QByteArray::number(instance);
}

void TSystemKomFunc::Clone()
{
    // The port fields and the transmission base are copied only when CloneByParamTable returns a
    // clone.
    if (TSystemKomFunc* c = CloneByParamTable<TFuncObj>(*this, SysKomParams)) {
        clonePortFields(*c);
        static_cast<TSysKomTransmission&>(*c) = *this;
    }
}

void TSystemKomFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SysKomParams);
}

void TSystemKomFunc::ReadParams(const TReadParam& p)
{
    // The When rows make the device family decide which field a number 20 or 21 sets.
    ReadParamTable(p, *this, SysKomParams);
}

// Registers one creator per block type: serial ports are built through CreateExt with their
// instance, and the other types ignore the instance. Each station module then registers its own
// creators and hooks.
void RegisterStationFuncCreators()
{
    RegisterFuncCreator(TypSerialPort, false,
                        [](int instance) { return TSystemKomFunc::CreateExt(instance); });
    RegisterFuncCreator(TypIPServer, false, [](int) { return std::make_unique<TSystemIPSFunc>(); });
    RegisterFuncCreator(TypAlarm, false, [](int) { return std::make_unique<TSystemAlarmFunc>(); });
    RegisterFuncCreator(TypPLCTransmission, false,
                        [](int) { return std::make_unique<TSysNIPSpsTransFunc>(); });
    RegisterFuncCreator(TypIPConnection, false, [](int) { return std::make_unique<TSystemIPCFunc>(); });
    RegisterFuncCreator(TypIPTransmission, false, [](int) { return std::make_unique<TSystemIPTFunc>(); });
    RegisterFuncCreator(TypDisplay, false, [](int) { return std::make_unique<TSystemDispFunc>(); });
    RegisterFuncCreator(TypTimeSync, false, [](int) { return std::make_unique<TSystemTSyncFunc>(); });
    RegisterSysKomSubModuleCreators();
    RegisterWizardIPCom();
    RegisterIPDevice();
    InstallIPResolveHook();
    RegisterAlarmMngCheck();
    RegisterIPLister();
    RegisterMaintenanceWindow();
    RegisterIPCommunicationCheck();
    RegisterIPExternFuncCreators();
    RegisterStorageAndGatewayCreators();
    RegisterSysNIPSatComFunc();
    RegisterSysNIPSTTransFunc();
    RegisterOutIPforwardFunc();
    RegisterSsGSMSQRSSIFunc();
}

void ResetStationBlocksState()
{
    // Resets the module-level state of six station pages and helpers in one call.
    ResetFrameSysKomState();
    ResetSysKomTransmissionState();
    ResetFrmWizardIPComState();
    ResetIPResolveState();
    ResetIPListerState();
    ResetIPCommCheckState();
}
