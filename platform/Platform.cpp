/*
 * Waits with the Qt event loop still running, and puts the library's program-wide state back to
 * its start values.
 */
#include "platform/Platform.h"

#include "platform/CommLibrary.h"
#include "platform/SerialPortMap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {
void ProcessMessagesSleep(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 left = milliseconds - t.elapsed();
        if (left <= 0)
            break;
        // Steps of at most 5 ms keep events from waiting long; the last step sleeps only the time
        // that is left.
        QThread::msleep(quint64(qMin<qint64>(left, 5)));
    } while (t.elapsed() < milliseconds);
}
} // namespace platform

void ResetPlatformState()
{
    commlib::ResetLinks();
    platform::SerialPortMap::Instance().Reset();
}
