// The alarm and action management block: the address book and its groups
// through writing and reading on each family, the member bytes, the Korvo
// reference names and caption, and the printout.
#include "StationTestCreators.h"
#include "blocks/station/alarms/SystemAlarmFunc.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/SystemFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/ConfigBinEntries.h"
#include "support/ParamCapture.h"

#include <gtest/gtest.h>

namespace {

TSystemAlarmFunc* alarmBlock(TTreeNodes& tree)
{
    // Returns the data of the first node, in GetNext order, that is a TSystemAlarmFunc, or null
    // when there is none.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (auto* a = dynamic_cast<TSystemAlarmFunc*>(n->Data()))
            return a;
    return nullptr;
}

TTreeNode* alarmNode(TTreeNodes& tree)
{
    // Finds the node by type number, skipping nodes without data, and returns null when there is
    // none.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == TypAlarm)
            return n;
    return nullptr;
}

// Function, instance, parameter number and link task of the function-3 and -4 entries.
struct Stored
{
    int funcNr, instNr, paramNr, task;
    bool operator==(const Stored&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Stored& s)
{
    // Prints an entry as function.instance#parameter with its task, for gtest failure messages.
    return os << s.funcNr << "." << s.instNr << "#" << s.paramNr << " task " << s.task;
}

std::vector<Stored> alarmEntries(const QByteArray& file)
{
    // Parses the written file and keeps the entries of functions 3 and 4 in file order. An entry
    // without a link gets task -1.
    std::vector<Stored> out;
    for (const Entry& e : entries(file))
        if (e.funcNr == 3 || e.funcNr == 4)
            out.push_back({e.funcNr, e.instNr, e.paramNr, e.hasLink ? e.link.Self.TaskID : -1});
    return out;
}

// Every field away from its default and its reading default.
AlarmAdressRec fullRecord(const QByteArray& name, int32_t komWeg)
{
    return {.Name = name,
            .IndexNr = 7,
            .Adresse = "+4930123",
            .KomWeg = komWeg,
            .KomArt = 1,
            .ProtTyp = 2,
            .Repeats = 5,
            .RepPause = 9,
            .SMSPrefix = "42",
            .VoiceAlarmNr = 12,
            .OnlyBackupAlarm = 1,
            .InstanzNr = 3,
            .MessIntervallXch = 600,
            .StoreIntervallXch = 3600};
}

class SystemAlarm : public ::testing::Test
{
protected:
    // CurrentFuncNode is cleared after each test, so it never points into a tree that is gone.
    void TearDown() override { CurrentFuncNode = nullptr; }
};

} // namespace

// What each family stores of an address, in which order, and what comes back.
TEST_F(SystemAlarm, AddressBookSurvivesWritingAndReadingOnEachFamily)
{
    // Each family lists the address parameters that follow parameter 1, and the link task of the
    // second address. The other addresses link to task 9.
    struct Case
    {
        const char* family;
        std::vector<int> addressParams; // parameter numbers after parameter 1
        int secondTask;                 // link task of the second address (path 4)
    };
    const Case cases[] = {
        {"025", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11},
        {"0252", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11},
        {"027", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 9},
        {"02801", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        blocktest::BlockTree t(c.family, RegisterStationTestCreators);
        const bool korvo = OnFamily28();
        // There are three full records, the second on path 4, and the group names its members.
        AlarmAdressArray = {fullRecord("Meier", 0), fullRecord("Zentrale", 4), fullRecord("Pumpe", 1)};
        // Members in the user's order; one names no address.
        AlarmGroupArray = {{.Name = "Alle", .Adressen = "Pumpe\r\nGhost\r\nmeier\r\n", .IndexNrGrp = 4}};
        const QByteArray file = t.write();

        // Address i writes parameter 1 and then the family's list as instance i of function 3. The
        // group is instance 1 of function 4 with parameters 1 to 3, plus 4 on family 28.
        std::vector<Stored> expected;
        for (int i = 1; i <= 3; ++i) {
            const int task = i == 2 ? c.secondTask : 9;
            expected.push_back({3, i, 1, task});
            for (int nr : c.addressParams)
                expected.push_back({3, i, nr, task});
        }
        expected.push_back({4, 1, 1, 9});
        for (int nr : korvo ? std::vector<int>{2, 3, 4} : std::vector<int>{2, 3})
            expected.push_back({4, 1, nr, 9});
        EXPECT_EQ(alarmEntries(file), expected);
        // Parameter 3 of the group holds the member bytes. Pumpe is third in the book, meier
        // matches Meier at first place, and Ghost gets no byte.
        for (const Entry& e : entries(file)) {
            if (e.funcNr == 4 && e.paramNr == 3) {
                EXPECT_EQ(e.value.toString(), QByteArray("\x03\x01\0", 3));
            }
        }

        // After reading, fields a family does not store come back as reading defaults. Only family
        // 28 keeps index, instance and the exchange intervals, and only family 25 keeps the voice
        // alarm number.
        ASSERT_TRUE(t.writeAndReadBack());
        ASSERT_NE(alarmBlock(t.tree), nullptr);
        ASSERT_EQ(AlarmAdressArray.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const AlarmAdressRec& a = AlarmAdressArray[i];
            EXPECT_EQ(a.KomWeg, i == 0 ? 0 : (i == 1 ? 4 : 1));
            EXPECT_EQ(a.Adresse, "+4930123");
            EXPECT_EQ(std::tie(a.KomArt, a.ProtTyp, a.Repeats, a.RepPause), std::tuple(1, 2, 5, 9));
            EXPECT_EQ(a.SMSPrefix, "42");
            EXPECT_EQ(a.IndexNr, korvo ? 7 : 1);
            EXPECT_EQ(a.InstanzNr, korvo ? 3 : 0);
            EXPECT_EQ(a.VoiceAlarmNr, OnFamily25() ? 12 : 1);
            EXPECT_EQ(a.OnlyBackupAlarm, korvo ? 0 : 1);
            EXPECT_EQ(std::pair(a.MessIntervallXch, a.StoreIntervallXch),
                      korvo ? std::pair(600, 3600) : std::pair(0, 0));
        }
        ASSERT_EQ(AlarmGroupArray.size(), 1);
        EXPECT_EQ(AlarmGroupArray[0].Name, "Alle");
        // The member names are rebuilt from the bytes, so Ghost is gone and meier takes the book's
        // spelling.
        EXPECT_EQ(AlarmGroupArray[0].Adressen, "Pumpe\r\nMeier\r\n");
        EXPECT_EQ(AlarmGroupArray[0].IndexNrGrp, korvo ? 4 : 0);
    }
}

TEST_F(SystemAlarm, EmptyBookWritesNothingAndReadsBackEmpty)
{
    for (const char* family : {"025", "027", "02801"}) {
        SCOPED_TRACE(family);
        blocktest::BlockTree t(family, RegisterStationTestCreators);
        // An empty book writes no function 3 or 4 entry and reads back as empty arrays.
        EXPECT_TRUE(alarmEntries(t.write()).empty());
        ASSERT_TRUE(t.writeAndReadBack());
        ASSERT_NE(alarmBlock(t.tree), nullptr);
        EXPECT_TRUE(AlarmAdressArray.isEmpty());
        EXPECT_TRUE(AlarmGroupArray.isEmpty());
        // A working block: a new record writes as usual.
        AlarmAdressArray = {{.Name = "A"}};
        // One record gives parameter 1 plus the family's list: 1 + 12 = 13 on family 28, 1 + 9 =
        // 10 on 027 and 1 + 10 = 11 on 025. The empty group list adds nothing.
        EXPECT_EQ(alarmEntries(t.write()).size(), OnFamily28() ? 13u : (OnFamily27() ? 10u : 11u));
    }
}

// The reader's defaults and trimming, as the reader hands each parameter over.
TEST_F(SystemAlarm, RecordReadBeyondTheEndKeepsThePositionsBeforeIt)
{
    SetFamilyFlagsFromSelDeviceNo("027");
    TSystemAlarmFunc block;
    // The second argument is the record number, so reading record 5 grows the book to five. The
    // name loses its blanks and the NUL.
    block.ReadParamsAdresse(ReadParamOf(2, ParamVariant(QByteArray("  Pumpe \0", 9))), 5);
    // The backup flag on both older families.
    block.ReadParamsAdresse(ReadParamOf(11, ParamVariant(1)), 5);
    // Records 1 to 4 equal a value-initialised record, while record 5 holds the reader's defaults
    // for the fields it was not given.
    ASSERT_EQ(AlarmAdressArray.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AlarmAdressArray[i], AlarmAdressRec{});
    const AlarmAdressRec& a = AlarmAdressArray[4];
    EXPECT_EQ(a.Name, "Pumpe");
    EXPECT_EQ(a.OnlyBackupAlarm, 1);
    EXPECT_EQ(std::tie(a.IndexNr, a.KomWeg, a.KomArt, a.Repeats, a.RepPause, a.VoiceAlarmNr),
              std::tuple(1, 1, 2, 3, 3, 1));
}

TEST_F(SystemAlarm, MemberBytesOutsideTheBookAreDroppedWhenRead)
{
    SetFamilyFlagsFromSelDeviceNo("025");
    TSystemAlarmFunc block;
    AlarmAdressArray = {{.Name = "A"}, {.Name = "B"}};
    // These are group 2's bytes on a book of two addresses. 0 and 5 name no address and are
    // dropped, and the rest give B, A, B. Group 1 is created empty.
    block.ReadParamsAdrGrp(ReadParamOf(3, ParamVariant(QByteArray("\x02\x00\x05\x01\x02", 5))), 2);
    ASSERT_EQ(AlarmGroupArray.size(), 2);
    // The member bytes become names only with this call.
    block.AlarmGroupAdressenToNames();
    EXPECT_EQ(AlarmGroupArray[0].Adressen, "");
    EXPECT_EQ(AlarmGroupArray[1].Adressen, "B\r\nA\r\nB\r\n");
}

// A member byte holds positions up to 255 only; a group holds at most 255 members.
TEST_F(SystemAlarm, MemberBytesStopAtTheByteLimits)
{
    SetFamilyFlagsFromSelDeviceNo("025");
    for (int i = 1; i <= 300; ++i)
        AlarmAdressArray.append({.Name = "A" + QByteArray::number(i)});
    QByteArray all;
    for (int i = 300; i >= 1; --i)
        all += "A" + QByteArray::number(i) + "\r\n";
    // A256 lies past 255 and gets no byte, while A255 and A1 give 255 and 1.
    const QByteArray bytes = AlarmGroupMemberBytes({.Name = "G", .Adressen = "A256\r\nA255\r\nA1\r\n"});
    EXPECT_EQ(bytes, QByteArray("\xff\x01", 2));
    // With all 300 in descending order, the 45 names A300 to A256 are skipped. The remaining 255
    // fill the group, from 255 down to 1.
    const QByteArray full = AlarmGroupMemberBytes({.Name = "G", .Adressen = all});
    ASSERT_EQ(full.size(), 255);
    EXPECT_EQ(uint8_t(full[0]), 255); // A300 .. A256 have no byte
    EXPECT_EQ(uint8_t(full[254]), 1);
}

// Korvo: after reading, the reference names come from the instance numbers;
// the caption counts actions and groups.
TEST_F(SystemAlarm, KorvoRestoresReferenceNamesAndCaption)
{
    blocktest::BlockTree t("02801", RegisterStationTestCreators);
    LanguageOffset = 10000;
    AlarmAdressArray = {
        {.Name = "SMS", .KomWeg = 1, .InstanzNr = 2},
        {.Name = "Push", .Adresse = "014", .KomWeg = 2, .InstanzNr = 1},
        {.Name = "Ext", .KomWeg = 5, .KomArt = 2, .InstanzNr = 1},
    };
    AlarmGroupArray = {{.Name = "G1"}, {.Name = "G2"}};
    ASSERT_TRUE(t.writeAndReadBack());
    // The name lists are set after the read-back and before the node is shown and left, which is
    // when the names are filled.
    IPDeviceNames = "Modem\r\nGSM\r\n";
    IPTransmissionNames = "Cloud\r\nBackup\r\n";
    IPExternDevNames = "Gate\r\n";
    TTreeNode* node = alarmNode(t.tree);
    ASSERT_NE(node, nullptr);
    t.showAndLeave(node);
    // Path 1 with instance 2 takes the second device name, and path 2 with instance 1 the first
    // transmission name. Path 5 with instance 1 takes the first external device name, with Backup
    // from the transmission list as its second name.
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "GSM");
    EXPECT_EQ(AlarmAdressArray[1].InstanzName, "Cloud");
    EXPECT_EQ(AlarmAdressArray[2].InstanzName, "Gate");
    EXPECT_EQ(AlarmAdressArray[2].InstanzName2, "Backup");
    // The caption counts three actions and two groups.
    EXPECT_EQ(node->Text(), "Action management  (3/2)");

    // A name already there stays; a number beyond its list gives no name.
    AlarmAdressArray[0].InstanzName = "Kept";
    AlarmAdressArray[1] = {.Name = "Sat", .Adresse = "006", .KomWeg = 2, .InstanzNr = 1};
    AlarmAdressArray[2] = {.Name = "Far", .KomWeg = 1, .InstanzNr = 9};
    AlarmGroupArray.clear();
    // With no groups left, the caption shows only the action count.
    EXPECT_EQ(t.quickCaption(node), "Action management  (3)");
    // A name already set is not overwritten. Far's instance 9 lies beyond the two device names,
    // and the record Sat is given no name either.
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "Kept");
    EXPECT_EQ(AlarmAdressArray[1].InstanzName, "");
    EXPECT_EQ(AlarmAdressArray[2].InstanzName, "");
}

