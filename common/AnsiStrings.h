#pragma once
// Ordered lists of byte strings. Logger answers, configuration listings and
// most side files are 8-bit text that must pass through unchanged, so the
// lines are QByteArray and the plain load and save paths never convert them.
//
// Objects: each line may carry a TObject pointer. By default the list only
// refers to it. With OwnsObjects set the list owns the objects of its lines:
// Delete, Clear and the destructor free them, exactly once; PutObject, Move,
// Exchange and sorting never free anything (an object replaced by PutObject
// goes back to the caller). An object handed over as a std::unique_ptr goes
// to the list for good (an owning list is required). Assign and AddStrings
// copy object pointers, so at most one of the two lists may own them.
//
// Lines may hold any byte, but splitting text into lines or tokens stops at
// a 0 byte.
//
// Lists are not copyable (they may own objects); use Assign. Moving transfers
// the lines, objects and settings, but not the notification callbacks.
#include "common/Encoding.h"
#include "common/Object.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QIODevice;

// Errors raised by the lists; the message is also in what() as UTF-8.
class EAnsiStringsError : public std::runtime_error
{
public:
    explicit EAnsiStringsError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    QString Message() const { return message_; }

private:
    QString message_;
};

// Bad index, forbidden operation on a sorted list, rejected duplicate, capacity.
class EAnsiListError : public EAnsiStringsError
{
public:
    using EAnsiStringsError::EAnsiStringsError;
};

// Mismatched argument arrays; an object handed to a list that cannot own it.
class EAnsiArgumentError : public EAnsiStringsError
{
public:
    using EAnsiStringsError::EAnsiStringsError;
};

// A file that cannot be opened or created, a stream that cannot be written.
class EAnsiFileError : public EAnsiStringsError
{
public:
    using EAnsiStringsError::EAnsiStringsError;
};

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

enum TAnsiStringsOption : unsigned char {
    soStrictDelimiter = 1,
    soWriteBOM = 2,
    soTrailingLineBreak = 4,
    soUseLocale = 8,
};
Q_DECLARE_FLAGS(TAnsiStringsOptions, TAnsiStringsOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnsiStringsOptions)

class TAnsiStrings;
class TAnsiStringList;

// Walks a list: MoveNext, then Current.
class TAnsiStringsEnumerator
{
public:
    explicit TAnsiStringsEnumerator(const TAnsiStrings& strings) : FStrings(&strings) {}
    bool MoveNext();
    QByteArray Current() const;
    QByteArray GetCurrent() const { return Current(); }

private:
    int FIndex = -1;
    const TAnsiStrings* FStrings;
};

class TAnsiStrings : public TObject
{
public:
    TAnsiStrings() = default;
    ~TAnsiStrings() override = default;
    TAnsiStrings(const TAnsiStrings&) = delete;
    TAnsiStrings& operator=(const TAnsiStrings&) = delete;

    // --- properties
    bool Updating() const { return FUpdateCount > 0; }
    virtual int Capacity() const { return Count(); }
    virtual void SetCapacity(int /*newCapacity*/) {}
    virtual int Count() const = 0;

    QByteArray CommaText() const;
    void SetCommaText(const QByteArray& value);
    QByteArray DelimitedText() const;
    void SetDelimitedText(const QByteArray& value);

