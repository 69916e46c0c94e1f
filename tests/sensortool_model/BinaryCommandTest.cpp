// Binary parameter blocks: layout from the definition, field conversions in
// both directions, block assembly and the CRC-32 inside a block.
#include "sensortool/model/BinaryCommand.h"

#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/CalibrationBlockFixture.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"

namespace {
// The tests below compare English message texts word for word.
class BinaryBlock : public SensorToolEnglishTest
{
};

// Wraps one command definition in a BINARYCOMMANDS element and builds the model. Returns nullptr
// unless the build succeeded with exactly one binary group, and hands the model's error text to
// the caller when asked.
std::unique_ptr<TCommandGroup> BuildGroup(const QByteArray& commandText, QString* error = nullptr)
{
    TCommandModel model;
    const bool ok = BuildCommandModel(
        StripCommentLines("<BINARYCOMMANDS><COMMAND>" + commandText + "</COMMAND></BINARYCOMMANDS>"), model);
    if (error)
        *error = model.Error;
    if (!ok || model.BinaryGroups.size() != 1)
        return nullptr;
    // The group is moved out of the local model, which is destroyed on return.
    return std::move(model.BinaryGroups.front());
}
} // namespace

TEST_F(BinaryBlock, DefinitionGivesFieldsWidthAndChecksum)
{
    auto group = BuildGroup(CalibrationCommandXml);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GroupName, QByteArray("Calibration"));
    EXPECT_TRUE(group->Commands.empty());
    const TBinaryCommand& b = *group->BinaryCommand;
    EXPECT_EQ(b.GetCommand, QByteArray("XGC"));
    EXPECT_EQ(b.SetCommand, QByteArray("XSC"));
    EXPECT_EQ(b.AppendCommand, QByteArray("XAC"));
    EXPECT_EQ(b.StoreCommand, QByteArray("XST"));
    EXPECT_TRUE(b.XModem);
    EXPECT_EQ(b.BaudRate, QByteArray("9600"));
    EXPECT_EQ(b.DataSize, 128);
    EXPECT_EQ(b.BlockSize, 1024);
    EXPECT_TRUE(b.ChecksumPresent);
    EXPECT_EQ(b.CrcType, crcCrc32);
    EXPECT_EQ(b.ChecksumPosition, 26);
    EXPECT_EQ(b.DataStart, 1);
    EXPECT_EQ(b.LengthType, vtUInt8);

    // The STRUCT expands in place: three repetitions, names repeating.
    QList<QByteArray> names;
    for (const auto& f : b.Fields)
        names.append(f->Name);
    EXPECT_EQ(names, (QList<QByteArray>{"Length", "Mode", "Offset", "Gain", "Tag", "Limit", "Tag", "Limit",
                                        "Tag", "Limit", "CRC"}));
    // Width is counted in hex digits. Length 1 byte, Mode 2, Offset 1, Gain 4, three times Tag 4
    // plus Limit 2, and CRC 4 make 30 bytes, which is 60 digits. The CRC at position 26 fills the
    // last four bytes.
    EXPECT_EQ(b.Width, 60);
    EXPECT_EQ(b.ChunkCount, 4);
    EXPECT_TRUE(b.Fields[0]->IsHidden());
    EXPECT_TRUE(b.Fields[1]->IsComboBox());
    EXPECT_EQ(b.Fields[3]->Precision, 3);
    // Offset has no precision of its own and gets 5, the same value an unreadable PRECISION falls
    // back to below.
    EXPECT_EQ(b.Fields[2]->Precision, 5);

    // Defaults and fall-backs of the block elements.
    auto other =
        BuildGroup("<FIELDS><FIELD><FIELDTYPE>STRUCT</FIELDTYPE><ITEMCOUNT>many</ITEMCOUNT><ITEMS>"
                   "<ITEM><FIELDTYPE>UINT8</FIELDTYPE><PRECISION>x</PRECISION></ITEM></ITEMS></FIELD>"
                   "</FIELDS><COMMTYPE>serial</COMMTYPE><DATASIZE>big</DATASIZE><BLOCKSIZE>512</BLOCKSIZE>");
    ASSERT_TRUE(other);
    const TBinaryCommand& o = *other->BinaryCommand;
    EXPECT_FALSE(o.XModem);
    EXPECT_EQ(o.BaudRate, QByteArray("4800"));
    EXPECT_EQ(o.DataSize, 100);
    EXPECT_EQ(o.BlockSize, 128);
    EXPECT_FALSE(o.ChecksumPresent);
    ASSERT_EQ(o.Fields.size(), 1u);
    EXPECT_EQ(o.Fields[0]->Precision, 5);
    EXPECT_EQ(o.ChunkCount, 1);
}

