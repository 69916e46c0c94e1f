#include "app/ProgramStart.h"

#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "comm/FrmTerminal.h"
#include "common/AnsiStrings.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/CoreFuncFactory.h"
#include "config/CoreGroupBoxes.h"
#include "config/EngineeringUnits.h"
#include "config/SystemFunc.h"
#include "platform/SerialPortMap.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

QString StationIDArg;
QByteArray PhoneNrArg;
int PortArg = 0;
QByteArray LinkKindArg;
QString ImportFileName;
bool MultiUserMode = false;
QStringList ProgramArguments;
TStartupFolders StartupFoldersOverride;
TSettingsStore* SettingsStore = nullptr;
TBlockLibraries* BlockLibraries = nullptr;

namespace {
QString WithSlash(QString dir)
{
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

const char* const xlsxMimeType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

bool MimeAppsListNamesXlsx(const QString& path)
{
    QSettings list(path, QSettings::IniFormat);
    for (const char* group : {"Default Applications", "Added Associations"}) {
        list.beginGroup(QString::fromLatin1(group));
        const QString value = list.value(QString::fromLatin1(xlsxMimeType)).toStringList().join(u';');
        list.endGroup();
        if (!value.trimmed().isEmpty())
            return true;
    }
    return false;
}
} // namespace

QString DetermineProgDir()
{
    if (!StartupFoldersOverride.ProgramFolder.isEmpty())
        return WithSlash(StartupFoldersOverride.ProgramFolder);
    // Installed read-only, the program works in a per-user copy of its files.
    return WritableProgramFolder(QCoreApplication::applicationDirPath(), QStringLiteral("tavik0"),
                                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                     QStringLiteral("/ZAV/TAVIK0/Program/"));
}

QString DetermineDataDir()
{
    if (!StartupFoldersOverride.DataFolder.isEmpty())
        return WithSlash(StartupFoldersOverride.DataFolder);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/ZAV/TAVIK0/");
}

TCustomize ReadCustomizeFile(const QString& path)
{
    TCustomize c;
    TAnsiStringList file;
    try {
        file.LoadFromFile(path);
    } catch (const EAnsiStringsError&) {
        return c; // an unreadable file counts as none
    }
    // The settings end at the first line shorter than two characters.
    TAnsiStringList lines;
    for (int i = 0; i < file.Count(); ++i) {
        const QByteArray line = file[i];
        if (line.size() < 2)
            break;
        lines.Add(line);
    }
    c.MultiUserMode = lines.Values("MULTIUSER") == "1";
    const QByteArray customer = lines.Values("CUSTOMER");
    if (customer == "VAV")
        c.CustomerMode = 1;
    else if (customer == "VEVORO")
        c.CustomerMode = 2;
    return c;
}

void CopySideFilesToDataDir(const QString& progDir, const QString& dataDir)
{
    for (const char* name : {"Modem_Settings.ini", "MANUALSENSOR.ini", "TerminalAdditionalCommands.txt"}) {
        const QString file = QString::fromLatin1(name);
        if (!FindFileNoCase(dataDir, file).isEmpty())
            continue;
        const QString src = FindFileNoCase(progDir, file);
        if (!src.isEmpty())
            QFile::copy(src, QDir(dataDir).filePath(file)); // a failed copy is ignored
    }
}

void DeleteTempFiles(const QString& dataDir)
{
    const QDir dir(dataDir);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (e.startsWith(QLatin1String("TAVIK0$Tmp"), Qt::CaseInsensitive))
            QFile::remove(dir.filePath(e));
    }
}

bool SpreadsheetViewerRegistered()
{
    const QStringList configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& d : configDirs) {
        if (MimeAppsListNamesXlsx(QDir(d).filePath(QStringLiteral("mimeapps.list"))))
            return true;
    }
    const QStringList appDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& d : appDirs) {
        QDirIterator it(d, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = f.read(64 * 1024);
            for (const QByteArray& line : text.split('\n')) {
                if (line.startsWith("MimeType=") && line.contains(xlsxMimeType))
                    return true;
            }
        }
    }
    return false;
}

void SetApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("TAVIK0"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zav-Tellmora"));
    SetProgramTitle(QString::fromLatin1(ApplicationTitle));
}

void ResetStartupState()
{
    StationIDArg.clear();
    PhoneNrArg.clear();
    PortArg = 0;
    LinkKindArg.clear();
    ImportFileName.clear();
    MultiUserMode = false;
    ProgramArguments.clear();
    SecondInstanceFlag = false;
    InstanceLocks().First.reset();
    InstanceLocks().Second.reset();
}

void MainUnitFinalize()
{
    InstanceLocks().First.reset();
    InstanceLocks().Second.reset();
    // A window the program left without closing it still saves its settings.
    if (FrmLP)
        FrmLP->FormClose();
}

