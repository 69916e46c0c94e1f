// Read and Program: the logger's configuration into the tree and the tree
// into the logger, with the window lock around every logger command.
#include "app/AppState.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/FileVersionInfo.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/ConfigCheck.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <cmath>

namespace {

// The Logger menu holds the logger commands.
const char* const LockedMenus[] = {"MnuDatei",           "MnuDevice", "MnuDevicename",
                                   "MnuKonfigurationen", "MnuLogger", "MnuVoice",
                                   "MnuWizards",         "MnuTools",  "MnuHelp"};

// The device menu of an open voice announcer window follows the lock.
void SetVoiceDeviceMenuEnabled(bool on)
{
    if (FrmVoiceMain)
        if (auto* a = FrmVoiceMain->findChild<QAction*>(QStringLiteral("MnuVDevice")))
            a->setEnabled(on);
}

// The bubbler basic-operation page while it replaces the tree.
TFrameRUVBasicOp* ShownBasicOp()
{
    return AdvancedOp == 0 ? FrameRUVBasicOp : nullptr;
}

// The text after "SNR:" in the factory answer, as the page shows it.
QString SerialNumberOf(const QByteArray& factory)
{
    const qsizetype at = factory.indexOf("SNR:");
    if (at < 0)
        return QStringLiteral("-");
    QByteArray nr = factory.mid(at + 4, 33);
    const qsizetype cr = nr.indexOf('\r');
    if (cr >= 0)
        nr.truncate(cr);
    return QString::fromLatin1(nr.trimmed());
}

QString ConfigFilePath()
{
    return DataDir + QString::fromLatin1(ConfigBinFileName());
}

QString Family()
{
    return QString::fromLatin1(DeviceFamilyName(false));
}

// "V" and the four characters after it, from the first "V" of the text.
QByteArray VersionOf(const QByteArray& text)
{
    const qsizetype v = text.indexOf('V');
    return v < 0 ? QByteArray() : text.mid(v, 5);
}

QByteArray FamilyVersionTag()
{
    if (DeviceType27Flag)
        return " VIM";
    if (DeviceType28Flag)
        return " VIL";
    return " VI";
}

TSystemFunc* StationBlock(TTreeNodes& nodes)
{
    TTreeNode* root = nodes.GetFirstNode();
    return root ? dynamic_cast<TSystemFunc*>(root->Data()) : nullptr;
}

} // namespace

// ---- the lock ----

void TFrmLPBase::DisableForm()
{
    // The window keeps showing what it showed (a connection attempt may take
    // a while); what the user could change meanwhile is disabled.
    lockHiddenGrpBox_ = nullptr;
    // The tree selection moves to the root and the group box shown for the old selection is
    // disabled rather than hidden; it is remembered only if it was visible and enabled, so
    // EnableForm re-enables just a box that this lock turned off.
    if (TTreeNode* root = FuncTreeNodes.GetFirstNode()) {
        FuncTreeNodes.SetSelected(root);
        if (CurrentGrpBox && CurrentGrpBox->isVisible() && CurrentGrpBox->isEnabled()) {
            lockHiddenGrpBox_ = CurrentGrpBox;
            CurrentGrpBox->setEnabled(false);
        }
    }
    // Lets the new root selection and the disabled box paint before the logger command blocks the
    // event loop.
    QApplication::processEvents();
    for (const char* name : LockedMenus)
        if (auto* a = qobject_cast<QAction*>(Control(name)))
            a->setEnabled(false);
    // The visibility of these three parts is saved here and put back by EnableForm, because pages
    // shown during the command may hide them.
    PanelTreeTemplateVisible = !PanelTreeTemplate->isHidden();
    ButOpModeVisible = !ButOpMode->isHidden();
    PageControlFunctionsVisible = !PageControlFunctions->isHidden();
    lockDisabled_.clear();
    // A part already disabled on its own carries Qt::WA_ForceDisabled and is skipped, so
    // EnableForm, which re-enables only the parts in lockDisabled_, never turns on a part that was
    // off before the lock.
    for (QWidget* part : {static_cast<QWidget*>(PanelTreeTemplate), static_cast<QWidget*>(ButOpMode),
                          static_cast<QWidget*>(PageControlFunctions), static_cast<QWidget*>(GrpBoxBedienKom),
                          static_cast<QWidget*>(GrpBoxBedienKonfig)})
        if (!part->testAttribute(Qt::WA_ForceDisabled)) {
            lockDisabled_.append(part);
            part->setEnabled(false);
        }
    // The end button acts as cancel while the lock holds; clearing KomAbortFlag keeps an abort
    // from an earlier command from stopping this one.
    ButEndeModeCancel = true;
    ButBedienEnde->setText(LangText(90));
    KomAbortFlag = false;
    SetVoiceDeviceMenuEnabled(false);
    if (TFrameRUVBasicOp* page = ShownBasicOp())
        page->SetControlsEnabled(false);
}

