/*
 * Builds the command model of a sensor definition from its prepared text: BuildCommandModel cuts
 * out each section, a TCommandGroup per section turns each COMMAND element into a TCommand, and
 * each command except calibration ones splits into GET and SET sub-commands holding parameters and
 * answers. All parsing goes through one TDefinitionReader whose first error stops the build and
 * becomes the model's error. Parameters of a non-firmware group share numbered value slots,
 * through which one parameter's entered value can be read by another. At run time a sub-command
 * builds its command text from its prefix, splits the sensor's answer into one value per answer
 * and formats those values for display.
 */
#include "sensortool/model/CommandGroup.h"

#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

namespace {
// Slots 0 to 30 can be named; 31 and beyond, and negatives, name none.
bool IsSlotNumber(int number)
{
    return number >= 0 && number <= 30;
}

bool IsTrueFlag(const QByteArray& text)
{
    // Exact and case-sensitive, so "true" or "yes" count as false.
    return text == "TRUE" || text == "1";
}
} // namespace

void SyncExclusiveBoxes(QAbstractButton* getBox, QAbstractButton* setBox, bool& guard, bool getChanged)
{
    // The guard is set while the boxes change, so a call made from their change signals returns at
    // once instead of recursing.
    if (guard || !getBox || !setBox)
        return;
    guard = true;
    // When the changed box ends up checked, only it stays checked; unchecking a box leaves the
    // other one alone.
    if (getChanged && getBox->isChecked()) {
        setBox->setChecked(false);
        getBox->setChecked(true);
    } else if (!getChanged && setBox->isChecked()) {
        getBox->setChecked(false);
        setBox->setChecked(true);
    }
    guard = false;
}

// ---- TParameter

bool TParameter::Parse(TDefinitionReader& reader, QByteArray elementText)
{
    // ExtractXMLTag takes the first match in the whole text, so the parameter's own NAME and
    // LANGUAGETAG must come before its VALUETABLE, whose items carry the same tags.
    Name = reader.Text("NAME", elementText);
    TextId = reader.Int("LANGUAGETAG", elementText, -1);
    SetType(reader.Text("TYPE", elementText));
    SetGuiElement(reader.Text("GUIELEMENT", elementText));
    Length = reader.Int("LENGTH", elementText, -1);
    // STARTPOS is read only to consume it; a non-integer there still fails the build.
    reader.Int("STARTPOS", elementText, -1);
    // Negated: PRECISION 2 gives RoundingPosition -2, and a missing PRECISION gives 1.
    RoundingPosition = -reader.Int("PRECISION", elementText, -1);
    ReadVirtual = reader.Int("READVIRTUAL", elementText, -1);
    WriteVirtual = reader.Int("WRITEVIRTUAL", elementText, -1);
    RangeMin = reader.Float("RANGEMIN", elementText, -1);
    RangeMax = reader.Float("RANGEMAX", elementText, -1);
    DefaultValue = reader.Text("DEFAULTVALUE", elementText);
    ValueTable = ParseValueTable(reader, reader.Text("VALUETABLE", elementText), false);
    return !reader.Failed();
}

void TParameter::SetType(const QByteArray& keyword)
{
    ValueType = ValueTypeOfKeyword(keyword);
}

void TParameter::SetGuiElement(const QByteArray& keyword)
{
    // An unknown or missing GUIELEMENT gives an edit field.
    if (keyword == "COMBOBOX")
        InputControl = icComboBox;
    else if (keyword == "CHECKBOX")
        InputControl = icCheckBox;
    else
        InputControl = icEdit;
}

TValue* TParameter::Slot(int number)
{
    // Without shared slots, or with a number outside 0 to 30 such as the default -1, there is no
    // slot.
    if (!slots_ || !IsSlotNumber(number))
        return nullptr;
    TValue& slot = (*slots_)[size_t(number)];
    // Each access renames the slot after this parameter's display name.
    slot.Name = ToAnsi(DisplayName());
    return &slot;
}

