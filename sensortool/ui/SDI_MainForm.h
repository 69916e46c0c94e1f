#pragma once
// Main window of Sentrel.
#include <QMainWindow>

class TSDI_MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TSDI_MainForm(QWidget* parent = nullptr);
};