// The main window's start-up and shut-down handlers.

void TFrmLP::FormCreate()
{
    // 2. Command line.
    const TCommandLineArgs args = ParseCommandLine(ProgramArguments);
    StationIDArg = args.StationIDArg;
    // The configuration database window opens on the station named at start.
    if (!StationIDArg.isEmpty())
        KonfigDBSelectNo = StationIDArg.toLatin1().left(10);
    ImportFileName = args.ImportFileName;
    PhoneNrArg = args.PhoneNrArg;
    PortArg = args.PortArg;
    LinkKindArg = args.LinkKindArg;

    // 3. Program folder.
    ProgDir = DetermineProgDir();

    // 4. Nothing is running yet.
    TreeOnlyShow = false;
    ButEndeModeCancel = false;
    // The read-out windows propose the last seven days until a period is chosen.
    DataReadPeriodStart = 0;

    // The configuration reader creates the core channel blocks, the station
    // and the channels.
    RegisterCoreFuncCreators();
    RegisterStationChannelFuncCreators();
    if (BlockLibraries)
        BlockLibraries->RegisterFuncCreators();
    // Output types and units the channel page offers for the telemetry.
    LoadEngineeringUnits();

    // The core channel blocks edit on group boxes placed where the station box is.
    if (!CoreBoxes) {
        CoreBoxes = std::make_unique<TCoreGroupBoxes>(PanelPages);
        for (QGroupBox* box : CoreBoxes->GroupBoxes())
            box->setGeometry(GrpBoxSystem->x(), GrpBoxSystem->y(), GrpBoxSystem->width(), box->height());
        AttachVirtKlemmeNrKeyPress(CoreBoxes->CmbBoxVirtKlemmeNr);
        AttachVirtSsKlNrKeyPress(CoreBoxes->CmbBoxSsVirtSsVirtKlNr);
    }

    // 5. Connection controls with placeholder items until the family fills them.
    QComboBox* komTyp = CmbBoxPCKomTyp;
    QComboBox* comNr = CmbBoxPCComNr;
    QComboBox* ipAdr = CmbBoxPCIPAdr;
    komTyp->clear();
    for (int i = 0; i <= 6; ++i)
        komTyp->addItem(QString::number(i));
    comNr->clear();
    for (int i = 1; i <= 99; ++i)
        comNr->addItem(QStringLiteral("COM%1:").arg(i));

    // 9. The one communication object; it reports on this window.
    if (!komObj_) {
        komObj_ = std::make_unique<TKomObj>();
        komObj_->Window = this;
        KomObj = komObj_.get();
    }
    // The tree and block pages are shown (not the bubbler basic operation).
    AdvancedOp = 1;

    // 10. Registry settings.
    if (SettingsStore)
        SettingsStore->LoadSettings(*this);

    // 11. Customer file.
    MultiUserMode = false;
    CustomerMode = 0;
    if (const QString customize = FindFileNoCase(ProgDir, QStringLiteral("CUSTOMIZE.TXT"));
        !customize.isEmpty()) {
        const TCustomize c = ReadCustomizeFile(customize);
        MultiUserMode = c.MultiUserMode;
        CustomerMode = c.CustomerMode;
    }

    // 12. Data folder and its side files.
    DataDir = DetermineDataDir();
    QDir().mkpath(DataDir);
    CopySideFilesToDataDir(ProgDir, DataDir);
    // Port numbers of the machine's serial devices stay the same between
    // runs; a second (display-only) instance writes no settings and keeps
    // them in memory.
    if (!SecondInstanceFlag)
        platform::SerialPortMap::Instance().SetConfigFile(DataDir + QStringLiteral("SerialPorts.ini"));

    // 13.-14. Connection from the command line.
    if (komTyp->currentIndex() < 0)
        komTyp->setCurrentIndex(0);
    if (comNr->currentIndex() < 0)
        comNr->setCurrentIndex(0);
    if (CmbBoxPCBaudrate && CmbBoxPCBaudrate->count() > 0 && CmbBoxPCBaudrate->currentIndex() < 0)
        CmbBoxPCBaudrate->setCurrentIndex(0);
    ipAdr->clear();
    for (const QByteArray& line : PCIPAdr)
        ipAdr->addItem(QString::fromLatin1(line));
    if (ipAdr->count() > 0)
        ipAdr->setCurrentIndex(0);
    else
        ipAdr->setEditText(QStringLiteral("127.0.0.1"));
    TConnectionControls controls;
    controls.KomTypIndex = komTyp->currentIndex();
    controls.ComNrIndex = comNr->currentIndex();
    controls.IPAddressText = ipAdr->currentText();
    ApplyCommandLineConnection(args, DeviceType28Flag, controls);
    komTyp->setCurrentIndex(controls.KomTypIndex);
    comNr->setCurrentIndex(controls.ComNrIndex);
    if (controls.IPAddressText != ipAdr->currentText()) {
        ipAdr->setEditable(true);
        ipAdr->setEditText(controls.IPAddressText);
    }
    CmbBoxPCComTypIndexOld = controls.ComTypIndexOld;
    // 15. Controls for the type; the adapter's port is looked for anew.
    CmbBoxPCKomTypChange(nullptr);
    IrDAPlonComNr = -1;
    // The dial dialog offers the number once.
    PCRufNrPending = PhoneNrArg;

    // 18. The channel tools are in front; the basic-operation button is the
    // bubbler family's business.
    if (QWidget* channelTools = findChild<QWidget*>(QStringLiteral("TabSheetKanal")))
        PageControlFunctions->setCurrentWidget(channelTools);
    ButOpMode->hide();
    AdvancedOp = 1;

    // 19.-20. Family.
    if (SelDeviceNo.isEmpty())
        SelDeviceNo = "02800";
    SetFamilyFlagsFromSelDeviceNo(SelDeviceNo);
    SetDeviceGUI(true);

    // 21. Help on the window as a whole.
    HelpContext = 111;

    // 23. The templates of the program folder.
    RefreshTemplateList();

    // The label a display-only instance shows.
    if (!LblDisplayOnlyMode) {
        LblDisplayOnlyMode = new QLabel(QStringLiteral("Display-Only Mode"), this);
        LblDisplayOnlyMode->setObjectName("LblDisplayOnlyMode");
        statusBar()->addPermanentWidget(LblDisplayOnlyMode);
    }
    LblDisplayOnlyMode->hide();

    // 24. Service mode from the command line, as its hot key does.
    if (args.ServiceModeArg)
        FormKeyDown(this, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);

    // 26. Spreadsheet exports open in the desktop's viewer.
    ExcelExists = SpreadsheetViewerRegistered();
}

