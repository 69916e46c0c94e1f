// Moving the local configuration file in and out of the program: Load and
// Save through the configuration database, Import from any file, and the
// exports to a file, a USB flash drive and the communication manager.
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "app/ProgramStart.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/SystemFunc.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QListWidget>
#include <QTabWidget>

namespace {

// The device family's name, placed at the start of the import and export dialog captions.
QString FamilyName()
{
    return QString::fromLatin1(DeviceFamilyName(false));
}

// Removes every '&', for example "&Import" becomes "Import", so Qt's accelerator marks in menu
// texts do not appear in dialog titles.
QString WithoutAmpersand(QString text)
{
    return text.remove(u'&');
}

} // namespace

// The same path that ReadConfigBin and WriteConfigBin use: DataDir followed by
// ConfigBinFileName().
QString TFrmLP::localConfigFile()
{
    return DataDir + QString::fromLatin1(ConfigBinFileName());
}

// Refreshes the communication object's timer with 0. Nothing happens when there is no
// communication object.
void TFrmLP::restartIdleCountdown()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

// ---- Load and Save ----

int TFrmLP::configFileRefusal(const QByteArray& bytes, bool familyRequired)
{
    // Returns 0 when the bytes are acceptable, otherwise a LangText number: 6401 when the family
    // cannot be found in the file and is required, and 429 when the bytes do not read into a tree.
    // The file's flags take precedence in order 28, 27, then 25; for example, a file with both t27
    // and t28 counts as 28. An unknown family that is not required falls back to the current
    // device type.
    TFamilyFlags family;
    uint16_t deviceType = ConfigBinFamily::current().deviceType;
    if (FamilyOfConfigFile(bytes, family))
        deviceType = family.t28 ? 28 : (family.t27 ? 27 : 25);
    else if (familyRequired)
        return 6401;
    return ConfigBinReadsIntoTree(bytes, deviceType) ? 0 : 429;
}

// existed is false when the local file is missing or unreadable. In that case restoreLocalFile
// deletes the file instead of rewriting it.
TFrmLP::TKeptLocalFile TFrmLP::keepLocalFile()
{
    TKeptLocalFile kept;
    kept.existed = ReadFileWhole(localConfigFile(), kept.bytes);
    return kept;
}

void TFrmLP::restoreLocalFile(const TKeptLocalFile& kept)
{
    if (kept.existed)
        WriteFileWhole(localConfigFile(), kept.bytes);
    else
        DeleteFileForced(localConfigFile());
}

// Unsaved changes ask for confirmation first; any answer but Yes leaves everything as it was.
void TFrmLP::ButLadenClick()
{
    restartIdleCountdown();
    if ((BrixConfigChanged || BrixParamsChanged) &&
        MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes) {
        FocusFuncTree();
        return;
    }
    const TKeptLocalFile kept = keepLocalFile();
    // The local file is deleted before the database dialog runs, so a file found afterwards can
    // only be the record the dialog wrote.
    DeleteFileForced(localConfigFile());
    {
        // The dialog is scoped, so it is destroyed before the file it wrote is read.
        std::unique_ptr<TFrmKonfigDB> db(CreateFrmKonfigDB(this));
        db->exec();
    }
    // The chosen record replaces the tree only when it reads; otherwise the
    // tree and the local file stay as they were.
    QByteArray chosen;
    // No file means the dialog was left without a choice; the earlier local file is then put back.
    if (ReadFileWhole(localConfigFile(), chosen)) {
        if (const int refusal = configFileRefusal(chosen, true)) {
            MessageDlgLang(LangText(refusal), mtError, mbOK, 0);
        } else {
            loadLocalConfigFile(false);
            FocusFuncTree();
            return;
        }
    }
    restoreLocalFile(kept);
    FocusFuncTree();
}

// Does nothing when the tree is empty. The basic-operation page is committed first so its edits
// reach the written file.
void TFrmLP::ButSpeichernClick()
{
    if (!FuncTreeNodes.GetFirstNode())
        return;
    commitBasicOpPage();
    if (WriteConfigBin(false)) {
        const TSystemFunc* station = stationBlock();
        // The station's number and name go to the database, or empty values when the root node is
        // not a system block. The change flags are cleared only after a successful write.
        StoreKonfigInDB(station ? station->Nr : QByteArray(), station ? station->Name : QByteArray());
        BrixConfigChanged = false;
        BrixParamsChanged = false;
    }
    FocusFuncTree();
}

