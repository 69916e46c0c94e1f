#pragma once
// The page of the filter block (blocks/measurement/FilterFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class TFrameFilter : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameFilter(QWidget* owner = nullptr);

    QGroupBox* GrpBoxFilter = nullptr;
    QLabel* LblFilterMode = nullptr;
    QComboBox* CmbBoxFilterMode = nullptr;
    QLabel* LblFilterPeriodWidth = nullptr;
    QSpinBox* SpinEditFilterPeriodWidth = nullptr;
    QLabel* LblFilterGutWerte = nullptr;
    QSpinBox* SpinEditFilterAnzGutWerte = nullptr;
    QLabel* LblFilterVirtKlemmeOnly = nullptr;
    QComboBox* CmbBoxFilterVirtKlemmeOnly = nullptr;
};
