// The sensor page's firmware update through the USB adapter: the question,
// the file choice, the update-mode command, the restart prompt, the XMODEM
// transfer and the wait for the sensor's notification.
#include "DevicePageBus.h"
#include "common/MessageDlg.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/FileDialogUser.h"
#include "support/SimSensorXModem.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The two firmware commands share the prefix OXU+4711 at 9600 baud. "Restart" needs a restart and
// has a notification time-out of 0, so the page skips the notification wait. "Notify" waits, with
// a time-out of 30, for "BOOTLOADER DONE". The two-piece test finds it as "bootloader done", so
// the match ignores case.
QByteArray FirmwareDefinition()
{
    return "<FIRMWAREUPDATECOMMANDS>\r\n"
           "<COMMAND><NAME>Restart</NAME><TYPE>FIRMWARE</TYPE><PREFIX>OXU+4711</PREFIX><BAUDRATE>9600</"
           "BAUDRATE>"
           "<NEEDSRESTART>1</NEEDSRESTART><AFTERUPDATE><NOTIFICATION>X</NOTIFICATION>"
           "<NOTIFICATIONTIMEOUT>0</NOTIFICATIONTIMEOUT></AFTERUPDATE></COMMAND>\r\n"
           "<COMMAND><NAME>Notify</NAME><TYPE>FIRMWARE</TYPE><PREFIX>OXU+4711</PREFIX><BAUDRATE>9600</"
           "BAUDRATE>"
           "<AFTERUPDATE><NOTIFICATION>BOOTLOADER "
           "DONE</NOTIFICATION><NOTIFICATIONTIMEOUT>30</NOTIFICATIONTIMEOUT>"
           "</AFTERUPDATE></COMMAND>\r\n"
           "</FIRMWAREUPDATECOMMANDS>\r\n";
}

class DeviceFirmware : public DevicePageBus
{
protected:
    // answersUpdateMode decides whether the simulated sensor acknowledges OXU+4711 with an empty
    // body or gives std::nullopt. With false, the page logs "Initialization failed.(direct
    // update)" and still sends the file after the restart prompt. The sensor always reports "V
    // 1.0" to OOV.
    void Start(bool answersUpdateMode)
    {
        DevicePageBus::Start(
            FirmwareDefinition(), "13ZAV     QT200 100", [answersUpdateMode](SimSdi12Sensor& s) {
                s.Extra = [answersUpdateMode](const QByteArray& body) -> std::optional<QByteArray> {
                    if (body == "OOV")
                        return QByteArray("V 1.0");
                    if (body == "OXU+4711" && answersUpdateMode)
                        return QByteArray();
                    return std::nullopt;
                };
            });
        // The sensor's loader asks for the file until the first block came.
        auto lastAsk = std::make_shared<double>(0);
        // Idle callback: it sends "C" at most once every 300 by SimSdi12Bus::NowMs until the
        // receiver has recorded a block number. It then returns nothing, as a loader stops asking
        // once data flows.
        bus_.SetRawIdle([this, lastAsk]() -> QByteArray {
            {
                // The receiver's mutex guards Numbers, Ended and Data, which the raw handler
                // fills. ReceivedFile takes the same lock.
                std::lock_guard lock(receiver_.Mutex);
                if (!receiver_.Numbers.isEmpty())
                    return {};
            }
            if (SimSdi12Bus::NowMs() - *lastAsk < 300)
                return {};
            *lastAsk = SimSdi12Bus::NowMs();
            return "C";
        });
        // Raw bytes from the page go to the XMODEM receiver, and whatever Take returns goes back
        // as the sensor's reply.
        bus_.SetRawHandler([this](const QByteArray& bytes) { return receiver_.Take(bytes); });
        QDir(dir_.path()).mkpath(QStringLiteral("fw"));
        // The image is 200 bytes of 'f'. XMODEM pads it to two 128-byte blocks (256 bytes), which
        // is why ReceivedFile compares only the first 200.
        ASSERT_TRUE(dir_.write(QStringLiteral("fw/sensor.bin"), QByteArray(200, 'f')));
        // The file dialog starts in this folder. After a choice, the page moves UpdatePath to the
        // chosen file's folder (fw), as the Restart test checks.
        UpdatePath = dir_.path();
    }