// ---- Import ----

void TFrmLP::MnuImportKonfigClick(QObject* sender)
{
    QString source;
    // Without a sender, a preset ImportFileName is imported directly with no dialog. Otherwise the
    // user picks a file, cancelling stops the import, and the chosen folder becomes the next
    // dialog's start.
    if (!sender && !ImportFileName.isEmpty()) {
        source = ImportFileName;
    } else {
        restartIdleCountdown();
        source = DialogService().OpenFileName(
            FamilyName() + QStringLiteral("  -  ") + LangText(126) + u' ' + WithoutAmpersand(LangText(179)),
            ImExportDialogPath, QStringLiteral("*.BIN (*.BIN *.bin);;*.* (*)"));
        if (source.isEmpty())
            return;
        ImExportDialogPath = QFileInfo(source).absolutePath();
    }
    ImportConfigFile(source, false);
}

// Steps in order: read the source, check it, copy it over the local file, then rebuild the tree
// from that file. A failure at any step before the copy leaves the tree and the local file
// untouched.
bool TFrmLP::ImportConfigFile(const QString& source, bool countsAsSaved)
{
    QByteArray bytes;
    if (!ReadFileWhole(source, bytes)) {
        MessageDlgLang(QStringLiteral("Can't import! File name unreadable!"), mtError, mbCancel, 0);
        return false;
    }
    // A file that does not read leaves the tree and the local file as they were.
    if (const int refusal = configFileRefusal(bytes, true)) {
        MessageDlgLang(LangText(refusal), mtError, mbOK, 0);
        FocusFuncTree();
        return false;
    }
    // When the copy fails, the message shows the local path in native separators, and the tree is
    // not reloaded.
    if (!WriteFileWhole(localConfigFile(), bytes)) {
        MessageDlgLang(LangTextSubst1(5331, QDir::toNativeSeparators(localConfigFile())), mtError, mbOK, 0);
        return false;
    }
    loadLocalConfigFile(countsAsSaved);
    FocusFuncTree();
    return true;
}

// The tool pages and programming/saving stay off while the tree is cleared and rebuilt.
void TFrmLP::loadLocalConfigFile(bool countsAsSaved)
{
    PageControlFunctions->hide();
    PageControlFunctions->setEnabled(false);
    SetProgramSaveEnabled(false);
    ClearConfiguration(true);
    // ReadConfigBin runs only when the family was found. The two messages use the same numbers as
    // configFileRefusal.
    const bool known = DetectFamilyFromConfigFile();
    const bool read = known && ReadConfigBin();
    if (!known)
        MessageDlgLang(LangText(6401), mtError, mbOK, 0);
    else if (!read)
        MessageDlgLang(LangText(429), mtError, mbOK, 0);
    else if (AdvancedOp == 0 && FrameRUVBasicOp)
        FrameRUVBasicOp->BasicOpRead();
    // Tool pages are shown again on every outcome, but programming and saving are enabled only
    // after a complete read.
    ShowToolPagesAfterLoad();
    // A tree that did not read whole is nothing to program or save.
    SetProgramSaveEnabled(read);
    // The change flags are cleared when countsAsSaved is true and set otherwise.
    BrixCnfBinFileIsOK = false;
    BrixConfigChanged = !countsAsSaved;
    BrixParamsChanged = !countsAsSaved;
}

// ---- Exports ----

void TFrmLP::commitBasicOpPage()
{
    // Only in basic operation: the page's values are written back into the tree, then the active
    // function's parameters are displayed.
    if (AdvancedOp == 0 && FrameRUVBasicOp) {
        FrameRUVBasicOp->BasicOpWrite();
        ActiveFunctionDispParams();
    }
}

// Returns null when the tree is empty or its root is not a TSystemFunc; callers then use empty
// numbers and names.
TSystemFunc* TFrmLP::stationBlock()
{
    TTreeNode* root = FuncTreeNodes.GetFirstNode();
    return root ? dynamic_cast<TSystemFunc*>(root->Data()) : nullptr;
}