void TParameter::SetValue(const QByteArray& text)
{
    EnteredValue = text;
    // With WRITEVIRTUAL 3 the entered text also goes to slot 3, where a parameter of the same
    // group with READVIRTUAL 3 reads it through GetVirtualValue.
    if (TValue* slot = Slot(WriteVirtual)) {
        slot->Value = text;
        slot->Set = true;
    }
}

QByteArray TParameter::GetVirtualValue()
{
    const TValue* slot = Slot(ReadVirtual);
    // Empty when there is no slot; a slot never written also gives its empty value.
    return slot ? slot->Value : QByteArray();
}

// ---- TAnswer

bool TAnswer::Parse(TDefinitionReader& reader, QByteArray elementText)
{
    // NAME precedes DESCRIPTION, whose own NAME would otherwise be taken.
    Name = reader.Text("NAME", elementText);
    QByteArray description = reader.Text("DESCRIPTION", elementText);
    DescriptionName = reader.Text("NAME", description);
    DescriptionTextId = reader.Int("LANGUAGETAG", description, -1);
    // DESCRIPTION is already cut out, so this finds the answer's own LANGUAGETAG, not the
    // description's.
    TextId = reader.Int("LANGUAGETAG", elementText, -1);
    SetType(reader.Text("TYPE", elementText));
    // Accepted for the maker's definitions; they have no effect.
    reader.Text("RANGECHECK", elementText);
    // Int is used, so a non-integer READVIRTUAL or WRITEVIRTUAL still fails the build though the
    // value is dropped.
    reader.Int("READVIRTUAL", elementText, -1);
    reader.Int("WRITEVIRTUAL", elementText, -1);
    reader.Text("CALIBRATION", elementText);
    Length = reader.Int("LENGTH", elementText, -1);
    // Items also get an integer value here, which GetBitmaskText matches against.
    ValueTable = ParseValueTable(reader, reader.Text("VALUETABLE", elementText), true);
    return !reader.Failed();
}

void TAnswer::SetType(const QByteArray& keyword)
{
    ValueType = ValueTypeOfKeyword(keyword);
}

// ---- TSubCommand

template <class T>
bool TSubCommand::ParseElements(TDefinitionReader& reader, const char* tag, QByteArray& containerText,
                                std::vector<std::unique_ptr<T>>& list)
{
    // The list ends at the first missing or empty element; the first element that fails to parse
    // ends it with false.
    for (QByteArray text = reader.Text(tag, containerText); !text.isEmpty();
         text = reader.Text(tag, containerText)) {
        auto element = std::make_unique<T>();
        if (!element->Parse(reader, text))
            return false;
        // Each element is tied to the same slots as its sub-command.
        element->SetSharedSlots(slots_);
        list.push_back(std::move(element));
    }
    return !reader.Failed();
}

bool TSubCommand::Parse(TDefinitionReader& reader, QByteArray elementText, quint8 commandType)
{
    // Only commands of kind BOTH let each sub-command choose its kind; an unknown TYPE means a
    // value sub-command.
    if (commandType == ctBoth) {
        const QByteArray type = reader.Text("TYPE", elementText).toUpper();
        if (type == "MEASUREMENT")
            Kind = ctMeasurement;
        else if (type == "MEASUREMENTCRC")
            Kind = ctMeasurementCrc;
        else
            Kind = ctValue;
    }
    Name = reader.Text("NAME", elementText);
    TextId = reader.Int("LANGUAGETAG", elementText, -1);
    Prefix = reader.Text("PREFIX", elementText);
    const QByteArray message = reader.Text("MESSAGE", elementText);
    HasMessage = !message.isEmpty();
    ParseMessage(message);
    // Only an exact "TRUE" hides, unlike IsTrueFlag, which also accepts "1"; a hidden sub-command
    // gives no answer values.
    Hidden = reader.Text("HIDDEN", elementText) == "TRUE";
    if (!ParseParameters(reader, reader.Text("PARAMETERS", elementText)))
        return false;
    // SETANSWERS are used only when GETANSWERS is missing or empty.
    QByteArray answers = reader.Text("GETANSWERS", elementText);
    if (answers.isEmpty())
        answers = reader.Text("SETANSWERS", elementText);
    return ParseAnswers(reader, answers);
}

