#pragma once
// Acts from the event loop once a condition holds: for a test that must act
// while the code under test waits (press Cancel on a shown wait window, look
// at a form while it is up), whatever the machine's speed. `step` runs every
// few milliseconds until it returns true. The timer belongs to `context`, so
// nothing runs once the context (a fixture member or a local declared after
// what `step` captures) is gone.
#include <QObject>
#include <QTimer>
#include <functional>

inline void WhenReady(QObject& context, std::function<bool()> step)
{
    auto* timer = new QTimer(&context);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        if (step()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
