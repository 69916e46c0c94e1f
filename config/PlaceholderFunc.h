#pragma once
// Stand-ins for blocks whose classes do not exist yet: each keeps every
// parameter record of its function as it was read (number, Datentyp, raw
// value; float arrays whole) and writes them back unchanged, so that a
// configuration read from a logger survives reading and writing.
#include "config/KeptParam.h"
#include "config/SysKomSubFuncs.h"

// What every stand-in keeps.
class TKeptParamsBlock
{
public:
    virtual ~TKeptParamsBlock() = default;
    TKeptParams Params;

protected:
    // The record the reader is handing over.
    void keepCurrent();
    void writeKept() const;
};

class TPlaceholderFunc : public TFuncObj, public TKeptParamsBlock
{
public:
    // taskID: the logger task from the function's link entry (0 when none).
    TPlaceholderFunc(int32_t funcNr, int32_t taskID);

    void Clone() override;
    void WriteParams() override;
    void ReadParams() override;
};

// The serial-port block (function number 2).
class TPlaceholderSysKomFunc : public TSysKomPort, public TKeptParamsBlock
{
public:
    explicit TPlaceholderSysKomFunc(int32_t instanz);
    void Clone() override;
    void WriteParams() override;
    void ReadParams() override;
};

// A list node of the IP family (function number 0, never stored).
class TPlaceholderListerFunc : public TPlaceholderFunc
{
public:
    explicit TPlaceholderListerFunc(int32_t kind);
    int32_t ftTyp = 0;
    void Clone() override;
    void DispParams() override;
};

// The alarm management block with its address and group functions (3, 4).
class TPlaceholderAlarmFunc : public TSystemAlarmFunc,
                              public TKeptParamsBlock,
                              public TAlarmParamsIO,
                              public TAlarmParamsWriter
{
public:
    TPlaceholderAlarmFunc();

    struct Record
    {
        int32_t TaskID = 9;
        TKeptParams Params;
    };
    QVector<Record> Adressen; // function 3, instance i + 1
    QVector<Record> Gruppen;  // function 4, instance i + 1

    void Clone() override;
    void WriteParams() override;
    void ReadParams() override;
    void ReadParamsAdresse(int Idx) override;
    void ReadParamsAdrGrp(int Idx) override;
    void AlarmGroupAdressenToNames() override {}
    int AlarmAdressCount() const override { return int(Adressen.size()); }
    int AlarmGroupCount() const override { return int(Gruppen.size()); }
    // The path is not kept; an address read with task 11 came from one of the
    // paths that task runs, so it is written with that task again.
    int32_t AdresseKomWeg(int Idx) const override;
    void WriteParamsAdresse(int Idx) const override; // 0-based
    void WriteParamsAdrGrp(int Idx) const override;  // 0-based
};

// Caption of a stand-in: names the function number.
QByteArray PlaceholderCaption(int32_t funcNr);
