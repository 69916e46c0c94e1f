// Configurations handed over by the data-management software and sent back
// to it; the tests play that software over the local sockets.
#include "ModalDriver.h"
#include "app/FrmLP.h"
#include "app/HostConfigExchange.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "app/SmallDialogs.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/FuncFactory.h"
#include "config/SystemFunc.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QPushButton>
#include <QTimeEdit>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each test starts with an empty, unchanged tree, a running exchange server and, in config, the
// bytes of a configuration file that the window wrote itself. Its station is named Nord, so a
// loaded configuration can be recognised by that name.
class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstanceLockFolder = runtime.path();
        w = std::make_unique<TFrmLP>();
        DataDir = data.path() + u'/';
        w->MnuZelvaneClick();
        w->FuncTreeNodes.AddObject(nullptr, "Station", CreateFuncObj(1, false, 1));
        w->FuncTreeNodes.AddObject(nullptr, "COM1", CreateFuncObj(2, false, 1));
        Station()->Name = "Nord";
        w->BrixConfigChanged = w->BrixParamsChanged = true;
        // With both changed flags raised the write has to succeed, because the file read back next
        // is the payload every test sends or compares against.
        ASSERT_TRUE(w->WriteConfigBin(false));
        config = data.read(QString::fromLatin1(ConfigBinFileName()));
        // Bytes a text path would lose or change.
        config += QByteArray("\x00\x80\xFF\xE4", 4);
        // The tree is emptied and both flags are lowered after the file is read. A test that still
        // finds GetFirstNode() null therefore knows the server left the tree alone, and the
        // unsaved-changes test raises BrixParamsChanged itself to get its question.
        w->ClearConfiguration(false);
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->StartExchangeServer();
    }
    void TearDown() override { w.reset(); }

    TSystemFunc* Station()
    {
        TTreeNode* root = w->FuncTreeNodes.GetFirstNode();
        return root ? dynamic_cast<TSystemFunc*>(root->Data()) : nullptr;
    }
    // Sends text with a closing NUL to the program's own exchange socket as one record numbered
    // dwData and returns the number answered. If the send fails, the preset 99 comes back, which
    // matches none of the answers the tests expect (0, 2 and 4711).
    quint32 Send(quint32 dwData, const QByteArray& text)
    {
        quint32 result = 99;
        EXPECT_TRUE(SendCopyData(ExchangeSocketPath(TavikExchangeSocketName), dwData, text + '\0', result));
        return result;
    }

    TestTempDir runtime, data;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    QByteArray config;
};

// Plays the data-management software's socket.
class FakeSolvyn
{
public:
    // Listens on the data-management software's socket for as long as the object lives. Every
    // record is kept with its number and answered with Result, which is 1 unless a test sets 0 to
    // play a refusal.
    FakeSolvyn()
        : server([this](quint32 dwData, const QByteArray& bytes) {
              Received.append(bytes);
              Numbers.append(dwData);
              return Result;
          })
    {
        EXPECT_TRUE(server.Listen(ExchangeSocketPath(Solvyn3SocketName)));
    }
    QByteArrayList Received;
    QList<quint32> Numbers;
    quint32 Result = 1;
    THostExchangeServer server;
};

} // namespace

// Nine bytes hold less than the first record, so nothing is taken. Once the whole stream is there,
// both records come out in order: the NUL and 0xFF bytes are unchanged, record 8 has an empty
// body, and the buffer is used up.
TEST(HostExchangeFraming, RecordsSurviveAnyBytesAndSplitReads)
{
    const QByteArray bytes("<A>\x00\xFF</A>", 10);
    QByteArray stream = EncodeCopyDataRecord(7, bytes) + EncodeCopyDataRecord(8, {});
    QByteArray buffer;
    quint32 n = 0;
    QByteArray got;
    bool tooLong = false;
    buffer = stream.left(9);
    EXPECT_FALSE(TakeCopyDataRecord(buffer, n, got, tooLong));
    buffer = stream;
    ASSERT_TRUE(TakeCopyDataRecord(buffer, n, got, tooLong));
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(got, bytes);
    ASSERT_TRUE(TakeCopyDataRecord(buffer, n, got, tooLong));
    EXPECT_EQ(n, 8u);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(buffer.isEmpty());

    QByteArray huge = EncodeCopyDataRecord(1, {});
    huge[7] = char(0x7F); // a length of about 2 GB
    // A record whose length cannot be right is refused with tooLong set rather than waited for.
    EXPECT_FALSE(TakeCopyDataRecord(huge, n, got, tooLong));
    EXPECT_TRUE(tooLong);
}

