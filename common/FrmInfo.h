#pragma once
// The about box.
#include <QDialog>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;

class TFrmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmInfo(QWidget* owner);

    QFrame* Panel = nullptr;
    QLabel* ZavIcon = nullptr;
    QLabel* LblProductName = nullptr;
    QLabel* LblVersion = nullptr;
    QPushButton* ButOK = nullptr;
    QLabel* LblZavCopyRight = nullptr;
    QLabel* LblUsbLizenz1 = nullptr;
    QLabel* LblUsbLizenz2 = nullptr;
    QLabel* LblLizenzhinweise = nullptr;
    QLabel* LblLucaLizenz = nullptr;
    QMenu* PopupMenuInfo = nullptr;
    QAction* PopupF3 = nullptr;
    QAction* PopupServiceMode = nullptr;

signals:
    // The pop-up menu hands its two hot keys to the main window's key handler.
    void KeyRequest(QObject* sender, int key, Qt::KeyboardModifiers shift);
};
