/*
 * Keeps lists of byte strings, each with an optional object. TAnsiStrings builds its text,
 * delimited-text, name=value, load/save and assignment operations on a few per-line accessors:
 * Get, Put, Insert, Delete, Count, GetObject and PutObject. TAnsiStringList stores the lines in
 * FList. Changes are reported to FOnChanging and FOnChange, except inside a BeginUpdate/EndUpdate
 * bracket, which reports one Changing on entry and one Changed on exit. A sorted list keeps its
 * order by binary search in Find, and an owning list deletes each object when its line goes.
 */
#include "common/AnsiStrings.h"

#include "common/Win1252.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

namespace {

// Scanning for line ends and tokens stops at a 0 byte.
qsizetype ScanLength(const QByteArray& s)
{
    // "ab\0cd" counts as 2 bytes, so everything after the first 0 byte is ignored.
    const qsizetype zero = s.indexOf('\0');
    return zero < 0 ? s.size() : zero;
}

bool IsBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // Covers control characters and space, but not the 0 byte, which ends scanning anyway.
    return b >= 1 && b <= 32;
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int CompareRaw(const QByteArray& s1, const QByteArray& s2, bool caseSensitive)
{
    const qsizetype n = std::min(s1.size(), s2.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Bytes compare unsigned, so bytes from 0x80 up sort after ASCII; on a common prefix the
        // shorter string comes first ("ab" < "abc").
        auto a = static_cast<unsigned char>(s1[i]);
        auto b = static_cast<unsigned char>(s2[i]);
        if (!caseSensitive) {
            // Only a..z fold: the byte order of everything else stays.
            if (a >= 'a' && a <= 'z')
                a -= 'a' - 'A';
            if (b >= 'a' && b <= 'z')
                b -= 'a' - 'A';
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    return s1.size() < s2.size() ? -1 : (s1.size() > s2.size() ? 1 : 0);
}

// Collators are costly to build; keep one per case mode for the current locale.
QCollator& LocaleCollator(bool caseSensitive)
{
    static QLocale locale;
    // Index 0 is case-insensitive and index 1 case-sensitive, matching the return below.
    static QCollator collators[2] = {QCollator(locale), QCollator(locale)};
    static bool ready = false;
    const QLocale current;
    // The collators are rebuilt whenever the default locale has changed since the last call.
    if (!ready || current != locale) {
        locale = current;
        for (int i = 0; i < 2; ++i) {
            collators[i] = QCollator(locale);
            collators[i].setCaseSensitivity(i ? Qt::CaseSensitive : Qt::CaseInsensitive);
        }
        ready = true;
    }
    return collators[caseSensitive ? 1 : 0];
}

QByteArray ReadRest(QIODevice& stream)
{
    return stream.readAll();
}

void WriteAll(QIODevice& stream, const QByteArray& bytes)
{
    // A short write throws, so a partly written stream is reported rather than passed over.
    if (stream.write(bytes) != bytes.size())
        throw EAnsiFileError(QStringLiteral("Stream write error. %1").arg(stream.errorString()));
}

[[noreturn]] void OpenError(const QString& fileName, const QString& reason)
{
    throw EAnsiFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
}

[[noreturn]] void CreateError(const QString& fileName, const QString& reason)
{
    throw EAnsiFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

} // namespace

// ---------------------------------------------------------------- enumerator

bool TAnsiStringsEnumerator::MoveNext()
{
    if (FIndex < FStrings->Count() - 1) {
        ++FIndex;
        return true;
    }
    return false;
}

QByteArray TAnsiStringsEnumerator::Current() const
{
    return FStrings->Get(FIndex);
}

// ---------------------------------------------------------------- TAnsiStrings

void TAnsiStrings::ListIndexError(int index)
{
    throw EAnsiListError(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index));
}

void TAnsiStrings::SortedListError()
{
    throw EAnsiListError(QStringLiteral("Operation für sortierte Listen nicht zulässig"));
}

int TAnsiStrings::CompareBytes(const QByteArray& s1, const QByteArray& s2, bool caseSensitive, bool useLocale)
{
    if (!useLocale)
        return CompareRaw(s1, s2, caseSensitive);
    if (s1 == s2)
        return 0; // spares the conversions on the common exact hit

    // Sign brings the collator's result to -1, 0 or 1, the same range CompareRaw returns.
    return Sign(LocaleCollator(caseSensitive).compare(FromAnsi(s1), FromAnsi(s2)));
}

int TAnsiStrings::CompareStrings(const QByteArray& s1, const QByteArray& s2) const
{
    // The base class always compares without case; TAnsiStringList uses its FCaseSensitive
    // instead.
    return CompareBytes(s1, s2, false, UseLocale());
}

void TAnsiStrings::CopySettingsFrom(const TAnsiStrings& other)
{
    // Only settings are copied. Lines, objects, the update count, the sort flags of
    // TAnsiStringList and its notification handlers stay as they are.
    FDefaultEncoding = other.FDefaultEncoding;
    FEncoding = other.FEncoding;
    FLineBreak = other.FLineBreak;
    FDelimiter = other.FDelimiter;
    FQuoteChar = other.FQuoteChar;
    FNameValueSeparator = other.FNameValueSeparator;
    FOptions = other.FOptions;
}

void TAnsiStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate reports the start of an update.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TAnsiStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
    if (FUpdateCount <= 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

namespace {
// A line that would be added only to be refused by Put must not be added at
// all: a sorted list stays unchanged.
void RefuseIfSorted(const TAnsiStrings& strings)
{
    // Put on a sorted list throws. Without this check, the empty line already added would stay
    // behind.
    if (const auto* list = dynamic_cast<const TAnsiStringList*>(&strings); list && list->Sorted())
        throw EAnsiListError(QStringLiteral("Operation für sortierte Listen nicht zulässig"));
}

// Keeps an update bracket closed when an operation throws half way.
class UpdateBracket
{
public:
    explicit UpdateBracket(TAnsiStrings& list) : list_(list) { list_.BeginUpdate(); }
    ~UpdateBracket() { list_.EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    TAnsiStrings& list_;
};
} // namespace

QByteArray TAnsiStrings::Text() const
{
    const int n = Count();
    QByteArray text;
    for (int i = 0; i < n; ++i) {
        text += Get(i);
        // ["a", "b"] with "\r\n" gives "a\r\nb", or "a\r\nb\r\n" when TrailingLineBreak is set; an
        // empty list gives empty text.
        if (i < n - 1 || TrailingLineBreak())
            text += FLineBreak;
    }
    return text;
}

void TAnsiStrings::SetText(const char* buffer)
{
    SetText(QByteArray(buffer ? buffer : ""));
}

void TAnsiStrings::SetText(const QByteArray& value)
{
    const QByteArray source = value; // value may be a line of this very list
    const qsizetype n = ScanLength(source);
    // The bracket makes the whole reload report a single Changing/Changed pair, even when Add
    // throws.
    UpdateBracket bracket(*this);
    Clear();
    if (FLineBreak == "\r\n") {
        qsizetype start = 0;
        qsizetype p = 0;
        while (p < n) {
            const char c = source[p];
            // In CRLF mode CR, LF and CR+LF each end one line: "a\rb\nc\r\n" gives "a", "b", "c".
            // A final break adds no empty line, but "a\n\n" gives "a" and "".
            if (c == '\r' || c == '\n') {
                Add(source.mid(start, p - start));
                ++p;
                if (c == '\r' && p < n && source[p] == '\n')
                    ++p;
                start = p;
            } else {
                ++p;
            }
        }
        if (start < n)
            Add(source.mid(start, n - start));
        return;
    }
    if (FLineBreak.isEmpty()) {
        // No separator to split at: the whole text is one line.
        if (n > 0)
            Add(source.left(n));
        return;
    }
    // Any other separator must match in full: with "|", "a||b" gives "a", "", "b".
    qsizetype start = 0;
    while (start < n) {
        qsizetype hit = source.indexOf(FLineBreak, start);
        // A separator that runs past the scanned length (it would span the 0 byte) does not count,
        // and the rest becomes the last line.
        if (hit < 0 || hit + FLineBreak.size() > n) {
            Add(source.mid(start, n - start));
            break;
        }
        Add(source.mid(start, hit - start));
        start = hit + FLineBreak.size();
    }
}

QByteArray TAnsiStrings::DelimitedText() const
{
    const int n = Count();
    // A single empty line becomes two quote characters, so reading the text back gives one empty
    // line and not an empty list.
    if (n == 1 && Get(0).isEmpty())
        return FQuoteChar ? QByteArray(2, FQuoteChar) : QByteArray();
    QByteArray text;
    for (int i = 0; i < n; ++i) {
        const QByteArray s = Get(i);
        bool quote = false;
        if (FQuoteChar) {
            for (char c : s) {
                // A line is quoted when it holds the quote character, the delimiter or, unless
                // StrictDelimiter is set, a blank. Without a quote character nothing is quoted.
                if (c == FQuoteChar || c == FDelimiter || (!StrictDelimiter() && IsBlank(c))) {
                    quote = true;
                    break;
                }
            }
        }
        if (quote) {
            QByteArray doubled = s;
            // With quote '"' and delimiter ',', the line b"c is written as "b""c".
            doubled.replace(QByteArray(1, FQuoteChar), QByteArray(2, FQuoteChar));
            text += FQuoteChar + doubled + FQuoteChar;
        } else {
            text += s;
        }
        if (i < n - 1)
            text += FDelimiter;
    }
    return text;
}

void TAnsiStrings::SetDelimitedText(const QByteArray& value)
{
    const QByteArray source = value;
    const qsizetype n = ScanLength(source);
    const bool strict = StrictDelimiter();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        if (!strict) {
            while (p < n && IsBlank(source[p]))
                ++p;
        }
    };
    UpdateBracket bracket(*this);
    Clear();
    skipBlanks();
    while (p < n) {
        QByteArray token;
        // In a quoted token a doubled quote gives one quote; an unclosed quote takes the rest of
        // the text.
        if (FQuoteChar && source[p] == FQuoteChar) {
            ++p;
            while (p < n) {
                if (source[p] == FQuoteChar) {
                    if (p + 1 < n && source[p + 1] == FQuoteChar) {
                        token += FQuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                token += source[p++];
            }
        } else {
            const qsizetype start = p;
            // Unless StrictDelimiter is set, a blank also ends an unquoted token, so "a b" gives
            // "a" and "b" without any delimiter.
            while (p < n && source[p] != FDelimiter && (strict || static_cast<unsigned char>(source[p]) > 32))
                ++p;
            token = source.mid(start, p - start);
        }
        Add(token);
        skipBlanks();
        if (p < n && source[p] == FDelimiter) {
            // A delimiter at the very end adds an empty last line: "a," gives "a" and "". In
            // "a,,b" the empty token between the delimiters gives the middle empty line.
            if (p + 1 == n)
                Add(QByteArray());
            ++p;
            skipBlanks();
        }
    }
}

QByteArray TAnsiStrings::CommaText() const
{
    // Delimiter and quote character are swapped in for the one call and put back afterwards; the
    // const method writes them through const_cast.
    auto* self = const_cast<TAnsiStrings*>(this);
    const char delimiter = FDelimiter;
    const char quote = FQuoteChar;
    self->FDelimiter = ',';
    self->FQuoteChar = '"';
    const QByteArray text = DelimitedText();
    self->FDelimiter = delimiter;
    self->FQuoteChar = quote;
    return text;
}

void TAnsiStrings::SetCommaText(const QByteArray& value)
{
    const char delimiter = FDelimiter;
    const char quote = FQuoteChar;
    FDelimiter = ',';
    FQuoteChar = '"';
    // The old delimiter and quote character are restored even when the split throws.
    try {
        SetDelimitedText(value);
    } catch (...) {
        FDelimiter = delimiter;
        FQuoteChar = quote;
        throw;
    }
    FDelimiter = delimiter;
    FQuoteChar = quote;
}

void TAnsiStrings::Put(int index, const QByteArray& s)
{
    // The object is fetched first so that it survives the Delete and is inserted again with the
    // new text.
    TObject* object = GetObject(index);
    UpdateBracket bracket(*this);
    Delete(index);
    InsertObject(index, s, object);
}

TObject* TAnsiStrings::GetObject(int /*index*/) const
{
    // The base class stores no objects: every line reports nullptr and PutObject ignores what it
    // is given.
    return nullptr;
}

void TAnsiStrings::PutObject(int /*index*/, TObject* /*object*/) {}

QByteArray TAnsiStrings::Names(int index) const
{
    const QByteArray s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    // A line without a separator has an empty name here, while KeyNames returns the whole line.
    // "a=b=c" has name "a" and value "b=c".
    return p < 0 ? QByteArray() : s.left(p);
}

QByteArray TAnsiStrings::KeyNames(int index) const
{
    const QByteArray s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p < 0 ? s : s.left(p);
}

QByteArray TAnsiStrings::ValueFromIndex(int index) const
{
    if (index < 0)
        return QByteArray();
    const QByteArray s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p < 0 ? QByteArray() : s.mid(p + 1);
}

void TAnsiStrings::SetValueFromIndex(int index, const QByteArray& value)
{
    // An empty value removes the line instead of leaving "name=".
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0) {
        RefuseIfSorted(*this);
        // A new line starts empty, so Names gives "" and the line becomes "=value".
        index = Add(QByteArray());
    }
    Put(index, Names(index) + FNameValueSeparator + value);
}

QByteArray TAnsiStrings::Values(const QByteArray& name) const
{
    // The value starts after the separator of the line found, even where the
    // collation matched a name of another length (it skips control characters).
    const int i = IndexOfName(name);
    return i < 0 ? QByteArray() : ValueFromIndex(i);
}

void TAnsiStrings::SetValues(const QByteArray& name, const QByteArray& value)
{
    int i = IndexOfName(name);
    // As with SetValueFromIndex, an empty value removes the line.
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    if (i < 0) {
        RefuseIfSorted(*this);
        i = Add(QByteArray());
    }
    // The name passed here replaces the stored one, so a match found without regard to case takes
    // on the new spelling.
    Put(i, name + FNameValueSeparator + value);
}

int TAnsiStrings::Add(const QByteArray& s)
{
    const int index = Count();
    // The line is appended through the virtual Insert. TAnsiStringList overrides Add so that
    // sorted lists insert in order.
    Insert(index, s);
    return index;
}

int TAnsiStrings::Add(const QString& text)
{
    return Add(ToAnsi(text));
}

int TAnsiStrings::AddObject(const QByteArray& s, TObject* object)
{
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

TAnsiStrings& TAnsiStrings::AddPair(const QByteArray& name, const QByteArray& value)
{
    Add(name + FNameValueSeparator + value);
    return *this;
}

TAnsiStrings& TAnsiStrings::AddPair(const QByteArray& name, const QByteArray& value, TObject* object)
{
    AddObject(name + FNameValueSeparator + value, object);
    return *this;
}

void TAnsiStrings::AddStrings(const TAnsiStrings& strings)
{
    // Count first: adding a list to itself doubles it once.
    const int n = strings.Count();
    UpdateBracket bracket(*this);
    for (int i = 0; i < n; ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
}

void TAnsiStrings::AddStrings(const QStringList& strings)
{
    UpdateBracket bracket(*this);
    for (const QString& s : strings)
        Add(ToAnsi(s));
}

void TAnsiStrings::AddStrings(const QByteArrayList& strings)
{
    UpdateBracket bracket(*this);
    for (const QByteArray& s : strings)
        Add(s);
}

void TAnsiStrings::AddStrings(const QByteArrayList& strings, const QList<TObject*>& objects)
{
    // The sizes are compared before anything is added, so a mismatch leaves the list unchanged.
    if (strings.size() != objects.size())
        throw EAnsiArgumentError(QStringLiteral("Die Länge von String- und Objekt-Arrays muss gleich sein"));
    UpdateBracket bracket(*this);
    for (qsizetype i = 0; i < strings.size(); ++i)
        AddObject(strings[i], objects[i]);
}

void TAnsiStrings::Exchange(int index1, int index2)
{
    // Both lines and objects are read before anything is written, so the second Put does not see
    // the first one's result.
    const QByteArray s1 = Get(index1);
    const QByteArray s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    UpdateBracket bracket(*this);
    Put(index1, s2);
    PutObject(index1, o2);
    Put(index2, s1);
    PutObject(index2, o1);
}

int TAnsiStrings::IndexOf(const QByteArray& s) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        // The search is linear and returns the first match under CompareStrings.
        if (CompareStrings(Get(i), s) == 0)
            return i;
    }
    return -1;
}

int TAnsiStrings::IndexOfName(const QByteArray& name) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const QByteArray s = Get(i);
        const qsizetype p = s.indexOf(FNameValueSeparator);
        // Lines without a separator never match a name.
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

int TAnsiStrings::IndexOfObject(const TObject* object) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        // Objects match by pointer identity; nullptr finds the first line without an object.
        if (GetObject(i) == object)
            return i;
    }
    return -1;
}

void TAnsiStrings::InsertObject(int index, const QByteArray& s, TObject* object)
{
    UpdateBracket bracket(*this);
    Insert(index, s);
    PutObject(index, object);
}

void TAnsiStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    // Get checks curIndex, and newIndex is checked next, both before anything changes.
    const QByteArray s = Get(curIndex);
    if (newIndex < 0 || newIndex >= Count())
        ListIndexError(newIndex);
    TObject* object = GetObject(curIndex);
    UpdateBracket bracket(*this);
    // The object is detached first, so a Delete that frees owned objects does not free the one
    // being moved.
    PutObject(curIndex, nullptr);
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

bool TAnsiStrings::Equals(const TAnsiStrings& other) const
{
    const int n = Count();
    if (n != other.Count())
        return false;
    for (int i = 0; i < n; ++i) {
        // The comparison is byte for byte: case, settings and objects are ignored.
        if (Get(i) != other.Get(i))
            return false;
    }
    return true;
}

void TAnsiStrings::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        OpenError(fileName, file.errorString());
    LoadFromStream(file);
}

void TAnsiStrings::LoadFromFileIfExists(const QString& fileName)
{
    // A missing file leaves the list unchanged.
    if (QFileInfo::exists(fileName))
        LoadFromFile(fileName);
}

void TAnsiStrings::LoadFromStream(QIODevice& stream)
{
    UpdateBracket bracket(*this);
    // Without an encoding the bytes are taken as they are, and a byte order mark stays in the
    // first line.
    SetText(ReadRest(stream));
}

void TAnsiStrings::LoadFromFile(const QString& fileName, std::optional<TEncoding> encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        OpenError(fileName, file.errorString());
    LoadFromStream(file, encoding);
}

void TAnsiStrings::LoadFromStream(QIODevice& stream, std::optional<TEncoding> encoding)
{
    UpdateBracket bracket(*this);
    const QByteArray bytes = ReadRest(stream);
    qsizetype skip = 0;
    if (!encoding) {
        // Without a given encoding, the preamble decides and is skipped; without a preamble
        // FDefaultEncoding applies.
        encoding = EncodingFromPreamble(bytes);
        if (encoding)
            skip = EncodingPreamble(*encoding).size();
        else
            encoding = FDefaultEncoding;
    } else {
        const QByteArray preamble = EncodingPreamble(*encoding);
        // With a given encoding, a preamble is skipped only when it matches that encoding.
        if (!preamble.isEmpty() && bytes.startsWith(preamble))
            skip = preamble.size();
    }
    // FEncoding records the encoding the text was read with.
    FEncoding = encoding;
    SetText(ToAnsi(DecodeText(*encoding, QByteArrayView(bytes).sliced(skip))));
}

void TAnsiStrings::SaveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file, and commit replaces the target only after all bytes
    // are written; an exception before commit leaves the old file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        CreateError(fileName, file.errorString());
    SaveToStream(file);
    if (!file.commit())
        CreateError(fileName, file.errorString());
}