// Each reply is four bytes, the handler's result in little-endian order, so three answered records
// make 12 bytes and four make 16. The fourth record, cut after five bytes, must stay unanswered
// until its rest arrives.
TEST(HostExchangeServer, RecordsOfOneWriteAndOfSplitWritesAreAnsweredInOrder)
{
    TestTempDir dir;
    QList<quint32> numbers;
    QByteArrayList texts;
    THostExchangeServer server([&numbers, &texts](quint32 dwData, const QByteArray& bytes) {
        numbers.append(dwData);
        texts.append(bytes);
        return dwData + 100;
    });
    ASSERT_TRUE(server.Listen(dir.file("exchange")));
    QLocalSocket peer;
    peer.connectToServer(dir.file("exchange"));
    ASSERT_TRUE(peer.waitForConnected(2000));

    // Three records and the start of a fourth in one write, its rest later.
    const QByteArray fourth = EncodeCopyDataRecord(4, "last");
    peer.write(EncodeCopyDataRecord(1, "a") + EncodeCopyDataRecord(2, {}) + EncodeCopyDataRecord(3, "ccc") +
               fourth.left(5));
    QByteArray replies;
    // Polls for up to ten seconds, handling events in steps of 20 ms, until the given number of
    // reply bytes has come in.
    auto waitFor = [&](qsizetype bytes) {
        QElapsedTimer t;
        t.start();
        while (replies.size() < bytes && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            replies += peer.readAll();
        }
    };
    waitFor(12);
    peer.write(fourth.mid(5));
    waitFor(16);
    EXPECT_EQ(numbers, (QList<quint32>{1, 2, 3, 4}));
    EXPECT_EQ(texts, (QByteArrayList{"a", {}, "ccc", "last"}));
    ASSERT_EQ(replies.size(), 16);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qFromLittleEndian<quint32>(replies.constData() + 4 * i), quint32(101 + i));
}

// The answer equals the record number, 4711. The binary is stored byte for byte, including the
// four bytes appended in SetUp, and the loaded station carries the name Nord written there.
TEST_F(ExchangeTest, AReceivedConfigurationIsLoadedAndTheRecordNumberAnswered)
{
    const QByteArray message =
        "<EDITCONFIG><STATIONID>ST-17</STATIONID><WS>Werk</WS><FILENAME>a.bin</FILENAME>"
        "<FILEDATETIME>2026-12-01</FILEDATETIME><BINARYCONFIG>" +
        config + "</BINARYCONFIG></EDITCONFIG>";
    EXPECT_EQ(Send(4711, message), 4711u);
    EXPECT_EQ(data.read("TAVIK0$tmpConfigFile.bin"), config);
    ASSERT_NE(Station(), nullptr);
    EXPECT_EQ(Station()->Name, "Nord");
    EXPECT_EQ(w->Jx3netStationID, "ST-17");
    EXPECT_EQ(w->Jx3netWorkspace, "Werk");
    EXPECT_EQ(w->Jx3netFilename, "a.bin");
    EXPECT_EQ(w->Jx3netFileDatetime, "2026-12-01");
    EXPECT_TRUE(ImportFileName.isEmpty());
    EXPECT_TRUE(dialogs.Messages.isEmpty() && dialogs.PlainMessages.isEmpty());
}

