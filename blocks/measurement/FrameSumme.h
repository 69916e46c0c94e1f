#pragma once
// The page of the total block (blocks/measurement/SummeFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimeEdit;

class TFrameSumme : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSumme(QWidget* owner = nullptr);

    QComboBox* CmbBoxSummeIntervall = nullptr;
    QSpinBox* SpinEditSummeAnzGutWerte = nullptr;
    QTimeEdit* DateTimePickerSummeIntervallOffset = nullptr;
    QCheckBox* ChkBoxSummeUhrzeitIntervallMitte = nullptr;
    QCheckBox* ChkBoxSummeDatumIntervallEnde = nullptr;
    QCheckBox* ChkBoxSummeAktuellerWert = nullptr;

    bool Filling = false; // the block fills the page: the interval rules wait

    void CmbBoxSummeIntervallChange();
    // The date of the interval end goes with a 24-hour interval only and
    // never with the centre stamp; clicked is the box just (un)checked.
    void CheckIntervallBoxes(QObject* clicked);
};
