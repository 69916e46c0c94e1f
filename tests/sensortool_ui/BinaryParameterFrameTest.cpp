// The binary parameter page on two binary commands of our own: one moved by
// XMODEM with a CRC-32 inside the block, one in chunked commands with a
// lower-case GETCOMMAND. The grid and its editors, the two file formats, and
// reading and writing against the simulated sensor bus.
#include "sensortool/ui/BinaryParameterFrame.h"

#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/CalibrationBlockFixture.h"
#include "support/FakeAdapterLines.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/SimBinarySensor.h"
#include "support/SimSdi12Bus.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {
// The shared calibration command in 128-byte XMODEM blocks, so that the
// filling up to its data size shows.
QByteArray XModemCommandXml()
{
    // The replace matches the exact tag text. A shared command spelled any other way keeps its own
    // block size, and the 128-byte padding checked in the XMODEM write test would not appear.
    return QByteArray(CalibrationCommandXml)
        .replace("<BLOCKSIZE>1024</BLOCKSIZE>", "<BLOCKSIZE>128</BLOCKSIZE>");
}

// 21 bytes in three chunks: serial, mode (combo), a limit and two points whose
// names hold comparison signs, gain, a check box and a hidden reserve.
const char* const chunkedCommand = R"(
  <FIELDS>
    <FIELD><NAME>Serial</NAME><FIELDTYPE>STRING</FIELDTYPE><STRINGLENGTH>4</STRINGLENGTH></FIELD>
    <FIELD><NAME>Mode</NAME><FIELDTYPE>UINT16</FIELDTYPE><GUIELEMENT>COMBOBOX</GUIELEMENT>
      <VALUETABLE>
        <ITEM><NAME>Slow</NAME><VALUE>1</VALUE></ITEM>
        <ITEM><NAME>Fast</NAME><VALUE>2</VALUE></ITEM>
      </VALUETABLE>
    </FIELD>
    <FIELD><NAME>Limit<=Max</NAME><FIELDTYPE>INT16</FIELDTYPE></FIELD>
    <FIELD><NAME>Gain</NAME><FIELDTYPE>FLOAT</FIELDTYPE><PRECISION>3</PRECISION></FIELD>
    <FIELD><NAME>Enabled</NAME><FIELDTYPE>UINT8</FIELDTYPE><GUIELEMENT>CHECKBOX</GUIELEMENT></FIELD>
    <FIELD><NAME>Points</NAME><FIELDTYPE>STRUCT</FIELDTYPE><ITEMCOUNT>2</ITEMCOUNT>
      <ITEMS><ITEM><NAME>P>=0</NAME><FIELDTYPE>UINT16</FIELDTYPE></ITEM></ITEMS>
    </FIELD>
    <FIELD><NAME>Reserve</NAME><FIELDTYPE>UINT32</FIELDTYPE><GUIELEMENT>HIDDEN</GUIELEMENT></FIELD>
  </FIELDS>
  <NAME>Setup</NAME>
  <GETCOMMAND>XBg</GETCOMMAND>
  <SETCOMMAND>XBs</SETCOMMAND>
  <APPENDCOMMAND>XBa</APPENDCOMMAND>
  <STORECOMMAND>XBw</STORECOMMAND>
)";

// Serial "AB12", mode 2 (Fast), limit -5, gain 1.5, enabled, points 10 and
// 20, reserve 0xDEADBEEF.
const QByteArray chunkedBlock = "41423132"
                                "0200"
                                "FBFF"
                                "0000C03F"
                                "01"
                                "0A00"
                                "1400"
                                "EFBEADDE";

// A field's state as the page leaves it: the text setting and the raw bytes. Comparing both
// catches a load that changes one but not the other.
struct FieldState
{
    QString Setting;
    QByteArray Raw;
    // The defaulted comparison is true only when both members are equal, so list equality checks
    // every field pair in order.
    bool operator==(const FieldState&) const = default;
};

// Takes a snapshot of every field in declaration order, hidden ones included, because it walks
// Fields rather than the grid rows. Equal snapshots show that a round trip restored everything and
// that a rejected file changed nothing.
QList<FieldState> States(const TBinaryCommand& command)
{
    QList<FieldState> states;
    for (const auto& f : command.Fields)
        states.append({f->Setting, f->RawValue});
    return states;
}

