// The tool buttons and template keys of this library's blocks in the main
// window's drop factory.
#include "DropCases.h"
#include "MeasurementTestTree.h"
#include "app/FrmLPBase.h"
#include "blocks/measurement/AnalogInputFuncs.h"
#include "blocks/measurement/MesstaktExternFunc.h"
#include "blocks/measurement/OutI420mAFunc.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SsFrequenzFunc.h"
#include "blocks/measurement/SsIntConstFunc.h"
#include "blocks/measurement/SsLFFunc.h"
#include "blocks/measurement/SsModbusFunc.h"
#include "blocks/measurement/SsStatusFunc.h"
#include "common/DeviceFamily.h"
#include "config/FuncTypes.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

TEST(MeasurementDrop, ButtonsAndTemplateKeysCreateTheLibrarysBlocks)
{
    // The family flags for device number 025 are set before the creators are registered and the
    // window is built, so every drop below runs under that family.
    SetFamilyFlagsFromSelDeviceNo("025");
    RegisterMeasurementTestCreators();
    auto w = std::make_unique<TFrmLPBase>();
    // Each case first drops the button by name with key 0. Unless the key is -1, it drops again
    // with an empty button name and the template key. Both drops must yield exactly the listed
    // class, not a subclass.
    ExpectDropsCreate(*w, {
                              {"ToolButtonU10V", -1, typeid(TSsU10VFunc)},
                              {"ToolButtonU5V", -1, typeid(TSsU5VFunc)},
                              {"ToolButtonU50mV", -1, typeid(TSsU50mVFunc)},
                              {"ToolButtonI020mA", -1, typeid(TSsI020mAFunc)},
                              {"ToolButtonI420mA", -1, typeid(TSsI420mAFunc)},
                              {"ToolButtonStatus", TypStatusInput, typeid(TSsStatusFunc)},
                              {"ToolButtonOutI420mA", -1, typeid(TOutI420mAFunc)},
                              {"ToolButtonOutSwitch", TypSwitchingOutput, typeid(TOutSwitchFunc)},
                              {"ToolButtonMesstaktExtern", TypExtTrigger, typeid(TMesstaktExternFunc)},
                              {"ToolButtonSsModbus", TypModbus, typeid(TSsModbusFunc)},
                              {"ToolButtonSsIntConst", TypIntConst, typeid(TSsIntConstFunc)},
                              {"ToolButtonLF", -1, typeid(TSsLFFunc)},
                              {"ToolButtonFrequenz", -1, typeid(TSsFrequenzFunc)},
                              {"ToolButtonSPIIn", -1, typeid(TSsSPIInFunc)},
                              {"ToolButtonOutSPI", -1, typeid(TOutSPIFunc)},
                          });
    // The monitoring button is not in the list above because it gives the same class as the plain
    // switching output. The two are told apart only by the fields checked next.
    std::unique_ptr<TFuncObj> monitoring = w->CreateBlockForDrop("ToolButtonMonitoringOutSwitch", 0, 0);
    auto* m = dynamic_cast<TOutSwitchFunc*>(monitoring.get());
    ASSERT_TRUE(m);
    // A block from this button must carry TypInOut 1 and help context 310, on top of being a
    // TOutSwitchFunc.
    EXPECT_EQ(m->TypInOut, 1);
    EXPECT_EQ(m->HelpCtx, 310);
}

} // namespace