QByteArray TFrmLP::MakeWindowsName(const QByteArray& name)
{
    return ::MakeWindowsName(name);
}

void TFrmLP::FormShow()
{
    UpdateGUI();
    // New configuration for the VRQ2000 central system: French Brixomat users only.
    if (auto* vrq = findChild<QAction*>(QStringLiteral("MnuNeueKonfigVRQ")))
        vrq->setVisible(LanguageOffset == 20000 && !DeviceType27Flag && !DeviceType28Flag);
    BrixIniFile = std::make_unique<TIniFile>(PathNoCase(ProgDir, QStringLiteral("BrixCnf.INI")));
    DisplayOnlyMode = false;
    if (SecondInstanceFlag) {
        if (CreateSecondInstanceMutex()) {
            StartRefused = true;
            DialogService().ShowMessage(QString::fromLatin1(ThirdInstanceMessage));
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        DisplayOnlyMode = true;
        LblDisplayOnlyMode->show();
        for (const char* name : {"PageControlFunctions", "MnuVoice", "MnuWizards"}) {
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->hide();
            if (auto* m = qobject_cast<QMenu*>(findChild<QWidget*>(QString::fromLatin1(name))))
                m->menuAction()->setVisible(false);
            if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
                a->setVisible(false);
        }
        SetWindowCaption({});
        move(pos() + QPoint(50, 50));
    }
    if (DatabaseDriverInstalled && KonfigDBMigrator)
        KonfigDBMigrator->MigrateKonfigDBTables();
    if (!ImportFileName.isEmpty()) {
        MnuImportKonfigClick(nullptr);
        ImportFileName.clear();
    }
    RunProductionEndTest();
}

void TFrmLP::FormClose()
{
    // Runs once: the window's close and the program's end both ask for it.
    if (CloseHandlerRun)
        return;
    CloseHandlerRun = true;
    // A refused start leaves settings and temporary files to the instances
    // that still run.
    if (StartRefused)
        return;
    // A kept HTTPS connection is closed and a dial-up line still held open
    // is hung up; the program ends regardless.
    if (komObj_) {
        if (komObj_->HTTPSVerbindungAktiv)
            komObj_->CloseHTTPSVerbindung();
        try {
            if (komObj_->ModemVerbindungAktiv)
                komObj_->BreakModemVerbindung();
        } catch (...) {
        }
    }
    // Blocks, pages and nodes go; the bubbler page is left.
    ClearConfiguration(true);
    if (!DisplayOnlyMode && SettingsStore)
        SettingsStore->SaveSettings(*this);
    if (KomObj == komObj_.get())
        KomObj = nullptr;
    komObj_.reset();
    BrixIniFile.reset();
    FreeTerminalHistory();
    DeleteTempFiles(DataDir);
}
