// The alarm management page offscreen: panels, new records, renaming,
// deleting with the limit blocks' references, groups, the path and action
// layouts, the index rule and the interval rule.
#include "StationTestCreators.h"
#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/MeasurementFuncs.h"
#include "blocks/station/alarms/FrameAlarmMng.h"
#include "common/MessageDlg.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "support/BlockRoundTrip.h"
#include "support/QueuedDialogService.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Both sets of creators are needed: target() adds limit value and status alarm blocks, which the
// station creators alone cannot build.
void registerCreators()
{
    RegisterStationTestCreators();
    RegisterMeasurementFuncCreators();
}

// Builds an address record with the given name and index number and fixed repeats, pause and voice
// alarm number; every other field keeps what a default-constructed record holds, so each test sets
// only what it checks.
AlarmAdressRec record(const QByteArray& name, int32_t indexNr = 1)
{
    AlarmAdressRec a;
    a.Name = name;
    a.IndexNr = indexNr;
    a.Repeats = 3;
    a.RepPause = 3;
    a.VoiceAlarmNr = 1;
    return a;
}

// Each test opens a block tree of one family, shows the alarm page by selecting the tree's alarm
// block and feeds the page's dialogs from the queued answers in dialogs; tests that loop over
// families reset t at the end of each pass, so the next open() starts from a new tree.
class FrameAlarmMngTest : public ::testing::Test
{
protected:
    void open(const char* family)
    {
        // open() replaces any earlier tree and points the global tree pointer at it; naming the
        // channel "Level" is what the reference reports quote after the channel number.
        t = std::make_unique<blocktest::BlockTree>(family, registerCreators);
        FuncTreeItems = &t->tree;
        if (auto* k = dynamic_cast<TKanalFunc*>(t->channel->Data()))
            k->Name = "Level";
    }
    void TearDown() override { t.reset(); }

    // Walks the tree in order and returns the first node whose block has the alarm type, or null
    // when the family's tree has none.
    TTreeNode* alarmNode() const
    {
        for (TTreeNode* n = t->tree.GetFirstNode(); n; n = n->GetNext())
            if (n->Data() && n->Data()->TypNr == TypAlarm)
                return n;
        return nullptr;
    }
    // Selecting the alarm node makes the tree show its page; the cast gives null when the page
    // shown is not the alarm management frame.
    TFrameAlarmMng* show() { return dynamic_cast<TFrameAlarmMng*>(t->select(alarmNode())); }
    // A limit value (169) or status alarm (170) block below the channel with that target.
    int32_t& target(int typNr, int32_t nr)
    {
        // The returned reference points into the new block's field, so after a delete a test reads
        // what the page did to that block's target; it stays valid only while t's tree holds the
        // block.
        TTreeNode* n = t->addNew(typNr);
        if (auto* l = dynamic_cast<TLimitWertFunc*>(n->Data()))
            return l->AlarmAdrGrpID = nr;
        return dynamic_cast<TLimitStatusFunc*>(n->Data())->AlarmAdrGrpID = nr;
    }
    // The row is made current first because the key handlers act on the list's current item; the
    // handler is then called with the key code.
    static void key(QListWidget* list, int row, int k, const std::function<void(int)>& handler)
    {
        list->setCurrentRow(row);
        handler(k);
    }

    std::unique_ptr<blocktest::BlockTree> t;
    TQueuedDialogService dialogs;
};

// An empty address list hides both panels on each family; the first new record shows the action
// panel on Korvo ("02800") and the address panel on the others. The answer "  Pump " is stored
// trimmed, and Korvo records start with index 1 and path and kind 0, the others with index 0, path
// 1 and kind 2.
TEST_F(FrameAlarmMngTest, EmptyBookShowsNoPanelUntilTheFirstNew)
{
    const struct
    {
        const char* family;
        bool korvo;
        int32_t komWeg, komArt;
    } rows[] = {{"02800", true, 0, 0}, {"0252", false, 1, 2}, {"027", false, 1, 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.family);
        open(r.family);
        TFrameAlarmMng* p = show();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->PanelAlmMngAdresse->isHidden());
        EXPECT_TRUE(p->PanelAlmMngAction->isHidden());
        dialogs.InputAnswers.enqueue(QStringLiteral("  Pump "));
        p->ButAlmMngAdressenNeuClick();
        QWidget* panel = r.korvo ? p->PanelAlmMngAction : p->PanelAlmMngAdresse;
        QWidget* other = r.korvo ? p->PanelAlmMngAdresse : p->PanelAlmMngAction;
        EXPECT_FALSE(panel->isHidden());
        EXPECT_TRUE(other->isHidden());
        ASSERT_EQ(AlarmAdressArray.size(), 1);
        EXPECT_EQ(AlarmAdressArray[0].Name, "Pump");
        EXPECT_EQ(AlarmAdressArray[0].KomWeg, r.komWeg);
        EXPECT_EQ(AlarmAdressArray[0].KomArt, r.komArt);
        EXPECT_EQ(AlarmAdressArray[0].IndexNr, r.korvo ? 1 : 0);
        // The same name in other case selects the record instead.
        dialogs.InputAnswers.enqueue(QStringLiteral("PUMP"));
        // "PUMP" matches "Pump" without regard to case, so the second new selects that record and
        // adds none.
        p->ButAlmMngAdressenNeuClick();
        EXPECT_EQ(AlarmAdressArray.size(), 1);
        t.reset();
    }
}

