// The database dump analysis on generated dumps: size checks, ring limits
// of unwrapped, wrapped and short dumps, the channel list, and channel
// walks with their consistency messages.
#include "operations/KorvoDBAnalysis.h"
#include "support/KorvoDBDumpBuilder.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The last message after a walk that stopped on a fault.
const QString StopFehler = "******* Stopp wegen Fehler *******";
// The last message after a walk that stopped because the channel ended.
const QString StopKanalEnde = "******* Stopp - Kanal Ende *******";

QString Time(quint32 seconds)
{
    // This gives the same text the analysis prints for a dump time in seconds, so the expectations
    // follow its format.
    return DBDateTimeText(DBTimeToDateTime(seconds));
}

class KorvoDBAnalysisTest : public ::testing::Test
{
protected:
    // Results are cleared first, so each case in a loop starts from a fresh analysis on a freshly
    // written file.
    void Analyse(const QByteArray& bytes)
    {
        ASSERT_TRUE(dir.write("dump.bin", bytes));
        analysis.PathFileName = dir.file("dump.bin");
        analysis.ClearAnalysis();
        analysis.AnalyseDump();
    }
    // Returns the index of the first channel line beginning with prefix, or -1 if there is none.
    int ChannelLine(const QString& prefix) const
    {
        for (int i = 0; i < analysis.ChannelLines.size(); ++i)
            if (analysis.ChannelLines[i].Text.startsWith(prefix))
                return i;
        return -1;
    }
    void Walk(const QString& prefix)
    {
        const int line = ChannelLine(prefix);
        ASSERT_GE(line, 0) << prefix.toStdString();
        analysis.WalkChannel(line);
    }
    QStringList Texts(const QList<TDumpLine>& lines) const
    {
        QStringList t;
        for (const TDumpLine& l : lines)
            t.append(l.Text);
        return t;
    }
    // The first message line is the channel's header; this keeps only the findings after it.
    QStringList Messages() const { return Texts(analysis.MessageLines).mid(1); }

    TestTempDir dir;
    TQueuedDialogService dialogs;
    TKorvoDBAnalysis analysis;
};

} // namespace

// The accepted sizes 0x10000 and 0x260000 both yield 152 message lines, one per sector slot. A
// size that is not a multiple of 0x10000 gets the "(N * 64kB)" message, and one outside the
// accepted range gets the shorter message. Either way the file is closed and no lines are kept.
TEST_F(KorvoDBAnalysisTest, SizeChecks)
{
    const struct
    {
        int size;
        QString message; // empty: analysed
    } cases[] = {{0x10000, ""},
                 {0x260000, ""},
                 {0x8000, "  hat nicht die korrekte Größe!"},
                 {0x18000, "  hat nicht die korrekte Größe (N * 64kB)!"},
                 {0x270000, "  hat nicht die korrekte Größe!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        dialogs.PlainMessages.clear();
        // Dumps filled with 0xFF carry no sector times.
        Analyse(QByteArray(c.size, char(0xFF)));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
            EXPECT_TRUE(analysis.DBFile.isOpen());
            EXPECT_EQ(analysis.MessageLines.size(), 152);
        } else {
            EXPECT_EQ(dialogs.PlainMessages, QStringList{analysis.PathFileName + c.message});
            EXPECT_FALSE(analysis.DBFile.isOpen());
            EXPECT_TRUE(analysis.MessageLines.isEmpty());
        }
    }
}

TEST_F(KorvoDBAnalysisTest, UnwrappedRingEndsBeforeTheFirstOlderSector)
{
    TKorvoDumpBuilder b;
    // Sectors 0 to 4 hold times 1000 to 1400 in rising order, so the ring runs from sector 0 to
    // sector 4.
    for (int s = 0; s < 5; ++s)
        b.Sector(s, 1000 + s * 100, {3});
    // Sector 5 is older than sector 0: a remnant of an earlier database,
    // whose channel 9 must not count.
    b.Sector(5, 500, {9});
    // Sector 6 lies beyond the break, so even its later time does not make it part of the
    // database; its message line shows "- /".
    b.Sector(6, 2000, {9});
    // Value returns the offset of the entry it wrote, which is what DBLastEntryPtr must equal.
    const quint32 last = b.Value(4, 3, 1450, 1.0f);
    b.Value(5, 9, 510, 1.0f);
    Analyse(b.Bytes);
    EXPECT_EQ(analysis.DBStartSector, 0);
    EXPECT_EQ(analysis.DBEndSector, 4);
    EXPECT_EQ(analysis.DBLastEntryPtr, last);
    EXPECT_EQ(analysis.SectorArray[5].Time, DBAbsent);
    EXPECT_EQ(analysis.SummaryText,
              "Datenbank (5 Sektoren): " + Time(1000) + " - " + Time(1400) + "  (Startsektor: 0)");
    EXPECT_EQ(Texts(analysis.ChannelLines),
              QStringList{"Ch. 003: " + Time(1000) + " - " + Time(1400) + "  (0)"});
    EXPECT_TRUE(analysis.MessageLines[6].Text.startsWith("Sector 006: - /"));
    // Each sector message line carries its sector's offset; sector 1 starts at 0x4000.
    EXPECT_EQ(analysis.MessageLines[1].Offset, 0x4000u);
}

