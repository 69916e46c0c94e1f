#pragma once
// The machine's port map leads port `portNr`, and no other, to `devicePath`
// (a pseudo-terminal's end): a test never reaches a real serial port.
#include "platform/SerialPortMap.h"

#include <QString>

inline void MapOnlyPort(int portNr, const QString& devicePath)
{
    auto& map = platform::SerialPortMap::Instance();
    map.Reset();
    map.SetAutoFill(false);
    map.SetDevicePath(portNr, devicePath);
}
