/*
 * Registers the creators, name-resolution steps, checks and lister of the station blocks in one
 * call, and clears the state several of these modules keep for the run. The order matters only
 * where a module needs another's registration to be there when it is used, not when it registers:
 * the hook installed midway runs whatever steps exist at the time it is called.
 */
#include "blocks/station/StationFuncs.h"

#include "blocks/station/SystemDispFunc.h"
#include "blocks/station/SystemTSyncFunc.h"
#include "blocks/station/alarms/SystemAlarmFunc.h"
#include "blocks/station/checks/AlarmMngCheck.h"
#include "blocks/station/checks/IPCommCheck.h"
#include "blocks/station/devices/SsGSMSQRSSIFunc.h"
#include "blocks/station/devices/SysIPExternDevFunc.h"
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/OutIPforwardFunc.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/ports/FrameSysKom.h"
#include "blocks/station/ports/SysKomSubModules.h"
#include "blocks/station/ports/SysNIPSTTransFunc.h"
#include "blocks/station/ports/SysNIPSatComFunc.h"
#include "blocks/station/ports/SysNIPSpsTransFunc.h"
#include "blocks/station/ports/SysStorageTransFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "blocks/station/wizard/FrmWizardIPCom.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

#include <memory>

void RegisterStationFuncCreators()
{
    // Only the serial port's creator uses the instance number it is given; the others ignore it.
    RegisterFuncCreator(TypSerialPort, false,
                        [](int instance) { return TSystemKomFunc::CreateExt(instance); });
    RegisterFuncCreator(TypIPServer, false, [](int) { return std::make_unique<TSystemIPSFunc>(); });
    RegisterFuncCreator(TypAlarm, false, [](int) { return std::make_unique<TSystemAlarmFunc>(); });
    RegisterSysNIPSpsTransFunc();
    RegisterFuncCreator(TypIPConnection, false, [](int) { return std::make_unique<TSystemIPCFunc>(); });
    RegisterFuncCreator(TypIPTransmission, false, [](int) { return std::make_unique<TSystemIPTFunc>(); });
    RegisterFuncCreator(TypDisplay, false, [](int) { return std::make_unique<TSystemDispFunc>(); });
    RegisterFuncCreator(TypTimeSync, false, [](int) { return std::make_unique<TSystemTSyncFunc>(); });
    RegisterSysKomSubModuleCreators();
    RegisterWizardIPCom();
    RegisterIPDevice();
    // Steps registered after this, such as those of the IP forward output and the signal-strength
    // input, still run, since the steps are read when the hook is called.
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
    // Adds the block's creator and its device resolution step.
    RegisterSsGSMSQRSSIFunc();
}

void ResetStationBlocksState()
{
    // Both ports' last shown tabs are forgotten.
    ResetFrameSysKomState();
    ResetSysKomTransmissionState();
    ResetFrmWizardIPComState();
    // Clears every registered step; the hook stays installed, so the steps must be registered
    // again before resolution does anything.
    ResetIPResolveState();
    ResetIPListerState();
    ResetIPCommCheckState();
}
