#pragma once
// The sub-functions of the serial-port blocks (older families), which hang
// on no tree node, the lists of additional X.31 call numbers, and the small
// interfaces through which the configuration reader reaches the serial-port
// and alarm blocks. The blocks themselves live in a higher library; they
// implement these interfaces.
#include "config/FuncObj.h"

#include <QVector>
#include <array>
#include <memory>

// One parameter record exactly as it was read or is to be written.
struct TKeptParam
{
    uint16_t ParamNr = 0;
    uint16_t Datentyp = 0;
    ParamVariant Value; // float arrays whole, including the end mark

    bool operator==(const TKeptParam& o) const
    {
        return ParamNr == o.ParamNr && Datentyp == o.Datentyp && Value == o.Value;
    }
};
using TKeptParams = QVector<TKeptParam>;

// Fields of the serial-port block that the reader sets after it has read the
// port's sub-functions.
class TSysKomActivity
{
public:
    virtual ~TSysKomActivity() = default;
    bool QivonelAktiv = false;
    bool InmarsatAktiv = false;
    bool OrbcomAktiv = false;
    bool SDISlaveAktiv = false;
    bool VRQAktiv = false;
    int32_t STTDataModeAktiv = 0;
    // The writer adds the second GPRS copy for FTP (0) with a redundant server (above 0).
    int32_t STTGPRSTransferTyp = 0;
    int32_t STTGPRSFTP2RedundantSrv = 0;
};

// The alarm management block: the address book and the groups are stored
// as functions 3 and 4, one per record.
class TAlarmParamsIO
{
public:
    virtual ~TAlarmParamsIO() = default;
    // Idx counted from 1 (the instance read); the arrays grow to Idx entries.
    virtual void ReadParamsAdresse(int Idx) = 0;
    virtual void ReadParamsAdrGrp(int Idx) = 0;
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
    virtual void WriteParamsAdresse(int Idx) const = 0;
    virtual void WriteParamsAdrGrp(int Idx) const = 0;
};

// The GPRS sub-function: the second GPRS copy (redundant FTP server).
class TGPRSCopyParams
{
public:
    virtual ~TGPRSCopyParams() = default;
    virtual void ReadParamsGPRS34() = 0;
    virtual void WriteParamsGPRS34() = 0;
};

// Sub-function objects by COM port (index 1 and 2; GPRS 1..4, where 3 and 4
// only mark that the second GPRS copy of COM1/COM2 was read).
struct TSysKomSubFuncTables
{
    std::array<std::unique_ptr<TFuncObj>, 3> Qivonel;  // 6
    std::array<std::unique_ptr<TFuncObj>, 3> Inmarsat; // 12
    std::array<std::unique_ptr<TFuncObj>, 3> Orbcom;   // 10
    std::array<std::unique_ptr<TFuncObj>, 3> SDISlave; // 7
    std::array<std::unique_ptr<TFuncObj>, 3> STTData;  // 8
    std::array<std::unique_ptr<TFuncObj>, 3> VRQ;      // 9
    std::array<std::unique_ptr<TFuncObj>, 5> STTGPRS;  // 15

    // The table of a sub-function number; nullptr for other numbers.
    std::unique_ptr<TFuncObj>* Slot(int funcNr, int instNr);
    void Clear();
};
extern TSysKomSubFuncTables SysKomSubFuncs;

// One additional X.31 call number of a data transmission. Until the data
// transmission block exists, its parameters are kept as they were read.
struct STTX31AddRufNrRec
{
    int32_t InstanzNr = 0;
    int32_t ComNr = 0;
    TKeptParams Params;
};
// Index 1 = COM1, 2 = COM2 (index 0 unused).
extern std::array<QVector<STTX31AddRufNrRec>, 3> STTX31AddRufNrLst;

void ClearX31AddRufNrLists();
// Moves every record of the first list whose ComNr is 2 to the second list.
void SplitX31AddRufNrByCom();
// Reader: fills the record of the first list whose InstanzNr is ReadInstanzNr.
void ReadParamsX31AddRufNr();
// Writer: parameters 2 and up of record k (0-based) of COM port `port`.
void WriteParamsX31AddRufNr(int port, int k);
