// The ZAV-ML value reader: station and channel, values across the window
// refills, decimals, the stop at an empty value and texts cut off or mangled.
#include "data/ZMLDataReader.h"
#include "common/DateUtils.h"
#include "support/GoldenFiles.h"
#include "support/TempDir.h"
#include "support/ZmlDataDump.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace {

// One <VT> element with time attribute t and the text as content; an errorcode attribute is added
// only when error is non-empty, and each element ends in CR LF. Example: Vt("T", "1", "15") gives
// <VT t="T" errorcode="15">1</VT> plus CR LF.
QByteArray Vt(const QByteArray& t, const QByteArray& value, const QByteArray& error = {})
{
    QByteArray e;
    if (!error.isEmpty())
        e = " errorcode=\"" + error + '"';
    return "<VT t=\"" + t + '"' + e + '>' + value + "</VT>\r\n";
}

const QByteArray DefaultChannel = "channelId=\"0001\" name=\"Water level\" unit=\"cm\"";

// A logger's answer with one channel; more channels follow when given.
QByteArray Zml(const QByteArray& values, const QByteArray& channelAttrs = DefaultChannel,
               const QByteArray& moreChannels = {})
{
    // The values sit between "<Values>\r\n" and "</Values>" of the first channel. moreChannels
    // comes after that channel's end tag, still inside StationData.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ZAV-ML version=\"1.0\">\r\n"
           "<StationData stationId=\"9900012345\" name=\"Weir north\">\r\n"
           "<StationInfo deviceType=\"0271\" serial=\"12\"/>\r\n<ChannelData " +
           channelAttrs + ">\r\n<Values>\r\n" + values + "</Values>\r\n</ChannelData>\r\n" + moreChannels +
           "</StationData>\r\n</ZAV-ML>\r\n";
}

// One delivered value as the reader reports it: time text, value text and error code. The
// defaulted == lets whole sequences be compared.
struct Value
{
    QByteArray t;
    QByteArray text;
    QByteArray error;
    bool operator==(const Value&) const = default;
};

// Starts with AnalyzeAndGetFirstValue, then collects until the value text comes back empty. Eof
// must stay false while values come and be true at the end.
std::vector<Value> ReadAll(TZMLDataReader& r)
{
    std::vector<Value> values;
    r.AnalyzeAndGetFirstValue();
    while (!r.MwValueStr.isEmpty()) {
        EXPECT_FALSE(r.Eof);
        values.push_back({r.MwUzStr, r.MwValueStr, r.ErrorCode});
        r.GetNextValue();
    }
    EXPECT_TRUE(r.Eof);
    return values;
}

// A fresh reader per text, so nothing of an earlier text can carry over.
std::vector<Value> ReadAll(const QByteArray& text)
{
    TZMLDataReader r;
    r.LoadString(text);
    return ReadAll(r);
}

// ISO time i minutes after midnight of day 15. For example, i = 1500 gives day 16, hour 25 % 24 =
// 1, minute 0. The month never changes, so i must stay below 17 * 1440.
QByteArray Minute(int i)
{
    const int day = 15 + i / 1440;
    return QStringLiteral("2024-01-%1T%2:%3:00")
        .arg(day, 2, 10, QChar('0'))
        .arg(i / 60 % 24, 2, 10, QChar('0'))
        .arg(i % 60, 2, 10, QChar('0'))
        .toLatin1();
}

TEST(ZMLDataReader, StationAndFirstChannel)
{
    // Apostrophes, blanks around '=', entities and character references.
    const QByteArray channel = "channelId = '0002' name= 'Ober&apos;s &amp; Co' unit='&#176;C'";
    // The second channel holds a value too, to show it is never read.
    TZMLDataReader r;
    r.LoadString(Zml(Vt("2024-01-15T12:30:00", "12.5"), channel,
                     "<ChannelData channelId=\"0003\" name=\"Other\" unit=\"m\"><Values>" +
                         Vt("2024-01-15T12:30:00", "99") + "</Values></ChannelData>"));
    r.AnalyzeAndGetFirstValue();
    // MsNr and MsName come from StationData and MsTyp from StationInfo's deviceType. Entities and
    // character references decode to single bytes, &#176; to 0xB0.
    EXPECT_EQ(r.MsNr, "9900012345");
    EXPECT_EQ(r.MsName, "Weir north");
    EXPECT_EQ(r.MsTyp, "0271");
    // The value keeps the blank between '=' and the opening quote.
    EXPECT_EQ(r.SsNr, " 0002");
    EXPECT_EQ(r.SsName, " Ober's & Co");
    EXPECT_EQ(r.Dimension, "\xB0"
                           "C");
    EXPECT_EQ(r.MwValueStr, "12.5");
    EXPECT_FLOAT_EQ(r.MwValue, 12.5f);
    // MwZeit is the full time and AktDate its day; after one value OldestDT and NewestDT both
    // equal it.
    EXPECT_EQ(r.MwZeit, CompactStrToDateTime("20240115123000"));
    EXPECT_EQ(r.AktDate, CompactStrToDateTime("20240115"));
    EXPECT_EQ(r.OldestDT, r.MwZeit);
    EXPECT_EQ(r.NewestDT, r.MwZeit);
    EXPECT_FALSE(r.Eof);
    // Only the first channel is read.
    r.GetNextValue();
    EXPECT_TRUE(r.MwValueStr.isEmpty());
    EXPECT_TRUE(r.Eof);
    // The second channel's value isn't counted as unread either.
    EXPECT_EQ(r.UnreadValues, 0);
}

