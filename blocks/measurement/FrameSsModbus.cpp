/*
 * Builds the Modbus input page, fills it from the block and takes it back, with an optional
 * presets file supplying whole groups of settings. The constructor lays out the controls and keeps
 * the presets file only when its SENSORS section has entries. It connects the lists so that only a
 * user's choice runs a rule handler. ShowMore fills the sensor list, restores the stored
 * "sensor$value" preset with a nullptr sender, lets the block's own fields overwrite what the
 * preset set, and reruns the mode rules. TakeMore writes back the flag and the preset name. Each
 * preset key holds a one-character prefix ('X' locks the control) followed by a decimal number.
 */
#include "blocks/measurement/FrameSsModbus.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsModbusFunc.h"
#include "common/ControlUtils.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <functional>

namespace {

// Names in the presets file are Windows-1252 bytes; the lists keep them as
// item data so that a name goes back to the file byte for byte.
void addNameItem(QComboBox* c, const QByteArray& name)
{
    // The visible text is decoded for display; the raw bytes ride along as item data, so a lookup
    // or write-back never round-trips through QString.
    c->addItem(FromAnsi(name), name);
}

// A negative index (no selection) gives an empty name. The "---" line was added without data, so
// it also reads as an empty name.
QByteArray itemName(const QComboBox* c, int index)
{
    return index >= 0 ? c->itemData(index).toByteArray() : QByteArray();
}

// Compares raw names without regard to case and returns -1 when none matches. Because "---" reads
// as empty, looking up an empty name finds index 0.
int findName(const QComboBox* c, const QByteArray& name)
{
    for (int i = 0; i < c->count(); ++i)
        if (itemName(c, i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A user's choice in a list, not one made by program.
void onChosen(QComboBox* c, QObject* page, std::function<void()> handler)
{
    // QComboBox::activated fires only on user interaction, never on setCurrentIndex, so filling
    // the page by program does not re-enter these handlers.
    QObject::connect(c, &QComboBox::activated, page, [handler = std::move(handler)] { handler(); });
}

// The order must match the serial controls array in CmbBoxModbusPresetSensorChange: baud, parity,
// data bits, stop bits.
const QByteArray SerialKeys[4] = {"BAUDRATE", "PARITY", "DATABITS", "STOPBITS"};

} // namespace

const TFrameClassInfo FrameSsModbusClass = {"TFrameSsModbus", &NewPage<TFrameSsModbus>};

TFrameSsModbus::TFrameSsModbus(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsModbus");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsModbus", 0, 0, 600, 300);
    MakeLangLabel(b, "LblModbusKlemme", 10, 22, 150, 5739, "Terminal block");
    MakeLangLabel(b, "LblModbusKlemmeText", 170, 22, 200, 0, "C 1-2  (RS485, hdx)");
    CmbBoxModbusPresetSensor =
        MakeLabelledList(b, "LblModbusPreset", "CmbBoxModbusPresetSensor", 45, 5717, "Preset for", 200);
    CmbBoxModbusPresetValue = MakeListBox(b, "CmbBoxModbusPresetValue", 380, 45, 200);
    CmbBoxModbusBaudrate = MakeLabelledList(b, "LblModbusBaudrate", "CmbBoxModbusBaudrate", 70, 444,
                                            "Baudrate", 80, ModbusBaudLines(false));
    CmbBoxModbusDatenbits = MakeLabelledList(b, "LblModbusDatenbits", "CmbBoxModbusDatenbits", 95, 445,
                                             "Databits", 80, SerialDataBitLines());
    CmbBoxModbusParity = MakeLabelledList(b, "LblModbusParity", "CmbBoxModbusParity", 120, 446, "Parity", 80,
                                          SerialParityLines());
    CmbBoxModbusStopbits = MakeLabelledList(b, "LblModbusStopbits", "CmbBoxModbusStopbits", 145, 447,
                                            "Stopbits", 80, SerialStopBitLines());
    MakeLangLabel(b, "LblModbusSlaveAdr", 10, 172, 150, 6850, "Server address");
    // 1..247 is the Modbus range of individual server addresses.
    MakeSpinEdit(b, "SpinEditModbusSlaveAdr", 170, 170, 1, 247);
    CmbBoxModbusMessMode = MakeLabelledList(b, "LblModbusMessMode", "CmbBoxModbusMessMode", 195, 5781,
                                            "Measurement mode", 250, ModbusMessModeLines());
    MakeLangLabel(b, "LblValueAdr", 10, 222, 150, 7330, "Address");
    // 65535 is the largest address the stored 16-bit parameter holds.
    SpinEditValueAdr = MakeSpinEdit(b, "SpinEditValueAdr", 170, 220, 0, 65535);
    SpinEditValueAdr->resize(80, SpinEditValueAdr->height());
    CmbBoxValueFormat = MakeLabelledList(b, "LblValueFormat", "CmbBoxValueFormat", 245, 7331, "Value format",
                                         170, ModbusValueFormatLines());
    MakeLangLabel(b, "LblValueBit", 345, 247, 10, 0, ".");
    // The bit number within a 16-bit register; this row is shown only for the bit format.
    SpinEditValueBit = MakeSpinEdit(b, "SpinEditValueBit", 355, 245, 0, 15);
    CmbBoxValueByteOrder = MakeLabelledList(b, "LblValueByteOrder", "CmbBoxValueByteOrder", 270, 7332,
                                            "Byte order", 250, ModbusByteOrderLines(0));
    ChkBoxModbusMomWert =
        MakeLangCheckBox(b, "ChkBoxModbusMomWert", 430, 272, 160, 5572, "Instantaneous value");
    InitBlockPage(this, b);
    b->setTitle(" Modbus ");

    // "---" comes first so that the list has a neutral line even when there is no presets file.
    CmbBoxModbusPresetSensor->addItem("---");
    CmbBoxModbusPresetSensor->setCurrentIndex(0);
    const QString file = FindFileNoCase(ProgDir, ModbusPresetsFileName);
    if (!file.isEmpty()) {
        auto ini = std::make_unique<TIniFile>(file);
        // A file without sensors is dropped at the end of this scope, and presets_ stays null.
        if (!ini->ReadSection("SENSORS").isEmpty())
            presets_ = std::move(ini);
    }
    // Without presets, the preset rows are disabled, and FillPresetSensors later leaves the "---"
    // list untouched.
    if (!presets_)
        SetEnabled(
            {FindControl<QLabel>(b, "LblModbusPreset"), CmbBoxModbusPresetSensor, CmbBoxModbusPresetValue},
            false);

    onChosen(CmbBoxModbusMessMode, this, [this] { CmbBoxModbusMessModeChange(CmbBoxModbusMessMode); });
    onChosen(CmbBoxValueFormat, this, [this] { CmbBoxValueFormatChange(CmbBoxValueFormat); });
    onChosen(CmbBoxModbusPresetSensor, this,
             [this] { CmbBoxModbusPresetSensorChange(CmbBoxModbusPresetSensor); });
    onChosen(CmbBoxModbusPresetValue, this,
             [this] { CmbBoxModbusPresetValueChange(CmbBoxModbusPresetValue); });
}

// Defined here, where TIniFile is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TFrameSsModbus::~TFrameSsModbus() = default;

void TFrameSsModbus::FillPresetSensors()
{
    if (!presets_)
        return;
    CmbBoxModbusPresetSensor->clear();
    CmbBoxModbusPresetSensor->addItem("---");
    for (const QByteArray& name : presets_->ReadSection("SENSORS"))
        addNameItem(CmbBoxModbusPresetSensor, name);
    CmbBoxModbusPresetSensor->setCurrentIndex(0);
    // The value list depends on the chosen sensor, so it starts empty.
    CmbBoxModbusPresetValue->clear();
}

void TFrameSsModbus::ExtendBaudList()
{
    // A list of seven or more lines is already the full list.
    if (CmbBoxModbusBaudrate->count() >= 7)
        return;
    const int i = CmbBoxModbusBaudrate->currentIndex();
    FillListLines(CmbBoxModbusBaudrate, ModbusBaudLines(true));
    // Restores the index, not the text, after refilling.
    CmbBoxModbusBaudrate->setCurrentIndex(i);
}

void TFrameSsModbus::selectBaud(const QByteArray& rate)
{
    // These two rates exist only in the full list. If findText still finds nothing, the list shows
    // no line.
    if (rate == "38400" || rate == "57600")
        ExtendBaudList();
    CmbBoxModbusBaudrate->setCurrentIndex(CmbBoxModbusBaudrate->findText(QString::fromLatin1(rate)));
}

void TFrameSsModbus::CmbBoxModbusMessModeChange(QObject* sender)
{
    // Modes 0 and 1 carry bits only; they force the bit format and lock the format row.
    const bool bitsOnly =
        CmbBoxModbusMessMode->currentIndex() == 0 || CmbBoxModbusMessMode->currentIndex() == 1;
    if (bitsOnly)
        CmbBoxValueFormat->setCurrentIndex(ModbusBitFormat);
    SetEnabled({FindControl<QLabel>(this, "LblValueFormat"), CmbBoxValueFormat}, !bitsOnly);
    // Passes the same sender on, so a program fill never resets the bit number.
    CmbBoxValueFormatChange(sender);
}

void TFrameSsModbus::CmbBoxValueFormatChange(QObject* sender)
{
    const int format = CmbBoxValueFormat->currentIndex();
    // Only a user's switch to the bit format resets the bit to 0; a program fill keeps the block's
    // bit.
    if (format == ModbusBitFormat && sender)
        SpinEditValueBit->setValue(0);
    int i = CmbBoxValueByteOrder->currentIndex();
    const bool doubleWord = ModbusIsDoubleWord(format);
    // Single-word formats have no word swap. In service mode the index is folded onto the first
    // two lines, for example 2 becomes 1 and 4 becomes 0. Outside service mode it becomes 0.
    if (!doubleWord && ServiceMode)
        i = i == 2 ? 1 : (i >= 3 ? 0 : i);
    else if (!doubleWord)
        i = 0;
    SetEnabled({FindControl<QLabel>(this, "LblValueByteOrder"), CmbBoxValueByteOrder},
               doubleWord || ServiceMode);
    showFormat(format, i);
}

void TFrameSsModbus::showFormat(int format, int byteOrder)
{
    SetShown({FindControl<QLabel>(this, "LblValueBit"), SpinEditValueBit}, format == ModbusBitFormat);
    // The byte-order lines depend on the format, so the list is refilled and the index chosen
    // again.
    FillListLines(CmbBoxValueByteOrder, ModbusByteOrderLines(format));
    SelectListItem(CmbBoxValueByteOrder, byteOrder);
}

void TFrameSsModbus::CmbBoxModbusPresetSensorChange(QObject* sender)
{
    // "---" or no selection forgets the stored preset and unlocks every control that a preset's
    // 'X' may have disabled.
    if (CmbBoxModbusPresetSensor->currentIndex() <= 0) {
        CmbBoxModbusPresetValue->clear();
        if (Block)
            Block->SensorPreset.clear();
        SetEnabled({CmbBoxModbusBaudrate, CmbBoxModbusDatenbits, CmbBoxModbusParity, CmbBoxModbusStopbits,
                    CmbBoxModbusMessMode, CmbBoxValueFormat, SpinEditValueAdr, SpinEditValueBit,
                    CmbBoxValueByteOrder, ChkBoxModbusMomWert},
                   true);
        CmbBoxModbusMessModeChange(sender);
        return;
    }
    if (!presets_)
        return;
    const QByteArray sensor = itemName(CmbBoxModbusPresetSensor, CmbBoxModbusPresetSensor->currentIndex());
    QByteArrayList keys = presets_->ReadSection(sensor);
    // Paired by position with SerialKeys.
    QWidget* const serial[4] = {CmbBoxModbusBaudrate, CmbBoxModbusParity, CmbBoxModbusDatenbits,
                                CmbBoxModbusStopbits};
    for (int k = 0; k < 4; ++k) {
        int value = 0;
        applySetting(sensor, SerialKeys[k], serial[k], value);
        // The serial keys are settings, not value names, so they are removed; the remaining keys
        // of the sensor's section fill the value list.
        keys.removeIf(
            [&](const QByteArray& key) { return key.compare(SerialKeys[k], Qt::CaseInsensitive) == 0; });
    }
    CmbBoxModbusPresetValue->clear();
    for (const QByteArray& key : keys)
        addNameItem(CmbBoxModbusPresetValue, key);
    CmbBoxModbusPresetValue->setCurrentIndex(CmbBoxModbusPresetValue->count() > 0 ? 0 : -1);
    if (Block && !Block->SensorPreset.isEmpty()) {
        const qsizetype dollar = Block->SensorPreset.indexOf('$');
        // The value name follows the first '$' and is taken up to 99 bytes, for example "S1$Level"
        // gives "Level".
        const QByteArray value = dollar >= 0 ? Block->SensorPreset.mid(dollar + 1, 99) : QByteArray();
        const int i = findName(CmbBoxModbusPresetValue, value);
        // Filling the page, a value the file lacks shows no line: it stays
        // stored until the user picks one.
        if (i >= 0 || !sender)
            SelectListItem(CmbBoxModbusPresetValue, i);
    }
    // Applies the selected value's own section, or does nothing when the list is empty.
    CmbBoxModbusPresetValueChange(sender);
}

void TFrameSsModbus::CmbBoxModbusPresetValueChange(QObject* sender)
{
    Q_UNUSED(sender);
    if (CmbBoxModbusPresetSensor->currentIndex() <= 0) {
        CmbBoxModbusPresetValue->clear();
        return;
    }
    // With no value selected, the controls keep what they show.
    if (!presets_ || CmbBoxModbusPresetValue->currentIndex() < 0)
        return;
    // Value sections are named "sensor$value", the same form that TakeMore stores.
    const QByteArray section = itemName(CmbBoxModbusPresetSensor, CmbBoxModbusPresetSensor->currentIndex()) +
                               "$" +
                               itemName(CmbBoxModbusPresetValue, CmbBoxModbusPresetValue->currentIndex());
    int value = 0;
    applySetting(section, "MEASMODE", CmbBoxModbusMessMode, value);
    // The byte orders and the bit spin follow the preset's format, so that
    // the preset's byte order finds its line.
    if (applySetting(section, "VALUEFORMAT", CmbBoxValueFormat, value))
        showFormat(CmbBoxValueFormat->currentIndex(), CmbBoxValueByteOrder->currentIndex());
    applySetting(section, "VALUEADR", SpinEditValueAdr, value);
    applySetting(section, "VALUEBIT", SpinEditValueBit, value);
    // Applied last, so it picks from the lines that showFormat refilled.
    applySetting(section, "VALUEBYTEORDER", CmbBoxValueByteOrder, value);
    applySetting(section, "INSTVALUE", ChkBoxModbusMomWert, value);
}

bool TFrameSsModbus::applySetting(const QByteArray& section, const QByteArray& key, QWidget* control,
                                  int& value)
{
    // The text is trimmed, so surrounding spaces do not shift the prefix character.
    const QByteArray text = presets_ ? presets_->ReadString(section, key).trimmed() : QByteArray();
    // A missing or blank key leaves the control's value alone but unlocks it.
    if (text.isEmpty()) {
        control->setEnabled(true);
        return false;
    }
    // Any first character other than 'X' enables the control. The lock holds even when the number
    // then fails to parse.
    control->setEnabled(text[0] != 'X');
    const QByteArray rest = text.mid(1);
    bool ok = false;
    value = rest.toInt(&ok, 10);
    if (!ok)
        return false;
    if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c == CmbBoxModbusBaudrate)
            selectBaud(rest);
        else
            SelectListItem(c, value);
    } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
        s->setValue(value);
    } else if (auto* b = qobject_cast<QCheckBox*>(control)) {
        // INSTVALUE is stored inverted, so 0 checks the box; any other check box is checked by 1.
        b->setChecked(key == "INSTVALUE" ? value == 0 : value == 1);
    }
    return true;
}