TEST_F(ExchangeTest, IncompleteMessagesAreRefusedLocally)
{
    const struct
    {
        QByteArray message;
        const char* shown;
    } cases[] = {
        {"<OTHER/>", "Call by Solvyn 3: no EDITCONFIG found"},
        {"<EDITCONFIG><STATIONID></STATIONID><BINARYCONFIG>" + config + "</BINARYCONFIG></EDITCONFIG>",
         "Call by Solvyn 3: no STATIONID found"},
        {"<EDITCONFIG><STATIONID>ST-17</STATIONID></EDITCONFIG>", "Call by Solvyn 3: no BINARYCONFIG found"},
    };
    // Each refusal answers 0, shows exactly its own plain message and leaves the tree empty; an
    // empty STATIONID counts as none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        w->Jx3netStationID = "before";
        dialogs.PlainMessages.clear();
        EXPECT_EQ(Send(5, c.message), 0u);
        EXPECT_EQ(dialogs.PlainMessages, QStringList{c.shown});
        EXPECT_EQ(w->FuncTreeNodes.GetFirstNode(), nullptr) << "the tree stays as it was";
    }
    // Without BINARYCONFIG the configuration has no origin any more.
    EXPECT_TRUE(w->Jx3netStationID.isEmpty());
    w->MnuDateiClick();
    EXPECT_EQ(w->Ctl<QAction>("MnuExportKonfigJx3net")->text(), "Create/change station in Solvyn 3");
}

// A pending change brings up Ignore changes? first. Answering No makes the record count as refused
// with 0, the changed flag survives and no temporary file is written, so the question comes before
// the binary is stored.
TEST_F(ExchangeTest, UnsavedChangesAreKeptWhenTheUserSaysNo)
{
    w->FuncTreeNodes.AddObject(nullptr, "Station", CreateFuncObj(1, false, 1));
    w->BrixParamsChanged = true;
    dialogs.MessageAnswers.enqueue(mrNo);
    EXPECT_EQ(Send(3, "<EDITCONFIG><STATIONID>1</STATIONID><BINARYCONFIG>" + config +
                          "</BINARYCONFIG></EDITCONFIG>"),
              0u);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Ignore changes?");
    EXPECT_TRUE(w->BrixParamsChanged);
    EXPECT_FALSE(QFile::exists(data.file("TAVIK0$tmpConfigFile.bin")));
}

// LocalPeerUid is replaced to report a user id one above the test's own. The server must then drop
// the connection without an answer, loading and storing nothing.
TEST_F(ExchangeTest, APeerOfAnotherUserIsNotHeard)
{
    LocalPeerUid = [](qintptr) { return qint64(::getuid()) + 1; };
    QLocalSocket socket;
    socket.connectToServer(ExchangeSocketPath(TavikExchangeSocketName));
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(EncodeCopyDataRecord(9, "<EDITCONFIG><STATIONID>1</STATIONID><BINARYCONFIG>" + config +
                                             "</BINARYCONFIG></EDITCONFIG>"));
    socket.flush();
    for (int i = 0; i < 50 && socket.state() == QLocalSocket::ConnectedState; ++i) {
        QCoreApplication::processEvents();
        socket.waitForDisconnected(20);
    }
    EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(socket.bytesAvailable(), 0);
    EXPECT_EQ(w->FuncTreeNodes.GetFirstNode(), nullptr);
    EXPECT_FALSE(QFile::exists(data.file("TAVIK0$tmpConfigFile.bin")));
}

