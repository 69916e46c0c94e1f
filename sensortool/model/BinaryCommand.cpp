/*
 * Converts the binary blocks of a command definition between the block's hex text and one setting
 * per field. Parse reads the command attributes and checksum settings, then the FIELD elements (a
 * STRUCT is expanded into copies), and sums each field's width in hex digits. DecodeBlock cuts a
 * block's hex text field by field and fills each field's RawValue and Setting. SetSetting goes the
 * other way, and GetBlockHexText joins the fields' hex back into a block. setCRC rebuilds the
 * block, writes the CRC32 into it and decodes the result again.
 */
#include "sensortool/model/BinaryCommand.h"

#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>

#include <bit>
#include <cmath>
#include <limits>

namespace {
// Empty text counts as hex; callers check the length separately.
bool IsHexText(const QByteArray& text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QByteArray ReversePairs(const QByteArray& hex)
{
    return ReverseBytePairs(QString::fromLatin1(hex)).toLatin1();
}

bool IsIntegerType(quint8 type)
{
    return type == vtInt8 || type == vtInt16 || type == vtInt32 || type == vtUInt8 || type == vtUInt16 ||
           type == vtUInt32;
}

int IntegerBits(quint8 type)
{
    switch (type) {
    case vtInt8:
    case vtUInt8:
        return 8;
    case vtInt16:
    case vtUInt16:
        return 16;
    default:
        return 32;
    }
}

bool IsSignedType(quint8 type)
{
    return type == vtInt8 || type == vtInt16 || type == vtInt32;
}

// The low bits of a two's complement value as upper-case hex digits.
QByteArray LowHexDigits(qint64 value, int bits)
{
    // Example: LowHexDigits(-1, 16) masks to 0xFFFF and gives "FFFF"; LowHexDigits(5, 8) gives
    // "05", because the result is padded to bits/4 digits.
    const quint64 mask = bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
    return QByteArray::number(quint64(value) & mask, 16).toUpper().rightJustified(bits / 4, '0');
}

// An unsigned hex text of at most 16 digits, sign-extended from its width
// when isSigned.
bool HexToInteger(const QByteArray& hex, bool isSigned, qint64& value)
{
    if (hex.isEmpty() || hex.size() > 16 || !IsHexText(hex))
        return false;
    bool ok = false;
    const quint64 u = hex.toULongLong(&ok, 16);
    if (!ok)
        return false;
    // The sign bit comes from the text's width, not from a type. "FF" read as signed gives 255 -
    // 256 = -1, while "00FF" gives 255. Sixteen digits are not extended, because qint64 already
    // carries the sign.
    const int bits = int(hex.size()) * 4;
    if (isSigned && bits < 64 && (u >> (bits - 1)) & 1)
        value = qint64(u) - qint64(quint64(1) << bits);
    else
        value = qint64(u);
    return true;
}

QString FormatDecimals(double v, int precision)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Example: 1.5 at precision 5 is "1.50000" and trims to "1.5", and 2.0 gives "2". -0.000001
    // rounds to "-0.00000", trims to "-0" and becomes "0". The point is swapped for
    // DecimalSeparator last.
    QString s = QString::number(v, 'f', qBound(0, precision, 20));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    s.replace(u'.', QChar::fromLatin1(DecimalSeparator));
    return s;
}

// A decimal setting in either separator.
bool SettingToDouble(const QString& text, double& value)
{
    QString s = NormalizeDecimalSeparator(text.trimmed());
    if (DecimalSeparator == ',')
        s.replace(u',', u'.');
    bool ok = false;
    value = s.toDouble(&ok);
    return ok;
}

void ShowError(const QString& text)
{
    ShowTranslatedMessageDialog(text, mtError, mbOK);
}
} // namespace

bool HexToBytes(const QByteArray& text, QByteArray& bytes)
{
    // Odd-length or non-hex text is rejected; empty text succeeds and gives empty bytes.
    if (text.size() % 2 != 0 || !IsHexText(text))
        return false;
    bytes = QByteArray::fromHex(text);
    return true;
}

