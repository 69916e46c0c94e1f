#pragma once
// Modal dialog for picking one line of a list.
#include <QDialog>

class QListWidget;
class QPushButton;

class TFrmMultiSelector : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMultiSelector(QWidget* owner);

    // Fills the list, one choice a line (CR LF or LF between lines).
    void SetItemsText(const QString& text);

    QListWidget* ListBoxMultiSelector = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButCancel = nullptr;

    // 0 nothing chosen, n the n-th line.
    int Selection = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose();
};
