#pragma once
// Splitter whose handle shows a grip of twelve dots in its middle.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSplitter>
#include <QSplitterHandle>

// Top-left corners of the twelve 2 x 2 dots on a bar with this client
// rectangle: downwards on a vertical bar, to the right on a horizontal one.
QList<QPoint> SplitterGripDots(const QRect& client, bool verticalBar);

class TSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TSplitter : public QSplitter
{
    Q_OBJECT
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override;
};
