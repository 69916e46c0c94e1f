/*
 * Reads the pseudo-XML of the sensor command definitions by cutting elements out of a text one
 * after another, so each call sees only what earlier calls left. TDefinitionReader wraps that
 * cutting with integer and decimal conversion and keeps the first failure as a language text
 * naming the element; callers check Failed between elements. Type keywords map to TValueType codes
 * through one table used in both directions. Definitions are loaded by name from the program's
 * "commands" folder first, else from the compiled-in resources, and a text with an encoding
 * preamble is decoded and converted to ANSI before use.
 */
#include "sensortool/model/CommandDefinition.h"

#include "common/Encoding.h"
#include "common/Win1252.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

// Registers the compiled-in command resources; it runs before each lookup in the
// ":/sentrel/commands" folder.
static void InitSentrelCommandResource()
{
    Q_INIT_RESOURCE(SentrelCommands);
}

QByteArray ExtractXMLTag(const QByteArray& tagName, QByteArray& source, const QByteArray& defaultValue)
{
    // Tags are matched case-sensitively against the upper-cased name, so only upper-case tags in
    // the source are found: "name" finds "<NAME>".
    const QByteArray tag = tagName.toUpper();
    const QByteArray open = '<' + tag + '>';
    const QByteArray close = "</" + tag + '>';
    const qsizetype start = source.indexOf(open);
    if (start < 0)
        return defaultValue;
    // The closing tag is searched from the start of the text, not from after the opening tag.
    const qsizetype end = source.indexOf(close);
    const qsizetype valueStart = start + open.size();
    if (end < valueStart)
        return defaultValue;
    QByteArray value = source.mid(valueStart, end - valueStart);
    // The whole element, tags included, is removed before the empty check, so an empty element is
    // consumed yet still gives the default. Example: "x<NAME>ab</NAME>y" gives "ab" and leaves
    // "xy".
    source.remove(start, end + close.size() - start);
    if (value.isEmpty())
        return defaultValue;
    // Only CR LF pairs are dropped; a lone CR or LF stays in the value.
    value.replace("\r\n", "");
    return value;
}

namespace {
bool IsBlankOrControl(char c)
{
    // The unsigned cast keeps bytes from 0x80 up, which a signed char would make negative, from
    // counting as blanks.
    return quint8(c) <= ' ';
}
} // namespace

QByteArray StripCommentLines(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QByteArray line = text.mid(pos, end - pos);
        // CR LF ends one line, a lone CR or LF too.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        // pos moves past the line break, one byte for a lone CR or LF and two for CR LF.
        pos = end + 1;

        qsizetype a = 0, b = line.size();
        while (a < b && IsBlankOrControl(line[a]))
            ++a;
        while (b > a && IsBlankOrControl(line[b - 1]))
            --b;
        // Example: "a\r\n// x\r\nbc" gives "bc", because "a" is under 2 characters and "// x" is a
        // comment line.
        if (b - a < 2 || line.mid(a, 2) == "//")
            continue;
        out += line;
    }
    return out;
}

