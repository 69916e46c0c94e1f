// One block-protocol dialogue of the online windows against the simulated
// older-family logger: wake, commands, close, and the flags it leaves.
#include "operations/OP1Dialogue.h"
#include "OnlineLinkFixture.h"

TEST_F(OnlineLinkTest, DialogueWakesCommandsAndCloses)
{
    logger->BlockAnswers["F0017G0001"] = {SimOp1Block("K01000012345", 0, true, false)};
    OpenSerial();
    {
        TOP1Dialogue dialogue(*kom);
        ASSERT_TRUE(dialogue.IsOpen());
        EXPECT_TRUE(dialogue.Command("F0017G0001", "K23", 4000, 1).startsWith("K01000012345"));
        const TOP1DialogueEnd end = dialogue.Close();
        EXPECT_TRUE(end.ProtokollWasOpen);
        EXPECT_FALSE(end.Cancelled);
        EXPECT_FALSE(kom->ProtokollIsOpen);
    }
    EXPECT_EQ(BlockRequests(), (QByteArrayList{"S0001", "F0017G0001", "A"}));
}

TEST_F(OnlineLinkTest, DialogueEndsOneLeftOpenFirstUnlessOnAModem)
{
    OpenSerial();
    {
        TOP1Dialogue dialogue(*kom, true);
        EXPECT_TRUE(dialogue.IsOpen()); // the answer to the first "A" does not count
    }
    EXPECT_EQ(BlockRequests(), (QByteArrayList{"A", "S0001", "A"}));
}

TEST_F(OnlineLinkTest, DialogueReportsAFailedCommandAndClosesAnyway)
{
    logger->BlockAnswers["F0017G0001"] = {QByteArray()}; // the logger stays silent
    OpenSerial();
    TOP1Dialogue dialogue(*kom);
    EXPECT_TRUE(dialogue.Command("F0017G0001", "K23", 300, 1).isEmpty());
    EXPECT_FALSE(dialogue.IsOpen());
    EXPECT_TRUE(dialogue.Command("F0017G0002", "K23", 300, 1).isEmpty());
    const TOP1DialogueEnd end = dialogue.Close();
    EXPECT_FALSE(end.ProtokollWasOpen);
    EXPECT_FALSE(kom->ProtokollIsOpen);
    EXPECT_FALSE(kom->OP1AbbruchFlag);
    EXPECT_EQ(BlockRequests(), (QByteArrayList{"S0001", "F0017G0001", "A"}));
}
