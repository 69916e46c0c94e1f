#include "app/FrmLP.h"

#include <QStatusBar>

TFrmLP* FrmLP = nullptr;

TFrmLP::TFrmLP(QWidget* parent) : TFrmLPBase(parent)
{
    setObjectName("FrmLP");
    setWindowTitle("TAVIK0");
    resize(1000, 700);
    statusBar();
    FrmLP = this;
}

TFrmLP::~TFrmLP()
{
    if (FrmLP == this)
        FrmLP = nullptr;
}
