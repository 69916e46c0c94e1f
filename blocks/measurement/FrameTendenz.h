#pragma once
// The page of the tendency block (blocks/measurement/TendenzFunc.h).
#include "config/FuncFrame.h"

class QSpinBox;

class TFrameTendenz : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameTendenz(QWidget* owner = nullptr);

    QSpinBox* SpinEditTendenzAnzTotal = nullptr;
    QSpinBox* SpinEditTendenzAnzBasic = nullptr;
    QSpinBox* SpinEditTendenzAnzCompare = nullptr;

    // The basic and comparison widths stay below the total width.
    void SpinEditTendenzAnzTotalChange();
};
