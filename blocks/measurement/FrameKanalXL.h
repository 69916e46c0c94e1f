#pragma once
// The extended channel page (blocks/measurement/KanalXLFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TFrameKanalXL : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameKanalXL(QWidget* owner = nullptr);

    QLineEdit* EditKanalNr = nullptr;
    QLineEdit* EditKanalName = nullptr;
    QLineEdit* EditKanalDimension = nullptr;
    QListWidget* ListBoxKanalXLSubModules = nullptr;
    QLabel* LblSampleIntervall = nullptr;
    QComboBox* CmbBoxSampleIntervall = nullptr;
    QLabel* LblStoreIntervall = nullptr;
    QComboBox* CmbBoxStoreIntervall = nullptr;

    // The storage interval is never shorter than the sample interval and,
    // within the list, a whole multiple of it.
    void CmbBoxSampleIntervallChange();
    void CmbBoxStoreIntervallChange();
    // Jumps to the block of the selected line.
    void ListBoxKanalXLSubModulesDblClick();

private:
    bool coupling_ = false;
};
