#pragma once
// Main window of TAVIK0.
#include <QMainWindow>

class QLabel;

class TFrmLP : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmLP(QWidget* parent = nullptr);
    ~TFrmLP() override;

    // Start-up and shut-down (app/ProgramStart.cpp).
    void FormCreate();
    void FormShow();
    void FormClose();
    int CustomerMode = 0;      // 1 "VAV", 2 "VEVORO" from CUSTOMIZE.TXT
    bool ExcelExists = false;  // a spreadsheet viewer opens the exports
    bool StartRefused = false; // a third instance that closes again at once
    int CmbBoxPCComTypIndexOld = 0;
    QLabel* LblDisplayOnlyMode = nullptr;

    // Family set-up, window texts, hot keys, import.
    void SetDeviceGUI(bool keepIndexes);
    void UpdateGUI();
    void SetWindowCaption(const QByteArray& extra);
    void FormKeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void MnuImportKonfigClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool shown_ = false;
};

extern TFrmLP* FrmLP;
