#pragma once
// The page of the extremes block (blocks/measurement/ExtremaFunc.h).
#include "config/FuncFrame.h"

#include <QList>

class QComboBox;
class QLabel;

class TFrameExtrema : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameExtrema(QWidget* owner = nullptr);

    QComboBox* CmbBoxExtremaMode = nullptr;
    QComboBox* CmbBoxExtremaIntervall = nullptr;
    QComboBox* CmbBoxExtremaVirtKlemmeNrUhrzeit = nullptr;
    QComboBox* CmbBoxExtremaVirtSsNrParallelSs = nullptr;
    QComboBox* CmbBoxExtremaVirtKlemmeNrParallelSs = nullptr;

    bool Filling = false; // the block fills the page: no rules run

    // The daily min/max of mode 2 has a fixed day and no parallel sensor.
    void CmbBoxExtremaModeChange();
    // The parallel terminal goes with a parallel sensor only.
    void CmbBoxExtremaVirtSsNrParallelSsChange();

private:
    QList<QWidget*> notDaily_;
    QLabel* parallelTerminal_ = nullptr;
};
