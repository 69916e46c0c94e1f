#pragma once
// Starts of the main program one after another in one test, each as a new
// process makes it, for a user of its own: program and data folders,
// settings file and instance locks in temporary folders.
#include "app/AppState.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "app/Settings.h"
#include "comm/KomObj.h"
#include "common/ProgramState.h"
#include "config/StationServices.h"
#include "support/FakeKeyring.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QSize>
#include <gtest/gtest.h>
#include <memory>

class ProgramRunsTest : public ::testing::Test
{
protected:
    explicit ProgramRunsTest(QSize screen) : screen_(screen) {}

    void SetUp() override
    {
        StartupFoldersOverride = {prog.path(), data.path()};
        InstanceLockFolder = locks.path();
        store.ScreenSize = screen_;
        SettingsStore = &store;
    }
    // What a new process has not: no family chosen, nothing kept in memory
    // from the last run.
    void ResetForNextRun(TKonfigDBMigrator& migrator)
    {
        ResetProgramState();
        SelDeviceNo.clear();
        DeviceType27Flag = DeviceType28Flag = false;
        ResetStartupState();
        ResetCommState();
        ResetDataServices();
        KonfigDBMigrator = &migrator;
    }
    void Stop(std::unique_ptr<TFrmLP>& w)
    {
        EXPECT_TRUE(w->close());
        w.reset();
        InstanceLocks() = {};
    }
    QString iniFile() const { return home.file("Zav-Tellmora/TAVIK0.ini"); }

    TestTempDir prog, data, locks, home;
    FakeKeyring keyring;
    TRegistrySettings store{home.file("Zav-Tellmora/TAVIK0.ini"), &keyring};
    TQueuedDialogService dialogs;

private:
    QSize screen_;
};
