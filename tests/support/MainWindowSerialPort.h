#pragma once
// The main window's serial link as the user sets it: port number `portNr`,
// which the machine's port map leads to `devicePath` (a pseudo-terminal's
// end), at the automatic rate.
#include "app/FrmLP.h"
#include "platform/SerialPortMap.h"

#include <QComboBox>

inline void UseSerialPort(TFrmLP& w, int portNr, const QString& devicePath)
{
    auto& map = platform::SerialPortMap::Instance();
    map.SetAutoFill(false);
    map.SetDevicePath(portNr, devicePath);
    w.CmbBoxPCKomTyp->setCurrentIndex(0);
    w.CmbBoxPCComNr->setCurrentIndex(portNr - 1);
    w.CmbBoxPCBaudrate->setCurrentIndex(0);
}