class BinaryPage : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        // Points the program directory at this test's own temporary directory, written with a
        // trailing slash.
        SensorToolProgDir = dir_.path() + QStringLiteral("/");
        // The XMODEM command comes first and the chunked one second, so BinaryGroups[0] and [1]
        // follow that order. XModemCmd and ChunkedCmd rely on it. If parsing fails, the streamed
        // Error text says why.
        ASSERT_TRUE(BuildCommandModel(StripCommentLines("<BINARYCOMMANDS><COMMAND>" + XModemCommandXml() +
                                                        "</COMMAND><COMMAND>" + chunkedCommand +
                                                        "</COMMAND></BINARYCOMMANDS>"),
                                      model_))
            << model_.Error.toStdString();
        // Exactly one group per COMMAND element, otherwise the fixed indexes below would point at
        // the wrong command.
        ASSERT_EQ(model_.BinaryGroups.size(), 2u);
        // Each group is registered with the page in model order. The FindGroup test shows that
        // AddBinaryCmdGroup returns that position.
        for (const auto& group : model_.BinaryGroups)
            frame_.AddBinaryCmdGroup(group.get());
        // The page is made while the language is known.
        TranslateComponentTexts(&frame_);
        // The page is shown so that the in-place editors can report isVisible true. Qt reports a
        // widget inside a hidden window as not visible.
        frame_.resize(800, 500);
        frame_.show();
    }

    TBinaryCommand& XModemCmd() const { return *model_.BinaryGroups[0]->BinaryCommand; }
    TBinaryCommand& ChunkedCmd() const { return *model_.BinaryGroups[1]->BinaryCommand; }

    // Showing comes first: the frame's DecodeBlock takes only the hex text and fills the command
    // the page currently shows. Address "0" is the one most bus tests use.
    void ShowDecoded(TBinaryCommand& command, const QByteArray& block)
    {
        frame_.ShowBinaryCommand(&command, "0");
        ASSERT_TRUE(frame_.DecodeBlock(block));
    }

    // Column 0 holds the field name, column 1 the raw value in hex and column 2 the setting as
    // text.
    QString Cell(int row, int column) const { return frame_.BinaryStringGrid->item(row, column)->text(); }
    // Returns the first row with that name, so of the two "P>=0" rows it always finds the upper
    // one. Returns -1 when no row matches.
    int RowOf(const QString& name) const
    {
        for (int r = 0; r < frame_.BinaryStringGrid->rowCount(); ++r) {
            if (Cell(r, 0) == name)
                return r;
        }
        return -1;
    }
    QString Label() const { return frame_.ProgressLabel->text(); }
    QByteArray ReadFile(const QString& name) const { return dir_.read(name); }
    void WriteFile(const QString& name, const QByteArray& data) { ASSERT_TRUE(dir_.write(name, data)); }
    // One box answered with OK; its text.
    QString OneBox()
    {
        EXPECT_EQ(dialogs_.Messages.size(), 1);
        return dialogs_.Messages.isEmpty() ? QString() : dialogs_.Messages.first().Text;
    }

    TestTempDir dir_;
    // Dialogs take their answers from queues: MessageAnswers for boxes and FileAnswers for file
    // choosers. Every box shown is recorded in Messages.
    TQueuedDialogService dialogs_;
    // Collects the lines the page writes to the main window's log. Logged and the progress test
    // read them.
    TFakeSensorMainWindow window_;
    TCommandModel model_;
    // Declared last, so the page is built after the dialog service and window it uses and
    // destroyed before them.
    TBinaryParameterFrame frame_;
};
} // namespace

TEST_F(BinaryPage, ChunksCarryEightBytesAndTheirContinuationFlag)
{
    // 48 hex characters, so the first 8 bytes and the next 8 can be seen as separate 16-character
    // chunks.
    const QByteArray d = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    struct Case
    {
        QByteArray block;
        bool result;
        QList<QByteArray> chunks;
    };
    // 40 characters give two full chunks flagged "1" and a last chunk of 8 characters padded with
    // "FFFFFFFF" and flagged "0". 32 characters split evenly, with no padding. An odd length, or
    // no text at all, fails.
    const Case cases[] = {
        {d.left(40), true, {d.left(16) + "1", d.mid(16, 16) + "1", d.mid(32, 8) + "FFFFFFFF0"}},
        {d.left(32), true, {d.left(16) + "1", d.mid(16, 16) + "0"}},
        {d.left(8), true, {d.left(8) + "FFFFFFFF0"}},
        {d.left(7), false, {}},
        {"", false, {}},
    };
    // Splitting follows the command on show, so the chunked one is shown before the cases are run.
    frame_.ShowBinaryCommand(&ChunkedCmd(), "0");
    for (const Case& c : cases) {
        // The "stale" entry shows that the list is cleared on every call, even when the split
        // fails.
        QList<QByteArray> chunks{"stale"};
        EXPECT_EQ(frame_.SplitBlockIntoChunks(c.block, chunks), c.result) << c.block.constData();
        EXPECT_EQ(chunks, c.chunks) << c.block.constData();
    }
    // With the XMODEM command shown, the same 32 characters are refused.
    frame_.ShowBinaryCommand(&XModemCmd(), "0");
    QList<QByteArray> chunks;
    EXPECT_FALSE(frame_.SplitBlockIntoChunks(d.left(32), chunks)) << "an XMODEM command is not chunked";
}

