#include "app/OnlineServices.h"

#include "common/ProgramState.h"

#include <QDir>
#include <QSettings>

TFrameRUVBasicOp* FrameRUVBasicOp = nullptr;
QWidget* FrameManualInput = nullptr;

std::function<TFrameRUVBasicOp*(QWidget* owner)> CreateFrameRUVBasicOp = [](QWidget* owner) {
    return new TFrameRUVBasicOp(owner);
};

TFrameRUVBasicOp::TFrameRUVBasicOp(QWidget* owner) : QFrame(owner)
{
    setObjectName("FrameRUVBasicOp");
}

TFrameRUVBasicOp::~TFrameRUVBasicOp()
{
    if (FrameRUVBasicOp == this)
        FrameRUVBasicOp = nullptr;
}

bool ReadManualSensorCaption(QByteArray& caption)
{
    // The file name is matched without regard to case, as on the loggers' home system.
    const QDir dir(DataDir);
    QString path;
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare("MANUALSENSOR.INI", Qt::CaseInsensitive) == 0)
            path = dir.filePath(f);
    if (path.isEmpty())
        return false;
    const QSettings ini(path, QSettings::IniFormat);
    caption = ini.value("GENERAL/CAPTION").toString().toLatin1();
    return true;
}
