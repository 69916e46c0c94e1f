#pragma once
// The page of the arithmetic block (blocks/measurement/Arithmetik4Func.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;

class TFrameArithmetik4 : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameArithmetik4(QWidget* owner = nullptr);

    QGroupBox* GrpBoxArithmetik4 = nullptr;
    QLabel* LblArithmetik4VirtSs[4] = {};
    QComboBox* CmbBoxArithmetik4VirtSsNr[4] = {}; // operands 1 to 4
    QLabel* LblArithmetik4Modus = nullptr;
    QComboBox* CmbBoxArithmetik4Modus = nullptr;
};