TEST_F(BinaryBlock, DecodingFillsEveryFieldAndLeavesSurplusDigitsUnread)
{
    auto group = BuildGroup(CalibrationCommandXml);
    ASSERT_TRUE(group);
    TBinaryCommand& b = *group->BinaryCommand;
    const QByteArray block = BytesToHex(CalibrationBlock());
    // DecodeBlock takes hex text, and the six digits past the 60 of the layout are ignored.
    ASSERT_TRUE(b.DecodeBlock(block + "ABCDEF"));

    struct Case
    {
        int field;
        const char* raw;
        QString setting;
    };
    // Raw hex is the value with the most significant byte first, while the block stores it least
    // significant first. Field 1's raw 1234 is 4660, the value of the combo item Fast. String
    // fields keep their padding zeros in the setting.
    const Case cases[] = {
        {0, "1A", "26"},
        {1, "1234", "Fast"}, // combo: the item of value 4660
        {2, "FF", "-1"},
        {3, "3FC00000", "1.5"},
        {4, "41420000", QString::fromLatin1("AB\0\0", 4)},
        {5, "FFFE", "-2"},
        {6, "43000000", QString::fromLatin1("C\0\0\0", 4)},
        {7, "03E8", "1000"},
        {9, "7FFF", "32767"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Fields[size_t(c.field)]->GetRawHex(), QByteArray(c.raw)) << c.field;
        EXPECT_EQ(b.Fields[size_t(c.field)]->GetSetting(), c.setting) << c.field;
    }
    EXPECT_TRUE(b.Fields[2]->Signed);
    EXPECT_FALSE(b.Fields[1]->Signed);
    // The block comes back without the surplus.
    EXPECT_EQ(b.GetBlockHexText(), block);
}