void TAnsiStrings::SaveToStream(QIODevice& stream) const
{
    WriteAll(stream, Text());
}

void TAnsiStrings::SaveToFile(const QString& fileName, std::optional<TEncoding> encoding) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        CreateError(fileName, file.errorString());
    SaveToStream(file, encoding);
    if (!file.commit())
        CreateError(fileName, file.errorString());
}

void TAnsiStrings::SaveToStream(QIODevice& stream, std::optional<TEncoding> encoding) const
{
    // Without an encoding FDefaultEncoding applies, not the FEncoding recorded on loading.
    const TEncoding e = encoding.value_or(FDefaultEncoding);
    QByteArray bytes;
    if (WriteBOM())
        bytes = EncodingPreamble(e);
    bytes += EncodeText(e, FromAnsi(Text()));
    WriteAll(stream, bytes);
}

QByteArrayList TAnsiStrings::ToStringArray() const
{
    QByteArrayList result;
    const int n = Count();
    result.reserve(n);
    for (int i = 0; i < n; ++i)
        result.append(Get(i));
    return result;
}

QList<TObject*> TAnsiStrings::ToObjectArray() const
{
    QList<TObject*> result;
    const int n = Count();
    result.reserve(n);
    for (int i = 0; i < n; ++i)
        result.append(GetObject(i));
    return result;
}