// "gate" clashes with "Gate" regardless of case, so leaving the page keeps "Pump"; a free name is
// taken, and every occurrence in the groups' CRLF-separated member lists follows it, the repeated
// one too, while other groups stay as they were.
TEST_F(FrameAlarmMngTest, RenameIsRefusedForAnotherNameAndFollowedByTheGroups)
{
    open("02800");
    AlarmAdressArray = {record("Pump", 1), record("Gate", 2)};
    AlarmGroupArray = {{"Night", "Pump\r\nGate\r\nPump\r\n", 1}, {"Day", "Gate\r\n", 2}};
    TFrameAlarmMng* p = show();
    p->EditAlmMngActName->setText(QStringLiteral("gate"));
    t->leave();
    EXPECT_EQ(AlarmAdressArray[0].Name, "Pump");

    p = show();
    EXPECT_EQ(p->EditAlmMngActName->text(), QStringLiteral("Pump"));
    p->EditAlmMngActName->setText(QStringLiteral("Drain"));
    t->leave();
    EXPECT_EQ(AlarmAdressArray[0].Name, "Drain");
    EXPECT_EQ(AlarmGroupArray[0].Adressen, "Drain\r\nGate\r\nDrain\r\n");
    EXPECT_EQ(AlarmGroupArray[1].Adressen, "Gate\r\n");
}

// Both families delete the second action "Gate": the first queued answer confirms the question,
// the second acknowledges the report of the blocks that used it.
TEST_F(FrameAlarmMngTest, DeletingAnActionMovesTheReferencesBehindIt)
{
    const struct
    {
        const char* family;
        bool korvo;
    } rows[] = {{"02800", true}, {"0252", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.family);
        open(r.family);
        AlarmAdressArray = {record("Pump", 1), record("Gate", 2), record("Siren", 3)};
        AlarmGroupArray = {{"Night", "Gate\r\nPump\r\nGate\r\n", 1}};
        // The test expects targets from 10001 up to follow the actions by position: the target of
        // the deleted second action (10002) becomes 0, the one behind it (10003) moves down to
        // 10002, and 10001, group 1 and 20001 stay; the status alarm aimed at 10002 becomes 0 as
        // well.
        int32_t& toDeleted = target(TypLimitValue, 10002);
        int32_t& behind = target(TypLimitValue, 10003);
        int32_t& before = target(TypLimitValue, 10001);
        int32_t& group = target(TypLimitValue, 1);
        int32_t& plc = target(TypLimitValue, 20001);
        int32_t& status = target(TypStatusAlarm, 10002);
        TFrameAlarmMng* p = show();
        dialogs.MessageAnswers << mrYes << mrOk;
        dialogs.Messages.clear();
        key(p->ListBoxAlmMngAdressen, 1, Qt::Key_Delete, [p](int k) { p->ListBoxAlmMngAdressenKeyUp(k); });
        ASSERT_EQ(AlarmAdressArray.size(), 2);
        EXPECT_EQ(AlarmAdressArray[1].Name, "Siren");
        EXPECT_EQ(toDeleted, 0);
        EXPECT_EQ(behind, 10002);
        EXPECT_EQ(before, 10001);
        EXPECT_EQ(group, 1);
        EXPECT_EQ(plc, 20001);
        EXPECT_EQ(status, 0);
        // Gate is taken out of the group wherever it occurs, leaving only Pump.
        EXPECT_EQ(AlarmGroupArray[0].Adressen, "Pump\r\n");
        ASSERT_EQ(dialogs.Messages.size(), 2);
        EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Do you really wish to delete the action Gate?"));
        // Korvo lists each block that used the action, by kind and channel; the older family's
        // report ends with the name in upper case.
        if (r.korvo)
            EXPECT_EQ(
                dialogs.Messages[1].Text,
                QStringLiteral("Action \"Gate\" was used in limit module of this channel: 0001/Level\r\n"
                               "Action \"Gate\" was used in status action module of this channel: "
                               "0001/Level\r\n"));
        else
            EXPECT_TRUE(dialogs.Messages[1].Text.endsWith(QStringLiteral(" GATE")));
        // The selection stays on row 1, which now holds Siren.
        EXPECT_EQ(p->ListBoxAlmMngAdressen->currentRow(), 1);
        t.reset();
    }
}