TEST(ZMLDataReader, ValueConversions)
{
    // MwValueStr keeps the text as written, blanks included, while MwValue parses it with a comma
    // or point and blanks ignored. A date without a time reads as midnight, and a wrong or empty
    // time gives InvalidDateTime. Text that is no number gives -9999999.
    const struct
    {
        QByteArray t, text;
        float value;
        double time;
    } cases[] = {
        {"2024-01-15T12:30:00", " -3,25 ", -3.25f, CompactStrToDateTime("20240115123000")},
        {"2024-01-15", "7", 7.0f, CompactStrToDateTime("20240115")},
        {"2024-13-15T12:30:00", "1.5", 1.5f, InvalidDateTime},
        {"", "1.5", 1.5f, InvalidDateTime},
        {"2024-01-15T12:30:00", "n/a", -9999999.0f, CompactStrToDateTime("20240115123000")},
        // More than a single holds is no number either.
        {"2024-01-15T12:30:00", "1e39", -9999999.0f, CompactStrToDateTime("20240115123000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + c.t.toStdString());
        TZMLDataReader r;
        r.LoadString(Zml(Vt(c.t, c.text)));
        r.AnalyzeAndGetFirstValue();
        EXPECT_EQ(r.MwValueStr, c.text);
        EXPECT_FLOAT_EQ(r.MwValue, c.value);
        EXPECT_EQ(r.MwUzStr, c.t);
        EXPECT_EQ(r.MwZeit, c.time);
    }
}

TEST(ZMLDataReader, OldestAndNewestFollowEveryValue)
{
    // Four values out of order: the oldest is the second and the newest the third, so both follow
    // every value, not just the first and last.
    TZMLDataReader r;
    r.LoadString(Zml(Vt("2024-01-15T12:30:00", "1") + Vt("2024-01-14T08:00:00", "2") +
                     Vt("2024-01-16T00:10:00", "3") + Vt("2024-01-15T00:00:00", "4")));
    EXPECT_EQ(ReadAll(r).size(), 4u);
    EXPECT_EQ(r.OldestDT, CompactStrToDateTime("20240114080000"));
    EXPECT_EQ(r.NewestDT, CompactStrToDateTime("20240116001000"));

    // A time that is no date-time is the oldest of all.
    r.LoadString(Zml(Vt("2024-01-15T12:30:00", "1") + Vt("garbage", "2")));
    EXPECT_EQ(ReadAll(r).size(), 2u);
    EXPECT_EQ(r.OldestDT, InvalidDateTime);
    EXPECT_EQ(r.NewestDT, CompactStrToDateTime("20240115123000"));
}

TEST(ZMLDataReader, DecimalsOfTheFirstErrorFreeValue)
{
    // KommaPos counts digits after the separator of the first value with no error code. "12.345"
    // gives 3, and "123" gives 0 though "1.25" follows. "1.1234567" is held at 5. The errored
    // "1.12" is passed over for "1.5", giving 1, and with only errored values it stays -1.
    const struct
    {
        QByteArray values;
        int kommaPos;
    } cases[] = {
        {Vt("2024-01-15T12:00:00", "12.345") + Vt("2024-01-15T12:10:00", "1.5"), 3},
        {Vt("2024-01-15T12:00:00", "12,5"), 1},
        {Vt("2024-01-15T12:00:00", "123") + Vt("2024-01-15T12:10:00", "1.25"), 0},
        {Vt("2024-01-15T12:00:00", "1.1234567"), 5},
        {Vt("2024-01-15T12:00:00", "1.12", "15") + Vt("2024-01-15T12:10:00", "1.5"), 1},
        {Vt("2024-01-15T12:00:00", "0", "15") + Vt("2024-01-15T12:10:00", "-9999999", "3"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.toStdString());
        TZMLDataReader r;
        r.LoadString(Zml(c.values));
        ReadAll(r);
        EXPECT_EQ(r.KommaPos, c.kommaPos);
    }
}

TEST(ZMLDataReader, ErrorValuesCarryTheirCode)
{
    // A code belongs to its own value only: the value after the one with code 15 has none again.
    const std::vector<Value> expected = {
        {"2024-01-15T12:00:00", "1.5", ""},
        {"2024-01-15T12:10:00", "-9999999", "15"},
        {"2024-01-15T12:20:00", "2.5", ""},
    };
    QByteArray values;
    for (const auto& v : expected)
        values += Vt(v.t, v.text, v.error);
    EXPECT_EQ(ReadAll(Zml(values)), expected);
}

// Values of varying length, so that elements lie across the window's
// 10000-character pieces; every value arrives once and in order.
TEST(ZMLDataReader, LongChannelAcrossWindowRefills)
{
    std::vector<Value> expected;
    QByteArray values;
    // Each text is i, a point and i % 7 fives; every eleventh value from i = 3 on gets errorcode
    // 7, and every fifth is followed by blanks and a tab. Lengths vary so elements land at
    // shifting places; the loop stops past 35000 characters, beyond three window pieces.
    for (int i = 0; values.size() < 35000; ++i) {
        Value v{Minute(i), QByteArray::number(i) + '.' + QByteArray(i % 7, '5'), i % 11 == 3 ? "7" : ""};
        values += Vt(v.t, v.text, v.error);
        if (i % 5 == 0)
            values += "  \t";
        expected.push_back(v);
    }
    // The content starts after "<Values>\r\n": one element must straddle
    // each cut at 10000 and 20000 characters for the test to mean anything.
    const QByteArray content = "\r\n" + values;
    // start is the last "<VT" before the cut and end the end of that element; start < cut < end
    // proves the cut falls inside it.
    for (qsizetype cut : {10000, 20000}) {
        const qsizetype start = content.lastIndexOf("<VT", cut - 1);
        const qsizetype end = content.indexOf("</VT>", start) + 5;
        ASSERT_LT(start, cut);
        ASSERT_GT(end, cut);
    }

    TZMLDataReader r;
    r.LoadString(Zml(values));
    EXPECT_EQ(ReadAll(r), expected);
    // InStrLength must equal the text from just after "<Values>" up to "</Values>", the leading CR
    // LF included.
    EXPECT_EQ(r.InStrLength, int(content.size()));
    EXPECT_EQ(r.OldestDT, ISOStrToDateTime(expected.front().t));
    EXPECT_EQ(r.NewestDT, ISOStrToDateTime(expected.back().t));
    EXPECT_EQ(r.UnreadValues, 0);
}

// An empty value ends the reading even though values follow; the reader
// says how many were left.
TEST(ZMLDataReader, EmptyValueEndsTheReadingAndTellsWhatIsLeft)
{
    // Two values, then a stop, then three more elements, one of them itself empty.
    const QByteArray first = Vt("2024-01-15T12:00:00", "1.5") + Vt("2024-01-15T12:10:00", "2.5");
    const QByteArray after = Vt("2024-01-15T12:30:00", "3.5") + "<VT t=\"2024-01-15T12:40:00\"/>" +
                             Vt("2024-01-15T12:50:00", "4.5");
    // Three forms of an empty value: self-closed, self-closed with an error code, and an open and
    // close tag with nothing between.
    const QByteArray stops[] = {
        "<VT t=\"2024-01-15T12:20:00\"/>\r\n",
        "<VT t=\"2024-01-15T12:20:00\" errorcode=\"3\" />\r\n",
        "<VT t=\"2024-01-15T12:20:00\"></VT>\r\n",
    };
    for (const QByteArray& stop : stops) {
        SCOPED_TRACE(stop.toStdString());
        TZMLDataReader r;
        r.LoadString(Zml(first + stop + after));
        EXPECT_EQ(ReadAll(r).size(), 2u);
        // All three elements after the stop count as unread, the empty one too.
        EXPECT_EQ(r.UnreadValues, 3);
    }

    // Far into a long channel, the values still unread in the text behind
    // the window count as well.
    QByteArray values;
    for (int i = 0; i < 200; ++i)
        values += Vt(Minute(i), "1.25");
    TZMLDataReader r;
    // Each of these elements takes 39 characters, so the values run to about 600 * 39 = 23400
    // characters. The 400 unread ones lie well past the first 10000-character piece.
    r.LoadString(Zml(values + stops[0] + values + values));
    EXPECT_EQ(ReadAll(r).size(), 200u);
    EXPECT_EQ(r.UnreadValues, 400);
}

TEST(ZMLDataReader, NothingToRead)
{
    // Texts with no value: empty, no station, empty or blank Values, a foreign element, the Values
    // tag in lower case, and a channel without its end tag.
    const QByteArray texts[] = {
        "",
        "<ZAV-ML/>",
        Zml(""),
        Zml("\r\n  \r\n"),
        Zml("<Other>1</Other>"),
        Zml(Vt("2024-01-15T12:00:00", "1")).replace("<Values>", "<values>"),
        Zml(Vt("2024-01-15T12:00:00", "1")).replace("</ChannelData>", ""),
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TZMLDataReader r;
        r.LoadString(text);
        EXPECT_TRUE(ReadAll(r).empty());
        EXPECT_EQ(r.KommaPos, -1);
        EXPECT_EQ(r.UnreadValues, 0);
    }
}

TEST(ZMLDataReader, LoadFile)
{
    TestTempDir dir;
    TZMLDataReader r;
    // A file that can't be read leaves the reader at Eof right away, and analyzing delivers
    // nothing.
    r.LoadFile(dir.file(QStringLiteral("ZVM missing.ZML")));
    EXPECT_TRUE(r.Eof);
    r.AnalyzeAndGetFirstValue();
    EXPECT_TRUE(r.MwValueStr.isEmpty());

    // Lines ending in LF alone come in as CR LF, as every raw-data text does.
    const QByteArray text = Zml(Vt("2024-01-15T12:00:00", "1.5") + Vt("2024-01-15T12:10:00", "2.5"));
    // Written with LF line ends only; InStr must still hold the CR LF text.
    ASSERT_TRUE(dir.write(QStringLiteral("ZVM1.ZML"), QByteArray(text).replace("\r\n", "\n")));
    r.LoadFile(dir.file(QStringLiteral("ZVM1.ZML")));
    EXPECT_FALSE(r.Eof);
    EXPECT_EQ(r.InStr, text);
    EXPECT_EQ(ReadAll(r).size(), 2u);
}

// A second text starts from scratch: nothing of the first one shows.
TEST(ZMLDataReader, SecondLoadStartsAfresh)
{
    TZMLDataReader r;
    // The first text stops at its empty value with one value left, so that state is there when the
    // second text is loaded.
    r.LoadString(Zml(Vt("2024-01-15T12:00:00", "1.5") + "<VT t=\"2024-01-15T12:10:00\"/>" +
                     Vt("2024-01-15T12:20:00", "1.5")));
    ASSERT_EQ(ReadAll(r).size(), 1u);
    ASSERT_EQ(r.UnreadValues, 1);

    // A station without channels. Every field from the first text must be back to empty, -1 or 0;
    // OldestDT and NewestDT go to 0, not InvalidDateTime.
    r.LoadString("<ZAV-ML><StationData stationId=\"1\"></StationData></ZAV-ML>");
    r.AnalyzeAndGetFirstValue();
    EXPECT_EQ(r.MsNr, "1");
    EXPECT_EQ(r.MsName, "");
    EXPECT_EQ(r.SsNr, "");
    EXPECT_EQ(r.Dimension, "");
    EXPECT_EQ(r.KommaPos, -1);
    EXPECT_EQ(r.OldestDT, 0);
    EXPECT_EQ(r.NewestDT, 0);
    EXPECT_EQ(r.MwUzStr, "");
    EXPECT_EQ(r.UnreadValues, 0);
    EXPECT_TRUE(r.Eof);
}

// A text cut off anywhere delivers whole values only, the first ones of the
// full text; a cut inside the values is told as values left unread.
TEST(ZMLDataReader, CutOffTextsEndCleanly)
{
    // Six values, the third carrying errorcode 9.
    QByteArray values;
    for (int i = 0; i < 6; ++i)
        values += Vt(Minute(i), QByteArray::number(i) + ".5", i == 2 ? "9" : "");
    const QByteArray whole = Zml(values);
    const std::vector<Value> all = ReadAll(whole);
    ASSERT_EQ(all.size(), 6u);
    // Every prefix of the full document, from empty up to one short of full, may deliver only a
    // leading part of the full list, never a changed or extra value.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        const std::vector<Value> read = ReadAll(whole.left(n));
        ASSERT_LE(read.size(), all.size());
        EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin()));
    }
    // The channel's end tags kept, the values cut: a value cut inside is
    // not delivered and counts as unread.
    for (qsizetype n = 0; n <= values.size(); ++n) {
        SCOPED_TRACE(n);
        const QByteArray cut = values.left(n);
        TZMLDataReader r;
        r.LoadString(Zml(cut));
        const std::vector<Value> read = ReadAll(r);
        ASSERT_LE(read.size(), all.size());
        EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin()));
        // Each element starts with "<VT ", so this counts the elements begun in the cut. Each one
        // is either delivered or counted unread, including one cut in the middle.
        const int started = int(cut.count("<VT "));
        EXPECT_EQ(int(read.size()) + r.UnreadValues, started);
    }
}

