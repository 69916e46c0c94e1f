// Start of the sensor tool for the logger the PC is connected to. The tool
// gets the family, COM number, baud rate and SDI-12 terminal letter as four
// arguments; nothing comes back.
#include "app/FrmLP.h"

#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/FuncObj.h"
#include "config/KanalFunc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

namespace {

// Finds the newest executable of the sensor tool and checks the PC link chosen on the form. It
// then works out a family code, COM number, baud rate and SDI-12 terminal letter, and hands these
// to StartProgram as four arguments. MnuSentrelClick disables the form first, and every exit path
// runs its stop lambda, so the form is enabled again whether the tool starts, a check fails or the
// user cancels. When neither device-type flag is set, the letter comes from the SDI-12 recorder
// blocks in the function tree. FindNewestProgram and BaudOfItem supply the path and the rate.
constexpr int TypSDIRecorder = 99;
constexpr int TypKanal = 16;
constexpr int KomItemRS232 = 0;
constexpr int KomItemUSB = 4;

void SentrelError(const QString& text)
{
    MessageDlgLang(text, mtError, mbCancel, 0);
}

// Maps a baud combo index to a rate. A result of 0 means none was chosen or the index is off the
// table. The two flagged families start at 2400 and the other family at 1200, so index 3 gives
// 9600 for a flagged family and 4800 otherwise.
int BaudOfItem(int item)
{
    static const int newer[] = {0, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    static const int brixomat[] = {0, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    if (DeviceType27Flag || DeviceType28Flag)
        return item >= 0 && item < int(std::size(newer)) ? newer[item] : 0;
    return item >= 0 && item < int(std::size(brixomat)) ? brixomat[item] : 0;
}

// Gives the parent of a folder with a trailing slash, ready for a subfolder name to be appended.
// It is empty when cdUp fails, and the caller then skips that folder.
QString ParentFolder(const QString& folder)
{
    QDir dir(folder);
    return dir.cdUp() ? dir.absolutePath() + u'/' : QString();
}

} // namespace

// Among executable files whose name contains the wanted name, compared without regard to case,
// picks the one modified last. Entries come sorted by name, so of two with equal times the one
// first by name wins. An empty or missing folder gives an empty path, which callers read as not
// found.
QString TFrmLP::FindNewestProgram(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    QString result;
    QDateTime newest;
    const QString wanted = name.toUpper();
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Executable, QDir::Name)) {
        if (!entry.isFile() || !entry.isExecutable() || !entry.fileName().toUpper().contains(wanted))
            continue;
        // An equal time keeps the earlier find.
        if (result.isEmpty() || entry.lastModified() > newest) {
            result = entry.absoluteFilePath();
            newest = entry.lastModified();
        }
    }
    return result;
}