bool TSubCommand::ParseParameters(TDefinitionReader& reader, QByteArray containerText)
{
    return ParseElements(reader, "PARAMETER", containerText, Parameters);
}

void TSubCommand::ParseMessage(QByteArray messageText)
{
    // A message id that is no number falls back to the literal text.
    const QByteArray id = ExtractXMLTag("LANGUAGETAG", messageText);
    int number = 0;
    // The id is cut directly, not through the reader, so a bad message id never fails the build;
    // an id of "abc" or "0" keeps -1 and uses TEXT.
    if (!id.isEmpty() && DefinitionToInt(id, number) && number > 0) {
        MessageTextId = number;
        MessageText = ToAnsi(GetLanguageText(number));
        // Kept for a text id that the table lacks.
        const QByteArray literal = ExtractXMLTag("TEXT", messageText);
        if (MessageText.isEmpty())
            MessageText = literal;
    } else {
        MessageTextId = -1;
        MessageText = ExtractXMLTag("TEXT", messageText);
    }
}

bool TSubCommand::ParseAnswers(TDefinitionReader& reader, QByteArray containerText)
{
    return ParseElements(reader, "ANSWER", containerText, Answers);
}

QString TSubCommand::GetMessageText() const
{
    return LangTextOrName(MessageTextId, MessageText);
}

void TSubCommand::ResetValues()
{
    // Rebuilds one empty value per answer, carrying the answer's name and text id.
    values_.clear();
    for (const auto& answer : Answers) {
        TValue v;
        v.Name = answer->Name;
        v.TextId = answer->TextId;
        values_.push_back(std::move(v));
    }
    ValueCount = int(values_.size());
    ValuesInitialised = true;
}

void TSubCommand::SetValue(int index, const QByteArray& text)
{
    // An index equal to the count appends one value; larger or negative ones are ignored. With 3
    // values, index 3 adds a fourth and index 5 does nothing.
    if (index == int(values_.size()))
        values_.emplace_back();
    if (index < 0 || index >= int(values_.size()))
        return;
    values_[size_t(index)].Value = text;
    values_[size_t(index)].Set = true;
    ValueCount = int(values_.size());
}

const TValue& TSubCommand::Value(int index) const
{
    // Out-of-range indexes give a shared empty value.
    static const TValue none;
    if (index < 0 || index >= int(values_.size()))
        return none;
    return values_[size_t(index)];
}

QByteArray TSubCommand::GetValue(int index) const
{
    if (index < 0 || index >= int(values_.size()))
        return {};
    return values_[size_t(index)].Value;
}

QString TSubCommand::GetValueDisplayText(int index) const
{
    // Bounded first by ValueCount, then by the answers: values appended past the answer list have
    // no answer to format them and raise an error dialog.
    if (index < 0 || index >= ValueCount)
        return {};
    if (index >= int(Answers.size())) {
        ShowTranslatedMessageDialog(QStringLiteral("Error on handling data types  ValIndex: %1 ValCount: %2 "
                                                   "Prefix: %3 List index out of bounds (%1)")
                                        .arg(index)
                                        .arg(ValueCount)
                                        .arg(FromAnsi(Prefix)),
                                    mtError, mbOK);
        return {};
    }
    const TAnswer& answer = *Answers[size_t(index)];
    const QByteArray raw = GetValue(index);
    // Strings go through the value table, bitmasks through the bit list, and all other types show
    // as received.
    switch (answer.ValueType) {
    case vtString:
        return GetValueTableText(raw, answer);
    case vtBitmask:
        return GetBitmaskText(raw, answer);
    default:
        return FromAnsi(raw);
    }
}

