// Least forms of main-window operations that the hot keys and the end test
// fill in; start-up and shut-down call them already.
#include "app/FrmLP.h"

#include "common/ProgramState.h"

void TFrmLP::FormKeyDown(QObject*, int key, Qt::KeyboardModifiers shift)
{
    const bool ctrlAlt = (shift & Qt::ControlModifier) && (shift & Qt::AltModifier);
    if (ctrlAlt && (key == Qt::Key_S || key == Qt::Key_D))
        ServiceMode = !ServiceMode;
}

void TFrmLP::RunProductionEndTest() {}
