/*
 * Keeps the empty-password reminder countdown and puts every program-wide global of the main
 * window's library back to its start value in one call, delegating the online and data services to
 * their own reset functions.
 */
#include "app/AppState.h"

#include "app/DataServices.h"
#include "app/FlowDiagram.h"
#include "app/FrmLP.h"
#include "app/FrmLPBase.h"
#include "app/HostConfigExchange.h"
#include "app/Instances.h"
#include "app/OnlineServices.h"
#include "app/ProgramStart.h"
#include "app/SmallDialogs.h"

int EmptyPWReminder = 0;

void ResetAppState()
{
    EmptyPWReminder = 0;
    ResetStartupState();
    StartupFoldersOverride = {};
    InstanceLockFolder.clear();
    SettingsStore = nullptr;
    BlockLibraries = nullptr;
    KanalXLHook = nullptr;
    FrmLP = nullptr;

    AdvancedOp = 1;
    RuvServiceItemsFlag = false;
    BootloaderItemFlag = false;
    ExchangeIDKindStored.clear();
    ExchangeIDKindInstant.clear();
    ExchangeIDKindObserver.clear();
    ConfirmCommandForm = nullptr;
    LocalPeerUid = DefaultLocalPeerUid;
    ResetOnlineServices();
    ResetDataServices();
    FlowDiagramForm = nullptr;
    // The plain creator goes back so a creator installed by another library does not outlive the
    // reset.
    CreateFlowDiagramForm = CreatePlainFlowDiagramForm;
}
