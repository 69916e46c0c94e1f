#pragma once
// The digital status input: on the Brixomat loggers a group of 1 to 12
// binary inputs from one terminal on (two per terminal); on the Zelvane
// and Korvo loggers one pair of the status terminals, where the Korvo
// loggers can also log every change and drive up to four status outputs.
// Its page is TFrameSsStatus (blocks/measurement/FrameSsStatus.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsStatusClass;

class TSsStatusFunc : public TTableBlock<TSsStatusFunc, TSensorFunc>
{
public:
    TSsStatusFunc();
    static TParamTable<TSsStatusFunc> Params();

    int32_t SttsKanalzahl = 2; // binary inputs (Brixomat); 1 on the other families
    int32_t SsSttsEventLog = 0;
    int32_t SsSttsOutKlemme1 = 0; // line of the output list, 0 none
    int32_t SsSttsOutKlemme2 = 0;
    int32_t SsSttsOutKlemme3 = 0;
    int32_t SsSttsOutKlemme4 = 0;
    int32_t SsSttsOutInv1 = 0;
    int32_t SsSttsOutInv2 = 0;
    int32_t SsSttsOutInv3 = 0;
    int32_t SsSttsOutInv4 = 0;

    // Template attributes 2 to 11 on every family: the outputs are arrays
    // in the file.
    void WriteTemplate() override;
    void ReadTemplate() override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void PrintMore(QByteArray& s);

    // The caption of the node from the fields: the base rule, then the
    // terminal pair of the newer families or every terminal of the group.
    void SetCaption();

    // The terminal range of a Brixomat status input: "A-C" for 5 inputs from A.
    static QByteArray SsStatusKlemmenBereichStr(int First, int Count);
};
// The terminal lines of the selected family.
QList<QByteArray> SsStatusKlemmeLines();
// The status output lines of the Korvo model: "---", "G 1-2" .. "K 3-4"
// (the Korvo 1000 on to "M 3-4").
QList<QByteArray> SsStatusOutLines();
// The count that keeps the group within the 16 terminals.
int SsStatusClampCount(int first, int count);
