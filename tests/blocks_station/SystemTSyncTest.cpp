// The time-synchronisation block: its parameters, the round trip of an
// address longer than the edit takes, and its page with the SNTP and hint
// rules and the time-server pick list.
#include "StationTestCreators.h"
#include "blocks/station/FrameSysTSync.h"
#include "blocks/station/SystemTSyncFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigReader.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/SystemFunc.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

class SystemTSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same device number and language offset hold for every test here and in the page
        // fixture derived from this one.
        cfgtest::ResetConfigFileState();
        SetFamilyFlagsFromSelDeviceNo("02801");
        RegisterStationTestCreators();
        LanguageOffset = 10000;
    }
    void TearDown() override { cfgtest::ResetConfigFileState(); }
};

TEST_F(SystemTSync, NewBlockAndItsParameters)
{
    auto made = CreateFuncObj(TypTimeSync, false, 1);
    auto* t = dynamic_cast<TSystemTSyncFunc*>(made.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TypText, "Time synchronisation");
    EXPECT_EQ(t->HelpCtx, 108);
    // Defaults: SNTP off and three empty addresses, each written as a 50-byte NUL-padded string.
    // The printout has only its heading.
    const std::vector<P> empty = {{2, 3, ParamVariant::fromInt32(0)},
                                  {3, 20, ParamVariant::fromString(NulPadded("", 50))},
                                  {4, 20, ParamVariant::fromString(NulPadded("", 50))},
                                  {5, 20, ParamVariant::fromString(NulPadded("", 50))}};
    EXPECT_EQ(CaptureWriteParams(*t), empty);
    EXPECT_EQ(t->XMLPrintParams({}).trimmed(), "Time synchronisation:");
}

// An address read longer than the edit takes stays as read, also through
// the page, and is cut to 50 characters when written.
TEST_F(SystemTSync, LongAddressIsKeptUntilWritten)
{
    // 4 + 60 + 8 = 72 characters, longer than the 50 that are written.
    const QByteArray longAdr = "ntp." + QByteArray(60, 'a') + ".example";
    TSystemTSyncFunc t;
    t.NTPAktiv = 1;
    t.NTPServerAdr1 = longAdr;
    t.NTPServerAdr2 = "de.pool.ntp.org";
    const std::vector<P> written = CaptureWriteParams(t);
    // The long address is cut to its first 50 characters with no padding. The short one is
    // NUL-padded to 50.
    EXPECT_EQ(FindCapturedParam(written, 3)->Value.toString(), longAdr.left(50));
    EXPECT_EQ(FindCapturedParam(written, 4)->Value.toString(), NulPadded("de.pool.ntp.org", 50));

    TSystemTSyncFunc r;
    ReadBackParams(written, r);
    EXPECT_EQ(r.NTPAktiv, 1);
    EXPECT_EQ(r.NTPServerAdr2, "de.pool.ntp.org");

    // Read from a file as it stands.
    r.ReadParams(ReadParamOf(3, ParamVariant::fromString(longAdr + '\0')));
    EXPECT_EQ(r.NTPServerAdr1, longAdr);
    TFrameSysTSync page;
    r.Frame = &page;
    // Showing and taking back the page without a user edit leaves the long address, even though
    // the edit holds at most 50.
    r.DispParams();
    r.ReDispParams();
    EXPECT_EQ(r.NTPServerAdr1, longAdr);
    // Changed by the user, the edit holds.
    page.EditNTPServerAdr[0]->setText(" pool.ntp.org ");
    r.ReDispParams();
    EXPECT_EQ(r.NTPServerAdr1, "pool.ntp.org");
    // The page is local, so the block must not keep pointing at it.
    r.Frame = nullptr;
}

TEST_F(SystemTSync, RoundTripThroughTheConfigurationFile)
{
    TTreeNodes tree;
    // Walks the nodes to the first time-sync block of a family-28 tree.
    golden::buildTree(tree, 28, {TypTimeSync});
    TSystemTSyncFunc* t = nullptr;
    for (TTreeNode* n = tree.GetFirstNode(); n && !t; n = n->GetNext())
        t = dynamic_cast<TSystemTSyncFunc*>(n->Data());
    ASSERT_NE(t, nullptr);
    t->NTPAktiv = 1;
    t->NTPServerAdr1 = "0.pool.ntp.org";
    t->NTPServerAdr2.clear();
    t->NTPServerAdr3 = "192.168.1.1";
    const QByteArray file = golden::encode(tree);
    tree.Clear();
    ASSERT_TRUE(ReadConfigBinData(tree, file, false).ok);
    TSystemTSyncFunc* r = nullptr;
    for (TTreeNode* n = tree.GetFirstNode(); n && !r; n = n->GetNext())
        r = dynamic_cast<TSystemTSyncFunc*>(n->Data());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->NTPAktiv, 1);
    EXPECT_EQ(r->NTPServerAdr1, "0.pool.ntp.org");
    // An empty address comes back empty, not padded.
    EXPECT_EQ(r->NTPServerAdr2, "");
    EXPECT_EQ(r->NTPServerAdr3, "192.168.1.1");
    tree.Clear();
}

