/*
 * Puts this library's window creators and services into the main window's hooks, so the main
 * window builds these windows and runs the configuration store, migration and export only through
 * those hooks. Each creator lambda returns a new window of this library, typed as the hook's base
 * class. InstallDataWindows must run before any hook is used. ResetDataState puts back the report
 * preview hook and the DataM state.
 */
#include "data/DataWindows.h"

#include "app/DataServices.h"
#include "app/FlowDiagram.h"
#include "data/DataMChildWindows.h"
#include "data/DataManagementWindow.h"
#include "data/DataReadWindow.h"
#include "data/ExportSelectorWindow.h"
#include "data/FlowDiagramWindow.h"
#include "data/KonfigDB.h"
#include "data/KonfigDBWindow.h"
#include "data/KonfigExport.h"
#include "data/PrintConfigWindow.h"
#include "data/PrintSlotInfoWindow.h"
#include "data/Report.h"
#include "data/StorageReadWindow.h"

namespace {

// Adapter from the migrator interface to the free function MigrateKonfigDBTables; the leading ::
// picks the global function, not this override, so the call does not recurse.
class TDataKonfigDBMigrator final : public TKonfigDBMigrator
{
public:
    void MigrateKonfigDBTables() override { ::MigrateKonfigDBTables(); }
};

// One file-local instance whose address InstallDataWindows stores in KonfigDBMigrator, so it must
// live for the whole program, as a namespace-scope object does.
TDataKonfigDBMigrator DataKonfigDBMigrator;

} // namespace

void InstallDataWindows()
{
    CreateFrmKonfigDB = [](QWidget* owner) -> TFrmKonfigDB* { return new TKonfigDBWindow(owner); };
    StoreKonfigInDB = DataStoreKonfigInDB;
    KonfigDBMigrator = &DataKonfigDBMigrator;
    CreateFrmPrintConfig = [](QWidget* owner) -> TFrmPrintConfig* { return new TPrintConfigWindow(owner); };
    CreateFrmPrintSlotInfo = [](QWidget* owner) -> TFrmPrintSlotInfo* {
        return new TPrintSlotInfoWindow(owner);
    };
    CreateFrmKomDataRead = [](QWidget* owner) -> TFrmKomDataRead* { return new TDataReadWindow(owner); };
    CreateFrmDataReadStorage = [](QWidget* owner) -> TFrmDataReadStorage* {
        return new TStorageReadWindow(owner);
    };
    CreateFrmDataManagement = [](QWidget* owner) -> TFrmDataManagement* {
        return new TDataManagementWindow(owner);
    };
    CreateFrmExportSelector = [](QWidget* owner) -> TFrmExportSelector* {
        return new TExportSelectorWindow(owner);
    };
    ExportKonfigTextXML = DataExportKonfigTextXML;
    CreateFlowDiagramForm = [](QWidget* owner) -> TFlowDiagramForm* { return new TFlowDiagramWindow(owner); };
}

void ResetDataState()
{
    // Puts back this library's print preview, so a hook replaced by earlier code does not carry
    // over to later runs.
    ReportPreview = ShowReportPrintPreview;
    ResetDataMState();
}
