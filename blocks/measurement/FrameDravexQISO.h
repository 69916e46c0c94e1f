#pragma once
// The page of the mean-section discharge block (blocks/measurement/DravexQISOFunc.h).
#include "config/FuncFrame.h"

#include <array>

class QLineEdit;

class TFrameDravexQISO : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexQISO(QWidget* owner = nullptr);

    // The bed at index 0, paths 1 to 4 at 1 to 4.
    std::array<QLineEdit*, 5> EditDravexQISOHeight{};
    std::array<QLineEdit*, 5> EditDravexQISOWidth{};
    QLineEdit* EditDravexQISOkFactorBed = nullptr;
    QLineEdit* EditDravexQISOkFactorSurface = nullptr;
};

// The warning of a page whose heights do not rise from the bed upwards.
extern const char* const DravexQISOHeightWarning;