void TFrmLPBase::EnableForm()
{
    // Undoes DisableForm: the menus, the parts it disabled, the saved visibility and the end
    // button's normal role and text; the two operating group boxes are shown in any case.
    for (const char* name : LockedMenus)
        if (auto* a = qobject_cast<QAction*>(Control(name)))
            a->setEnabled(true);
    for (QWidget* part : std::as_const(lockDisabled_))
        if (part)
            part->setEnabled(true);
    lockDisabled_.clear();
    PanelTreeTemplate->setVisible(PanelTreeTemplateVisible);
    PageControlFunctions->setVisible(PageControlFunctionsVisible);
    GrpBoxBedienKom->show();
    GrpBoxBedienKonfig->show();
    ButOpMode->setVisible(ButOpModeVisible);
    ButEndeModeCancel = false;
    ButBedienEnde->setText(LangText(69));
    // The remembered box is re-enabled even if the selection has moved since, but shown again only
    // while it is still the current one.
    if (lockHiddenGrpBox_) {
        lockHiddenGrpBox_->setEnabled(true);
        if (lockHiddenGrpBox_ == CurrentGrpBox)
            lockHiddenGrpBox_->show(); // a page shown in its place may have hidden it
    }
    lockHiddenGrpBox_ = nullptr;
    FocusFuncTree();
    SetVoiceDeviceMenuEnabled(true);
    if (TFrameRUVBasicOp* page = ShownBasicOp())
        page->SetControlsEnabled(true);
}

// ---- what the communication object reads from the window ----

int TFrmLPBase::KomConnectionTypeIndex() const
{
    return CmbBoxPCKomTyp->currentIndex();
}

int TFrmLPBase::KomComIndex() const
{
    return CmbBoxPCComNr->currentIndex();
}

int TFrmLPBase::KomBaudIndex() const
{
    return CmbBoxPCBaudrate->currentIndex();
}

void TFrmLPBase::SelectKomComIndex(int index)
{
    CmbBoxPCComNr->setCurrentIndex(index);
}

QByteArrayList TFrmLPBase::KomAddressLines() const
{
    QByteArrayList lines;
    const QByteArray typed = CmbBoxPCIPAdr->currentText().toLatin1();
    if (!typed.trimmed().isEmpty())
        lines.append(typed);
    for (int i = 0; i < CmbBoxPCIPAdr->count(); ++i) {
        const QByteArray line = CmbBoxPCIPAdr->itemText(i).toLatin1();
        if (line != typed)
            lines.append(line);
    }
    return lines;
}

// Moves or adds the line to the top of the list without duplicating it: found at 3 it is removed
// and inserted at 0, not found (-1) it is inserted at 0, already at 0 it stays.
void TFrmLPBase::SetKomAddressFirstLine(const QByteArray& line)
{
    const QString text = QString::fromLatin1(line);
    const int at = CmbBoxPCIPAdr->findText(text);
    if (at > 0)
        CmbBoxPCIPAdr->removeItem(at);
    if (at != 0)
        CmbBoxPCIPAdr->insertItem(0, text);
    CmbBoxPCIPAdr->setCurrentIndex(0);
    CmbBoxPCIPAdr->setEditText(text);
}

// The communication object hands back the texts it got from the logger; each kind goes to its own
// field, which Read keeps across clearing the configuration.
void TFrmLPBase::SetKomDeviceInfo(TKomDeviceInfo which, const QByteArray& value)
{
    switch (which) {
    case TKomDeviceInfo::Version:
        VersionDevice = value;
        break;
    case TKomDeviceInfo::Factory:
        FactoryDevice = value;
        break;
    case TKomDeviceInfo::DateTime:
        DateTimeDevice = value;
        break;
    case TKomDeviceInfo::MACAddress:
        KX1kMACAdresse = value;
        break;
    }
}

QString TFrmLPBase::KomSatMenuCaption() const
{
    return captionByName("MnuJUV1200Operation");
}

// ---- Read ----