void TAnsiStrings::Assign(const TAnsiStrings& source)
{
    // Assigning a list to itself would clear it before copying, so it does nothing.
    if (&source == this)
        return;
    UpdateBracket bracket(*this);
    Clear();
    CopySettingsFrom(source);
    // Lines and objects are copied; the object pointers are shared with the source.
    AddStrings(source);
}

void TAnsiStrings::Assign(const QStringList& source)
{
    // The settings of this list are kept; only the lines are replaced.
    UpdateBracket bracket(*this);
    Clear();
    AddStrings(source);
}

void TAnsiStrings::AssignTo(QStringList& dest) const
{
    // dest is emptied first, and each line is converted with FromAnsi.
    dest.clear();
    const int n = Count();
    dest.reserve(n);
    for (int i = 0; i < n; ++i)
        dest.append(FromAnsi(Get(i)));
}

// ---------------------------------------------------------------- TAnsiStringList

TAnsiStringList::TAnsiStringList(bool ownsObjects) : FOwnsObject(ownsObjects) {}

TAnsiStringList::TAnsiStringList(char quoteChar, char delimiter)
{
    SetQuoteChar(quoteChar);
    SetDelimiter(delimiter);
}

TAnsiStringList::TAnsiStringList(char quoteChar, char delimiter, TAnsiStringsOptions options)
{
    SetQuoteChar(quoteChar);
    SetDelimiter(delimiter);
    SetOptions(options);
}

