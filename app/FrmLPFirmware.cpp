// Replacing the logger's program code and erasing its data memory: the
// window picks and checks the file and asks; the transfer is a numbered
// operation run inside the window lock.
#include "app/FrmLP.h"

#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int HelpContextFirmware = 102;
constexpr int HelpContextMain = 111;

QString FamilyName()
{
    return QString::fromLatin1(DeviceFamilyName(false));
}

// The third letter of the file name tells which logger the code is for.
bool FirmwareNameFits(const QString& upperName)
{
    // Names shorter than three characters give a null QChar, which matches no letter below, so
    // they pass only when DeviceType28Flag is set.
    const QChar c = upperName.size() > 2 ? upperName.at(2) : QChar();
    // 'W' is refused for every device family, before any family flag is looked at.
    if (c == u'W')
        return false;
    if (DeviceType27Flag)
        return c == u'M' || c == u'N' || c == u'O' || c == u'P';
    if (DeviceType28Flag)
        return true;
    // Example: "VIB01M.BIN" has 'B' at index 2 and passes here, while "VIM01M.BIN" has 'M' and
    // passes only under DeviceType27Flag.
    return (c >= u'A' && c <= u'H') || (c >= u'Q' && c <= u'Z');
}

// Device type of a firmware file's header, -1 when it carries none.
int FirmwareFileDeviceType(const QByteArray& first32)
{
    QByteArray header = first32.left(32);
    // With a "BCL1" wrapper, the 14 bytes from offset 17 are examined instead of the start of the
    // file.
    if (header.startsWith("BCL1"))
        header = header.mid(17, 14);
    // A short read from a small file gives a short header, which this size check turns into -1.
    if (!header.startsWith("ID") || header.size() < 11)
        return -1;
    bool ok = false;
    // The two characters at offsets 9 and 10 are read as hexadecimal, so "1B" gives 27 and "1C"
    // gives 28.
    const int type = header.mid(9, 2).toInt(&ok, 16);
    return ok ? type : -1;
}

} // namespace

bool TFrmLP::CheckFirmwareFileHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlgLang(LangTextSubst1(5846, path), mtError, mbOK, 0);
        return false;
    }
    const int type = FirmwareFileDeviceType(file.read(32));
    // A file without a recognisable header is accepted; only a header naming another type is
    // refused.
    if (type < 0)
        return true;
    // DeviceType28Flag is tested first; with none of the three flags set, any header type fits.
    bool fits = true;
    if (DeviceType28Flag)
        fits = type == 28;
    else if (DeviceType27Flag)
        fits = type == 27;
    else if (Subtype0252Flag)
        fits = type == 25;
    if (!fits)
        MessageDlgLang(LangTextSubst1(5871, QFileInfo(path).fileName().toUpper()) + "  (" + FamilyName() +
                           "?)",
                       mtError, mbOK, 0);
    return fits;
}

void TFrmLP::MnuSpeicherLoeschenClick()
{
    if (MessageDlgLang(LangText(5181), mtWarning, mbYes | mbNo | mbHelp, 101) != mrYes)
        return;
    // The form is disabled around the transfer call and enabled again afterwards, even when KomObj
    // is null and nothing is sent.
    DisableForm();
    if (KomObj)
        KomObj->DoBrixKommunikation(7, {}, false);
    EnableForm();
}

void TFrmLP::switchToRs232()
{
    CmbBoxPCKomTyp->setCurrentIndex(0);
    // The change handler is called directly after setting index 0, so the same work as a user's
    // choice in the combo box runs.
    CmbBoxPCKomTypChange(CmbBoxPCKomTyp);
}

void TFrmLP::runFirmwareOperation(int aktion, const QString& path)
{
    ShowCheckErrorMarks(false);
    DisableForm();
    // The path goes to the device code in the local 8-bit file-name encoding.
    if (KomObj)
        KomObj->DoBrixKommunikation(aktion, QFile::encodeName(path), false);
    EnableForm();
}

void TFrmLP::MnuProgramDownloadClick(QObject* sender)
{
    restartIdleCountdown();
    HelpContext = HelpContextFirmware;
    // The BIOS variant is told apart only by the sender's object name; a null sender gives the
    // normal download.
    const bool bios = sender && sender->objectName() == QLatin1String("MnuProgramDownloadBIOS");
    QString proposed, filter;
    if (DeviceType27Flag) {
        proposed = QStringLiteral("VIM01M.BIN");
        filter = QStringLiteral("VIM*.BIN (VIM*.BIN);;VI*.BIN (VI*.BIN)");
    } else if (DeviceType28Flag) {
        filter = QStringLiteral("Korvo Firmware (7310448826_*.BIN VIL*.BIN);;*.BIN (*.BIN)");
    } else {
        proposed = QStringLiteral("VIB01M.BIN");
        filter = QStringLiteral("VI*.BIN (VI*.BIN)");
    }
    const QString caption = FamilyName() + QStringLiteral("  -  ") + LangText(5705);
    QString path;
    // The dialog reopens after each refused name, with a warning first, until a name passes
    // FirmwareNameFits or the user cancels.
    for (;;) {
        const QString folder = FirmwarePath.isEmpty() ? ProgDir : FirmwarePath;
        path = DialogService().OpenFileName(caption, folder + proposed, filter);
        if (path.isEmpty()) {
            // Every early return restores HelpContextMain, because HelpContext was switched to the
            // firmware context on entry.
            HelpContext = HelpContextMain;
            return;
        }
        const QString upperName = QFileInfo(path).fileName().toUpper();
        if (FirmwareNameFits(upperName))
            break;
        MessageDlgLang(upperName + QStringLiteral(":  ") + LangText(5076), mtWarning, mbOK, 0);
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        MessageDlgLang(LangTextSubst1(5846, path), mtError, mbOK, 0);
        HelpContext = HelpContextMain;
        return;
    }
    // The folder is remembered before the header check, so a refused file's folder is still
    // offered next time.
    FirmwarePath = info.absolutePath() + u'/';
    if (!CheckFirmwareFileHeader(path)) {
        HelpContext = HelpContextMain;
        return;
    }
    // The switch to RS232 happens before the confirmation, so it stays in effect even if the user
    // cancels.
    if (bios)
        switchToRs232();
    if (MessageDlgLang(LangText(5845) + QStringLiteral(" ( ") + info.fileName() + QStringLiteral(" )"),
                       mtConfirmation, mbYes | mbCancel, 0) == mrYes)
        runFirmwareOperation(bios ? 10 : 9, info.absoluteFilePath());
    HelpContext = HelpContextMain;
}

void TFrmLP::MnuBiosTestDownloadBIOSClick()
{
    const QString question =
        DeviceType28Flag ? QStringLiteral("Korvo - Second step Bootloader updaten?") : LangText(5847);
    if (MessageDlgLang(question, mtWarning, mbYes | mbCancel, 0) != mrYes)
        return;
    const QString prompt =
        DeviceType28Flag ? QStringLiteral("Path\\Filename Korvo Second step Bootloader:") : LangText(5848);
    QString path = ProgDir + (DeviceType28Flag ? QStringLiteral("Bootloader_2step.bin")
                                               : QStringLiteral("VI0BIOS2.BIN"));
    // InputQuery edits the prefilled default path in place; false means the user cancelled.
    if (!DialogService().InputQuery(FamilyName(), prompt, path))
        return;
    if (!QFileInfo(path).isFile()) {
        MessageDlgLang(LangTextSubst1(145, path), mtError, mbOK, 0);
        return;
    }
    // Unlike the menu download, no name or header check is made before this transfer.
    switchToRs232();
    runFirmwareOperation(11, path);
}
