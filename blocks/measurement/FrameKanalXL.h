#pragma once
// The extended channel page (blocks/measurement/KanalXLFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QListWidget;

class TFrameKanalXL : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameKanalXL(QWidget* owner = nullptr);

    QListWidget* ListBoxKanalXLSubModules = nullptr;
    QComboBox* CmbBoxSampleIntervall = nullptr;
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
