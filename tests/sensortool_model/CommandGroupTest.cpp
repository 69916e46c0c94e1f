// Building the command model from definition texts and its run-time side:
// values of the last answer, display texts and the shared value slots.
#include "sensortool/model/CommandGroup.h"

#include "common/MessageDlg.h"
#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRandomGenerator>

namespace {
// Every test in this suite builds its model after this setup.
class CommandModel : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        // Set after the base setup so that the offset is in effect for the whole test.
        SensorToolLanguageOffset = 10000;
    }
};

// A definition of our own that touches every reading rule.
const char* const fixtureDefinition = R"(// comment line, dropped
<BASICCOMMANDS>
  <COMMAND>
    // the sub-command texts are taken out before the command's own NAME
    <GETCOMMANDS>
      <GETCOMMAND>
        <NAME>Read level</NAME>
        <PREFIX>XRL</PREFIX>
        <MESSAGE><TEXT>Really read?</TEXT></MESSAGE>
        <PARAMETERS><PARAMETER><NAME>Unit</NAME></PARAMETER></PARAMETERS>
        <GETANSWERS>
          <ANSWER>
            <NAME>Level</NAME>
            <DESCRIPTION><NAME>Water level</NAME><LANGUAGETAG>13</LANGUAGETAG></DESCRIPTION>
            <LANGUAGETAG>-1</LANGUAGETAG>
            <TYPE>FLOAT</TYPE>
            <RANGECHECK><RANGEMIN>x</RANGEMIN><READVIRTUAL>y</READVIRTUAL></RANGECHECK>
          </ANSWER>
          <ANSWER><NAME>Mode</NAME><TYPE>STRING</TYPE><LENGTH>3</LENGTH>
            <VALUETABLE>
              <ITEM><NAME>Off</NAME><VALUE>OFF</VALUE></ITEM>
              <ITEM><NAME>On</NAME><LANGUAGETAG>5</LANGUAGETAG><VALUE>ON1</VALUE></ITEM>
            </VALUETABLE>
          </ANSWER>
          <ANSWER><NAME>Status</NAME><TYPE>BITMASK</TYPE>
            <VALUETABLE>
              <ITEM><NAME>Ok</NAME><VALUE>0</VALUE></ITEM>
              <ITEM><NAME>Low</NAME><VALUE>1</VALUE></ITEM>
              <ITEM><NAME>High</NAME><VALUE>2</VALUE></ITEM>
              <ITEM><NAME>Both</NAME><VALUE>3</VALUE></ITEM>
            </VALUETABLE>
          </ANSWER>
        </GETANSWERS>
      </GETCOMMAND>
    </GETCOMMANDS>
    <SETCOMMANDS>
      <SETCOMMAND>
        <NAME>Set level</NAME>
        <LANGUAGETAG>7</LANGUAGETAG>
        <PREFIX>XSL</PREFIX>
        <MESSAGE><LANGUAGETAG>8</LANGUAGETAG><TEXT>ignored</TEXT></MESSAGE>
        <HIDDEN>TRUE</HIDDEN>
        <PARAMETERS>
          <PARAMETER>
            <NAME>Level</NAME><LANGUAGETAG>100</LANGUAGETAG><TYPE>FLOAT</TYPE><GUIELEMENT>EDITFIELD</GUIELEMENT>
            <LENGTH>6</LENGTH><STARTPOS>2</STARTPOS><PRECISION>2</PRECISION><WRITEVIRTUAL>4</WRITEVIRTUAL>
            <RANGEMIN>-1,5</RANGEMIN><RANGEMAX>12.25</RANGEMAX><DEFAULTVALUE>1.0</DEFAULTVALUE>
          </PARAMETER>
          <PARAMETER>
            <NAME>Mode</NAME><TYPE>UINT8</TYPE><GUIELEMENT>COMBOBOX</GUIELEMENT><READVIRTUAL>4</READVIRTUAL>
            <VALUETABLE><ITEM><NAME>Fast</NAME><VALUE>1</VALUE></ITEM></VALUETABLE>
          </PARAMETER>
          <PARAMETER><NAME>Flag</NAME><GUIELEMENT>CHECKBOX</GUIELEMENT><WRITEVIRTUAL>31</WRITEVIRTUAL></PARAMETER>
        </PARAMETERS>
        <SETANSWERS><ANSWER><NAME>Ack</NAME></ANSWER></SETANSWERS>
      </SETCOMMAND>
    </SETCOMMANDS>
    <NAME>Level</NAME>
    <LANGUAGETAG></LANGUAGETAG>
    <TYPE>VALUE</TYPE>
    <TIMINGINSEC>5</TIMINGINSEC>
    <MAXLOOPS>0</MAXLOOPS>
  </COMMAND>
  <COMMAND>
    <NAME>Both</NAME><TYPE>BOTH</TYPE>
    <GETCOMMANDS>
      <GETCOMMAND><TYPE>string</TYPE><NAME>A</NAME><PREFIX>M</PREFIX></GETCOMMAND>
      <GETCOMMAND><TYPE>measurementcrc</TYPE><NAME>B</NAME><PREFIX>MC</PREFIX></GETCOMMAND>
      <GETCOMMAND><TYPE>MEASUREMENT</TYPE><NAME>C</NAME><PREFIX>M1</PREFIX>
        <PARAMETERS><PARAMETER><NAME>P</NAME></PARAMETER><NAME>x</NAME></PARAMETERS>
        <GETANSWERS><ANSWER><NAME>V</NAME></ANSWER></GETANSWERS>
      </GETCOMMAND>
    </GETCOMMANDS>
  </COMMAND>
  <COMMAND><NAME>Cal</NAME><TYPE>CALIBRATION</TYPE>
    <GETCOMMANDS><GETCOMMAND><NAME>never</NAME></GETCOMMAND></GETCOMMANDS></COMMAND>
  <COMMAND><NAME>Odd</NAME><TYPE>value</TYPE></COMMAND>
