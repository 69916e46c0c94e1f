#pragma once
// Plays the user at the modal windows a command opens: each showing of a
// window gets the next action of the queue, once.
#include <QApplication>
#include <QEvent>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <functional>

class TModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget* dialog)>;
    TModalDriver()
    {
        qApp->installEventFilter(this);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible() || dialog->property("modalDriverActed").toBool() ||
                Actions.isEmpty())
                return;
            dialog->setProperty("modalDriverActed", true);
            ++Shown;
            Actions.dequeue()(dialog);
        });
        timer_.start();
    }
    ~TModalDriver() override { qApp->removeEventFilter(this); }
    QQueue<Action> Actions;
    int Shown = 0;

protected:
    // A window shown again (a reused dialog) is a new showing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            watched->setProperty("modalDriverActed", false);
        return false;
    }

private:
    QTimer timer_;
};
