#include "sensortool/ui/SDI_MainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZAV Sentrel");
    TSDI_MainForm w;
    w.show();
    return app.exec();
}