// Texts mutated from the fixtures run through the reader without reading
// outside the text; every value delivered takes at least ten characters
// ("<VT>" + content + "</VT>") of it.
TEST(ZMLDataReader, MutatedTextsAreReadSafely)
{
    QByteArray values;
    for (int i = 0; i < 40; ++i)
        values += Vt(Minute(i), QByteArray::number(i * 3) + ",25", i % 9 == 4 ? "12" : "");
    const QByteArray fixtures[] = {
        Zml(values),
        Zml(Vt("2024-01-15T12:00:00", "1"), "channelId = '0002' name= 'Ober&apos;s' unit='&#176;C&#x42;'"),
    };
    const char alphabet[] = "<>/=\"' VTt0123456789.,-:&#;\r\n\x01\xFF";
    // Fixed seed 77, so every run makes the same mutations.
    std::mt19937 random(77);
    // pick(n) gives a value in 0 to n-1. It must never get 0 (modulo by zero), which is why
    // mutating stops once the text is empty.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 600; ++round) {
        QByteArray text = fixtures[round % 2];
        // One to eight mutations per round, of five kinds: replace a byte, insert one, remove up
        // to 30, insert a copy of up to 40 bytes from elsewhere, or truncate.
        for (int m = pick(8) + 1; m > 0 && !text.isEmpty(); --m) {
            const int at = pick(int(text.size()));
            // sizeof alphabet - 1 leaves out the terminating NUL.
            const char c = alphabet[pick(int(sizeof alphabet) - 1)];
            switch (pick(5)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, c);
                break;
            case 2:
                text.remove(at, pick(30) + 1);
                break;
            case 3:
                text.insert(at, text.mid(pick(int(text.size())), pick(40)));
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        SCOPED_TRACE(round);
        TZMLDataReader r;
        r.LoadString(text);
        const std::vector<Value> read = ReadAll(r);
        // A delivered value takes at least ten characters, so at most size / 10 can come; unread
        // values are bounded by size / 4.
        EXPECT_LE(read.size(), size_t(text.size() / 10));
        EXPECT_LE(r.UnreadValues, int(text.size() / 4));
    }
}

