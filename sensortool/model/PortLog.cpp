#include "sensortool/model/PortLog.h"

#include "common/Win1252.h"
#include "sensortool/model/LogFile.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"

void PortServiceLogLine(const QString& text)
{
    if (SensorToolServiceMode)
        MainLogLine(text);
}

void PortLogReceived(const QByteArray& bytes)
{
    const QString text = FromAnsi(bytes);
    MainLogReceived(text);
    if (SensorToolServiceMode)
        if (TLogFile* log = MainLogFile())
            log->WriteIn(text);
}

void PortLogSent(const QByteArray& bytes)
{
    const QString text = FromAnsi(bytes);
    MainLogSent(text);
    if (SensorToolServiceMode)
        if (TLogFile* log = MainLogFile())
            log->WriteOut(text);
}