// Loading with a STATIONID and WS gives the configuration an origin. That turns the export item
// into Write back, and the export then shows the command dialog first.
TEST_F(ExchangeTest, SendingBackAsksForTheUpdateCommandAndCarriesTheOrigin)
{
    EXPECT_EQ(Send(2, "<EDITCONFIG><STATIONID>ST-17</STATIONID><WS>Werk</WS><BINARYCONFIG>" + config +
                          "</BINARYCONFIG></EDITCONFIG>"),
              2u);
    FakeSolvyn solvyn;
    DeviceType28Flag = true; // the send item is the IP family's
    w->MnuDateiClick();
    EXPECT_TRUE(w->Ctl<QAction>("MnuExportKonfigJx3net")->isVisible());
    EXPECT_EQ(w->Ctl<QAction>("MnuExportKonfigJx3net")->text(), "Write back configuration to Solvyn 3 net");
    DeviceType28Flag = false;

    // TModalDriver runs one queued action on each modal dialog it meets and counts the dialogs in
    // Shown.
    TModalDriver driver;
    driver.Actions.enqueue([](QWidget* d) {
        auto* confirm = qobject_cast<TConfirmCommandForm*>(d);
        ASSERT_EQ(confirm, ConfirmCommandForm);
        confirm->NoButton->click();
    });
    w->MnuExportKonfigJx3netClick();
    EXPECT_EQ(driver.Shown, 1);
    EXPECT_TRUE(solvyn.Received.isEmpty()) << "No sends nothing";

    driver.Actions.enqueue([](QWidget* d) {
        auto* confirm = qobject_cast<TConfirmCommandForm*>(d);
        confirm->StartDateCheckBox->setChecked(true);
        confirm->DatePicker->setDate(QDate(2026, 12, 24));
        confirm->TimePicker->setTime(QTime(6, 5, 4));
        confirm->YesButton->click();
    });
    w->BrixParamsChanged = true;
    w->MnuExportKonfigJx3netClick();
    ASSERT_EQ(solvyn.Received.size(), 1);
    EXPECT_EQ(solvyn.Numbers.value(0), 1u);
    const QByteArray sent = solvyn.Received[0];
    const QByteArray local = data.read(QString::fromLatin1(ConfigBinFileName()));
    // The STATIONID sent is 0000000001, not the ST-17 received, while WS keeps the origin's value.
    // CREATECMD follows the Yes answer, CMDTIME runs the picked date and time together as
    // yyyyMMddhhmmss, and a NUL closes the message.
    EXPECT_EQ(sent,
              "<EDITEDCONFIG><DEVICETYPE>ZAV Korvo</DEVICETYPE><STATIONID>0000000001</STATIONID>"
              "<WS>Werk</WS><CREATECMD>true</CREATECMD><CMDTIME>20261224060504</CMDTIME><BINARYCONFIG>" +
                  local + "</BINARYCONFIG></EDITEDCONFIG>" + QByteArray(1, '\0'));
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    // A refusal is told.
    solvyn.Result = 0;
    // With Result 0 the refusal shows as a message box, closed by the queued OK.
    driver.Actions.enqueue([](QWidget* d) { qobject_cast<TConfirmCommandForm*>(d)->YesButton->click(); });
    dialogs.MessageAnswers.enqueue(mrOk);
    w->MnuExportKonfigJx3netClick();
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Solvyn 3 (net) has NOT accepted this configuration!");
}

// Without an origin the export goes to the socket with no command dialog. With nobody listening it
// reports no more active; to the listening fake it sends a message with no WS, CREATECMD or
// CMDTIME between STATIONID and BINARYCONFIG.
TEST_F(ExchangeTest, AConfigurationOfNoOriginIsSentWithoutQuestion)
{
    w->FuncTreeNodes.AddObject(nullptr, "Station", CreateFuncObj(1, false, 1));
    w->BrixParamsChanged = true;
    dialogs.MessageAnswers.enqueue(mrOk);
    w->MnuExportKonfigJx3netClick();
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Solvyn 3 (net) is no more active!");

    FakeSolvyn solvyn;
    w->MnuExportKonfigJx3netClick();
    ASSERT_EQ(solvyn.Received.size(), 1);
    EXPECT_TRUE(solvyn.Received[0].startsWith(
        "<EDITEDCONFIG><DEVICETYPE>ZAV Korvo</DEVICETYPE><STATIONID>0000000001</STATIONID><BINARYCONFIG>"));
}
