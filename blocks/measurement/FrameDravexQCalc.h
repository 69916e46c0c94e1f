#pragma once
// The page of the discharge block (blocks/measurement/DravexQCalcFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TTableGrid;

class TFrameDravexQCalc : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexQCalc(QWidget* owner = nullptr);

    QGroupBox* GrpBoxDravexQCalc = nullptr;
    QLabel* LblDravexQCalcVirtSsNrTextFor = nullptr;
    QLabel* LblDravexQCalcVirtSsPegel = nullptr;
    QComboBox* CmbBoxDravexQCalcVirtSsPegel = nullptr;
    QLabel* LblDravexQCalcVirtSsFLowV = nullptr;
    QComboBox* CmbBoxDravexQCalcVirtSsFlowV = nullptr;
    QLabel* LblDravexQCalcVirtKlemmeNrQ = nullptr;
    QComboBox* CmbBoxDravexQCalcVirtKlemmeNrQ = nullptr;
    QCheckBox* ChkBoxDravexQCalcNoExtrapolation = nullptr;
    QLabel* LblDravexQCalcLoadNewWkATab = nullptr;
    QPushButton* ButDravexQCalcLoadNewWkATabXML = nullptr;
    QPushButton* ButDravexQCalcLoadNewWkATabDB = nullptr;
    TTableGrid* Table = nullptr; // StrGridDravexQCalcWkATab with ButTabPlus and ButTabMinus
};