</BASICCOMMANDS>
<EXTENDEDCOMMANDS>
  <COMMAND><NAME>Ext</NAME><TYPE>MEASUREMENT</TYPE>
    <GETCOMMANDS><GETCOMMAND><NAME>E</NAME><PREFIX>M2</PREFIX>
      <PARAMETERS><PARAMETER><NAME>Reads</NAME><READVIRTUAL>4</READVIRTUAL></PARAMETER></PARAMETERS>
    </GETCOMMAND></GETCOMMANDS>
  </COMMAND>
</EXTENDEDCOMMANDS>
<FIRMWAREUPDATECOMMANDS>
  <COMMAND>
    <NAME>Update RS-485</NAME><TYPE>FIRMWARE</TYPE><PREFIX>OXU+1234+9600</PREFIX>
    <NEEDSRESTART>1</NEEDSRESTART><BOOTLOADEROPTION>TRUE</BOOTLOADEROPTION><BAUDRATE>9600</BAUDRATE>
    <AFTERUPDATE><NOTIFICATION>READY</NOTIFICATION><NOTIFICATIONTIMEOUT>30</NOTIFICATIONTIMEOUT></AFTERUPDATE>
    <BLOCKSIZE>1024</BLOCKSIZE><INTERFACE>RS485</INTERFACE>
  </COMMAND>
  <COMMAND>
    <NAME>Update SDI-12</NAME><TYPE>FIRMWARE</TYPE><PREFIX>OXU+1234</PREFIX>
    <BAUDRATE>fast</BAUDRATE><BLOCKSIZE>512</BLOCKSIZE><INTERFACE>SDI-12</INTERFACE>
  </COMMAND>
</FIRMWAREUPDATECOMMANDS>
<FIRMWAREUPDATE><COMMAND>OXU+0000</COMMAND><BAUDRATE>4800</BAUDRATE></FIRMWAREUPDATE>
<SERVICECOMMANDS>
  <COMMAND><NAME>Service</NAME><GETCOMMANDS><GETCOMMAND><PREFIX>S</PREFIX></GETCOMMAND></GETCOMMANDS></COMMAND>
</SERVICECOMMANDS>
)";

// Comment lines are stripped first because the fixture begins with "//" lines. EXPECT is used
// rather than ASSERT, so a failed build still returns the partial model, and the error text is
// printed.
TCommandModel Build(const QByteArray& text)
{
    TCommandModel model;
    EXPECT_TRUE(BuildCommandModel(StripCommentLines(text), model)) << model.Error.toStdString();
    return model;
}

// Picks a basic command by index, then its get or set list; at() throws on an index out of range.
TSubCommand& Sub(TCommandModel& m, int command, bool get, int index)
{
    TCommand& c = *m.Basic->Commands.at(size_t(command));
    return *(get ? c.GetCommands : c.SetCommands).at(size_t(index));
}
} // namespace

