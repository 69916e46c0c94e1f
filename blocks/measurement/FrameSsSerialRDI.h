#pragma once
// The page of the current profiler (blocks/measurement/SsSerialRDIFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;

class TFrameSsSerialRDI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsSerialRDI(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsSerialRDI = nullptr;
    QComboBox* CmbBoxSsRDIKlemme = nullptr;
    QComboBox* CmbBoxSsRDISchnittstelle = nullptr;
    QComboBox* CmbBoxSsRDIBaudrate = nullptr;
    QComboBox* CmbBoxSsRDIDatenbits = nullptr;
    QComboBox* CmbBoxSsRDIParity = nullptr;
    QComboBox* CmbBoxSsRDIStopbits = nullptr;
    QComboBox* CmbBoxSsRDIValueNo = nullptr;

    // The terminal picture of the node's block follows the interface at once.
    void CmbBoxSsRDISchnittstelleChange(QObject* sender);
};