TEST_F(BinaryBlock, FieldConversionsBothWays)
{
    struct Case
    {
        const char* type;
        int stringLength;
        const char* blockHex; // decoded into the field
        const char* raw;
        const char* setting;
    };
    // blockHex is the little-endian form found in a block, and raw holds the same bytes reversed,
    // so 3412 decodes to 0x1234, which is 4660. Strings are not reversed, and the byte E4 reads as
    // ä. An all-ones FLOAT or DOUBLE shows as 0.0, the same as zero.
    const Case decodes[] = {
        {"UINT16", 0, "3412", "1234", "4660"},
        {"INT8", 0, "FF", "FF", "-1"},
        {"UINT8", 0, "FF", "FF", "255"},
        {"INT16", 0, "0080", "8000", "-32768"},
        {"UINT32", 0, "FFFFFFFF", "FFFFFFFF", "4294967295"},
        {"INT32", 0, "FFFFFFFF", "FFFFFFFF", "-1"},
        {"FLOAT", 0, "FFFFFFFF", "FFFFFFFF", "0.0"},
        {"FLOAT", 0, "00000000", "00000000", "0.0"},
        {"FLOAT", 0, "D00F4940", "40490FD0", "3.14159"},
        {"FLOAT", 0, "000020C1", "C1200000", "-10"},
        {"DOUBLE", 0, "000000000000F83F", "3FF8000000000000", "1.5"},
        {"DOUBLE", 0, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "0.0"},
        {"STRING", 3, "414243", "414243", "ABC"},
        {"STRING", 2, "e400", "E400", "\xC3\xA4"},
    };
    QString error;
    for (const Case& c : decodes) {
        TBinaryField f;
        int width = 0;
        f.StringLength = c.stringLength;
        ASSERT_TRUE(f.SetType(c.type, width));
        // SetType reports the width in hex digits, two per byte, so it equals the length of
        // blockHex.
        EXPECT_EQ(width, int(qstrlen(c.blockHex))) << c.type;
        bool ok = false;
        if (f.Type == vtFloat)
            ok = f.DecodeFloat(c.blockHex, error);
        else if (f.Type == vtDouble)
            ok = f.DecodeDouble(c.blockHex, error);
        else if (f.Type == vtString)
            ok = f.DecodeString(c.blockHex, error);
        else
            ok = f.DecodeInteger(c.blockHex, width * 4, c.type[0] == 'I', error);
        ASSERT_TRUE(ok) << c.type << " " << c.blockHex;
        EXPECT_EQ(f.GetRawHex(), QByteArray(c.raw)) << c.type << " " << c.blockHex;
        QString expected = QString::fromUtf8(c.setting);
        if (f.Type == vtString)
            expected = expected.leftJustified(c.stringLength, QChar(0));
        EXPECT_EQ(f.GetSetting(), expected) << c.type << " " << c.blockHex;
    }

    // Integers out of range keep only their low bits: 70000 (0x11170) becomes 1170 in INT16, and
    // 300 (0x12C) becomes 2C in UINT8. GetSetting still returns the text that was given. A comma
    // works as the decimal point, NAN in any case gives all ones, and strings are padded with
    // zeros.
    const Case encodes[] = {
        // blockHex is what the field then contributes to the block.
        {"INT16", 0, "FFFF", "FFFF", "-1"},
        {"INT16", 0, "7011", "1170", "70000"},
        {"UINT8", 0, "2C", "2C", "300"},
        {"INT32", 0, "FEFFFFFF", "FFFFFFFE", "-2"},
        {"UINT32", 0, "FFFFFFFF", "FFFFFFFF", "4294967295"},
        {"FLOAT", 0, "FFFFFFFF", "FFFFFFFF", "NAN"},
        {"FLOAT", 0, "0000C03F", "3FC00000", "1,5"},
        {"DOUBLE", 0, "000000000000F83F", "3FF8000000000000", "1.5"},
        {"DOUBLE", 0, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "nan"},
        {"STRING", 4, "41420000", "41420000", "AB"},
        // Too long for the field: cut, never longer than the layout.
        {"STRING", 4, "41424344", "41424344", "ABCDEF"},
    };
    for (const Case& c : encodes) {
        TBinaryField f;
        int width = 0;
        f.StringLength = c.stringLength;
        ASSERT_TRUE(f.SetType(c.type, width));
        ASSERT_TRUE(f.SetSetting(QString::fromUtf8(c.setting))) << c.type << " " << c.setting;
        EXPECT_EQ(f.GetRawHex(), QByteArray(c.raw)) << c.type << " " << c.setting;
        EXPECT_EQ(f.GetBlockHex(), QByteArray(c.blockHex)) << c.type << " " << c.setting;
        EXPECT_EQ(f.GetSetting(), QString::fromUtf8(c.setting));
    }
}

