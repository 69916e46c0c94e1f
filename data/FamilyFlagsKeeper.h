#pragma once
// Puts the logger family flags back as they were when it was made, however
// the work that changed them in between ends.
#include "common/ProgramState.h"

class TFamilyFlagsKeeper
{
public:
    TFamilyFlagsKeeper() = default;
    ~TFamilyFlagsKeeper()
    {
        DeviceType27Flag = t27_;
        DeviceType28Flag = t28_;
        Subtype0252Flag = s0252_;
        Subtype0271Flag = s0271_;
        Subtype02801Flag = s02801_;
    }
    TFamilyFlagsKeeper(const TFamilyFlagsKeeper&) = delete;
    TFamilyFlagsKeeper& operator=(const TFamilyFlagsKeeper&) = delete;

private:
    const bool t27_ = DeviceType27Flag;
    const bool t28_ = DeviceType28Flag;
    const bool s0252_ = Subtype0252Flag;
    const bool s0271_ = Subtype0271Flag;
    const bool s02801_ = Subtype02801Flag;
};
