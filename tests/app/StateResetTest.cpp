// Every library's program-wide state is put back before each test: the first
// test below leaves it changed, the second (gtest runs a file's tests in
// order) finds the start values. Neither resets anything itself.
#include "app/BubblerParams.h"
#include "app/FrmLPBase.h"
#include "app/ProgramStart.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/FuncFactory.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/PlaceholderFunc.h"
#include "config/StationServices.h"
#include "platform/SerialPortMap.h"
#include "support/QueuedDialogService.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Stubs with empty answers, installed only to make the program-wide hook pointer non-null.
struct NoCommChecks : TConfigCheckHooks
{
    TCommCheckResult CheckIPCommunicationConfig(int, TTreeNode*) override { return {}; }
    void ResetIPCommunicationCheck() override {}
    QByteArray InterfaceDescription(int) override { return {}; }
};

// Stub for the alarm check pointer, answering with an empty result.
struct NoAlarmCheck : TAlarmMngCheck
{
    QByteArray CheckAlarmMngConfig() override { return {}; }
};

// Settings store that does nothing, used to make SettingsStore non-null.
struct NoSettings : TSettingsStore
{
    void LoadSettings(TFrmLP&) override {}
    void SaveSettings(TFrmLP&) override {}
};

// change alters one piece of program-wide state; atStart tells whether that state holds its start
// value.
struct StateCase
{
    const char* what;
    std::function<void()> change;
    std::function<bool()> atStart;
};

// Installed objects outlive the test that installs them, as a forgotten
// one would.
std::vector<StateCase> States()
{
    // Being static, these are built once and shared by both tests.
    static NoCommChecks hooks;
    static NoAlarmCheck alarmCheck;
    static NoSettings settings;
    static TLangTable table;
    // After a reset, CreateFuncObj answers number 1 with a placeholder again, and DialogService()
    // is no longer the queued service, so either check shows a leftover registration or
    // installation.
    return {
        {"family flags",
         [] {
             // 02801 sets family flags that the start value 025 leaves clear.
             SelDeviceNo = "02801";
             SetFamilyFlagsFromSelDeviceNo(SelDeviceNo);
         },
         [] { return !DeviceType28Flag && !Subtype02801Flag && SelDeviceNo == "025"; }},
        {"service mode", [] { ServiceMode = true; }, [] { return !ServiceMode; }},
        {"language", [] { LanguageOffset = 30000; }, [] { return LanguageOffset == 10000; }},
        {"data folder", [] { DataDir = "/nowhere/"; }, [] { return DataDir.isEmpty(); }},
        {"installed language table", [] { TLangTable::Install(&table); },
         [] { return &TLangTable::Current() != &table; }},
        {"replaced dialogs",
         [] {
             static TQueuedDialogService dialogs; // installs itself
         },
         [] { return dynamic_cast<TQueuedDialogService*>(&DialogService()) == nullptr; }},
        {"serial port numbers", [] { platform::SerialPortMap::Instance().SetDevicePath(77, "/dev/ttyNONE"); },
         [] { return platform::SerialPortMap::Instance().Ports().value(77) != "/dev/ttyNONE"; }},
        {"tree selection", [] { TreeOnlyShow = true; }, [] { return !TreeOnlyShow; }},
        {"check list", [] { PCheckErrorLst.Add("line"); }, [] { return PCheckErrorLst.Count() == 0; }},
        {"communication check hooks", [] { ConfigCheckHooks = &hooks; },
         [] { return ConfigCheckHooks == nullptr; }},
        {"alarm check", [] { AlarmMngCheck = &alarmCheck; }, [] { return AlarmMngCheck == nullptr; }},
        {"print mode", [] { XMLPrintMode = true; }, [] { return !XMLPrintMode; }},
        {"COM1 satellite data period", [] { Com1SatDataPeriodSec = 1800; },
         [] { return Com1SatDataPeriodSec == -1; }},
        {"registered creators",
         [] { RegisterFuncCreator(1, false, [](int) { return std::make_unique<TFuncObj>(); }); },
         [] { return dynamic_cast<TPlaceholderFunc*>(CreateFuncObj(1, false, 0).get()) != nullptr; }},
        {"main window globals", [] { AdvancedOp = 0; }, [] { return AdvancedOp == 1; }},
        {"bubbler record", [] { BubblerParams.OutputType = 1; },
         [] { return BubblerParams.OutputType == 0; }},
        {"settings store", [] { SettingsStore = &settings; }, [] { return SettingsStore == nullptr; }},
        {"program arguments", [] { ProgramArguments = {"-x"}; }, [] { return ProgramArguments.isEmpty(); }},
    };
}

} // namespace

TEST(StateReset, AFirstTestLeavesEveryLibrarysStateChanged)
{
    // Each change must make its probe fail, proving every probe can see its change; otherwise the
    // next test could pass without any reset.
    for (const StateCase& c : States()) {
        c.change();
        EXPECT_FALSE(c.atStart()) << c.what;
    }
}

TEST(StateReset, TheNextTestFindsTheStartValues)
{
    // Only reads; it passes only if everything the first test changed was put back between the
    // two.
    for (const StateCase& c : States())
        EXPECT_TRUE(c.atStart()) << c.what;
}