QString TSubCommand::GetValueTableText(const QByteArray& raw, const TAnswer& answer) const
{
    // Without a table the answer's description is shown whatever the value; a value missing from
    // the table shows after an error prefix.
    if (answer.ValueTable.empty())
        return LangTextOrName(answer.DescriptionTextId, answer.DescriptionName);
    for (const TValue& item : answer.ValueTable) {
        if (item.Value == raw)
            return item.DisplayText();
    }
    return QStringLiteral("Fehler: ") + FromAnsi(raw);
}

QString TSubCommand::GetBitmaskText(const QByteArray& raw, const TAnswer& answer) const
{
    int bits = 0;
    // A value that is no integer shows unchanged, as does one that matches no item.
    if (!DefinitionToInt(raw, bits))
        return FromAnsi(raw);
    QString text;
    for (const TValue& item : answer.ValueTable) {
        // An item is listed when all its bits are set: value 5 with items 1, 2 and 4 lists items 1
        // and 4, each followed by ", ", the last one included.
        if ((item.IntValue & bits) == item.IntValue)
            text += item.DisplayText() + QStringLiteral(", ");
    }
    return text.isEmpty() ? FromAnsi(raw) : text;
}

QStringList TSubCommand::GetValueList() const
{
    QStringList list;
    for (const TValue& v : values_)
        list.append(FromAnsi(v.Value));
    return list;
}

void TSubCommand::SetValueInfo(int index, const QByteArray& text)
{
    if (index >= 0 && index < int(values_.size()))
        values_[size_t(index)].Info = text;
}

QByteArray TSubCommand::GetValueInfo(int index) const
{
    if (index < 0 || index >= int(values_.size()))
        return {};
    return values_[size_t(index)].Info;
}

void TSubCommand::SetStatusValue(const QByteArray& text, bool crcCorrect)
{
    // The status value is made on first use; until then GetStatusFlag gives false.
    if (!statusValue_)
        statusValue_ = std::make_unique<TValue>();
    statusValue_->Value = text;
    statusValue_->StatusPresent = true;
    statusValue_->CrcCorrect = crcCorrect;
}

bool TSubCommand::GetStatusFlag() const
{
    return statusValue_ && statusValue_->CrcCorrect;
}

QByteArray TSubCommand::CommandText(const QByteArray& parameterString) const
{
    return Prefix + parameterString;
}

QByteArray TSubCommand::RemoveEchoedPrefix(const QByteArray& answer) const
{
    // A one-character prefix is never removed. Example: prefix "0XY" and answer "0XY+1.5" give
    // "+1.5".
    if (Prefix.size() > 1 && answer.startsWith(Prefix))
        return answer.mid(Prefix.size());
    return answer;
}

QList<QByteArray> TSubCommand::SplitAnswer(const QByteArray& answer)
{
    QList<QByteArray> values;
    // A hidden sub-command gives no values and leaves the stored ones untouched.
    if (Hidden)
        return values;
    // A new piece before every sign; piece 0 is what precedes the first.
    QList<QByteArray> pieces{QByteArray()};
    // Example: "+12.5-3+7" gives the pieces "", "+12.5", "-3" and "+7"; numeric answer i takes
    // piece i+1.
    for (const char c : answer) {
        if (c == '+' || c == '-')
            pieces.append(QByteArray());
        pieces.last() += c;
    }
    // String answers cut from the whole answer text in turn, independently of the pieces, while
    // numeric answers still count the string answers' positions in their index.
    QByteArray rest = answer;
    for (qsizetype i = 0; i < qsizetype(Answers.size()); ++i) {
        const TAnswer& a = *Answers[size_t(i)];
        QByteArray value = "n/a";
        if (a.ValueType == vtString) {
            // Without LENGTH everything left is taken; a shorter remainder or exactly "ERROR" is
            // taken whole, and an answer that finds nothing keeps "n/a".
            if (a.Length < 1) {
                value = rest;
                rest.clear();
            } else if (!rest.isEmpty()) {
                if (rest.size() >= a.Length && rest != "ERROR") {
                    value = rest.left(a.Length);
                    rest.remove(0, a.Length);
                } else {
                    value = rest;
                    rest.clear();
                }
            }
        } else if (i + 1 < pieces.size()) {
            value = pieces[i + 1];
        }
        SetValue(int(i), value);
        values.append(value);
    }
    return values;
}

