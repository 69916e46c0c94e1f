#pragma once
// The smart-sensor protocol input of the Brixomat loggers: a sensor the
// logger polls over a serial line with the maker's own protocol. Its page
// is TFrameSsZavProt (blocks/measurement/FrameSsZavProt.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsZavProtClass;

class TSsZavProtFunc : public TTableBlock<TSsZavProtFunc, TSensorFunc>
{
public:
    TSsZavProtFunc();
    static TParamTable<TSsZavProtFunc> Params();

    int32_t Schnittstellentyp = 0; // 0 RS-232, 1..4 the RS-485 kinds
    int32_t OPBaudrate = 4;        // index: 1200 .. 19200
    int32_t Datenbits = 8;
    int32_t Parity = 0;
    int32_t Stopbits = 1;
    QByteArray GeberNr = "0001";
    int32_t Momentanwert = 0; // 0: the instantaneous value is requested
    QByteArray GeraetAdresse = "0000";
    int32_t Versuche = 1;
    int32_t Wiederholpause = 1;
    int32_t StabilLagTime = 0;
    int32_t SyncTime = 0;
    int32_t KomTiming = 1; // x1 .. x15

    // The instantaneous value's box is checked for 0; the preset list is
    // no setting; a sensor number is never 0000.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void PrintMore(QByteArray& s);
    // Both caption paths: the picture follows the stored interface.
    void SetCaption();

    // The picture of an interface: 8 RS-232, 9 half duplex, 11 full duplex.
    static int32_t InterfaceImageNr(int schnittstellentyp);
};

QList<QByteArray> ZavProtInterfaceLines();
QList<QByteArray> ZavProtTimeoutLines();
