#pragma once
// The total of a channel's values over an interval, with the settings of
// the mean, the date of the interval end for daily totals, the running
// total as output for an instantaneous value and, on the Korvo loggers, a
// virtual terminal for the running total. Its page is TFrameSumme
// (blocks/measurement/FrameSumme.h).
#include "blocks/measurement/IntervalScheme.h"
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSummeClass;

class TSummeFunc : public TTableBlock<TSummeFunc>, public TMeanSettings
{
public:
    TSummeFunc();
    static TParamTable<TSummeFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t DatumIntervallEnde = 0; // 24-hour interval only
    int32_t AusgabeAktuelleSumme = 0;
    int32_t VirtKlemmeNrSumme = 0; // Korvo only; 0 none

    void SetInterfaceInfo() override;
    // The mean settings, then the flags, each running its rule as a click would.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The sensor type of the export and the interval handed down to the storing block.
    void PrintMore(QByteArray& s);
    // The interval handed down to the storing block.
    void PassPrintContext(TPrintContext& pc) const override;
    void SetCaption();

    // The running-total terminal list: "---", "V01".. on the Korvo
    // loggers, empty elsewhere.
    static QList<QByteArray> TerminalLines();
    // The caption of the date box.
    static QByteArray DatumIntervallEndeCaption();
    // The caption once the page was left.
    QByteArray Caption() const;
};
