#pragma once
// The page of the mean block (blocks/measurement/MittelungFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTimeEdit;

class TFrameMittel : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMittel(QWidget* owner = nullptr);

    QGroupBox* GrpBoxMittelung = nullptr;
    QLabel* LblMittelIntervall = nullptr;
    QComboBox* CmbBoxMittelIntervall = nullptr;
    QLabel* LblMittelGutWerte = nullptr;
    QSpinBox* SpinEditMittelAnzGutWerte = nullptr;
    QLabel* LblMittelIntervallOffset = nullptr;
    QTimeEdit* DateTimePickerMittelIntervallOffset = nullptr;
    QCheckBox* ChkBoxMittelUhrzeitIntervallMitte = nullptr;

    bool Filling = false; // the block fills the page: no rules run

    // A change of the interval or of the offset: the bubbler logger's
    // floor, then the offset kept below the interval.
    void CmbBoxMittelIntervallChange();
};