TEST_F(CommandModel, FixtureBuildsItsSectionsCommandsAndFields)
{
    TCommandModel m = Build(fixtureDefinition);
    // Calibration stays null because the fixture has no CALIBRATIONCOMMANDS section.
    ASSERT_TRUE(m.Basic && m.Extended && m.Firmware && m.Service);
    EXPECT_FALSE(m.Calibration);
    ASSERT_EQ(m.Basic->Commands.size(), 4u);

    const TCommand& level = *m.Basic->Commands[0];
    EXPECT_EQ(level.Name, QByteArray("Level"));
    EXPECT_EQ(level.TextId, -1); // empty LANGUAGETAG
    // With TextId -1 the display name falls back to the raw Name.
    EXPECT_EQ(level.DisplayName(), QStringLiteral("Level"));
    EXPECT_EQ(level.CommandType, ctValue);
    EXPECT_EQ(level.RepeatInterval, 5);
    EXPECT_EQ(level.RepeatCount, 0);
    EXPECT_EQ(level.SectionKind, skBasic);
    // Commands of the basic group point at that group's slot array, which is how parameters share
    // virtual values.
    EXPECT_EQ(level.SharedSlots(), &m.Basic->SharedSlots);

    const TSubCommand& get = Sub(m, 0, true, 0);
    EXPECT_EQ(get.Name, QByteArray("Read level"));
    EXPECT_EQ(get.Prefix, QByteArray("XRL"));
    // The MESSAGE has no LANGUAGETAG, so its text is taken literally from TEXT.
    EXPECT_EQ(get.MessageTextId, -1);
    EXPECT_EQ(get.GetMessageText(), QStringLiteral("Really read?"));
    EXPECT_FALSE(get.Hidden);
    ASSERT_EQ(get.Answers.size(), 3u);
    const TAnswer& a0 = *get.Answers[0];
    EXPECT_EQ(a0.Name, QByteArray("Level"));
    EXPECT_EQ(a0.DescriptionName, QByteArray("Water level"));
    // Reading consumes: the sub-command has no LANGUAGETAG of its own and
    // takes the first one of its text, the description's.
    EXPECT_EQ(get.TextId, 13);
    // The description's tag 13 was taken by the sub-command, so the description itself is left
    // with -1.
    EXPECT_EQ(a0.DescriptionTextId, -1);
    EXPECT_EQ(a0.ValueType, vtFloat);
    EXPECT_EQ(get.Answers[1]->ValueType, vtString);
    EXPECT_EQ(get.Answers[1]->Length, 3);
    // Likewise the answer Mode takes its value table's first item's id.
    EXPECT_EQ(get.Answers[1]->TextId, 5);
    // Item 1's tag 5 went to the answer, so the item is left with -1.
    EXPECT_EQ(get.Answers[1]->ValueTable[1].TextId, -1);
    ASSERT_EQ(get.Answers[2]->ValueTable.size(), 4u);
    // VALUE "3" is parsed into IntValue; the bitmask display relies on this.
    EXPECT_EQ(get.Answers[2]->ValueTable[3].IntValue, 3);

    const TSubCommand& set = Sub(m, 0, false, 0);
    EXPECT_EQ(set.TextId, 7);
    EXPECT_TRUE(set.Hidden);
    EXPECT_EQ(set.MessageTextId, 8);
    // Message id 8 is resolved through the text table, and the literal TEXT "ignored" is not used.
    EXPECT_EQ(set.GetMessageText(), QStringLiteral("Cancel"));
    ASSERT_EQ(set.Parameters.size(), 3u);
    const TParameter& p = *set.Parameters[0];
    EXPECT_EQ(p.TextId, 100);
    EXPECT_EQ(p.ValueType, vtFloat);
    EXPECT_EQ(p.InputControl, icEdit);
    EXPECT_EQ(p.Length, 6);
    // PRECISION 2 is stored negated as -2; with no PRECISION the default -1 becomes 1.
    EXPECT_EQ(p.RoundingPosition, -2);
    EXPECT_EQ(p.WriteVirtual, 4);
    EXPECT_EQ(p.ReadVirtual, -1);
    // "-1,5" is accepted as -1.5, so a comma works as the decimal separator.
    EXPECT_FLOAT_EQ(p.RangeMin, -1.5f);
    EXPECT_FLOAT_EQ(p.RangeMax, 12.25f);
    // The default value is kept as raw text, not converted to a number.
    EXPECT_EQ(p.DefaultValue, QByteArray("1.0"));
    EXPECT_EQ(set.Parameters[1]->InputControl, icComboBox);
    EXPECT_EQ(set.Parameters[1]->ValueType, vtUInt8);
    ASSERT_EQ(set.Parameters[1]->ValueTable.size(), 1u);
    EXPECT_EQ(set.Parameters[2]->InputControl, icCheckBox);
    EXPECT_EQ(set.Parameters[2]->RoundingPosition, 1); // default PRECISION -1
    ASSERT_EQ(set.Answers.size(), 1u);                 // from SETANSWERS
    EXPECT_EQ(set.Answers[0]->Name, QByteArray("Ack"));

    // Types of a BOTH command's sub-commands; unknown texts leave VALUE.
    const TCommand& both = *m.Basic->Commands[1];
    EXPECT_EQ(both.CommandType, ctBoth);
    ASSERT_EQ(both.GetCommands.size(), 3u);
    // "string" is no known type, so VALUE is kept, while lower-case "measurementcrc" is still
    // recognised at sub-command level.
    EXPECT_EQ(both.GetCommands[0]->Kind, ctValue);
    EXPECT_EQ(both.GetCommands[1]->Kind, ctMeasurementCrc);
    EXPECT_EQ(both.GetCommands[2]->Kind, ctMeasurement);
    // Calibration commands read no sub-commands; a lower-case type is none.
    EXPECT_EQ(m.Basic->Commands[2]->CommandType, ctCalibration);
    EXPECT_TRUE(m.Basic->Commands[2]->GetCommands.empty());
    EXPECT_EQ(m.Basic->Commands[3]->CommandType, ctValue);
}

TEST_F(CommandModel, SectionsAreReadInTheirOrderAndNeverTwice)
{
    // The basic section is read before the service section that holds it;
    // binary commands come from what is left at the end.
    TCommandModel m = Build("<SERVICECOMMANDS><COMMAND><NAME>S1</NAME></COMMAND>"
                            "<BASICCOMMANDS><COMMAND><NAME>B1</NAME></COMMAND></BASICCOMMANDS>"
                            "</SERVICECOMMANDS>"
                            "<CALIBRATIONCOMMANDS><COMMAND><NAME>K1</NAME></COMMAND></CALIBRATIONCOMMANDS>"
                            "<BINARYCOMMANDS><COMMAND><NAME>Blk1</NAME></COMMAND>"
                            "<COMMAND><NAME>Blk2</NAME></COMMAND></BINARYCOMMANDS>");
    // A section nested inside another section is still found and read once.
    ASSERT_TRUE(m.Basic && m.Service && m.Calibration);
    ASSERT_EQ(m.Basic->Commands.size(), 1u);
    EXPECT_EQ(m.Basic->Commands[0]->Name, QByteArray("B1"));
    ASSERT_EQ(m.Service->Commands.size(), 1u);
    EXPECT_EQ(m.Service->Commands[0]->Name, QByteArray("S1"));
    EXPECT_EQ(m.Service->Commands[0]->SectionKind, skService);
    // Group() returns the same pointer as the named member for that section kind.
    EXPECT_EQ(m.Group(skCalibration), m.Calibration.get());
    // Each COMMAND in BINARYCOMMANDS becomes a separate group named after its NAME.
    ASSERT_EQ(m.BinaryGroups.size(), 2u);
    EXPECT_EQ(m.BinaryGroups[1]->GroupName, QByteArray("Blk2"));
    EXPECT_EQ(m.BinaryGroups[1]->SectionKind, skBinary);
}

