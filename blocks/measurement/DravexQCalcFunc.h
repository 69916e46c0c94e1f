#pragma once
// Discharge of a channel from two virtual sensors, the water level and the
// flow velocity, and a table of the water level W against k*A (velocity
// coefficient times wetted area); the logger writes Q to a virtual
// terminal. Its page is TFrameDravexQCalc (blocks/measurement/FrameDravexQCalc.h).
#include "config/TableBlock.h"

#include <QVector>

extern const TFrameClassInfo FrameDravexQCalcClass;

class TDravexQCalcFunc : public TTableBlock<TDravexQCalcFunc>
{
public:
    TDravexQCalcFunc();
    static TParamTable<TDravexQCalcFunc> Params();

    int32_t VirtSsNrPegel = 1; // water level, 1 = V01
    int32_t VirtSsNrFlowV = 0; // flow velocity, 0 = none
    int32_t VirtKlemmeNrQ = 0; // receives Q, 0 = none
    int32_t NoExtrapolation = 0;
    // The rows 1..n at the indexes 0..n-1: water levels and k*A.
    QVector<double> WArry;
    QVector<double> AArry;

    void CloneMore(TDravexQCalcFunc& c) const;
    void SetInterfaceInfo() override;
    // Attributes in an order of their own, the rows with the module element.
    void WriteTemplate() override;
    void ReadTemplate() override;
    // The water level (a list without "---") and the rows in the grid.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The rows under their column headers.
    void PrintMore(QByteArray& s);
    // The tree caption from the fields (both caption paths).
    void SetCaption();
};

// A column header of the page: a blank and text 5828 or 5829.
QByteArray DravexQCalcHeader(int column);
