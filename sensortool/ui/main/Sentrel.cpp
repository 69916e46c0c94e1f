#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/SDI_MainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZAV Sentrel");
    SensorToolProgDir = DetermineSensorToolProgDir();
    // The Chinese texts are read once, before any window exists.
    LoadChineseTexts(SensorToolProgDir);
    TSDI_MainForm w;
    w.show();
    return app.exec();
}
