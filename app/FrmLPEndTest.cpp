// The production end test, run unattended when its trigger file lies in the
// program folder, the three logger commands that only hand an operation
// number to the communication object, and the start of the IP wizard.
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "config/StationServices.h"
#include "config/WizardIPCom.h"

#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/FileVersionInfo.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeView>

namespace {

const QByteArray CRLF = "\r\n";

// The next line of the trigger file without its line end; a null array at the end.
QByteArray nextLine(QFile& f)
{
    // At the end of the file this returns a null array, which trims to empty, so the caller's
    // template loop stops there just as it stops on a blank line in the middle of the file.
    if (f.atEnd())
        return {};
    QByteArray line = f.readLine();
    // Each trailing CR and LF is cut, so files with either line ending give the same text.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The four characters from the first ".", upper-cased.
QByteArray extensionOf(const QByteArray& name)
{
    // Only the first dot counts and at most four characters are taken. "conf.bin" gives ".BIN",
    // "conf.binx" also gives ".BIN", and "a.b.bin" gives ".B.B". A name without a dot gives an
    // empty array.
    const qsizetype dot = name.indexOf('.');
    return dot < 0 ? QByteArray() : name.mid(dot, 4).toUpper();
}

qsizetype lineCount(const QByteArray& list)
{
    return SplitTextLines(list).size();
}

} // namespace

QByteArray TFrmLP::getProgVersion()
{
    return ProgramVersionText;
}

void TFrmLP::MnuZeitGetSetClick()
{
    RunLockedOperation(1);
}

void TFrmLP::MnuIPAddressGetClick()
{
    RunLockedOperation(26);
}

void TFrmLP::MnuJUV1200OperationClick()
{
    RunLockedOperation(25);
}

// One wizard window at most: an open one comes forward on whatever path it
// is, else a new one starts on the given path.
static void openWizard(QWidget* owner, void (TWizardIPComWindow::*startPath)())
{
    // Only direct children of the owner are searched, so a wizard parented elsewhere is not found
    // here.
    if (TWizardIPComWindow* open =
            owner->findChild<TWizardIPComWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    // With no factory set, the click does nothing and no window opens.
    if (!CreateFrmWizardIPCom)
        return;
    TWizardIPComWindow* wizard = CreateFrmWizardIPCom(owner);
    (wizard->*startPath)();
}

void TFrmLP::MnuWizardIPConnectionDeviceClick()
{
    restartIdleCountdown();
    // With an empty tree, a new configuration is started instead of the limit checks, and the
    // wizard opens on it. Otherwise a second connection name or an eighth device name stops the
    // click before any window opens.
    if (!FuncTreeNodes.GetFirstNode()) {
        MnuNeueKonfigClick();
    } else {
        if (lineCount(IPConnectionNames) >= 2) {
            ShowIPLimitReached(2, 6805);
            return;
        }
        if (lineCount(IPDeviceNames) >= 8) {
            ShowIPLimitReached(8, 6803);
            return;
        }
        // The wizard starts from the first tree node.
        FuncTreeNodes.SetSelected(FuncTreeNodes.GetFirstNode());
    }
    openWizard(this, &TWizardIPComWindow::InitWizardConnectionDevice);
}

void TFrmLP::MnuWizardIPTransmissionServerClick()
{
    restartIdleCountdown();
    // At least one connection name must exist. This check comes before the empty-tree case, so a
    // new configuration is also refused here.
    if (lineCount(IPConnectionNames) == 0) {
        MessageDlgLang(LangText(7101), mtError, mbOK, 0);
        return;
    }
    if (!FuncTreeNodes.GetFirstNode()) {
        MnuNeueKonfigClick();
    } else {
        if (lineCount(IPTransmissionNames) >= 8) {
            ShowIPLimitReached(8, 6809);
            return;
        }
        if (lineCount(IPServerNames) >= 8) {
            ShowIPLimitReached(8, 6807);
            return;
        }
        FuncTreeNodes.SetSelected(FuncTreeNodes.GetFirstNode());
    }
    openWizard(this, &TWizardIPComWindow::InitWizardTransmissionServer);
}

void TFrmLP::connectLoggerCommands()
{
    // Action object names paired with their handlers. A name that Ctl does not find on the form is
    // skipped, and that item stays without a handler.
    const std::pair<const char*, void (TFrmLP::*)()> items[] = {
        {"MnuZeitGetSet", &TFrmLP::MnuZeitGetSetClick},
        {"MnuIPAddressGet", &TFrmLP::MnuIPAddressGetClick},
        {"MnuJUV1200Operation", &TFrmLP::MnuJUV1200OperationClick},
        {"MnuWizardIPConnectionDevice", &TFrmLP::MnuWizardIPConnectionDeviceClick},
        {"MnuWizardIPTransmissionServer", &TFrmLP::MnuWizardIPTransmissionServerClick},
    };
    for (const auto& [name, click] : items)
        if (auto* item = Ctl<QAction>(name))
            connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
}

void TFrmLP::RunProductionEndTest()
{
    // The trigger file is looked up in the program folder regardless of letter case. Without it,
    // or if it cannot be opened, the window is not shown and no result file is written.
    const QString trigger = FindFileNoCase(ProgDir, QStringLiteral("EndtestKonfig.txt"));
    if (trigger.isEmpty())
        return;
    QFile f(trigger);
    if (!f.open(QIODevice::ReadOnly))
        return;
    show();
    // ShowCheckErrorMarks is called with false before the run.
    ShowCheckErrorMarks(false);

    QString error;
    QByteArray line = nextLine(f);
    // The model is the text of the first line up to its first blank. For example, "KX1000 rev"
    // gives "KX1000". A line without any blank, such as "KX1000" alone, ends with the device-type
    // error. Matching is by prefix, so "RA500X" also selects MnuRA500Click.
    const qsizetype blank = line.indexOf(' ');
    const QByteArray model = blank < 0 ? QByteArray() : line.left(blank + 1).trimmed();
    if (blank >= 0 && model.startsWith("KX1000"))
        MnuKX1000Click();
    else if (blank >= 0 && model.startsWith("RA500"))
        MnuRA500Click();
    else
        error = QStringLiteral("Kein Gerätetyp eingetragen");

    if (error.isEmpty()) {
        // The second line is either a .BIN file name to load, or anything else, including an empty
        // line, which starts a new configuration.
        const QByteArray name = nextLine(f).trimmed();
        if (extensionOf(name) == ".BIN") {
            const QString source = FindFileNoCase(ProgDir, FromAnsi(name));
            if (!source.isEmpty()) {
                // The old configuration and its local file go first, so a failed copy cannot leave
                // an earlier file for the family check to read.
                ClearConfiguration(false);
                const QString local = DataDir + QString::fromLatin1(ConfigBinFileName());
                DeleteFileForced(local);
                // Copy, family from the header, and full read run in this order. The first failure
                // sets its message and skips the rest.
                if (!CopyFileWhole(source, local))
                    error = QStringLiteral(
                        "Datei enthält keine Daten oder Format konnte nicht interpretiert werden");
                else if (!DetectFamilyFromConfigFile())
                    error = QStringLiteral("Unbekannter Gerätetyp");
                else if (!ReadConfigBin())
                    error = QStringLiteral(
                        "Datei enthält keine Daten oder Format konnte nicht interpretiert werden");
            } else {
                error = QStringLiteral("Konfig-File nicht gefunden (") + FromAnsi(name) + u')';
            }
        } else {
            MnuNeueKonfigClick();
        }
    }

    if (error.isEmpty()) {
        RefreshTemplateList();
        // The remaining lines name templates, up to the first empty line or the end of the file.
        for (QByteArray name = nextLine(f).trimmed(); !name.isEmpty(); name = nextLine(f).trimmed()) {
            // "Temp1" becomes "Temp1.XML"; "Temp1.xml" stays as it is.
            if (extensionOf(name) != ".XML")
                name += ".XML";
            // The list entry is the name before the first ".XML" in any case, so "Temp1.xml" looks
            // up "Temp1". MatchFixedString compares without regard to case.
            const QString entry = FromAnsi(name.left(name.toUpper().indexOf(".XML")));
            const auto found = ListBoxTemplate->findItems(entry, Qt::MatchFixedString);
            // The current last node becomes the drop target, so templates are appended in file
            // order.
            TTreeNode* last =
                FuncTreeNodes.Count() > 0 ? FuncTreeNodes.Item(FuncTreeNodes.Count() - 1) : nullptr;
            // The name must be both in the template list and present as a file in the template
            // folder.
            if (!found.isEmpty() && !FindFileNoCase(TemplateFolder(), FromAnsi(name)).isEmpty()) {
                ListBoxTemplate->setCurrentItem(found.first());
                if (ListBoxTemplateStartDrag()) {
                    FuncTreeDropTarget = last;
                    FuncTreeDragDrop(FuncTree, ListBoxTemplate);
                    continue;
                }
            }
            // Missing templates do not stop the loop. Each one adds its own line, so all of them
            // are reported together.
            error += QStringLiteral("\r\nTemplate nicht gefunden (") + FromAnsi(name) + u')';
        }
    }
    f.close();

    QString result;
    if (!error.isEmpty()) {
        // Any error means no BIN file is written and the text goes to the result file.
        result = error + QStringLiteral("\r\nKeine BIN-Datei erzeugt");
    } else {
        const QString target = ProgDir + QStringLiteral("EndTestKonfig.BIN");
        // The old file goes first, so a failed copy leaves none behind.
        if (WriteConfigBin(true) && (DeleteFileForced(target), true) &&
            CopyFileWhole(DataDir + QString::fromLatin1(ConfigBinFileName()), target))
            result = QStringLiteral("OK");
        else
            result = QStringLiteral("Fehler beim Erzeugen der BIN-Datei aufgetreten");
    }
    // QSaveFile replaces the result file only when every byte was written and commit is reached.
    // Otherwise the previous file stays untouched.
    QSaveFile out(PathNoCase(ProgDir, QStringLiteral("EndtestErgebnis.txt")));
    const QByteArray text = ToAnsi(result) + CRLF;
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size())
        out.commit();
    // Only a full success closes the window. Any other result stays on screen as a message.
    if (result == QLatin1String("OK"))
        close();
    else
        DialogService().ShowMessage(result);
}
