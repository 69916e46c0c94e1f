/*
 * Maps the core function numbers to new block objects and registers a creator for each number with
 * the shared factory.
 */
#include "config/CoreFuncFactory.h"

#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/MesstaktFunc.h"

namespace {
// Each number registered here needs a case in CreateCoreFuncObj; otherwise its creator always
// returns nullptr.
constexpr int CoreTypNrs[] = {TypMeasCycle,     TypSupplyVoltage, TypPt100,    TypSupplyVoltage25,
                              TypNTC,           TypPulseInput,    TypStore,    TypVirtualTerminal,
                              TypVirtualSensor, TypManualSensor,  TypScaleAXB, TypScale2Point,
                              TypStoreDelta};
} // namespace

std::unique_ptr<TFuncObj> CreateCoreFuncObj(int typNr)
{
    switch (typNr) {
    case TypMeasCycle:
        return TMesstaktFunc::CreateExt(0);
    case TypSupplyVoltage:
        // On the Brixomat loggers 48 is the 0-10 V input.
        if (!DeviceType27Flag && !DeviceType28Flag)
            return nullptr;
        return TSsUSupplyFunc::CreateExt(0);
    case TypSupplyVoltage25:
        return TSsUSupplyFunc::CreateExt(0);
    case TypPt100:
        return std::make_unique<TSsPt100Func>();
    case TypNTC:
        return std::make_unique<TSsNTC6kFunc>();
    case TypPulseInput:
        return std::make_unique<TSsImpulseingangFunc>();
    case TypStore:
        return std::make_unique<TSpeichernFunc>();
    case TypVirtualTerminal:
        return std::make_unique<TVirtKlemmeFunc>();
    case TypVirtualSensor:
        return std::make_unique<TSsVirtualFunc>();
    case TypManualSensor:
        return std::make_unique<TSsManualInFunc>();
    case TypScaleAXB:
        return std::make_unique<TSkalierAXBFunc>();
    case TypScale2Point:
        return std::make_unique<TSkalier2PktFunc>();
    case TypStoreDelta:
        return std::make_unique<TSpeicherDeltaFunc>();
    default:
        return nullptr;
    }
}

void RegisterCoreFuncCreators()
{
    // The family is tested when the creator runs, not at registration, so every number is
    // registered. Each creator captures its own number and ignores the int the factory passes.
    for (int typNr : CoreTypNrs)
        RegisterFuncCreator(typNr, false, [typNr](int) { return CreateCoreFuncObj(typNr); });
}