TEST_F(KorvoDBAnalysisTest, FullRingStartsAtItsOldestSectorAndCrossesFrom151Into0)
{
    // Sector s gets the time 10000 + ((s - oldest) mod 152) * 100. For oldest 77, sector 77 gets
    // 10000 and sector 76 gets 25100, so the newest sector is 76 and the ring wraps from 151 into
    // 0.
    for (int oldest : {1, 77, 151}) {
        SCOPED_TRACE(oldest);
        TKorvoDumpBuilder b;
        for (int s = 0; s < 152; ++s)
            b.Sector(s, 10000 + ((s - oldest + 152) % 152) * 100,
                     s == 151 || s == 0 || s == (oldest + 151) % 152 ? QList<int>{3, 121} : QList<int>{121});
        const int newest = (oldest + 151) % 152;
        const quint32 a = b.Value(151, 3, 10000 + ((151 - oldest + 152) % 152) * 100 + 1, 1.5f, 7);
        const quint32 c = b.Value(0, 3, 10000 + ((152 - oldest) % 152) * 100 + 1, 2.5f, 8);
        QList<quint32> chain{a, c};
        // When oldest is 1 the newest sector is 0, which already holds the second entry, so the
        // chain has only two.
        if (newest != 0)
            chain.append(b.Value(newest, 3, 10000 + 151 * 100 + 1, 3.5f, 9));
        b.Link(chain);
        Analyse(b.Bytes);
        EXPECT_EQ(analysis.DBStartSector, oldest);
        EXPECT_EQ(analysis.DBEndSector, newest);
        EXPECT_EQ(analysis.SummaryText.left(25), "Datenbank (152 Sektoren):");
        Walk("Ch. 003: ");
        EXPECT_EQ(analysis.ChannelDataLines.size(), chain.size());
        // The newest entry, whose NEXT is unset, is listed too.
        EXPECT_EQ(analysis.ChannelDataLines.last().Offset, chain.last());
        EXPECT_EQ(Messages(), QStringList());
        EXPECT_EQ(analysis.MessageLines.first().Text, "****************** Kanal 3 ******************");
    }
}

