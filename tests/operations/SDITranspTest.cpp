// The bubbler sensor through the logger's vendor transparent mode: the
// answers' numbers and texts, one request with its open and close bracket,
// and what the user sees when the sensor, the mode or its end fail.
#include "BubblerLinkFixture.h"

// The parsers take the character in front of the number as the sensor's address: only address 0
// yields a number or a text, and the text stops at the first "<cr><lf>" marker, so whatever
// follows it, such as the logger's prompt, is ignored.
TEST(SDITranspParse, NumberAndTextAfterTheAddress)
{
    // Each case pairs a raw transparent-mode answer with the number ParseSDIInt must return and
    // the text ParseSDIText must return; SDINoNumber stands for "no integer here".
    const struct
    {
        const char* answer;
        int number;
        const char* text;
    } cases[] = {
        {"0+300<cr><lf>\r\nZAV-SDI>", 300, "+300"},
        {"0123<cr><lf>", 123, "123"},
        {"0-5", -5, "-5"},
        {"0+2.5<cr><lf>", SDINoNumber, "+2.5"},
        {"0<cr><lf>", SDINoNumber, ""},
        {"1+257<cr><lf>", SDINoNumber, ""},
        {"", SDINoNumber, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSDIInt(c.answer), c.number) << c.answer;
        EXPECT_EQ(ParseSDIText(c.answer), c.text) << c.answer;
    }
}

// One request makes three logger lines in this order: the mode entry, the body prefixed with
// address 0, then a single quit. The sensor sees the body with a '!' terminator.
TEST_F(BubblerLinkTest, RequestOpensSendsAndLeavesTheMode)
{
    sensor->SetMeasPeriod(120);
    StartLogger();
    OpenLink();
    const QByteArray answer = SDITranspRequest(*kom, "OXM");
    EXPECT_TRUE(answer.startsWith("0+120<cr><lf>")) << answer.constData();
    EXPECT_EQ(ParseSDIInt(answer), 120);
    // Each request has its own bracket: no other entry or quit line appears around "0OXM".
    EXPECT_EQ(logger->Requests(), (QByteArrayList{"CL/ZAVSDI/TRANSP", "0OXM", "quit"}));
    EXPECT_EQ(bus.CommandTexts(), QList<QByteArray>{"0OXM!"});
    EXPECT_EQ(logger->Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
}

TEST_F(BubblerLinkTest, AnswerFromAnotherAddressIsNoNumber)
{
    bus.AddSensor([] {
        SimSdi12Sensor other = SimBubblerSensor(std::make_shared<TSimBubblerState>(), 257);
        other.Faults.OtherAddress = true;
        return other;
    }());
    logger = std::make_unique<TSimSensorLogger>(pty, bus, 2);
    logger->Start();
    OpenLink();
    const QByteArray answer = SDITranspRequest(*kom, "D0");
    EXPECT_TRUE(answer.startsWith("1+257<cr><lf>")) << answer.constData();
    EXPECT_EQ(ParseSDIInt(answer), SDINoNumber);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

// A sensor that never answers is asked three times; after the failure message the quit is still
// sent once, so the logger ends in command mode.
TEST_F(BubblerLinkTest, SilentSensorGetsThreeAttemptsAndTheModeIsStillLeft)
{
    StartLogger();
    bus.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.Silent = true; });
    OpenLink();
    // The one queued answer closes the failure message; a missing answer would leave the message
    // without a reply.
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(SDITranspRequest(*kom, "OXM").isEmpty());
    EXPECT_EQ(SensorCommands("0OXM!"), 3);
    EXPECT_EQ(MessageTexts(), QStringList{"Command OXM not successful!"});
    EXPECT_EQ(logger->Requests().count("quit"), 1);
    EXPECT_EQ(logger->Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
}

TEST_F(BubblerLinkTest, RefusedModeSendsNoSensorCommand)
{
    // With the vendor mode refused, the request stops before any sensor command reaches the bus.
    StartLogger(0, [](TSimSensorLogger& l) { l.Core.RefuseVendorMode = true; });
    OpenLink();
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(SDITranspRequest(*kom, "OXM").isEmpty());
    EXPECT_EQ(MessageTexts(), QStringList{"ZAV-SDI Transparent mode not possible (at the moment)!"});
    EXPECT_TRUE(bus.CommandTexts().isEmpty());
    // Two quit lines after a refused entry; they say nothing more.
    EXPECT_EQ(logger->Requests().count("quit"), 2);
    EXPECT_EQ(logger->Requests().count("0OXM"), 0);
}

// The answer arrives and still parses (30) even though the quit is never confirmed; the quit is
// retried ten times before the message.
TEST_F(BubblerLinkTest, UnconfirmedQuitIsReportedAfterTenTries)
{
    StartLogger(0, [](TSimSensorLogger& l) { l.Core.QuitUnconfirmed = true; });
    OpenLink();
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(ParseSDIInt(SDITranspRequest(*kom, "OXM")), 30);
    EXPECT_EQ(MessageTexts(), QStringList{"ZAV-SDI Transparent Mode could NOT be closed successfully!"});
    EXPECT_EQ(logger->Requests().count("quit"), 10);
}

// Without OpenLink nothing at all is written to the logger, not even the mode entry.
TEST_F(BubblerLinkTest, NoRequestWithoutAnOpenLink)
{
    StartLogger();
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(SDITranspRequest(*kom, "OXM").isEmpty());
    EXPECT_EQ(MessageTexts(), QStringList{"Connection with RUV is not open!"});
    EXPECT_TRUE(logger->Received().isEmpty());
}

// Operation 24 opens the port itself, makes one request and closes the port again; the QVariant it
// returns holds the raw answer bytes, which parse back to the 0x36 set on the sensor.
TEST_F(BubblerLinkTest, OperationOpensTheLinkForOneRequest)
{
    sensor->SetSwitchBits(0x36);
    StartLogger();
    const QVariant answer = kom->DoBrixKommunikation(24, "OOC", false);
    EXPECT_EQ(ParseSDIInt(answer.toByteArray()), 0x36);
    EXPECT_TRUE(logger->Requests().contains("0OOC"));
    EXPECT_FALSE(kom->PortIsOpen);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
}