// Claims the golden file name this test reads.
const golden::Claim ZmlGoldenFiles{"zml-two-channels.txt"};

TEST(ZMLDataReader, GoldenDump)
{
    QByteArray first;
    // The dump covers a comma decimal, an error value, whitespace before an element and around a
    // value, hour 25 and a text that is no number, plus a second channel.
    first += Vt("2024-01-15T12:00:00", "12.5");
    first += Vt("2024-01-15T12:10:00", "12,75");
    first += Vt("2024-01-15T12:20:00", "-9999999", "15");
    first += "\r\n\t" + Vt("2024-01-15T12:30:00", "  13.0 ");
    first += Vt("2024-01-15T25:40:00", "13.1");
    first += Vt("2024-01-16T00:00:00", "x");
    const QByteArray second = "<ChannelData channelId=\"0002\" name=\"Battery\" unit=\"V\">\r\n<Values>\r\n" +
                              Vt("2024-01-15T12:00:00", "12.9") + "</Values>\r\n</ChannelData>\r\n";
    TZMLDataReader r;
    r.LoadString(Zml(first, DefaultChannel, second));
    const QByteArray dump = DumpZmlData(r);

    const QString path = golden::FilePath(ZmlGoldenFiles.Names().first());
    // With TAVIK_WRITE_GOLDEN set to "zml" the dump is written over the golden file first, so the
    // comparison then matches. Otherwise the file must already exist and equal the dump.
    if (qgetenv("TAVIK_WRITE_GOLDEN") == "zml") {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump);
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(dump.toStdString(), in.readAll().toStdString());
}

} // namespace
