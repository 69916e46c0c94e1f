// The bus listener against bytes written into the adapter line's
// pseudo-terminal: how it splits, stamps and colours lines, which bus it
// opens the adapter on, and what its log and saved files hold.
#include "sensortool/ui/SDIListenerForm.h"

#include "common/MessageDlg.h"
#include "support/FakeAdapterLines.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {
// Serial number of the one fake adapter the form finds.
const QByteArray kListenerSerial = "ZV0113";
// A stamp is "dd.mm.yyyy hh:mm:ss.zzz" (23 characters) followed by ": ", so a line's own text
// starts at offset 25. Group 1 captures that text.
const QRegularExpression Stamped(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}: (.*)$)"));

class BusListener : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        // Stops the test when the simulated bus could not be set up.
        ASSERT_TRUE(bus_.ok());
    }

    // The form with one adapter on the simulated bus, listening.
    TSDIListenerForm& Listening()
    {
        // Registers an adapter whose line leads to the bus's pseudo-terminal, then starts
        // listening. An active read timer shows that the start took.
        lines_.Add(kListenerSerial, "ZAV SDI12 Adapter", bus_.DevicePath());
        form_ = std::make_unique<TSDIListenerForm>();
        form_->show();
        form_->StartButton->click();
        EXPECT_TRUE(form_->ReadTimer->isActive());
        return *form_;
    }

    QStringList Lines() const { return form_->SDItestRTF->toPlainText().split(u'\n'); }
    // The text of line i behind its time stamp; empty when it has none.
    QString Body(int i) const
    {
        // value(i) gives an empty string past the end, which fails the match and so yields an
        // empty body.
        const QRegularExpressionMatch m = Stamped.match(Lines().value(i));
        return m.hasMatch() ? m.captured(1) : QString();
    }
    bool WaitForText(const QString& text, int timeoutMs = 3000) const
    {
        return QTest::qWaitFor([&] { return form_->SDItestRTF->toPlainText().contains(text); }, timeoutMs);
    }
    QColor ColourAt(int line, int offset) const
    {
        const QTextBlock block = form_->SDItestRTF->document()->findBlockByNumber(line);
        QTextCursor c(block);
        // charFormat reports the character before the cursor, hence the +1: offset 0 reads the
        // first character of the line.
        c.setPosition(block.position() + offset + 1);
        return c.charFormat().foreground().color();
    }

    TQueuedDialogService dialogs_;
    SimSdi12Bus bus_;
    // Declared after bus_, whose address it takes, so bus_ is built first.
    TFakeAdapterLines lines_{&bus_};
    std::unique_ptr<TSDIListenerForm> form_;
    TestTempDir dir_;
};
} // namespace

TEST_F(BusListener, CommandAndAnswerInOneReadGiveTwoColouredLines)
{
    Listening();
    // One burst holds a command and its answer. The split after "!" gives two stamped lines, and
    // the closing line end leaves an empty third.
    bus_.Inject("0M!00011\r\n");
    ASSERT_TRUE(WaitForText(QStringLiteral("00011")));
    EXPECT_EQ(Body(0), QStringLiteral("0M!"));
    EXPECT_EQ(Body(1), QStringLiteral("00011"));
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_TRUE(Lines().constLast().isEmpty());
    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        // Offsets 0 and 23 are the first and last characters of the stamp, drawn black. Offset 25
        // is the first character of the text: red for the command, green for the answer.
        EXPECT_EQ(ColourAt(line, 0), QColor(0, 0, 0));
        EXPECT_EQ(ColourAt(line, 23), QColor(0, 0, 0));
        EXPECT_EQ(ColourAt(line, 25), line == 0 ? QColor(255, 0, 0) : QColor(0, 128, 0));
    }
    EXPECT_EQ(form_->DataPanel->text(), QStringLiteral("WAIT"));
}

TEST_F(BusListener, BurstEndingMidLineGoesOnWithoutSecondStamp)
{
    Listening();
    // This burst ends mid-line, and the next burst continues the same line without a new stamp;
    // "!" then closes it.
    bus_.Inject("0D");
    ASSERT_TRUE(WaitForText(QStringLiteral("0D")));
    bus_.Inject("0!");
    ASSERT_TRUE(WaitForText(QStringLiteral("0D0!")));
    EXPECT_EQ(Body(0), QStringLiteral("0D0!"));
    EXPECT_EQ(Lines().size(), 2);
    // Offset 27 is the third character of the text, which came in the second burst and is still
    // red.
    EXPECT_EQ(ColourAt(0, 27), QColor(255, 0, 0));
}

TEST_F(BusListener, NulBytesAreSkipped)
{
    Listening();
    bus_.Inject(QByteArray(1, '\0'));
    // A lone NUL writes nothing, not even a stamp.
    QTest::qWait(100);
    EXPECT_TRUE(form_->SDItestRTF->toPlainText().isEmpty());
    bus_.Inject(QByteArray("1M\0!", 4));
    ASSERT_TRUE(WaitForText(QStringLiteral("!")));
    // The NUL inside the burst is dropped and the other bytes are kept.
    EXPECT_EQ(Body(0), QStringLiteral("1M!"));
}

