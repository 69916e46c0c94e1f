#pragma once
// The page of the date-values block (blocks/measurement/TerminwerteFunc.h).
#include "config/FuncFrame.h"

class QLabel;
class QLineEdit;

class TFrameTerminwerte : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameTerminwerte(QWidget* owner = nullptr);

    QLabel* LblTerminwerteVirtKlemmeBis = nullptr; // " - V08"
    QLineEdit* MaskEditTerminwerteZeit[6] = {};    // times 1 to 6, "hh:mm"
};
