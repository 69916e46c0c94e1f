#pragma once
// The time-synchronisation block of the Korvo loggers: SNTP on or off and up
// to three time servers, each reached on port 123. Its page is
// TFrameSysTSync (blocks/station/FrameSysTSync.h).
#include "config/TableBlock.h"

#include <QByteArray>
#include <QStringList>

extern const TFrameClassInfo FrameSysTSyncClass;

// Longest server address the logger takes.
inline constexpr int NTPServerAdrWidth = 50;

class TSystemTSyncFunc : public TTableBlock<TSystemTSyncFunc>
{
public:
    TSystemTSyncFunc();
    static TParamTable<TSystemTSyncFunc> Params();
    static constexpr int TypLineLevel = 0;

    int32_t NTPAktiv = 0;
    QByteArray NTPServerAdr1;
    QByteArray NTPServerAdr2;
    QByteArray NTPServerAdr3;

    // The server addresses and the pick list's rule (the edits hold the
    // addresses without their padding).
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
};

// The pick list of public time servers: region lines without leading
// blanks, country lines with one, server lines with three.
QStringList TimeServerPickList();
// The web page of the public time-server pool.
QString TimeServerPoolUrl();