TEST_F(SystemAlarm, OlderFamiliesKeepTheTypeTextAsCaption)
{
    blocktest::BlockTree t("027", RegisterStationTestCreators);
    AlarmAdressArray = {{.Name = "A", .KomWeg = 1, .InstanzNr = 1}};
    IPDeviceNames = "Modem\r\n";
    TTreeNode* node = alarmNode(t.tree);
    ASSERT_NE(node, nullptr);
    // On 027 the quick caption is the type text, and no instance name is filled even though device
    // names are set.
    EXPECT_EQ(t.quickCaption(node), node->Data()->TypText);
    EXPECT_EQ(AlarmAdressArray[0].InstanzName, "");
}

// A copy of the block leaves the address book alone.
TEST_F(SystemAlarm, CloneKeepsTheBook)
{
    SetFamilyFlagsFromSelDeviceNo("02801");
    TSystemAlarmFunc block;
    AlarmAdressArray = {{.Name = "A"}};
    AlarmGroupArray = {{.Name = "G"}};
    // The book is kept in AlarmAdressArray and AlarmGroupArray, which the test fills directly, and
    // cloning must leave both as they were.
    block.Clone();
    ASSERT_NE(dynamic_cast<TSystemAlarmFunc*>(block.CloneObj.get()), nullptr);
    EXPECT_EQ(block.CloneObj->TypNr, TypAlarm);
    EXPECT_EQ(AlarmAdressArray.size(), 1);
    EXPECT_EQ(AlarmGroupArray.size(), 1);
}