// ---- TCommand

void TCommand::SetType(const QByteArray& keyword)
{
    // The code is the keyword's position, VALUE 0 to FIRMWARE 5; any other keyword leaves ctValue.
    static const char* const keywords[] = {"VALUE",          "MEASUREMENT", "BOTH",
                                           "MEASUREMENTCRC", "CALIBRATION", "FIRMWARE"};
    CommandType = ctValue;
    for (quint8 code = 0; code < 6; ++code) {
        if (keyword == keywords[code])
            CommandType = code;
    }
}

void TCommand::SetInterface(const QByteArray& text)
{
    // Anything but these exact texts, empty included, means both interfaces.
    if (text == "SDI-12")
        Interface = ifSdi12;
    else if (text == "RS485")
        Interface = ifRs485;
    else
        Interface = ifBoth;
}

void TCommand::SetBlockSize(int size)
{
    // Only 1024 is kept; every other size, 512 for instance, becomes 128.
    blockSize_ = size == 1024 ? 1024 : 128;
}

bool TCommand::IsAvailableForInterface(int sdi12Mode) const
{
    // Any nonzero mode counts as SDI-12.
    if (sdi12Mode)
        return Interface == ifSdi12 || Interface == ifBoth;
    return Interface == ifRs485 || Interface == ifBoth;
}

void TCommand::SyncGetSetCheckBoxes(bool getChanged)
{
    SyncExclusiveBoxes(GetCheckBox, SetCheckBox, CheckBoxGuard, getChanged);
}

bool TCommand::Parse(TDefinitionReader& reader)
{
    // GETCOMMANDS and SETCOMMANDS are cut first so that the NAME, LANGUAGETAG and TYPE of their
    // sub-commands are not taken as the command's own.
    GetText = reader.Text("GETCOMMANDS", DefinitionText);
    SetText = reader.Text("SETCOMMANDS", DefinitionText);
    Name = reader.Text("NAME", DefinitionText);
    TextId = reader.Int("LANGUAGETAG", DefinitionText, -1);
    const QByteArray type = reader.Text("TYPE", DefinitionText);
    RepeatInterval = reader.Int("TIMINGINSEC", DefinitionText, 0);
    RepeatCount = reader.Int("MAXLOOPS", DefinitionText, 1);
    // Firmware parsing may replace the type set here, so it runs after SetType.
    SetType(type);
    if (SectionKind == skFirmware)
        ParseFirmware(reader);
    if (reader.Failed())
        return false;
    // Calibration commands keep their GET and SET texts unparsed.
    if (CommandType == ctCalibration)
        return true;
    return ParseSubCommands(reader, "GETCOMMAND", GetText, GetCommands) &&
           ParseSubCommands(reader, "SETCOMMAND", SetText, SetCommands);
}

