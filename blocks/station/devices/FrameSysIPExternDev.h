#pragma once
// Settings page of the external IP device block.
#include "blocks/station/devices/SysIPExternDevFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameSysIPExternDev : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysIPExternDev(QWidget* owner = nullptr);

    // The block shown (set by DispParams); the last accepted index.
    TSysIPExternDevFunc* Block = nullptr;
    int IndexNrOld2 = 0;

    QGroupBox* GrpBoxSysIPExternDev = nullptr;
    QLineEdit* EditName = nullptr;
    QSpinBox* SpinEditIndexNr = nullptr;
    QComboBox* CmbBoxConnection = nullptr;
    QLabel* LblIPAdrHTTP = nullptr;
    QLineEdit* EditIPAdr = nullptr;
    QLineEdit* EditIPPort = nullptr;
    QComboBox* CmbBoxProtocolTyp = nullptr;
    QCheckBox* ChkBoxHTTPBasicAuthentication = nullptr;
    QLabel* LblHTTPUsername = nullptr;
    QLineEdit* EditHTTPUsername = nullptr;
    QLabel* LblHTTPPassword = nullptr;
    QLineEdit* EditHTTPPassword = nullptr;
    QLineEdit* EditScriptPath = nullptr;
    QComboBox* CmbBoxCtrlKlemme = nullptr;
    QLabel* LblCtrlLagTime = nullptr;
    QSpinBox* SpinEditCtrlLagTime = nullptr;
    QLabel* LblDataformat = nullptr;
    QComboBox* CmbBoxDataformat = nullptr;
    QComboBox* CmbBoxDeviceType = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void SpinEditIndexNrChange();
    void CmbBoxProtocolTypChange();
    void ChkBoxHTTPBasicAuthenticationClick();
    void CmbBoxCtrlKlemmeChange();
    void CmbBoxDeviceTypeChange(QObject* sender);
};
