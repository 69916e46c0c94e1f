#pragma once
// The filter block: smooths a channel's values by a sliding mean, total or
// median over a window of measuring cycles, with a minimum number of valid
// values; with a virtual terminal chosen, the filtered value goes to that
// terminal only. Its page is TFrameFilter (blocks/measurement/FrameFilter.h).
#include "config/FuncObj.h"

#include <QList>

extern const TFrameClassInfo FrameFilterClass;

class TFilterFunc : public TFuncObj
{
public:
    TFilterFunc();

    int32_t Mode = 0;        // 0 sliding mean, 1 sliding total, 2 sliding median
    int32_t PeriodWidth = 5; // measuring cycles
    int32_t AnzGutWerte = 1; // at most PeriodWidth
    int32_t VirtKlemme_Only = 0;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // "Filter  [V07]" from the fields.
    void SetCaption();
};

QList<QByteArray> FilterModeLines();

// The caption of a block that may send its value to one virtual terminal only.
void SetVirtTerminalOnlyCaption(const QByteArray& typText, int32_t terminal);
