#pragma once
// The linearisation table of a channel: at most 20 pairs of an input value
// and the output value the logger maps it to, and whether the logger may
// extrapolate beyond the first and last pair. Its page is TFrameLinTab
// (blocks/measurement/FrameLinTab.h).
#include "config/TableBlock.h"

#include <QVector>

extern const TFrameClassInfo FrameLinTabClass;

// A column header of the page: five blanks and the first word of its text.
QByteArray LinTabHeader(int column);

class TLinTabelleFunc : public TTableBlock<TLinTabelleFunc>
{
public:
    TLinTabelleFunc();
    static TParamTable<TLinTabelleFunc> Params();

    int32_t NoExtrapolation = 0; // 1: the logger must not extrapolate
    // The rows 1..n at the indexes 0..n-1 (n at most 20 as the page takes them).
    QVector<double> InArry;
    QVector<double> OutArry;

    void CloneMore(TLinTabelleFunc& c) const;
    // The rows follow the block line, under their column headers.
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    // The rows go with the module element.
    void WriteTemplate() override;
    void ReadTemplate() override;
    // The rows in the page's grid.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
};
