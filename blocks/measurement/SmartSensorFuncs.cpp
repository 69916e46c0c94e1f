/*
 * Registers the SDI-12 master and the smart-sensor protocol input with the reader's factory and
 * with two drop buttons. Both buttons build TSsSDIMasterFunc and differ only in the mode passed to
 * CreateExt.
 */
#include "blocks/measurement/SmartSensorFuncs.h"

#include "app/DropCreators.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "blocks/measurement/SsZavProtFunc.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

void RegisterSmartSensorFuncCreators()
{
    // The reader makes mode 0; the stored mode arrives as parameter 22.
    RegisterFuncCreator(TypSDIMaster, false, [](int) { return TSsSDIMasterFunc::CreateExt(0); });
    RegisterFuncCreator(TypZavProt, false, [](int) { return std::make_unique<TSsZavProtFunc>(); });
    RegisterDropButtonCreator("ToolButtonSDIMaster", [] { return TSsSDIMasterFunc::CreateExt(0); });
    // The second button builds the same class in mode 1.
    RegisterDropButtonCreator("ToolButtonZAVSDIRS485Master", [] { return TSsSDIMasterFunc::CreateExt(1); });
}
