#pragma once
// The time-synchronisation block of the Korvo loggers: SNTP on or off and up
// to three time servers, each reached on port 123. Its page is
// TFrameSysTSync (blocks/station/FrameSysTSync.h).
#include "config/FuncObj.h"

#include <QByteArray>
#include <QStringList>

extern const TFrameClassInfo FrameSysTSyncClass;

// Longest server address the logger takes.
inline constexpr int NTPServerAdrWidth = 50;

class TSystemTSyncFunc : public TFuncObj
{
public:
    TSystemTSyncFunc();

    int32_t NTPAktiv = 0;
    QByteArray NTPServerAdr1;
    QByteArray NTPServerAdr2;
    QByteArray NTPServerAdr3;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
};

// The pick list of public time servers: region lines without leading
// blanks, country lines with one, server lines with three.
QStringList TimeServerPickList();
// The web page of the public time-server pool.
QString TimeServerPoolUrl();
