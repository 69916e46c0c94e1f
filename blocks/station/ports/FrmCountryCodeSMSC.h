#pragma once
// The GSM number pick window: a country calling code to put in front of a
// number, or an operator's SMS service-centre number that replaces it.
#include <QByteArray>
#include <QDialog>

#include "common/WidgetsFwd.h"

class TFrmCountryCodeSMSC : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCountryCodeSMSC(QWidget* owner = nullptr);

    // "I" + a country code, "X" + a service-centre number, empty for nothing.
    QByteArray SMSCNo;

    QGroupBox* GroupBoxCountryCode = nullptr;
    QComboBox* CmbBoxCountryCode = nullptr;
    QPushButton* ButInsert = nullptr;
    QComboBox* CmbBoxSMSOperator = nullptr;
    QPushButton* ButOperatorOK = nullptr;
    QPushButton* ButBreak = nullptr;

    void UpdateGUI();
    void ButInsertClick();
    void ButOperatorOKClick();
    void ButBreakClick();
};

// Opens the window over the edit and writes the pick into it.
void CountryCodeSMSCPick(QLineEdit* edit);