TEST_F(CommandModel, ParametersClosedByTheWrongTagYieldNoneAndTheRestIsRead)
{
    // PARAMETERS closed by "</PARAMETER>": the container has no closing tag of
    // its own name; the answers after it are read normally.
    TCommandModel m = Build(R"(<BASICCOMMANDS><COMMAND><NAME>C</NAME><GETCOMMANDS><GETCOMMAND>
        <NAME>S</NAME><PREFIX>P</PREFIX>
        <PARAMETERS><PARAMETER><NAME>X</NAME><TYPE>FLOAT</TYPE></PARAMETER>
        <GETANSWERS><ANSWER><NAME>A1</NAME></ANSWER><ANSWER><NAME>A2</NAME></ANSWER></GETANSWERS>
        </GETCOMMAND></GETCOMMANDS></COMMAND></BASICCOMMANDS>)");
    ASSERT_TRUE(m.Basic);
    const TSubCommand& s = Sub(m, 0, true, 0);
    EXPECT_TRUE(s.Parameters.empty());
    EXPECT_EQ(s.Name, QByteArray("S"));
    EXPECT_EQ(s.Prefix, QByteArray("P"));
    ASSERT_EQ(s.Answers.size(), 2u);
    EXPECT_EQ(s.Answers[1]->Name, QByteArray("A2"));

    // In the fixture the sub-command C carries a NAME inside its PARAMETERS.
    TCommandModel f = Build(fixtureDefinition);
    // The stray NAME "x" inside PARAMETERS replaces neither the sub-command's name "C" nor its
    // single parameter.
    const TSubCommand& c = *f.Basic->Commands[1]->GetCommands[2];
    EXPECT_EQ(c.Name, QByteArray("C"));
    ASSERT_EQ(c.Parameters.size(), 1u);
    ASSERT_EQ(c.Answers.size(), 1u);
}

TEST_F(CommandModel, FirmwareSectionsNewAndOldForm)
{
    TCommandModel m = Build(fixtureDefinition);
    // Both sections present: only FIRMWAREUPDATECOMMANDS is used.
    ASSERT_EQ(m.Firmware->Commands.size(), 2u);
    const TCommand& rs = *m.Firmware->Commands[0];
    EXPECT_EQ(rs.CommandType, ctFirmware);
    EXPECT_EQ(rs.GetPrefix(), QByteArray("OXU+1234+9600"));
    EXPECT_TRUE(rs.NeedsRestart);
    EXPECT_TRUE(rs.GetBootloaderOption());
    EXPECT_EQ(rs.GetBaudRate(), 9600);
    EXPECT_EQ(rs.GetNotification(), QByteArray("READY"));
    EXPECT_EQ(rs.GetNotificationTimeout(), 30);
    // A command with AFTERUPDATE gets the "Please wait..." text, even though the definition gives
    // none.
    EXPECT_EQ(rs.GetNotificationWaitText(), QByteArray("Please wait..."));
    EXPECT_EQ(rs.GetBlockSize(), 1024);
    // Firmware commands have no slot array, unlike the basic commands.
    EXPECT_EQ(rs.SharedSlots(), nullptr);
    const TCommand& sdi = *m.Firmware->Commands[1];
    EXPECT_EQ(sdi.GetBaudRate(), 4800); // "fast" falls back
    // The definition gives BLOCKSIZE 512, yet 128 is reported.
    EXPECT_EQ(sdi.GetBlockSize(), 128);
    EXPECT_TRUE(sdi.GetNotificationWaitText().isEmpty()); // no AFTERUPDATE

    struct Case
    {
        const TCommand* command;
        int sdi12Mode;
        bool available;
    };
    // Mode 0 accepts only the RS485 command and mode 1 only the SDI-12 command.
    for (const Case& c : {Case{&rs, 0, true}, Case{&rs, 1, false}, Case{&sdi, 1, true}, Case{&sdi, 0, false}})
        EXPECT_EQ(c.command->IsAvailableForInterface(c.sdi12Mode), c.available)
            << c.command->Name.constData();

    // The old form: exactly one command, named by text 71, for both buses.
    TCommandModel old = Build("<FIRMWAREUPDATE><COMMAND>OXU+0000</COMMAND><NEEDSRESTART>TRUE</NEEDSRESTART>"
                              "<BOOTLOADEROPTION>1</BOOTLOADEROPTION><BAUDRATE>19200</BAUDRATE>"
                              "<BLOCKSIZE>1024</BLOCKSIZE><WAITFORNOTIFICATION>TRUE</WAITFORNOTIFICATION>"
                              "</FIRMWAREUPDATE>");
    ASSERT_TRUE(old.Firmware);
    ASSERT_EQ(old.Firmware->Commands.size(), 1u);
    const TCommand& o = *old.Firmware->Commands[0];
    EXPECT_EQ(o.GetPrefix(), QByteArray("OXU+0000"));
    EXPECT_EQ(o.CommandType, ctFirmware);
    EXPECT_EQ(o.TextId, 71);
    EXPECT_EQ(o.DisplayName(), QStringLiteral("Update Firmware"));
    EXPECT_TRUE(o.NeedsRestart);
    EXPECT_TRUE(o.GetBootloaderOption());
    EXPECT_EQ(o.GetBaudRate(), 19200);
    EXPECT_EQ(o.GetBlockSize(), 1024);
    // The old form is available on both buses, and WAITFORNOTIFICATION alone sets no notification
    // text.
    EXPECT_EQ(o.Interface, ifBoth);
    EXPECT_TRUE(o.GetNotification().isEmpty());
}

