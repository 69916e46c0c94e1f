/*
 * Tests the slot-info text a logger reports. CheckSlotInfoCRC verifies the trailing CRC and fills
 * a six-entry module table. CheckSlotAssignment compares that table with the terminal bookings in
 * PChkKlData, returns a text report and adds lines to PCheckErrorLst. Each test sets the family
 * flag and the globals CheckSlotAssignment reads, then passes ZelDLSlotInfoString in.
 */
#include "config/SlotInfo.h"
#include "CheckTestFixture.h"
#include "common/Crc16.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/PlaceholderFunc.h"

#include <gtest/gtest.h>

namespace {

// Slot records followed by "CRC" and their correct CRC.
QByteArray withCrc(const QByteArray& records)
{
    // The CRC is computed over the records with an STX byte before them, but the returned text
    // does not carry that byte.
    const QByteArray framed = "\x02" + records;
    const uint16_t crc = CalcCRC16Str(framed, int(framed.size()));
    // The CRC is written in decimal with its two bytes swapped: a CRC of 0x1234 becomes 0x3412,
    // written as 13330.
    return records + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8)));
}

class SlotInfoTest : public checktest::CheckStateTest
{
protected:
    // The slot information of the identified logger.
    QByteArray ZelDLSlotInfoString;
};

TEST_F(SlotInfoTest, ChecksAndParsesTheSlotText)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QByteArray result;
        TSlotInfoArray table;
    };
    // Each record is S<slot>M<module>, and the slot number indexes the table directly: S001M105
    // puts 105 in entry 1. A slot past the table or a cut-off record makes the result "X" while
    // the valid records are still stored. A wrong or missing CRC returns a message and leaves the
    // table all zero.
    const std::vector<Case> cases = {
        {"two records", "S001M105;S002M001;CRC18220", "", {0, 105, 1, 0, 0, 0}},
        {"with STX in front", "\x02S001M105;S002M001;CRC18220", "", {0, 105, 1, 0, 0, 0}},
        {"leading text before the first record", withCrc("OK S000M003;"), "", {3, 0, 0, 0, 0, 0}},
        {"a record for slot 9", withCrc("S001M105;S002M001;S009M002;"), "X", {0, 105, 1, 0, 0, 0}},
        {"module 0 and a cut-off record", withCrc("S003M000;S004M002;S005M0"), "X", {0, 0, 0, 0, 2, 0}},
        {"wrong CRC", "S001M105;S002M001;CRC18221", "CRC error in SLOT info!", {}},
        {"CRC without a number", "S001M105;CRC", "CRC error in SLOT info!", {}},
        {"no CRC", "S001M105;S002M001;", text(6404), {}},
        {"empty", "", text(6404), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSlotInfoArray table;
        // Prefilling with 7 shows that every entry is overwritten: no expected table contains a 7,
        // so entries without a record end up 0.
        table.fill(7);
        EXPECT_EQ(CheckSlotInfoCRC(c.text, table), c.result);
        EXPECT_EQ(table, c.table);
    }
}

TEST_F(SlotInfoTest, AssignmentOnTheIPFamily)
{
    // On this family slots 1 to 5 are reported as the pairs C-D through L-M, as the expected
    // report below shows.
    DeviceType28Flag = true;
    TTreeNodes tree;
    TTreeNode* analog = tree.AddObject(nullptr, "Card", std::make_unique<TPlaceholderFunc>(101, 2));
    // G (index 6, slot 3) booked as analog, the hardware has a serial card there.
    PChkKlData[6] = {KlAnalog, 1, 0, analog, "CmbBoxZelAnalogKlemme", "0001"};
    // Indexes past the six table are never compared.
    PChkKlData[30] = {KlAnalog, 1, 0, analog, "", ""};
    // The records hold modules 105, 1, 2, 8 and 3 in slots 1 to 5. Slot 3 carries 2, reported as
    // SERIAL RS232, while index 6 books it as analog; that gives the single finding.
    ZelDLSlotInfoString = withCrc("S001M105;S002M001;S003M002;S004M008;S005M003;");
    const QByteArray report = CheckSlotAssignment(ZelDLSlotInfoString);
    const QByteArray finding =
        text(6406) + " G !  " + text(6407) + " ANALOG  <>  " + text(6408) + " SERIAL RS232";
    EXPECT_EQ(report, finding + "\r\n\r\n" + text(6408) +
                          ":\r\n"
                          "C-D  =>  MAINBOARD/DISPLAY (105)\r\n"
                          "E-F   =>  ANALOG\r\n"
                          "G-H  =>  SERIAL RS232\r\n"
                          "J-K   =>  BARO / RS485\r\n"
                          "L-M  =>  ANALOG (galv.)\r\n");
    // The one finding gives one error line, stored under the combo box name of the booking.
    ASSERT_EQ(PCheckErrorLst.Count(), 1);
    EXPECT_EQ(PCheckErrorLst.Strings(0), CheckErrorLine(1, -1, "CmbBoxZelAnalogKlemme", finding));
    // The booking's tree node is pointed at that error line, index 0 in the list.
    EXPECT_EQ(analog->Data()->CheckErrorListIdx, 0);
}

