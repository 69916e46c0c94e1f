#pragma once
// How the configuration reader and writer reach the serial-port
// sub-functions, the X.31 call numbers and the alarm records. The blocks
// themselves live in a higher library and implement these interfaces.
#include "config/StationServices.h"

// The alarm management block: the address book and the groups are stored
// as functions 3 and 4, one per record.
class TAlarmParamsIO
{
public:
    virtual ~TAlarmParamsIO() = default;
    // Idx counted from 1 (the instance read); the arrays grow to Idx entries.
    virtual void ReadParamsAdresse(const TReadParam& p, int Idx) = 0;
    virtual void ReadParamsAdrGrp(const TReadParam& p, int Idx) = 0;
    // After reading: group members from address indexes to names.
    virtual void AlarmGroupAdressenToNames() = 0;
};

// The alarm management block as the writer stores it: one function 3 per
// address record and one function 4 per group (indexes 0-based).
class TAlarmParamsWriter
{
public:
    virtual ~TAlarmParamsWriter() = default;
    virtual int AlarmAdressCount() const = 0;
    virtual int AlarmGroupCount() const = 0;
    // Communication path of an address; the older loggers run paths 4, 5 and 8 in another task.
    virtual int32_t AdresseKomWeg(int Idx) const = 0;
    virtual void WriteParamsAdresse(TParamSink& out, int Idx) const = 0;
    virtual void WriteParamsAdrGrp(TParamSink& out, int Idx) const = 0;
};

// The GPRS sub-function: the second GPRS copy (redundant FTP server),
// stored as instance port + 2.
class TGPRSCopyParams
{
public:
    virtual ~TGPRSCopyParams() = default;
    virtual void ReadParamsGPRS34(const TReadParam& p) = 0;
    virtual void WriteParamsGPRS34(TParamSink& out) = 0;
};

// The entry of SysKomSubFuncs for a sub-function number (6, 7, 8, 9, 10, 12,
// 15) and port instance (1, 2); nullptr for anything else.
std::unique_ptr<TFuncObj>* SysKomSubFuncSlot(int funcNr, int instNr);

// Moves every record of the COM1 list whose ComNr is 2 to the COM2 list, in order.
void SplitX31AddRufNrByCom();
// Reader: the parameter into the COM1 list entry whose InstanzNr is p.Instanz.
void ReadParamsX31AddRufNr(const TReadParam& p);
// Writer: parameters 2 to 8 of record k (0-based) of COM port `port`.
void WriteParamsX31AddRufNr(TParamSink& out, int port, int k);
