#pragma once
// The page of the mean-section discharge block (blocks/measurement/DravexQISOFunc.h).
#include "config/FuncFrame.h"

class TFrameDravexQISO : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexQISO(QWidget* owner = nullptr);
};

// The warning of a page whose heights do not rise from the bed upwards.
extern const char* const DravexQISOHeightWarning;