QByteArray BytesToHex(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

// ---- TBinaryField

bool TBinaryField::SetType(const QByteArray& keyword, int& width)
{
    bool known = false;
    // Bitmask is refused because Width gives it no size. The width grows in hex digits, two per
    // byte.
    Type = ValueTypeOfKeyword(keyword, &known);
    if (!known || Type == vtBitmask)
        return false;
    width += Width();
    return true;
}

int TBinaryField::Width() const
{
    // Example widths in hex digits of the block text: UINT16 takes 4, DOUBLE takes 16 and a
    // 10-byte STRING takes 20. Types not listed take 0.
    switch (Type) {
    case vtInt8:
    case vtUInt8:
        return 2;
    case vtInt16:
    case vtUInt16:
        return 4;
    case vtInt32:
    case vtUInt32:
    case vtFloat:
        return 8;
    case vtDouble:
        return 16;
    case vtString:
        return 2 * StringLength;
    default:
        return 0;
    }
}

void TBinaryField::SetGuiElement(const QByteArray& keyword)
{
    if (keyword == "COMBOBOX")
        InputControl = 2;
    else if (keyword == "CHECKBOX")
        InputControl = 1;
    else if (keyword == "HIDDEN")
        InputControl = 4;
    else
        InputControl = 0;
}

void TBinaryField::SetPrecision(const QByteArray& text)
{
    // Empty or unreadable precision falls back to 5 decimals.
    if (text.isEmpty() || !DefinitionToInt(text, Precision))
        Precision = 5;
}

QByteArray TBinaryField::GetBlockHex() const
{
    // Strings are kept in block order; numbers are stored with ReversePairs applied when read, and
    // the same reordering is applied here to give the block text.
    return Type == vtString ? RawValue : ReversePairs(RawValue);
}

bool TBinaryField::DecodeInteger(const QByteArray& blockHex, int bits, bool isSigned, QString& error)
{
    Signed = isSigned;
    qint64 value = 0;
    // The piece must have exactly bits/4 digits. The reordered digits are parsed, so their first
    // digit carries the sign bit for signed types.
    if (blockHex.size() != bits / 4 || !HexToInteger(ReversePairs(blockHex), isSigned, value)) {
        error = QStringLiteral("'%1' is not a valid hex value").arg(FromAnsi(blockHex));
        return false;
    }
    RawValue = ReversePairs(blockHex).toUpper();
    Setting = QString::number(value);
    return true;
}

bool TBinaryField::DecodeFloat(const QByteArray& blockHex, QString& error)
{
    qint64 bits = 0;
    if (blockHex.size() != 8 || !HexToInteger(ReversePairs(blockHex), false, bits)) {
        error = QStringLiteral("'%1' is not a valid hex value").arg(FromAnsi(blockHex));
        return false;
    }
    RawValue = ReversePairs(blockHex).toUpper();
    // An all-F pattern, which SetSetting writes for "NAN", reads back as 0. Zero of either sign
    // shows "0.0" rather than "0".
    const float v = RawValue == "FFFFFFFF" ? 0.0f : std::bit_cast<float>(quint32(bits));
    Setting = v == 0 ? QStringLiteral("0.0") : FormatDecimals(v, Precision);
    return true;
}

bool TBinaryField::DecodeDouble(const QByteArray& blockHex, QString& error)
{
    // The piece is checked only as text; the reordered digits are then parsed as an unsigned
    // 64-bit pattern.
    if (blockHex.size() != 16 || !IsHexText(blockHex)) {
        error = QStringLiteral("'%1' is not a valid hex value").arg(FromAnsi(blockHex));
        return false;
    }
    RawValue = ReversePairs(blockHex).toUpper();
    const double v = RawValue == "FFFFFFFFFFFFFFFF"
                         ? 0.0
                         : std::bit_cast<double>(quint64(RawValue.toULongLong(nullptr, 16)));
    Setting = v == 0 ? QStringLiteral("0.0") : FormatDecimals(v, Precision);
    return true;
}

bool TBinaryField::DecodeString(const QByteArray& blockHex, QString& error)
{
    QByteArray bytes;
    if (!HexToBytes(blockHex, bytes)) {
        error = QStringLiteral("'%1' is not a valid hex value").arg(FromAnsi(blockHex));
        return false;
    }
    RawValue = blockHex.toUpper();
    // Padding bytes stay as NUL characters; the visible text ends there.
    Setting = FromAnsi(bytes);
    return true;
}

bool TBinaryField::SetSetting(const QString& text, QString* error)
{
    // The reason is reported only when the caller passed error. Setting and RawValue stay
    // unchanged on every failure.
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    auto notANumber = [&](const QString& value) {
        return fail(QStringLiteral("'%1' is not a valid number").arg(value));
    };

    QString source = text;
    if (IsComboBox()) {
        const TValue* match = nullptr;
        for (const TValue& item : ValueTable) {
            // Items are matched by display text. A missing text falls back to the first table
            // entry with a warning, and the item's Value, not its display text, is converted.
            if (item.DisplayText() == text) {
                match = &item;
                break;
            }
        }
        if (!match) {
            match = &ValueTable.front();
            ShowTranslatedMessageDialog(
                QStringLiteral("Value not found in ComboBox List - setting default ") +
                    FromAnsi(match->Value) + QStringLiteral(" for ") + FromAnsi(Name),
                mtWarning, mbOK);
        }
        source = FromAnsi(match->Value);
    }

    QByteArray raw;
    if (IsIntegerType(Type)) {
        const int bits = IntegerBits(Type);
        qint64 v = 0;
        const bool ok = DefinitionToInt64(ToAnsi(source), v);
        // 32-bit fields accept qint32 min through quint32 max, so both -1 and 4294967295 become
        // "FFFFFFFF". Out-of-range or unreadable input shows an error, stores 0 and still
        // succeeds. Narrower types accept any number and keep only its low bits: 300 in an 8-bit
        // field becomes "2C".
        if (bits == 32) {
            if (!ok || v < std::numeric_limits<qint32>::min() ||
                v > qint64(std::numeric_limits<quint32>::max())) {
                ShowError(QStringLiteral("Invalid value. Must be an 32 bit Integer ") + source);
                v = 0;
            }
        } else if (!ok) {
            return notANumber(source);
        }
        raw = LowHexDigits(v, bits);
    } else if (Type == vtFloat || Type == vtDouble) {
        const bool isFloat = Type == vtFloat;
        if (source.trimmed().toUpper() == QStringLiteral("NAN")) {
            // "NAN" is written as all-F digits: 8 for a float and 16 for a double.
            raw = QByteArray(isFloat ? 8 : 16, 'F');
        } else {
            double v = 0;
            if (!SettingToDouble(source, v))
                return notANumber(source);
            // A float setting is rounded to single precision first; the digits are its bit pattern
            // in RawValue order.
            raw = isFloat
                      ? LowHexDigits(std::bit_cast<quint32>(float(v)), 32)
                      : QByteArray::number(std::bit_cast<quint64>(v), 16).toUpper().rightJustified(16, '0');
        }
    } else if (Type == vtString) {
        // A longer text would lengthen the block: it is cut to the field.
        raw = ToAnsi(source).left(qMax(0, StringLength)).toHex().toUpper();
        // Example: StringLength 4 and "AB" give "4142", which is padded to "41420000".
        raw = raw.leftJustified(2 * qMax(0, StringLength), '0');
    } else {
        return fail(QStringLiteral("no conversion for this field type"));
    }
    // Setting keeps the text as given, even for a combo-box item or a string that was cut.
    Setting = text;
    RawValue = raw;
    return true;
}

// ---- TBinaryCommand

void TBinaryCommand::SyncGetSetCheckBoxes(bool getChanged)
{
    SyncExclusiveBoxes(GetCheckBox, SetCheckBox, CheckBoxGuard, getChanged);
}

bool TBinaryCommand::Parse(TDefinitionReader& reader)
{
    const QByteArray fields = reader.Text("FIELDS", DefinitionText);
    Name = reader.Text("NAME", DefinitionText);
    TextId = reader.Int("LANGUAGETAG", DefinitionText, -1);
    GetCommand = reader.Text("GETCOMMAND", DefinitionText);
    SetCommand = reader.Text("SETCOMMAND", DefinitionText);
    AppendCommand = reader.Text("APPENDCOMMAND", DefinitionText);
    StoreCommand = reader.Text("STORECOMMAND", DefinitionText);
    XModem = reader.Text("COMMTYPE", DefinitionText).toUpper() == "XMODEM";
    BaudRate = reader.Text("BAUDRATE", DefinitionText, "4800");
    // A DATASIZE that cannot be read becomes 100; a missing one reads as "0".
    if (!DefinitionToInt(reader.Text("DATASIZE", DefinitionText, "0"), DataSize))
        DataSize = 100;
    // Any block size other than 1024 becomes 128.
    BlockSize = reader.IntOr("BLOCKSIZE", DefinitionText, 128) == 1024 ? 1024 : 128;
    ParseChecksum(reader, reader.Text("CHECKSUM", DefinitionText));
    // Reader failures are checked once, after all the attributes have been read.
    if (reader.Failed())
        return false;
    Width = 0;
    if (!ParseFields(reader, fields, Width))
        return false;
    // ChunkCount is Width/16 rounded up: 40 digits give 2 + 1 = 3 chunks.
    ChunkCount = Width / 16 + (Width % 16 != 0 ? 1 : 0);
    return true;
}

bool TBinaryCommand::ParseFields(TDefinitionReader& reader, QByteArray fieldsText, int& width)
{
    auto blockTooLarge = [&](qint64 digits) {
        // The limit is in hex digits, two for each byte of MaxBinaryBlockBytes.
        if (digits <= 2 * qint64(MaxBinaryBlockBytes))
            return false;
        // Text 1405: "Binary command %1: the block is larger than %2 bytes".
        reader.Fail(GetLanguageText(1405).arg(FromAnsi(Name)).arg(MaxBinaryBlockBytes));
        return true;
    };
    // Every field counts against the limit of the whole definition, STRUCT
    // repetitions included, so the work stays with what its text spells out.
    auto take = [&](qint64 count, const QByteArray& element, const QByteArray& value) {
        if (reader.TakeBinaryFields(count))
            return true;
        // Text 1406: "Binary command %1: %2 "%3" takes the definition beyond %4 binary fields".
        reader.Fail(GetLanguageText(1406).arg(FromAnsi(Name), QString::fromLatin1(element),
                                              FromAnsi(value.left(80)), QString::number(MaxBinaryFields)));
        return false;
    };
    // Each call on fieldsText yields the next FIELD element; the loop ends at the first empty one.
    for (QByteArray fieldText = ExtractXMLTag("FIELD", fieldsText); !fieldText.isEmpty();
         fieldText = ExtractXMLTag("FIELD", fieldsText)) {
        QByteArray copy = fieldText;
        // The type is read from a copy so that fieldText still holds FIELDTYPE for ParseField.
        if (ExtractXMLTag("FIELDTYPE", copy) != "STRUCT") {
            auto field = ParseField(reader, fieldText, width);
            if (!field || blockTooLarge(width) || !take(1, "NAME", field->Name))
                return false;
            Fields.push_back(std::move(field));
            continue;
        }
        QByteArray probe = fieldText;
        // The raw ITEMCOUNT text serves only the error message. It is read from a copy so that
        // fieldText still holds ITEMCOUNT for reader.IntOr.
        const QByteArray countText = ExtractXMLTag("ITEMCOUNT", probe);
        const int count = reader.IntOr("ITEMCOUNT", fieldText, 1);
        QByteArray itemsText = ExtractXMLTag("ITEMS", fieldText);
        QList<QByteArray> items;
        for (QByteArray item = ExtractXMLTag("ITEM", itemsText); !item.isEmpty();
             item = ExtractXMLTag("ITEM", itemsText))
            items.append(item);
        // A STRUCT whose count is zero or less, or that has no ITEM, is skipped without error and
        // adds nothing.
        if (count <= 0 || items.isEmpty())
            continue;
        // The items are read once; the repetitions are copies of them. (An
        // item holds no value table: its first closing ITEM tag ends it.)
        std::vector<std::unique_ptr<TBinaryField>> repetition;
        int repetitionWidth = 0;
        for (const QByteArray& item : items) {
            auto field = ParseField(reader, item, repetitionWidth);
            if (!field || blockTooLarge(repetitionWidth))
                return false;
            repetition.push_back(std::move(field));
        }
        // The check is made in 64 bits before anything is added to the int width. Example: a count
        // of 3 with items UINT16 and FLOAT gives a repetitionWidth of 4 + 8 = 12, which adds 36
        // digits and 6 fields.
        if (blockTooLarge(width + qint64(count) * repetitionWidth) ||
            !take(qint64(count) * qint64(repetition.size()), "ITEMCOUNT", countText))
            return false;
        width += count * repetitionWidth;
        Fields.reserve(Fields.size() + size_t(count) * repetition.size());
        // Every repetition gets its own copies of the parsed items, so decoding one repetition
        // leaves the others untouched.
        for (int n = 0; n < count; ++n) {
            for (const auto& field : repetition)
                Fields.push_back(std::make_unique<TBinaryField>(*field));
        }
    }
    // Failures recorded on the reader by any earlier call also make parsing fail here.
    return !reader.Failed();
}

std::unique_ptr<TBinaryField> TBinaryCommand::ParseField(TDefinitionReader& reader, QByteArray fieldText,
                                                         int& width)
{
    auto field = std::make_unique<TBinaryField>();
    field->Name = reader.Text("NAME", fieldText);
    field->StringLength = reader.Int("STRINGLENGTH", fieldText, 0);
    const QByteArray type = reader.Text("FIELDTYPE", fieldText);
    if (reader.Failed())
        return nullptr;
    // A negative length, or one larger than a whole block, is rejected before any width is added.
    if (field->StringLength < 0 || field->StringLength > MaxBinaryBlockBytes) {
        reader.FailValue("STRINGLENGTH", QByteArray::number(field->StringLength));
        return nullptr;
    }
    // SetType adds to the counter passed in, which for STRUCT items is the repetition's own width.
    if (!field->SetType(type, width)) {
        // Text 1404: "Binary command %1: the field %2 has the type "%3", which cannot be laid out".
        reader.Fail(GetLanguageText(1404).arg(FromAnsi(Name), FromAnsi(field->Name), FromAnsi(type)));
        return nullptr;
    }
    field->SetGuiElement(reader.Text("GUIELEMENT", fieldText));
    field->ValueTable = ParseValueTable(reader, reader.Text("VALUETABLE", fieldText), false);
    field->SetPrecision(reader.Text("PRECISION", fieldText));
    if (reader.Failed())
        return nullptr;
    return field;
}

void TBinaryCommand::ParseChecksum(TDefinitionReader& reader, QByteArray checksumText)
{
    // Everything is reset first, so a definition without CRCTYPE keeps no checksum from an earlier
    // parse.
    ChecksumPresent = false;
    CrcType = crcNone;
    DataStart = ChecksumPosition = LengthPosition = 0;
    const QByteArray type = reader.Text("CRCTYPE", checksumText);
    if (type.isEmpty())
        return;
    bool hasLengthType = false;
    if (type == "CRC32" || type == "CRC16") {
        ChecksumPosition = reader.Int("POSITION", checksumText, 0);
        LengthPosition = reader.Int("LENGTHPOSITION", checksumText, 0);
        const QByteArray lengthType = reader.Text("LENGTHTYPE", checksumText);
        hasLengthType = !lengthType.isEmpty();
        // Any LENGTHTYPE other than UINT8 or UINT16, including a missing one, gives a 4-byte
        // length; hasLengthType records whether one was given at all.
        if (lengthType == "UINT8")
            LengthType = vtUInt8;
        else if (lengthType == "UINT16")
            LengthType = vtUInt16;
        else
            LengthType = vtUInt32;
        DataStart = reader.Int("DATASTARTPOSITION", checksumText, 0);
    }
    // No 16-bit algorithm is known for these blocks, and without a length
    // type the checked range is unknown: such blocks are kept without a
    // checksum rather than compared against a wrong one.
    if (type == "CRC32" && hasLengthType) {
        ChecksumPresent = true;
        CrcType = crcCrc32;
        return;
    }
    // CRC16, CRC32 without LENGTHTYPE, and any other type are only logged and leave the block
    // without a checksum.
    MainLogLine(QStringLiteral("Binary command %1: checksum %2%3 is not supported, the block has no checksum")
                    .arg(FromAnsi(Name), FromAnsi(type),
                         hasLengthType ? QString() : QStringLiteral(" without LENGTHTYPE")));
}

bool TBinaryCommand::DecodeBlock(const QByteArray& blockText)
{
    // pos counts hex digits into blockText, in step with each field's Width.
    qsizetype pos = 0;
    bool all = true;
    for (const auto& field : Fields) {
        const int width = field->Width();
        const QString prefix = QStringLiteral("Error converting from binary - %1: Raw: ")
                                   .arg(QLatin1String(ValueTypeKeyword(field->Type)));
        // A block that is too short stops decoding at once and returns false; the fields before it
        // keep the values just decoded.
        if (pos + width > blockText.size()) {
            ShowError(prefix +
                      QStringLiteral("the block ends before the field %1").arg(FromAnsi(field->Name)));
            return false;
        }
        const QByteArray piece = blockText.mid(pos, width);
        pos += width;
        QString error;
        bool ok = false;
        switch (field->Type) {
        case vtFloat:
            ok = field->DecodeFloat(piece, error);
            break;
        case vtDouble:
            ok = field->DecodeDouble(piece, error);
            break;
        case vtString:
            ok = field->DecodeString(piece, error);
            break;
        default:
            ok = field->DecodeInteger(piece, IntegerBits(field->Type), IsSignedType(field->Type), error);
            break;
        }
        // A bad field is reported and skipped; the later fields are still decoded, and the result
        // becomes false.
        if (!ok) {
            ShowError(prefix + error);
            all = false;
            continue;
        }
        if (field->IsComboBox()) {
            qint64 number = -1;
            // RawValue is read as an integer, sign-extended for signed types, and a negative or
            // unreadable number leaves the decoded setting. The matching item's display text goes
            // through SetSetting, which rewrites both Setting and RawValue from the item's Value.
            if (HexToInteger(field->RawValue, IsSignedType(field->Type), number) && number >= 0) {
                for (const TValue& item : field->ValueTable) {
                    qint64 itemValue = 0;
                    if (DefinitionToInt64(item.Value, itemValue) && itemValue == number) {
                        field->SetSetting(item.DisplayText());
                        break;
                    }
                }
            }
        }
    }
    return all;
}

QByteArray TBinaryCommand::GetBlockHexText() const
{
    QByteArray text;
    for (const auto& field : Fields) {
        // Fields of width 0 may lack a value without breaking the block's layout.
        if (field->RawValue.isEmpty() && field->Width() > 0) {
            // A block without this field would be shorter than its layout.
            ShowError(QStringLiteral("No value set for ") + FromAnsi(field->Name));
            return {};
        }
        text += field->GetBlockHex();
    }
    return text;
}

bool TBinaryCommand::ComputeChecksum(const QByteArray& block, quint32& checksum) const
{
    if (!ChecksumPresent)
        return false;
    const int lengthBytes = LengthType == vtUInt8 ? 1 : LengthType == vtUInt16 ? 2 : 4;
    if (LengthPosition < 0 || qint64(LengthPosition) + lengthBytes > block.size())
        return false;
    quint64 end = 0;
    // The length field is read little-endian, with its last byte most significant. Example: a
    // UINT16 at position 2 holding the bytes 10 00 gives an end of 16; with DataStart 4, the CRC
    // covers 12 bytes from offset 4.
    for (int i = lengthBytes - 1; i >= 0; --i)
        end = (end << 8) | quint8(block[LengthPosition + i]);
    // end is the offset one past the checked data and must lie between DataStart and the block's
    // size.
    if (DataStart < 0 || end < quint64(DataStart) || end > quint64(block.size()))
        return false;
    QByteArray data = block;
    QBuffer stream(&data);
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    quint32 crc = 0;
    // StreamCRC32 is given the byte count and the start offset and reads them through a QBuffer
    // over a copy of the block.
    if (!StreamCRC32(stream, qint64(end) - DataStart, DataStart, crc))
        return false;
    checksum = SwapBytes32(crc);
    return true;
}

bool TBinaryCommand::VerifyChecksum(const QByteArray& block) const
{
    quint32 expected = 0;
    if (!ComputeChecksum(block, expected) || ChecksumPosition < 0 ||
        qint64(ChecksumPosition) + 4 > block.size())
        return false;
    quint32 stored = 0;
    // The stored checksum is read little-endian, in the same way as the length field.
    for (int i = 3; i >= 0; --i)
        stored = (stored << 8) | quint8(block[ChecksumPosition + i]);
    return stored == expected;
}

bool TBinaryCommand::setCRC()
{
    if (!ChecksumPresent)
        return false;
    const QByteArray text = GetBlockHexText();
    QByteArray block;
    // Empty hex means some field had no value, and GetBlockHexText has already shown that error.
    if (text.isEmpty() || !HexToBytes(text, block))
        return false;
    quint32 checksum = 0;
    if (!ComputeChecksum(block, checksum) || ChecksumPosition < 0 ||
        qint64(ChecksumPosition) + 4 > block.size())
        return false;
    // The checksum holds the CRC byte-swapped; stored little-endian that puts
    // the CRC's most significant byte first.
    for (int i = 0; i < 4; ++i)
        block[ChecksumPosition + i] = char((checksum >> (8 * i)) & 0xFF);
    // Decoding again updates every field from the new block, so the checksum field's RawValue and
    // Setting reflect the written CRC.
    DecodeBlock(BytesToHex(block));
    return true;
}