TEST_F(CommandModel, ConversionErrorsStopTheBuildingAndNameTheElement)
{
    struct Case
    {
        const char* element;
        const char* value;
    };
    const Case cases[] = {{"LANGUAGETAG", "1a"}, {"TIMINGINSEC", "five"}, {"MAXLOOPS", "1.5"},
                          {"LENGTH", "x"},       {"PRECISION", "two"},    {"READVIRTUAL", "-"},
                          {"RANGEMIN", "low"},   {"RANGEMAX", "1.2.3"},   {"STARTPOS", "?"}};
    for (const Case& c : cases) {
        // TIMINGINSEC and MAXLOOPS belong at command level; every other element is placed inside
        // the parameter.
        const bool commandLevel =
            QByteArray(c.element) == "TIMINGINSEC" || QByteArray(c.element) == "MAXLOOPS";
        const QByteArray element = QByteArray("<") + c.element + ">" + c.value + "</" + c.element + ">";
        const QByteArray text =
            "<BASICCOMMANDS><COMMAND><NAME>C</NAME>" + (commandLevel ? element : QByteArray()) +
            "<SETCOMMANDS><SETCOMMAND><PREFIX>P</PREFIX><PARAMETERS><PARAMETER><NAME>p</NAME>" +
            (commandLevel ? QByteArray() : element) +
            "</PARAMETER></PARAMETERS></SETCOMMAND></SETCOMMANDS></COMMAND></BASICCOMMANDS>";
        TCommandModel m;
        // Any conversion error must stop the build, give a message naming both the element and its
        // bad text, and leave Basic unset, so no half-read section remains.
        EXPECT_FALSE(BuildCommandModel(text, m)) << c.element;
        EXPECT_TRUE(m.Error.contains(QString::fromLatin1(c.element))) << m.Error.toStdString();
        EXPECT_TRUE(m.Error.contains(QString::fromLatin1(c.value))) << m.Error.toStdString();
        EXPECT_FALSE(m.Basic) << c.element;
    }

    // The MESSAGE's id, BAUDRATE, BLOCKSIZE and item values fall back.
    TCommandModel m = Build("<BASICCOMMANDS><COMMAND><GETCOMMANDS><GETCOMMAND>"
                            "<NAME>s</NAME><LANGUAGETAG>-1</LANGUAGETAG><MESSAGE><LANGUAGETAG>x</"
                            "LANGUAGETAG><TEXT>Sure?</TEXT></MESSAGE>"
                            "<GETANSWERS><ANSWER><TYPE>BITMASK</TYPE><VALUETABLE><ITEM><NAME>n</NAME>"
                            "<VALUE>abc</VALUE></ITEM></VALUETABLE></ANSWER></GETANSWERS>"
                            "</GETCOMMAND></GETCOMMANDS></COMMAND></BASICCOMMANDS>");
    ASSERT_TRUE(m.Basic);
    const TSubCommand& s = Sub(m, 0, true, 0);
    // An unconvertible MESSAGE tag "x" becomes -1 instead of failing, and TEXT is then shown.
    EXPECT_EQ(s.MessageTextId, -1);
    EXPECT_EQ(s.GetMessageText(), QStringLiteral("Sure?"));
    // The item VALUE "abc" becomes -1 instead of failing the build.
    EXPECT_EQ(s.Answers[0]->ValueTable[0].IntValue, -1);
}

TEST_F(CommandModel, MutatedDefinitionsGiveAnErrorOrDefaultsButNeverCrash)
{
    // The base adds a binary section with fields, a STRUCT with items and a checksum, so the
    // mutations reach those readers as well.
    const QByteArray base =
        StripCommentLines(fixtureDefinition) +
        "<BINARYCOMMANDS><COMMAND><FIELDS><FIELD><NAME>a</NAME><FIELDTYPE>UINT16</FIELDTYPE>"
        "</FIELD><FIELD><FIELDTYPE>STRUCT</FIELDTYPE><ITEMCOUNT>2</ITEMCOUNT><ITEMS><ITEM>"
        "<NAME>s</NAME><FIELDTYPE>STRING</FIELDTYPE><STRINGLENGTH>3</STRINGLENGTH></ITEM>"
        "</ITEMS></FIELD></FIELDS><NAME>Bin</NAME><CHECKSUM><CRCTYPE>CRC32</CRCTYPE>"
        "<POSITION>0</POSITION><LENGTHTYPE>UINT8</LENGTHTYPE></CHECKSUM></COMMAND>"
        "</BINARYCOMMANDS>";
    TCommandModel reference;
    // The unmutated base must build, so any failure below comes from the edits.
    ASSERT_TRUE(BuildCommandModel(base, reference)) << reference.Error.toStdString();

    // Seed 51 makes the 400 rounds the same on every run.
    QRandomGenerator random(51);
    const QList<QByteArray> inserts{"<",          ">",       "</", "x",           "1",          "<PARAMETER>",
                                    "</COMMAND>", "<FIELD>", "-",  "99999999999", "<ITEMCOUNT>"};
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray text = base;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const qsizetype pos = qsizetype(random.bounded(int(text.size())));
            switch (random.bounded(3)) {
            case 0: // cut a piece
                text.remove(pos, qsizetype(random.bounded(40)));
                break;
            case 1: // a letter or a tag inside
                text.insert(pos, inserts[qsizetype(random.bounded(int(inserts.size())))]);
                break;
            default: // cut the text short
                text.truncate(pos);
                break;
            }
        }
        TCommandModel m;
        // A build may succeed on mutated text, but a failure must always carry a message.
        if (!BuildCommandModel(text, m)) {
            ++failures;
            EXPECT_FALSE(m.Error.isEmpty());
        }
    }
    // At least one failure shows that the edits actually reach the error paths.
    EXPECT_GT(failures, 0);

    // Missing closing tags of whole sections leave those sections out.
    TCommandModel cut;
    EXPECT_TRUE(BuildCommandModel("<BASICCOMMANDS><COMMAND><NAME>x</NAME></COMMAND>", cut));
    // The build succeeds, but without BASICCOMMANDS's closing tag the basic group is null.
    EXPECT_FALSE(cut.Basic);
}

