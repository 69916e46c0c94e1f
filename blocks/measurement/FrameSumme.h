#pragma once
// The page of the total block (blocks/measurement/SummeFunc.h).
#include "blocks/measurement/IntervalScheme.h"
#include "config/FuncFrame.h"

class QCheckBox;

class TFrameSumme : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSumme(QWidget* owner = nullptr);

    TMeanRows Rows;
    QCheckBox* ChkBoxSummeUhrzeitIntervallMitte = nullptr;
    QCheckBox* ChkBoxSummeDatumIntervallEnde = nullptr;

    bool Filling = false; // the block fills the page: the interval rules wait

    // The date of the interval end goes with a 24-hour interval only and
    // never with the centre stamp; clicked is the box just (un)checked.
    void CheckIntervallBoxes(QObject* clicked);
};
