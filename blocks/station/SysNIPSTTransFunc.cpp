#include "blocks/station/SysNIPSTTransFunc.h"

#include "common/ProgramState.h"
#include "config/FuncTypes.h"

TSysNIPSTTransFunc::TSysNIPSTTransFunc(int instanzNr)
{
    TypNr = TypSTTransmission;
    if (DeviceType28Flag)
        TypText = "STT";
    TaskID = 9;
    IndexNr = 1;
    Instanz = instanzNr;
}
