/*
 * Exercises TAnsiStringList, a list of byte strings, through table-driven cases. The cases cover
 * name=value lookup and writing, splitting and joining of text and delimited text, sorted
 * insertion under the duplicate rules, exact error messages, object ownership, change
 * notifications, capacity growth, assignment, and loading and saving with encodings. Most cases
 * build a fresh list through Fill, apply one operation, and compare the whole result through
 * Lines. On failure they print the input so the failing row can be identified. The one test that
 * changes the default QLocale restores it before any assertion or skip.
 */
#include "common/AnsiStrings.h"

#include "support/TempDir.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Returns the contents as a QByteArrayList, so a whole list is checked with one EXPECT_EQ and a
// mismatch prints every line.
QByteArrayList Lines(const TAnsiStrings& list)
{
    return list.ToStringArray();
}

// Clearing first makes the list hold exactly the given lines. AddStrings adds them in one call,
// which the notification test relies on to count a single change pair.
void Fill(TAnsiStrings& list, const QByteArrayList& lines)
{
    list.Clear();
    list.AddStrings(lines);
}

// Counts its own destruction, so a test sees exactly when a list frees it.
class CountedObject : public TObject
{
public:
    // Keeps a reference to the caller's counter, so the counter must outlive every object that
    // points at it.
    explicit CountedObject(int& destroyed) : destroyed_(destroyed) {}
    ~CountedObject() override { ++destroyed_; }

private:
    int& destroyed_;
};

} // namespace

// Name matching ignores case by default. A line without the separator is no pair. The value is
// everything after the first separator. The first matching line wins, even when its value is
// empty.
TEST(AnsiStringList, NameValueReading)
{
    struct Case
    {
        QByteArrayList lines;
        std::function<QByteArray(const TAnsiStringList&)> read;
        QByteArray expected;
    };
    // KeyNames gives the whole line when there is no separator, where Names gives an empty name. A
    // negative index reads as an empty value instead of failing.
    const std::vector<Case> cases = {
        {{"KEY=5"}, [](auto& l) { return l.Values("Key"); }, "5"},
        {{"Key5"}, [](auto& l) { return l.Values("Key"); }, ""},
        {{"x=1", "Key"}, [](auto& l) { return l.Values("Key"); }, ""},
        {{"a=b=c"}, [](auto& l) { return l.Values("a"); }, "b=c"},
        {{"a=b=c"}, [](auto& l) { return l.ValueFromIndex(0); }, "b=c"},
        {{"a=b=c"}, [](auto& l) { return l.Names(0); }, "a"},
        {{"abc"}, [](auto& l) { return l.Names(0); }, ""},
        {{"abc"}, [](auto& l) { return l.KeyNames(0); }, "abc"},
        {{"abc"}, [](auto& l) { return l.ValueFromIndex(0); }, ""},
        {{"abc"}, [](auto& l) { return l.ValueFromIndex(-1); }, ""},
        {{"=v"}, [](auto& l) { return l.Values(""); }, "v"},
        {{"a=", "a=2"}, [](auto& l) { return l.Values("a"); }, ""},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        Fill(list, c.lines);
        // The input lines are joined with '|' so the failing case shows in one line of output.
        EXPECT_EQ(c.read(list), c.expected) << c.lines.join('|').constData();
    }
}

