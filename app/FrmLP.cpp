#include "app/FrmLP.h"

#include "app/MainHelpers.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QStatusBar>

TFrmLP* FrmLP = nullptr;

TFrmLP::TFrmLP(QWidget* parent) : TFrmLPBase(parent)
{
    setObjectName("FrmLP");
    setWindowTitle("TAVIK0");
    resize(1000, 700);
    statusBar();
    FrmLP = this;
    FormCreate();
}

TFrmLP::~TFrmLP()
{
    if (FrmLP == this)
        FrmLP = nullptr;
}

void TFrmLP::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TFrmLP::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

bool TFrmLP::IsSensorFuncTyp(int typ, const TFuncObj* block, int mode) const
{
    return ::IsSensorFuncTyp(typ, block, mode);
}
