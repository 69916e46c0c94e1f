#include "common/Splitter.h"

#include <QImage>
#include <QPainter>

QList<QPoint> SplitterGripDots(const QRect& client, bool verticalBar)
{
    // The right and bottom edges count as outside, as the centre is taken
    // between the edges' coordinates.
    const int x = (client.left() + client.left() + client.width()) / 2;
    const int y = (client.top() + client.top() + client.height()) / 2;
    const QPoint step = verticalBar ? QPoint(0, 3) : QPoint(3, 0);
    QPoint p = verticalBar ? QPoint(x, y - 15) : QPoint(x - 15, y);
    QList<QPoint> dots;
    for (int i = 0; i < 12; ++i) {
        dots.append(p);
        p += step;
    }
    return dots;
}

void TSplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(Qt::white);
    dot.setPixelColor(0, 0, palette().color(QPalette::Light));
    dot.setPixelColor(1, 1, palette().color(QPalette::Dark));
    // A horizontal splitter lays its widgets side by side: its handle is a vertical bar.
    const bool verticalBar = orientation() == Qt::Horizontal;
    for (const QPoint& p : SplitterGripDots(rect(), verticalBar))
        painter.drawImage(p, dot);
}

QSplitterHandle* TSplitter::createHandle()
{
    return new TSplitterHandle(orientation(), this);
}
