// Least forms of main-window operations that the family set-up, hot keys and
// configuration files fill in; start-up and shut-down call them already.
#include "app/FrmLP.h"

#include "common/DeviceFamily.h"
#include "common/ProgramState.h"

#include <QGuiApplication>

void TFrmLP::SetDeviceGUI(bool)
{
    SetWindowCaption({});
}

void TFrmLP::UpdateGUI()
{
    SetWindowCaption({});
}

void TFrmLP::SetWindowCaption(const QByteArray& extra)
{
    QString caption = QGuiApplication::applicationDisplayName() + QStringLiteral("  -  ") +
                      QString::fromLatin1(DeviceFamilyName(false));
    if (!extra.isEmpty())
        caption += QStringLiteral("  -  ") + QString::fromLatin1(extra);
    setWindowTitle(caption);
}

void TFrmLP::FormKeyDown(QObject*, int key, Qt::KeyboardModifiers shift)
{
    const bool ctrlAlt = (shift & Qt::ControlModifier) && (shift & Qt::AltModifier);
    if (ctrlAlt && (key == Qt::Key_S || key == Qt::Key_D))
        ServiceMode = !ServiceMode;
}

void TFrmLP::MnuImportKonfigClick(QObject*) {}
