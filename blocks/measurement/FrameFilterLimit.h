#pragma once
// The page of the limit filter (blocks/measurement/FilterLimitFunc.h).
#include "config/FuncFrame.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFrameFilterLimit : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameFilterLimit(QWidget* owner = nullptr);

    QGroupBox* GrpBoxFilterLimit = nullptr;
    QLabel* LblFilterLimitMax = nullptr;
    QLineEdit* EditFilterLimitMax = nullptr;
    QLabel* LblFilterLimitMin = nullptr;
    QLineEdit* EditFilterLimitMin = nullptr;
    QLabel* LblFilterLimitGrad = nullptr;
    QLineEdit* EditFilterLimitGrad = nullptr;
    QLabel* LblFilterLimitAnzHoldIfLimit = nullptr;
    QSpinBox* SpinEditFilterLimitAnzHoldIfLimit = nullptr;
    QLabel* LblFilterLimitAnzHoldIfError = nullptr;
    QSpinBox* SpinEditFilterLimitAnzHoldIfError = nullptr;
};
