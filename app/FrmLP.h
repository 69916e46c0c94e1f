#pragma once
// Main window of TAVIK0.
#include "app/FrmLPBase.h"

class QLabel;

class TFrmLP : public TFrmLPBase
{
    Q_OBJECT
public:
    explicit TFrmLP(QWidget* parent = nullptr);
    ~TFrmLP() override;

    // Start-up and shut-down (app/ProgramStart.cpp).
    void FormCreate();
    void FormShow();
    void FormClose();
    bool StartRefused = false; // a third instance that closes again at once
    int CmbBoxPCComTypIndexOld = 0;
    QLabel* LblDisplayOnlyMode = nullptr;

    // Hot keys, import.
    void FormKeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void MnuImportKonfigClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool shown_ = false;
};

extern TFrmLP* FrmLP;
