#pragma once
// The logger interface block of the Korvo loggers: the Ethernet port or one
// of the serial ports through which a device or transmission reaches the
// outside, with its baud rate. The interfaces are made by a new
// configuration (and COM3 by the device block); the user cannot add or
// delete them. Devices refer to an interface by its name, gateway
// transmissions and inputs by its TypIdx. Its page is TFrameSysIPI
// (blocks/station/ip/FrameSysIPI.h).
#include "config/StationServices.h"
#include "config/TableBlock.h"

#include <QByteArray>

extern const TFrameClassInfo FrameSysIPIClass;

// Values of TypIdx.
enum : int32_t {
    IPInterfaceETH = 0,
    IPInterfaceCOM1 = 1,
    IPInterfaceCOM2 = 2,
    IPInterfaceCOM3 = 3,
};

// IndexNr of the internal port COM3, which the device block adds.
inline constexpr int32_t IPInterfaceCOM3IndexNr = 5;

// The baud rates of the Baudrate index (0..6).
inline constexpr int IPInterfaceBaudRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr int32_t IPInterfaceBaud9600 = 2;

class TSystemIPIFunc : public TTableBlock<TSystemIPIFunc>
{
public:
    TSystemIPIFunc();
    static TParamTable<TSystemIPIFunc> Params();
    static constexpr int TypLineLevel = 0;

    int32_t TypIdx = IPInterfaceETH; // IPInterfaceCOM1 on the Korvo 500
    int32_t Baudrate = 6;            // index into IPInterfaceBaudRates
    // The frame is fixed to 8N1 on the logger; the fields are still stored.
    int32_t Datenbits = 8;
    int32_t Parity = 0; // 0 none, 1 even, 2 odd
    int32_t Stopbits = 1;
    QByteArray IPIReserve;
    QByteArray Name; // derived from TypIdx (IPInterfaceTypeName)

    void CloneMore(TSystemIPIFunc& c) const { c.Name = Name; }
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();

    // The interface of typIdx, named, with its number.
    static std::unique_ptr<TSystemIPIFunc> CreateKind(int32_t typIdx, int32_t indexNr);
};

// Registers the interface block with the factory.
void RegisterSystemIPIFunc();
