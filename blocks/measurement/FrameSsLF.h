#pragma once
// The page of the conductivity input (blocks/measurement/SsLFFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameSsLF : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsLF(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsLF = nullptr;
    QLabel* LblLFKlemme = nullptr;
    QComboBox* CmbBoxSsLFKlemme = nullptr;
    QLabel* LblLFZellkonstante = nullptr;
    QLineEdit* EditSsLFZellkonstante = nullptr;
    QLabel* LblLFVirtSsTemperatur = nullptr;
    QComboBox* CmbBoxSsLFVirtSsTemperatur = nullptr;
    QLabel* LblLFLinTempKoeff = nullptr;
    QLineEdit* EditSsLFLinTempKoeff = nullptr;
    QLabel* LblLFRefTemperatur = nullptr;
    QComboBox* CmbBoxSsLFRefTemperatur = nullptr;
};