TEST_F(BinaryBlock, SettingsThatAreNoNumbers)
{
    TQueuedDialogService dialogs;
    TBinaryField f;
    int width = 0;
    f.Name = "Count";
    ASSERT_TRUE(f.SetType("INT32", width));
    dialogs.MessageAnswers.enqueue(mrOk);
    // For INT32, a setting that is not a number shows an error box, answered from the queue. The
    // field then stores 0 and the call still returns true.
    EXPECT_TRUE(f.SetSetting(QStringLiteral("abc")));
    EXPECT_EQ(f.GetRawHex(), QByteArray("00000000"));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Invalid value. Must be an 32 bit Integer abc"));
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);

    // Other types hand the error to the caller and keep the field.
    for (const char* type : {"INT16", "UINT8", "FLOAT", "DOUBLE"}) {
        TBinaryField g;
        int w = 0;
        ASSERT_TRUE(g.SetType(type, w));
        ASSERT_TRUE(g.SetSetting(QStringLiteral("1")));
        const QByteArray before = g.GetRawHex();
        QString error;
        // These types return false with an error text and keep the old value. They show no box, so
        // the message count stays at 1.
        EXPECT_FALSE(g.SetSetting(QStringLiteral("1x"), &error)) << type;
        EXPECT_FALSE(error.isEmpty()) << type;
        EXPECT_EQ(g.GetRawHex(), before) << type;
        EXPECT_EQ(g.GetSetting(), QStringLiteral("1")) << type;
    }
    EXPECT_EQ(dialogs.Messages.size(), 1);
}

