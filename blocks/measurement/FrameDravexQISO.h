#pragma once
// The page of the mean-section discharge block (blocks/measurement/DravexQISOFunc.h).
#include "config/FuncFrame.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameDravexQISO : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexQISO(QWidget* owner = nullptr);

    QGroupBox* GrpBoxDravexQISO = nullptr;
    QComboBox* CmbBoxDravexQISOVirtSsPegel = nullptr;
    // Paths 1 to 4 at the indexes 0 to 3.
    std::array<QComboBox*, 4> CmbBoxDravexQISOVirtSsV{};
    // The bed at index 0, paths 1 to 4 at 1 to 4.
    std::array<QLineEdit*, 5> EditDravexQISOHeight{};
    std::array<QLineEdit*, 5> EditDravexQISOWidth{};
    QLineEdit* EditDravexQISOkFactorBed = nullptr;
    QLineEdit* EditDravexQISOkFactorSurface = nullptr;
    // Panels 1 (bed to path 1) to 5 (path 4 to surface) at 0 to 4.
    std::array<QComboBox*, 5> CmbBoxDravexQISOVirtKlQ{};
    QComboBox* CmbBoxDravexQISOVirtKlVBed = nullptr;
    QComboBox* CmbBoxDravexQISOVirtKlVSurface = nullptr;
};

// The warning of a page whose heights do not rise from the bed upwards.
extern const char* const DravexQISOHeightWarning;
