#include "platform/SerialPortMap.h"
#include "sensortool/model/BusScan.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/Serial.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/SDI_MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZAV Sentrel");
    SensorToolProgDir = DetermineSensorToolProgDir();
    SensorToolDataDir = GetAppDataFolder();
    // The Chinese texts are read once, before any window exists.
    LoadChineseTexts(SensorToolProgDir);
    UseSensorToolLanguageInDialogs();
    // A port number handed over by TAVIK0 names the same device here.
    const QString portMap = TAVIK0SerialPortMapFile();
    QDir().mkpath(QFileInfo(portMap).path());
    platform::SerialPortMap::Instance().SetConfigFile(portMap);
    COMManager();
    int result = 0;
    {
        TSDI_MainForm w(nullptr, QCoreApplication::arguments().mid(1));
        w.show();
        result = app.exec();
    }
    ResetBusScanState();
    return result;
}
