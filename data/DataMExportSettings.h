#pragma once
// The export settings of raw-data management: CSV folder, separators and
// patterns with a preview line, the Excel options, the Qys folder and style,
// and the workspace folder of the data-management software, looked up in
// that software's own workspace table when wanted. Changes take effect
// when the dialog closes.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFrmDataMExportSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDataMExportSettings(QWidget* owner);

    QGroupBox* GrpBoxCSV = nullptr;
    QLineEdit* EditCSVPfad = nullptr;
    QPushButton* ButCSVPfad = nullptr;
    QComboBox* CmbBoxCSVFieldSep = nullptr;
    QComboBox* CmbBoxCSVDecSep = nullptr;
    QLineEdit* EditCSVDateFormat = nullptr;
    QLineEdit* EditCSVTimeFormat = nullptr;
    QLabel* LblCSVPreview = nullptr;
    QGroupBox* GrpBoxExcel = nullptr;
    QCheckBox* ChkBoxExportXLSTimeColumn = nullptr;
    QCheckBox* ChkBoxExportXLSMultiColumn = nullptr;
    QGroupBox* GrpBoxZAVQYS = nullptr;
    QLineEdit* EditQYSPfad = nullptr;
    QPushButton* ButQYSPfad = nullptr;
    QCheckBox* ChkBoxQYSOutputAsLogger = nullptr;
    QGroupBox* GrpBoxJx3 = nullptr;
    QPushButton* ButJx3Search = nullptr;
    QLineEdit* EditJx3Pfad = nullptr;
    QPushButton* ButJx3Pfad = nullptr;
    QListWidget* ListBoxJx3WS = nullptr;
    QPushButton* ButEnde = nullptr;

    void FormShow();
    void FormClose();
    void CSVUpdatePreview();
    // Asks for a folder; a chosen one shows in edit and goes into setting at once.
    void PickExportFolder(QLineEdit* edit, QString& setting);
    void ButJx3SearchClick();
    void ListBoxJx3WSDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void hideWorkspaceList();
};