void TFrmLP::restoreFamily(const TFamilyFlags& f)
{
    // Nothing to do when the flags already match, which spares rebuilding the device GUI.
    if (DeviceType27Flag == f.t27 && DeviceType28Flag == f.t28 && Subtype0252Flag == f.s0252 &&
        Subtype0271Flag == f.s0271 && Subtype02801Flag == f.s02801)
        return;
    DeviceType27Flag = f.t27;
    DeviceType28Flag = f.t28;
    Subtype0252Flag = f.s0252;
    Subtype0271Flag = f.s0271;
    Subtype02801Flag = f.s02801;
    SetDeviceGUI(false);
    // The family in between emptied the name lists that the communication pages fill.
    if (DeviceType28Flag)
        SelectIPCommunicationNodes();
    // Reselects the root so the page shown belongs to the rebuilt family.
    if (TTreeNode* first = FuncTreeNodes.GetFirstNode())
        FuncTreeNodes.SetSelected(first);
}

void TFrmLP::ButEinlesenClick()
{
    // Unsaved tree or parameter changes need the user's consent before the tree is replaced;
    // declining only returns focus to the tree.
    if ((BrixConfigChanged || BrixParamsChanged) &&
        MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes) {
        FocusFuncTree();
        return;
    }
    // The tree, the local file and the family stay until the logger's file
    // has come whole and reads: a read that fails half-way puts them back.
    const TKeptLocalFile keptFile = keepLocalFile();
    const TFamilyFlags keptFamily{DeviceType27Flag, DeviceType28Flag, Subtype0252Flag, Subtype0271Flag,
                                  Subtype02801Flag};
    // Whether the window started in the 0271 mode decides below whether LeaveRuvMode runs before
    // the tree is cleared.
    const bool ruvAtStart = DeviceType27Flag && Subtype0271Flag;
    TTreeNode* const root = FuncTreeNodes.GetFirstNode();
    const QByteArray rootText = root ? root->Text() : QByteArray();
    const QByteArray rootTypText = root && root->Data() ? root->Data()->TypText : QByteArray();
    // Every failing path calls this after EnableForm; it puts back the family flags, the root
    // node's texts and the local configuration file as they were before the read.
    auto giveUp = [&] {
        restoreFamily(keptFamily);
        // The family set up in between may have renamed the station node.
        if (root) {
            root->SetText(rootText);
            if (root->Data())
                root->Data()->TypText = rootTypText;
        }
        restoreLocalFile(keptFile);
    };
    {
        // The owner-write bit is set so the remove succeeds even on a read-only file; with the old
        // file gone, the file read after the logger command can only be the logger's.
        QFile f(ConfigFilePath());
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        f.remove();
    }
    // The device texts start as "-" so a failed identification does not leave the previous
    // logger's values on the page.
    VersionDevice = DateTimeDevice = FactoryDevice = KX1kMACAdresse = "-";
    DisableForm();

    const bool was27 = DeviceType27Flag, was28 = DeviceType28Flag, was02801 = Subtype02801Flag;
    TKomObj& kom = *KomObj;
    const QVariant identified = kom.DoBrixKommunikation(3, {}, false);
    const QByteArray version =
        identified.typeId() == QMetaType::QByteArray ? identified.toByteArray() : QByteArray();
    // No version, or an HTTP answer on an IP connection, means the logger was not reached as a
    // logger; the form is unlocked and everything restored.
    if (version.isEmpty() || (kom.KomTypIPConnect && version.contains("HTTP/"))) {
        EnableForm();
        giveUp();
        return;
    }
    // The family is taken from the first ten characters of the device string: "027", "028" (with
    // the Korvo500 subtype from the whole string) or "025"; anything else aborts the read. An
    // empty string or one containing "ERROR" keeps the selected family.
    const QByteArray device10 = kom.DeviceString.left(10);
    if (!kom.DeviceString.isEmpty() && !kom.DeviceString.toUpper().contains("ERROR")) {
        if (device10.contains("027")) {
            DeviceType27Flag = true;
            Subtype0252Flag = DeviceType28Flag = Subtype02801Flag = false;
        } else if (device10.contains("028")) {
            DeviceType28Flag = true;
            Subtype02801Flag = kom.DeviceString.contains("028/Korvo500");
            DeviceType27Flag = Subtype0252Flag = false;
        } else if (device10.contains("025")) {
            Subtype0252Flag = true;
            DeviceType27Flag = DeviceType28Flag = Subtype02801Flag = false;
        } else {
            MessageDlgLang(LangText(6401), mtError, mbOK, 0);
            EnableForm();
            giveUp();
            return;
        }
    }
    // The 0271 subtype survives only when the logger turned out to be of type 27.
    Subtype0271Flag = Subtype0271Flag && DeviceType27Flag;
    // The GUI is rebuilt only when the family actually changed.
    if (DeviceType27Flag != was27 || DeviceType28Flag != was28 || Subtype02801Flag != was02801)
        SetDeviceGUI(false);

    const bool read = kom.DoBrixKommunikation(4, {}, true).toBool();
    // The form is unlocked before any message box, so dialogs never run while the lock holds.
    EnableForm();
    QByteArray fetched;
    if (!read) {
        MessageDlgLang(LangText(5841), mtError, mbOK, 0);
        giveUp();
    } else if (!ReadFileWhole(ConfigFilePath(), fetched) || configFileRefusal(fetched, false) != 0) {
        MessageDlgLang(LangText(429), mtError, mbOK, 0);
        giveUp();
    } else {
        ResetBubblerParams();
        PageControlFunctions->hide();
        PageControlFunctions->setEnabled(false);
        SetProgramSaveEnabled(false);
        // The device texts the logger has just given stay.
        const QByteArray deviceTexts[] = {VersionDevice, DateTimeDevice, FactoryDevice, KX1kMACAdresse};
        if (ruvAtStart)
            LeaveRuvMode();
        // The device texts saved just above are written back after ClearConfiguration, so whatever
        // it does to them does not hide the values of this read.
        ClearConfiguration(false);
        VersionDevice = deviceTexts[0];
        DateTimeDevice = deviceTexts[1];
        FactoryDevice = deviceTexts[2];
        KX1kMACAdresse = deviceTexts[3];
        BrixConfigChanged = false;
        BrixParamsChanged = false;
        // The family is set again from the file itself before ReadConfigBin builds the tree from
        // it.
        DetectFamilyFromConfigFile();
        if (!ReadConfigBin()) {
            MessageDlgLang(LangText(429), mtError, mbOK, 0);
        } else {
            if (auto* l = Ctl<QLabel>("LblSysVersionWert"))
                l->setText(QString::fromLatin1(version.trimmed()));
            if (DeviceType28Flag)
                if (auto* l = Ctl<QLabel>("LblSysMACAdrWert"))
                    l->setText(QString::fromLatin1(KX1kMACAdresse));
            if (TFrameRUVBasicOp* page = ShownBasicOp()) {
                page->BasicOpRead();
                page->LblSysDTZeit->setText(QString::fromLatin1(DateTimeDevice));
                // The serial number is the text after "SNR:" in the factory answer: from "…SNR:
                // 4711\r\n…" the page shows "4711".
                page->LblSeriennummer->setText(SerialNumberOf(FactoryDevice));
                page->ButReadMom->setEnabled(true);
            }
            // The logger's time is shown once on the basic-operation page and not kept afterwards.
            DateTimeDevice.clear();
            // The version is "V" and four characters from the first "V" in the ten-character
            // device text, e.g. "V3.07" from "028 V3.07.1"; the warning appears only when the text
            // lacks the family tag and CompareFirmwareVersion is positive.
            const QByteArray loggerVersion = VersionOf(device10);
            if (!loggerVersion.isEmpty() && !device10.contains(FamilyVersionTag()) &&
                CompareFirmwareVersion(QString::fromLatin1(loggerVersion)) > 0)
                MessageDlgLang(LangTextSubst2(6110, QString::fromLatin1(loggerVersion),
                                              QString::fromLatin1(ProgramVersionText)) +
                                   QStringLiteral("\r\n") + LangText(6111) + QStringLiteral("\r\n") +
                                   LangText(6112),
                               mtWarning, mbOK, 0);
            ShowToolPagesAfterLoad();
            SetProgramSaveEnabled(true);
            // After a read the local file is marked as not matching the tree, and both change
            // flags are cleared since the tree now equals the logger.
            BrixCnfBinFileIsOK = false;
            BrixConfigChanged = false;
            BrixParamsChanged = false;
            if (TSystemFunc* station = StationBlock(FuncTreeNodes)) {
                auto* pw = Ctl<QLineEdit>("PasswordEdit");
                const QByteArray password = pw ? pw->text().toLatin1() : QByteArray();
                // The phone book is updated for an IP connection to a type-28 logger, passing the
                // HTTPS choice, or for a modem connection to any other family; other connections
                // leave it alone.
                if (kom.KomTypIPConnect && DeviceType28Flag)
                    PhoneBookUpdateAfterConnect(station->Nr, station->Name, true, password,
                                                kom.KomTypIPConHTTPS);
                else if (kom.KomTypModemxxx && !DeviceType28Flag)
                    PhoneBookUpdateAfterConnect(station->Nr, station->Name, false, password, false);
            }
        }
    }
    FocusFuncTree();
}

