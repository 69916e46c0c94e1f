#pragma once
// The page of the linearisation table (blocks/measurement/LinTabelleFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TTableGrid;

class TFrameLinTab : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameLinTab(QWidget* owner = nullptr);

    QGroupBox* GrpBoxLinTabelle = nullptr;
    TTableGrid* Table = nullptr; // StrGridLinTab with ButTabPlus and ButTabMinus
    QPushButton* ButLinTabLoad = nullptr;
    QCheckBox* ChkBoxLinTabNoExtrapolation = nullptr;
    QLabel* LblLinTabLoadQuintel2XML = nullptr;
    QPushButton* ButLinTabLoadQuintel2XML = nullptr;
};