TEST_F(KorvoDBAnalysisTest, ChannelListShowsOnlyChannelsWithAClearedBitAndInfoByName)
{
    TKorvoDumpBuilder b;
    // Channel 121 is listed under the name Ch.INFO, after the numbered channels.
    b.Sector(0, 100, {1, 120, 121});
    b.Sector(1, 200, {120});
    Analyse(b.Bytes);
    const QStringList lines = Texts(analysis.ChannelLines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Ch. 001: "));
    EXPECT_EQ(lines[1], "Ch. 120: " + Time(100) + " - " + Time(200) + "  (0)");
    EXPECT_TRUE(lines[2].startsWith("Ch.INFO: "));
}

TEST_F(KorvoDBAnalysisTest, ShortDumpTakesNoAbsentSectorAsLimit)
{
    // The builder makes a dump with only four sectors here.
    TKorvoDumpBuilder b(4);
    b.Sector(0, 300, {2});
    b.Sector(1, 400, {2});
    b.Sector(2, 100, {2});
    b.Sector(3, 200, {2});
    Analyse(b.Bytes);
    // Times 300, 400, 100 and 200 put the oldest sector at 2 and the newest at 1. The absent slots
    // beyond sector 3 do not end the ring.
    EXPECT_EQ(analysis.DBStartSector, 2);
    EXPECT_EQ(analysis.DBEndSector, 1);
    EXPECT_TRUE(analysis.SummaryText.startsWith("Datenbank (4 Sektoren): " + Time(100) + " - " + Time(400)));
    EXPECT_EQ(analysis.MessageLines[100].Text, "Sector 100: - /");
}

TEST_F(KorvoDBAnalysisTest, EntryFaultsAreListedWithTheirOffsets)
{
    struct Case
    {
        const char* name;
        std::function<void(TKorvoDumpBuilder&, QList<quint32>&)> spoil;
        QStringList messages; // %1: offset of the second entry
        int listed;
    };
    // The parameter entry's decimals of 12 give the "Nachkommastellen" message in every case.
    // Listed counts lines: a full walk gives 7, that is one per value entry plus four for the
    // parameter entry. "Other channel" stops at the third entry after 1 + 4 lines.
    const Case cases[] = {
        {"decimals", [](TKorvoDumpBuilder&, QList<quint32>&) {}, {"Nachkommastellen ungültig: 12"}, 7},
        {"sampling 7 s",
         [](TKorvoDumpBuilder& b, QList<quint32>& c) { b.Bytes[c[1] + 16 + 8] = 7; },
         {"SAMPLING Intervall ist ungültig: 7", "Nachkommastellen ungültig: 12"},
         7},
        {"next into a sector header",
         [](TKorvoDumpBuilder& b, QList<quint32>& c) { b.SetNext(c[1], 0x8004); },
         {"NEXT Ptr zeigt in Sector Header  $00008004", "Nachkommastellen ungültig: 12", StopFehler},
         1},
        {"next on itself",
         [](TKorvoDumpBuilder& b, QList<quint32>& c) { b.SetNext(c[0], c[0]); },
         {"NEXT Ptr zeigt auf eigenen Eintrag  $%1", StopFehler},
         1},
        {"wrong length",
         [](TKorvoDumpBuilder& b, QList<quint32>& c) { b.Bytes[c[0] + 1] = 20; },
         {"PacketLen 20 <> 22 (ContentType 1)", "Nachkommastellen ungültig: 12"},
         7},
        {"other channel",
         [](TKorvoDumpBuilder& b, QList<quint32>& c) { b.Bytes[c[2]] = 4; },
         {"Nachkommastellen ungültig: 12", "KanalNr 4 <> 5", StopFehler},
         5},
        {"next past the live area",
         [](TKorvoDumpBuilder& b, QList<quint32>& c) { b.SetNext(c[1], 0x25FFF8); },
         {"Nachkommastellen ungültig: 12", "NEXT Ptr zeigt in ungültigen Bereich  $0025FFF8", StopKanalEnde},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKorvoDumpBuilder b;
        b.Sector(0, 1000, {5});
        b.Sector(1, 2000, {5});
        QList<quint32> chain{b.Value(0, 5, 1001, 1.25f, 3), b.Params(0, 5, 1002, 900, 60, 12),
                             b.Value(0, 5, 1002, 2.75f, 4), b.Value(1, 5, 2001, 3.0f, 5)};
        b.Link(chain);
        // Each case spoils one field of the linked chain before the dump is written.
        c.spoil(b, chain);
        Analyse(b.Bytes);
        Walk("Ch. 005: ");
        QStringList expected;
        for (const QString& m : c.messages)
            expected.append(m.contains("%1") ? m.arg(QString::number(chain[0], 16).rightJustified(8, u'0'))
                                             : m);
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(analysis.ChannelDataLines.size(), c.listed);
    }
}

TEST_F(KorvoDBAnalysisTest, ValuesFollowTheLastParameterEntryDecimals)
{
    TKorvoDumpBuilder b;
    b.Sector(0, 1000, {5});
    // Before the parameter entry the decimals give 1.25 as "1". After it, 2 decimals give "2.75".
    // 900 s and 60 s show as 00:15:00 and 00:01:00, and the last Value argument follows the slash.
    const QList<quint32> chain{b.Value(0, 5, 1001, 1.25f, 3), b.Params(0, 5, 1002, 900, 60, 2, 0x0102),
                               b.Value(0, 5, 1002, 2.75f, 65535)};
    b.Link(chain);
    Analyse(b.Bytes);
    Walk("Ch. 005: ");
    const QString indent(34, ' ');
    EXPECT_EQ(Texts(analysis.ChannelDataLines),
              (QStringList{Time(1001) + " 1 / 3", Time(1002) + " Sample Int.: 00:01:00",
                           indent + "Storage Int.: 00:15:00", indent + "Nachkommast.: 2",
                           indent + "Flags: $0102", Time(1002) + " 2.75 / 65535"}));
    EXPECT_EQ(Messages(), QStringList());
    // The walked range replaces the sector times in the channel's line.
    EXPECT_EQ(analysis.ChannelLines[0].Text, "Ch. 005: " + Time(1001) + " - " + Time(1002) + "  (0)");
}

TEST_F(KorvoDBAnalysisTest, EntriesPointingAtEachOtherInAWrappedRingStop)
{
    TKorvoDumpBuilder b;
    // With the oldest sector at 10, sectors 151 and 0 both lie inside the wrapped ring.
    for (int s = 0; s < 152; ++s)
        b.Sector(s, 10000 + ((s - 10 + 152) % 152) * 100, s == 151 || s == 0 ? QList<int>{6} : QList<int>{});
    const quint32 a = b.Value(151, 6, 30000, 1.0f);
    const quint32 c = b.Value(0, 6, 30100, 2.0f);
    // The channel 7 entry in sector 9 is linked to nothing and must not enter channel 6's walk.
    b.Value(9, 7, 30200, 3.0f);
    // Entries a and c point at each other through NEXT and PREV, so the walk would loop without
    // its stop.
    b.SetNext(a, c);
    b.SetPrev(c, a);
    b.SetNext(c, a);
    b.SetPrev(a, c);
    Analyse(b.Bytes);
    Walk("Ch. 006: ");
    EXPECT_EQ(analysis.ChannelDataLines.size(), 2);
    EXPECT_EQ(analysis.MessageLines.last().Text, StopFehler);
}

TEST_F(KorvoDBAnalysisTest, InfoWalkNamesTheEventCodes)
{
    TKorvoDumpBuilder b;
    b.Sector(0, 1000, {121});
    // Code 0x53 is named and its payload bytes are shown in hex; codes 0x20 and 200 (shown as $C8)
    // fall back to "undef.".
    b.Link({b.Info(0, 1001, 0x53, QByteArray("\x01\xAB", 2)), b.Info(0, 1002, 0x20), b.Info(0, 1003, 200)});
    Analyse(b.Bytes);
    Walk("Ch.INFO: ");
    EXPECT_EQ(Texts(analysis.InfoDataLines),
              (QStringList{Time(1001) + " ($53): TYP_RESETCAUSE      01 AB",
                           Time(1002) + " ($20): undef.     ", Time(1003) + " ($C8): undef.     "}));
    EXPECT_EQ(analysis.MessageLines.first().Text, "****************** Kanal INFO ******************");
}

TEST_F(KorvoDBAnalysisTest, ChannelNotFoundInItsStartSector)
{
    TKorvoDumpBuilder b;
    b.Sector(0, 1000, {5, 8});
    // An entry of channel 8 with length 20 sits before channel 5's entry in the start sector, so
    // the search fails on it.
    b.Entry(0, 8, 1, 1001, QByteArray(6, '\0'), 20);
    b.Value(0, 5, 1002, 1.0f);
    Analyse(b.Bytes);
    Walk("Ch. 005: ");
    EXPECT_EQ(dialogs.PlainMessages,
              QStringList{"Kanal 5 in dessen Startsector 0 nicht gefunden! ($00000014 / PacketLen 20 <> 22 "
                          "(ContentType 1))"});
    // Only the channel header is left after the failed search.
    EXPECT_EQ(analysis.MessageLines.size(), 1);
}

TEST_F(KorvoDBAnalysisTest, SecondTimesAndExtremaAreListed)
{
    // Each item becomes 10 bytes: a float, a little-endian 16-bit value and a little-endian 32-bit
    // time.
    auto payload = [](std::initializer_list<std::pair<float, std::pair<quint16, quint32>>> values) {
        QByteArray p;
        for (const auto& v : values) {
            QByteArray part(10, '\0');
            std::memcpy(part.data(), &v.first, 4);
            qToLittleEndian<quint16>(v.second.first, part.data() + 4);
            qToLittleEndian<quint32>(v.second.second, part.data() + 6);
            p += part;
        }
        return p;
    };
    TKorvoDumpBuilder b;
    b.Sector(0, 1000, {11});
    b.Sector(1, 2000, {11});
    // The decimals of 1 give one decimal place, so -1.25 and 7.75 show as -1.3 and 7.8.
    const quint32 p = b.Params(0, 11, 1001, 0, 0, 1);
    const quint32 two = b.Entry(0, 11, 2, 1002, payload({{4.5f, {1, 990}}}));
    const quint32 three = b.Entry(1, 11, 3, 2001, payload({{-1.25f, {2, 1500}}, {7.75f, {3, 1600}}}));
    b.Link({p, two, three});
    Analyse(b.Bytes);
    Walk("Ch. 011: ");
    EXPECT_EQ(Messages(), QStringList());
    const QStringList lines = Texts(analysis.ChannelDataLines);
    // The six lines are four from the parameter entry, one from the content type 2 entry and one
    // extrema line from the content type 3 entry.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[4], Time(1002) + " 4.5 / 1 - " + Time(990));
    EXPECT_EQ(lines[5], Time(2001) + " Extrema -1.3 / 2 / " + Time(1500) + "  -  7.8 / 3 / " + Time(1600));
    EXPECT_EQ(analysis.ChannelDataLines[5].Offset, three);
}
