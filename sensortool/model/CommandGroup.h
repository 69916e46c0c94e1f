#pragma once
// The command model of a sensor, built from its command definition: groups
// (one per section), commands, GET and SET sub-commands, parameters and
// answers, and the run-time side: the values of the last answer, the status
// value and the 32 shared value slots through which one command of a group
// hands a value to another.
#include "sensortool/model/CommandDefinition.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TBinaryCommand;

// Section kinds; each section of a definition becomes one group.
enum TSectionKind : quint8 {
    skBasic = 0,
    skExtended = 1,
    skService = 2,
    skCalibration = 3,
    skBinary = 5,
    skFirmware = 6,
};

// Command types; a sub-command's own kind uses 0, 1 and 3.
enum TCommandType : quint8 {
    ctValue = 0,
    ctMeasurement = 1,
    ctBoth = 2,
    ctMeasurementCrc = 3,
    ctCalibration = 4,
    ctFirmware = 5,
};

// Input controls of parameters and binary fields.
enum TInputControl : quint8 { icEdit = 0, icCheckBox = 1, icComboBox = 2, icHidden = 4 };

// Firmware command interfaces.
enum TCommandInterface : quint8 { ifSdi12 = 0, ifRs485 = 1, ifBoth = 2 };

inline constexpr int SharedSlotCount = 32;
using TSharedSlots = std::array<TValue, SharedSlotCount>;

// Keeps a Get and a Set box exclusive; guard stops the boxes' change events
// from coming back in while the boxes are being set.
void SyncExclusiveBoxes(QAbstractButton* getBox, QAbstractButton* setBox, bool& guard, bool getChanged);

class TParameter
{
public:
    QByteArray Name;
    int TextId = -1;
    quint8 ValueType = vtInt8;
    quint8 InputControl = icEdit;
    QByteArray EnteredValue;
    int Length = -1;
    int ReadVirtual = -1;
    int WriteVirtual = -1;
    float RangeMin = -1;
    int RoundingPosition = 1; // the negated PRECISION
    float RangeMax = -1;
    std::vector<TValue> ValueTable;
    QByteArray DefaultValue;

    bool Parse(TDefinitionReader& reader, QByteArray elementText);
    void SetType(const QByteArray& keyword);
    void SetGuiElement(const QByteArray& keyword);
    QString DisplayName() const { return LangTextOrName(TextId, Name); }
    void SetSharedSlots(TSharedSlots* shared) { slots_ = shared; }

    // Stores the entered value and, when WRITEVIRTUAL names a slot, the slot.
    void SetValue(const QByteArray& text);
    // The value of the READVIRTUAL slot; empty when it names none.
    QByteArray GetVirtualValue();

private:
    TValue* Slot(int number);
    TSharedSlots* slots_ = nullptr;
};

class TAnswer
{
public:
    QByteArray Name;
    int TextId = -1;
    quint8 ValueType = vtInt8;
    int Length = -1;
    QByteArray DescriptionName;
    int DescriptionTextId = -1;
    std::vector<TValue> ValueTable;

    bool Parse(TDefinitionReader& reader, QByteArray elementText);
    void SetType(const QByteArray& keyword);
    void SetSharedSlots(TSharedSlots* shared) { slots_ = shared; }
    QString DisplayName() const { return LangTextOrName(TextId, Name); }

private:
    TSharedSlots* slots_ = nullptr;
};

class TSubCommand
{
public:
    QByteArray Name;
    int TextId = -1;
    QByteArray Prefix;
    std::vector<std::unique_ptr<TParameter>> Parameters;
    std::vector<std::unique_ptr<TAnswer>> Answers;
    bool Hidden = false;
    quint8 Kind = ctValue; // set under BOTH commands only
    bool ValuesInitialised = false;
    int MessageTextId = -1;
    int ValueCount = 0;
    QByteArray MessageText;
    bool HasMessage = false;
    // The user confirmed MESSAGE for this run (measurements ask once).
    bool Confirmed = false;

    bool Parse(TDefinitionReader& reader, QByteArray elementText, quint8 commandType);
    bool ParseParameters(TDefinitionReader& reader, QByteArray containerText);
    void ParseMessage(QByteArray messageText);
    bool ParseAnswers(TDefinitionReader& reader, QByteArray containerText);
    void SetSharedSlots(TSharedSlots* shared) { slots_ = shared; }
    TSharedSlots* SharedSlots() const { return slots_; }

    QString DisplayName() const { return LangTextOrName(TextId, Name); }
    // The confirmation text asked before sending.
    QString GetMessageText() const;

    void ResetValues();
    void SetValue(int index, const QByteArray& text);
    QByteArray GetValue(int index) const;
    QString GetValueDisplayText(int index) const;
    QString GetValueTableText(const QByteArray& raw, const TAnswer& answer) const;
    QString GetBitmaskText(const QByteArray& raw, const TAnswer& answer) const;
    QStringList GetValueList() const;
    void SetValueInfo(int index, const QByteArray& text);
    QByteArray GetValueInfo(int index) const;
    // Value i of the last answer; an empty value beyond the list.
    const TValue& Value(int index) const;

