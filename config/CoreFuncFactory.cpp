#include "config/CoreFuncFactory.h"

#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFactory.h"
#include "config/MesstaktFunc.h"

namespace {
constexpr int CoreTypNrs[] = {32, 48, 53, 54, 55, 81, 128, 144, 145, 146, 161, 162, 165};
} // namespace

std::unique_ptr<TFuncObj> CreateCoreFuncObj(int typNr)
{
    switch (typNr) {
    case 32:
        return TMesstaktFunc::CreateExt(0);
    case 48:
        // On the Brixomat loggers 48 is the 0-10 V input.
        if (!DeviceType27Flag && !DeviceType28Flag)
            return nullptr;
        return TSsUSupplyFunc::CreateExt(0);
    case 54:
        return TSsUSupplyFunc::CreateExt(0);
    case 53:
        return std::make_unique<TSsPt100Func>();
    case 55:
        return std::make_unique<TSsNTC6kFunc>();
    case 81:
        return std::make_unique<TSsImpulseingangFunc>();
    case 128:
        return std::make_unique<TSpeichernFunc>();
    case 144:
        return std::make_unique<TVirtKlemmeFunc>();
    case 145:
        return std::make_unique<TSsVirtualFunc>();
    case 146:
        return std::make_unique<TSsManualInFunc>();
    case 161:
        return std::make_unique<TSkalierAXBFunc>();
    case 162:
        return std::make_unique<TSkalier2PktFunc>();
    case 165:
        return std::make_unique<TSpeicherDeltaFunc>();
    default:
        return nullptr;
    }
}

void RegisterCoreFuncCreators()
{
    for (int typNr : CoreTypNrs)
        RegisterFuncCreator(typNr, false, [typNr](int) { return CreateCoreFuncObj(typNr); });
}
