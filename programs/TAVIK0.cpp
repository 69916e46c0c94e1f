/*
 * Starts the GUI program: it installs the settings store, keyring and block libraries as globals,
 * then shows the main window and runs the event loop. These objects live on main's stack, so the
 * globals that point at them stay valid only until main returns after MainUnitFinalize.
 */
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "app/Settings.h"
#include "blocks/measurement/MeasurementFuncs.h"
#include "blocks/station/StationFuncs.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "blocks/station/shared/SysKomSideFiles.h"
#include "data/DataWindows.h"
#include "operations/OnlineOperations.h"

#include <QApplication>

namespace {

class TLinkedBlockLibraries : public TBlockLibraries
{
public:
    void RegisterFuncCreators() override
    {
        RegisterStationFuncCreators();
        RegisterMeasurementFuncCreators();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetApplicationNames();
    // The program name is dropped, so ProgramArguments holds only the user's arguments.
    ProgramArguments = app.arguments().mid(1);
    MainUnitInit();
    TDesktopKeyring keyring;
    TRegistrySettings settings(QString(), &keyring);
    SettingsStore = &settings;
    GprsLocalKeyring = &keyring;
    TLinkedBlockLibraries blocks;
    BlockLibraries = &blocks;
    InstallOnlineOperations();
    InstallDataWindows();
    TFrmLP w;
    w.show();
    const int result = app.exec();
    MainUnitFinalize();
    return result;
}