TEST_F(CommandModel, FindCommandByControlAndTheExclusiveGetSetBoxes)
{
    TCommandModel m = Build(fixtureDefinition);
    TCommand& c = *m.Basic->Commands[0];
    QPushButton button;
    QCheckBox getBox, setBox, other;
    c.CommandButton = &button;
    c.GetCheckBox = &getBox;
    c.SetCheckBox = &setBox;
    // Both the command button and the set box lead to the same command.
    EXPECT_EQ(m.Basic->FindCommandByControl(&button), &c);
    EXPECT_EQ(m.Basic->FindCommandByControl(&setBox), &c);
    EXPECT_EQ(m.Basic->FindCommandByControl(&other), nullptr);
    // The lookup searches only its own group, so the extended group does not find the basic box.
    EXPECT_EQ(m.Extended->FindCommandByControl(&getBox), nullptr);

    // The boxes' own change events come back into the sync; the guard keeps
    // the first call's outcome.
    int calls = 0;
    // Each box's toggled signal calls the sync again, which creates the re-entry that the guard
    // must absorb.
    QObject::connect(&getBox, &QCheckBox::toggled, [&] {
        ++calls;
        c.SyncGetSetCheckBoxes(true);
    });
    QObject::connect(&setBox, &QCheckBox::toggled, [&] {
        ++calls;
        c.SyncGetSetCheckBoxes(!setBox.isChecked());
    });
    // Checking the get box unchecks the set box, and the reverse holds as well.
    getBox.setChecked(true);
    EXPECT_TRUE(getBox.isChecked());
    EXPECT_FALSE(setBox.isChecked());
    setBox.setChecked(true);
    EXPECT_TRUE(setBox.isChecked());
    EXPECT_FALSE(getBox.isChecked());
    // The guard must be released after every sync, or later clicks would be ignored.
    EXPECT_FALSE(c.CheckBoxGuard);
    // At most four handler calls shows the re-entry stops instead of bouncing between the boxes.
    EXPECT_LE(calls, 4);

    // A page freed before the model leaves no dangling box behind.
    {
        auto gone = std::make_unique<QCheckBox>();
        c.GetCheckBox = gone.get();
    }
    c.SyncGetSetCheckBoxes(true);
    EXPECT_EQ(m.Basic->FindCommandByControl(nullptr), nullptr);
}

