#pragma once
// Main window of TAVIK0.
#include "app/FrmLPBase.h"

class TFrmLP : public TFrmLPBase
{
    Q_OBJECT
public:
    explicit TFrmLP(QWidget* parent = nullptr);
    ~TFrmLP() override;
};

extern TFrmLP* FrmLP;