// Answering No to the question leaves both the record and the block's target untouched.
TEST_F(FrameAlarmMngTest, NoDeleteWithoutYes)
{
    open("02800");
    AlarmAdressArray = {record("Pump")};
    int32_t& ref = target(TypLimitValue, 10001);
    TFrameAlarmMng* p = show();
    dialogs.MessageAnswers << mrNo;
    key(p->ListBoxAlmMngAdressen, 0, Qt::Key_Delete, [p](int k) { p->ListBoxAlmMngAdressenKeyUp(k); });
    EXPECT_EQ(AlarmAdressArray.size(), 1);
    EXPECT_EQ(ref, 10001);
}

// Deleting the first of two groups clears the target that named it (1 becomes 0) and lowers the
// later group's number (2 becomes 1), while 10001 and 20001 stay; the report names only the limit
// block that used the deleted group. With the groups tab current, the page's help context is 271.
TEST_F(FrameAlarmMngTest, DeletingAGroupLowersTheGroupsBehindIt)
{
    open("02800");
    AlarmAdressArray = {record("Pump")};
    AlarmGroupArray = {{"Night", "Pump\r\n", 1}, {"Day", "Pump\r\n", 2}};
    int32_t& first = target(TypLimitValue, 1);
    int32_t& second = target(TypLimitValue, 2);
    int32_t& single = target(TypLimitValue, 10001);
    int32_t& plc = target(TypStatusAlarm, 20001);
    TFrameAlarmMng* p = show();
    p->PageControlAlarmManagement->setCurrentWidget(p->TabSheetAlmMngAdressgruppen);
    EXPECT_EQ(p->TabHelpCtx(), 271);
    dialogs.MessageAnswers << mrYes << mrOk;
    key(p->ListBoxAlmMngAdrGruppen, 0, Qt::Key_Delete, [p](int k) { p->ListBoxAlmMngAdrGruppenKeyUp(k); });
    ASSERT_EQ(AlarmGroupArray.size(), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(single, 10001);
    EXPECT_EQ(plc, 20001);
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(
        dialogs.Messages[1].Text,
        QStringLiteral("Action group \"Night\" was used in limit module of this channel: 0001/Level\r\n"));
}

// An empty answer names the new group "New group" with index 1. The available list shows Gate
// first, and a drag from the action list is refused. Dropping Pump at 0, then Gate at 0, then Gate
// at 5 (past the end, so it lands last) gives Gate, Pump, Gate: a member may appear twice.
TEST_F(FrameAlarmMngTest, MembersAreDraggedFromTheAvailableListAndDeleted)
{
    open("02800");
    AlarmAdressArray = {record("Pump", 1), record("Gate", 2)};
    TFrameAlarmMng* p = show();
    dialogs.InputAnswers.enqueue(QString(""));
    p->PageControlAlarmManagement->setCurrentWidget(p->TabSheetAlmMngAdressgruppen);
    p->ButAlmMngAdrGruppeNeuClick();
    ASSERT_EQ(AlarmGroupArray.size(), 1);
    EXPECT_EQ(AlarmGroupArray[0].Name, "New group");
    EXPECT_EQ(AlarmGroupArray[0].IndexNrGrp, 1);
    QListWidget* avail = p->ListBoxAlmMngAdrGrpAvailable;
    ASSERT_EQ(avail->count(), 2);
    EXPECT_EQ(avail->item(0)->text(), QStringLiteral("Gate"));
    EXPECT_FALSE(p->ListBoxAlmMngAdrGrpMembersDragOver(p->ListBoxAlmMngAdressen));
    avail->setCurrentRow(1);
    p->ListBoxAlmMngAdrGrpMembersDragDrop(avail, 0);
    avail->setCurrentRow(0);
    p->ListBoxAlmMngAdrGrpMembersDragDrop(avail, 0);
    p->ListBoxAlmMngAdrGrpMembersDragDrop(avail, 5);
    EXPECT_EQ(AlarmGroupArray[0].Adressen, "Gate\r\nPump\r\nGate\r\n");
    // Deleting member row 1 removes only the Pump entry; the selection stays at row 1, now the
    // second Gate.
    key(p->ListBoxAlmMngAdrGrpMembers, 1, Qt::Key_Delete,
        [p](int k) { p->ListBoxAlmMngAdrGrpMembersKeyUp(k); });
    EXPECT_EQ(AlarmGroupArray[0].Adressen, "Gate\r\nGate\r\n");
    EXPECT_EQ(p->ListBoxAlmMngAdrGrpMembers->currentRow(), 1);
}

// On family "025" some chosen paths are replaced: 4 and 6 become 1, 5 becomes 3, 8 becomes 7;
// "0252" keeps 4. The page shows the replacement and stores it in the record at once.
TEST_F(FrameAlarmMngTest, BrixomatWithoutCom2FallsBackToCom1)
{
    const struct
    {
        const char* family;
        int chosen, shown;
    } rows[] = {{"025", 4, 1}, {"025", 5, 3}, {"025", 6, 1}, {"025", 8, 7}, {"0252", 4, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.family << " path " << r.chosen);
        open(r.family);
        AlarmAdressArray = {record("Pump")};
        AlarmAdressArray[0].KomWeg = 1;
        TFrameAlarmMng* p = show();
        p->CmbBoxAlmMngAdrComPfad->setCurrentIndex(r.chosen);
        p->CmbBoxAlmMngAdrComPfadChange(p->CmbBoxAlmMngAdrComPfad);
        EXPECT_EQ(p->CmbBoxAlmMngAdrComPfad->currentIndex(), r.shown);
        EXPECT_EQ(AlarmAdressArray[0].KomWeg, r.shown);
        t.reset();
    }
}

// An older family's record with path 5 puts the type combo at 3 and the protocol combo at 1 and
// hides the number edit; leaving the page changes none of the record's fields.
TEST_F(FrameAlarmMngTest, OlderFamilyRecordIsShownAndStoredByPath)
{
    open("0252");
    AlarmAdressRec a = record("Line");
    a.KomWeg = 5; // data transmission on COM2: the level in both numbers
    a.KomArt = 3;
    a.ProtTyp = 4;
    a.Repeats = 1;
    AlarmAdressArray = {a};
    TFrameAlarmMng* p = show();
    EXPECT_EQ(p->CmbBoxAlmMngAdrComTyp->currentIndex(), 3);
    EXPECT_EQ(p->CmbBoxAlmMngAdrComProtTyp->currentIndex(), 1);
    EXPECT_TRUE(p->EditAlmMngAdrNr->isHidden());
    t->leave();
    EXPECT_EQ(AlarmAdressArray[0], a);

    // With path 6 the voice edit shows "123" for the prefix "12x34" and shows the alarm number
    // spin; leaving stores "123" back into the prefix.
    AlarmAdressArray[0].KomWeg = 6; // voice announcer
    AlarmAdressArray[0].KomArt = 0;
    AlarmAdressArray[0].SMSPrefix = "12x34";
    p = show();
    EXPECT_EQ(p->EditAlmMngAdrVoiceQuit->text(), QStringLiteral("123"));
    EXPECT_FALSE(p->SpinEditAlmMngAdrVoiceAlarmNr->isHidden());
    t->leave();
    EXPECT_EQ(AlarmAdressArray[0].SMSPrefix, "123");
}

// Korvo index numbers skip those in use: with 1, 2, 3 and 5 taken, setting A's spin to 2 steps on
// to 4. For D, setting 4, which A now holds, steps down past 3 and 2 to 1, freed when A moved.
TEST_F(FrameAlarmMngTest, KorvoIndexSpinStepsOverTakenNumbers)
{
    open("02800");
    AlarmAdressArray = {record("A", 1), record("B", 2), record("C", 3), record("D", 5)};
    TFrameAlarmMng* p = show();
    p->SpinEditAlmMngActIndexNr->setValue(2);
    EXPECT_EQ(p->SpinEditAlmMngActIndexNr->value(), 4);
    t->leave();
    EXPECT_EQ(AlarmAdressArray[0].IndexNr, 4);

    p = show();
    p->ListBoxAlmMngAdressen->setCurrentRow(3);
    p->ListBoxAlmMngAdressenClick();
    p->SpinEditAlmMngActIndexNr->setValue(4);
    EXPECT_EQ(p->SpinEditAlmMngActIndexNr->value(), 1);
}

// The record starts with the device "Web" at path index 6. Choosing the second device, "Satellite
// - GOES", switches the path combo to 5, keeps path 2 in the record, sets the kind to 0 and stores
// the chosen name.
TEST_F(FrameAlarmMngTest, SatelliteTransmissionTurnsTheIntervalIntoAMessage)
{
    open("02800");
    IPTransmissionNames = "Web\r\nSatellite - GOES\r\n";
    AlarmAdressRec a = record("Send");
    a.KomWeg = 2;
    a.KomArt = 1;
    a.ProtTyp = 2;
    a.InstanzName = "Web";
    a.Adresse = "014";
    AlarmAdressArray = {a};
    TFrameAlarmMng* p = show();
    EXPECT_EQ(p->CmbBoxAlmMngActKomWeg->currentIndex(), 6);
    EXPECT_EQ(p->CmbBoxAlmMngActComProtTyp->currentIndex(), 1);
    p->CmbBoxAlmMngActDeviceName->setCurrentIndex(1);
    p->CmbBoxAlmMngActDeviceNameChange(p->CmbBoxAlmMngActDeviceName);
    EXPECT_EQ(p->CmbBoxAlmMngActKomWeg->currentIndex(), 5);
    EXPECT_EQ(AlarmAdressArray[0].KomWeg, 2);
    EXPECT_EQ(AlarmAdressArray[0].KomArt, 0);
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "Satellite - GOES");
}