TAnsiStringList::TAnsiStringList(TDuplicates duplicates, bool sorted, bool caseSensitive)
    : FSorted(sorted), FDuplicates(duplicates), FCaseSensitive(caseSensitive)
{
}

TAnsiStringList::~TAnsiStringList()
{
    // No notification fires while the list goes away.
    FOnChange = nullptr;
    FOnChanging = nullptr;
    // Runs with the handlers cleared, so no notification fires during destruction.
    ReleaseAll();
}

void TAnsiStringList::ReleaseAll()
{
    // The owned objects are collected first and deleted only after FList is empty, so no object is
    // deleted while its line is still in the list.
    std::vector<TObject*> owned;
    if (FOwnsObject) {
        for (const TAnsiStringItem& item : FList)
            owned.push_back(item.FObject);
    }
    FList.clear();
    FList.shrink_to_fit();
    FCapacity = 0;
    FreeObjects(owned);
}

TAnsiStringList::TAnsiStringList(TAnsiStringList&& other) noexcept
{
    *this = std::move(other);
}

TAnsiStringList& TAnsiStringList::operator=(TAnsiStringList&& other) noexcept
{
    if (&other == this)
        return *this;
    ReleaseAll();
    CopySettingsFrom(other);
    // The other list's objects pass over with its lines. Notification handlers and the update
    // count are not moved.
    FList = std::move(other.FList);
    FCapacity = other.FCapacity;
    FSorted = other.FSorted;
    FDuplicates = other.FDuplicates;
    FCaseSensitive = other.FCaseSensitive;
    FOwnsObject = other.FOwnsObject;
    // The moved-from list is left empty, so it frees none of the objects now held here.
    other.FList.clear();
    other.FCapacity = 0;
    return *this;
}

