#pragma once
// Global state of the configuration-file tests: the family flags a device
// type selects, and the reset of everything reading or writing a file leaves
// behind.
#include "common/ProgramState.h"
#include "config/FuncFactory.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"

namespace cfgtest {

// second: the family's second sub-type (0252, 0271, 02801).
inline void SelectFamily(int dt, bool second = false)
{
    DeviceType27Flag = dt == 27;
    DeviceType28Flag = dt == 28;
    Subtype0252Flag = dt == 25 && second;
    Subtype0271Flag = dt == 27 && second;
    Subtype02801Flag = dt == 28 && second;
}

inline void ResetConfigFileState()
{
    ResetProgramState();
    ResetFuncTreeState();
    ResetFuncCreators();
    FreeSysKomSubFuncs();
    ClearX31AddRufNrLists();
}

} // namespace cfgtest