TEST_F(BinaryBlock, ComboFieldsEncodeTheItemValue)
{
    auto group = BuildGroup(CalibrationCommandXml);
    ASSERT_TRUE(group);
    TBinaryField& mode = *group->BinaryCommand->Fields[1];
    TQueuedDialogService dialogs;

    ASSERT_TRUE(mode.SetSetting(QStringLiteral("Unknown"))); // item text of id 13
    // SetSetting takes an item text and stores that item's value. Unknown stores 2, and Fast
    // stores 0x1234, which the block holds as 3412.
    EXPECT_EQ(mode.GetRawHex(), QByteArray("0002"));
    ASSERT_TRUE(mode.SetSetting(QStringLiteral("Fast")));
    EXPECT_EQ(mode.GetBlockHex(), QByteArray("3412"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    dialogs.MessageAnswers.enqueue(mrOk);
    // A text that matches no item shows a warning and stores the default value 1, yet GetSetting
    // returns the text that was given.
    ASSERT_TRUE(mode.SetSetting(QStringLiteral("Turbo")));
    EXPECT_EQ(mode.GetRawHex(), QByteArray("0001"));
    EXPECT_EQ(mode.GetSetting(), QStringLiteral("Turbo"));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Value not found in ComboBox List - setting default 1 for Mode"));
    EXPECT_EQ(dialogs.Messages[0].Kind, mtWarning);

    // Decoding a number that no item has keeps the number.
    auto fresh = BuildGroup(CalibrationCommandXml);
    TBinaryCommand& b = *fresh->BinaryCommand;
    QByteArray block = CalibrationBlock();
    // Bytes 1 and 2 hold the mode little-endian, so this sets it to 7, a value no item has.
    block[1] = 7;
    block[2] = 0;
    ASSERT_TRUE(b.DecodeBlock(BytesToHex(block)));
    EXPECT_EQ(b.Fields[1]->GetSetting(), QStringLiteral("7"));
}

TEST_F(BinaryBlock, ChecksumVerifiesAndSetCrcRepairsAnEditedBlock)
{
    auto group = BuildGroup(CalibrationCommandXml);
    ASSERT_TRUE(group);
    TBinaryCommand& b = *group->BinaryCommand;
    const QByteArray block = CalibrationBlock();
    EXPECT_TRUE(b.VerifyChecksum(block));
    // Bytes 1, 13 and 25 are the first, a middle and the last byte of the checked range 1 to 25.
    // Flipping the low bit of any of them must break verification.
    for (int pos : {1, 13, 25}) {
        QByteArray changed = block;
        changed[pos] = char(changed[pos] ^ 0x01);
        EXPECT_FALSE(b.VerifyChecksum(changed)) << pos;
    }
    // The checksum is the CRC byte-swapped: stored little-endian it is the
    // CRC most significant byte first.
    quint32 checksum = 0;
    ASSERT_TRUE(b.ComputeChecksum(block, checksum));
    EXPECT_EQ(checksum, SwapBytes32(CalibrationCrc32(block, 1, 26)));

    ASSERT_TRUE(b.DecodeBlock(BytesToHex(block)));
    // After the edit the stored CRC no longer matches. setCRC writes a new one into bytes 26 to 29
    // without changing the block length or the edited value.
    ASSERT_TRUE(b.Fields[2]->SetSetting(QStringLiteral("5")));
    QByteArray edited;
    ASSERT_TRUE(HexToBytes(b.GetBlockHexText(), edited));
    EXPECT_FALSE(b.VerifyChecksum(edited));
    ASSERT_TRUE(b.setCRC());
    ASSERT_TRUE(HexToBytes(b.GetBlockHexText(), edited));
    EXPECT_EQ(edited.size(), block.size());
    EXPECT_TRUE(b.VerifyChecksum(edited));
    EXPECT_EQ(b.Fields[2]->GetSetting(), QStringLiteral("5"));
    // The hidden CRC field shows the new bytes.
    EXPECT_EQ(b.Fields[10]->GetBlockHex(), BytesToHex(edited.mid(26, 4)));
}

TEST_F(BinaryBlock, UnusableChecksumsAndRangesChangeNothing)
{
    TFakeSensorMainWindow window;
    // Types without an algorithm, and a CRC32 without its length type, are
    // handled as no checksum, logged once at building.
    for (const char* checksum :
         {"<CRCTYPE>CRC16</CRCTYPE><POSITION>26</POSITION><LENGTHTYPE>UINT8</LENGTHTYPE>",
          "<CRCTYPE>MD5</CRCTYPE>", "<CRCTYPE>CRC32</CRCTYPE><POSITION>26</POSITION>"}) {
        QByteArray text(CalibrationCommandXml);
        const qsizetype a = text.indexOf("<CHECKSUM>"), e = text.indexOf("</CHECKSUM>");
        text.replace(a, e - a, "<CHECKSUM>" + QByteArray(checksum));
        window.Lines.clear();
        // Each of these definitions leaves the block without a checksum, logs one line while
        // building, and makes VerifyChecksum and setCRC both fail.
        auto group = BuildGroup(text);
        ASSERT_TRUE(group) << checksum;
        TBinaryCommand& b = *group->BinaryCommand;
        EXPECT_FALSE(b.ChecksumPresent) << checksum;
        EXPECT_EQ(window.Lines.size(), 1) << checksum;
        ASSERT_TRUE(b.DecodeBlock(BytesToHex(CalibrationBlock())));
        EXPECT_FALSE(b.VerifyChecksum(CalibrationBlock()));
        EXPECT_FALSE(b.setCRC());
    }

    // Length fields that put the range past the block, before its start or
    // above the limit fail; setCRC then leaves the block alone.
    auto group = BuildGroup(CalibrationCommandXml);
    TBinaryCommand& b = *group->BinaryCommand;
    for (const quint8 length : {quint8(31), quint8(0)}) {
        QByteArray block = CalibrationBlock();
        // Byte 0 is the UINT8 length field that ends the checked range. 31 reaches past the
        // 30-byte block, and 0 ends before DataStart 1.
        block[0] = char(length);
        EXPECT_FALSE(b.VerifyChecksum(block)) << int(length);
        ASSERT_TRUE(b.DecodeBlock(BytesToHex(block)));
        const QByteArray before = b.GetBlockHexText();
        EXPECT_FALSE(b.setCRC()) << int(length);
        EXPECT_EQ(b.GetBlockHexText(), before);
    }
    // A block too short to hold the length field or the checksum.
    EXPECT_FALSE(b.VerifyChecksum(QByteArray()));
    // 27 bytes cannot hold the four checksum bytes at position 26.
    EXPECT_FALSE(b.VerifyChecksum(CalibrationBlock().left(27)));

    QByteArray big(5000, '\0');
    TBinaryCommand wide;
    wide.ChecksumPresent = true;
    // The length is a UINT16 in bytes 0 and 1, stored little-endian, and checking starts at byte
    // 4. The count checked is therefore the length minus 4.
    wide.LengthType = vtUInt16;
    wide.DataStart = 4;
    wide.ChecksumPosition = 0;
    big[0] = char(0x88);
    big[1] = char(0x13); // 5000: 4996 checked bytes, above 4097
    quint32 crc = 0;
    EXPECT_FALSE(wide.ComputeChecksum(big, crc));
    big[1] = char(0x10); // 4232: 4228 bytes, still above
    EXPECT_FALSE(wide.ComputeChecksum(big, crc));
    big[0] = char(0x05);
    big[1] = char(0x10); // 4101: 4097 bytes, the largest range
    EXPECT_TRUE(wide.ComputeChecksum(big, crc));
}

TEST_F(BinaryBlock, BlocksAreNeverAssembledShort)
{
    auto group = BuildGroup(CalibrationCommandXml);
    TBinaryCommand& b = *group->BinaryCommand;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    // With no values decoded, no block is assembled. One box names Length, the first field without
    // a value, and setCRC then fails with another box.
    EXPECT_TRUE(b.GetBlockHexText().isEmpty());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("No value set for Length"));

    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(b.setCRC());
    EXPECT_EQ(dialogs.Messages.size(), 2);
}

TEST_F(BinaryBlock, DecodeErrorsAreReportedPerField)
{
    auto group = BuildGroup(CalibrationCommandXml);
    TBinaryCommand& b = *group->BinaryCommand;
    TQueuedDialogService dialogs;
    QByteArray text = BytesToHex(CalibrationBlock());
    // Hex digits 2 to 5 are the two mode bytes. G is not a hex digit, so that field fails while
    // decoding goes on with the later fields.
    text.replace(2, 4, "12G4"); // the mode field
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(b.DecodeBlock(text));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(
        dialogs.Messages[0].Text.startsWith(QStringLiteral("Error converting from binary - UINT16: Raw: ")))
        << dialogs.Messages[0].Text.toStdString();
    // The fields after it are decoded.
    EXPECT_EQ(b.Fields[2]->GetSetting(), QStringLiteral("-1"));
    EXPECT_EQ(b.Fields[9]->GetSetting(), QStringLiteral("32767"));

    // A short block: one box, the fields beyond are not touched.
    auto other = BuildGroup(CalibrationCommandXml);
    TBinaryCommand& o = *other->BinaryCommand;
    dialogs.MessageAnswers.enqueue(mrOk);
    // 20 hex digits are 10 bytes. They hold fields 0 to 3 (8 bytes) whole but end inside the first
    // Tag at bytes 8 to 11, so that field stays empty.
    EXPECT_FALSE(o.DecodeBlock(BytesToHex(CalibrationBlock()).left(20)));
    EXPECT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(o.Fields[3]->GetSetting(), QStringLiteral("1.5"));
    EXPECT_TRUE(o.Fields[4]->GetRawHex().isEmpty());
}

TEST_F(BinaryBlock, FieldsThatCannotBeLaidOutAreRefused)
{
    struct Case
    {
        const char* fields;
        const char* named;
    };
    const Case cases[] = {
        {"<FIELD><NAME>Flags</NAME><FIELDTYPE>BITMASK</FIELDTYPE></FIELD>", "Flags"},
        {"<FIELD><NAME>W</NAME><FIELDTYPE>WORD</FIELDTYPE></FIELD>", "WORD"},
        {"<FIELD><NAME>Empty</NAME></FIELD>", "Empty"},
        {"<FIELD><FIELDTYPE>STRUCT</FIELDTYPE><ITEMS><ITEM><NAME>Inner</NAME><FIELDTYPE>STRUCT</FIELDTYPE>"
         "</ITEM></ITEMS></FIELD>",
         "Inner"},
        {"<FIELD><NAME>S</NAME><FIELDTYPE>STRING</FIELDTYPE><STRINGLENGTH>-3</STRINGLENGTH></FIELD>", "-3"},
        {"<FIELD><NAME>S</NAME><FIELDTYPE>STRING</FIELDTYPE><STRINGLENGTH>4x</STRINGLENGTH></FIELD>", "4x"},
        {"<FIELD><FIELDTYPE>STRUCT</FIELDTYPE><ITEMCOUNT>2000000000</ITEMCOUNT><ITEMS><ITEM><NAME>I</NAME>"
         "<FIELDTYPE>UINT8</FIELDTYPE></ITEM></ITEMS></FIELD>",
         "1048576"},
    };
    // Each refused definition fails the build, and its error text names the field, the type or the
    // value at fault. An ITEMCOUNT of 2000000000 is reported with 1048576.
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(BuildGroup(QByteArray("<NAME>Blk</NAME><FIELDS>") + c.fields + "</FIELDS>", &error))
            << c.fields;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
    }
}

