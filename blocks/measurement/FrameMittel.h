#pragma once
// The page of the mean block (blocks/measurement/MittelungFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QSpinBox;
class QTimeEdit;

class TFrameMittel : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMittel(QWidget* owner = nullptr);

    QComboBox* CmbBoxMittelIntervall = nullptr;
    QSpinBox* SpinEditMittelAnzGutWerte = nullptr;
    QTimeEdit* DateTimePickerMittelIntervallOffset = nullptr;

    bool Filling = false; // the block fills the page: no rules run

    // A change of the interval or of the offset: the bubbler logger's
    // floor, then the offset kept below the interval.
    void CmbBoxMittelIntervallChange();
};
