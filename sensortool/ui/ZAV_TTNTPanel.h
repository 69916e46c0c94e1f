#pragma once
// A clickable tile of the start screen: white, silver while the mouse is over
// it, silver while selected.
#include <QColor>
#include <QFrame>

class ZAV_TTNTPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ZAV_TTNTPanel(QWidget* parent = nullptr);

    void SetSelected(bool selected);
    bool Selected() const { return selected_; }
    QColor Color() const;

signals:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetColor(const QColor& color);

    bool selected_ = false;
    QColor selectedColor_{192, 192, 192};
    QColor normalColor_{Qt::white};
    QColor hoverColor_{192, 192, 192};
};
