// Files between the program and a logger: the configuration, firmware, boot
// loaders and the voice image. IP links move them as HTTP pages, all other
// links by a logger command followed by XMODEM.
#include "comm/KomObj.h"
#include "comm/Op1Blocks.h"
#include "comm/XModem.h"

#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/XmlText.h"
#include "common/SlotInfoCrc.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <type_traits>

namespace {

// Files up to this many bytes go by SOFTWARE/UPDATE and larger ones by SOFTWARE/ADDR. The update
// path also passes this value as the transfer size, so the progress bar is scaled to it rather
// than to the file: a 65536-byte file ends at 50%.
constexpr qint64 UpdateCommandMaxSize = 131072;
// Used only as the expected size when reading a voice image. Because it is positive, RunXModem
// never takes the size from a configuration header on that read; the value only scales the
// progress bar.
constexpr qint32 VoiceImageMaxSize = 450000;

QString Family()
{
    return QString::fromLatin1(DeviceFamilyName(false));
}

QString ByLanguage(const char* german, const char* english)
{
    // A LanguageOffset of zero selects the first (German) text; any other value selects the
    // English one.
    return LanguageOffset == 0 ? QString::fromUtf8(german) : QString::fromUtf8(english);
}

QByteArray Hex6(qint64 value)
{
    // Upper-case hex padded to six digits on the left, for example 0x1A gives "00001A" and
    // 0xFE0000 - 0x20000 gives "FC0000". Longer values are not cut, because rightJustified does
    // not truncate by default.
    return QByteArray::number(value, 16).toUpper().rightJustified(6, '0');
}

QByteArray FileNameOf(const QString& path)
{
    return QFileInfo(path).fileName().toLocal8Bit();
}

bool Confirmed(const QString& text)
{
    // True only when the user presses OK; Cancel or closing the box counts as no.
    return MessageDlgLang(text, mtInformation, mbOK | mbCancel, 0) == mrOk;
}

// Arrow with hourglass while a transfer runs.
class TBusyCursor
{
public:
    // Each object pushes one override cursor and its destructor pops it. Copying is deleted so
    // that every push has exactly one pop, even on early returns.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// Versions are compared as byte strings, so the rules hold while both sides have four digits, such
// as "0305" against "0240". Example: new "0305" on logger "0240" is refused by the first rule. New
// "0265" on logger "0275" hits the downgrade rule.
bool CheckFirmwareVersion(const QByteArray& newVersion, const QByteArray& loggerVersion)
{
    // An empty new version skips this rule but always counts as older than "0271" in the next one.
    if (!newVersion.isEmpty() && newVersion >= "0300" && loggerVersion < "0250") {
        MessageDlgLang(ByLanguage("Firmware-Version älter als V2.50.0 kann nicht upgedated werden!",
                                  "Firmware version older than V2.50.0 cannot be updated!"),
                       mtError, mbCancel, 0);
        return false;
    }
    if ((newVersion.isEmpty() || newVersion < "0271") && loggerVersion >= "0271") {
        QString text =
            ByLanguage("Eine Firmware-Version mit neuer DB (>=V2.71.0) kann nicht auf eine alte DB "
                       "(< V 2.71.0) zurückgesetzt werden!",
                       "Firmware version with new DB (>=V2.71.0) cannot be downgraded to old DB "
                       "(< V2.71.0)!");
        // Outside service mode the refusal is final. In service mode the same text gets a
        // question, and only Yes lets the update go on.
        if (!ServiceMode) {
            MessageDlgLang(text, mtError, mbCancel, 0);
            return false;
        }
        text += QStringLiteral("\r\n") + ByLanguage("Service Mode!  Möchten Sie trotzdem updaten?",
                                                    "Service Mode!  Do you want to update anyhow?");
        return MessageDlgLang(text, mtWarning, mbYes | mbCancel, 0) == mrYes;
    }
    return true;
}

void ShowSetResult(bool success, const QString& name)
{
    // Pending events run first, so the window is up to date before the modal box opens. The name
    // is quoted with a trailing space and put into text 6679 on success or 6680 on failure.
    QCoreApplication::processEvents();
    const QString arg = u'\'' + name + QStringLiteral("' ");
    if (success)
        MessageDlgLang(LangTextSubst1(6679, arg), mtInformation, mbOK, 0);
    else
        MessageDlgLang(LangTextSubst1(6680, arg), mtError, mbOK, 0);
}

namespace {

// What FileIOXModem needs of either engine.
template <class Engine>
bool RunXModem(TKomObj& kom, Engine& x, const QString& fileName, bool receive, qint32 fsize)
{
    // The engine gets this callback in Open, so waiting for the other side stops once the user
    // aborts.
    const NoAbortFunc noAbort = [&kom] { return kom.NoAbbruchFlag(); };
    TKomWindow* window = kom.Window;
    bool ok = false;
    // A failed Open is still closed with a failure result. On a read no file has been opened yet,
    // so the old file stays as it was.
    if (!x.Open(noAbort)) {
        x.Close(false);
        return false;
    }

    // count is the number of payload bytes moved so far. last is the result of the latest block
    // call, where zero or less ends a read.
    qint64 count = 0;
    int last = 0;
    // Runs after every block. It puts the byte count in status field 2 and sets the bar to
    // count*100/fsize, for example 64000 of 128000 gives 50. It also refreshes the connection
    // timer so a long transfer does not let it run out.
    auto progress = [&] {
        kom.WriteStatusBarText(QByteArray::number(count), 2);
        if (window && fsize > 0)
            window->KomSetProgressBar(int(count * 100 / fsize));
        kom.RefreshModemVerbindungsTimer(0);
    };

    if (receive) {
        // Written beside the old file and renamed only when the whole file came.
        QSaveFile file(fileName);
        bool fileOk = file.open(QIODevice::WriteOnly);
        // This is large enough for one block of either size, 128 or 1024 bytes.
        uint8_t buffer[1535];
        // A length from the header also cuts off the padding of the last block.
        qint64 exact = -1;
        while (fileOk) {
            last = x.ReadBlock(buffer);
            if (last <= 0 || !kom.NoAbbruchFlag())
                break;
            // Only on the first block, and only when the caller gave no size (a configuration read
            // passes -2). When the transfer size equals the header length, writes are cut to that
            // length. Example: a length of 5000 with 1024-byte blocks writes 904 bytes of the
            // fifth block. Any later blocks write zero bytes.
            if (count == 0 && fsize <= 0) {
                const qint32 length = ConfigHeaderLength(QByteArray(reinterpret_cast<char*>(buffer), last));
                fsize = ConfigTransferSize(length, DeviceType27Flag);
                if (fsize == length)
                    exact = length;
            }
            const qint64 n = exact < 0 ? last : std::min<qint64>(last, exact - count);
            fileOk = file.write(reinterpret_cast<char*>(buffer), n) == n;
            count += n;
            progress();
        }
        // Success needs every write to have worked, no abort, at least one byte and a last result
        // that is not negative. Zero is the normal end and a negative result is a failure.
        ok = fileOk && kom.NoAbbruchFlag() && count > 0 && last >= 0;
        // Close is always called and told the outcome. The transfer counts only if Close also
        // reports success.
        ok = x.Close(ok) && ok;
        // commit replaces the target only after a complete transfer. cancelWriting drops the
        // temporary file, so a failed read leaves the old file untouched.
        if (ok)
            ok = file.commit();
        else
            file.cancelWriting();
    } else {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            for (;;) {
                // Pieces match the engine's block size. Only the last piece may be shorter.
                const QByteArray piece = file.read(x.Blocksize128 ? 128 : 1024);
                if (piece.isEmpty())
                    break;
                last = x.WriteBlock(reinterpret_cast<const uint8_t*>(piece.constData()), int(piece.size()));
                // A short or negative result from the engine ends the loop. The size check below
                // then fails because count is less than the file size.
                if (last != piece.size())
                    break;
                count += last;
                progress();
                if (!kom.NoAbbruchFlag())
                    break;
            }
            // Success on a send requires that the whole file went out and that the user did not
            // abort.
            ok = last >= 0 && count == file.size() && kom.NoAbbruchFlag();
        }
        ok = x.Close(ok) && ok;
        // Only send failures show text 5849 here. Read failures are left to the caller.
        if (!ok)
            MessageDlgLang(LangText(5849), mtError, mbOK, 0);
    }
    return ok;
}

// Runs `f` on the engine of the link: the complement variant for the second
// family, else the plain one on the port or the USB device (with its trace).
template <class F> void WithXModemEngine(TKomObj& kom, F&& f)
{
    // Settings shared by every engine are applied before f runs. The stream and the engine live on
    // this stack frame, so f must finish using x before it returns.
    auto common = [&](auto& x) {
        x.CRCMode = true;
        x.TimeDivisor = kom.XModemTimeDivisor;
        f(x);
    };
    // The DeviceType27Flag check comes first, so with that flag set the port stream is used even
    // on a USB link.
    if (DeviceType27Flag) {
        VportByteStream line(kom.ComPort.get());
        TXModem2i x(&line);
        common(x);
    } else if (kom.KomTypUSBConnect) {
        UsbByteStream line(kom.USBCom.get(), kom.USBDeviceHndl);
        // Only the USB stream gets the trace file.
        line.TraceFile = kom.TraceFileLANUSB.get();
        TXModem x(&line);
        common(x);
    } else {
        VportByteStream line(kom.ComPort.get());
        TXModem x(&line);
        common(x);
    }
}

} // namespace

bool TKomObj::FileIOXModem(const QString& Filename, char Direction, qint32 Fsize, bool XMdm1Kallow,
                           bool OpenTimeout60s)
{
    // 1024-byte blocks are used only when the family flag and the caller both allow them;
    // otherwise blocks are 128 bytes. The block size is also stored in members for other code to
    // read.
    const bool oneK = DeviceType28Flag && XMdm1Kallow;
    XModemBlocksize = oneK ? 1024 : 128;
    XModemBlocksizeStr = QByteArray::number(XModemBlocksize);
    const bool receive = Direction == 'R';
    // On a send, -2 means "use the file's size". On a read the value is passed on unchanged, and
    // zero or less lets the configuration header decide.
    if (!receive && Fsize == -2)
        Fsize = qint32(QFileInfo(Filename).size());

    TBusyCursor cursor;
    if (Window)
        Window->KomEnableProgressBar(true);
    bool ok = false;
    // The two timeouts are defaults shared by both engines. The if constexpr keeps each branch
    // from being instantiated for the other engine, so each branch may name members that only its
    // own engine has. OpenTimeout60s is set after the modem value and so overrides it.
    WithXModemEngine(*this, [&](auto& x) {
        x.DirectionRead = receive;
        x.Blocksize128 = !oneK;
        x.OpenTimeout = 6000;
        x.ReceiveTimeout = 5000;
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, TXModem2i>) {
            x.ModemVerbindungAktiv = ModemVerbindungAktiv;
        } else {
            if (DeviceType28Flag && ModemVerbindungAktiv) {
                x.OpenTimeout = 15000;
                x.GSMModemMode = true;
            }
            if (OpenTimeout60s)
                x.OpenTimeout = 60000;
            if (KomTypUSBConnect)
                x.ReceiveTimeout = 2000;
        }
        ok = RunXModem(*this, x, Filename, receive, Fsize);
    });
    if (Window)
        Window->KomEnableProgressBar(false);
    // The transfer's text and block count end with it.
    WriteStatusBarText({}, 1);
    return ok;
}