void TFrmLP::MnuSentrelClick()
{
    DisableForm();
    ButBedienEnde->setEnabled(false);
    // Undoes the disabling above; every return after this point calls it.
    auto stop = [this] {
        ButBedienEnde->setEnabled(true);
        EnableForm();
    };

    // The program folder, the running executable's folder, then the sibling
    // folder "Sentrel" of each.
    QStringList folders{ProgDir};
    // The executable folder is added only when it is a different folder, so no folder is scanned
    // twice.
    if (!ExecutableFolder.isEmpty() && QDir(ExecutableFolder) != QDir(ProgDir))
        folders.append(ExecutableFolder);
    QString program;
    // The first folder that yields a match wins; later folders are looked at only while nothing
    // has been found.
    for (const QString& f : folders)
        if (program.isEmpty())
            program = FindNewestProgram(f, QStringLiteral("Sentrel"));
    for (const QString& f : folders)
        if (const QString parent = ParentFolder(f); program.isEmpty() && !parent.isEmpty())
            program = FindNewestProgram(parent + QStringLiteral("Sentrel/"), QStringLiteral("Sentrel"));
    if (program.isEmpty()) {
        SentrelError(QStringLiteral("Program 'Sentrel' not found!"));
        stop();
        return;
    }

    const bool korvo = DeviceType28Flag;
    // Index 0 of the link combo is RS232 and index 4 is USB. The device-type-28 family accepts
    // both, and every other family accepts only RS232.
    const int komTyp = CmbBoxPCKomTyp->currentIndex();
    if (korvo && komTyp != KomItemRS232 && komTyp != KomItemUSB) {
        SentrelError(QStringLiteral("Only RS232 or USB allowed!"));
        stop();
        return;
    }
    if (!korvo && komTyp != KomItemRS232) {
        SentrelError(QStringLiteral("Only RS232 allowed!"));
        stop();
        return;
    }
    const bool usb = komTyp == KomItemUSB;
    // Combo index 0 is COM1.
    int comNr = CmbBoxPCComNr->currentIndex() + 1;
    int baud = BaudOfItem(CmbBoxPCBaudrate->currentIndex());
    // USB carries no baud rate, so only a serial link needs one.
    if (!usb && baud == 0) {
        SentrelError(QStringLiteral("Please select a baudrate!"));
        stop();
        return;
    }

    // These are the default terminal letters of the two flagged families; the third family takes
    // its letter from the tree below.
    QChar letter = korvo ? u'C' : u'A';
    if (!DeviceType27Flag && !DeviceType28Flag) {
        TTreeNode* first = FuncTreeNodes.GetFirstNode();
        if (!first) {
            stop();
            return;
        }
        QStringList recorders;
        QString channel;
        // Walks from the node after the first. Each channel block sets the channel number under
        // which the recorder blocks after it are listed, as "channel :  letter". An empty tree
        // ends quietly without a message.
        for (TTreeNode* n = first->GetNext(); n; n = n->GetNext()) {
            const TFuncObj* block = n->Data();
            if (!block)
                continue;
            if (block->TypNr == TypKanal) {
                if (const auto* k = dynamic_cast<const TKanalFunc*>(block))
                    channel = QString::fromLatin1(k->Nr);
            } else if (block->TypNr == TypSDIRecorder) {
                const auto* s = dynamic_cast<const TSensorFunc*>(block);
                recorders.append(channel + QStringLiteral(" :  ") +
                                 QChar::fromLatin1(KlemmeNrToLetter(s ? s->Klemme : 0)));
            }
        }
        if (recorders.isEmpty()) {
            SentrelError(QStringLiteral("Brixomat: No SDI-12 Recorder configured!"));
            stop();
            return;
        }
        // A single recorder is taken without asking. The selector's Selection is 1-based, and
        // anything outside 1..count stops without starting, just as a cancel does.
        int chosen = 1;
        if (recorders.size() > 1) {
            TFrmMultiSelector pick(this);
            pick.setWindowTitle(QStringLiteral("SDI-12 Recorder - ") + LangText(5739));
            pick.SetItemsText(recorders.join(u'\n'));
            pick.ListBoxMultiSelector->setCurrentRow(0);
            if (pick.exec() != QDialog::Accepted || pick.Selection < 1 || pick.Selection > recorders.size()) {
                stop();
                return;
            }
            chosen = pick.Selection;
        }
        // The terminal letter is the entry's last character, so "0003 :  B" gives 'B'.
        letter = recorders[chosen - 1].back();
    }

    // The device-type-28 flag is checked first, so it wins when both flags are set.
    const QString family = korvo              ? QStringLiteral("KRV")
                           : DeviceType27Flag ? QStringLiteral("ZL")
                                              : QStringLiteral("BM");
    // A USB link sends 0 for both the COM number and the baud rate.
    if (usb)
        comNr = baud = 0;
    // A list of arguments keeps a path with blanks one argument.
    const QStringList args{family, QString::number(comNr), QString::number(baud), QString(letter)};
    QString error;
    // With no launcher set, nothing starts and no message appears; a failure shows the launcher's
    // error text.
    if (StartProgram && !StartProgram(program, args, error))
        SentrelError(QStringLiteral("Program '%1' could not be started: %2").arg(program, error));
    stop();
}

// Default launcher: the process runs on its own and is not watched, and on failure the QProcess
// error text is passed back.
bool TFrmLP::StartDetached(const QString& program, const QStringList& args, QString& error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (process.startDetached())
        return true;
    error = process.errorString();
    return false;
}
