#pragma once
// Raw-data management: the raw-data files of the program folder's
// "RAWDATA" folder with station, sensor and period; chart and text-list
// windows per file, deleting, and the exports.
#include "app/DataServices.h"
#include "data/RawDataExport.h"
#include "data/RawDataFiles.h"

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TExportWorkbook;

class TDataManagementWindow : public TFrmDataManagement
{
    Q_OBJECT
public:
    explicit TDataManagementWindow(QWidget* owner);
    ~TDataManagementWindow() override;

    // List columns; the file name rides along with each entry.
    enum { ColStation, ColSensor, ColFrom, ColTo, ColFileTime, ColCount };

    QTreeWidget* ListViewFiles = nullptr;
    QMenu* PopupMenuFiles = nullptr;
    QPushButton* ButGrafik = nullptr;
    QPushButton* ButTextlist = nullptr;
    QPushButton* ButErase = nullptr;
    QPushButton* ButExportCSV = nullptr;
    QPushButton* ButExportXLS = nullptr;
    QPushButton* ButExportQYS = nullptr;
    QPushButton* ButExportSolvyn3 = nullptr;
    QPushButton* ButExportOptions = nullptr;
    QPushButton* ButBeenden = nullptr;
    QAction* PMnuGrafik = nullptr;
    QAction* PMnuNumerik = nullptr;
    QAction* PMnuLoeschen = nullptr;
    QAction* PMnuExportText = nullptr;
    QAction* PMnuExportXLS = nullptr;
    QAction* PMnuExportQYS = nullptr;
    QAction* PMnuExportSolvyn3 = nullptr;
    QStatusBar* StatusBar = nullptr;

    TFileInfoRec FileInfoRec;
    bool SortDir = false; // true: descending
    QByteArray RawPath;   // the RAWDATA folder with '/', empty when missing
    // 0 export options, 1 table, 2 graphics, 3 delete, 4 CSV, 5 Excel,
    // 6 Qys, 7 Solvyn; Enter repeats 1 to 7.
    int LastFunction = 0;
    bool IsSumme = false;
    int KommaPos = 0;

    void FormCreate();
    void FormShow();
    void ListRawFiles();
    void FillFileInfoRec(int index);
    void SortFileList(int column);
    void ListViewFilesColumnClick(int column);
    // < 0, 0 or > 0 as a sorts before, with or after b.
    int ListViewFilesCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const;
    void ListViewFilesSelectItem();
    void ListViewFilesKeyDown(int key);
    void ButGrafikClick();
    void ButTextlistClick();
    void ButEraseClick();
    void ButBeendenClick();
    void ButExportCSVClick();
    void ButExportXLSClick();
    // Up to 100 selected value files side by side on one sheet.
    void ExportExcelMultiColumn();
    void ButExportQYSClick();
    void ButExportSolvyn3Click();
    void ButExportOptionsClick();

    // Loads the file into a new series; true when it holds a value. Sets
    // KommaPos and IsSumme; the caption shows each day read. Closing the
    // window stops the load.
    bool LoadRawFile(std::unique_ptr<TStringListTimeSeries>& series, const QString& fileName, bool isZML);

    // The file name of a list entry.
    static QByteArray EntryFileName(const QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes one export file of the loaded series into folder; false with
    // error set when it failed (error empty: the window closed meanwhile).
    using TTextExport = std::function<bool(const QString& folder, TStringListTimeSeries& series,
                                           const TExportDayProgress& progress, QString& error)>;
    // The frame of the CSV and Qys exports: every selected value file
    // loaded and written, the count reported.
    void exportTextFiles(QString folder, const TTextExport& write);
    // Shows the progress of the file counter + 1 on day.
    bool showExportDay(int counter, double day);
    // The export folder of the setting, created when missing, with '/'.
    static QString exportFolder(QString folder);
    // The selected entries whose file exists, event files left out.
    QByteArrayList selectedValueFiles();
    // Loads the entry of fileName into FileInfoRec and series; false when it
    // is gone, holds no value or the window closed.
    bool loadEntry(const QByteArray& fileName, std::unique_ptr<TStringListTimeSeries>& series);
    // Puts the finished workbook in place, opens and reports it.
    void finishWorkbook(TExportWorkbook& book, const QString& path, int counter, bool failed);
    // MsNr + " " + SsNr + " " + the start date as YYYYMMDD.
    QByteArray exportBaseName() const;
    void runFunction(int function);
    QList<QTreeWidgetItem*> selectedInOrder() const;
    QByteArrayList selectedFiles() const;
    // The entry of fileName; -1 when it is gone.
    int indexOfFile(const QByteArray& fileName) const;
    // Lets a new chart or text list start; false when this window closed.
    bool pauseAfterShow();
    bool shown_ = false;
    bool closing_ = false;
};
