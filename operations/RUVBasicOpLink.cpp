#include "operations/RUVBasicOpLink.h"

#include "comm/KomObj.h"
#include "operations/OP1Dialogue.h"
#include "operations/SDITransp.h"

#include <QCursor>
#include <QGuiApplication>

QByteArray RUVBasicOpOP1Command(TKomObj& kom, const QByteArray& command, QStatusBar* countdown)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int measuringTime = ParseSDIInt(SDITranspRequest(kom, "OXM"));
    if (measuringTime == SDINoNumber)
        measuringTime = 300;
    // SDI-12 measuring times have at most three digits; anything else from
    // the sensor would only stretch the wait, so it takes the default too.
    if (measuringTime < 0 || measuringTime > 999)
        measuringTime = 300;
    kom.RefreshModemVerbindungsTimer(measuringTime < 46 ? 0 : measuringTime + 15);

    QByteArray answer;
    {
        TOP1Dialogue dialogue(kom);
        if (dialogue.IsOpen()) {
            kom.OP1AbbruchFlag = false;
            answer = dialogue.Command(command, "K23", measuringTime * 1000 + 5000, 1, countdown);
            kom.OP1AbbruchFlag = false;
            kom.ProtokollIsOpen = true;
            dialogue.Close();
        } else {
            dialogue.Drop();
        }
    }
    QGuiApplication::restoreOverrideCursor();
    return answer;
}
