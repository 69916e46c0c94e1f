#include "app/DataServices.h"

#include "app/FrmLP.h"
#include "app/ProgramStart.h"
#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

// ---- stored configurations ----

namespace {

QString LocalConfigFile()
{
    return DataDir + QString::fromLatin1(ConfigBinFileName());
}

// A station number taken as a file name never leaves the folder.
QString RecordFile(const QByteArray& nr)
{
    // Records are named <number>.BIN, which is the pattern the plain form's list filters for.
    return StoredConfigFolder() + QString::fromLatin1(MakeWindowsName(nr)) + QStringLiteral(".BIN");
}

// The name argument is ignored; only the number names the file.
void PlainStoreKonfigInDB(const QByteArray& nr, const QByteArray&)
{
    // mkpath creates the family folder on the first store and does nothing when the folder exists.
    QDir().mkpath(StoredConfigFolder());
    const QString target = RecordFile(nr);
    // An existing record is overwritten only after a Yes; any other answer returns and leaves the
    // record as it was.
    if (QFileInfo::exists(target) &&
        MessageDlgLang(QString::fromLatin1(nr) + QStringLiteral("\r\n") + LangText(430), mtConfirmation,
                       mbYes | mbNo, 0) != mrYes)
        return;
    // A failed copy reports the target path through text 5331 instead of failing silently.
    if (!CopyFileWhole(LocalConfigFile(), target))
        MessageDlgLang(LangTextSubst1(5331, target), mtError, mbOK, 0);
}

} // namespace

// The replaceable creators start as the plain forms, and ResetDataServices restores these same
// values.
std::function<TFrmKonfigDB*(QWidget* owner)> CreateFrmKonfigDB = CreatePlain<TPlainFrmKonfigDB>;
std::function<void(const QByteArray& nr, const QByteArray& name)> StoreKonfigInDB = PlainStoreKonfigInDB;

QString StoredConfigFolder()
{
    // There is one subfolder per device family, so the records of different families never mix.
    return DataDir + QStringLiteral("KonfigDB/") + QString::fromLatin1(DeviceFamilyName(true)) + u'/';
}

QByteArray KonfigDBSelectNo;

TFrmKonfigDB::TFrmKonfigDB(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmKonfigDB");
}