// With a 600 s sample interval, a storage interval of 15 minutes (900 s, not a multiple) steps
// back to 10:00, while 30 minutes is kept and stored as 1800 s. The channel's single entry in the
// exchange list is checked, and the address stays "0000".
TEST_F(FrameAlarmMngTest, StorageIntervalStepsBackToAMultipleOfTheSampleInterval)
{
    open("02800");
    AlarmAdressRec a = record("Faster");
    a.KomWeg = 3;
    a.MessIntervallXch = 600;
    a.StoreIntervallXch = 600;
    a.Adresse = "0000";
    AlarmAdressArray = {a};
    TFrameAlarmMng* p = show();
    EXPECT_EQ(p->CmbBoxAlmMngActKomArt->currentText(), QStringLiteral("00:10:00"));
    QComboBox* store = p->CmbBoxAlmMngActComProtTyp;
    store->setCurrentIndex(store->findText(QStringLiteral("00:15:00")));
    p->CmbBoxAlmMngActComProtTypChange(store);
    EXPECT_EQ(store->currentText(), QStringLiteral("00:10:00"));
    store->setCurrentIndex(store->findText(QStringLiteral("00:30:00")));
    p->CmbBoxAlmMngActComProtTypChange(store);
    EXPECT_EQ(store->currentText(), QStringLiteral("00:30:00"));
    ASSERT_EQ(p->ChkLstBoxAlmMngActChanToIntXch->count(), 1);
    EXPECT_EQ(p->ChkLstBoxAlmMngActChanToIntXch->item(0)->checkState(), Qt::Checked);
    t->leave();
    EXPECT_EQ(AlarmAdressArray[0].StoreIntervallXch, 1800);
    EXPECT_EQ(AlarmAdressArray[0].Adresse, "0000");
}

// The output combo follows the model: 10 items ending in "K 3-4" for "02800", 14 ending in "M 3-4"
// for "02801".
TEST_F(FrameAlarmMngTest, KorvoOutputListFollowsTheModel)
{
    const struct
    {
        const char* family;
        int outputs;
        const char* last;
    } rows[] = {{"02800", 10, "K 3-4   ( 100mA )"}, {"02801", 14, "M 3-4   ( 100mA )"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.family);
        open(r.family);
        AlarmAdressArray = {record("Horn")};
        TFrameAlarmMng* p = show();
        QComboBox* c = p->CmbBoxAlmMngActKomArt;
        ASSERT_EQ(c->count(), r.outputs);
        EXPECT_EQ(c->itemText(c->count() - 1), QString::fromLatin1(r.last));
        t.reset();
    }
}

} // namespace