bool TKomObj::BrixConfigFileIO(const QString& Filename, char Direction, const QByteArray& HTTPExtension)
{
    // On IP links the transfer goes over HTTP. Otherwise 'R' sends PARAMETER/GET and any other
    // direction sends PARAMETER/SET, followed by XModem with the size taken from the header or the
    // file.
    if (KomTypIPConnect)
        return ConfigFileIOHttp(Filename, Direction, HTTPExtension);
    const QByteArray command = QByteArray("PARAMETER/") + (Direction == 'R' ? "GET" : "SET");
    if (BrixCommand(command, -1, -1, false, false, "", 0))
        return FileIOXModem(Filename, Direction, -2, true, false);
    // Only a BUSY answer is reported here; other failures are silent.
    if (BrixCommandErg == "BUSY")
        BrixCommandError(command);
    return false;
}

void TKomObj::GetDeviceTypeAusConfig()
{
    // Reads just the first block of the configuration to learn the device type and subtype. The
    // rest of the file is abandoned.
    if (!BrixCommand("PARAMETER/GET", -1, -1, false, false, "", 0))
        return;
    WithXModemEngine(*this, [this](auto& x) {
        x.DirectionRead = true;
        x.Blocksize128 = true;
        x.OpenTimeout = 6000;
        x.ReceiveTimeout = 5000;
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, TXModem2i>)
            x.ReadBlockOhneACK = true;
        if (x.Open([this] { return NoAbbruchFlag(); })) {
            uint8_t buffer[1535];
            const int n = x.ReadBlock(buffer);
            // The header is parsed only from a block of at least 128 bytes. Otherwise
            // DeviceTypInCfg and DeviceSubtypInCfg are not set by this method.
            if (n >= 128)
                ConfigHeaderDeviceType(QByteArray(reinterpret_cast<char*>(buffer), n), DeviceTypInCfg,
                                       DeviceSubtypInCfg);
        }
        Pause(300);
        x.Close(false); // the rest of the file is not wanted
        Pause(50);
    });
}

