// The bubbler logger's value command against the simulated bubbler logger:
// the sensor's measuring time is asked first, the dialogue is closed with
// "A", and a logger that does not wake gets no command.
#include "operations/RUVBasicOpLink.h"
#include "BubblerLinkFixture.h"
#include "operations/OP1Values.h"
#include "support/Op1ValueAnswer.h"

namespace {

} // namespace

TEST_F(BubblerLinkTest, ValueCommandIsOneDialogue)
{
    TSimSensorLogger& sim = StartLogger(
        0, [](TSimSensorLogger& l) { l.BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("+01200")}; });
    OpenLink();

    const QByteArray answer = RUVBasicOpOP1Command(*kom, "F0017G0001", nullptr);

    EXPECT_DOUBLE_EQ(DecodeOP1Value(answer, true, OP1ValueStyle::StyleBubbler).Value, 1.2);
    EXPECT_EQ(SensorCommands("0OXM!"), 1);
    const QByteArrayList requests = sim.Requests();
    const qsizetype wake = requests.indexOf("S0001");
    const qsizetype command = requests.indexOf("F0017G0001");
    ASSERT_GE(wake, 0);
    ASSERT_GT(command, wake);
    EXPECT_EQ(requests.lastIndexOf("A"), requests.size() - 1) << requests.join(' ').toStdString();
    EXPECT_FALSE(kom->ProtokollIsOpen);
    EXPECT_FALSE(kom->OP1AbbruchFlag);
}

TEST_F(BubblerLinkTest, LoggerThatDoesNotWakeGetsNoCommand)
{
    TSimSensorLogger& sim = StartLogger(0, [](TSimSensorLogger& l) {
        l.WakeUnanswered = true;
        l.BlockAnswers["F0017G0001"] = {SimOp1LevelAnswer("+01200")};
    });
    OpenLink();

    EXPECT_TRUE(RUVBasicOpOP1Command(*kom, "F0017G0001", nullptr).isEmpty());
    const QByteArrayList requests = sim.Requests();
    EXPECT_TRUE(requests.contains("S0001"));
    EXPECT_FALSE(requests.contains("F0017G0001"));
    EXPECT_FALSE(requests.contains("A"));
    EXPECT_FALSE(kom->ProtokollIsOpen);
}