// ---- Program ----

namespace {

// The firmware gates on the checked configuration; the message of the
// first one that fails, empty when all pass.
QString VersionGateMessage(const QByteArray& version)
{
    // The comparisons are byte by byte on the first five or seven characters, so "V2.65" is below
    // both "V2.70" and "V2.72".
    const QByteArray v5 = version.left(5), v7 = version.left(7);
    if (!DeviceType28Flag) {
        // Without type 28 only the satellite data period is checked, and only for a version text
        // starting with "V"; a period of 1 to 3599 seconds needs at least V1.45.0 for type 27 and
        // V1.41.0 otherwise.
        if (!version.startsWith('V'))
            return {};
        const QByteArray threshold = DeviceType27Flag ? "V1.45.0" : "V1.41.0";
        if (v7 < threshold && Com1SatDataPeriodSec >= 1 && Com1SatDataPeriodSec <= 3599)
            return QStringLiteral(
                       "METEOSAT/GOES transmission data period less than 1h only possible for logger "
                       "version ") +
                   QString::fromLatin1(threshold) + QStringLiteral(" and newer!");
        return {};
    }
    const QString five = QString::fromLatin1(v5);
    // For type 28 the checks run in this order and the first limit broken wins: 30 channels and 30
    // stored channels below V2.72, virtual sensor number 64 below V2.70, SSL/TLS maintenance from
    // V3.01.7, MQTT from V3.07.
    if (v5 < "V2.72") {
        if (MaxChannelsCounter > 30)
            return QStringLiteral("Max. allowed channels for Korvo %1 is 30! (configured: %2)")
                .arg(five)
                .arg(MaxChannelsCounter);
        if (MaxStoresCounter > 30)
            return QStringLiteral("Max. allowed channels with store for Korvo %1 is 30! (configured: %2)")
                .arg(five)
                .arg(MaxStoresCounter);
    }
    if (v5 < "V2.70" && MaxVirtSsKlemmeUsed > 64)
        return QStringLiteral("Max. allowed Virtual Sensor/Terminal No. for Korvo %1 is 64! (used %2)\r\n"
                              "(Max. 255 from V2.70)")
            .arg(five)
            .arg(MaxVirtSsKlemmeUsed);
    if (v7 < "V3.01.7" && !MaintenanceSecureIPHTTPSActivated.isEmpty())
        return QStringLiteral("Maintenance window  '") +
               QString::fromLatin1(MaintenanceSecureIPHTTPSActivated) +
               QStringLiteral("':\r\nSSL / TLS is only allowed for Korvo V3.01.7 or higher!");
    if (v5 < "V3.07" && !AServerIsMQTT.isEmpty())
        return QStringLiteral("Error! Server '") + QString::fromLatin1(AServerIsMQTT) +
               QStringLiteral("':\r\nMQTT(S) is only possible for Korvo V3.07.0 or higher!");
    return {};
}

// True when the logger's device string does not fit the selected family.
bool FamilyMismatch(const TKomObj& kom)
{
    // A "027" logger needs type 27, and also the 0271 subtype when the configuration says type 27
    // subtype 1; a "028" logger needs type 28 with the Korvo500 subtype matching; any other
    // string, empty included, clashes with a selected type 27 or 28.
    const QByteArray device10 = kom.DeviceString.left(10);
    if (device10.contains("027"))
        return !DeviceType27Flag ||
               (kom.DeviceTypInCfg == 27 && kom.DeviceSubtypInCfg == 1 && !Subtype0271Flag);
    if (device10.contains("028"))
        return !DeviceType28Flag || kom.DeviceString.contains("028/Korvo500") != Subtype02801Flag;
    return DeviceType27Flag || DeviceType28Flag;
}

// Writes the seconds since 2000-01-01 of `clock` little-endian at the offset.
void StampHeader(const QString& path, double clock, bool config, bool param)
{
    const double base = 36526; // 2000-01-01 as a day number
    // Day numbers with fractions become whole seconds: 36527.5 gives 1.5 × 86400 = 129600 seconds,
    // written as bytes C0 FA 01 00. The config time goes to offset 2 and the parameter time to
    // offset 6; a file that cannot be opened is left unchanged.
    const quint32 t = quint32(qint64(std::llround((clock - base) * 86400.0)));
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((t >> (8 * i)) & 0xFF);
    if (config && f.seek(2))
        f.write(bytes, 4);
    if (param && f.seek(6))
        f.write(bytes, 4);
}

} // namespace

