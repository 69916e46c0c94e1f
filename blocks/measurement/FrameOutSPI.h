#pragma once
// The page of the SPI output (blocks/measurement/SPIFuncs.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameOutSPI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameOutSPI(QWidget* owner = nullptr);

    QGroupBox* GrpBoxOutSPI = nullptr;
    QComboBox* CmbBoxKlemme = nullptr;
    QComboBox* CmbBoxRelay = nullptr;
    QComboBox* CmbBoxValueNo = nullptr;
    QLabel* LblSkal = nullptr;
    QLineEdit* EditSkal100 = nullptr;
    QLineEdit* EditSkal0 = nullptr;
    QLabel* LblIfError = nullptr;
    QComboBox* CmbBoxIfError = nullptr;
    QLabel* LblDigitalCoding = nullptr;
    QComboBox* CmbBoxDigitalCoding = nullptr;
};