TEST(TimeServers, PickListLines)
{
    const QStringList lines = TimeServerPickList();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_FALSE(lines.first().startsWith(u' ')) << "a region first";
    for (const QString& l : lines) {
        // Counts leading blanks by removing them with the regex and comparing lengths. Regions
        // have none, countries one, and servers three.
        const qsizetype blanks = l.size() - QString(l).remove(QRegularExpression("^ +")).size();
        EXPECT_TRUE(blanks == 0 || blanks == 1 || blanks == 3) << l.toStdString();
        EXPECT_EQ(l, l.trimmed().prepend(QString(blanks, u' '))) << "no blanks after a name";
    }
    EXPECT_TRUE(lines.contains("   de.pool.ntp.org"));
    EXPECT_TRUE(TimeServerPoolUrl().startsWith("https://"));
}

class FrameSysTSyncTest : public SystemTSync
{
protected:
    void SetUp() override
    {
        SystemTSync::SetUp();
        // The page exists before DispParams, which fills it from a default block.
        page = std::make_unique<TFrameSysTSync>();
        block.Frame = page.get();
        block.DispParams();
    }
    void TearDown() override
    {
        block.Frame = nullptr;
        SystemTSync::TearDown();
    }
    // Gives the list row of an exact line, or -1 when the line is absent.
    int row(const QString& line) const
    {
        const auto found = page->ListBoxNTPServers->findItems(line, Qt::MatchExactly);
        return found.isEmpty() ? -1 : page->ListBoxNTPServers->row(found.first());
    }

    TSystemTSyncFunc block;
    std::unique_ptr<TFrameSysTSync> page;
};

TEST_F(FrameSysTSyncTest, SntpAndHintRules)
{
    EXPECT_FALSE(page->ChkBoxNTPAktiv->isChecked());
    EXPECT_FALSE(page->EditNTPServerAdr[0]->isEnabled());
    EXPECT_TRUE(page->ButNTPServer[0]->isHidden());
    EXPECT_TRUE(page->LblNTPHint->isHidden());
    EXPECT_FALSE(page->PickListShown());
    EXPECT_EQ(page->EditNTPServerAdr[0]->maxLength(), 50);
    EXPECT_EQ(page->LblNTPServer[1]->text(), "Server address 2");
    EXPECT_EQ(page->LblNTPHint->text(), "Timezone (Station)!  Respect the correct settings!");
    EXPECT_EQ(page->ChkBoxNTPAktiv->text(), "SNTP  Time synchronisation  (UTC/GMT)");

    // Checking SNTP enables all three edits and shows their buttons. The hint shows only while
    // SNTP is on and at least one address is non-empty.
    page->ChkBoxNTPAktiv->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page->EditNTPServerAdr[i]->isEnabled());
        EXPECT_FALSE(page->ButNTPServer[i]->isHidden());
    }
    EXPECT_TRUE(page->LblNTPHint->isHidden()) << "no address yet";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        page->EditNTPServerAdr[i]->setText("x");
        EXPECT_FALSE(page->LblNTPHint->isHidden());
        page->EditNTPServerAdr[i]->clear();
        EXPECT_TRUE(page->LblNTPHint->isHidden());
    }
    page->EditNTPServerAdr[2]->setText("x");
    page->ChkBoxNTPAktiv->setChecked(false);
    EXPECT_TRUE(page->LblNTPHint->isHidden());
}

TEST_F(FrameSysTSyncTest, PickListFillsTheServerOfItsButton)
{
    page->ChkBoxNTPAktiv->setChecked(true);
    // The page grows while the pick list is open and returns to this height when it closes.
    const int shortHeight = page->height();
    page->ButNTPServerClick(1);
    EXPECT_TRUE(page->PickListShown());
    EXPECT_FALSE(page->LblNTPPoolLink->isHidden());
    EXPECT_GT(page->height(), shortHeight);
    // ButMerker remembers which button opened the list, and that button decides which edit a
    // picked server fills.
    EXPECT_EQ(page->ButMerker, page->ButNTPServer[1]);

    // Region and country lines do nothing.
    page->ListBoxNTPServersDblClick(row("Europe"));
    page->ListBoxNTPServersDblClick(row(" Germany"));
    EXPECT_TRUE(page->PickListShown());
    for (QLineEdit* e : page->EditNTPServerAdr)
        EXPECT_TRUE(e->text().isEmpty());

    // A three-blank server line fills edit 1 without the blanks, closes the list and restores the
    // height.
    page->ListBoxNTPServersDblClick(row("   de.pool.ntp.org"));
    EXPECT_EQ(page->EditNTPServerAdr[0]->text(), "");
    EXPECT_EQ(page->EditNTPServerAdr[1]->text(), "de.pool.ntp.org");
    EXPECT_EQ(page->EditNTPServerAdr[2]->text(), "");
    EXPECT_FALSE(page->PickListShown());
    EXPECT_EQ(page->height(), shortHeight);

    // A "?" closes an open list; unchecking SNTP closes it too.
    page->ButNTPServerClick(0);
    page->ButNTPServerClick(2);
    EXPECT_FALSE(page->PickListShown());
    page->ButNTPServerClick(2);
    page->ChkBoxNTPAktiv->setChecked(false);
    EXPECT_FALSE(page->PickListShown());
    EXPECT_EQ(page->ButMerker, nullptr);

    // Taking back the page stores the picked address and the unchecked SNTP flag in the block.
    block.ReDispParams();
    EXPECT_EQ(block.NTPServerAdr2, "de.pool.ntp.org");
    EXPECT_EQ(block.NTPAktiv, 0);
}

} // namespace