TPlainFrmKonfigDB::TPlainFrmKonfigDB(QWidget* owner) : TFrmKonfigDB(owner)
{
    setWindowTitle(LangText(126));
    auto* layout = new QVBoxLayout(this);
    ListViewCnfDB = new QListWidget(this);
    ListViewCnfDB->setObjectName("ListViewCnfDB");
    layout->addWidget(ListViewCnfDB);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // Records are listed in file-name order, and each item shows the base name followed by its
    // modification time.
    const QFileInfoList records =
        QDir(StoredConfigFolder()).entryInfoList({QStringLiteral("*.BIN")}, QDir::Files, QDir::Name);
    for (const QFileInfo& record : records) {
        auto* item =
            new QListWidgetItem(record.completeBaseName() + QStringLiteral("    ") +
                                    record.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                ListViewCnfDB);
        // The full path travels with the item, so ChooseSelected never has to rebuild it from the
        // shown text, which also carries the time.
        item->setData(Qt::UserRole, record.filePath());
        // The station given on the command line is preselected when a record with that name
        // exists.
        if (record.completeBaseName() == StationIDArg)
            ListViewCnfDB->setCurrentItem(item);
    }
    // Double-click and OK share one handler. The dialog closes only when the copy succeeds, so a
    // failed copy leaves it open.
    auto choose = [this] {
        if (ChooseSelected())
            accept();
    };
    connect(ListViewCnfDB, &QListWidget::itemDoubleClicked, this, choose);
    connect(buttons, &QDialogButtonBox::accepted, this, choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TPlainFrmKonfigDB::ChooseSelected()
{
    const QListWidgetItem* item = ListViewCnfDB->currentItem();
    // With no selection this returns false without touching the local file.
    return item && CopyFileWhole(item->data(Qt::UserRole).toString(), LocalConfigFile());
}

// ---- end of stored configurations ----

// ---- read-out windows of the operations 28 to 30 ----

TFrmDataReadStorage* FrmDataReadStorage = nullptr;
TFrmKomDataRead* FrmKomDataRead = nullptr;
std::function<TFrmDataReadStorage*(QWidget*)> CreateFrmDataReadStorage =
    CreatePlainOnlineWindow<TFrmDataReadStorage>;
std::function<TFrmKomDataRead*(QWidget*)> CreateFrmKomDataRead = CreatePlainOnlineWindow<TFrmKomDataRead>;
double DataReadPeriodStart = 0;
double DataReadPeriodEnd = 0;
std::function<TFrmDataManagement*(QWidget*)> CreateFrmDataManagement =
    CreatePlainOnlineWindow<TFrmDataManagement>;
bool OpenDataManagementAfterRead = false;
std::function<TFrmPrintSlotInfo*(QWidget*)> CreateFrmPrintSlotInfo =
    CreatePlainOnlineWindow<TFrmPrintSlotInfo>;

// ---- configuration printouts and exports ----

TFrmPrintConfig::TFrmPrintConfig(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmPrintConfig");
}

void TFrmPrintConfig::PrintKlemmenplan()
{
    // Both buffers are emptied first, so a missing FrmLP leaves an empty printout rather than the
    // previous one.
    SlotInfo.fill(0);
    Rows.clear();
    if (!FrmLP)
        return;
    // Exactly 50 records are kept, row 0 first. Every call gets SlotInfo as well, so a row may add
    // to it.
    for (int row = 0; row < 50; ++row) {
        TPrintTreeDataRec rec;
        FrmLP->GetPrintTreeData(row, rec, SlotInfo);
        Rows.append(rec);
    }
}

TFrmExportSelector::TFrmExportSelector(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmExportSelector");
}

TFrmExportSelector* CreatePlainFrmExportSelector(QWidget* owner)
{
    auto* w = new TFrmExportSelector(owner);
    auto* layout = new QVBoxLayout(w);
    w->RadioButExportAll = new QRadioButton(LangText(6054), w);
    w->RadioButExportAll->setObjectName("RadioButExportAll");
    layout->addWidget(w->RadioButExportAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, w);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, w, &QDialog::reject);
    // OK collects the channels only when "all" is checked and a tree exists, taking the number of
    // every channel block in tree order. Otherwise ChannelsSelected stays nullptr.
    QObject::connect(buttons, &QDialogButtonBox::accepted, w, [w] {
        // This is cleared first so a second OK does not keep an older list.
        w->ChannelsSelected.reset();
        if (w->RadioButExportAll->isChecked() && FuncTreeItems) {
            w->ChannelsSelected = std::make_unique<TAnsiStringList>();
            for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
                if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()))
                    w->ChannelsSelected->Add(k->Nr);
        }
        w->accept();
    });
    return w;
}

std::function<TFrmPrintConfig*(QWidget* owner)> CreateFrmPrintConfig = CreatePlain<TFrmPrintConfig>;
std::function<TFrmExportSelector*(QWidget* owner)> CreateFrmExportSelector = CreatePlainFrmExportSelector;
// Starts empty; calling an empty std::function throws std::bad_function_call.
std::function<void(int mode, const TAnsiStringList* channels)> ExportKonfigTextXML;
TAnsiStringList Jx3XMLInputList;
TAnsiStringList Jx3XMLVirtualSensorList;
TAnsiStringList Jx3XMLActionChannelList;

void RefreshAllInterfaceInfo()
{
    if (!FuncTreeItems || !FuncTreeItems->GetFirstNode())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Away to the second node and back commits the station page first.
    TTreeNode* first = FuncTreeItems->GetFirstNode();
    FuncTreeItems->SetSelected(first);
    // A single-node tree skips the detour to the second node.
    if (TTreeNode* second = first->GetNext())
        FuncTreeItems->SetSelected(second);
    FuncTreeItems->SetSelected(first);
    // Each node is selected before SetInterfaceInfo runs on its block.
    for (TTreeNode* n = first; n; n = n->GetNext()) {
        FuncTreeItems->SetSelected(n);
        TFuncObj* f = n->Data();
        // Only type numbers 17..223 that are not separators renew their info; other nodes are only
        // passed over.
        if (f && f->TypNr >= 17 && f->TypNr <= 223 && !n->IsSeparator())
            f->SetInterfaceInfo();
    }
    FuncTreeItems->SetSelected(FuncTreeItems->GetFirstNode());
    QApplication::restoreOverrideCursor();
}