void TCommand::ParseFirmware(TDefinitionReader& reader)
{
    FirmwarePrefix = reader.Text("PREFIX", DefinitionText);
    if (!FirmwarePrefix.isEmpty()) {
        NeedsRestart = IsTrueFlag(reader.Text("NEEDSRESTART", DefinitionText));
        BootloaderOption = IsTrueFlag(reader.Text("BOOTLOADEROPTION", DefinitionText));
        // IntOr is used, so a baud rate that is no integer falls back to 4800 without an error.
        BaudRate = reader.IntOr("BAUDRATE", DefinitionText, 4800);
        QByteArray after = reader.Text("AFTERUPDATE", DefinitionText);
        // Without AFTERUPDATE the notification fields keep their earlier values.
        if (!after.isEmpty()) {
            Notification = reader.Text("NOTIFICATION", after);
            NotificationWaitText = reader.Text("NOTIFICATIONWAITTEXT", after, "Please wait...");
            NotificationTimeout = reader.Int("NOTIFICATIONTIMEOUT", after, 0);
        }
    } else {
        // The old form: the COMMAND element itself is the update command.
        FirmwarePrefix = reader.Text("COMMAND", DefinitionText);
        CommandType = ctFirmware;
        // In the old form the command takes its name from text 71.
        TextId = 71;
        Name = ToAnsi(GetLanguageText(71));
        NeedsRestart = IsTrueFlag(reader.Text("NEEDSRESTART", DefinitionText));
        BootloaderOption = IsTrueFlag(reader.Text("BOOTLOADEROPTION", DefinitionText));
        Notification.clear();
        NotificationWaitText.clear();
        NotificationTimeout = 0;
        BaudRate = reader.IntOr("BAUDRATE", DefinitionText, 4800);
    }
    // Both forms read BLOCKSIZE and INTERFACE; SetBlockSize keeps only 1024 or 128.
    SetBlockSize(reader.IntOr("BLOCKSIZE", DefinitionText, 128));
    SetInterface(reader.Text("INTERFACE", DefinitionText));
}

bool TCommand::ParseSubCommands(TDefinitionReader& reader, const QByteArray& tag, QByteArray text,
                                std::vector<std::unique_ptr<TSubCommand>>& list)
{
    for (QByteArray element = reader.Text(tag, text); !element.isEmpty(); element = reader.Text(tag, text)) {
        auto sub = std::make_unique<TSubCommand>();
        // Slots are given before parsing because parameters and answers take them as they are
        // created.
        sub->SetSharedSlots(slots_);
        // CommandType decides whether each sub-command reads its own TYPE.
        if (!sub->Parse(reader, element, CommandType))
            return false;
        list.push_back(std::move(sub));
    }
    return true;
}

// ---- TCommandGroup

TCommandGroup::TCommandGroup(quint8 sectionKind) : SectionKind(sectionKind) {}

TCommandGroup::~TCommandGroup() = default;

bool TCommandGroup::LoadSection(QByteArray& definitionText)
{
    // Each section is cut from the shared text, so a group removes what it uses; firmware accepts
    // two tag names, and binary or other kinds load nothing and give false.
    switch (SectionKind) {
    case skBasic:
        SectionText = ExtractXMLTag("BASICCOMMANDS", definitionText);
        break;
    case skExtended:
        SectionText = ExtractXMLTag("EXTENDEDCOMMANDS", definitionText);
        break;
    case skService:
        SectionText = ExtractXMLTag("SERVICECOMMANDS", definitionText);
        break;
    case skCalibration:
        SectionText = ExtractXMLTag("CALIBRATIONCOMMANDS", definitionText);
        break;
    case skFirmware:
        SectionText = ExtractXMLTag("FIRMWAREUPDATECOMMANDS", definitionText);
        if (SectionText.isEmpty())
            SectionText = ExtractXMLTag("FIRMWAREUPDATE", definitionText);
        break;
    default:
        SectionText.clear();
        break;
    }
    return !SectionText.isEmpty();
}

