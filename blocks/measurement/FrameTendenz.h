#pragma once
// The page of the tendency block (blocks/measurement/TendenzFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFrameTendenz : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameTendenz(QWidget* owner = nullptr);

    QGroupBox* GrpBoxTendenz = nullptr;
    QLabel* LblTendenzPeriodWidth = nullptr;
    QLabel* LblTendenzAnzTotal = nullptr;
    QSpinBox* SpinEditTendenzAnzTotal = nullptr;
    QLabel* LblTendenzAnzBasic = nullptr;
    QSpinBox* SpinEditTendenzAnzBasic = nullptr;
    QLabel* LblTendenzAnzCompare = nullptr;
    QSpinBox* SpinEditTendenzAnzCompare = nullptr;
    QLabel* LblTendenzHysteresis = nullptr;
    QLineEdit* EditTendenzHysteresis = nullptr;
    QLabel* LblTendenzGutWertePrz = nullptr;
    QSpinBox* SpinEditTendenzGutWertePrz = nullptr;
    QLabel* LblTendenzVirtKlemmeOnly = nullptr;
    QComboBox* CmbBoxTendenzVirtKlemmeOnly = nullptr;

    // The basic and comparison widths stay below the total width; with a
    // sender a user's change, without one the block filling the page.
    void SpinEditTendenzAnzTotalChange(QObject* sender);
};
