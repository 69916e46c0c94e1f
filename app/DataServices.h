#pragma once
// What the main window uses of the data-management windows (read-out,
// stored configurations, exports). The windows live with the data
// library, which installs its creators here; until then the plain forms
// below stand in.
#include "app/OnlineServices.h"
#include "app/PrintTreeData.h"
#include "common/AnsiStrings.h"
#include "common/SlotInfoCrc.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;
class QProgressBar;
class QRadioButton;

// ---- stored configurations ----

// The configuration database window: a modal pick list of the stored
// configurations of the selected family. Choosing one writes it into the
// local configuration file and closes the window. The data library derives
// the real window from this bare base.
class TFrmKonfigDB : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmKonfigDB(QWidget* owner);
};

// The plain form that stands in without the data library: one file per
// station number in StoredConfigFolder(), picked from a plain list.
class TPlainFrmKonfigDB : public TFrmKonfigDB
{
    Q_OBJECT
public:
    explicit TPlainFrmKonfigDB(QWidget* owner);

    QListWidget* ListViewCnfDB = nullptr;
    // Writes the selected record into the local file; false when none is
    // selected or the file cannot be written.
    bool ChooseSelected();
};

// Creates the window on the main window (replaced by the data library).
extern std::function<TFrmKonfigDB*(QWidget* owner)> CreateFrmKonfigDB;

// Stores the local configuration file under the station number (and name),
// asking before a stored record is overwritten (replaced by the data library).
extern std::function<void(const QByteArray& nr, const QByteArray& name)> StoreKonfigInDB;

// Folder of the plain form's stored configurations of the selected family,
// ending with '/'; the data library takes them into its database once.
QString StoredConfigFolder();

// The station to select when the configuration database window opens next
// (at most 10 characters): set at start from the command line's station and
// by storing and loading; the window clears it after use.
extern QByteArray KonfigDBSelectNo;

// ---- end of stored configurations ----

// ---- read-out windows of the operations 28 to 30 ----

// Shown modally on the open link like the online operations' windows; the
// plain forms note their names in OnlineWindowsShown.

// Download of the IP logger's storage files (operations 28 and 29).
class TFrmDataReadStorage : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmDataReadStorage(QWidget* owner) : TOnlineOpWindow(owner, "FrmDataReadStorage") {}
    bool IsFendral = false; // disdrometer storage (operation 29)
};

// Stored-data read-out (operation 30); the transfers move its progress bar.
class TFrmKomDataRead : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKomDataRead(QWidget* owner);
    QProgressBar* ProgBarDaten = nullptr;
};

// The windows while they are shown, else nullptr.
extern TFrmDataReadStorage* FrmDataReadStorage;
extern TFrmKomDataRead* FrmKomDataRead;
extern std::function<TFrmDataReadStorage*(QWidget* owner)> CreateFrmDataReadStorage;
extern std::function<TFrmKomDataRead*(QWidget* owner)> CreateFrmKomDataRead;

// Start and end of the last read-out period of both windows; a start of 0
// makes them propose the last seven days.
extern double DataReadPeriodStart;
extern double DataReadPeriodEnd;

// Raw-data management, shown modally from the main window.
class TFrmDataManagement : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmDataManagement(QWidget* owner) : TOnlineOpWindow(owner, "FrmDataManagement") {}
    int ListViewFilesSortCol = 0; // -1: the file list keeps its order
};
extern std::function<TFrmDataManagement*(QWidget* owner)> CreateFrmDataManagement;
// Set by the read-out window's raw-data management button; the main window
// opens raw-data management once that window has closed.
extern bool OpenDataManagementAfterRead;

// Device view: builds a report from the slot information text and shows it.
class TFrmPrintSlotInfo : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmPrintSlotInfo(QWidget* owner) : TOnlineOpWindow(owner, "FrmPrintSlotInfo") {}
    virtual void ShowReport(const QByteArray& slotInfo)
    {
        Report = slotInfo;
        exec();
    }
    QByteArray Report;
};
extern std::function<TFrmPrintSlotInfo*(QWidget* owner)> CreateFrmPrintSlotInfo;

