#pragma once
// The page of the date-values block (blocks/measurement/TerminwerteFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TFrameTerminwerte : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameTerminwerte(QWidget* owner = nullptr);

    QComboBox* CmbBoxTerminwerteVirtKlemme1 = nullptr;
    QLabel* LblTerminwerteVirtKlemmeBis = nullptr; // " - V08"
    QLineEdit* MaskEditTerminwerteZeit[6] = {};    // times 1 to 6, "hh:mm"

    // Leaving a time or choosing the first terminal takes the page over
    // (sorting the times) and shows it again at once.
    void MaskEditTerminwerteZeitExit();
    void CmbBoxTerminwerteVirtKlemme1Change();
};