void TKomObj::SetTransferRate(int rate)
{
    // The stored rate is updated before the link is re-initialised. Two link types rerun
    // InitZavZelLink, where the flag selects the IrDA variant, Trevit reruns its own init, and
    // every other link gets a SPEED= port parameter.
    KomPar.Port.Baudrate = rate;
    switch (KomPar.Port.KomTyp) {
    case KomTypZelLink:
        InitZavZelLink(false);
        break;
    case KomTypIrDAPlon:
        InitZavZelLink(true);
        break;
    case KomTypTrevit:
        InitTrevit(false);
        break;
    default:
        PortSetPar("SPEED=" + QByteArray::number(rate));
    }
}

bool TKomObj::FirmwareDownload(const QString& PathFileName)
{
    const QByteArray fileName = FileNameOf(PathFileName);
    const qint64 size = QFileInfo(PathFileName).size();

    // The logger must be of the family the program is set to.
    QByteArray marker = "X";
    DeviceString.clear();
    if (BrixCommand(KomTypIPConnect ? "terminal.html?command=cldevice" : "DEVICE", -1, -1, false, true, "",
                    0)) {
        marker.clear();
        DeviceString = BrixCommandErg;
        const QByteArray head = DeviceString.left(10);
        const QByteArray family = DeviceFamilyName(false);
        if (head.contains("027")) {
            if (!DeviceType27Flag)
                marker = family;
        } else if (head.contains("028")) {
            if (!DeviceType28Flag)
                marker = family;
        } else if (DeviceType27Flag || DeviceType28Flag) {
            marker = family;
        }
    }
    if (!marker.isEmpty()) {
        // The three messages cover no answer, an empty answer, and a wrong family with the
        // logger's answer shown.
        if (marker == "X")
            MessageDlgLang(LangTextSubst1(5342, Family()), mtError, mbOK, 0);
        else if (DeviceString.isEmpty())
            MessageDlgLang(LangText(6401), mtError, mbOK, 0);
        else
            MessageDlgLang(LangTextSubst1(5870, Family() + QStringLiteral(" (") +
                                                    QString::fromLatin1(DeviceString) + u')'),
                           mtError, mbOK, 0);
        return false;
    }

    if (DeviceType28Flag) {
        if (!BrixCommand(KomTypIPConnect ? "terminal.html?command=clcompile" : "COMPILE", -1, -1, false, true,
                         "", 0)) {
            if (BrixCommandErg == "BUSY" || BrixCommandErg == "ACCESS DENIED")
                BrixCommandError("COMPILE");
            return false;
        }
        // The version taken from the file name is checked against the one in the COMPILE answer.
        if (!CheckFirmwareVersion(FirmwareVersionOfFileName(fileName),
                                  FirmwareVersionOfCompile(BrixCommandErg)))
            return false;
        // For this family on IP links, the whole upload goes over HTTP after the check.
        if (KomTypIPConnect)
            return FirmwareUploadHttp(PathFileName);
    }

    if (size <= UpdateCommandMaxSize) {
        bool ok = BrixCommand("SOFTWARE/UPDATE", -1, -1, true, false, "", 0);
        if (ok) {
            WriteStatusBarText("TxD: " + fileName, 1);
            // The fixed size only scales the progress bar.
            ok = FileIOXModem(PathFileName, 'W', qint32(UpdateCommandMaxSize), true, false);
        }
        if (!ok)
            MessageDlgLang(LangText(5850), mtError, mbOK, 0);
        return ok;
    }

    // COMPILE is sent again as a plain command. For the older family its answer supplies the
    // version used below.
    if (!BrixCommand("COMPILE", -1, -1, false, true, "", 0)) {
        if (BrixCommandErg == "BUSY" || BrixCommandErg == "ACCESS DENIED")
            BrixCommandError("COMPILE");
        return false;
    }
    const bool rs232 = KomPar.Port.KomTyp == KomTypRS232;
    const bool laterFamily = DeviceType27Flag || DeviceType28Flag;
    QByteArray command = "SOFTWARE/ADDR/";
    bool accepted = false;
    // The later families use a fixed address, with "/2" added on RS232, and the answer must
    // contain OK. The older family writes below 0xFE0000: a size of 0x30000 gives "FB0000". It
    // adds "/2" only from version "V1.06" on RS232. The version is the five bytes from the first
    // 'V', and without a 'V' it is empty, which sorts below "V1.06".
    if (laterFamily) {
        command += DeviceType27Flag ? "FC0000" : "F80000";
        if (rs232)
            command += "/2";
        accepted = BrixCommand(command, -1, -1, false, true, "", 0) && BrixCommandErg.contains("OK");
    } else {
        const qsizetype v = BrixCommandErg.indexOf('V');
        const QByteArray version = v < 0 ? QByteArray() : BrixCommandErg.mid(v, 5);
        command += Hex6(0xFE0000 - size);
        if (version >= "V1.06" && rs232)
            command += "/2";
        accepted = BrixCommand(command, -1, -1, false, false, "", 0);
    }
    if (!accepted) {
        if (laterFamily)
            MessageDlgLang(LangTextSubst1(5344, QString::fromLatin1(command)) +
                               QStringLiteral("\r\n( NAND disc not available? )"),
                           mtError, mbOK, 0);
        else
            MessageDlgLang(QStringLiteral("This program version can't be loaded in this way!\r\nPlease press "
                                          "Crtl-Alt-S and retry update with the menu item\r\n ") +
                               Family() + QStringLiteral(" -> ") +
                               (Window ? Window->KomBiosMenuCaption() : QString()),
                           mtInformation, mbOK, 0);
        return false;
    }
    const int rate = KomPar.Port.Baudrate;
    // A "/2" command means the file goes at 115200. The old rate is put back whether the transfer
    // worked or not.
    const bool fast = command.endsWith("/2");
    if (fast) {
        KomPar.Port.Baudrate = 115200;
        PortSetPar("SPEED=115200");
    }
    WriteStatusBarText("TxD: " + fileName, 1);
    // For the 28 family the open timeout is raised to 60000.
    bool ok = FileIOXModem(PathFileName, 'W', qint32(size), true, DeviceType28Flag);
    if (fast) {
        KomPar.Port.Baudrate = rate;
        PortSetPar("SPEED=" + QByteArray::number(rate));
    }
    // Only after a successful transfer to the later families does the code wait for the logger to
    // stop being busy.
    if (ok && laterFamily)
        WaitWhileBusy();
    ShowSetResult(ok, LangText(5705));
    return ok;
}

