// The Modbus input: what it stores, its page rules (function code, value
// format, byte orders), the sensor presets file and its template.
#include "MeasurementTestTree.h"
#include "blocks/measurement/FrameSsModbus.h"
#include "blocks/measurement/SsModbusFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TSsModbusFunc* modbusOf(TTreeNode* n)
{
    // Returns nullptr when the node holds another block type.
    return dynamic_cast<TSsModbusFunc*>(n->Data());
}

// A user's choice in a list.
void choose(QComboBox* c, int i)
{
    // setCurrentIndex does not emit activated; Qt emits it only for a user's pick. The page reacts
    // to activated, so it is emitted by hand.
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// A Korvo tree with a Modbus input, and a program folder that holds the
// presets file when one is given.
class ModbusPage : public ::testing::Test
{
protected:
    // Members are built in declaration order (dir, then the tree, then the block), and SetUp runs
    // after that. So ProgDir points at the folder before any page is shown, and presets() can
    // still write the file after construction.
    void SetUp() override { ProgDir = dir.path(); }
    void presets(const QByteArray& text) { ASSERT_TRUE(dir.write("modbus_sensor_settings.ini", text)); }

    TestTempDir dir;
    MeasurementTree t{"02800"};
    TTreeNode* n = t.addNew(TypModbus);
    QComboBox* combo(const char* name) { return t.ctl<QComboBox>(name); }
};

// Section and key names in another case than the program asks for; a
// Windows-1252 sensor name. Each setting is a flag character and a number.
const QByteArray PresetsFile = "[sensors]\r\n"
                               "Level Sensor=1\r\n"
                               "Pegel\xE9=1\r\n"
                               "Old=1\r\n"
                               "[LEVEL SENSOR]\r\n"
                               "baudrate=X57600\r\n"
                               "Stage=1\r\n"
                               "PARITY=-2\r\n"
                               "Temperature=1\r\n"
                               "DataBits=#5\r\n"
                               "[level sensor$temperature]\r\n"
                               "measmode=X2\r\n"
                               "VALUEFORMAT=-4\r\n"
                               "VALUEADR= :7 \r\n"
                               "VALUEBYTEORDER=X2\r\n"
                               "INSTVALUE=X0\r\n"
                               "[Level Sensor$Stage]\r\n"
                               "VALUEADR=-abc\r\n"
                               "[Pegel\xE9]\r\n"
                               "Wasserstand=1\r\n";

TEST(ModbusInput, ANewBlockStoresItsDefaults)
{
    MeasurementTree t("02800");
    TSsModbusFunc f;
    const std::vector<P> params = CaptureWriteParams(f);
    // There are 13 parameters. Numbers 2 to 13 are U16, and number 14 is the preset text of type
    // 20. The later tests tie 2 to the terminal, 3 to the slave address, 11 to the data bits and
    // 12 to the stop bits.
    ASSERT_EQ(params.size(), 13u);
    const int32_t expected[] = {1, 1, 3, 0, 0, 0, 0, 4, 0, 8, 1, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(params[i], U16(uint16_t(i + 2), expected[i])) << i + 2;
    EXPECT_EQ(params[12].ParamNr, 14);
    EXPECT_EQ(params[12].Datentyp, 20);
    EXPECT_TRUE(params[12].Value.toString().isEmpty());
}

// Parameter 2 is never taken back; the preset's counted 0 byte and blanks go.
TEST(ModbusInput, ReadingKeepsTheTerminalAndTrimsThePreset)
{
    MeasurementTree t("02800");
    TSsModbusFunc f;
    // The preset arrives as type 10 with 8 bytes, including two blanks and a null byte. The inner
    // blank stays: the result is "A b$c".
    ReadBackParams({U16(2, 9),
                    U16(3, 247),
                    U16(5, 65535),
                    U16(11, 7),
                    U16(12, 2),
                    {14, 10, ParamVariant::fromString(QByteArray("A b$c  \0", 8))}},
                   f);
    // The 9 from the file is ignored, and Klemme keeps its default 1.
    EXPECT_EQ(f.Klemme, 1);
    EXPECT_EQ(f.SlaveAdr, 247);
    EXPECT_EQ(f.ValueAdr, 65535);
    EXPECT_EQ(f.Datenbits, 7);
    EXPECT_EQ(f.Stopbits, 2);
    EXPECT_EQ(f.SensorPreset, "A b$c");
    f.SensorPreset = "S$V";
    // A written preset reads back unchanged through the block's own parameters.
    ReadBackParams(CaptureWriteParams(f), f);
    EXPECT_EQ(f.SensorPreset, "S$V");
}

TEST_F(ModbusPage, ANewBlockShowsItsDefaultsAndIsTagged)
{
    t.select(n);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditModbusSlaveAdr")->value(), 1);
    EXPECT_EQ(combo("CmbBoxModbusMessMode")->currentText(), "(0x04) Read Input Registers");
    EXPECT_EQ(combo("CmbBoxValueFormat")->currentText(), "unsigned word");
    EXPECT_EQ(combo("CmbBoxValueByteOrder")->currentText(), "Big Endian");
    // For a one-word format the byte order is fixed and disabled, and the bit spin box is hidden.
    EXPECT_FALSE(combo("CmbBoxValueByteOrder")->isEnabled());
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditValueBit")->isHidden());
    EXPECT_EQ(combo("CmbBoxModbusBaudrate")->count(), 5);
    EXPECT_EQ(combo("CmbBoxModbusBaudrate")->currentText(), "19200");
    EXPECT_EQ(combo("CmbBoxModbusDatenbits")->currentText(), "8");
    EXPECT_EQ(combo("CmbBoxModbusParity")->currentText(), "None");
    EXPECT_EQ(combo("CmbBoxModbusStopbits")->currentText(), "1");
    EXPECT_FALSE(t.ctl<QCheckBox>("ChkBoxModbusMomWert")->isChecked());
    // 65535 is the largest address the 16-bit parameter holds.
    t.ctl<QSpinBox>("SpinEditValueAdr")->setValue(70000);
    // The spin box clamps to its maximum, so the stored address is 65535 and not 70000.
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditValueAdr")->value(), 65535);
    t.leave();
    EXPECT_EQ(modbusOf(n)->ValueAdr, 65535);
    // The terminal part of the caption is compared as text; the caption and the quick caption must
    // match.
    EXPECT_EQ(n->Text(), "[C 1-2] Modbus");
    EXPECT_EQ(t.quickCaption(n), "[C 1-2] Modbus");
}

TEST_F(ModbusPage, ReadingCoilsAsksForABit)
{
    modbusOf(n)->ValueBitOrSize = 6;
    t.select(n);
    choose(combo("CmbBoxModbusMessMode"), 0);
    EXPECT_EQ(combo("CmbBoxValueFormat")->currentText(), "bit (of word)");
    EXPECT_FALSE(combo("CmbBoxValueFormat")->isEnabled());
    EXPECT_FALSE(t.ctl<QSpinBox>("SpinEditValueBit")->isHidden());
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditValueBit")->value(), 0);
    t.leave();
    EXPECT_EQ(modbusOf(n)->MessMode, 0);
    EXPECT_EQ(modbusOf(n)->ValueFormat, 5);
    EXPECT_EQ(modbusOf(n)->ValueBitOrSize, 0);
}

TEST_F(ModbusPage, ByteOrderOfAWordFormat)
{
    for (const auto& [service, line, enabled] :
         {std::tuple{true, "Little Endian", true}, std::tuple{false, "Big Endian", false}}) {
        // ServiceMode is a global. The loop runs with true first and ends with false, and the
        // block's fields are set again in each pass because the previous leave changed them.
        ServiceMode = service;
        modbusOf(n)->ValueFormat = 4;
        modbusOf(n)->ValueByteOrder = 2;
        t.select(n);
        EXPECT_EQ(combo("CmbBoxValueByteOrder")->currentText(), "Little Endian - Word Swap (BA DC)");
        // A format with two byte orders moves off the stored word swap (2). Service mode gives
        // Little Endian, editable, stored as 1. Otherwise it gives Big Endian, locked, stored as
        // 0.
        choose(combo("CmbBoxValueFormat"), 1);
        EXPECT_EQ(combo("CmbBoxValueByteOrder")->count(), 2);
        EXPECT_EQ(combo("CmbBoxValueByteOrder")->currentText(), line) << service;
        EXPECT_EQ(combo("CmbBoxValueByteOrder")->isEnabled(), enabled) << service;
        t.leave();
        EXPECT_EQ(modbusOf(n)->ValueByteOrder, service ? 1 : 0);
    }
}

TEST_F(ModbusPage, WithoutPresetsThePresetControlsAreDisabled)
{
    // Two cases: no file at all, and a file whose sensors section (in capitals) lists nothing.
    // Both leave only "---".
    for (const QByteArray& file : {QByteArray(), QByteArray("[SENSORS]\r\n[Other]\r\nA=1\r\n")}) {
        if (!file.isEmpty())
            presets(file);
        t.select(n);
        EXPECT_FALSE(t.ctl<QLabel>("LblModbusPreset")->isEnabled());
        EXPECT_FALSE(combo("CmbBoxModbusPresetSensor")->isEnabled());
        EXPECT_FALSE(combo("CmbBoxModbusPresetValue")->isEnabled());
        EXPECT_EQ(combo("CmbBoxModbusPresetSensor")->currentText(), "---");
        t.leave();
    }
}

TEST_F(ModbusPage, ASensorPresetFillsAndLocksItsControls)
{
    presets(PresetsFile);
    t.select(n);
    QComboBox* sensors = combo("CmbBoxModbusPresetSensor");
    // The sensor list has four lines: "---", the two named sensors, and "Old". The \xE9 byte is
    // read as Windows-1252 and shown as é.
    ASSERT_TRUE(sensors->isEnabled());
    ASSERT_EQ(sensors->count(), 4);
    EXPECT_EQ(sensors->itemText(1), "Level Sensor");
    EXPECT_EQ(sensors->itemText(2), QString::fromUtf8("Pegel\u00e9"));
    choose(sensors, 1);

    QComboBox* baud = combo("CmbBoxModbusBaudrate");
    // The preset's X57600 adds the wider baud rates (7 lines instead of 5), selects 57600 and
    // locks the list. PARITY=-2 selects Odd but leaves it editable. DataBits=#5 names no line, so
    // nothing is selected. Stop bits are not in the preset and stay editable.
    EXPECT_EQ(baud->count(), 7);
    EXPECT_EQ(baud->currentText(), "57600");
    EXPECT_FALSE(baud->isEnabled());
    EXPECT_EQ(combo("CmbBoxModbusParity")->currentText(), "Odd");
    EXPECT_TRUE(combo("CmbBoxModbusParity")->isEnabled());
    EXPECT_EQ(combo("CmbBoxModbusDatenbits")->currentIndex(), -1);
    EXPECT_TRUE(combo("CmbBoxModbusStopbits")->isEnabled());
    // The serial keys are no values; the rest in file order.
    QComboBox* values = combo("CmbBoxModbusPresetValue");
    ASSERT_EQ(values->count(), 2);
    EXPECT_EQ(values->itemText(0), "Stage");
    EXPECT_EQ(values->itemText(1), "Temperature");

    // A value that is not a number leaves its control editable and as it was.
    t.ctl<QSpinBox>("SpinEditValueAdr")->setValue(12);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditValueAdr")->value(), 12);
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditValueAdr")->isEnabled());

    choose(values, 1);
    EXPECT_EQ(combo("CmbBoxModbusMessMode")->currentIndex(), 2);
    EXPECT_FALSE(combo("CmbBoxModbusMessMode")->isEnabled());
    EXPECT_EQ(combo("CmbBoxValueFormat")->currentIndex(), 4);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditValueAdr")->value(), 7);
    EXPECT_EQ(combo("CmbBoxValueByteOrder")->currentText(), "Little Endian - Word Swap (BA DC)");
    // The box is ticked while the stored Momentanwert is 0 (checked below), and INSTVALUE=X0 locks
    // it.
    EXPECT_TRUE(t.ctl<QCheckBox>("ChkBoxModbusMomWert")->isChecked());
    EXPECT_FALSE(t.ctl<QCheckBox>("ChkBoxModbusMomWert")->isEnabled());
    t.leave();

    TSsModbusFunc* f = modbusOf(n);
    EXPECT_EQ(f->Baudrate, 6);
    EXPECT_EQ(f->Parity, 2);
    EXPECT_EQ(f->Datenbits, 8); // the preset's 5 is no line of the list
    EXPECT_EQ(f->MessMode, 2);
    EXPECT_EQ(f->ValueFormat, 4);
    EXPECT_EQ(f->ValueAdr, 7);
    EXPECT_EQ(f->ValueByteOrder, 2);
    EXPECT_EQ(f->Momentanwert, 0);
    EXPECT_EQ(f->SensorPreset, "Level Sensor$Temperature");

    // Shown again: the preset is found, its locks come back, the fields win.
    f->ValueAdr = 99;
    t.select(n);
    EXPECT_EQ(combo("CmbBoxModbusPresetSensor")->currentIndex(), 1);
    EXPECT_EQ(combo("CmbBoxModbusPresetValue")->currentText(), "Temperature");
    EXPECT_FALSE(combo("CmbBoxModbusBaudrate")->isEnabled());
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditValueAdr")->value(), 99);

    // Back to no preset: everything editable, the preset forgotten.
    choose(combo("CmbBoxModbusPresetSensor"), 0);
    // The value list empties, the locks go, and leaving stores an empty preset.
    EXPECT_EQ(combo("CmbBoxModbusPresetValue")->count(), 0);
    EXPECT_TRUE(combo("CmbBoxModbusBaudrate")->isEnabled());
    EXPECT_TRUE(t.ctl<QCheckBox>("ChkBoxModbusMomWert")->isEnabled());
    t.leave();
    EXPECT_TRUE(modbusOf(n)->SensorPreset.isEmpty());
}

TEST_F(ModbusPage, AWindows1252PresetNameRoundTrips)
{
    presets(PresetsFile);
    t.select(n);
    choose(combo("CmbBoxModbusPresetSensor"), 2);
    t.leave();
    EXPECT_EQ(modbusOf(n)->SensorPreset, "Pegel\xE9$Wasserstand");
    t.select(n);
    EXPECT_EQ(combo("CmbBoxModbusPresetSensor")->currentIndex(), 2);
}

// A preset the side file lacks, or any preset on a machine without the
// file, shows no line and stays stored; the block's own fields stay too, a
// baud rate beyond the short list among them.
TEST_F(ModbusPage, AStalePresetStaysAndAWideBaudRateShows)
{
    const struct
    {
        bool file;
        const char* preset;
        int sensor;
    } cases[] = {{false, "Gone$Level", -1}, {true, "Gone$Level", -1}, {true, "Level Sensor$Gone", 1}};
    // The file, once written, stays in the folder for the later cases, so the case without a file
    // comes first. For a known sensor with an unknown value, the sensor line (1) is selected and
    // the value line is not.
    TSsModbusFunc* f = modbusOf(n);
    for (const auto& c : cases) {
        if (c.file)
            presets(PresetsFile);
        f->SensorPreset = c.preset;
        f->Baudrate = 6;
        f->SlaveAdr = 17;
        f->Parity = 1;
        t.select(n);
        EXPECT_EQ(combo("CmbBoxModbusPresetSensor")->currentIndex(), c.sensor) << c.preset;
        EXPECT_EQ(combo("CmbBoxModbusPresetValue")->currentIndex(), -1) << c.preset;
        EXPECT_EQ(combo("CmbBoxModbusBaudrate")->count(), 7);
        // Baudrate 6 shows as 57600 and widens the list to 7 lines without any preset. Parity 1
        // shows as Even.
        EXPECT_EQ(combo("CmbBoxModbusBaudrate")->currentText(), "57600");
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditModbusSlaveAdr")->value(), 17);
        EXPECT_EQ(combo("CmbBoxModbusParity")->currentText(), "Even");
        t.leave();
        EXPECT_EQ(f->SensorPreset, c.preset);
        EXPECT_EQ(f->Baudrate, 6);
        EXPECT_EQ(f->SlaveAdr, 17);
        EXPECT_EQ(f->Parity, 1);
    }
}

// Over a stale preset a pick is still taken: another sensor (its first value,
// or nothing for a sensor without values), "---" to forget it, or a value.
TEST_F(ModbusPage, PickingAPresetReplacesAStaleOne)
{
    presets(PresetsFile);
    const struct
    {
        const char* stored;
        const char* list;
        int line;
        const char* taken;
    } cases[] = {
        {"Gone$Level", "CmbBoxModbusPresetSensor", 1, "Level Sensor$Stage"},
        {"Gone$Level", "CmbBoxModbusPresetSensor", 3, ""},
        {"Gone$Level", "CmbBoxModbusPresetSensor", 0, ""},
        {"Level Sensor$Gone", "CmbBoxModbusPresetSensor", 0, ""},
        {"Level Sensor$Gone", "CmbBoxModbusPresetValue", 0, "Level Sensor$Stage"},
        {"Level Sensor$Gone", "CmbBoxModbusPresetValue", 1, "Level Sensor$Temperature"},
    };
    for (const auto& c : cases) {
        modbusOf(n)->SensorPreset = c.stored;
        t.select(n);
        choose(combo(c.list), c.line);
        t.leave();
        EXPECT_EQ(modbusOf(n)->SensorPreset, c.taken) << c.stored << " " << c.list << " " << c.line;
    }
}

// Values the lists lack are kept rather than stored as -1 (+ 7 or + 1).
TEST_F(ModbusPage, ValuesBeyondTheListsAreKept)
{
    TSsModbusFunc* f = modbusOf(n);
    f->Datenbits = 5;
    f->Stopbits = 4;
    f->Parity = 9;
    f->ValueByteOrder = 7;
    // None of these values is a line of its list, so the page keeps the stored values rather than
    // storing the index -1 plus the list's offset.
    t.showAndLeave(n);
    EXPECT_EQ(f->Datenbits, 5);
    EXPECT_EQ(f->Stopbits, 4);
    EXPECT_EQ(f->Parity, 9);
    EXPECT_EQ(f->ValueByteOrder, 7);
}

TEST(ModbusInput, TemplateRoundTripsEveryField)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TSsModbusFunc f;
    f.SlaveAdr = 12;
    f.MessMode = 2;
    f.ValueAdr = 40001;
    f.ValueFormat = 4;
    f.ValueBitOrSize = 3;
    f.ValueByteOrder = 3;
    f.Baudrate = 6;
    f.Datenbits = 7;
    f.Parity = 2;
    f.Stopbits = 2;
    f.Momentanwert = 0;
    // The & must survive as XML text for the parameters to compare equal after reading back.
    f.SensorPreset = "Level & Co$Stage";
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
    // Attribute names and order are pinned; the preset's escaped text follows.
    EXPECT_TRUE(text.contains("<ModbusInput slaveAddress=\"12\" messMode=\"2\" valueAddress=\"40001\" "
                              "valueFormat=\"4\" valueBitOrSize=\"3\" valueByteOrder=\"3\" baudrate=\"6\" "
                              "dataBits=\"7\" parity=\"2\" stopBits=\"2\" instValue=\"0\" sensorPreset="))
        << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(block);
    auto* back = dynamic_cast<TSsModbusFunc*>(block.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(f));
}

// Its own terminal field goes with the clone; the file gives every field back.
TEST(ModbusInput, CloneAndFileRoundTrip)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.addNew(TypModbus);
    TSsModbusFunc* f = modbusOf(n);
    f->Klemme = 3;
    f->SlaveAdr = 200;
    f->ValueFormat = 3;
    f->ValueByteOrder = 3;
    f->SensorPreset = "Sensor$Value";
    // The clone carries Klemme 3 along with the other fields.
    f->Clone();
    ASSERT_TRUE(dynamic_cast<TSsModbusFunc*>(f->CloneObj.get()));
    EXPECT_EQ(CaptureWriteParams(*f->CloneObj), CaptureWriteParams(*f));
    // Reading a file never takes parameter 2 back, so Klemme is set to 1 before capturing. The
    // block read back then compares equal.
    f->Klemme = 1;
    const std::vector<P> before = CaptureWriteParams(*f);
    ASSERT_TRUE(t.writeAndReadBack());
    ASSERT_TRUE(t.module(0));
    ASSERT_TRUE(modbusOf(t.module(0)));
    EXPECT_EQ(CaptureWriteParams(*t.module(0)->Data()), before);
}

TEST(ModbusInput, PrintoutIsOneLine)
{
    MeasurementTree t("02800");
    TSsModbusFunc f;
    const QByteArray s = f.XMLPrintParams({});
    // The printout is a single "\r\n" line starting with "Modbus", and it is empty in
    // XMLPrintMode. The flag is set back to false afterwards.
    EXPECT_EQ(s.count("\r\n"), 1);
    EXPECT_TRUE(s.trimmed().startsWith("Modbus"));
    XMLPrintMode = true;
    EXPECT_TRUE(f.XMLPrintParams({}).isEmpty());
    XMLPrintMode = false;
}

} // namespace