    TEncoding DefaultEncoding() const { return FDefaultEncoding; }
    // None means the 8-bit code page.
    void SetDefaultEncoding(std::optional<TEncoding> encoding)
    {
        FDefaultEncoding = encoding.value_or(TEncoding::ANSI);
    }
    // The encoding found by the last encoding-aware load; none before.
    std::optional<TEncoding> Encoding() const { return FEncoding; }

    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char value) { FDelimiter = value; }
    // 0 means no quoting.
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char value) { FQuoteChar = value; }
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char value) { FNameValueSeparator = value; }
    QByteArray LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QByteArray& value) { FLineBreak = value; }

    TAnsiStringsOptions Options() const { return FOptions; }
    void SetOptions(TAnsiStringsOptions value) { FOptions = value; }
    bool StrictDelimiter() const { return FOptions.testFlag(soStrictDelimiter); }
    void SetStrictDelimiter(bool on) { FOptions.setFlag(soStrictDelimiter, on); }
    bool WriteBOM() const { return FOptions.testFlag(soWriteBOM); }
    void SetWriteBOM(bool on) { FOptions.setFlag(soWriteBOM, on); }
    bool TrailingLineBreak() const { return FOptions.testFlag(soTrailingLineBreak); }
    void SetTrailingLineBreak(bool on) { FOptions.setFlag(soTrailingLineBreak, on); }
    bool UseLocale() const { return FOptions.testFlag(soUseLocale); }
    void SetUseLocale(bool on) { FOptions.setFlag(soUseLocale, on); }

    virtual QByteArray Text() const;
    // Stops at a 0 byte.
    virtual void SetText(const QByteArray& value);
    void SetText(const char* buffer);
    // Text as its own zero-terminated buffer (QByteArray always is one).
    QByteArray GetText() const { return Text(); }

    // --- indexed properties
    virtual QByteArray Get(int index) const = 0;
    QByteArray Strings(int index) const { return Get(index); }
    QByteArray operator[](int index) const { return Get(index); }
    virtual void Put(int index, const QByteArray& s);
    virtual TObject* GetObject(int index) const;
    TObject* Objects(int index) const { return GetObject(index); }
    virtual void PutObject(int index, TObject* object);

    QByteArray Names(int index) const;
    QByteArray KeyNames(int index) const;
    QByteArray Values(const QByteArray& name) const;
    void SetValues(const QByteArray& name, const QByteArray& value);
    QByteArray ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QByteArray& value);

    // --- operations
    virtual int Add(const QByteArray& s);
    int Add(const char* s) { return Add(QByteArray(s)); }
    // Converted to the 8-bit code page first.
    virtual int Add(const QString& text);
    void Append(const QByteArray& s) { Add(s); }
    virtual int AddObject(const QByteArray& s, TObject* object);
    TAnsiStrings& AddPair(const QByteArray& name, const QByteArray& value);
    TAnsiStrings& AddPair(const QByteArray& name, const QByteArray& value, TObject* object);
    virtual void AddStrings(const TAnsiStrings& strings);
    virtual void AddStrings(const QStringList& strings);
    void AddStrings(const QByteArrayList& strings);
    void AddStrings(const QByteArrayList& strings, const QList<TObject*>& objects);
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int index1, int index2);
    virtual int IndexOf(const QByteArray& s) const;
    virtual int IndexOfName(const QByteArray& name) const;
    virtual int IndexOfObject(const TObject* object) const;
    virtual void Insert(int index, const QByteArray& s) = 0;
    virtual void InsertObject(int index, const QByteArray& s, TObject* object);
    virtual void Move(int curIndex, int newIndex);
    bool Equals(const TAnsiStrings& other) const;

    void BeginUpdate();
    void EndUpdate();

    // Plain paths: the bytes as they are, no byte-order mark, no conversion.
    virtual void LoadFromFile(const QString& fileName);
    virtual void LoadFromStream(QIODevice& stream);
    void LoadFromFileIfExists(const QString& fileName);
    virtual void SaveToFile(const QString& fileName) const;
    virtual void SaveToStream(QIODevice& stream) const;
    // Encoding-aware paths: none detects the encoding from a byte-order mark on
    // load (else DefaultEncoding) and means DefaultEncoding on save.
    virtual void LoadFromFile(const QString& fileName, std::optional<TEncoding> encoding);
    virtual void LoadFromStream(QIODevice& stream, std::optional<TEncoding> encoding);
    virtual void SaveToFile(const QString& fileName, std::optional<TEncoding> encoding) const;
    virtual void SaveToStream(QIODevice& stream, std::optional<TEncoding> encoding) const;

    QByteArrayList ToStringArray() const;
    QList<TObject*> ToObjectArray() const;
    TAnsiStringsEnumerator GetEnumerator() const { return TAnsiStringsEnumerator(*this); }

    virtual void Assign(const TAnsiStrings& source);
    virtual void Assign(const QStringList& source);
    virtual void AssignTo(QStringList& dest) const;

    // Range-for over the lines (by value).
    class const_iterator
    {
    public:
        const_iterator(const TAnsiStrings* list, int index) : list_(list), index_(index) {}
        QByteArray operator*() const { return list_->Get(index_); }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const TAnsiStrings* list_;
        int index_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, Count()); }

    // Negative, zero or positive; the base ignores case.
    virtual int CompareStrings(const QByteArray& s1, const QByteArray& s2) const;