QByteArray TKomObj::WaitBootPrompt(int pauseMs, bool acceptC)
{
    // Up to 120 tries, each sending CR and waiting pauseMs. The status bar shows left/2 as a
    // countdown. The answer is returned once it holds "?\r", or when it is exactly "C" if acceptC
    // is set. A timeout or an abort returns empty.
    for (int left = 120; left > 0 && NoAbbruchFlag(); --left) {
        ComStrWrite("\r");
        WriteStatusBarText(QByteArray::number(left / 2) + "s  -  " + LangText(5851).toLocal8Bit(), 1);
        Pause(pauseMs);
        const QByteArray input = ComStrRead();
        if (input.contains("?\r") || (acceptC && input == "C"))
            return input;
    }
    return {};
}

bool TKomObj::ConfirmBootUpdate(const QString& firstLine)
{
    QString text = firstLine + QStringLiteral("\r\n\r\n") + LangText(5856) + QStringLiteral("\r\n\r\n") +
                   LangText(5857) + QStringLiteral("\r\n");
    // Texts 5858 to 5864 each go on their own line below the fixed texts. The result is true only
    // on OK.
    for (int id = 5858; id <= 5864; ++id)
        text += LangText(id) + QStringLiteral("\r\n");
    return Confirmed(text);
}