    // Finds a firmware command by Name. On a miss it records a non-fatal failure and returns the
    // first command, so the test goes on and reports the rest.
    TCommand& Firmware(const char* name)
    {
        for (const auto& c : page_.Model.Firmware->Commands) {
            if (c->Name == name)
                return *c;
        }
        ADD_FAILURE() << "no firmware command " << name;
        return *page_.Model.Firmware->Commands.front();
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const auto& m : dialogs_.Messages)
            texts.append(m.Text);
        return texts;
    }

    // True once the receiver has seen the end of the transfer and the payload starts with the 200
    // bytes written in Start.
    bool ReceivedFile()
    {
        std::lock_guard lock(receiver_.Mutex);
        return receiver_.Ended && receiver_.Data.left(200) == QByteArray(200, 'f');
    }

    SimXModemReceiver receiver_;
};
} // namespace

// mrNo refuses the update question, and mrOk acknowledges the "Aborted by user!" error that
// follows. Only the version query "0OOV!" reaches the bus, so OXU+4711 is never sent.
TEST_F(DeviceFirmware, RefusedQuestionOpensNoFileDialog)
{
    Start(true);
    for (int a : {mrNo, mrOk})
        dialogs_.MessageAnswers.enqueue(a);
    page_.CommandButtonClick(Firmware("Notify").CommandButton);
    EXPECT_EQ(MessageTexts(), (QStringList{GetLanguageText(18), QStringLiteral("Aborted by user!")}));
    EXPECT_EQ(dialogs_.Messages[1].Kind, mtError);
    EXPECT_TRUE(dialogs_.FileCaptions.isEmpty());
    EXPECT_TRUE(window_.Lines.contains(QStringLiteral("Aborted by user!")));
    EXPECT_EQ(page_.ProgressPanel->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(page_.isEnabled());
    // Afterwards the page reads the firmware version again.
    EXPECT_EQ(page_.FirmwareUpdateInformationPanel->text(), QStringLiteral("Refresh sensors"));
    EXPECT_EQ(Sent(), QList<QByteArray>{"0OOV!"});
}

// The file dialog's own texts follow the tool's language, as its captions do.
TEST_F(DeviceFirmware, TheFileDialogSpeaksTheToolsLanguage)
{
    // Each pass cancels a real file dialog in one language and collects its button texts, to check
    // that the cancel label matches that language.
    Start(true);
    UseSensorToolLanguageInDialogs();
    dialogs_.RealOpenFileDialogs = true;
    for (const TDialogLanguage& language : DialogLanguages) {
        SCOPED_TRACE(language.offset);
        SensorToolLanguageOffset = language.offset;
        QStringList buttons;
        QObject user;
        CancelNextFileDialog(user, buttons);
        // The question; then what follows the cancelled choice.
        for (int a : {mrYes, mrOk, mrOk})
            dialogs_.MessageAnswers.enqueue(a);
        page_.CommandButtonClick(Firmware("Notify").CommandButton);
        // Answers left unused by the cancelled run are dropped, so they cannot shift the next
        // language's question and messages.
        dialogs_.MessageAnswers.clear();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(language.cancel))) << buttons.join(u'|').toStdString();
    }
    // Puts the dialogs back on their default language for later tests.
    FollowDialogLanguage();
}

TEST_F(DeviceFirmware, SilentSensorStillGetsTheFileAfterTheRestartPrompt)
{
    // The sensor stays silent on the update-mode command. The three answers cover the question,
    // the restart prompt and the success message, in that order.
    Start(false);
    const QString file = dir_.file(QStringLiteral("fw/sensor.bin"));
    dialogs_.FileAnswers.enqueue(file);
    for (int a : {mrYes, mrOk, mrOk})
        dialogs_.MessageAnswers.enqueue(a);
    page_.CommandButtonClick(Firmware("Restart").CommandButton);
    // The file dialog opens at dir_ itself, the UpdatePath that Start set.
    EXPECT_EQ(dialogs_.FileStarts, QStringList{dir_.path()});
    EXPECT_EQ(UpdatePath, QFileInfo(file).absolutePath());
    ASSERT_EQ(dialogs_.Messages.size(), 3);
    EXPECT_EQ(dialogs_.Messages[1].Text,
              QStringLiteral("QT200: Please unplug power supply from sensor and wait for "
                             "10 seconds.\r\nReconnect the power to the sensor.\r\nThen "
                             "click OK."));
    EXPECT_EQ(dialogs_.Messages[2].Text, QStringLiteral("Update successful!"));
    EXPECT_TRUE(ReceivedFile());
    const QStringList& log = window_.Lines;
    const qsizetype failed = log.indexOf(QStringLiteral("Initialization failed.(direct update)"));
    const qsizetype xmodem = log.indexOf(QStringLiteral("Starting X-Modem..."));
    const qsizetype finished = log.indexOf(QStringLiteral("Update successfully finished!"));
    // The log order is the failed direct update, then XMODEM, then success. This shows the
    // transfer went ahead after the silent sensor and the restart prompt.
    ASSERT_GE(failed, 0);
    EXPECT_GT(xmodem, failed);
    EXPECT_GT(finished, xmodem);
    // No notification wait with a time-out of 0.
    EXPECT_TRUE(page_.findChildren<QDialog*>(QStringLiteral("WaitForm")).isEmpty());
    // After the run, the progress panel and bar are back at their idle values.
    EXPECT_EQ(page_.ProgressPanel->text(), QStringLiteral("0/0"));
    EXPECT_EQ(page_.FirmwareupdateProgressBar->value(), 0);
}