void TFrmLP::ButParametrierenClick()
{
    TKomObj& kom = *KomObj;
    // Passing 0 refreshes the modem connection timer before the user's choices below.
    kom.RefreshModemVerbindungsTimer(0);
    if (!FuncTreeNodes.GetFirstNode())
        return;
    // Values edited on the basic-operation page are written into the blocks first; if BasicOpWrite
    // fails nothing is sent.
    if (TFrameRUVBasicOp* page = ShownBasicOp()) {
        if (!page->BasicOpWrite())
            return;
        ActiveFunctionDispParams();
    }
    // An attempt that does not reach the logger leaves nothing that changes
    // the next one: the header times and the restart choice as they were.
    const double configTimeBefore = ZeitLastConfig, paramTimeBefore = ZeitLastParam;
    const bool configChangedBefore = BrixConfigChanged;
    bool programmed = false;
    // Runs on every return from here on; unless the logger took the file, it puts back the header
    // times and the changed flag, and marks the local file stale if WriteConfigBin had written new
    // times into it.
    const auto undoAttempt = qScopeGuard([&] {
        if (programmed)
            return;
        if (ZeitLastConfig != configTimeBefore || ZeitLastParam != paramTimeBefore)
            BrixCnfBinFileIsOK = false; // the local file carries the attempt's times
        ZeitLastConfig = configTimeBefore;
        ZeitLastParam = paramTimeBefore;
        BrixConfigChanged = configChangedBefore;
    });
    if (!WriteConfigBin(false))
        return;
    QApplication::processEvents();

    // The limits are 128 kB (0x20000 bytes) for type 28 and 32 kB (0x8000) otherwise, checked on
    // the file WriteConfigBin just wrote.
    const qint64 limit = DeviceType28Flag ? 0x20000 : 0x8000;
    if (QFile(ConfigFilePath()).size() > limit) {
        MessageDlgLang(DeviceType28Flag ? QStringLiteral("Configuration is too big ( > 128kB )!")
                                        : QStringLiteral("Configuration is too big ( > 32kB )!"),
                       mtError, mbOK, 0);
        return;
    }

    // A changed configuration outside service mode needs Yes to go on. Otherwise the user picks:
    // No with a changed configuration sends it with FlagStartWithS set, Yes with an unchanged one
    // forces the full configuration write, and Cancel stops.
    kom.FlagStartWithS = false;
    if (BrixConfigChanged && !ServiceMode) {
        if (MessageDlgLang(LangText(5842) + QStringLiteral("\r\n") + LangText(5843), mtWarning,
                           mbYes | mbAbort, 0) != mrYes)
            return;
    } else {
        const QString prefix =
            ServiceMode && BrixConfigChanged ? QStringLiteral("SERVICE MODE !!!\r\n") : QString();
        const int answer = MessageDlgLang(prefix + LangText(5844), mtWarning, mbYes | mbNo | mbCancel, 0);
        if (answer != mrYes && answer != mrNo)
            return;
        if (BrixConfigChanged && answer == mrNo)
            kom.FlagStartWithS = true;
        else if (!BrixConfigChanged && answer == mrYes)
            BrixConfigChanged = true;
    }

    TSystemFunc* station = StationBlock(FuncTreeNodes);
    if (DeviceType28Flag && station && station->BedienCodeKX1k.trimmed().isEmpty()) {
        // With an empty operating code the warning is not shown on every attempt: the counter
        // counts down and the message appears when it reaches zero, after which it starts again at
        // 100.
        if (--EmptyPWReminder <= 0) {
            EmptyPWReminder = 100;
            MessageDlgLang(LangText(5713), mtWarning, mbOK, 0);
        }
    }

    DisableForm();
    auto stop = [this] { EnableForm(); };
    if (DeviceType28Flag) {
        // Not asked for: a clock read by an earlier attempt must not stamp this file.
        kom.KX1kDeviceDateTime = ZeitLastConfigAufLoggerZeit || ZeitLastParamAufLoggerZeit ? -9999999 : 0;
        kom.KX1kDeviceMsNr = "X";
    }
    if (DeviceType27Flag || DeviceType28Flag)
        kom.ZelDLSlotInfoString = "X";

    const QVariant identified = kom.DoBrixKommunikation(3, {}, false);
    // A non-text answer means the logger did not identify; stop() unlocks the form and the scope
    // guard restores the attempt's state.
    if (identified.typeId() != QMetaType::QByteArray)
        return stop();
    const QByteArray version = identified.toByteArray();

    if (FamilyMismatch(kom)) {
        // An empty device string gets the general message, any other mismatch names the selected
        // family and the logger's own string.
        MessageDlgLang(kom.DeviceString.isEmpty()
                           ? LangText(6401)
                           : LangTextSubst1(5870, Family()) + QStringLiteral(" (") +
                                 QString::fromLatin1(kom.DeviceString.trimmed()) + u')',
                       mtError, mbOK, 0);
        return stop();
    }
    const QString gate = VersionGateMessage(version);
    if (!gate.isEmpty()) {
        MessageDlgLang(gate, mtError, mbCancel, 0);
        return stop();
    }

    // The slot check runs for types 27 and 28 on a version starting with "V" or "X", for type 27
    // only from "1.10" on; for type 28 the tree is expanded with error marks so the faulty blocks
    // show.
    if ((DeviceType27Flag || DeviceType28Flag) && (version.startsWith('V') || version.startsWith('X')) &&
        (!DeviceType27Flag || version.mid(1, 5) >= "1.10")) {
        QByteArray report = CheckSlotAssignment();
        if (!report.isEmpty()) {
            if (DeviceType28Flag) {
                if (!FuncTreeImagesOn)
                    ShowCheckErrorMarks(true);
                FuncTreeNodes.FullExpand();
                report += "\r\n" + LangText(6923).toLocal8Bit();
            }
            kom.ZelDLSlotInfoString.clear();
            MessageDlgLang(QString::fromLocal8Bit(report), mtError, mbOK, 0);
            return stop();
        }
    }
    // The slot info is cleared on every path past the check so the next attempt starts from its
    // marker again.
    kom.ZelDLSlotInfoString.clear();

    // Only a ten-character station number from the logger is compared; proceeding despite a
    // difference makes both header times take the logger's clock below.
    if (DeviceType28Flag && station && kom.KX1kDeviceMsNr.size() == 10 && kom.KX1kDeviceMsNr != station->Nr) {
        const QString configured = QString::fromLatin1(station->Nr),
                      logger = QString::fromLatin1(kom.KX1kDeviceMsNr);
        const QString text =
            LanguageOffset == 0
                ? QStringLiteral(
                      "Die konfigurierte Messstellennummer (%1) ist ungleich zur Korvo Messstellennummer "
                      "(%2)!\r\nMöchten Sie trotzdem fortfahren?")
                : QStringLiteral(
                      "The configured Station number (%1) is different to the Korvo Station number "
                      "(%2)!\r\nDo you want to proceed anyhow?");
        kom.KX1kDeviceMsNr.clear();
        if (MessageDlgLang(text.arg(configured, logger), mtWarning, mbYes | mbCancel, 0) != mrYes)
            return stop();
        ZeitLastConfigAufLoggerZeit = ZeitLastParamAufLoggerZeit = true;
    }
    kom.KX1kDeviceMsNr.clear();

    // The header is stamped with the logger's clock only when a stamp was asked for and the
    // identify call delivered a real clock instead of 0 or the marker; afterwards the clock and
    // the request are reset.
    if (DeviceType28Flag && (ZeitLastConfigAufLoggerZeit || ZeitLastParamAufLoggerZeit) &&
        kom.KX1kDeviceDateTime != 0 && kom.KX1kDeviceDateTime != -9999999) {
        StampHeader(ConfigFilePath(), kom.KX1kDeviceDateTime, ZeitLastConfigAufLoggerZeit,
                    ZeitLastParamAufLoggerZeit);
        kom.KX1kDeviceDateTime = 0;
        ZeitLastConfigAufLoggerZeit = ZeitLastParamAufLoggerZeit = false;
    }

    // The end button stays disabled during the write, so it cannot end the session midway.
    ButBedienEnde->setEnabled(false);
    // A version answer of "FALSE" skips writing altogether; the form is still unlocked below.
    if (version.toUpper() != "FALSE") {
        bool write = true;
        const QByteArray loggerVersion = VersionOf(version);
        // Any difference reported by CompareFirmwareVersion, in either direction, asks the user to
        // confirm; a version tagged with the family tag is not compared.
        const int cmp = loggerVersion.isEmpty() || version.contains(FamilyVersionTag())
                            ? 0
                            : CompareFirmwareVersion(QString::fromLatin1(loggerVersion));
        if (cmp != 0) {
            const QString lv = QString::fromLatin1(loggerVersion),
                          pv = QString::fromLatin1(ProgramVersionText);
            const QString text = cmp > 0 ? LangTextSubst2(6110, lv, pv) + QStringLiteral("\r\n") +
                                               LangText(6113) + QStringLiteral("\r\n") + LangText(6112)
                                         : LangTextSubst2(6114, lv, pv) + QStringLiteral("\r\n") +
                                               LangText(6115) + QStringLiteral("\r\n") + LangText(6116);
            write = MessageDlgLang(text, mtWarning, mbOK | mbCancel, 0) == mrOk;
        }
        if (write) {
            if (TFrameRUVBasicOp* page = ShownBasicOp())
                page->LevelSetText.clear();
            // The full configuration is sent when it changed, otherwise only the parameters.
            bool ok = kom.DoBrixKommunikation(BrixConfigChanged ? 5 : 6, {}, false).toBool();
            if (ok) {
                // The level setting after the write changed the scaling: send the parameters once more.
                TFrameRUVBasicOp* page = ShownBasicOp();
                bool levelSet = false;
                // With the 0271 subtype and "RUVPROG2" left on the page, the blocks are written
                // into the file once more and the parameters sent again; the result of that second
                // send decides success.
                if (Subtype0271Flag && page && page->SDIWertAenderungStr == "RUVPROG2") {
                    BrixCnfBinFileIsOK = false; // the file no longer matches the blocks
                    ok = false;
                    if (WriteConfigBin(true)) {
                        page->SDIWertAenderungStr.clear();
                        ok = kom.DoBrixKommunikation(6, {}, false).toBool();
                        levelSet = ok && !page->LevelSetText.isEmpty();
                    }
                }
                // On the basic-operation page nothing else shows that the
                // logger has the configuration (and the new level).
                if (ok && page)
                    MessageDlgLang(LangText(8160) + (levelSet ? QStringLiteral("\r\n") +
                                                                    LangTextSubst1(6679, page->LevelSetText)
                                                              : QString()),
                                   mtInformation, mbOK, 0);
            }
            // Success lets the scope guard keep the new times, shows them and clears both change
            // flags.
            if (ok) {
                programmed = true;
                ShowProgrammedTimes();
                BrixConfigChanged = false;
                BrixParamsChanged = false;
                // For type 27 on the first connection type, the window's baud rate follows the one
                // just written to the port block, so the next connection uses it.
                if (DeviceType27Flag && !DeviceType28Flag && CmbBoxPCKomTyp->currentIndex() == 0)
                    if (TTreeNode* node = SuchNodeTyp(2, 1))
                        if (auto* port = dynamic_cast<TSysKomPort*>(node->Data()))
                            if (port->SysBaudrate != CmbBoxPCBaudrate->currentIndex())
                                CmbBoxPCBaudrate->setCurrentIndex(port->SysBaudrate);
            } else {
                MessageDlgLang(LangText(5853), mtError, mbOK, 0);
            }
        }
    }
    ButBedienEnde->setEnabled(true);
    EnableForm();
    // The page's print choice is reset and its read button enabled, whether or not the write
    // succeeded.
    if (TFrameRUVBasicOp* page = ShownBasicOp()) {
        page->ChkBoxWertNeuDruck->setChecked(false);
        page->ButReadMom->setEnabled(true);
    }
}

void TFrmLP::ShowProgrammedTimes()
{
    // The logger holds the local file as it was sent, stamps included.
    QByteArray file;
    ConfigBinHeader header;
    // The times shown come from the header of the file just sent, so a stamp from the logger's
    // clock is what appears; if the header cannot be read the previous values stay.
    if (ReadFileWhole(ConfigFilePath(), file) && ConfigBinReadHeader(file, &header)) {
        ZeitLastConfig = header.ZeitLastConfig;
        ZeitLastParam = header.ZeitLastParam;
    }
    // The station page is redrawn only if it is the one being shown.
    if (TSystemFunc* station = StationBlock(FuncTreeNodes); station && CurrentFuncObj == station)
        ActiveFunctionDispParams();
    if (TFrameRUVBasicOp* page = ShownBasicOp(); page && page->LblLastKonfigDT && page->LblLastParamDT) {
        page->LblLastKonfigDT->setText(ConfigBinTimeText(ZeitLastConfig));
        page->LblLastParamDT->setText(ConfigBinTimeText(ZeitLastParam));
    }
}

void TFrmLPBase::KomConnectionTypeClick()
{
    CmbBoxPCKomTypClick();
}
