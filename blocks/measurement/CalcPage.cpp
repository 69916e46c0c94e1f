/*
 * Hands a combo box to the main window FrmLP for its key handling, and does nothing while FrmLP is
 * null.
 */
#include "blocks/measurement/CalcPage.h"

#include "app/FrmLP.h"

void AttachVirtSensorSearch(QComboBox* c)
{
    if (FrmLP)
        FrmLP->AttachVirtSsKlNrKeyPress(c);
}

void AttachVirtTerminalSearch(QComboBox* c)
{
    if (FrmLP)
        FrmLP->AttachVirtKlemmeNrKeyPress(c);
}
