#pragma once
// The alarm management block ("Action management" on the Korvo loggers): the
// station-wide address book of alarm targets and their groups. The records
// live in AlarmAdressArray and AlarmGroupArray (config/StationServices.h),
// shared with the limit blocks, the check and the configuration writer and
// reader; the block itself stores nothing of its own. The writer stores one
// function 3 per address or action and one function 4 per group.
#include "config/SysKomSubFuncs.h"

extern const TFrameClassInfo FrameAlarmMngClass;

class TSystemAlarmFunc : public TFuncObj, public TAlarmParamsIO, public TAlarmParamsWriter
{
public:
    // Starts an empty address book.
    TSystemAlarmFunc();

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;

    // Idx counted from 1, the instance read.
    void ReadParamsAdresse(const TReadParam& p, int Idx) override;
    void ReadParamsAdrGrp(const TReadParam& p, int Idx) override;
    void AlarmGroupAdressenToNames() override;

    int AlarmAdressCount() const override;
    int AlarmGroupCount() const override;
    int32_t AdresseKomWeg(int Idx) const override;
    // Idx counted from 0.
    void WriteParamsAdresse(TParamSink& out, int Idx) const override;
    void WriteParamsAdrGrp(TParamSink& out, int Idx) const override;

    // "Action management  (3/2)" on Korvo; the type text elsewhere.
    QByteArray Caption() const;

    // A block over the records as they are (a copy of the block).
    struct KeepBook
    {
    };
    explicit TSystemAlarmFunc(KeepBook);
};

// Korvo: fills the reference names of the actions read from a file (their
// names are empty) from the instance numbers and the current name lists.
void RestoreAlarmInstanzNames();

// A new address, or action on Korvo, before its values are set or read.
AlarmAdressRec NewAlarmAddress(bool korvo, int32_t indexNr);

// The member bytes of a group: the 1-based positions of its members'
// names among the addresses, in the group's order. Names matching no
// address, and positions a byte cannot hold, are left out.
QByteArray AlarmGroupMemberBytes(const AlarmGroupRec& group);