// The printout: the Brixomat lists its addresses by path, every family its
// groups; the XML export holds none of it.
TEST_F(SystemAlarm, PrintoutByFamily)
{
    LanguageOffset = 10000;
    // Builds one printout line: two spaces per level, then the label with ": " when there is one,
    // padded to 50 characters, then the value and a CRLF. Level 3, for example, starts with six
    // spaces.
    const auto line = [](int level, const QByteArray& label, const QByteArray& value) {
        QByteArray l = QByteArray(2 * level, ' ') + label;
        if (!label.isEmpty())
            l += ": ";
        return l.leftJustified(50, ' ') + value + "\r\n";
    };
    const QByteArray path = "Communication path / Switching output";
    SetFamilyFlagsFromSelDeviceNo("025");
    TSystemAlarmFunc block;
    // On 025 each address prints the lines its path brings. Path 0 prints as a switching output,
    // with ProtTyp 20 shown as a switching time of 20, and GPRS on path 7 prints its name only.
    AlarmAdressArray = {
        {.Name = "Relay", .KomWeg = 0, .KomArt = 1, .ProtTyp = 20},
        {.Name = "Mobile", .Adresse = "0170", .KomWeg = 4, .KomArt = 2, .ProtTyp = 1, .SMSPrefix = "99"},
        {.Name = "Data", .KomWeg = 5, .KomArt = 2, .Repeats = 1},
        {.Name = "Voice",
         .Adresse = "030",
         .KomWeg = 6,
         .Repeats = 2,
         .RepPause = 4,
         .SMSPrefix = "12",
         .VoiceAlarmNr = 7},
        {.Name = "GPRS", .KomWeg = 7},
    };
    AlarmGroupArray = {{.Name = "All", .Adressen = "Relay\r\nVoice\r\n"}};
    // The groups follow under a second Addresses heading, one member per line, with an empty label
    // after the first member.
    const QByteArray expected =
        line(0, "Alarm management", "") + line(1, "Addresses", "") + line(2, "Name", "Relay") +
        line(3, path, "Switching output") + line(3, "Switching output at terminal block", "V 3-4") +
        line(3, "Switching time [s]  ( 0 = on til end of alarm )", "20") + line(2, "Name", "Mobile") +
        line(3, "Communication type", "Modem / Adapter") +
        line(3, "Address (phone no., e-mail, ...)", "0170") + line(3, path, "SMS") +
        line(3, "Protocol type", "ZAV protocol standard") + line(3, "SMS prefix", "99") +
        line(3, "If previous alarm not successful", "this always") + line(2, "Name", "Data") +
        line(3, path, "Data transmission") + line(3, "Cycle Limit (Transmission interval)", "Level 3") +
        line(3, "Alarm activates / sends", "Alarm message") + line(2, "Name", "Voice") +
        line(3, "Communication type", "Voice announcer COM2") +
        line(3, "Address (phone no., e-mail, ...)", "030") +
        line(3, "If previous alarm not successful", "this always") + line(3, "Quit (max. 3 digits)", "12") +
        line(3, "No. of diallings  /  Pause [min]", "2 / 4") + line(3, "Announcement sequence: Alarm", "7") +
        line(2, "Name", "GPRS") + line(1, "Addresses", "") + line(2, "Name", "All") +
        line(3, "Addresses", "Relay") + line(3, "", "Voice");
    EXPECT_EQ(block.XMLPrintParams({}), expected);

    // On 02801 no address is printed, and the groups print as action groups with their actions.
    SetFamilyFlagsFromSelDeviceNo("02801");
    EXPECT_EQ(block.XMLPrintParams({}), line(0, "Alarm management", "") + line(1, "Action groups", "") +
                                          line(2, "Name", "All") + line(3, "Actions", "Relay") +
                                          line(3, "", "Voice"));
    // In XML print mode the block prints nothing.
    XMLPrintMode = true;
    EXPECT_EQ(block.XMLPrintParams({}), "");
}

const golden::Claim SystemAlarmGoldenGroups{"alarm"};

// The block alone stores nothing: its records are the writer's functions 3 and 4.
TEST_F(SystemAlarm, EveryFamilyEncodesItsGoldenBytes)
{
    // Each golden file of the claimed alarm group is compared with what the family writes.
    golden::CheckGoldenFiles(SystemAlarmGoldenGroups, RegisterStationTestCreators);
}