bool TCommandGroup::BuildCommands(TDefinitionReader& reader)
{
    auto append = [&](QByteArray text) {
        auto command = std::make_unique<TCommand>(SectionKind);
        command->DefinitionText = std::move(text);
        // Firmware commands get no shared value slots.
        if (SectionKind != skFirmware)
            command->SetSharedSlots(&SharedSlots);
        if (!command->Parse(reader))
            return false;
        Commands.push_back(std::move(command));
        return true;
    };

    if (SectionKind == skFirmware) {
        const QByteArray whole = SectionText;
        // Example: a first COMMAND holding "aB!", 3 bytes and so under 20, makes the section as it
        // was before this cut the one command, which ParseFirmware then reads in the old form.
        QByteArray text = ExtractXMLTag("COMMAND", SectionText);
        // The old form's COMMAND holds only the update command.
        if (!text.isEmpty() && text.size() < 20)
            text = whole;
        // The loop stops at the first command that fails to parse.
        while (!text.isEmpty()) {
            if (!append(text))
                break;
            text = ExtractXMLTag("COMMAND", SectionText);
        }
    } else {
        // A binary group parses its whole text as one binary command and takes its name; further
        // COMMAND elements in it then become ordinary commands unless that parse failed.
        if (SectionKind == skBinary) {
            BinaryCommand = std::make_unique<TBinaryCommand>();
            BinaryCommand->DefinitionText = SectionText;
            if (BinaryCommand->Parse(reader))
                GroupName = BinaryCommand->Name;
        }
        for (QByteArray text = ExtractXMLTag("COMMAND", SectionText); !text.isEmpty() && !reader.Failed();
             text = ExtractXMLTag("COMMAND", SectionText)) {
            if (!append(text))
                break;
        }
    }
    // The reader's error is kept for BuildError and stays empty on success.
    buildError_ = reader.Error();
    return !reader.Failed();
}

TCommand* TCommandGroup::FindCommandByControl(const QObject* control) const
{
    // Maps a button or check box back to the command that owns it; null when no command does.
    if (!control)
        return nullptr;
    for (const auto& command : Commands) {
        if (command->CommandButton == control || command->GetCheckBox == control ||
            command->SetCheckBox == control)
            return command.get();
    }
    return nullptr;
}

// ---- the whole definition

TCommandGroup* TCommandModel::Group(quint8 sectionKind) const
{
    // Binary groups form a list with no single kind, so skBinary gives null.
    switch (sectionKind) {
    case skBasic:
        return Basic.get();
    case skExtended:
        return Extended.get();
    case skService:
        return Service.get();
    case skCalibration:
        return Calibration.get();
    case skFirmware:
        return Firmware.get();
    default:
        return nullptr;
    }
}

bool BuildCommandModel(QByteArray preparedText, TCommandModel& model)
{
    // The model is reset first; a failure returns with the groups built so far and the error set.
    model = TCommandModel();
    // One reader for the whole definition: the binary field limit counts
    // over all of its binary commands.
    TDefinitionReader reader;
    struct TSlot
    {
        quint8 kind;
        std::unique_ptr<TCommandGroup>& group;
    };
    // Each row refers to the model's own pointer, so moving a group into it fills the model; the
    // sections are cut from one text in this order.
    const TSlot order[] = {{skBasic, model.Basic},
                           {skExtended, model.Extended},
                           {skCalibration, model.Calibration},
                           {skFirmware, model.Firmware},
                           {skService, model.Service}};
    for (const TSlot& s : order) {
        auto group = std::make_unique<TCommandGroup>(s.kind);
        // A missing section leaves that group null.
        if (!group->LoadSection(preparedText))
            continue;
        if (!group->BuildCommands(reader)) {
            model.Error = group->BuildError();
            return false;
        }
        s.group = std::move(group);
    }
    QByteArray binary = ExtractXMLTag("BINARYCOMMANDS", preparedText);
    // Each COMMAND under BINARYCOMMANDS becomes a group of its own.
    for (QByteArray text = ExtractXMLTag("COMMAND", binary); !text.isEmpty();
         text = ExtractXMLTag("COMMAND", binary)) {
        auto group = std::make_unique<TCommandGroup>(skBinary);
        group->SectionText = text;
        if (!group->BuildCommands(reader)) {
            model.Error = group->BuildError();
            return false;
        }
        model.BinaryGroups.push_back(std::move(group));
    }
    return true;
}