// Every export copies the freshly written local file, so a failed write stops all three targets.
// The sender decides the target: the USB entry, the TPX0 entry, or otherwise a plain file.
void TFrmLP::MnuExportKonfigClick(QObject* sender)
{
    restartIdleCountdown();
    if (!FuncTreeNodes.GetFirstNode())
        return;
    commitBasicOpPage();
    if (!WriteConfigBin(false))
        return;
    if (sender == Control("MnuExportUSBdrive"))
        exportToUsbDrive();
    else if (sender == Control("MnuExportKonfigTPX0"))
        exportToCommunicationManager();
    else
        exportToFile();
    FocusFuncTree();
}

// The change flags are cleared only after a successful copy; an exported configuration counts as
// saved.
bool TFrmLP::copyLocalConfigTo(const QString& target)
{
    if (!CopyFileWhole(localConfigFile(), target)) {
        MessageDlgLang(LangTextSubst1(5331, QDir::toNativeSeparators(target)), mtError, mbOK, 0);
        return false;
    }
    BrixConfigChanged = false;
    BrixParamsChanged = false;
    return true;
}

void TFrmLP::exportToUsbDrive()
{
    // VolumesOverride, when set, replaces the mounted volumes as the source of the list.
    const TVolumeList volumes = VolumesOverride ? *VolumesOverride : MountedVolumes();
    QStringList lines, roots;
    for (const TVolumeInfo& v : volumes) {
        // A labelled root gives "root [label] fs"; an unlabelled root gives "root[label] fs",
        // using the label the volume query returns. FAT volumes also get "     (FAT)".
        QString line = v.Label.isEmpty() ? v.Root : v.Root + QStringLiteral(" [") + v.Label + u']';
        QString label, fs;
        const bool fat = IsFATVolume(v.Root, label, volumes);
        GetVolumeInfo(v.Root, label, fs, volumes);
        if (line.contains(u'['))
            line += u' ' + fs;
        else
            line += u'[' + label + QStringLiteral("] ") + fs;
        if (fat)
            line += QStringLiteral("     (FAT)");
        lines.append(line);
        roots.append(v.Root);
    }

    QString root;
    // The picker repeats until a FAT entry is chosen; cancelling or an out-of-range choice leaves
    // the export. Selection is 1-based, and the last entry starts selected.
    for (;;) {
        TFrmMultiSelector pick(this);
        pick.setWindowTitle(WithoutAmpersand(Ctl<QAction>("MnuExportUSBdrive")->text()));
        pick.SetItemsText(lines.join(u'\n'));
        QFont bold = pick.ListBoxMultiSelector->font();
        bold.setBold(true);
        pick.ListBoxMultiSelector->setFont(bold);
        if (!lines.isEmpty())
            pick.ListBoxMultiSelector->setCurrentRow(int(lines.size()) - 1);
        if (pick.exec() != QDialog::Accepted || pick.Selection < 1 || pick.Selection > lines.size())
            return;
        if (lines[pick.Selection - 1].contains(QStringLiteral("(FAT)"))) {
            root = roots[pick.Selection - 1];
            break;
        }
        MessageDlgLang(QStringLiteral("Only drives with FAT file system can be used!"), mtError, mbOK, 0);
    }

    // The folder tree is offered for creation only when the config folder is missing. If the user
    // declines or creation fails, the isDir check below reports error 5331.
    const QDir drive(root);
    const QString folder = drive.filePath(QStringLiteral("ZAV/config-files"));
    if (!QFileInfo(folder).isDir() &&
        MessageDlgLang(
            QStringLiteral("The needed directory structure doesn't exist.\r\nDo you want to create?"),
            mtConfirmation, mbYes | mbCancel, 0) == mrYes)
        for (const char* sub : {"ZAV/data-files", "ZAV/firmware-files", "ZAV/log-files", "ZAV/config-files"})
            drive.mkpath(QString::fromLatin1(sub));
    const TSystemFunc* station = stationBlock();
    // The name is the Windows-safe station number, an underscore, a 14-digit time stamp from
    // ExportClock, then ".BIN".
    const QString file = folder + u'/' +
                         QString::fromLatin1(station ? MakeWindowsName(station->Nr) : QByteArray()) + u'_' +
                         ExportClock().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".BIN");
    if (!QFileInfo(folder).isDir()) {
        MessageDlgLang(LangTextSubst1(5331, file), mtError, mbOK, 0);
        return;
    }
    // When the file already exists, any answer but Yes cancels the export.
    if (QFileInfo::exists(file) && MessageDlgLang(file + QStringLiteral("\r\n") + LangText(430),
                                                  mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    if (copyLocalConfigTo(file))
        MessageDlgLang(LangTextSubst1(6679, file), mtInformation, mbOK, 0);
}

void TFrmLP::exportToCommunicationManager()
{
    // Yes marks the configuration as changed and uses the prefix "CFGC ", No uses "CFGP ", and any
    // other answer leaves. In service mode, answering No to the second question turns "CFGC " into
    // "CFGS ".
    const int reset = MessageDlgLang(LangText(5844), mtWarning, mbYes | mbNo | mbCancel, 0);
    if (reset != mrYes && reset != mrNo)
        return;
    BrixConfigChanged = reset == mrYes;
    QString prefix = QStringLiteral("CFGP ");
    if (BrixConfigChanged) {
        prefix = QStringLiteral("CFGC ");
        if (ServiceMode && MessageDlgLang(QStringLiteral("SERVICE MODE !!!   ") + LangText(5842) +
                                              QStringLiteral("\r\n") + LangText(5844),
                                          mtWarning, mbYes | mbNo, 0) == mrNo)
            prefix = QStringLiteral("CFGS ");
    }
    const TSystemFunc* station = stationBlock();
    // The proposed name is the prefix, the station number, a space, the Windows-safe station name,
    // then ".BIN".
    const QString proposed = prefix + QString::fromLatin1(station ? station->Nr : QByteArray()) + u' ' +
                             QString::fromLatin1(station ? MakeWindowsName(station->Name) : QByteArray()) +
                             QStringLiteral(".BIN");
    const QString caption = FamilyName() + QStringLiteral("  -  ") + LangText(126) + u' ' + LangText(180) +
                            QStringLiteral(" ZAV Communication Manager");
    QString folder = ImExportTPX0DialogPath;
    // The user may change the folder but not the name. A changed name reopens the dialog in the
    // last folder chosen, and that folder is stored only once the proposed name is kept.
    for (;;) {
        const QString chosen = DialogService().SaveFileName(caption, QDir(folder).filePath(proposed),
                                                            QStringLiteral("CFG*.BIN (CFG*.BIN)"));
        if (chosen.isEmpty())
            return;
        const QFileInfo info(chosen);
        folder = info.absolutePath();
        if (info.fileName() == proposed) {
            ImExportTPX0DialogPath = folder;
            copyLocalConfigTo(chosen);
            return;
        }
        MessageDlgLang(QStringLiteral("The filename is not allowed to change!"), mtInformation, mbOK, 0);
    }
}

void TFrmLP::exportToFile()
{
    const TSystemFunc* station = stationBlock();
    // By default the file is proposed in the last export folder, named from the family, the
    // station number and name, and a time stamp. When a file was imported, or was named on the
    // command line, its full path replaces that default.
    QString start =
        QDir(ImExportDialogPath)
            .filePath(QString::fromLatin1(DeviceFamilyName(true)) + u' ' +
                      QString::fromLatin1(station ? station->Nr : QByteArray()) + u' ' +
                      QString::fromLatin1(station ? MakeWindowsName(station->Name) : QByteArray()) + u' ' +
                      ExportClock().toString(QStringLiteral("yyyyMMdd hhmmss")) + QStringLiteral(".BIN"));
    // A configuration opened from the command line is proposed back to its own file.
    const QString imported =
        !ImportFileName.isEmpty() ? ImportFileName : ParseCommandLine(ProgramArguments).ImportFileName;
    if (!imported.isEmpty())
        start = QFileInfo(imported).absoluteFilePath();
    const QString target = DialogService().SaveFileName(FamilyName() + QStringLiteral("  -  ") +
                                                            LangText(126) + u' ' + LangText(180),
                                                        start, QStringLiteral("*.BIN (*.BIN *.bin)"));
    if (target.isEmpty())
        return;
    // The folder is remembered before copying, so it stays even when the copy fails.
    ImExportDialogPath = QFileInfo(target).absolutePath();
    copyLocalConfigTo(target);
}
