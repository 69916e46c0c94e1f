#pragma once
// The page of the extremes block (blocks/measurement/ExtremaFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TFrameExtrema : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameExtrema(QWidget* owner = nullptr);

    QComboBox* CmbBoxExtremaMode = nullptr;
    QLabel* LblExtremaIntervall = nullptr;
    QComboBox* CmbBoxExtremaIntervall = nullptr;
    QCheckBox* ChkBoxExtremaStoreIntervalTime = nullptr;
    QLabel* LblExtremaVirtKlemmeNrUhrzeit = nullptr;
    QComboBox* CmbBoxExtremaVirtKlemmeNrUhrzeit = nullptr;
    QLabel* LblExtremaParallelSs = nullptr;
    QLabel* LblExtremaVirtSsNrParallelSs = nullptr;
    QComboBox* CmbBoxExtremaVirtSsNrParallelSs = nullptr;
    QLabel* LblExtremaVirtKlemmeNrParallelSs = nullptr;
    QComboBox* CmbBoxExtremaVirtKlemmeNrParallelSs = nullptr;

    bool Filling = false; // the block fills the page: no rules run

    // The daily min/max of mode 2 has a fixed day and no parallel sensor.
    void CmbBoxExtremaModeChange();
    // The parallel terminal goes with a parallel sensor only.
    void CmbBoxExtremaVirtSsNrParallelSsChange();
    void CmbBoxExtremaIntervallChange();
};