TEST_F(CommandModel, AnswerSplittingCutsSignedPiecesAndStrings)
{
    TCommandModel m =
        Build(R"(<BASICCOMMANDS><COMMAND><GETCOMMANDS><GETCOMMAND><PREFIX>D0</PREFIX><GETANSWERS>
        <ANSWER><NAME>a</NAME><TYPE>FLOAT</TYPE></ANSWER>
        <ANSWER><NAME>b</NAME><TYPE>FLOAT</TYPE></ANSWER>
        <ANSWER><NAME>c</NAME><TYPE>FLOAT</TYPE></ANSWER>
        </GETANSWERS></GETCOMMAND>
        <GETCOMMAND><PREFIX>XS</PREFIX><GETANSWERS>
        <ANSWER><NAME>s</NAME><TYPE>STRING</TYPE><LENGTH>3</LENGTH></ANSWER>
        <ANSWER><NAME>n</NAME><TYPE>INT16</TYPE></ANSWER>
        <ANSWER><NAME>t</NAME><TYPE>STRING</TYPE><LENGTH>3</LENGTH></ANSWER>
        </GETANSWERS></GETCOMMAND></GETCOMMANDS></COMMAND></BASICCOMMANDS>)");
    TSubCommand& numeric = Sub(m, 0, true, 0);
    TSubCommand& mixed = Sub(m, 0, true, 1);
    struct Case
    {
        TSubCommand* sub;
        const char* answer;
        QList<QByteArray> values;
    };
    // Numeric answers are split at each sign, so "+12.5-3.1" yields two pieces and "n/a" for the
    // third; "ERROR" has no sign and yields none.
    const Case cases[] = {
        {&numeric, "+12.5-3.1", {"+12.5", "-3.1", "n/a"}},
        {&numeric, "+1.5-2.25+3", {"+1.5", "-2.25", "+3"}},
        {&numeric, "ERROR", {"n/a", "n/a", "n/a"}},
        // Strings are cut from the start regardless of signs; numbers by position.
        {&mixed, "AB+1-2CD", {"AB+", "-2CD", "1-2"}},
        {&mixed, "AB", {"AB", "n/a", "n/a"}},
        {&mixed, "ERROR", {"ERROR", "n/a", "n/a"}},
        {&mixed, "ABCDE+7", {"ABC", "n/a", "DE+"}},
    };
    for (const Case& c : cases) {
        // The reset clears stored values, so no case sees the pieces of the one before it.
        c.sub->ResetValues();
        EXPECT_EQ(c.sub->SplitAnswer(c.answer), c.values) << c.answer;
        for (int i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(c.sub->GetValue(i), c.values[i]) << c.answer;
    }

    // A STRING answer of LENGTH 3 on the remainder "ERROR" takes it whole.
    TCommandModel e =
        Build(R"(<BASICCOMMANDS><COMMAND><GETCOMMANDS><GETCOMMAND><PREFIX>XY</PREFIX><GETANSWERS>
        <ANSWER><NAME>x</NAME><TYPE>STRING</TYPE><LENGTH>2</LENGTH></ANSWER>
        <ANSWER><NAME>s</NAME><TYPE>STRING</TYPE><LENGTH>3</LENGTH></ANSWER>
        </GETANSWERS></GETCOMMAND></GETCOMMANDS></COMMAND></BASICCOMMANDS>)");
    TSubCommand& s = Sub(e, 0, true, 0);
    s.ResetValues();
    // The first string takes "12", and the last string takes the remaining "ERROR" whole even
    // though its LENGTH is 3.
    EXPECT_EQ(s.SplitAnswer("12ERROR"), (QList<QByteArray>{"12", "ERROR"}));

    // Echoed prefixes longer than one character are cut; command texts.
    EXPECT_EQ(mixed.RemoveEchoedPrefix("XSabc"), QByteArray("abc"));
    // "X+1" does not start with "XS", so it is returned unchanged.
    EXPECT_EQ(mixed.RemoveEchoedPrefix("X+1"), QByteArray("X+1"));
    TSubCommand single;
    single.Prefix = "M";
    // A one-character prefix such as "M" is never cut, even when the answer starts with it.
    EXPECT_EQ(single.RemoveEchoedPrefix("M123"), QByteArray("M123"));
    // CommandText puts the prefix in front of the given argument text.
    EXPECT_EQ(mixed.CommandText("+5"), QByteArray("XS+5"));

    // A hidden sub-command stores nothing.
    TCommandModel f = Build(fixtureDefinition);
    TSubCommand& hidden = Sub(f, 0, false, 0);
    hidden.ResetValues();
    // The hidden set sub-command neither returns nor stores any pieces.
    EXPECT_TRUE(hidden.SplitAnswer("abc").isEmpty());
    EXPECT_TRUE(hidden.GetValue(0).isEmpty());
}

TEST_F(CommandModel, ValuesOfTheLastAnswerAndTheirDisplayTexts)
{
    TCommandModel m = Build(fixtureDefinition);
    TSubCommand& s = Sub(m, 0, true, 0);
    // Values exist only after the first ResetValues, which creates one slot per answer, 3 here.
    EXPECT_FALSE(s.ValuesInitialised);
    s.ResetValues();
    EXPECT_TRUE(s.ValuesInitialised);
    EXPECT_EQ(s.ValueCount, 3);
    EXPECT_EQ(s.Value(0).Name, QByteArray("Level"));
    EXPECT_FALSE(s.Value(0).Set);

    s.SetValue(0, "+1.25");
    s.SetValue(1, "ON1");
    s.SetValue(2, "3");
    EXPECT_TRUE(s.Value(0).Set);
    // Index equal to the count appends one unnamed value.
    s.SetValue(3, "+9");
    EXPECT_EQ(s.ValueCount, 4);
    EXPECT_EQ(s.Value(3).TextId, -1);
    EXPECT_TRUE(s.Value(3).Name.isEmpty());
    // Index 7 is beyond count plus one, so the value is dropped and the count stays 4.
    s.SetValue(7, "ignored");
    EXPECT_EQ(s.ValueCount, 4);
    // Reading an index out of range gives empty text rather than failing.
    EXPECT_TRUE(s.GetValue(5).isEmpty());
    EXPECT_EQ(s.GetValueList(), (QStringList{"+1.25", "ON1", "3", "+9"}));

    EXPECT_EQ(s.GetValueDisplayText(0), QStringLiteral("+1.25"));
    // Value table: the item's display text, else "Fehler: ".
    EXPECT_EQ(s.GetValueDisplayText(1), QStringLiteral("On"));
    s.SetValue(1, "OFF");
    EXPECT_EQ(s.GetValueDisplayText(1), QStringLiteral("Off"));
    s.SetValue(1, "on1");
    // Table matching is case-sensitive, so "on1" does not match "ON1" and is shown with the
    // "Fehler: " prefix.
    EXPECT_EQ(s.GetValueDisplayText(1), QStringLiteral("Fehler: on1"));
    EXPECT_TRUE(s.GetValueDisplayText(9).isEmpty());

    struct BitCase
    {
        const char* raw;
        const char* text;
    };
    // Item 0 always contributes; every text ends in ", ".
    for (const BitCase& c : {BitCase{"3", "Ok, Low, High, Both, "}, BitCase{"2", "Ok, High, "},
                             BitCase{"0", "Ok, "}, BitCase{"x1", "x1"}}) {
        s.SetValue(2, c.raw);
        EXPECT_EQ(s.GetValueDisplayText(2), QString::fromLatin1(c.text)) << c.raw;
    }

    // More values than answers: the error box, and an empty text.
    TQueuedDialogService dialogs;
    // Queuing mrOk lets the error box return without user input.
    dialogs.MessageAnswers.enqueue(mrOk);
    // Value 3 exists, but only three answers describe values 0 to 2, so it has no answer to
    // format.
    EXPECT_TRUE(s.GetValueDisplayText(3).isEmpty());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The message names the index, the count and the prefix.
    EXPECT_TRUE(
        dialogs.Messages[0].Text.startsWith(QStringLiteral("Error on handling data types  ValIndex: 3 "
                                                           "ValCount: 4 Prefix: XRL")))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);

    // STRING without a value table shows its description.
    TCommandModel d = Build("<BASICCOMMANDS><COMMAND><GETCOMMANDS><GETCOMMAND>"
                            "<NAME>s</NAME><LANGUAGETAG>-1</LANGUAGETAG><GETANSWERS>"
                            "<ANSWER><NAME>n</NAME><DESCRIPTION><NAME>Serial</NAME></DESCRIPTION>"
                            "<TYPE>STRING</TYPE></ANSWER>"
                            "<ANSWER><NAME>m</NAME><DESCRIPTION><NAME>x</NAME><LANGUAGETAG>13</LANGUAGETAG>"
                            "</DESCRIPTION><TYPE>STRING</TYPE></ANSWER>"
                            "</GETANSWERS></GETCOMMAND></GETCOMMANDS></COMMAND></BASICCOMMANDS>");
    TSubCommand& ds = Sub(d, 0, true, 0);
    ds.ResetValues();
    ds.SetValue(0, "1234");
    ds.SetValue(1, "");
    // The STRING answer with no value table shows its description "Serial" instead of the value
    // "1234".
    EXPECT_EQ(ds.GetValueDisplayText(0), QStringLiteral("Serial"));
    // The sub-command's own tag -1 keeps it from taking the description's tag 13, so the
    // description keeps id 13 and is shown as "Unknown".
    EXPECT_EQ(ds.GetValueDisplayText(1), QStringLiteral("Unknown"));

    // Info texts and the status value.
    s.SetValueInfo(0, ",SHEF,mm");
    EXPECT_EQ(s.GetValueInfo(0), QByteArray(",SHEF,mm"));
    // Info for an index out of range is dropped, so reading it back gives empty text.
    s.SetValueInfo(9, "x");
    EXPECT_TRUE(s.GetValueInfo(9).isEmpty());
    EXPECT_FALSE(s.HasStatusValue());
    EXPECT_FALSE(s.GetStatusFlag());
    // Setting a status value makes HasStatusValue true, and its flag is whatever the last call
    // passed.
    s.SetStatusValue("", true);
    EXPECT_TRUE(s.HasStatusValue());
    EXPECT_TRUE(s.GetStatusFlag());
    s.SetStatusValue("", false);
    EXPECT_FALSE(s.GetStatusFlag());

    // A reset starts over with one empty value per answer.
    s.ResetValues();
    EXPECT_EQ(s.ValueCount, 3);
    // Values set earlier are gone after the reset, while the count goes back to one per answer.
    EXPECT_TRUE(s.GetValue(0).isEmpty());
}

