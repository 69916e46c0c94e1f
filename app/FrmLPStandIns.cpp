// Least form of the hot keys of the main window.
#include "app/FrmLP.h"

#include "common/ProgramState.h"

void TFrmLP::FormKeyDown(QObject*, int key, Qt::KeyboardModifiers shift)
{
    const bool ctrlAlt = (shift & Qt::ControlModifier) && (shift & Qt::AltModifier);
    if (ctrlAlt && (key == Qt::Key_S || key == Qt::Key_D))
        ServiceMode = !ServiceMode;
}
