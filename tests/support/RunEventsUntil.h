#pragma once
// Runs events until the condition holds or a generous real-time limit
// passes (the limit only ends a hung test; no test waits it out).
#include <QCoreApplication>
#include <QElapsedTimer>

template <typename F> bool RunEventsUntil(F done, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
