/*
 * Puts the configuration layer's program-wide state back to its start values: the function tree
 * and check state, the block creators and wizard state, the serial-port sub-functions, the X.31
 * and IP name lists, the alarm address and group arrays, the hook and host pointers and the
 * engineering units.
 */
#include "config/ConfigState.h"

#include "config/CheckParams.h"
#include "config/ConfigCheck.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/CoreGroupBoxes.h"
#include "config/DocumentServices.h"
#include "config/EngineeringUnits.h"
#include "config/FuncFactory.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/IPListerHooks.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/SensorTypes.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "config/WizardIPCom.h"

void ResetConfigState()
{
    ResetFuncTreeState();
    FuncTreeItems = nullptr;
    PCheckErrorLst.Clear();
    ResetConfigCheckState();
    SensorBlockInfoSource = nullptr;

    ResetFuncCreators();
    ResetWizardIPComState();

    StationUTCLag = 0;
    Com1SatDataPeriodSec = -1;
    IPResolveHook = nullptr;
    VRQAdrInHex = false;
    XMLPrintMode = false;
    SelectedExportTransmission.clear();
    XMLPrintNested = false;
    XMLTransmittedChannels.clear();
    TemplateFuncObj = nullptr;
    BubblerPurgeInterval = 86400;

    // Frees the sub-function slots and clears the X.31 lists, which ReadConfigBinData expects its
    // caller to have cleared before a read.
    FreeSysKomSubFuncs();
    ClearX31AddRufNrLists();
    ClearIPNameLists();
    IPListerHooks = nullptr;
    ResetSysDispHandwertGlobals();
    AlarmAdressArray.clear();
    AlarmGroupArray.clear();
    AlarmMngCheck = nullptr;
    StoreChannelList.clear();
    MaintTimeRecs = {};
    FirstAcceptIPWindow = {};

    PageHost = nullptr;
    SystemPageHost = nullptr;
    MeasurementDocumentServices = nullptr;
    SystemGroupBox = nullptr;
    ZMLExchangeIDsActive = false;
    CoreGroupBoxes = nullptr;
    FreeEngineeringUnits();
}
