#include "app/OnlineServices.h"

#include "common/ProgramState.h"
#include "config/MesstaktFunc.h"

#include <QDir>
#include <QFile>

TFrameRUVBasicOp* FrameRUVBasicOp = nullptr;
QWidget* FrameManualInput = nullptr;
TFrmVoiceMain* FrmVoiceMain = nullptr;

namespace {
TFrameRUVBasicOp* CreatePlainFrameRUVBasicOp(QWidget* owner)
{
    return new TFrameRUVBasicOp(owner);
}
} // namespace

std::function<TFrameRUVBasicOp*(QWidget* owner)> CreateFrameRUVBasicOp = CreatePlainFrameRUVBasicOp;

void ResetBubblerParams()
{
    BubblerPurgeInterval = 86400;
}

void ResetOnlineServices()
{
    FrameRUVBasicOp = nullptr;
    CreateFrameRUVBasicOp = CreatePlainFrameRUVBasicOp;
    FrameManualInput = nullptr;
    FrmVoiceMain = nullptr;
}

TFrameRUVBasicOp::TFrameRUVBasicOp(QWidget* owner) : QFrame(owner)
{
    setObjectName("FrameRUVBasicOp");
}

TFrameRUVBasicOp::~TFrameRUVBasicOp()
{
    if (FrameRUVBasicOp == this)
        FrameRUVBasicOp = nullptr;
}

TFrmVoiceMain::TFrmVoiceMain(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmVoiceMain");
}

TFrmVoiceMain::~TFrmVoiceMain()
{
    if (FrmVoiceMain == this)
        FrmVoiceMain = nullptr;
}

void TFrmVoiceMain::SetStatusPanelText(int panel, const QByteArray& text)
{
    if (panel >= 0 && panel < 3)
        panels_[panel] = text;
}

QByteArray TFrmVoiceMain::StatusPanelText(int panel) const
{
    return panel >= 0 && panel < 3 ? panels_[panel] : QByteArray();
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
    // A plain reading of the INI text: the settings class would treat the
    // section "GENERAL" as its own top level.
    QFile f(path);
    caption.clear();
    if (!f.open(QIODevice::ReadOnly))
        return true;
    bool inGeneral = false;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inGeneral = line.toUpper() == "[GENERAL]";
            continue;
        }
        const int eq = line.indexOf('=');
        if (inGeneral && eq > 0 && line.left(eq).trimmed().toUpper() == "CAPTION") {
            caption = line.mid(eq + 1).trimmed();
            break;
        }
    }
    return true;
}
