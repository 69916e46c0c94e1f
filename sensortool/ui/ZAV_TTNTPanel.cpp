/*
 * Shows a framed tile whose background is the palette's Window colour: white normally, the hover
 * colour while the pointer is inside and the selected colour while selected. A selected tile
 * ignores enter and leave. Clicked fires only on a left-button release inside the tile, so
 * dragging off the tile before releasing sends nothing.
 */
#include "sensortool/ui/ZAV_TTNTPanel.h"

#include <QMouseEvent>

ZAV_TTNTPanel::ZAV_TTNTPanel(QWidget* parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    SetColor(normalColor_);
}

void ZAV_TTNTPanel::SetSelected(bool selected)
{
    selected_ = selected;
    SetColor(selected ? selectedColor_ : normalColor_);
}

QColor ZAV_TTNTPanel::Color() const
{
    return palette().color(QPalette::Window);
}

void ZAV_TTNTPanel::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void ZAV_TTNTPanel::enterEvent(QEnterEvent* event)
{
    if (!selected_)
        SetColor(hoverColor_);
    QFrame::enterEvent(event);
}

void ZAV_TTNTPanel::leaveEvent(QEvent* event)
{
    if (!selected_)
        SetColor(normalColor_);
    QFrame::leaveEvent(event);
}

void ZAV_TTNTPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}