void TAnsiStringList::FreeObjects(const std::vector<TObject*>& objects)
{
    // The one place where a list frees the objects it owns.
    for (TObject* object : objects)
        delete object;
}

void TAnsiStringList::RequireOwnership() const
{
    // The unique_ptr overloads hand over ownership, so they are accepted only by an owning list.
    if (!FOwnsObject)
        throw EAnsiArgumentError(QStringLiteral("Object handed to a list that does not own its objects"));
}

void TAnsiStringList::Changed()
{
    // Inside an update bracket single changes stay silent; SetUpdateState reports once at the end.
    if (Updating() || !FOnChange)
        return;
    FOnChange(this);
}

void TAnsiStringList::Changing()
{
    if (Updating() || !FOnChanging)
        return;
    FOnChanging(this);
}

void TAnsiStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TAnsiStringList::SetCapacity(int newCapacity)
{
    // The capacity can never drop below the number of lines.
    if (newCapacity < Count())
        throw EAnsiListError(QStringLiteral("Kapazität der Liste ist erschöpft (%1)").arg(newCapacity));
    FList.reserve(static_cast<size_t>(newCapacity));
    FCapacity = newCapacity;
}

void TAnsiStringList::Grow()
{
    // Growth from 0 runs 4, 8, 12, then by 16 up to 76, then by a quarter: 76 becomes 95.
    int delta = 4;
    if (FCapacity > 64)
        delta = FCapacity / 4;
    else if (FCapacity > 8)
        delta = 16;
    SetCapacity(FCapacity + delta);
}

