#pragma once
// A communication object on a serial line whose far end is a simulated
// logger on a pty, and the block-protocol answers of a logger with two
// sensors that the read-out tests share.
#include "comm/KomObj.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"
#include "support/SimPeer.h"

#include <memory>

// Set up as an operation finds it; the port is opened by the test once the
// logger runs.
inline std::unique_ptr<TKomObj> MakeSimSerialKom(PtyPair& pty, TKomWindow& window)
{
    constexpr int PortNr = 7;
    auto& map = platform::SerialPortMap::Instance();
    map.SetAutoFill(false);
    map.SetDevicePath(PortNr, pty.slavePath());
    auto kom = std::make_unique<TKomObj>();
    kom->Window = &window;
    kom->KomPar.Port.ComNr = PortNr;
    kom->KomPar.Port.KomTyp = KomTypRS232;
    kom->KomPar.Port.Baudrate = 19200;
    kom->DeriveKomTypFlags();
    return kom;
}

// The answer block of one sensor's data between two dates (DD.MM.YY).
inline QByteArray SimOp1Sensor(const char* sensor, const char* firstDate, const char* lastDate,
                               int counter = 1, bool last = true)
{
    return SimOp1Block(QByteArray("K0600000") + sensor + "K300" + firstDate + "K300" + lastDate, counter,
                       last, true);
}

// Station "AB00004711" with sensors 0001 and 0002 holding data from
// 01.12.26 to 07.12.26; sensor 0001 answers, the rest is up to the test.
inline void SimOp1Station(TSimLogger& logger)
{
    logger.BlockAnswers["F0000"] = {SimOp1Block("K01000004711K012000000AB" + QByteArray("K06000000001") +
                                                    "K06000000002K25001.12.26K26007.12.26K80025010316",
                                                1, true, false)};
    for (const char* cmd : {"F0014", "F0010D011226", "F0011D071226", "F0035", "F0037", "F0036"})
        logger.BlockAnswers[cmd] = {"*\r"};
    logger.BlockAnswers["F0001G0001"] = {SimOp1Sensor("0001", "01.12.26", "03.12.26")};
    logger.BlockAnswers["F0012"] = {SimOp1Block("K300" + QByteArray("02.12.26"), 1, true, true)};
}