TEST_F(BinaryPage, GridListsTheVisibleFieldsWithTheFieldOnTheSettingCell)
{
    // Before any command is shown there is nothing to export, so both export buttons start
    // disabled.
    EXPECT_FALSE(frame_.BinaryCalibrationExportButton->isEnabled());
    EXPECT_FALSE(frame_.BinaryCalibrationExportToASCIIButton->isEnabled());
    EXPECT_EQ(frame_.BinaryCalibrationExportButton->text(), QStringLiteral("Export to binary file"));
    EXPECT_EQ(frame_.BinaryCalibrationImportFromASCIIButton->text(), QStringLiteral("Load text file"));
    EXPECT_TRUE(Label().isEmpty());

    // The address given with the command is kept and handed back by SensorAddress, as checked
    // below.
    frame_.ShowBinaryCommand(&ChunkedCmd(), "3");
    QTableWidget* grid = frame_.BinaryStringGrid;
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("HEX value"));
    const QStringList names{"Serial", "Mode", "Limit<=Max", "Gain", "Enabled", "P>=0", "P>=0"};
    // 7 rows for 8 fields: the two-item struct gives two "P>=0" fields, and the hidden Reserve at
    // index 7 gets no row. Row r therefore maps to Fields[r] for r below 7.
    ASSERT_EQ(grid->rowCount(), names.size()) << "the hidden reserve has no row";
    for (int r = 0; r < names.size(); ++r) {
        EXPECT_EQ(Cell(r, 0), names[r]);
        // Before any decode, every row shows placeholders in both value columns.
        EXPECT_EQ(Cell(r, 1), QStringLiteral(" - - - "));
        EXPECT_EQ(Cell(r, 2), QStringLiteral("- - -"));
        // Only the setting cell carries its field. The hex cell maps to none, which is why
        // clicking it opens no editor.
        EXPECT_EQ(frame_.FieldOfCell(r, 2), ChunkedCmd().Fields[size_t(r)].get());
        EXPECT_EQ(frame_.FieldOfCell(r, 1), nullptr);
    }
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(192, 192, 192));
    EXPECT_EQ(grid->item(1, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(frame_.SensorAddress(), "3");
    EXPECT_EQ(Label(), QStringLiteral("Showing Setup"));

    // The block holds 21 bytes in little-endian order: bytes "0200" are 2, shown as hex "0002" and
    // named "Fast" by the value table. "FBFF" is 0xFFFB, which is -5 as INT16.
    ASSERT_TRUE(frame_.DecodeBlock(chunkedBlock));
    EXPECT_EQ(Cell(RowOf("Mode"), 1), QStringLiteral("0002"));
    EXPECT_EQ(Cell(RowOf("Mode"), 2), QStringLiteral("Fast"));
    EXPECT_EQ(Cell(RowOf("Limit<=Max"), 2), QStringLiteral("-5"));

    frame_.ShowBinaryCommand(&XModemCmd(), "3");
    // The row count and the label follow the newly shown command.
    EXPECT_EQ(grid->rowCount(), 9) << "length and CRC are hidden";
    EXPECT_EQ(Label(), QStringLiteral("Showing Calibration"));
}

TEST_F(BinaryPage, InPlaceEditorsApplyTheSettingToTheField)
{
    ShowDecoded(ChunkedCmd(), chunkedBlock);
    TBinaryField& limit = *ChunkedCmd().Fields[2];
    const int limitRow = RowOf("Limit<=Max");
    // Clicking a setting cell opens the line editor, pre-filled with the field's current setting.
    frame_.BinaryStringGridClick(limitRow, 2);
    ASSERT_TRUE(frame_.BinaryEdit->isVisible());
    EXPECT_EQ(frame_.BinaryEdit->text(), QStringLiteral("-5"));
    // 300 fits INT16 and is 0x012C, so after Enter the hex cell reads "012C" and focus goes back
    // to the hex column.
    frame_.BinaryEdit->setText("300");
    frame_.BinaryEditKeyDown();
    EXPECT_FALSE(frame_.BinaryEdit->isVisible());
    EXPECT_EQ(limit.Setting, QStringLiteral("300"));
    EXPECT_EQ(Cell(limitRow, 1), QStringLiteral("012C"));
    EXPECT_EQ(Cell(limitRow, 2), QStringLiteral("300"));
    EXPECT_EQ(frame_.BinaryStringGrid->currentColumn(), 1);

    // Not a number: said so, and the field keeps its value.
    dialogs_.MessageAnswers.enqueue(mrOk);
    frame_.BinaryStringGridClick(limitRow, 2);
    frame_.BinaryEdit->setText("abc");
    frame_.BinaryStringGridSelectCell(0, 0);
    EXPECT_TRUE(OneBox().contains("abc"));
    EXPECT_EQ(limit.Setting, QStringLiteral("300"));
    EXPECT_EQ(Cell(limitRow, 2), QStringLiteral("300"));

    const int modeRow = RowOf("Mode");
    // The combo lists the value table's names and starts on "Fast" (index 1) from the decoded
    // value 2.
    frame_.BinaryStringGridClick(modeRow, 2);
    QComboBox* combo = frame_.BinaryFieldComboBox;
    ASSERT_TRUE(combo->isVisible());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Slow"));
    EXPECT_EQ(combo->currentIndex(), 1);
    // Picking an item applies at once, with no key press: the setting becomes "Slow" and the hex
    // becomes value 1.
    combo->setCurrentIndex(0);
    EXPECT_EQ(ChunkedCmd().Fields[1]->Setting, QStringLiteral("Slow"));
    EXPECT_EQ(Cell(modeRow, 1), QStringLiteral("0001"));
    frame_.BinaryFieldComboBox->hidePopup();

    // A check box field and the other columns get no editor.
    frame_.BinaryStringGridSelectCell(0, 0);
    frame_.BinaryStringGridClick(RowOf("Enabled"), 2);
    frame_.BinaryStringGridClick(limitRow, 1);
    EXPECT_FALSE(frame_.BinaryEdit->isVisible());
    EXPECT_FALSE(combo->isVisible());
}

TEST_F(BinaryPage, BinaryFileWrittenAndLoadedRestoresEverySetting)
{
    // The binary file holds "TYPE", the GET command, ";", the block in hex and CRLF. The chooser's
    // answer "cal" gets ".bca" added.
    const QByteArray hex = TBinaryParameterFrame::BytesToHex(CalibrationBlock());
    ShowDecoded(XModemCmd(), hex);
    const QList<FieldState> original = States(XModemCmd());
    dialogs_.FileAnswers.enqueue(dir_.file("cal"));
    frame_.BinaryCalibrationExportButtonClick();
    EXPECT_EQ(ReadFile("cal.bca"), "TYPEXGC;" + hex + "\r\n");

    // Sixty zero characters, i.e. 30 zero bytes, make every state differ, so the load below must
    // restore each one.
    ASSERT_TRUE(XModemCmd().DecodeBlock(QByteArray(60, '0')));
    ASSERT_NE(States(XModemCmd()), original);
    dialogs_.FileAnswers.enqueue(dir_.file("cal.bca"));
    frame_.BinaryCalibrationImportButtonClick();
    EXPECT_EQ(States(XModemCmd()), original);
    EXPECT_EQ(Cell(RowOf("Gain"), 2), QStringLiteral("1.5"));
    EXPECT_TRUE(dialogs_.Messages.isEmpty());

    // The lower-case GETCOMMAND loads from a binary file as well.
    ShowDecoded(ChunkedCmd(), chunkedBlock);
    dialogs_.FileAnswers.enqueue(dir_.file("setup.bca"));
    frame_.BinaryCalibrationExportButtonClick();
    ASSERT_TRUE(ChunkedCmd().DecodeBlock(QByteArray(42, '0')));
    frame_.ShowBinaryCommand(&XModemCmd(), "0");
    dialogs_.FileAnswers.enqueue(dir_.file("setup.bca"));
    frame_.BinaryCalibrationImportButtonClick();
    EXPECT_EQ(frame_.CurrentCommand(), &ChunkedCmd());
    EXPECT_EQ(ChunkedCmd().GetBlockHexText(), chunkedBlock);
}

TEST_F(BinaryPage, TextFileWrittenAndLoadedRestoresEverySettingInEitherCase)
{
    struct Case
    {
        TBinaryCommand* command;
        QByteArray block;
        QByteArray firstLines;
    };
    // A text file starts with "Type=" and the GET command, then one "Name=setting" line per field.
    // The calibration block's first field is a length of 26.
    const Case cases[] = {
        {&XModemCmd(), TBinaryParameterFrame::BytesToHex(CalibrationBlock()),
         "Type=XGC\r\nLength=26\r\nMode=Fast\r\n"},
        {&ChunkedCmd(), chunkedBlock, "Type=XBg\r\nSerial=AB12\r\nMode=Fast\r\nLimit<=Max=-5\r\n"},
    };
    for (const Case& c : cases) {
        ShowDecoded(*c.command, c.block);
        const QList<FieldState> original = States(*c.command);
        dialogs_.FileAnswers.enqueue(dir_.file("values"));
        frame_.BinaryCalibrationExportToASCIIButtonClick();
        const QByteArray text = ReadFile("values.txt");
        EXPECT_TRUE(text.startsWith(c.firstLines)) << text.constData();
        // One line per field plus the Type line. For the chunked command that is 8 + 1 = 9 CRLFs,
        // Reserve included.
        EXPECT_EQ(text.count("\r\n"), qsizetype(c.command->Fields.size()) + 1) << "hidden fields included";

        // All-zero bytes of the same length clear the settings, so an unchanged result after
        // loading proves that the file put them back.
        ASSERT_TRUE(c.command->DecodeBlock(QByteArray(c.block.size(), '0')));
        dialogs_.FileAnswers.enqueue(dir_.file("values.txt"));
        frame_.BinaryCalibrationImportFromASCIIButtonClick();
        EXPECT_EQ(States(*c.command), original) << c.command->Name.constData();
        EXPECT_EQ(c.command->GetBlockHexText(), c.block);
    }
    // The hidden Reserve is written in decimal: 0xDEADBEEF is 3735928559.
    EXPECT_TRUE(ReadFile("values.txt").contains("Reserve=3735928559\r\n"));
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(BinaryPage, FilesThatDoNotFitTheLayoutChangeNothing)
{
    const QByteArray hex = TBinaryParameterFrame::BytesToHex(CalibrationBlock());
    const QString bcaError = QStringLiteral("Binary calibration format not correct, could not read values!");
    // Each content breaks one rule: no "TYPE" prefix, no ";", an odd hex length, a non-hex "G",
    // too few bytes, an unknown type, and the right type in lower case. That last one shows the
    // binary type match is case-sensitive.
    const QByteArray bca[] = {
        "XGC;" + hex,
        "TYPEXGC" + hex,
        "TYPEXGC;" + hex.chopped(1),
        "TYPEXGC;" + hex.left(10) + "G" + hex.mid(11),
        "TYPEXGC;" + hex.left(40),
        "TYPEXZZ;" + hex,
        "TYPExgc;" + hex,
    };
    ShowDecoded(XModemCmd(), hex);
    const QList<FieldState> original = States(XModemCmd());
    for (const QByteArray& content : bca) {
        // Each try starts with no recorded boxes and one queued OK and file name, so OneBox sees
        // only this file's box.
        WriteFile("bad.bca", content + "\r\n");
        dialogs_.Messages.clear();
        dialogs_.MessageAnswers.enqueue(mrOk);
        dialogs_.FileAnswers.enqueue(dir_.file("bad.bca"));
        frame_.BinaryCalibrationImportButtonClick();
        EXPECT_EQ(OneBox(), bcaError) << content.constData();
        EXPECT_EQ(States(XModemCmd()), original) << content.constData();
    }

    ShowDecoded(ChunkedCmd(), chunkedBlock);
    const QList<FieldState> chunked = States(ChunkedCmd());
    // The names "Limit<=Max" and "P>=0" hold "=" themselves, yet this text loads once the Reserve
    // line is added, as the end of this test shows.
    const QByteArray good = "Type=XBg\r\nSerial=AB12\r\nMode=Slow\r\nLimit<=Max=7\r\nGain=2\r\nEnabled=0\r\n"
                            "P>=0=1\r\nP>=0=2\r\n";
    const QByteArray txt[] = {
        good,                   // the hidden reserve's line is missing
        good + "Reserve 5\r\n", // no "=" or ";"
        QByteArray(good).replace("Gain=2", "Gain=abc") + "Reserve=5\r\n", // no number
    };
    // Every text file is rejected as a whole: the fields before the bad line stay as they were.
    for (const QByteArray& content : txt) {
        WriteFile("bad.txt", content);
        dialogs_.Messages.clear();
        dialogs_.MessageAnswers.enqueue(mrOk);
        dialogs_.FileAnswers.enqueue(dir_.file("bad.txt"));
        frame_.BinaryCalibrationImportFromASCIIButtonClick();
        EXPECT_TRUE(OneBox().startsWith("Text configuration file not correct")) << content.constData();
        EXPECT_EQ(States(ChunkedCmd()), chunked) << content.constData();
    }

    // The complete file, with ";" as separator in one line, loads.
    WriteFile("good.txt", good + "Reserve;5\r\n");
    dialogs_.Messages.clear();
    dialogs_.FileAnswers.enqueue(dir_.file("good.txt"));
    frame_.BinaryCalibrationImportFromASCIIButtonClick();
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
    EXPECT_EQ(ChunkedCmd().Fields[1]->Setting, QStringLiteral("Slow"));
    // Fields[7] is the hidden Reserve, set from the line that uses ";" as its separator.
    EXPECT_EQ(ChunkedCmd().Fields[7]->Setting, QStringLiteral("5"));
}

TEST_F(BinaryPage, LoadBeforeAnyCommandWasShownLeavesTheLabelEmpty)
{
    // With no command ever shown, a text file whose type matches no command is passed over without
    // a box.
    WriteFile("other.txt", "Type=NOPE\r\nA=1\r\n");
    dialogs_.FileAnswers.enqueue(dir_.file("other.txt"));
    frame_.BinaryCalibrationImportFromASCIIButtonClick();
    EXPECT_TRUE(dialogs_.Messages.isEmpty()) << "a text file of another command is ignored";
    EXPECT_TRUE(Label().isEmpty());

    // An unknown type in a binary file does raise one box, yet the page still shows no command and
    // no label.
    WriteFile("other.bca", "TYPENOPE;00\r\n");
    dialogs_.MessageAnswers.enqueue(mrOk);
    dialogs_.FileAnswers.enqueue(dir_.file("other.bca"));
    frame_.BinaryCalibrationImportButtonClick();
    EXPECT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_TRUE(Label().isEmpty());
    EXPECT_EQ(frame_.CurrentCommand(), nullptr);
}

TEST_F(BinaryPage, FindGroupTakesTheLastOfEqualGetCommands)
{
    TCommandModel twins;
    const QByteArray a = "<FIELDS><FIELD><NAME>A</NAME><FIELDTYPE>UINT8</FIELDTYPE></FIELD></FIELDS>";
    // Two commands share the GET command "XQ", so the lookup has to choose between them.
    ASSERT_TRUE(BuildCommandModel(
        StripCommentLines("<BINARYCOMMANDS><COMMAND>" + a +
                          "<NAME>First</NAME><GETCOMMAND>XQ</GETCOMMAND></COMMAND>"
                          "<COMMAND>" +
                          a + "<NAME>Second</NAME><GETCOMMAND>XQ</GETCOMMAND></COMMAND></BINARYCOMMANDS>"),
        twins));
    TBinaryParameterFrame frame;
    // The expected index is each element's offset from the first, i.e. 0 and then 1.
    for (const auto& g : twins.BinaryGroups)
        EXPECT_EQ(frame.AddBinaryCmdGroup(g.get()), int(&g - &twins.BinaryGroups.front()));
    // The later group wins. The match is case-sensitive unless Qt::CaseInsensitive is passed.
    EXPECT_EQ(frame.FindGroupByGetCommand("XQ"), twins.BinaryGroups[1].get());
    EXPECT_EQ(frame.FindGroupByGetCommand("xq"), nullptr);
    EXPECT_EQ(frame.FindGroupByGetCommand("xq", Qt::CaseInsensitive), twins.BinaryGroups[1].get());
    EXPECT_EQ(frame.FindGroupByGetCommand("XR"), nullptr);
}

TEST_F(BinaryPage, ProgressCallbackKinds)
{
    // Kind 0 sets the bar's maximum and resets its value. Kind 3 sets the value, and a value of 0
    // leaves it as it was.
    frame_.TransferProgress(0, {}, 50, {});
    EXPECT_EQ(frame_.ProgressBar->maximum(), 50);
    EXPECT_EQ(frame_.ProgressBar->value(), 0);
    frame_.TransferProgress(3, {}, 20, {});
    frame_.TransferProgress(3, {}, 0, {});
    EXPECT_EQ(frame_.ProgressBar->value(), 20);
    // Kind 1 sends only the first text to the log, kind 2 only the second text to the label, and
    // kind 4 does both. Kind 0 clears the label again.
    frame_.TransferProgress(1, "to the log", 0, "not shown");
    EXPECT_TRUE(Label().isEmpty());
    frame_.TransferProgress(2, "not logged", 0, "label");
    EXPECT_EQ(Label(), QStringLiteral("label"));
    frame_.TransferProgress(4, "both", 0, "both too");
    EXPECT_EQ(Label(), QStringLiteral("both too"));
    EXPECT_EQ(window_.Lines, (QStringList{"to the log", "both"}));
    frame_.TransferProgress(0, {}, 10, {});
    EXPECT_TRUE(Label().isEmpty());
}

namespace {
const QByteArray kSerial = "ZV0055";

// The page against the simulated bus through the USB adapter.
class BinaryPageBus : public BinaryPage
{
protected:
    // Registers the adapter under kSerial with the simulated bus's device path, so the connection
    // facade finds it by that serial number and the page talks to the bus through it.
    void SetUp() override
    {
        BinaryPage::SetUp();
        SetAdapterLineSignals(&lines_);
        ASSERT_TRUE(bus_.ok());
        lines_.Add(kSerial, "ZAV SDI12 Adapter", bus_.DevicePath());
        SDI12Mode = true;
        facade_.SetUSBSerialNumber(QString::fromLatin1(kSerial));
        frame_.SetConnection(&facade_);
        // The XMODEM pauses.
        SensorToolClockDivisor = 10;
    }

    // The simulated sensor answers the same GET, SET, APPEND and STORE commands as the chosen
    // command. The optional change sets faults before the sensor is added to the bus.
    void AddSensor(bool xmodem, const std::function<void(SimSdi12Sensor&)>& change = {})
    {
        sensor_.XModem = xmodem;
        const TBinaryCommand& c = xmodem ? XModemCmd() : ChunkedCmd();
        sensor_.Get = c.GetCommand;
        sensor_.Set = c.SetCommand;
        sensor_.Append = c.AppendCommand;
        sensor_.Store = c.StoreCommand;
        SimSdi12Sensor s;
        sensor_.Attach(s, bus_);
        if (change)
            change(s);
        bus_.AddSensor(s);
    }
    // Compares against the text of the current language for that id, so it checks the message and
    // not its wording.
    bool Logged(int textId) const { return window_.Lines.contains(GetLanguageText(textId)); }

    // Declared before the bus, which calls into it until it stops.
    SimBinarySensor sensor_;
    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
    TGlobalConnectionHandler facade_{0, {}, 0, 0};
};
} // namespace

TEST_F(BinaryPageBus, ReadingByCommandsFollowsTheContinuationFlags)
{
    // The 21-byte block is 42 hex characters, which makes chunks of 16, 16 and 10: one GET and two
    // APPENDs.
    AddSensor(false);
    sensor_.SetBlock(chunkedBlock);
    ASSERT_TRUE(frame_.ReadFromSensor(&ChunkedCmd(), "0"));
    EXPECT_EQ(sensor_.Heard(), (QList<QByteArray>{"XBg", "XBa", "XBa"}));
    EXPECT_EQ(ChunkedCmd().GetBlockHexText(), chunkedBlock);
    EXPECT_EQ(Cell(RowOf("Serial"), 2), QStringLiteral("AB12"));
    EXPECT_TRUE(frame_.BinaryCalibrationExportButton->isEnabled());
    EXPECT_TRUE(frame_.BinaryCalibrationExportToASCIIButton->isEnabled());
    EXPECT_EQ(Label(), QStringLiteral("Showing Setup"));
    // After a successful read both exports are enabled and the bar is back at 0.
    EXPECT_EQ(frame_.ProgressBar->value(), 0);

    // A first answer flagged "0" still gets one continuation; its one-character
    // answer ends the reading and adds nothing.
    sensor_.SetBlock(chunkedBlock.left(16));
    QList<QByteArray> chunks;
    // ReadBlock uses the command and address of the read before.
    ASSERT_TRUE(frame_.ReadBlock(chunks));
    EXPECT_EQ(chunks, QList<QByteArray>{chunkedBlock.left(16)});
    // mid(3) skips the three commands of the first read.
    EXPECT_EQ(sensor_.Heard().mid(3), (QList<QByteArray>{"XBg", "XBa"}));
}

TEST_F(BinaryPageBus, GarbledChunkIsReportedPerField)
{
    AddSensor(false);
    sensor_.SetBlock(chunkedBlock);
    // Chunk 1 covers bytes 8 to 15. The read still succeeds, the gain alone reports a FLOAT error,
    // and the other fields, Enabled in that same chunk among them, decode.
    sensor_.GarbleChunk = 1; // the gain's digits
    dialogs_.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(frame_.ReadFromSensor(&ChunkedCmd(), "0"));
    EXPECT_TRUE(OneBox().startsWith("Error converting from binary - FLOAT"));
    EXPECT_EQ(ChunkedCmd().Fields[0]->Setting, QStringLiteral("AB12"));
    EXPECT_EQ(ChunkedCmd().Fields[4]->Setting, QStringLiteral("1"));
}

TEST_F(BinaryPageBus, SilentSensorFailsTheReadAndDecodesNothing)
{
    // A sensor that never answers makes the read fail with log text 1109. No field gets raw bytes,
    // export stays off and no box appears.
    AddSensor(false, [](SimSdi12Sensor& s) { s.Faults.Silent = true; });
    sensor_.SetBlock(chunkedBlock);
    EXPECT_FALSE(frame_.ReadFromSensor(&ChunkedCmd(), "0"));
    EXPECT_TRUE(Logged(1109));
    EXPECT_TRUE(ChunkedCmd().Fields[0]->RawValue.isEmpty());
    EXPECT_FALSE(frame_.BinaryCalibrationExportButton->isEnabled());
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(BinaryPageBus, WritingByCommandsSendsEveryChunkThenStores)
{
    // The 30 ms delay shows that the page waits for each slow answer before sending the next
    // chunk.
    AddSensor(false, [](SimSdi12Sensor& s) { s.Faults.DelayMs = 30; });
    ASSERT_TRUE(ChunkedCmd().DecodeBlock(chunkedBlock));
    ASSERT_TRUE(ChunkedCmd().Fields[3]->SetSetting("2.5"));
    const QByteArray expected = ChunkedCmd().GetBlockHexText();
    QCheckBox get, set;
    set.setChecked(true);
    // The command's get and set check boxes are attached so the test can see that a good write
    // ticks "get" and clears "set".
    ChunkedCmd().GetCheckBox = &get;
    ChunkedCmd().SetCheckBox = &set;
    dialogs_.MessageAnswers.enqueue(mrOk);
    frame_.WriteToSensor(&ChunkedCmd(), "0");
    const QList<QByteArray> written = sensor_.Written();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0], expected.left(16) + "1");
    EXPECT_EQ(written[1], expected.mid(16, 16) + "1");
    // The last chunk has 10 hex characters, padded with six "F"s to 16 and flagged "0".
    EXPECT_EQ(written[2], expected.mid(32) + "FFFFFF0");
    EXPECT_TRUE(sensor_.Stored());
    EXPECT_EQ(sensor_.Heard(),
              (QList<QByteArray>{"XBs" + written[0], "XBa" + written[1], "XBa" + written[2], "XBw"}));
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Binäre Parameter erfolgreich übertragen"));
    EXPECT_EQ(dialogs_.Messages[0].Kind, mtInformation);
    EXPECT_TRUE(get.isChecked());
    EXPECT_FALSE(set.isChecked());
}

TEST_F(BinaryPageBus, RefusedChunkOrStoreStopsWithTheErrorBox)
{
    AddSensor(false);
    ASSERT_TRUE(ChunkedCmd().DecodeBlock(chunkedBlock));
    struct Case
    {
        int refuseChunk;
        bool refuseStore;
        int commandsSent;
    };
    // -1 refuses no chunk. Refusing chunk 0 stops after one command and chunk 1 after two. A
    // refused store comes after all three chunks, making four. Every case ends in the error box
    // with nothing stored.
    for (const Case c : {Case{0, false, 1}, Case{1, false, 2}, Case{-1, true, 4}}) {
        sensor_.RefuseChunk = c.refuseChunk;
        sensor_.RefuseStore = c.refuseStore;
        const qsizetype before = sensor_.Heard().size();
        dialogs_.Messages.clear();
        dialogs_.MessageAnswers.enqueue(mrOk);
        frame_.WriteToSensor(&ChunkedCmd(), "0");
        EXPECT_EQ(sensor_.Heard().size() - before, c.commandsSent) << c.refuseChunk;
        EXPECT_EQ(OneBox(), QStringLiteral("Fehler beim schreiben der Parameter!")) << c.refuseChunk;
        EXPECT_EQ(dialogs_.Messages.value(0).Kind, mtError);
        EXPECT_FALSE(sensor_.Stored());
    }
}

TEST_F(BinaryPageBus, BlockWithoutEveryFieldIsNeverWritten)
{
    AddSensor(false);
    dialogs_.MessageAnswers.enqueue(mrOk);
    // The command was never decoded, so the write stops with a box before a single command reaches
    // the bus.
    frame_.WriteToSensor(&ChunkedCmd(), "0");
    EXPECT_TRUE(OneBox().startsWith("No value set for "));
    EXPECT_TRUE(sensor_.Heard().isEmpty());
}

TEST_F(BinaryPageBus, XModemReadChecksTheCrcBeforeDecoding)
{
    AddSensor(true);
    sensor_.SetBlock(TBinaryParameterFrame::BytesToHex(CalibrationBlock()));
    // An XMODEM read sends only the GET command. The block then arrives on the raw line at 9600
    // baud, and log text 1117 follows a good read.
    ASSERT_TRUE(frame_.ReadFromSensor(&XModemCmd(), "0"));
    EXPECT_EQ(sensor_.Heard(), QList<QByteArray>{"XGC"});
    ASSERT_FALSE(bus_.RawLines().isEmpty());
    EXPECT_EQ(bus_.RawLines().first().Baud, 9600);
    EXPECT_EQ(XModemCmd().Fields[1]->Setting, QStringLiteral("Fast"));
    EXPECT_EQ(XModemCmd().Fields[3]->Setting, QStringLiteral("1.5"));
    EXPECT_TRUE(Logged(1117));
    EXPECT_EQ(Label(), QStringLiteral("Showing Calibration"));

    // One byte changed inside the checked range: nothing is decoded.
    ASSERT_TRUE(XModemCmd().DecodeBlock(QByteArray(60, '0')));
    QByteArray changed = CalibrationBlock();
    // Flipping one bit of byte 5, inside the checked range, makes the CRC check fail with log 1116
    // and no box.
    changed[5] = char(changed[5] ^ 0x10);
    sensor_.SetBlock(TBinaryParameterFrame::BytesToHex(changed));
    window_.Lines.clear();
    EXPECT_FALSE(frame_.ReadFromSensor(&XModemCmd(), "0"));
    EXPECT_TRUE(Logged(1116));
    EXPECT_EQ(XModemCmd().Fields[3]->Setting, QStringLiteral("0.0"));
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(BinaryPageBus, XModemWriteSetsTheCrcAndFillsTheDataSize)
{
    AddSensor(true);
    ASSERT_TRUE(XModemCmd().DecodeBlock(TBinaryParameterFrame::BytesToHex(CalibrationBlock())));
    // The offset field changes, so the CRC inside the block has to be computed again on writing.
    ASSERT_TRUE(XModemCmd().Fields[2]->SetSetting("5"));
    frame_.WriteToSensor(&XModemCmd(), "0");
    EXPECT_EQ(sensor_.Heard(), QList<QByteArray>{"XSC"});
    const QByteArray received = sensor_.XModemReceived();
    // With a 128-byte block size, the 30 bytes of data are followed by 98 bytes of 0xFF: 30 + 98 =
    // 128.
    ASSERT_EQ(received.size(), 128) << window_.Lines.join("\n").toStdString();
    EXPECT_EQ(received.at(3), '\x05');
    EXPECT_TRUE(XModemCmd().VerifyChecksum(received.left(30))) << "the CRC follows the new offset";
    EXPECT_EQ(received.mid(30), QByteArray(98, '\xFF'));
    ASSERT_FALSE(bus_.RawLines().isEmpty());
    EXPECT_EQ(bus_.RawLines().first().Baud, 9600);
    EXPECT_TRUE(Logged(1119));
    EXPECT_EQ(Label(), QStringLiteral("Showing Calibration"));
}

TEST_F(BinaryPage, TextFieldsEndAtTheirFirstPaddingByte)
{
    // "AB" and two padding bytes; the rest as in the full block.
    ShowDecoded(ChunkedCmd(), QByteArray("41420000") + chunkedBlock.mid(8));
    const int serialRow = RowOf("Serial");
    EXPECT_EQ(Cell(serialRow, 1), QStringLiteral("41420000"));
    EXPECT_EQ(Cell(serialRow, 2), QStringLiteral("AB"));
    frame_.BinaryStringGridClick(serialRow, 2);
    ASSERT_TRUE(frame_.BinaryEdit->isVisible());
    EXPECT_EQ(frame_.BinaryEdit->text(), QStringLiteral("AB"));
    // Editing it keeps the field's length.
    frame_.BinaryEdit->setText("XY");
    frame_.BinaryEditKeyDown();
    // "XY" is 0x58 0x59, padded with zeros to the field's 4 bytes, so the block keeps its length.
    EXPECT_EQ(Cell(serialRow, 1), QStringLiteral("58590000"));
    EXPECT_EQ(Cell(serialRow, 2), QStringLiteral("XY"));
}
