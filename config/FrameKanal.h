#pragma once
// Settings page of a channel.
#include "config/FuncFrame.h"
#include "config/KanalFunc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

class TFrameKanal : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameKanal(QWidget* owner = nullptr);

    int32_t TreskonUnitID = 0; // unit identifier to preselect

    QGroupBox* GrpBoxKanal = nullptr;
    QLineEdit* EditKanalNr = nullptr;
    QLineEdit* EditKanalName = nullptr;
    QLineEdit* EditKanalDimension = nullptr;
    QLabel* LblKanalUUID[3] = {};
    QLineEdit* EditKanalUUID[3] = {};
    QCheckBox* ChkBoxTreskonAktiv = nullptr;
    QWidget* PanelTreskon = nullptr;
    QLabel* LblTreskonOutputType = nullptr;
    QLabel* LblTreskonOutputUnit = nullptr;
    QLabel* LblTreskonScaleMax = nullptr;
    QLabel* LblTreskonScaleMin = nullptr;
    QComboBox* CmbBoxTreskonOutputType = nullptr;
    QComboBox* CmbBoxTreskonOutputUnit = nullptr;
    QLineEdit* EditTreskonScaleMax = nullptr;
    QLineEdit* EditTreskonScaleMin = nullptr;

    void ChkBoxTreskonAktivClick();
    // sender nullptr: called by program, preselects TreskonUnitID; else the
    // unit selected so far stays selected when the new list has it.
    void CmbBoxTreskonOutputTypeChange(QObject* sender);
};
