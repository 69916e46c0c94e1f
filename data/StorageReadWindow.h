#pragma once
// The IP loggers' storage download window (operations 28 and 29): lists the
// storage, downloads the files of the period into the export folder.
#include "app/DataServices.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimeEdit;
class QTreeWidget;

class TStorageReadWindow : public TFrmDataReadStorage
{
    Q_OBJECT
public:
    explicit TStorageReadWindow(QWidget* owner);

    int exec() override;
    void FormShow();
    void ListStorage();
    void ButDataReadClick();
    void ButExportPathClick();
    void ButEndeClick();
    // Stores the export folder of the mode (also on closing).
    void KeepExportPath();

    // Every wait of the exchanges is divided by this (1 in the program).
    int WaitDivisor = 1;
    bool Abbruch = false;

    QLabel* LblVonBis = nullptr;
    QLabel* LblDTFrom = nullptr;
    QLabel* LblDTto = nullptr;
    QDateEdit* DatePickerStart = nullptr;
    QTimeEdit* TimePickerStart = nullptr;
    QDateEdit* DatePickerEnd = nullptr;
    QTimeEdit* TimePickerEnd = nullptr;
    QCheckBox* ChkBoxDeleteFiles = nullptr;
    QLineEdit* EditExportPath = nullptr;
    QPushButton* ButExportPath = nullptr;
    QTreeWidget* FilesListView = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPushButton* ButDataRead = nullptr;
    QPushButton* ButEnde = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetBusy(bool busy);
    bool busy_ = false;
};