// ---- configuration printouts and exports ----

// Print window of the terminal plan. The plain form asks the main window
// for the slot survey (row 0) and every row and keeps them; the data
// library's window previews and prints them.
class TFrmPrintConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrintConfig(QWidget* owner);
    virtual void PrintKlemmenplan();
    TSlotInfoArray SlotInfo{};
    QVector<TPrintTreeDataRec> Rows; // rows 0..49
};
extern std::function<TFrmPrintConfig*(QWidget* owner)> CreateFrmPrintConfig;

// Channel selection of the station description export; "all channels" is
// selected before it is shown. After closing, ChannelsSelected holds the
// chosen channel numbers, or is nullptr when nothing was chosen. The data
// library derives the real window from this bare base, which creates no
// control; a derived window creates RadioButExportAll.
class TFrmExportSelector : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmExportSelector(QWidget* owner);
    QRadioButton* RadioButExportAll = nullptr;
    std::unique_ptr<TAnsiStringList> ChannelsSelected;
};
extern std::function<TFrmExportSelector*(QWidget* owner)> CreateFrmExportSelector;
// The plain form that stands in without the data library: all channels only.
TFrmExportSelector* CreatePlainFrmExportSelector(QWidget* owner);

// Text export (mode 2) or station description XML (mode 3, for the selected
// channels); the data library installs it, until then nothing is exported.
extern std::function<void(int mode, const TAnsiStringList* channels)> ExportKonfigTextXML;

// Lists the station description export reads, filled by the main window
// before it and emptied after it: the blocks' input terminals, the virtual
// sensors of the extreme-value blocks, and the channels that alarm actions
// transmit ("0000": all).
extern TAnsiStringList Jx3XMLInputList;
extern TAnsiStringList Jx3XMLVirtualSensorList;
extern TAnsiStringList Jx3XMLActionChannelList;

// Selects every tree node in turn so each block renews its terminal texts,
// then the first node again; the hourglass shows meanwhile.
void RefreshAllInterfaceInfo();

// Forgets the windows and puts the plain creators back (used by tests).
void ResetDataServices();

// ---- Values of the data-management windows kept with the settings ----
// Configuration database window: sort column and direction.
extern int CnfDBSortIdx;
extern bool CnfDBSortDesc;
// Stored-data read-out window: its two options and the export folders of
// the storage and disdrometer read-outs.
extern bool ZMLKomTransmitINFO;
extern bool ZMLKomDataFormat;
extern QString DataReadStorageExportPath;
extern QString DataReadFendralExportPath;
// Configuration printouts and the station XML export.
extern QString PrintTextPath;
extern QString PrintXMLPath;
// Exports of raw-data management.
extern int ExportExcelTimeCol;
extern int ExportExcelMultiCol;
extern QString ExportPathCSV;
extern QString ExportPathZAVQYS;
extern QString ExportPathSOLVYN3;
extern int ExportCSVFieldSep;   // 0 blank, 2 TAB, 3 ",", other ";"
extern int ExportCSVDecimalSep; // 0 as formatted, 2 ",", other "."
extern QByteArray ExportCSVDateFormat;
extern QByteArray ExportCSVTimeFormat;
extern int ExportQYSasLogger;
// The export defaults; the folders lie in progDir's "Export/".
void SetExportDefaults(const QString& progDir);

// Brings the older configuration-database tables up to date at start when
// the database driver is there. The data library installs it; without one
// nothing is migrated.
class TKonfigDBMigrator
{
public:
    virtual ~TKonfigDBMigrator() = default;
    virtual void MigrateKonfigDBTables() = 0;
};
extern TKonfigDBMigrator* KonfigDBMigrator;
// Set by the settings when Qt's SQLite driver is available.
extern bool DatabaseDriverInstalled;
void ResetDataSettingsState();