bool TKomObj::NewProgramBIOS(const QString& PathFileName)
{
    if (!ConfirmBootUpdate(LangText(5854)))
        return false;
    const QByteArray fileName = FileNameOf(PathFileName);
    const qint64 size = QFileInfo(PathFileName).size();
    bool ok = false;
    if (!WaitBootPrompt(1500, false).isEmpty()) {
        ComStrWrite("sup\r");
        // The 28 family sends right after "sup" with 128-byte blocks. The others wait for "A?" and
        // then send the load address.
        if (DeviceType28Flag) {
            WriteStatusBarText("TxD: " + fileName, 1);
            ok = FileIOXModem(PathFileName, 'W', qint32(size), false, false);
        } else {
            Pause(1500);
            if (ComStrRead().contains("A?")) {
                WriteStatusBarText("TxD: " + fileName, 1);
                // Other families get at most 0xFD0000. Example: size 0x8000 gives min(0xFD8000,
                // 0xFD0000) = 0xFD0000, and size 0x20000 gives 0xFC0000. The 1K block size is
                // allowed here but not used, because DeviceType28Flag is clear in this branch.
                const qint64 address =
                    DeviceType27Flag ? 0xFC0000 : std::min<qint64>(0xFE0000 - size, 0xFD0000);
                ComStrWrite(Hex6(address) + "\r");
                ok = FileIOXModem(PathFileName, 'W', qint32(size), true, false);
            }
        }
    }
    // The result is shown for success and for failure.
    ShowSetResult(ok, LangText(5705) + QStringLiteral(" (BIOS)"));
    return ok;
}