// After SetNameValueSeparator(':'), "a=1" no longer has a name. SetCaseSensitive(true) then makes
// "port" miss "Port", while the exact spelling is still found at index 1.
TEST(AnsiStringList, NameValueWithOtherSeparatorAndCase)
{
    TAnsiStringList list;
    list.SetNameValueSeparator(':');
    Fill(list, {"a=1", "Port:COM1"});
    EXPECT_EQ(list.Values("port"), "COM1");
    EXPECT_EQ(list.IndexOfName("a"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.Values("port"), "");
    EXPECT_EQ(list.IndexOfName("Port"), 1);
}

TEST(AnsiStringList, ValueOfANameMatchedByCollationStartsAfterTheSeparator)
{
    // The collation ignores control characters, so "Key\x01" names the line
    // although it is longer than "Key".
    const QLocale saved;
    // The German collation is made the default because it ignores the control byte, which makes
    // the longer stored name equal to the shorter lookup name.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TAnsiStringList list;
    // The equality is measured before filling, so the skip below depends only on how the collation
    // treats these two names.
    const bool same = list.CompareStrings("Key\x01", "KEY") == 0;
    Fill(list, {"Key\x01=5"});
    const QByteArray value = list.Values("KEY");
    // Restoring before the skip and the assertions keeps a failure or skip from leaving the German
    // locale set for later tests.
    QLocale::setDefault(saved);
    if (!same)
        GTEST_SKIP() << "this collation tells the names apart";
    // The value must be cut after the separator in the stored line, not at the length of the
    // looked-up name. "Key\x01" has 4 bytes and "KEY" has 3, so cutting at 3+1 would give "=5"
    // instead of "5".
    EXPECT_EQ(value, "5");
}

// An empty value deletes the pair, or does nothing when the name is absent. An unknown name is
// appended. A match found regardless of case is rewritten with the caller's spelling, as in "b=2"
// becoming "B=3".
TEST(AnsiStringList, NameValueWriting)
{
    struct Case
    {
        QByteArrayList lines;
        std::function<void(TAnsiStringList&)> write;
        QByteArrayList expected;
    };
    // SetValueFromIndex(-1, v) appends a pair with an empty name, while an empty value at -1
    // changes nothing. On "abc" the name is empty, so the line becomes "=v". AddPair returns the
    // list so calls chain.
    const std::vector<Case> cases = {
        {{"A=1", "B=2"}, [](auto& l) { l.SetValues("A", ""); }, {"B=2"}},
        {{"B=2"}, [](auto& l) { l.SetValues("A", ""); }, {"B=2"}},
        {{"B=2"}, [](auto& l) { l.SetValues("A", "2"); }, {"B=2", "A=2"}},
        {{"a=1", "b=2"}, [](auto& l) { l.SetValues("B", "3"); }, {"a=1", "B=3"}},
        {{"x=1"}, [](auto& l) { l.SetValueFromIndex(0, "9"); }, {"x=9"}},
        {{"x=1"}, [](auto& l) { l.SetValueFromIndex(0, ""); }, {}},
        {{"x=1"}, [](auto& l) { l.SetValueFromIndex(-1, ""); }, {"x=1"}},
        {{"x=1"}, [](auto& l) { l.SetValueFromIndex(-1, "v"); }, {"x=1", "=v"}},
        {{"abc"}, [](auto& l) { l.SetValueFromIndex(0, "v"); }, {"=v"}},
        {{}, [](auto& l) { l.AddPair("k", "v").AddPair("l", "w"); }, {"k=v", "l=w"}},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        Fill(list, c.lines);
        c.write(list);
        EXPECT_EQ(Lines(list), c.expected) << c.lines.join('|').constData();
    }
}

// With the default "\r\n" break, a lone CR, a lone LF, or CR LF each end a line. "\n\r" counts as
// two ends, which yields an empty line. A final line end adds no empty line, and a NUL byte ends
// the text.
TEST(AnsiStringList, TextSplitsAtEveryLineEnd)
{
    struct Case
    {
        QByteArray text;
        QByteArray lineBreak;
        QByteArrayList lines;
    };
    // With any other break string, only that exact string splits. In "a--b-" the single trailing
    // '-' stays part of "b-", and a plain LF is kept as data.
    const std::vector<Case> cases = {
        {"a\nb\rc\r\n", "\r\n", {"a", "b", "c"}},
        {"a\r\rb", "\r\n", {"a", "", "b"}},
        {"a\n\rb", "\r\n", {"a", "", "b"}},
        {"a\r\n\r\nb", "\r\n", {"a", "", "b"}},
        {"", "\r\n", {}},
        {"\r\n", "\r\n", {""}},
        {"abc", "\r\n", {"abc"}},
        {QByteArray("a\nb\0c\nd", 7), "\r\n", {"a", "b"}},
        {"a|b|", "|", {"a", "b"}},
        {"a||b", "|", {"a", "", "b"}},
        {"a\nb", "|", {"a\nb"}},
        {"a--b-", "--", {"a", "b-"}},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        list.SetLineBreak(c.lineBreak);
        list.SetText(c.text);
        // Percent encoding makes the control bytes of the input readable in the failure message.
        EXPECT_EQ(Lines(list), c.lines) << c.text.toPercentEncoding().constData();
    }
}

// With a trailing break, every line is followed by the break. Without it, breaks appear only
// between lines. That is why one empty line gives "\r\n" in the first mode and "" in the second.
TEST(AnsiStringList, TextJoinsWithTheLineBreak)
{
    struct Case
    {
        QByteArrayList lines;
        bool trailing;
        QByteArray lineBreak;
        QByteArray text;
    };
    const std::vector<Case> cases = {
        {{"a", "b"}, true, "\r\n", "a\r\nb\r\n"},
        {{"a", "b"}, false, "\r\n", "a\r\nb"},
        {{}, true, "\r\n", ""},
        {{""}, true, "\r\n", "\r\n"},
        {{""}, false, "\r\n", ""},
        {{"a", "b"}, true, "\n", "a\nb\n"},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        list.SetLineBreak(c.lineBreak);
        list.SetTrailingLineBreak(c.trailing);
        Fill(list, c.lines);
        EXPECT_EQ(list.Text(), c.text) << c.lines.join('|').constData();
    }
}

// Non-strict mode quotes items containing spaces or tabs. Strict mode quotes only items holding
// the delimiter or the quote, and an embedded quote is doubled.
TEST(AnsiStringList, DelimitedTextWriting)
{
    struct Case
    {
        QByteArrayList lines;
        bool strict;
        char quote;
        char delimiter;
        QByteArray text;
    };
    // Only a list made of one empty line writes the empty quoted pair. Empty lines among others
    // write nothing between delimiters. A quote character of '\0' turns quoting off altogether.
    const std::vector<Case> cases = {
        {{"a b", "c"}, false, '"', ',', "\"a b\",c"},
        {{"a b", "c"}, true, '"', ',', "a b,c"},
        {{"a,b", "c"}, true, '"', ',', "\"a,b\",c"},
        {{"a\"b"}, true, '"', ',', "\"a\"\"b\""},
        {{"a\tb"}, false, '"', ',', "\"a\tb\""},
        {{""}, false, '"', ',', "\"\""},
        {{""}, false, '\0', ',', ""},
        {{"a", "", "b"}, false, '"', ',', "a,,b"},
        {{}, false, '"', ',', ""},
        {{"a b", "c;d"}, false, '\'', ';', "'a b';'c;d'"},
        {{"a b", "c"}, false, '\0', ',', "a b,c"},
    };
    for (const Case& c : cases) {
        TAnsiStringList list(c.quote, c.delimiter);
        list.SetStrictDelimiter(c.strict);
        Fill(list, c.lines);
        EXPECT_EQ(list.DelimitedText(), c.text) << c.lines.join('|').constData();
    }
}

// Non-strict reading also splits at spaces and drops spaces around items. Strict reading splits
// only at the delimiter and keeps the spaces. A trailing delimiter adds an empty item, but "a, "
// yields only "a".
TEST(AnsiStringList, DelimitedTextReading)
{
    struct Case
    {
        QByteArray text;
        bool strict;
        QByteArrayList lines;
    };
    // Inside quotes a doubled quote reads as one. An unclosed quote takes the rest of the text,
    // text right after a closing quote starts a new item, and a NUL byte ends the input. Bytes
    // above 127 are not taken as spaces.
    const std::vector<Case> cases = {
        {"a b,c", false, {"a", "b", "c"}},
        {"a b,c", true, {"a b", "c"}},
        {"a,", false, {"a", ""}},
        {"a,", true, {"a", ""}},
        {"a, ", false, {"a"}},
        {",", false, {"", ""}},
        {"\"x\"\"y\",z", false, {"x\"y", "z"}},
        {"\"a, b\" , c", false, {"a, b", "c"}},
        {"\"open, end", false, {"open, end"}},
        {"  a ,  b  ", false, {"a", "b"}},
        {" a , b ", true, {" a ", " b "}},
        {"\"ab\"cd,e", false, {"ab", "cd", "e"}},
        {QByteArray("a,b\0,c", 6), false, {"a", "b"}},
        {"", false, {}},
        {"\xE4\xF6 \xFC", false, {"\xE4\xF6", "\xFC"}},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        list.SetStrictDelimiter(c.strict);
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text.constData() << (c.strict ? " strict" : "");
    }
}

// SetCommaText and CommaText always use ',' and '"' and leave the list's own delimiter and quote
// unchanged. The single quotes in 'd' are therefore data, and DelimitedText with quote '\''
// doubles them into '''d'''.
TEST(AnsiStringList, CommaTextUsesCommaAndDoubleQuoteWhateverTheListSettings)
{
    TAnsiStringList list('\'', ';');
    list.SetCommaText("\"b c\",'d'");
    EXPECT_EQ(Lines(list), (QByteArrayList{"b c", "'d'"}));
    EXPECT_EQ(list.CommaText(), "\"b c\",'d'");
    EXPECT_EQ(list.Delimiter(), ';');
    EXPECT_EQ(list.QuoteChar(), '\'');
    EXPECT_EQ(list.DelimitedText(), "'b c';'''d'''");
}

// Add on a sorted list returns the index of the new line. Under dupIgnore it returns the index of
// the existing equal line and adds nothing. Under dupAccept the new line goes before its equals,
// so "c" lands at 2 ahead of the old "c".
TEST(AnsiStringList, SortedListAddsDuplicatesAsTold)
{
    struct Case
    {
        TDuplicates duplicates;
        bool caseSensitive;
        QByteArray added;
        int index;
        QByteArrayList lines;
    };
    const std::vector<Case> cases = {
        {dupIgnore, false, "B", 1, {"a", "b", "c"}},        {dupIgnore, true, "b", 1, {"a", "b", "c"}},
        {dupAccept, false, "B", 1, {"a", "B", "b", "c"}},   {dupAccept, false, "c", 2, {"a", "b", "c", "c"}},
        {dupIgnore, false, "bb", 2, {"a", "b", "bb", "c"}}, {dupIgnore, false, "0", 0, {"0", "a", "b", "c"}},
        {dupIgnore, false, "z", 3, {"a", "b", "c", "z"}},
    };
    // Each case runs twice, once with byte comparison and once with locale collation, because the
    // expected order of unrelated letters must not depend on the comparison.
    for (bool useLocale : {false, true}) {
        for (const Case& c : cases) {
            TAnsiStringList list(c.duplicates, false, c.caseSensitive);
            list.SetUseLocale(useLocale);
            Fill(list, {"c", "a", "b"});
            list.SetSorted(true);
            EXPECT_EQ(list.Add(c.added), c.index) << c.added.constData() << " locale " << useLocale;
            if (c.caseSensitive && useLocale)
                continue; // where "b" sorts against "B" belongs to the locale
            EXPECT_EQ(Lines(list), c.lines) << c.added.constData() << " locale " << useLocale;
        }
    }
}

// The second constructor argument makes the list sorted from the start, and the third leaves case
// ignored. The adds give a, four spellings of m at indexes 1 to 4, then z.
TEST(AnsiStringList, DupAcceptFindsTheFirstOfEqualStrings)
{
    TAnsiStringList list(dupAccept, true, false);
    list.SetUseLocale(false);
    for (const char* s : {"m", "M", "a", "m", "z", "M"})
        list.Add(s);
    int index = -1;
    // Find reports the first string of the equal run (index 1), even though equal strings were
    // added at different times.
    ASSERT_TRUE(list.Find("m", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.IndexOf("M"), 1);
    // A failed Find still sets index to where the string would be inserted: after the m run and
    // before z, at 5.
    EXPECT_FALSE(list.Find("n", index));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(list.IndexOf("n"), -1);
}

// Without the locale, comparison is by unsigned byte, and ignoring case folds only ASCII letters,
// to upper case. "_" (0x5F) is thus above "A" (0x41) but below "a" (0x61). 0xE4 and 0xC4 are not
// folded, and 0xFF is above "z".
TEST(AnsiStringList, ByteComparisonFoldsOnlyAsciiLetters)
{
    struct Case
    {
        QByteArray a;
        QByteArray b;
        bool caseSensitive;
        int sign;
    };
    const std::vector<Case> cases = {
        {"a", "A", false, 0},       {"a", "A", true, 1},    {"a", "B", false, -1},
        {"ab", "abc", false, -1},   {"_", "a", false, 1},   {"_", "a", true, -1},
        {"\xE4", "\xC4", false, 1}, {"\xFF", "z", true, 1}, {"", "", true, 0},
    };
    for (const Case& c : cases) {
        TAnsiStringList list(dupIgnore, false, c.caseSensitive);
        list.SetUseLocale(false);
        const int r = list.CompareStrings(c.a, c.b);
        // Only the sign of the result is specified, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.toHex().constData() << " " << c.b.toHex().constData();
    }
}

TEST(AnsiStringList, SortOrdersLikeAStableReference)
{
    // The fixed seed makes the generated input the same on every run.
    QRandomGenerator random(20261212);
    for (int size : {0, 1, 2, 3, 7, 64, 1000}) {
        QByteArrayList lines;
        for (int i = 0; i < size; ++i)
            lines.append(QByteArray::number(random.bounded(100000)) + "#" + QByteArray::number(i));
        TAnsiStringList list(dupIgnore, false, true);
        list.SetUseLocale(false);
        Fill(list, lines);
        list.SetSorted(true);
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(Lines(list), lines) << size;
        // IndexOf on the sorted list must find every line at the position holding that exact line.
        for (const QByteArray& s : lines)
            ASSERT_EQ(list.Get(list.IndexOf(s)), s);
    }
}

// A case-sensitive byte sort puts upper-case letters before lower-case ones. Turning case
// sensitivity off re-sorts a sorted list, leaving "a" first and "C" last.
TEST(AnsiStringList, SortingFollowsCaseSensitivity)
{
    TAnsiStringList list;
    list.SetUseLocale(false);
    Fill(list, {"b", "B", "a", "C"});
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (QByteArrayList{"B", "C", "a", "b"}));
    list.SetCaseSensitive(false);
    EXPECT_EQ(list.Get(0), "a");
    EXPECT_EQ(list.Get(3), "C");
    list.CustomSort([](TAnsiStringList&, int i, int j) { return j - i; }); // flagged sorted: nothing
    EXPECT_EQ(list.Get(0), "a");
    list.SetSorted(false);
    // Once the list is no longer flagged sorted, CustomSort applies the comparator, so negating
    // CompareStrings gives reverse order.
    list.CustomSort([](TAnsiStringList& l, int i, int j) { return -l.CompareStrings(l[i], l[j]); });
    EXPECT_EQ(list.Get(0), "C");
    EXPECT_EQ(list.Get(3), "a");
}

// Each failing operation must throw EAnsiListError with exactly this message and leave the lines
// "a" and "b" untouched. Index messages carry the offending index.
TEST(AnsiStringList, ListErrorsLeaveTheListUnchanged)
{
    const QString index = QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)");
    const QString sorted = QStringLiteral("Operation für sortierte Listen nicht zulässig");
    struct Case
    {
        const char* what;
        bool sortedList;
        std::function<void(TAnsiStringList&)> op;
        QString message;
    };
    // Exchange checks its first index before its second, so (9, 8) reports 9.
    // SetValueFromIndex(-1) on a sorted list fails because it would append. SetCapacity below
    // Count fails.
    const std::vector<Case> cases = {
        {"Get past end", false, [](auto& l) { l.Get(2); }, index.arg(2)},
        {"Get negative", false, [](auto& l) { l[-1]; }, index.arg(-1)},
        {"Put bad index", false, [](auto& l) { l.Put(5, "x"); }, index.arg(5)},
        {"Put sorted", true, [](auto& l) { l.Put(0, "x"); }, sorted},
        {"Objects bad index", false, [](auto& l) { l.Objects(2); }, index.arg(2)},
        {"PutObject bad index", false, [](auto& l) { l.PutObject(-3, nullptr); }, index.arg(-3)},
        {"Insert sorted", true, [](auto& l) { l.Insert(0, "x"); }, sorted},
        {"Insert past end", false, [](auto& l) { l.Insert(3, "x"); }, index.arg(3)},
        {"Insert negative", false, [](auto& l) { l.InsertObject(-1, "x", nullptr); }, index.arg(-1)},
        {"Delete past end", false, [](auto& l) { l.Delete(2); }, index.arg(2)},
        {"Exchange second", false, [](auto& l) { l.Exchange(0, 7); }, index.arg(7)},
        {"Exchange first", false, [](auto& l) { l.Exchange(9, 8); }, index.arg(9)},
        {"Move from bad", false, [](auto& l) { l.Move(4, 0); }, index.arg(4)},
        {"Move to bad", false, [](auto& l) { l.Move(0, 2); }, index.arg(2)},
        {"Move sorted", true, [](auto& l) { l.Move(0, 1); }, sorted},
        {"Values on sorted", true, [](auto& l) { l.SetValues("new", "1"); }, sorted},
        {"ValueFromIndex on sorted", true, [](auto& l) { l.SetValueFromIndex(-1, "1"); }, sorted},
        {"Names bad index", false, [](auto& l) { l.Names(2); }, index.arg(2)},
        {"Capacity", false, [](auto& l) { l.SetCapacity(1); },
         QStringLiteral("Kapazität der Liste ist erschöpft (1)")},
        {"Duplicate", true,
         [](auto& l) {
             // dupError with case ignored makes "A" collide with the existing "a".
             l.SetDuplicates(dupError);
             l.Add("A");
         },
         QStringLiteral("In der String-Liste sind Duplikate nicht zulässig")},
    };
    // Every case starts from a fresh two-line list, which is sorted only where the case asks for
    // it.
    for (const Case& c : cases) {
        TAnsiStringList list;
        Fill(list, {"a", "b"});
        list.SetSorted(c.sortedList);
        try {
            c.op(list);
            // Reaching this line means the operation returned normally, which counts as a failure.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EAnsiListError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // The content check runs whether or not the throw happened, so a change made before
        // throwing is caught.
        EXPECT_EQ(Lines(list), (QByteArrayList{"a", "b"})) << c.what;
    }
}

// String and object arrays of different lengths throw EAnsiArgumentError and add nothing. Arrays
// of equal length pair each string with its object.
TEST(AnsiStringList, ArraysOfDifferentLengthAreAnArgumentError)
{
    TAnsiStringList list;
    TObject object;
    try {
        list.AddStrings(QByteArrayList{"a", "b"}, QList<TObject*>{&object});
        ADD_FAILURE() << "no error";
    } catch (const EAnsiArgumentError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Länge von String- und Objekt-Arrays muss gleich sein"));
    }
    EXPECT_EQ(list.Count(), 0);
    list.AddStrings(QByteArrayList{"a"}, QList<TObject*>{&object});
    EXPECT_EQ(list.Objects(0), &object);
    EXPECT_EQ(list.IndexOfObject(&object), 0);
}

TEST(AnsiStringList, OwnedObjectsAreFreedByDeleteClearAndDestructorOnly)
{
    int destroyed = 0;
    {
        // Passing true makes the list own its objects, so it frees them when they leave it.
        TAnsiStringList list(true);
        auto* a = new CountedObject(destroyed);
        auto* b = new CountedObject(destroyed);
        list.AddObject("a", a);
        list.AddObject("b", b);
        // The unique_ptr overload transfers ownership to the list.
        list.AddObject("c", std::make_unique<CountedObject>(destroyed));
        list.AddObject("d", std::make_unique<CountedObject>(destroyed));

        list.Move(0, 2); // b c a d
        // Swaps the first and last entries, giving d c a b. Each object moves with its line, and
        // nothing is freed.
        list.Exchange(0, 3);
        list.Move(3, 0); // b d c a
        EXPECT_EQ(list.Text(), "b\r\nd\r\nc\r\na\r\n");
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(list.Objects(3), a);

        // Deleting a line frees its owned object, here b.
        list.Delete(0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(list.IndexOfObject(b), -1);

        // Clearing the slot detaches a without freeing it, so the later Delete frees nothing.
        list.PutObject(2, nullptr); // the caller takes a back
        std::unique_ptr<CountedObject> taken(a);
        list.Delete(2);
        EXPECT_EQ(destroyed, 1);

        // Clear frees the two remaining objects, c and d, and drops the capacity to zero.
        list.Clear();
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(list.Capacity(), 0);
        list.AddObject("e", std::make_unique<CountedObject>(destroyed));
    }
    // The count is 5 because b, c and d were freed before this block ended.
    EXPECT_EQ(destroyed, 5); // e with the list, a with its unique_ptr
}

// A non-owning list frees nothing on Delete, Clear or destruction, even when it holds the same
// object twice.
TEST(AnsiStringList, ListWithoutOwnershipFreesNothing)
{
    int destroyed = 0;
    CountedObject a(destroyed);
    {
        TAnsiStringList list;
        list.AddObject("a", &a);
        list.AddObject("b", &a);
        list.Delete(0);
        list.Clear();
        list.AddObject("c", &a);
        // A unique_ptr offered to a non-owning list is refused with EAnsiArgumentError, and the
        // object dies with its unique_ptr.
        EXPECT_THROW(list.AddObject("d", std::make_unique<CountedObject>(destroyed)), EAnsiArgumentError);
        EXPECT_EQ(destroyed, 1); // the refused object went with its unique_ptr
        EXPECT_EQ(list.Count(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

// In a sorted owning list, an object whose string is not added is destroyed exactly once. This
// holds when dupIgnore returns the existing index 0 and when dupError throws.
TEST(AnsiStringList, OwnedObjectThatIsNotAddedIsFreedOnce)
{
    int destroyed = 0;
    TAnsiStringList list(true);
    list.SetSorted(true);
    list.AddObject("a", std::make_unique<CountedObject>(destroyed));
    EXPECT_EQ(list.AddObject("A", std::make_unique<CountedObject>(destroyed)), 0);
    EXPECT_EQ(destroyed, 1);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.AddObject("A", std::make_unique<CountedObject>(destroyed)), EAnsiListError);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list.Count(), 1);
}

// A TAnsiStringList is itself a TObject, so it can be held as an owned object. Deleting it frees
// the inner list, and the inner list frees its own objects.
TEST(AnsiStringList, ListsOfListsAndMovedLists)
{
    int destroyed = 0;
    TAnsiStringList outer(true);
    auto inner = std::make_unique<TAnsiStringList>(true);
    inner->AddObject("x", std::make_unique<CountedObject>(destroyed));
    outer.AddObject("inner", std::move(inner));

    // Move construction leaves the source empty, and ownership travels with the moved contents.
    TAnsiStringList moved(std::move(outer));
    EXPECT_EQ(outer.Count(), 0);
    ASSERT_EQ(moved.Count(), 1);
    auto* list = dynamic_cast<TAnsiStringList*>(moved.Objects(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Get(0), "x");
    moved.Delete(0);
    EXPECT_EQ(destroyed, 1);
}

// Each mutating call, including bulk ones such as SetText, AddStrings and Sort, fires OnChanging
// then OnChange exactly once. Nested updates fire a single pair at the outermost EndUpdate. Clear
// on an empty list and reading fire nothing.
TEST(AnsiStringList, NotificationsFireOncePerChangeOutsideUpdates)
{
    struct Case
    {
        const char* what;
        std::function<void(TAnsiStringList&)> op;
        int pairs;
    };
    const std::vector<Case> cases = {
        {"Add", [](auto& l) { l.Add("x"); }, 1},
        {"Put", [](auto& l) { l.Put(0, "x"); }, 1},
        {"PutObject", [](auto& l) { l.PutObject(0, nullptr); }, 1},
        {"Delete", [](auto& l) { l.Delete(0); }, 1},
        {"Exchange", [](auto& l) { l.Exchange(0, 1); }, 1},
        {"Move", [](auto& l) { l.Move(0, 1); }, 1},
        {"Clear", [](auto& l) { l.Clear(); }, 1},
        {"Clear empty",
         [](auto& l) {
             l.BeginUpdate();
             l.Clear();
             l.EndUpdate();
             l.Clear();
         },
         1},
        {"Text", [](auto& l) { l.SetText("1\r\n2\r\n3"); }, 1},
        {"CommaText", [](auto& l) { l.SetCommaText("1,2,3"); }, 1},
        {"Sort", [](auto& l) { l.Sort(); }, 1},
        {"Nested updates",
         [](auto& l) {
             l.BeginUpdate();
             l.BeginUpdate();
             l.Add("x");
             l.EndUpdate();
             l.Add("y");
             l.EndUpdate();
         },
         1},
        {"AddStrings",
         [](auto& l) {
             l.AddStrings(QByteArrayList{"x", "y"});
         },
         1},
        {"Two adds",
         [](auto& l) {
             l.Add("x");
             l.Add("y");
         },
         2},
        {"Reading", [](auto& l) { (void)(l.Text() + l.Values("b") + l[0]); }, 0},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        Fill(list, {"b", "a"});
        QByteArrayList events;
        bool updating = false;
        // The handlers are set after Fill, so only events from the case's own operation are
        // recorded.
        list.SetOnChanging([&](TAnsiStringList* sender) {
            EXPECT_EQ(sender, &list);
            events.append("changing");
        });
        list.SetOnChange([&](TAnsiStringList* sender) {
            // Updating() must read false inside OnChange, which means the handler runs only after
            // the update count has returned to zero.
            updating = sender->Updating();
            events.append("change");
        });
        c.op(list);
        QByteArrayList expected;
        for (int i = 0; i < c.pairs; ++i)
            expected << "changing"
                     << "change";
        EXPECT_EQ(events, expected) << c.what;
        EXPECT_FALSE(updating) << c.what;
    }
}

// Destroying a list that has handlers and lines must call neither handler.
TEST(AnsiStringList, DestructorFiresNoNotification)
{
    int events = 0;
    {
        TAnsiStringList list;
        list.Add("a");
        list.SetOnChange([&](TAnsiStringList*) { ++events; });
        list.SetOnChanging([&](TAnsiStringList*) { ++events; });
    }
    EXPECT_EQ(events, 0);
}

TEST(AnsiStringList, CapacityGrowsInSteps)
{
    TAnsiStringList list;
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        list.Add("x");
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // Capacity grows by 4 up to 12, by 16 up to 76, then by a quarter of the current capacity: 76
    // + 76/4 = 95 and 95 + 95/4 = 118.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    // SetCapacity sets the exact value rather than rounding it to a growth step.
    list.SetCapacity(100);
    EXPECT_EQ(list.Capacity(), 100);
}

// Assign replaces the target's lines and copies its settings: sorted, case sensitivity,
// duplicates, delimiter, line break and trailing break. The source is sorted, so "b" and "a" are
// stored as a, b.
TEST(AnsiStringList, AssignCopiesSettingsAndLines)
{
    TAnsiStringList source(dupAccept, true, true);
    source.SetDelimiter(';');
    source.SetLineBreak("\n");
    source.SetTrailingLineBreak(false);
    source.Add("b");
    source.Add("a");
    TAnsiStringList copy;
    copy.Add("old");
    copy.Assign(source);
    EXPECT_TRUE(copy.Equals(source));
    EXPECT_TRUE(copy.Sorted());
    EXPECT_TRUE(copy.CaseSensitive());
    EXPECT_EQ(copy.Duplicates(), dupAccept);
    EXPECT_EQ(copy.Text(), "a\nb");
    EXPECT_EQ(copy.DelimitedText(), "a;b");
    // Assigning a list to itself must keep its lines.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 2);

    QStringList platform;
    copy.AssignTo(platform);
    EXPECT_EQ(platform, (QStringList{"a", "b"}));
    TAnsiStringList fromPlatform;
    // Converting from QStringList maps each character to the 8-bit code page, where the euro sign
    // becomes byte 0x80. A character with no byte there becomes '?'.
    fromPlatform.Assign(QStringList{QStringLiteral("\u20AC5"), QStringLiteral("\u0100")});
    EXPECT_EQ(Lines(fromPlatform), (QByteArrayList{"\x80"
                                                   "5",
                                                   "?"}));
    // The range-for and GetEnumerator each visit both lines, giving 4 visits in total.
    QByteArrayList walked;
    for (const QByteArray& s : fromPlatform)
        walked.append(s);
    auto e = fromPlatform.GetEnumerator();
    while (e.MoveNext())
        walked.append(e.Current());
    EXPECT_EQ(walked.size(), 4);
}

// Every byte but 0, CR and LF in the lines; CR, LF and CR LF between them.
TEST(AnsiStringList, FileRoundTripKeepsEveryByteAndNormalisesLineEnds)
{
    QByteArrayList lines;
    QByteArray line;
    // The bytes from 1 to 255, minus CR and LF, make 253 bytes: six 40-byte lines plus a last line
    // of 13.
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        line.append(static_cast<char>(b));
        if (line.size() == 40) {
            lines.append(line);
            line.clear();
        }
    }
    lines.append(line);
    lines.insert(2, QByteArray()); // an empty line between two line ends
    const QByteArrayList ends = {"\r", "\n", "\r\n"};
    QByteArray file;
    QByteArray expected;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file += lines[i];
        if (i < lines.size() - 1)
            file += ends[i % ends.size()]; // no line end after the last line
        // The saved file ends every line with CR LF, including the last, because the trailing
        // break is on by default.
        expected += lines[i] + "\r\n";
    }

    TestTempDir dir;
    ASSERT_TRUE(dir.write("in.txt", file));
    TAnsiStringList list;
    list.LoadFromFile(dir.file("in.txt"));
    EXPECT_EQ(Lines(list), lines);
    list.SaveToFile(dir.file("out.txt"));
    EXPECT_EQ(dir.read("out.txt"), expected);

    // A second trip changes nothing more; the encoding-aware pair with the
    // 8-bit code page and no byte-order mark gives the same bytes.
    list.LoadFromFile(dir.file("out.txt"));
    list.SaveToFile(dir.file("again.txt"));
    EXPECT_EQ(dir.read("again.txt"), expected);
    list.LoadFromFile(dir.file("in.txt"), TEncoding::ANSI);
    list.SaveToFile(dir.file("ansi.txt"), TEncoding::ANSI);
    EXPECT_EQ(dir.read("ansi.txt"), expected);
}

// A missing file throws EAnsiFileError and keeps the list, while LoadFromFileIfExists leaves it
// unchanged without error. Saving into a missing folder throws. Saving over an existing file
// replaces its whole content.
TEST(AnsiStringList, FileErrors)
{
    TestTempDir dir;
    TAnsiStringList list;
    list.Add("keep");
    EXPECT_THROW(list.LoadFromFile(dir.file("missing.txt")), EAnsiFileError);
    EXPECT_EQ(list.Count(), 1);
    list.LoadFromFileIfExists(dir.file("missing.txt"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.SaveToFile(dir.file("no/such/folder/x.txt")), EAnsiFileError);

    ASSERT_TRUE(dir.write("old.txt", "old\r\n"));
    list.SaveToFile(dir.file("old.txt"));
    EXPECT_EQ(dir.read("old.txt"), "keep\r\n");
}

// With no encoding given, a recognised mark chooses the encoding, is stripped, and is reported by
// Encoding(). Text is converted to the 8-bit code page. Without a mark the bytes load unchanged as
// ANSI.
TEST(AnsiStringList, EncodingAwareLoad)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::optional<TEncoding> given;
        QByteArrayList lines;
        TEncoding found;
    };
    // A given encoding decides the conversion. UTF-8 still skips a mark, while ANSI keeps the mark
    // bytes as data. Every character outside the code page, and every non-ASCII byte under ASCII,
    // becomes one '?'.
    const std::vector<Case> cases = {
        {"UTF-8 mark",
         "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\r\n\xE2\x82\xAC",
         std::nullopt,
         {"Gr\xFC\xDF", "\x80"},
         TEncoding::UTF8},
        {"UTF-16LE mark",
         QByteArray("\xFF\xFE\xAC\x20\x0A\x00\x41\x00", 8),
         std::nullopt,
         {"\x80", "A"},
         TEncoding::Unicode},
        {"UTF-16BE mark",
         QByteArray("\xFE\xFF\x00\xE4", 4),
         std::nullopt,
         {"\xE4"},
         TEncoding::BigEndianUnicode},
        {"no mark", "\xEF\xBB x\x81", std::nullopt, {"\xEF\xBB x\x81"}, TEncoding::ANSI},
        {"UTF-8 given without mark", "\xC3\xA4", TEncoding::UTF8, {"\xE4"}, TEncoding::UTF8},
        {"UTF-8 given with mark", "\xEF\xBB\xBF\xC3\xA4", TEncoding::UTF8, {"\xE4"}, TEncoding::UTF8},
        {"outside the code page",
         "\xEF\xBB\xBF\xC4\x80|\xF0\x9F\x98\x80|\xFF",
         std::nullopt,
         {"?|?|?"},
         TEncoding::UTF8},
        {"ANSI given keeps a mark",
         "\xEF\xBB\xBF"
         "a",
         TEncoding::ANSI,
         {"\xEF\xBB\xBF"
          "a"},
         TEncoding::ANSI},
        {"ASCII", "a\xE4", TEncoding::ASCII, {"a?"}, TEncoding::ASCII},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        TAnsiStringList list;
        // Encoding() stays empty until a load has decided it.
        EXPECT_FALSE(list.Encoding().has_value());
        list.LoadFromStream(buffer, c.given);
        EXPECT_EQ(Lines(list), c.lines) << c.what;
        EXPECT_EQ(list.Encoding(), c.found) << c.what;
    }
}

// WriteBOM decides whether the mark is written for UTF-8 and UTF-16. With no encoding the bytes
// are written unchanged and without a mark, even when WriteBOM is set. ASCII writes '?' for each
// byte above 127.
TEST(AnsiStringList, EncodingAwareSave)
{
    struct Case
    {
        std::optional<TEncoding> encoding;
        bool writeBom;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {TEncoding::UTF8, true, "\xEF\xBB\xBF\xE2\x82\xAC\xC3\xA4\r\n"},
        {TEncoding::UTF8, false, "\xE2\x82\xAC\xC3\xA4\r\n"},
        {TEncoding::Unicode, true, QByteArray("\xFF\xFE\xAC\x20\xE4\x00\r\x00\n\x00", 10)},
        {TEncoding::BigEndianUnicode, true, QByteArray("\xFE\xFF\x20\xAC\x00\xE4\x00\r\x00\n", 10)},
        {std::nullopt, true, "\x80\xE4\r\n"},
        {TEncoding::ASCII, true, "??\r\n"},
    };
    for (const Case& c : cases) {
        TAnsiStringList list;
        list.SetWriteBOM(c.writeBom);
        list.Add("\x80\xE4");
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        list.SaveToStream(buffer, c.encoding);
        EXPECT_EQ(buffer.data(), c.bytes) << c.bytes.toHex().constData();
    }
    TAnsiStringList list;
    list.Add("\x80");
    // SetDefaultEncoding is used when SaveToStream gets no encoding, and the default WriteBOM
    // setting then adds the UTF-8 mark.
    list.SetDefaultEncoding(TEncoding::UTF8);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToStream(buffer, std::nullopt);
    EXPECT_EQ(buffer.data(), "\xEF\xBB\xBF\xE2\x82\xAC\r\n");
}

// The overloads without an encoding read from the stream's current position, keep mark bytes as
// data, and save the bytes unconverted with CR LF after each line.
TEST(AnsiStringList, PlainStreamsPassBytesThrough)
{
    QBuffer in;
    in.setData("skip\xEF\xBB\xBF\xFF\r\nz");
    in.open(QIODevice::ReadOnly);
    in.seek(4); // from the current position on
    TAnsiStringList list;
    list.LoadFromStream(in);
    EXPECT_EQ(Lines(list), (QByteArrayList{"\xEF\xBB\xBF\xFF", "z"}));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    list.SaveToStream(out);
    EXPECT_EQ(out.data(), "\xEF\xBB\xBF\xFF\r\nz\r\n");
}
