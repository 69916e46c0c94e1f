#pragma once
// The page of the dew-point block (blocks/measurement/TaupunktFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;

class TFrameTaupunkt : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameTaupunkt(QWidget* owner = nullptr);

    QGroupBox* GrpBoxTaupunkt = nullptr;
    QLabel* LblTaupunktVirtSsNrText = nullptr;
    QLabel* LblTaupunktVirtSsNrFeuchte = nullptr;
    QComboBox* CmbBoxTaupunktVirtSsNrFeuchte = nullptr;
    QLabel* LblTaupunktVirtSsNrTemp = nullptr;
    QComboBox* CmbBoxTaupunktVirtSsNrTemp = nullptr;
};