TEST_F(DeviceFirmware, NotificationInTwoPiecesEndsTheWait)
{
    // The answers are mrYes to the question and mrOk to the success message. No restart prompt
    // appears, because the sensor answers the update-mode command.
    Start(true);
    dialogs_.FileAnswers.enqueue(dir_.file(QStringLiteral("fw/sensor.bin")));
    for (int a : {mrYes, mrOk})
        dialogs_.MessageAnswers.enqueue(a);
    // The sensor's text comes once the transfer has ended.
    QStringList panelTexts;
    bool injected = false;
    QTimer watch;
    // The timer fires every 10 while CommandButtonClick is still running, so it can observe the
    // wait from inside the click. It records each panel text only when it differs from the last
    // one.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = page_.FirmwareUpdateInformationPanel->text();
        if (panelTexts.isEmpty() || panelTexts.last() != text)
            panelTexts.append(text);
        // The injected flag makes sure the notification is sent once, and only after the file has
        // fully arrived.
        if (!injected && ReceivedFile()) {
            injected = true;
            // The notification arrives in two pieces. The first, "bootl", is logged on its own
            // ("Notification read: bootl") and its 5 bytes appear as "Receiving data...5Byte". The
            // page must join the pieces before it matches the expected text.
            bus_.Inject("bootl", 250);
            bus_.Inject("oader done", 900);
        }
    });
    watch.start(10);
    page_.CommandButtonClick(Firmware("Notify").CommandButton);
    watch.stop();
    EXPECT_TRUE(ReceivedFile());
    EXPECT_TRUE(window_.Lines.contains(QStringLiteral("Notification read: bootl")));
    EXPECT_TRUE(window_.Lines.contains(QStringLiteral("Notification text found bootloader done")));
    EXPECT_TRUE(panelTexts.contains(QStringLiteral("Receiving data...5Byte")))
        << panelTexts.join(u'|').toStdString();
    const auto response = std::find_if(panelTexts.begin(), panelTexts.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Response received ("));
    });
    EXPECT_NE(response, panelTexts.end());
    EXPECT_EQ(dialogs_.Messages.last().Text, QStringLiteral("Update successful!"));
    EXPECT_TRUE(window_.Lines.contains(QStringLiteral("Firmware update successfully initialized!")));
}

namespace {
// WCAG's relative luminance and the contrast ratio of two colours.
double FirmwareLuminance(const QColor& c)
{
    // The channel function turns an sRGB value in 0..1 into linear light. The weighted sum gives
    // 1.0 for white and 0 for black.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast lies between 1 and 21. For white on black, (1 + 0.05) / (0 + 0.05) = 21.
double FirmwareContrast(const QColor& a, const QColor& b)
{
    const double la = FirmwareLuminance(a), lb = FirmwareLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The page is disabled while an update runs: the information panel's text
// stays readable on each of its colours, enabled or not.
TEST_F(DeviceFirmware, InformationTextIsReadableInEveryState)
{
    Start(true);
    page_.show();
    // Each of the three backgrounds is tried with the page enabled and disabled, since a disabled
    // page is drawn in different text colours.
    for (const QColor background : {QColor(Qt::white), QColor(255, 0, 0), QColor(0, 255, 0)}) {
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(background.name().toStdString() + (enabled ? " enabled" : " disabled"));
            page_.setEnabled(enabled);
            page_.ShowFirmwareInfo(GetLanguageText(28), background);
            const QImage shot = page_.FirmwareUpdateInformationPanel->grab().toImage();
            // The text's own colour is the pixel farthest from the background.
            const QColor ground = shot.pixelColor(2, 2);
            EXPECT_EQ(ground.rgb(), background.rgb());
            // 1 is the lowest possible ratio, so any pixel that differs from the background can
            // only raise it.
            double best = 1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    best = std::max(best, FirmwareContrast(shot.pixelColor(x, y), ground));
            // 4.5:1 is the WCAG AA minimum for normal text.
            EXPECT_GE(best, 4.5);
        }
    }
    // The shared page is left enabled again.
    page_.setEnabled(true);
}