bool TKomObj::NewTestBiosFirmware(const QString& PathFileName)
{
    if (!ConfirmBootUpdate(LangText(5855)))
        return false;
    bool ok = false;
    // The sequence is "tup", then "A?" within 500, then a fixed address by family, then the file
    // in 128-byte blocks. Only failure gets a message.
    if (!WaitBootPrompt(500, false).isEmpty()) {
        ComStrWrite("tup\r");
        Pause(500);
        if (ComStrRead().contains("A?")) {
            WriteStatusBarText("TxD: " + PathFileName.toLocal8Bit(), 1);
            ComStrWrite(DeviceType27Flag ? "FFC000\r" : "FE0000\r");
            ok = FileIOXModem(PathFileName, 'W', qint32(QFileInfo(PathFileName).size()), false, false);
        }
    }
    if (!ok)
        MessageDlgLang(LangText(5850), mtError, mbOK, 0);
    return ok;
}

bool TKomObj::NewKX1kBootloader2(const QString& PathFileName)
{
    if (!Confirmed(
            QStringLiteral("Korvo Second step Bootloader update!\r\n\r\nDisconnect power from Korvo and "
                           "wait 10 seconds.\r\nClick here 'OK' and connect power again.\r\nFollow "
                           "further instructions.\r\n")))
        return false;
    const QByteArray input = WaitBootPrompt(500, true);
    // An answer of exactly "C" first gets DEL2 and a message box before the transfer. Any
    // non-empty answer then leads to the transfer.
    if (input == "C") {
        ComStrWrite("DEL2\r");
        Pause(500);
        MessageDlgLang(QStringLiteral("Second step bootloader erased!\r\n\r\nDisconnect and reconnect power "
                                      "again\r\nand click 'OK' to start update!"),
                       mtInformation, mbOK, 0);
    }
    bool ok = false;
    if (!input.isEmpty()) {
        WriteStatusBarText("TxD: " + PathFileName.toLocal8Bit(), 1);
        ok = FileIOXModem(PathFileName, 'W', qint32(QFileInfo(PathFileName).size()), false, false);
    }
    if (ok)
        MessageDlgLang(QStringLiteral("Done!"), mtInformation, mbOK, 0);
    else
        MessageDlgLang(LangText(5850), mtError, mbOK, 0);
    return ok;
}

