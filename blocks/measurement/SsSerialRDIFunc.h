#pragma once
// The RDI ChannelMaster horizontal current profiler on a serial line
// (RS-232 or RS-422, the Brixomat loggers): the block picks one of the
// instrument's output values for its channel. Its terminal picture follows
// the interface. Its page is TFrameSsSerialRDI
// (blocks/measurement/FrameSsSerialRDI.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsSerialRDIClass;

class TSsSerialRDIFunc : public TTableBlock<TSsSerialRDIFunc, TSensorFunc>
{
public:
    TSsSerialRDIFunc();
    static TParamTable<TSsSerialRDIFunc> Params();

    int32_t Schnittstellentyp = 0; // 0 RS-232, 1 RS-422
    int32_t Baudrate = 4;          // index: 1200, 2400, 4800, 9600, 19200
    int32_t Datenbits = 8;         // 7 or 8
    int32_t Parity = 0;            // 0 none, 1 even, 2 odd
    int32_t Stopbits = 1;          // 1 or 2
    int32_t ValueNo = 1;           // output value, 1..11

    // Both caption paths: the picture follows the stored interface.
    void SetCaption();

    // The terminal picture of an interface: 12 for RS-422, else 8.
    static int32_t ImageNrOfInterface(int schnittstellentyp);
};

QList<QByteArray> SerialRDIInterfaceLines();
// The eleven value names, in the order of their numbers.
QList<QByteArray> SerialRDIValueLines();
