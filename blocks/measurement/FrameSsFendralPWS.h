#pragma once
// The page of the disdrometer blocks (blocks/measurement/SsFendralPWSFunc.h):
// the value block picks its value, the spectrum block only shows its terminal.
#include "blocks/measurement/SensorPage.h"

class TFrameSsFendralPWS : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsFendralPWS(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsFendralPWS = nullptr;
    QComboBox* CmbBoxSsFendralPWSKlemme = nullptr;
    QLabel* LblSsFendralPWSRS485Text = nullptr;
    QComboBox* CmbBoxSsFendralPWSValNo = nullptr;

    // On the families with a fixed terminal pair the line text stands in
    // place of the terminal list.
    void ShowFixedTerminal(const QByteArray& text);
};