TEST_F(SlotInfoTest, MainboardAndInternalModem)
{
    DeviceType28Flag = true;
    TTreeNodes tree;
    TTreeNode* iface = tree.AddObject(nullptr, "Interface", std::make_unique<TPlaceholderFunc>(226, 9));
    TTreeNode* display = tree.AddObject(nullptr, "Display", std::make_unique<TPlaceholderFunc>(11, 9));

    // A mainboard without the internal modem.
    CheckGsmModuleRefNode = iface;
    // Mainboard 103 yields the modem message, with ~ replaced by text 6847. It appears at the top
    // of the report and as an error line tied to CheckGsmModuleRefNode.
    ZelDLSlotInfoString = withCrc("S001M103;");
    QByteArray gsm = text(6960);
    gsm.replace("~", text(6847));
    EXPECT_TRUE(CheckSlotAssignment(ZelDLSlotInfoString).startsWith(gsm + "\r\n"));
    EXPECT_EQ(PCheckErrorLst.Strings(iface->Data()->CheckErrorListIdx), CheckErrorLine(1, -1, "", gsm));
    ZelDLSlotInfoString = withCrc("S001M104;");
    // Error lines from the previous call stay in the list, so it is cleared before mainboard 104,
    // which gives an empty report.
    PCheckErrorLst.Clear();
    EXPECT_EQ(CheckSlotAssignment(ZelDLSlotInfoString), QByteArray());

    // An unknown mainboard in service mode: a warning, no report.
    ServiceMode = true;
    CheckDisplayRefNode = display;
    // Without a record for slot 1 the mainboard code stays 0, which is unknown. In service mode
    // that gives no report, only an error line tied to CheckDisplayRefNode.
    ZelDLSlotInfoString = withCrc("S002M001;");
    PCheckErrorLst.Clear();
    EXPECT_EQ(CheckSlotAssignment(ZelDLSlotInfoString), QByteArray());
    ASSERT_EQ(PCheckErrorLst.Count(), 1);
    EXPECT_EQ(PCheckErrorLst.Strings(0),
              CheckErrorLine(2, -1, "", "Unknown Korvo Mainboard/Display type (0)"));
    EXPECT_EQ(display->Data()->CheckErrorListIdx, 0);
}

TEST_F(SlotInfoTest, AssignmentOnTheOlderFamiliesAndDamagedText)
{
    // On the older family only C-D and E-F are reported. The report opens with text 6405; the
    // booking at index 0 (SERIAL RS232) differs from module 1 (ANALOG), and slot 1 without a
    // record shows as -----.
    DeviceType27Flag = true;
    PChkKlData[0] = {KlSerialRS232, 0, 0, nullptr, "", ""};
    ZelDLSlotInfoString = withCrc("S000M001;S007M001;");
    const QByteArray report = CheckSlotAssignment(ZelDLSlotInfoString);
    EXPECT_EQ(report, text(6405) + "\r\n" + text(6406) + " C !  " + text(6407) + " SERIAL RS232  <>  " +
                          text(6408) + " ANALOG\r\n\r\nC-D  =>  ANALOG\r\nE-F  =>   -----\r\n");
    // The finding appears only in the report; the error list stays empty.
    EXPECT_EQ(PCheckErrorLst.Count(), 0);

    // A CRC that does not match makes the CRC message the whole report.
    ZelDLSlotInfoString = "S000M001;CRC1";
    EXPECT_EQ(CheckSlotAssignment(ZelDLSlotInfoString), "CRC error in SLOT info!");
}

} // namespace