TEST_F(BusListener, BusBoxesPairAndPickTheLineOnStart)
{
    lines_.Add(kListenerSerial, "ZAV SDI12 Adapter", bus_.DevicePath());
    TSDIListenerForm form;
    EXPECT_TRUE(SDI12Mode);
    // The two boxes act as one choice: clicking the ticked SDI-12 box ticks RS-485 instead and
    // clears SDI12Mode.
    form.SDI12CheckBox->click();
    EXPECT_TRUE(form.RS485CheckBox->isChecked());
    EXPECT_FALSE(SDI12Mode);
    form.StartButton->click();
    // Starting drove RTS, and drove it low for RS-485. It goes high when started on SDI-12 further
    // down.
    ASSERT_FALSE(bus_.RtsHistory().isEmpty());
    EXPECT_FALSE(bus_.Rts());
    // While listening, neither box nor Start can be used.
    EXPECT_FALSE(form.SDI12CheckBox->isEnabled());
    EXPECT_FALSE(form.RS485CheckBox->isEnabled());
    EXPECT_FALSE(form.StartButton->isEnabled());

    form.StopButton->click();
    EXPECT_TRUE(form.RS485CheckBox->isEnabled());
    EXPECT_FALSE(form.ReadTimer->isActive());
    form.RS485CheckBox->click();
    EXPECT_TRUE(form.SDI12CheckBox->isChecked());
    EXPECT_TRUE(SDI12Mode);
    form.StartButton->click();
    EXPECT_TRUE(bus_.Rts());
}

TEST_F(BusListener, StartWithoutAdapterSaysSo)
{
    TSDIListenerForm form;
    EXPECT_EQ(form.ChosenUSBDeviceCombobox->count(), 0);
    // The queued answer closes the message box, so the click returns.
    dialogs_.MessageAnswers.enqueue(mrOk);
    form.StartButton->click();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("No USB-to-SDI-12 adapter detected!"));
    EXPECT_TRUE(form.StartButton->isEnabled());
    EXPECT_FALSE(form.ReadTimer->isActive());
}

TEST_F(BusListener, LogFileHoldsTheLinesCompletedWhileOn)
{
    Listening();
    bus_.Inject("0!");
    ASSERT_TRUE(WaitForText(QStringLiteral("0!")));

    const QString log = dir_.file(QStringLiteral("bus.txt"));
    dialogs_.FileAnswers.enqueue(log);
    // The queued file name answers the log-file dialog.
    form_->StartLogButton->click();
    EXPECT_TRUE(form_->LogFileOn);
    EXPECT_FALSE(form_->StartLogButton->isEnabled());
    EXPECT_TRUE(dialogs_.FileStarts.constLast().startsWith(QStringLiteral("Logfile")));
    // "1I!" and its answer "113ZAV" complete while the log is on; "2M" is still open when logging
    // is switched off.
    bus_.Inject("1I!113ZAV\r\n2M");
    ASSERT_TRUE(WaitForText(QStringLiteral("2M")));
    form_->StopLogButton->click();
    bus_.Inject("!");
    ASSERT_TRUE(WaitForText(QStringLiteral("2M!")));

    // The file holds only the two lines completed while logging was on, each stamped and ending in
    // "\r\n". The earlier "0!" and the later "2M!" are missing, and the final line end leaves an
    // empty third part.
    const QList<QByteArray> logged = dir_.read(QStringLiteral("bus.txt")).split('\n');
    ASSERT_EQ(logged.size(), 3);
    EXPECT_TRUE(logged[2].isEmpty());
    const QStringList expected = {QStringLiteral("1I!"), QStringLiteral("113ZAV")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(logged[i].endsWith('\r'));
        const QRegularExpressionMatch m = Stamped.match(QString::fromLatin1(logged[i].chopped(1)));
        ASSERT_TRUE(m.hasMatch()) << logged[i].constData();
        EXPECT_EQ(m.captured(1), expected[i]);
    }
}

TEST_F(BusListener, SaveToFileWritesTheWholeWindow)
{
    Listening();
    bus_.Inject("0!0\r\n");
    ASSERT_TRUE(WaitForText(QStringLiteral("0!\n")));
    // Waits for the line after "0!" to be closed too, so the saved text holds both lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines().size() == 3; }, 3000));
    const QString file = dir_.file(QStringLiteral("saved.txt"));
    dialogs_.FileAnswers.enqueue(file);
    form_->SaveToFilePopUp->trigger();
    QString expected = form_->SDItestRTF->toPlainText();
    // The saved file ends its lines with CR LF and is written as Latin-1.
    expected.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(dir_.read(QStringLiteral("saved.txt")), expected.toLatin1());
}

TEST_F(BusListener, MoreThan3000LinesEmptyTheWindow)
{
    Listening();
    QStringList many;
    for (int i = 0; i < 3001; ++i)
        many.append(QStringLiteral("x"));
    // 3001 lines, one more than the 3000 named in the test.
    form_->SDItestRTF->setPlainText(many.join(u'\n'));
    bus_.Inject("5!");
    ASSERT_TRUE(WaitForText(QStringLiteral("5!")));
    // The next line first empties the window, leaving only that line and the empty part after its
    // line end.
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_EQ(Body(0), QStringLiteral("5!"));
}

TEST_F(BusListener, ClosingLetsTheAdapterGo)
{
    Listening();
    EXPECT_TRUE(bus_.Rts());
    // Closing the form drops the connection, stops reading and lets RTS fall.
    form_->close();
    EXPECT_FALSE(form_->ListenerConnection);
    EXPECT_FALSE(form_->ReadTimer->isActive());
    EXPECT_FALSE(bus_.Rts());
}
