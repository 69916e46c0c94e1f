// The station and channel blocks on the main window's page host: selecting
// shows their pages, typing counts as an edit, leaving commits.
#include "app/FrmLPBase.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/FrameKanal.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"
#include "config/SystemPage.h"
#include "support/QueuedDialogService.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the main window with its station group box filled and shown, so selecting a node can make
// the page visible and the focus and key tests work.
class StationChannelPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The family flags are set before the window is built; the node label checked later starts
        // with the family name these flags give.
        SetFamilyFlagsFromSelDeviceNo("02800");
        w = std::make_unique<TFrmLPBase>();
        BuildSystemGroupBox(w->GrpBoxSystem);
        // The global SystemGroupBox points into the window, so TearDown destroys the window first
        // and then clears the pointer so it is not left dangling.
        SystemGroupBox = w->GrpBoxSystem;
        w->resize(1000, 700);
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        SystemGroupBox = nullptr;
    }
    std::unique_ptr<TFrmLPBase> w;
    TQueuedDialogService dialogs;
};

TEST_F(StationChannelPages, EditsReachTheBlocksWhenThePageIsLeft)
{
    TTreeNodes& t = w->FuncTreeNodes;
    auto st = std::make_unique<TSystemFunc>();
    // The lag is in minutes: -570 is 9 h 30 min behind, which the UTC combo shows as "-09:30".
    st->UTCLag = -570;
    TSystemFunc* station = st.get();
    // The tree takes ownership of each block; the raw pointers are kept only to read the blocks
    // after the pages commit.
    TTreeNode* stationNode = t.AddObject(nullptr, "Station", std::move(st));
    auto ch = std::make_unique<TKanalFunc>();
    TKanalFunc* channel = ch.get();
    TTreeNode* channelNode = t.AddObject(nullptr, "Channel", std::move(ch));

    t.SetSelected(stationNode);
    EXPECT_EQ(CurrentGrpBox, w->GrpBoxSystem);
    EXPECT_TRUE(w->GrpBoxSystem->isVisible());
    auto* utc = w->GrpBoxSystem->findChild<QComboBox*>("CmbBoxSysUTC");
    EXPECT_EQ(utc->currentText(), "-09:30");
    EXPECT_FALSE(w->BrixParamsChanged);
    auto* nr = w->GrpBoxSystem->findChild<QLineEdit*>("EditSysNr");
    nr->setFocus();
    nr->selectAll();
    // The selected text is replaced by "ab"; the keystroke alone marks the parameters as changed,
    // before anything is committed.
    QTest::keyClicks(nr, "ab");
    EXPECT_TRUE(w->BrixParamsChanged);

    // Leaving the station page commits it: "ab" is upper-cased and left-padded with zeros to ten
    // characters, giving "00000000AB", and the node label is rebuilt from it.
    t.SetSelected(channelNode);
    EXPECT_EQ(station->Nr, "00000000AB");
    EXPECT_EQ(stationNode->Text(), "Korvo 1000: 00000000AB / Korvo1000_1");
    auto* frame = dynamic_cast<TFrameKanal*>(channel->Frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->EditKanalNr->text(), "0001");
    frame->EditKanalNr->setFocus();
    frame->EditKanalNr->selectAll();
    // "7" replaces "0001" and is padded to four digits when the page is left.
    QTest::keyClicks(frame->EditKanalNr, "7");

    t.SetSelected(stationNode);
    EXPECT_EQ(channel->Nr, "0007");
    EXPECT_EQ(channelNode->Text(), "Channel: 0007 / CHANNEL");
    // Leaving the channel page releases its frame and clears the block's Frame pointer.
    EXPECT_EQ(channel->Frame, nullptr);
}

} // namespace