    void SetStatusValue(const QByteArray& text, bool crcCorrect);
    bool GetStatusFlag() const;
    bool HasStatusValue() const { return statusValue_ != nullptr; }

    // PREFIX followed by the parameter string.
    QByteArray CommandText(const QByteArray& parameterString) const;
    // The answer without an echoed PREFIX (when PREFIX is longer than one
    // character and the answer begins with it).
    QByteArray RemoveEchoedPrefix(const QByteArray& answer) const;
    // Cuts the answer of a VALUE exchange into one value per ANSWER and
    // stores them; nothing for a HIDDEN sub-command.
    QList<QByteArray> SplitAnswer(const QByteArray& answer);

private:
    template <class T>
    bool ParseElements(TDefinitionReader& reader, const char* tag, QByteArray& containerText,
                       std::vector<std::unique_ptr<T>>& list);

    TSharedSlots* slots_ = nullptr;
    std::vector<TValue> values_;
    std::unique_ptr<TValue> statusValue_;
};

class TCommand
{
public:
    explicit TCommand(quint8 sectionKind) : SectionKind(sectionKind) {}

    QByteArray DefinitionText;
    QByteArray Name;
    quint8 CommandType = ctValue;
    int TextId = -1;
    // The page's controls of this command's row; not owned.
    QPointer<QAbstractButton> CommandButton;
    QPointer<QAbstractButton> SetCheckBox;
    QPointer<QAbstractButton> GetCheckBox;
    std::vector<std::unique_ptr<TSubCommand>> SetCommands;
    std::vector<std::unique_ptr<TSubCommand>> GetCommands;
    int RepeatInterval = 0;
    int RepeatCount = 1;
    quint8 SectionKind;
    bool CheckBoxGuard = false;
    bool Charted = false;
    QByteArray GetText, SetText;
    // Firmware commands.
    QByteArray FirmwarePrefix;
    bool NeedsRestart = false;
    bool BootloaderOption = false;
    int BaudRate = 4800;
    quint8 Interface = ifSdi12;
    QByteArray Notification;
    int NotificationTimeout = 0;
    QByteArray NotificationWaitText;

    // Reads the definition text; false on a conversion error (reader.Error()).
    bool Parse(TDefinitionReader& reader);
    void SetType(const QByteArray& keyword);
    void SetInterface(const QByteArray& text);
    void SetBlockSize(int size);
    int GetBlockSize() const { return blockSize_; }
    int GetBaudRate() const { return BaudRate; }
    QByteArray GetPrefix() const { return FirmwarePrefix; }
    bool GetBootloaderOption() const { return BootloaderOption; }
    QByteArray GetNotification() const { return Notification; }
    int GetNotificationTimeout() const { return NotificationTimeout; }
    QByteArray GetNotificationWaitText() const { return NotificationWaitText; }
    // sdi12Mode 1: the SDI-12 bus, 0: the RS-485 bus.
    bool IsAvailableForInterface(int sdi12Mode) const;
    void SyncGetSetCheckBoxes(bool getChanged);
    void SetSharedSlots(TSharedSlots* shared) { slots_ = shared; }
    TSharedSlots* SharedSlots() const { return slots_; }

    // The name shown: its language text, else NAME.
    QString DisplayName() const { return LangTextOrName(TextId, Name); }

private:
    void ParseFirmware(TDefinitionReader& reader);
    bool ParseSubCommands(TDefinitionReader& reader, const QByteArray& tag, QByteArray text,
                          std::vector<std::unique_ptr<TSubCommand>>& list);

    int blockSize_ = 128;
    TSharedSlots* slots_ = nullptr;
};

class TCommandGroup
{
public:
    explicit TCommandGroup(quint8 sectionKind);
    ~TCommandGroup();
    TCommandGroup(const TCommandGroup&) = delete;
    TCommandGroup& operator=(const TCommandGroup&) = delete;

    quint8 SectionKind;
    std::vector<std::unique_ptr<TCommand>> Commands;
    std::unique_ptr<TBinaryCommand> BinaryCommand; // kind 5 only
    TSharedSlots SharedSlots;
    QByteArray SectionText;
    QByteArray GroupName;

    // Cuts the group's section out of the prepared definition text.
    bool LoadSection(QByteArray& definitionText);
    // Builds the binary command (kind 5) and the commands with the reader of
    // the whole definition; false, with BuildError() naming the element and
    // its value, on a conversion error.
    bool BuildCommands(TDefinitionReader& reader);
    const QString& BuildError() const { return buildError_; }
    TCommand* FindCommandByControl(const QObject* control) const;

private:
    QString buildError_;
};

// Every group of one definition. Sections that the text lacks have no group.
struct TCommandModel
{
    std::unique_ptr<TCommandGroup> Basic, Extended, Service, Calibration, Firmware;
    std::vector<std::unique_ptr<TCommandGroup>> BinaryGroups;
    QString Error; // the conversion error that stopped the building

    TCommandGroup* Group(quint8 sectionKind) const;
};

// Builds the groups of a prepared definition text (see StripCommentLines):
// kinds 0, 1, 3, 6 and 2, then one kind-5 group per COMMAND of
// BINARYCOMMANDS. False, with model.Error, when a conversion error stopped it.
bool BuildCommandModel(QByteArray preparedText, TCommandModel& model);