bool TKomObj::VoiceImage(const QString& PathFileName, bool write)
{
    const QByteArray fileName = FileNameOf(PathFileName);
    const qint64 size = QFileInfo(PathFileName).size();
    // Before writing on this family, the slot table is read. The write is refused only when the
    // CRC check passes and slot 1 holds none of the three listed values. If the slot info cannot
    // be read or fails its check, the write goes ahead.
    if (write && DeviceType28Flag && VoiceCheckForMP3Codec) {
        ZelDLSlotInfoString.clear();
        if (BrixCommand(KomTypIPConnect ? "terminal.html?command=clslot" : "SLOT/INFO/ALL", -1, -1, false,
                        true, "", 0) &&
            BrixCommandErg.contains("CRC"))
            ZelDLSlotInfoString = BrixCommandErg;
        TSlotInfoArray slotTable{};
        if (CheckSlotInfoCRC(ZelDLSlotInfoString, slotTable).isEmpty() && slotTable[1] != 102 &&
            slotTable[1] != 107 && slotTable[1] != 110) {
            ErrorText =
                (Family() + QStringLiteral(":  GSM ") + LangText(6300) + LangText(6935) + u'!').toLocal8Bit();
            return false;
        }
    }

    // A write carries the size in decimal, for example "VOICE/SET/300000".
    QByteArray command = write ? "VOICE/SET/" + QByteArray::number(size) : QByteArray("VOICE/GET");
    const bool rs232 = KomPar.Port.KomTyp == KomTypRS232;
    // "/2" is added on RS232 for the 28 family when not already at 115200, and for subtype 0252 on
    // IrDA or RS232.
    if ((DeviceType28Flag && rs232 && KomPar.Port.Baudrate != 115200) ||
        (Subtype0252Flag && (KomTypIrDAxxx || rs232)))
        command += "/2";
    if (!BrixCommand(command, -1, -1, true, false, "", 0)) {
        BrixCommandError(command);
        return false;
    }
    const int rate = KomPar.Port.Baudrate;
    const bool fast = command.endsWith("/2");
    // SetTransferRate re-initialises special link types too, and the old rate is restored after
    // the transfer.
    if (fast)
        SetTransferRate(115200);
    bool ok = false;
    if (write) {
        WriteStatusBarText("TxD: " + fileName, 1);
        ok = FileIOXModem(PathFileName, 'W', qint32(size), true, false);
    } else {
        WriteStatusBarText("RxD: " + fileName, 1);
        ok = FileIOXModem(PathFileName, 'R', VoiceImageMaxSize, true, false);
    }
    if (fast)
        SetTransferRate(rate);
    // Read failures show no message here, and RunXModem is silent on reads as well.
    if (write && !ok)
        MessageDlgLang(LangText(5850), mtError, mbOK, 0);
    return ok;
}

// ---- IP links ----