void ResetDataServices()
{
    // Creators and window pointers are reset first, then ResetDataSettingsState handles the values
    // kept with the settings.
    CreateFrmPrintConfig = CreatePlain<TFrmPrintConfig>;
    CreateFrmExportSelector = CreatePlainFrmExportSelector;
    ExportKonfigTextXML = nullptr;
    Jx3XMLInputList.Clear();
    Jx3XMLVirtualSensorList.Clear();
    Jx3XMLActionChannelList.Clear();
    CreateFrmKonfigDB = CreatePlain<TPlainFrmKonfigDB>;
    StoreKonfigInDB = PlainStoreKonfigInDB;
    KonfigDBSelectNo.clear();
    // Only the pointers are cleared here; nothing closes or deletes a window still shown.
    FrmDataReadStorage = nullptr;
    FrmKomDataRead = nullptr;
    DataReadPeriodStart = 0;
    DataReadPeriodEnd = 0;
    CreateFrmDataReadStorage = CreatePlainOnlineWindow<TFrmDataReadStorage>;
    CreateFrmKomDataRead = CreatePlainOnlineWindow<TFrmKomDataRead>;
    CreateFrmDataManagement = CreatePlainOnlineWindow<TFrmDataManagement>;
    OpenDataManagementAfterRead = false;
    CreateFrmPrintSlotInfo = CreatePlainOnlineWindow<TFrmPrintSlotInfo>;
    ResetDataSettingsState();
}

TFrmKomDataRead::TFrmKomDataRead(QWidget* owner) : TOnlineOpWindow(owner, "FrmKomDataRead")
{
    auto* column = new QVBoxLayout(this);
    ProgBarDaten = new QProgressBar(this);
    ProgBarDaten->setObjectName("ProgBarDaten");
    // The range 0..100 lets the transfers set the bar as a percentage.
    ProgBarDaten->setRange(0, 100);
    column->addWidget(ProgBarDaten);
}

// ---- Values of the data-management windows kept with the settings ----

int CnfDBSortIdx = 0;
bool CnfDBSortDesc = false;
bool ZMLKomTransmitINFO = false;
bool ZMLKomDataFormat = false;
QString DataReadStorageExportPath;
QString DataReadFendralExportPath;
QString PrintTextPath;
QString PrintXMLPath;
int ExportExcelTimeCol = 0;
int ExportExcelMultiCol = 0;
QString ExportPathCSV;
QString ExportPathZAVQYS;
QString ExportPathSOLVYN3;
int ExportCSVFieldSep = 1;
int ExportCSVDecimalSep = 0;
// These start values match SetExportDefaults, so the values before and after a reset agree.
QByteArray ExportCSVDateFormat = "YYYY.MM.DD";
QByteArray ExportCSVTimeFormat = "hh:nn:ss";
int ExportQYSasLogger = 0;
TKonfigDBMigrator* KonfigDBMigrator = nullptr;
bool DatabaseDriverInstalled = false;

void SetExportDefaults(const QString& progDir)
{
    ExportCSVFieldSep = 1;
    ExportCSVDateFormat = "YYYY.MM.DD";
    ExportCSVTimeFormat = "hh:nn:ss";
    ExportQYSasLogger = 0;
    ExportExcelTimeCol = 0;
    ExportExcelMultiCol = 0;
    // All three folders share progDir + "Export/"; for example, "/opt/app/" gives
    // "/opt/app/Export/".
    ExportPathCSV = ExportPathZAVQYS = ExportPathSOLVYN3 = progDir + QStringLiteral("Export/");
}

void ResetDataSettingsState()
{
    CnfDBSortIdx = 0;
    CnfDBSortDesc = false;
    ZMLKomTransmitINFO = false;
    ZMLKomDataFormat = false;
    DataReadStorageExportPath.clear();
    DataReadFendralExportPath.clear();
    PrintTextPath.clear();
    PrintXMLPath.clear();
    // With an empty folder this sets the format defaults. The three paths it sets to "Export/" are
    // then cleared below.
    SetExportDefaults(QString());
    ExportPathCSV.clear();
    ExportPathZAVQYS.clear();
    ExportPathSOLVYN3.clear();
    // The decimal separator is not one of SetExportDefaults' values, so it is reset here.
    ExportCSVDecimalSep = 0;
    KonfigDBMigrator = nullptr;
    DatabaseDriverInstalled = false;
}