void TAnsiStringList::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    // Sorting happens before FSorted is set, because CustomSort does nothing on a list already
    // marked sorted.
    if (value)
        Sort();
    FSorted = value;
}

void TAnsiStringList::SetCaseSensitive(bool value)
{
    if (FCaseSensitive == value)
        return;
    FCaseSensitive = value;
    // A new comparison may change the order, so the list is sorted again.
    if (FSorted) {
        FSorted = false;
        SetSorted(true);
    }
}

QByteArray TAnsiStringList::Get(int index) const
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    return FList[static_cast<size_t>(index)].FString;
}

void TAnsiStringList::Put(int index, const QByteArray& s)
{
    // A new string could break the order, so a sorted list refuses Put.
    if (FSorted)
        SortedListError();
    if (index < 0 || index >= Count())
        ListIndexError(index);
    Changing();
    FList[static_cast<size_t>(index)].FString = s;
    Changed();
}

TObject* TAnsiStringList::GetObject(int index) const
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    return FList[static_cast<size_t>(index)].FObject;
}

void TAnsiStringList::PutObject(int index, TObject* object)
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    Changing();
    FList[static_cast<size_t>(index)].FObject = object;
    Changed();
}

void TAnsiStringList::PutObject(int index, std::unique_ptr<TObject> object)
{
    RequireOwnership();
    PutObject(index, object.get());
    // Ownership passes only after PutObject succeeded; a bad index throws, and the unique_ptr then
    // still frees the object.
    object.release();
}

