#pragma once
// Main window of Sentrel.
#include <QMainWindow>

class TSDI_MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TSDI_MainForm(QWidget* parent = nullptr);

    // Enables every item of the main menu once a sensor page is built.
    void EnableAllMenus() {}
    void ShowStatusText(const QString& text);
};
