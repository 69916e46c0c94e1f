// Least forms of main-window operations that the template list and end
// test fill in; start-up and shut-down call them already.
#include "app/FrmLP.h"

#include "common/ProgramState.h"

void TFrmLP::RefreshTemplateList() {}

void TFrmLP::ImportDroppedTemplate(const QString&) {}

void TFrmLP::RunProductionEndTest() {}
