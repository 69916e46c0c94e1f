#pragma once
// Binary parameter blocks: a binary command describes one block of a sensor
// (its fields in order, how it travels and an optional CRC-32 inside it) and
// converts every field between its bytes and the setting the user sees.
#include "sensortool/model/CommandDefinition.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

// Checksum types.
enum TBinaryCrcType : quint8 { crcNone = 0, crcCrc16 = 1, crcCrc32 = 2 };

// The largest block a definition may lay out, in bytes.
inline constexpr int MaxBinaryBlockBytes = 1 << 20;

class TBinaryField
{
public:
    QByteArray Name;
    quint8 Type = vtInt8;
    quint8 InputControl = 0; // 0 edit, 1 check box, 2 combo box, 4 hidden
    int StringLength = 0;
    std::vector<TValue> ValueTable;
    int Precision = 5;
    bool Signed = false;
    QString Setting;
    QByteArray RawValue; // numbers most significant byte first

    // Type code and width in hex digits; false for a type that cannot be
    // laid out (BITMASK, STRUCT, unknown keywords).
    bool SetType(const QByteArray& keyword, int& width);
    void SetGuiElement(const QByteArray& keyword);
    void SetPrecision(const QByteArray& text);
    int Width() const;

    QString GetSetting() const { return Setting; }
    QByteArray GetRawHex() const { return RawValue; }
    // The field's bytes in block order.
    QByteArray GetBlockHex() const;

    // Decoders take the field's digits in block order; false, with the
    // reason, when they are no hex digits of the field's width.
    bool DecodeInteger(const QByteArray& blockHex, int bits, bool isSigned, QString& error);
    bool DecodeFloat(const QByteArray& blockHex, QString& error);
    bool DecodeDouble(const QByteArray& blockHex, QString& error);
    bool DecodeString(const QByteArray& blockHex, QString& error);

    // New setting and the raw value encoded from it. False, with the reason,
    // when a FLOAT, DOUBLE, 8- or 16-bit setting is no number (the field is
    // left as it was); 32-bit integers that are no integer are reported and
    // encoded as 0.
    bool SetSetting(const QString& text, QString* error = nullptr);

    bool IsHidden() const { return InputControl == 4; }
    bool IsComboBox() const { return InputControl == 2 && !ValueTable.empty(); }
};

class TBinaryCommand
{
public:
    QByteArray DefinitionText;
    QByteArray Name;
    int TextId = -1;
    QByteArray GetCommand, SetCommand, AppendCommand, StoreCommand;
    QByteArray BaudRate = "4800";
    bool XModem = false;
    QPointer<QAbstractButton> GetCheckBox, CommandButton, SetCheckBox;
    bool ChecksumPresent = false;
    int DataSize = 0;
    int BlockSize = 128;
    std::vector<std::unique_ptr<TBinaryField>> Fields;
    int ChunkCount = 0;
    quint8 CrcType = crcNone;
    int DataStart = 0, ChecksumPosition = 0, LengthPosition = 0;
    quint8 LengthType = vtUInt32;
    bool CheckBoxGuard = false;
    int Width = 0; // hex digits

    // Reads the definition text; false with reader.Error() on a conversion
    // error or a field that cannot be laid out.
    bool Parse(TDefinitionReader& reader);
    bool ParseFields(TDefinitionReader& reader, QByteArray fieldsText, int& width);
    std::unique_ptr<TBinaryField> ParseField(TDefinitionReader& reader, QByteArray fieldText, int& width);
    void ParseChecksum(TDefinitionReader& reader, QByteArray checksumText);
    void SyncGetSetCheckBoxes(bool getChanged);

    QString DisplayName() const { return LangTextOrName(TextId, Name); }

    // The block text is consumed field by field; digits beyond the fields are
    // ignored. A field that cannot be converted is reported and skipped;
    // a block too short for the fields is reported once and ends decoding.
    // True when every field was decoded.
    bool DecodeBlock(const QByteArray& blockText);
    // Every field's block-order hex; empty after the "No value set for " box
    // when a field has no raw value.
    QByteArray GetBlockHexText() const;
    // The CRC-32 over the checked range in stored byte order; false when the
    // range lies outside the block or the limits.
    bool ComputeChecksum(const QByteArray& block, quint32& checksum) const;
    bool VerifyChecksum(const QByteArray& block) const;
    // Writes the checksum into the current block and decodes it again;
    // false, changing nothing, without a checksum or a usable range.
    bool setCRC();
};

// Block text (hex, either case) to bytes; false on odd length or non-hex.
bool HexToBytes(const QByteArray& text, QByteArray& bytes);
// Upper-case hex, two digits per byte.
QByteArray BytesToHex(const QByteArray& bytes);