TEST_F(CommandModel, SharedSlotsPassValuesWithinTheirGroupOnly)
{
    TCommandModel m = Build(fixtureDefinition);
    TSubCommand& set = Sub(m, 0, false, 0);
    TParameter& writer = *set.Parameters[0];  // WRITEVIRTUAL 4
    TParameter& reader = *set.Parameters[1];  // READVIRTUAL 4
    TParameter& nowhere = *set.Parameters[2]; // WRITEVIRTUAL 31, READVIRTUAL -1

    EXPECT_TRUE(reader.GetVirtualValue().isEmpty());
    // SetValue keeps the text in EnteredValue and also copies it into slot 4 of the basic group,
    // marking the slot as set.
    writer.SetValue("7.5");
    EXPECT_EQ(writer.EnteredValue, QByteArray("7.5"));
    EXPECT_EQ(m.Basic->SharedSlots[4].Value, QByteArray("7.5"));
    EXPECT_TRUE(m.Basic->SharedSlots[4].Set);
    // The reader with READVIRTUAL 4 sees the writer's text through the shared slot.
    EXPECT_EQ(reader.GetVirtualValue(), QByteArray("7.5"));

    nowhere.SetValue("1");
    EXPECT_EQ(nowhere.EnteredValue, QByteArray("1"));
    EXPECT_TRUE(nowhere.GetVirtualValue().isEmpty());
    // The loop covers every slot, showing that the write to 31 filled nothing and slot 4 is the
    // only one holding a value.
    for (int n = 0; n < SharedSlotCount; ++n) {
        if (n != 4) {
            EXPECT_TRUE(m.Basic->SharedSlots[size_t(n)].Value.isEmpty()) << n;
        }
    }
    // The extended group's parameter reads its own slot 4.
    TParameter& other = *m.Extended->Commands[0]->GetCommands[0]->Parameters[0];
    // The extended group has its own slot array, so its slot 4 stays empty after the basic group's
    // write.
    EXPECT_TRUE(other.GetVirtualValue().isEmpty());
}
