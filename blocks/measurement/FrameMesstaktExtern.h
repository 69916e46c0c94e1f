#pragma once
// The page of the external trigger (blocks/measurement/MesstaktExternFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;

class TFrameMesstaktExtern : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMesstaktExtern(QWidget* owner = nullptr);

    QGroupBox* GrpBoxMesstaktExtern = nullptr;
    QLabel* LblMesstaktExternKlemme = nullptr;
    QComboBox* CmbBoxMesstaktExternKlemme = nullptr;
    QLabel* LblMesstaktExternDirection = nullptr;
    QComboBox* CmbBoxMesstaktExternDirection = nullptr;
};
