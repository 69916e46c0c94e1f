/*
 * Declares the current output page with every control as a public member, so that TOutI420mAFunc's
 * ShowMore and TakeMore can show, hide, move and resize the controls directly. The constructor
 * sets every one of these pointers.
 */
#pragma once
// The page of the current output (blocks/measurement/OutI420mAFunc.h).
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameOutI420mA : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameOutI420mA(QWidget* owner = nullptr);

    QGroupBox* GrpBoxOutI420mA = nullptr;
    QLabel* LblOutIKlemme = nullptr;
    QComboBox* CmbBoxOutIKlemme = nullptr; // the I/O card's terminals
    QLabel* LblOutIKlemmeText = nullptr;
    QLineEdit* EditOutI20mA = nullptr;
    QLabel* LblOutI20mA = nullptr;
    QLineEdit* EditOutI4mA = nullptr;
    QLabel* LblOutI4mA = nullptr;
    QLabel* LblOutIPfeil = nullptr;
    QLabel* LblOutIIfError = nullptr;
    QComboBox* CmbBoxOutIIfError = nullptr;
    QLabel* LblOutILagTime = nullptr;
    QSpinBox* SpinEditOutILagTime = nullptr;
};