// ---- the Modbus input on this page ----

void TSsModbusFunc::ShowMore(TFuncFrame& page)
{
    // The page must be a TFrameSsModbus.
    auto* f = static_cast<TFrameSsModbus*>(&page);
    f->Block = this;
    TreeNodeAddTerminalTag(-1, ModbusKlemmeTag, false);
    f->FillPresetSensors();
    if (!SensorPreset.isEmpty()) {
        const qsizetype dollar = SensorPreset.indexOf('$');
        // Without '$' the name looked up is empty, which finds the "---" line at 0; only i > 0
        // counts as a stored sensor.
        const int i = findName(f->CmbBoxModbusPresetSensor, dollar >= 0 ? SensorPreset.left(dollar) : "");
        if (i > 0) {
            f->CmbBoxModbusPresetSensor->setCurrentIndex(i);
            // nullptr marks a program fill, so a stored value the file lacks is shown as no line
            // instead of being replaced.
            f->CmbBoxModbusPresetSensorChange(nullptr);
        } else {
            // A sensor the file lacks (or no file) shows no line.
            SelectListItem(f->CmbBoxModbusPresetSensor, -1);
        }
    }
    // A stored index past the short list needs the full list to show.
    if (Baudrate >= f->CmbBoxModbusBaudrate->count())
        f->ExtendBaudList();
    // The block's own fields win over the preset's.
    ShowParamTable<TSsModbusFunc>(f, *this, Params());
    // The byte orders follow the format the mode leaves.
    f->CmbBoxModbusMessModeChange(nullptr);
    SelectListItem(f->CmbBoxValueByteOrder, ValueByteOrder);
    // The check box shows the inverse of Momentanwert; TakeMore inverts it back.
    ShowFlag(f->ChkBoxModbusMomWert, 1 - Momentanwert);
    MarkShown({f->CmbBoxModbusPresetSensor});
}

void TSsModbusFunc::TakeMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSsModbus*>(&page);
    Momentanwert = 1 - ShownFlag(f->ChkBoxModbusMomWert, 1 - Momentanwert);
    // A preset the side file lacks shows no line and stays stored until the
    // user picks another (choosing "---" forgets it).
    const int sensor = f->CmbBoxModbusPresetSensor->currentIndex();
    const int value = f->CmbBoxModbusPresetValue->currentIndex();
    // A sensor that shows no line, or a sensor left untouched whose value shows no line, keeps the
    // stored preset.
    if (sensor < 0 || (value < 0 && !ChangedSinceShown(f->CmbBoxModbusPresetSensor)))
        return;
    SensorPreset.clear();
    // "---" (index 0), or a sensor without a value, leaves the preset empty.
    if (sensor > 0 && value >= 0)
        SensorPreset =
            itemName(f->CmbBoxModbusPresetSensor, sensor) + "$" + itemName(f->CmbBoxModbusPresetValue, value);
}