TEST_F(BinaryBlock, TheFieldLimitCountsOverTheWholeDefinition)
{
    // structOf gives a command whose one STRUCT repeats a single item count times, and plain gives
    // a command with one UINT8 field under the given name.
    auto structOf = [](int count, const QByteArray& item) {
        return "<COMMAND><NAME>S</NAME><FIELDS><FIELD><FIELDTYPE>STRUCT</FIELDTYPE><ITEMCOUNT>" +
               QByteArray::number(count) + "</ITEMCOUNT><ITEMS><ITEM>" + item +
               "</ITEM></ITEMS></FIELD></FIELDS></COMMAND>";
    };
    auto plain = [](const QByteArray& name) {
        return "<COMMAND><NAME>P</NAME><FIELDS><FIELD><NAME>" + name +
               "</NAME><FIELDTYPE>UINT8</FIELDTYPE></FIELD></FIELDS></COMMAND>";
    };
    const QByteArray byte = "<NAME>B</NAME><FIELDTYPE>UINT8</FIELDTYPE>";
    QByteArray tenStructs;
    for (int n = 0; n < 10; ++n)
        tenStructs += structOf(100000, byte);

    struct Case
    {
        QByteArray commands;
        size_t fields; // 0: refused
        const char* element;
        const char* value;
    };
    // The limit is 100000 fields across all commands. 99999 struct items plus one plain field
    // reach it exactly. One field more, a struct of 2, or ten structs of 100000 are refused, and
    // the error quotes the element and value that crossed the limit.
    const Case cases[] = {
        {structOf(99999, byte) + plain("Last"), 100000, "", ""},
        {structOf(99999, byte) + plain("Last") + plain("Extra"), 0, "NAME", "Extra"},
        {structOf(99999, byte) + structOf(2, byte), 0, "ITEMCOUNT", "2"},
        {tenStructs, 0, "ITEMCOUNT", "100000"},
    };
    for (const Case& c : cases) {
        TCommandModel model;
        const bool ok = BuildCommandModel("<BINARYCOMMANDS>" + c.commands + "</BINARYCOMMANDS>", model);
        // A field count of 0 marks a case that must be refused, so only the error text is checked.
        if (c.fields == 0) {
            EXPECT_FALSE(ok) << c.value;
            EXPECT_TRUE(model.Error.contains(QStringLiteral("%1 \"%2\"").arg(c.element, c.value)))
                << model.Error.toStdString();
            EXPECT_TRUE(model.Error.contains(QStringLiteral("100000"))) << model.Error.toStdString();
            continue;
        }
        ASSERT_TRUE(ok) << model.Error.toStdString();
        size_t fields = 0;
        for (const auto& group : model.BinaryGroups)
            fields += group->BinaryCommand->Fields.size();
        EXPECT_EQ(fields, c.fields);
    }
}
