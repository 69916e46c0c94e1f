#pragma once
// The pseudo-XML notation of the sensor command definitions: the one element
// rule that reads (and consumes) an element, the preparation of a definition
// text, checked number conversions and the type keywords shared by
// parameters, answers and binary fields.
#include <QByteArray>
#include <QString>

#include <vector>

// Reads the element of tagName from source and removes it there. The opening
// tag is the first one in the text, the closing tag the first one in the
// whole text. Without both (or with the closing tag before the end of the
// opening one) the result is the default and source stays as it was. An
// empty value gives the default; CR LF pairs are dropped from the value.
QByteArray ExtractXMLTag(const QByteArray& tagName, QByteArray& source, const QByteArray& defaultValue = {});

// Drops empty lines, lines shorter than 2 characters when trimmed and comment
// lines ("//" at the trimmed start); joins the rest, untrimmed, without any
// line break.
QByteArray StripCommentLines(const QByteArray& text);

// Fields that the binary commands of one definition may lay out together
// (STRUCT repetitions included).
inline constexpr int MaxBinaryFields = 100000;

// Reads typed elements of one definition and keeps the first conversion
// error, which names the element and its value. Building stops at that error.
class TDefinitionReader
{
public:
    QByteArray Text(const QByteArray& tag, QByteArray& source, const QByteArray& defaultValue = {});
    // A value that is no integer sets the error and gives the default.
    int Int(const QByteArray& tag, QByteArray& source, int defaultValue);
    // As Int, but a value that is no integer falls back without an error.
    int IntOr(const QByteArray& tag, QByteArray& source, int defaultValue);
    // Decimal number, '.' or ',' as separator.
    float Float(const QByteArray& tag, QByteArray& source, float defaultValue);

    void Fail(const QString& message);
    void FailValue(const QByteArray& tag, const QByteArray& value);
    bool Failed() const { return !error_.isEmpty(); }
    const QString& Error() const { return error_; }

    // Takes count from what is left of MaxBinaryFields; false, taking
    // nothing, when that is not enough.
    bool TakeBinaryFields(qint64 count);

private:
    QString error_;
    qint64 binaryFieldsLeft_ = MaxBinaryFields;
};

// Integer in a definition or an answer (blanks around it allowed).
bool DefinitionToInt(const QByteArray& text, int& value);
bool DefinitionToInt64(const QByteArray& text, qint64& value);

// Value types of parameters, answers and binary fields (there is no 9).
enum TValueType : quint8 {
    vtInt8 = 0,
    vtInt16 = 1,
    vtInt32 = 2,
    vtUInt8 = 3,
    vtUInt16 = 4,
    vtUInt32 = 5,
    vtFloat = 6,
    vtString = 7,
    vtBitmask = 8,
    vtDouble = 10,
};
// Code of a type keyword; known is false (and the code 0) for other texts.
quint8 ValueTypeOfKeyword(const QByteArray& keyword, bool* known = nullptr);
const char* ValueTypeKeyword(quint8 type);

// One small record in four roles: value-table item (name, text id, value,
// integer value), shared value slot (name, value, set), value of the last
// answer (name, text id, value, set, info) and status value of a sub-command
// (value, status present, CRC correct).
class TValue
{
public:
    QByteArray Name;
    int TextId = -1;
    QByteArray Value;
    int IntValue = -1;
    bool Set = false;
    bool StatusPresent = false;
    bool CrcCorrect = false;
    QByteArray Info;

    // What an item shows: its language text, else its name.
    QString DisplayText() const;
};

// The items of a VALUETABLE: NAME, LANGUAGETAG, VALUE and, when withIntValue,
// VALUE as an integer (-1 when it is none).
std::vector<TValue> ParseValueTable(TDefinitionReader& reader, QByteArray tableText, bool withIntValue);

// What a name with a text id shows: the language text of a text id of 1 or
// more, or the name when that id has no text.
QString LangTextOrName(int textId, const QByteArray& name);

// A file in the program folder's "commands" folder whose name without
// extension is name (case ignored); empty when there is none.
QString FindProgramResourceFile(const QString& name);

// A command definition by name without regard to case: a file of that name
// in the program folder's "commands" folder, else the one compiled into the
// program ("BASICCOMMANDXML"); empty when there is none.
QByteArray LoadCommandResource(const QString& name);
