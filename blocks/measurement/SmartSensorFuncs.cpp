#include "blocks/measurement/SmartSensorFuncs.h"

#include "app/DropCreators.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "blocks/measurement/SsZavProtFunc.h"
#include "config/CheckParams.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

void RegisterSmartSensorFuncCreators()
{
    // The reader makes mode 0; the stored mode arrives as parameter 22.
    RegisterFuncCreator(TypSDIMaster, false, [](int) { return TSsSDIMasterFunc::CreateExt(0); });
    RegisterFuncCreator(TypZavProt, false, [](int) { return std::make_unique<TSsZavProtFunc>(); });
    RegisterDropButtonCreator("ToolButtonSDIMaster", [] { return TSsSDIMasterFunc::CreateExt(0); });
    RegisterDropButtonCreator("ToolButtonZAVSDIRS485Master", [] { return TSsSDIMasterFunc::CreateExt(1); });
    // The main window sets the mode of the blocks it makes for templates and
    // the bubbler skeleton, and the bubbler command, by parameter number.
    RegisterBlockParamSetter(TypSDIMaster, [](TFuncObj& block, int paramNr, int32_t value) {
        auto* f = dynamic_cast<TSsSDIMasterFunc*>(&block);
        if (!f)
            return false;
        if (paramNr == 22 && (value == 0 || value == 1)) {
            f->ModeZAVSDI = value;
            f->SetModeTexts();
            return true;
        }
        if (paramNr == 4) {
            f->MeasurementMode = value;
            return true;
        }
        return false;
    });
}