bool TKomObj::ConfigFileIOHttp(const QString& Filename, char Direction, const QByteArray& HTTPExtension)
{
    THourglass hourglass;
    HTTPProgressEnabled = true;
    if (Window)
        Window->KomEnableProgressBar(true);
    // The page name gets the caller's extension appended, and the same extension appears in any
    // error text.
    const QByteArray page = (Direction == 'R' ? "getconfig.html" : "setconfig.html") + HTTPExtension;
    QString error;
    bool ok = false;
    if (Direction == 'R') {
        WriteStatusBarText("Download configuration...", 1);
        TraceIP(" >> ", "http://" + PCIPAdrAktiv + "/" + page);
        QByteArray body;
        // HTTPS links get 90 as the timeout and plain HTTP links get 30.
        if (HttpGetPage(page, KomTypIPConHTTPS ? 90 : 30, body, error)) {
            TraceIP(" << ", "/// Configuration received - size: " + QByteArray::number(body.size()));
            // Written beside the old file; the old one goes only when the new one is complete.
            QSaveFile file(Filename);
            // The chain stops at the first failure, and commit runs only after the full body was
            // written. On any failure the old file stays and the file's error text is shown.
            ok = file.open(QIODevice::WriteOnly) && file.write(body) == body.size() && file.commit();
            if (!ok)
                error = file.errorString();
        }
    } else {
        WriteStatusBarText("Upload configuration...", 1);
        QFile file(Filename);
        QByteArray answer;
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else {
            TraceIP(" >> ", "http://" + PCIPAdrAktiv + "/" + page +
                                " /// sending configuration file: " + Filename.toLocal8Bit());
            if (HttpPostPage(page, file.readAll(), KomTypIPConHTTPS ? 90 : 30, answer, error)) {
                TraceIP(" << ", answer);
                QByteArray status, text;
                XMLGetAttribute("Ack", "status", answer, status, false);
                XMLGetTag("Ack", answer, false, text);
                // Only an Ack status of OK counts as success. The Ack text then goes to the status
                // bar, followed by a pause of 5000.
                if (status == "OK") {
                    WriteStatusBarText(text, 1);
                    Pause(5000);
                    ok = true;
                } else {
                    // A refused upload is no success: the caller keeps its changes.
                    MessageDlgLang(QString::fromLatin1(text), mtError, mbOK, 0);
                }
            }
        }
    }
    // Transport and file errors share one message naming the page. A refused upload leaves error
    // empty, because it already showed its own box.
    if (!error.isEmpty())
        MessageDlgLang(QString::fromLatin1(Direction == 'R' ? "GET command exception (getconfig.html"
                                                            : "POST command exception (setconfig.html") +
                           QString::fromLatin1(HTTPExtension) + QStringLiteral("):\r\n(") + error + u')',
                       mtError, mbOK, 0);
    if (Window)
        Window->KomEnableProgressBar(false);
    HTTPProgressEnabled = false;
    // The transfer's text and byte count end with it.
    WriteStatusBarText({}, 1);
    return ok;
}

bool TKomObj::FirmwareUploadHttp(const QString& PathFileName)
{
    WriteStatusBarText("Upload: " + FileNameOf(PathFileName), 1);
    QFile file(PathFileName);
    QByteArray answer;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        TraceIP(" >> ", "http://" + PCIPAdrAktiv +
                            "/setfirmware.html /// sending firmware file: " + PathFileName.toLocal8Bit());
        // The whole file is read into memory and posted with a timeout of 600.
        if (HttpPostPage("setfirmware.html", file.readAll(), 600, answer, error))
            TraceIP(" << ", answer);
    }
    if (!error.isEmpty()) {
        MessageDlgLang(QStringLiteral("POST command exception (setfirmware.html):\r\n") + error, mtError,
                       mbOK, 0);
        return false;
    }
    // Reached after a successful post. The Ack status decides the message and the result, and the
    // Ack text is shown in both cases.
    QByteArray status, text;
    XMLGetAttribute("Ack", "status", answer, status, false);
    XMLGetTag("Ack", answer, false, text);
    const QString name = u'\'' + LangText(5705) + u'\'';
    if (status == "OK") {
        MessageDlgLang(name + QStringLiteral(": ") + LangText(6531) + QStringLiteral("!\r\n") +
                           QString::fromLatin1(text),
                       mtInformation, mbOK, 0);
        return true;
    }
    MessageDlgLang(name + u' ' + LangText(6538) + QStringLiteral("!\r\n") + QString::fromLatin1(text),
                   mtError, mbCancel, 0);
    return false;
}

bool TKomObj::HttpGetPage(const QByteArray& page, int timeoutSeconds, QByteArray& body, QString& error)
{
    QByteArray answer;
    // On failure, HTTPPortGet's answer becomes the error text and body is left unchanged.
    if (HTTPPortGet(page, answer, timeoutSeconds)) {
        body = answer;
        return true;
    }
    error = QString::fromLatin1(answer);
    return false;
}

bool TKomObj::HttpPostPage(const QByteArray& page, const QByteArray& body, int timeoutSeconds,
                           QByteArray& answer, QString& error)
{
    // On failure, the answer becomes the error text and is then cleared, so callers never parse a
    // failed reply.
    if (HTTPPortPost(page, body, answer, timeoutSeconds))
        return true;
    error = QString::fromLatin1(answer);
    answer.clear();
    return false;
}
