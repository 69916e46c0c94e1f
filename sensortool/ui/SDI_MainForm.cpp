#include "sensortool/ui/SDI_MainForm.h"

#include <QStatusBar>

TSDI_MainForm::TSDI_MainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("SDI_MainForm");
    setWindowTitle("ZAV Sentrel");
    resize(900, 600);
    statusBar();
}

void TSDI_MainForm::ShowStatusText(const QString& text)
{
    statusBar()->showMessage(text);
}
