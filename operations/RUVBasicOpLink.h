#pragma once
// The bubbler logger's value command as one complete block-protocol
// exchange. The sensor's measuring time decides how long the logger may
// take to answer and how long a dial-up link must stay up meanwhile.
#include <QByteArray>

class QStatusBar;
class TKomObj;

// Wakes the logger, sends `command` (answer expected "K23") and ends the
// dialogue; the answer, empty when any step failed. The measuring time is
// asked of the sensor first ("OXM", 300 s when it gives no number).
// `countdown` shows the wait, may be nullptr.
QByteArray RUVBasicOpOP1Command(TKomObj& kom, const QByteArray& command, QStatusBar* countdown);