protected:
    virtual void SetUpdateState(bool /*updating*/) {}
    [[noreturn]] static void ListIndexError(int index);
    [[noreturn]] static void SortedListError();
    void SetEncoding(std::optional<TEncoding> encoding) { FEncoding = encoding; }
    void CopySettingsFrom(const TAnsiStrings& other);
    // The compare rules shared by every list.
    static int CompareBytes(const QByteArray& s1, const QByteArray& s2, bool caseSensitive, bool useLocale);

private:
    std::optional<TEncoding> FEncoding;
    TEncoding FDefaultEncoding = TEncoding::ANSI;
    QByteArray FLineBreak = "\r\n";
    int FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
    char FNameValueSeparator = '=';
    TAnsiStringsOptions FOptions = soWriteBOM | soTrailingLineBreak | soUseLocale;
};

struct TAnsiStringItem
{
    QByteArray FString;
    TObject* FObject = nullptr;
};

using TAnsiNotifyEvent = std::function<void(TAnsiStringList* sender)>;
using TAnsiStringListSortCompare = std::function<int(TAnsiStringList& list, int index1, int index2)>;

class TAnsiStringList : public TAnsiStrings
{
public:
    TAnsiStringList() = default;
    explicit TAnsiStringList(bool ownsObjects);
    TAnsiStringList(char quoteChar, char delimiter);
    TAnsiStringList(char quoteChar, char delimiter, TAnsiStringsOptions options);
    TAnsiStringList(TDuplicates duplicates, bool sorted, bool caseSensitive);
    ~TAnsiStringList() override;
    TAnsiStringList(TAnsiStringList&& other) noexcept;
    TAnsiStringList& operator=(TAnsiStringList&& other) noexcept;

    // --- properties
    int Capacity() const override { return FCapacity; }
    void SetCapacity(int newCapacity) override;
    int Count() const override { return static_cast<int>(FList.size()); }
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    bool OwnsObjects() const { return FOwnsObject; }
    void SetOwnsObjects(bool value) { FOwnsObject = value; }
    const TAnsiNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TAnsiNotifyEvent handler) { FOnChange = std::move(handler); }
    const TAnsiNotifyEvent& OnChanging() const { return FOnChanging; }
    void SetOnChanging(TAnsiNotifyEvent handler) { FOnChanging = std::move(handler); }

    QByteArray Get(int index) const override;
    void Put(int index, const QByteArray& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    // Hands the object to this list (which must own its objects).
    void PutObject(int index, std::unique_ptr<TObject> object);

    // --- operations
    using TAnsiStrings::Add;
    int Add(const QByteArray& s) override;
    int AddObject(const QByteArray& s, TObject* object) override;
    // Hands the object to this list (which must own its objects); an object
    // that is not added (dupIgnore, dupError) is freed.
    int AddObject(const QByteArray& s, std::unique_ptr<TObject> object);
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const QByteArray& s) const override;
    void Insert(int index, const QByteArray& s) override;
    void InsertObject(int index, const QByteArray& s, TObject* object) override;
    void InsertObject(int index, const QByteArray& s, std::unique_ptr<TObject> object);
    void Move(int curIndex, int newIndex) override;
    // Binary search on a sorted list: true when found; index is the position
    // of the string (with dupAccept the first of equal ones) or where it belongs.
    bool Find(const QByteArray& s, int& index) const;
    void Sort();
    void CustomSort(const TAnsiStringListSortCompare& compare);

    using TAnsiStrings::Assign;
    void Assign(const TAnsiStrings& source) override;

    int CompareStrings(const QByteArray& s1, const QByteArray& s2) const override;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();
    void InsertItem(int index, const QByteArray& s, TObject* object);

private:
    void Grow();
    void ExchangeItems(int index1, int index2);
    void QuickSort(int l, int r, const TAnsiStringListSortCompare& compare);
    void RequireOwnership() const;
    void FreeObjects(const std::vector<TObject*>& objects);
    void ReleaseAll();

    std::vector<TAnsiStringItem> FList;
    int FCapacity = 0;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    TAnsiNotifyEvent FOnChange;
    TAnsiNotifyEvent FOnChanging;
    bool FOwnsObject = false;
};