int TAnsiStringList::Add(const QByteArray& s)
{
    return AddObject(s, nullptr);
}

int TAnsiStringList::AddObject(const QByteArray& s, TObject* object)
{
    int index = Count();
    if (FSorted) {
        if (Find(s, index)) {
            // An ignored duplicate returns the existing line's index; the object passed is not
            // stored.
            if (FDuplicates == dupIgnore)
                return index;
            if (FDuplicates == dupError)
                throw EAnsiListError(QStringLiteral("In der String-Liste sind Duplikate nicht zulässig"));
        }
    }
    // On a sorted list, Find has set index to the insert position; otherwise the line is appended
    // at Count.
    InsertItem(index, s, object);
    return index;
}

int TAnsiStringList::AddObject(const QByteArray& s, std::unique_ptr<TObject> object)
{
    RequireOwnership();
    const int count = Count();
    const int index = AddObject(s, object.get());
    // Not added (an ignored duplicate): the unique_ptr frees it.
    if (Count() != count)
        object.release();
    return index;
}

void TAnsiStringList::InsertItem(int index, const QByteArray& s, TObject* object)
{
    Changing();
    if (Count() == FCapacity)
        Grow();
    // Grow above keeps FCapacity ahead of Count, so the reserve covers this insertion.
    FList.insert(FList.begin() + index, TAnsiStringItem{s, object});
    Changed();
}

void TAnsiStringList::Insert(int index, const QByteArray& s)
{
    InsertObject(index, s, nullptr);
}

void TAnsiStringList::InsertObject(int index, const QByteArray& s, TObject* object)
{
    if (FSorted)
        SortedListError();
    // index may equal Count, which appends the line.
    if (index < 0 || index > Count())
        ListIndexError(index);
    InsertItem(index, s, object);
}

void TAnsiStringList::InsertObject(int index, const QByteArray& s, std::unique_ptr<TObject> object)
{
    RequireOwnership();
    InsertObject(index, s, object.get());
    object.release();
}

void TAnsiStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    Changing();
    // The object is taken out before the erase and deleted after it, before Changed is reported.
    TObject* owned = FOwnsObject ? FList[static_cast<size_t>(index)].FObject : nullptr;
    FList.erase(FList.begin() + index);
    if (owned)
        FreeObjects({owned});
    Changed();
}

void TAnsiStringList::Clear()
{
    // Clearing an empty list sends no notifications.
    if (FList.empty())
        return;
    Changing();
    ReleaseAll();
    Changed();
}

void TAnsiStringList::ExchangeItems(int index1, int index2)
{
    // No checks here: Exchange and QuickSort pass only valid indices.
    std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
}

void TAnsiStringList::Exchange(int index1, int index2)
{
    if (index1 < 0 || index1 >= Count())
        ListIndexError(index1);
    if (index2 < 0 || index2 >= Count())
        ListIndexError(index2);
    Changing();
    ExchangeItems(index1, index2);
    Changed();
}

void TAnsiStringList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    // Check everything first: a refused move must not lose the line on the way.
    if (curIndex < 0 || curIndex >= Count())
        ListIndexError(curIndex);
    if (FSorted)
        SortedListError();
    if (newIndex < 0 || newIndex >= Count())
        ListIndexError(newIndex);
    Changing();
    TAnsiStringItem item = FList[static_cast<size_t>(curIndex)];
    FList.erase(FList.begin() + curIndex);
    FList.insert(FList.begin() + newIndex, item);
    Changed();
}

int TAnsiStringList::CompareStrings(const QByteArray& s1, const QByteArray& s2) const
{
    return CompareBytes(s1, s2, FCaseSensitive, UseLocale());
}

bool TAnsiStringList::Find(const QByteArray& s, int& index) const
{
    // Binary search over a list sorted by the same CompareStrings. On a miss, index is the insert
    // position: "bb" in [a, b, c] gives 2.
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FList[static_cast<size_t>(mid)].FString, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // For dupAccept the search keeps going left, so it ends on the first of equal lines:
            // "b" in [a, b, b, c] gives 1. Otherwise lo = mid ends the loop at the hit.
            if (c == 0) {
                found = true;
                if (FDuplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TAnsiStringList::IndexOf(const QByteArray& s) const
{
    if (!FSorted)
        return TAnsiStrings::IndexOf(s);
    int index = -1;
    return Find(s, index) ? index : -1;
}

void TAnsiStringList::Sort()
{
    CustomSort([](TAnsiStringList& list, int i, int j) {
        return list.CompareStrings(list.FList[static_cast<size_t>(i)].FString,
                                   list.FList[static_cast<size_t>(j)].FString);
    });
}

void TAnsiStringList::CustomSort(const TAnsiStringListSortCompare& compare)
{
    // A list marked sorted, or one with fewer than two lines, is left alone.
    if (FSorted || Count() < 2)
        return;
    Changing();
    QuickSort(0, Count() - 1, compare);
    Changed();
}

void TAnsiStringList::QuickSort(int l, int r, const TAnsiStringListSortCompare& compare)
{
    while (l < r) {
        if (r - l == 1) {
            if (compare(*this, l, r) > 0)
                ExchangeItems(l, r);
            break;
        }
        int i = l;
        int j = r;
        // The pivot is followed by its index, so it need not be copied out; when a swap moves it,
        // p follows it to its new place.
        int p = (l + r) / 2;
        do {
            while (compare(*this, i, p) < 0)
                ++i;
            while (compare(*this, j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    ExchangeItems(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Recursion goes into the smaller part while the loop continues with the larger, so the
        // depth stays logarithmic.
        if (j - l > r - i) {
            if (i < r)
                QuickSort(i, r, compare);
            r = j;
        } else {
            if (l < j)
                QuickSort(l, j, compare);
            l = i;
        }
    }
}

void TAnsiStringList::Assign(const TAnsiStrings& source)
{
    if (&source == this)
        return;
    // The sort flags are copied directly without sorting, so lines from a sorted source keep their
    // order as the base Assign adds them.
    if (const auto* list = dynamic_cast<const TAnsiStringList*>(&source)) {
        FCaseSensitive = list->FCaseSensitive;
        FDuplicates = list->FDuplicates;
        FSorted = list->FSorted;
    }
    TAnsiStrings::Assign(source);
}
