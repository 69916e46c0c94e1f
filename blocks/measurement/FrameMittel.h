#pragma once
// The page of the mean block (blocks/measurement/MittelungFunc.h).
#include "blocks/measurement/IntervalScheme.h"
#include "config/FuncFrame.h"

class TFrameMittel : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMittel(QWidget* owner = nullptr);

    TMeanRows Rows;
    bool Filling = false; // the block fills the page: no rules run
};
