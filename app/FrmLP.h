#pragma once
// Main window of TAVIK0.
#include <QMainWindow>

class TFrmLP : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmLP(QWidget* parent = nullptr);
    ~TFrmLP() override;
};

extern TFrmLP* FrmLP;