bool DefinitionToInt64(const QByteArray& text, qint64& value)
{
    bool ok = false;
    // Base 10 only, with surrounding blanks allowed; value keeps what it held when the text is no
    // integer.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool DefinitionToInt(const QByteArray& text, int& value)
{
    qint64 v = 0;
    // The number is checked in 64 bits first, so a value beyond int such as "3000000000" fails
    // instead of wrapping.
    if (!DefinitionToInt64(text, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

QByteArray TDefinitionReader::Text(const QByteArray& tag, QByteArray& source, const QByteArray& defaultValue)
{
    return ExtractXMLTag(tag, source, defaultValue);
}

int TDefinitionReader::Int(const QByteArray& tag, QByteArray& source, int defaultValue)
{
    // A missing element yields the default written as text, which converts back, so only a present
    // non-integer sets the error.
    const QByteArray text = ExtractXMLTag(tag, source, QByteArray::number(defaultValue));
    int v = defaultValue;
    if (!DefinitionToInt(text, v)) {
        FailValue(tag, text);
        return defaultValue;
    }
    return v;
}

int TDefinitionReader::IntOr(const QByteArray& tag, QByteArray& source, int defaultValue)
{
    const QByteArray text = ExtractXMLTag(tag, source, QByteArray::number(defaultValue));
    int v = defaultValue;
    return DefinitionToInt(text, v) ? v : defaultValue;
}

float TDefinitionReader::Float(const QByteArray& tag, QByteArray& source, float defaultValue)
{
    const QByteArray text = ExtractXMLTag(tag, source, QByteArray::number(defaultValue));
    QByteArray s = text.trimmed();
    // A comma becomes the separator only when no dot is present: "1,5" reads as 1.5, while
    // "1,000.5" keeps its comma and fails.
    const qsizetype comma = s.indexOf(',');
    if (comma >= 0 && !s.contains('.'))
        s[comma] = '.';
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Infinite and NaN results are refused like text that is no number.
    if (!ok || !std::isfinite(v)) {
        FailValue(tag, text);
        return defaultValue;
    }
    return float(v);
}

void TDefinitionReader::Fail(const QString& message)
{
    // The first error stays; an error never reads as success.
    if (error_.isEmpty())
        error_ = message.isEmpty() ? QStringLiteral("Command definition error") : message;
}

bool TDefinitionReader::TakeBinaryFields(qint64 count)
{
    // Negative counts and counts beyond what is left are refused; with 10 left, 10 succeeds and
    // leaves 0, while 11 fails and leaves 10.
    if (count < 0 || count > binaryFieldsLeft_)
        return false;
    binaryFieldsLeft_ -= count;
    return true;
}

void TDefinitionReader::FailValue(const QByteArray& tag, const QByteArray& value)
{
    // Text 1403: "Command definition: %1 holds "%2", which is not a number".
    QString text = GetLanguageText(1403);
    text.replace(QStringLiteral("%1"), QString::fromLatin1(tag));
    // Only the first 80 bytes of the value appear in the message.
    text.replace(QStringLiteral("%2"), FromAnsi(value.left(80)));
    Fail(text);
}

namespace {
struct TTypeKeyword
{
    const char* keyword;
    quint8 code;
};
// One table serves both directions; keyword lookups are exact and case-sensitive.
constexpr TTypeKeyword typeKeywords[] = {
    {"INT8", vtInt8},       {"INT16", vtInt16},   {"INT32", vtInt32}, {"UINT8", vtUInt8},
    {"UINT16", vtUInt16},   {"UINT32", vtUInt32}, {"FLOAT", vtFloat}, {"STRING", vtString},
    {"BITMASK", vtBitmask}, {"DOUBLE", vtDouble},
};
} // namespace

quint8 ValueTypeOfKeyword(const QByteArray& keyword, bool* known)
{
    for (const TTypeKeyword& k : typeKeywords) {
        if (keyword == k.keyword) {
            if (known)
                *known = true;
            return k.code;
        }
    }
    if (known)
        *known = false;
    // An unknown keyword gives code 0, the same as INT8, so only known tells the two apart.
    return vtInt8;
}

const char* ValueTypeKeyword(quint8 type)
{
    for (const TTypeKeyword& k : typeKeywords) {
        if (k.code == type)
            return k.keyword;
    }
    // A code without a keyword, such as 9, gives an empty text.
    return "";
}

QString LangTextOrName(int textId, const QByteArray& name)
{
    // Ids below 1 skip the lookup; an id whose text is empty also falls back to the name.
    if (textId >= 1) {
        const QString text = GetLanguageText(textId);
        if (!text.isEmpty())
            return text;
    }
    return FromAnsi(name);
}

QString TValue::DisplayText() const
{
    return LangTextOrName(TextId, Name);
}

std::vector<TValue> ParseValueTable(TDefinitionReader& reader, QByteArray tableText, bool withIntValue)
{
    std::vector<TValue> items;
    // tableText is a local copy cut item by item; the loop ends at the first ITEM that is missing
    // or empty, or once the reader has failed.
    for (QByteArray itemText = reader.Text("ITEM", tableText); !itemText.isEmpty() && !reader.Failed();
         itemText = reader.Text("ITEM", tableText)) {
        TValue item;
        item.Name = reader.Text("NAME", itemText);
        item.TextId = reader.Int("LANGUAGETAG", itemText, -1);
        item.Value = reader.Text("VALUE", itemText);
        // An item VALUE that is no integer gets IntValue -1 without failing the build.
        if (withIntValue && !DefinitionToInt(item.Value, item.IntValue))
            item.IntValue = -1;
        items.push_back(std::move(item));
    }
    return items;
}

QString FindProgramResourceFile(const QString& name)
{
    // The folder path is built by plain concatenation, so SensorToolProgDir must end with a
    // separator.
    if (SensorToolProgDir.isEmpty() || name.isEmpty())
        return {};
    const QDir dir(SensorToolProgDir + QStringLiteral("commands"));
    // Files are taken in name order and the first whose base name, the text before its first dot,
    // matches wins.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (entry.baseName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return {};
}

static QByteArray DefinitionBytes(const QByteArray& data)
{
    // Only a text with an encoding preamble is decoded, preamble dropped, and converted to ANSI;
    // other bytes pass unchanged.
    if (const auto encoding = EncodingFromPreamble(data))
        return ToAnsi(DecodeText(*encoding, QByteArrayView(data).sliced(EncodingPreamble(*encoding).size())));
    return data;
}

QByteArray LoadCommandResource(const QString& name)
{
    // A file placed in the program's "commands" folder comes before the
    // compiled-in text of the same name.
    if (const QString path = FindProgramResourceFile(name); !path.isEmpty()) {
        QFile f(path);
        // An override file that cannot be opened gives an empty text; the compiled-in definition
        // is not tried then.
        return f.open(QIODevice::ReadOnly) ? DefinitionBytes(f.readAll()) : QByteArray();
    }
    InitSentrelCommandResource();
    const QDir dir(QStringLiteral(":/sentrel/commands"));
    for (const QString& entry : dir.entryList(QDir::Files)) {
        // Compiled-in entries are compared by whole name, extension included, unlike the folder
        // search by base name.
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile f(dir.filePath(entry));
        return f.open(QIODevice::ReadOnly) ? DefinitionBytes(f.readAll()) : QByteArray();
    }
    return {};
}
