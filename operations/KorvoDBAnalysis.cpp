/*
 * Analyses a dump file of a logger's ring-buffer database, sector by sector and then entry by
 * entry along one channel's chain. AnalyseDump opens and size-checks the file, reads every sector
 * header (a time plus channel bits), finds the ring's start and end sectors and the last entry in
 * the end sector, and fills ChannelLines, SummaryText and one MessageLines line per sector.
 * WalkChannel takes one of those channel lines, finds the channel's first entry and follows NEXT
 * pointers, checking each entry in ReadEntry and formatting it in ListEntry into ChannelDataLines
 * or InfoDataLines. Every line carries the file offset it refers to. WalkChannel relies on
 * SectorArray, DBStartSector, DBEndSector and DBLastEntryPtr as AnalyseDump left them, so it must
 * run after it.
 */
#include "operations/KorvoDBAnalysis.h"

#include "common/DateUtils.h"
#include "common/DialogService.h"
#include "common/NumUtils.h"
#include "config/FuncObj.h"

#include <QLocale>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

const QString StopFehler = QStringLiteral("******* Stopp wegen Fehler *******");
const QString StopKanalEnde = QStringLiteral("******* Stopp - Kanal Ende *******");
// A sector header holds a 32-bit time followed by 16 bytes of channel bits, as AnalyseDump reads
// them.
constexpr quint32 SectorHeaderSize = 20;
// An entry header holds the channel byte, the length byte, then time, NEXT and PREV as 32-bit
// values at offsets 2, 6 and 10, and a 16-bit content type at offset 14.
constexpr quint32 EntryHeaderSize = 16;

// The time a DBEmpty sector stamp converts to; sector times equal to it mark erased sectors.
const double EmptyTime = DBTimeToDateTime(DBEmpty);

// Callers must pass an offset with four bytes behind it; ReadAt and PayloadSize size every buffer
// these readers see.
quint32 U32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
qint32 I32(const QByteArray& b, int at)
{
    return qint32(U32(b, at));
}
// Copies the bit pattern into a float through memcpy rather than a pointer cast, so the 32 bits
// are read as a float without breaking aliasing rules.
float F32(const QByteArray& b, int at)
{
    const quint32 raw = U32(b, at);
    float f = 0;
    std::memcpy(&f, &raw, sizeof f);
    return f;
}

// Zero-padded upper-case hex, e.g. Hex(0x1A, 2) gives "1A" and Hex(0x20014, 8) gives "00020014".
QString Hex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// Three digits, e.g. 7 gives "007"; WalkChannel parses channel numbers back from these fixed
// positions, so the width must stay at three.
QString Digits3(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The length a content type demands; "PacketLen" text when it does not fit.
QString LengthFault(int type, int length)
{
    // Indexed by content type, these are whole packet lengths: header 16 plus payload, e.g. type 1
    // is 16 + 6 = 22. Type 5 needs at least 18, the header plus its 2-byte info code; other types
    // give an empty string.
    static const int exact[] = {0, 22, 26, 36, 38};
    if (type >= 1 && type <= 4 && length != exact[type])
        return QStringLiteral("PacketLen %1 <> %2 (ContentType %3)").arg(length).arg(exact[type]).arg(type);
    if (type == 5 && length < 18)
        return QStringLiteral("PacketLen %1 < 18 (ContentType 5)").arg(length);
    return {};
}

// The payload bytes each content type holds after the entry header.
int PayloadSize(int type, int length)
{
    switch (type) {
    case 1:
        return 6;
    case 2:
        return 10;
    case 3:
        return 20;
    case 4:
        return 22;
    case 5:
        // Type 5 holds the 2-byte code plus every byte past 18, e.g. length 21 gives 5; unknown
        // types give 0, so nothing is read for them.
        return 2 + qMax(0, length - 18);
    default:
        return 0;
    }
}

} // namespace

double DBTimeToDateTime(quint32 seconds)
{
    // 2000-01-01 as a day number since 1899-12-30.
    constexpr double Day2000 = 36526.0;
    // Seconds counted from 2000-01-01 become fractional days, e.g. 86400 gives 36527.0 and 43200
    // gives 36526.5.
    return Day2000 + double(seconds) / 86400.0;
}

bool ChannelInSector(const QByteArray& bits, int channel)
{
    // Channel 1 is bit 0 of byte 0, channel 10 bit 1 of byte 1; a cleared bit marks the channel as
    // present, and a channel outside the bytes counts as absent.
    const int index = (channel - 1) / 8;
    if (channel < 1 || index >= bits.size())
        return false;
    return (uchar(bits.at(index)) & (1 << ((channel - 1) % 8))) == 0;
}

QString DBDateTimeText(double dateTime)
{
    int y, m, d, h, n, s, ms;
    // Milliseconds are decoded but dropped from the text.
    DecodeDateTime(dateTime, y, m, d, h, n, s, ms);
    return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat) + u' ' +
           LongTimeOfDayText(h * 3600 + n * 60 + s);
}

QString DBInfoCodeName(int code)
{
    static const struct
    {
        int Code;
        const char* Name;
    } names[] = {{0x00, "TYP_BEOBACHTER_AKTIVIERT"},
                 {0x01, "TYP_MW_EINGABE"},
                 {0x02, "TYP_NOTIZ"},
                 {0x10, "TYP_ZEIT_VERSTELLT"},
                 {0x11, "TYP_AUSFALL_ÜBER_SI"},
                 {0x12, "TYP_NETZAUSFALL"},
                 {0x13, "TYP_NETZWIEDERKEHR"},
                 {0x14, "TYP_GRENZWERT"},
                 {0x15, "TYP_ALARM"},
                 {0x16, "TYP_ACCESS"},
                 {0x17, "TYP_WRITE_CONFIG"},
                 {0x18, "TYP_WRITE_SERVICE"},
                 {0x19, "TYP_WRITE_PARAM"},
                 {0x1A, "TYP_WRITE_SOFTWARE"},
                 {0x1B, "TYP_EVENT_LOG"},
                 {0x1C, "TYP_MEASUREMENT_LOG  obsolete"},
                 {0x1D, "TYP_TRANSP_MODE"},
                 {0x1E, "TYP_ERASE_DB / TYP_INFO_END"},
                 {0x50, "TYP_EXTEND"},
                 {0x53, "TYP_RESETCAUSE"}};
    // Linear lookup; a code not in the table gives "undef.".
    for (const auto& n : names)
        if (n.Code == code)
            return QString::fromUtf8(n.Name);
    return QStringLiteral("undef.");
}

void TKorvoDBAnalysis::ShowAnalysisMessage(const QString& text)
{
    DialogService().ShowMessage(text);
}

qint64 TKorvoDBAnalysis::FileSize() const
{
    return DBFile.isOpen() ? DBFile.size() : 0;
}

bool TKorvoDBAnalysis::ReadAt(quint32 offset, qint64 count, QByteArray& bytes)
{
    // Succeeds only when the file is open, the whole range lies inside it and exactly count bytes
    // arrive; a short read still overwrites bytes.
    if (!DBFile.isOpen() || qint64(offset) + count > DBFile.size() || !DBFile.seek(offset))
        return false;
    bytes = DBFile.read(count);
    return bytes.size() == count;
}

void TKorvoDBAnalysis::Message(const QString& text, quint32 offset)
{
    MessageLines.append({text, offset});
}

void TKorvoDBAnalysis::ClearAnalysis()
{
    ChannelLines.clear();
    MessageLines.clear();
    ChannelDataLines.clear();
    InfoDataLines.clear();
    SummaryText = QStringLiteral("-");
    // Neither closes DBFile nor resets ChannelArray or the start and end sectors; AnalyseDump sets
    // those anew.
    for (TSector& s : SectorArray)
        s = TSector();
}

void TKorvoDBAnalysis::AnalyseDump()
{
    // A missing file leaves the previous file and results untouched.
    if (!QFile::exists(PathFileName))
        return;
    DBFile.close();
    DBFile.setFileName(PathFileName);
    if (!DBFile.open(QIODevice::ReadOnly))
        return;

    const qint64 size = DBFile.size();
    // Size must be a multiple of 64 KiB between 64 KiB and DBMaxFileSize; e.g. 0x18000 is in range
    // but fails the multiple test, which picks the second message.
    if (size < 0x10000 || size > DBMaxFileSize || size % 0x10000 != 0) {
        const bool range = size < 0x10000 || size > DBMaxFileSize;
        DBFile.close();
        DBFile.setFileName(QString());
        ShowAnalysisMessage(PathFileName +
                            (range ? QStringLiteral("  hat nicht die korrekte Größe!")
                                   : QStringLiteral("  hat nicht die korrekte Größe (N * 64kB)!")));
        return;
    }

    // Only sectors the dump holds are read; a failed header read stops the loop, leaving later
    // sectors as they were.
    const int inFile = int(qMin<qint64>(DBSectorCount, size / DBSectorSize));
    for (int s = 0; s < inFile; ++s) {
        QByteArray header;
        if (!ReadAt(s * DBSectorSize, SectorHeaderSize, header))
            break;
        SectorArray[s].Time = DBTimeToDateTime(U32(header, 0));
        SectorArray[s].Bits = header.mid(4, 16);
    }

    DBStartSector = DBEndSector = -1;
    int used = 0;
    if (SectorArray[DBSectorCount - 1].Time == EmptyTime) {
        // The ring has not wrapped yet: it runs from sector 0 up to the
        // first sector that is empty or older than sector 0.
        SectorArray[DBSectorCount - 1].Time = DBAbsent;
        DBStartSector = 0;
        int p = 1;
        // E.g. sector 0 at T0, sectors 1 to 4 later, sector 5 empty: p stops at 5, so the end
        // sector is 4, sectors 5 onward become absent and five sectors count as used.
        while (p < DBSectorCount) {
            const double t = SectorArray[p].Time;
            if (t == EmptyTime || t == DBAbsent || t <= SectorArray[0].Time)
                break;
            ++p;
        }
        DBEndSector = p - 1;
        for (int s = p; s < DBSectorCount; ++s)
            SectorArray[s].Time = DBAbsent;
        used = p;
    } else {
        // Full ring. A dump shorter than the database lacks sectors: those
        // never become a limit, and only the sectors it holds count.
        double earliest = 0, latest = 0;
        // Strict comparisons keep the lowest sector index when two sectors share the earliest or
        // latest time.
        for (int s = 0; s < DBSectorCount; ++s) {
            const double t = SectorArray[s].Time;
            if (t == EmptyTime || t == DBAbsent)
                continue;
            if (DBStartSector < 0 || t < earliest) {
                DBStartSector = s;
                earliest = t;
            }
            if (DBEndSector < 0 || t > latest) {
                DBEndSector = s;
                latest = t;
            }
        }
        used = inFile;
    }

    // Steps through the end sector's entries by their length bytes and records the last position
    // with a channel byte of 1 to 254; an erased area, a length of 0 or 255 or the sector end
    // stops it. WalkChannel uses this pointer to bound NEXT pointers.
    DBLastEntryPtr = 0;
    if (DBEndSector >= 0) {
        const quint32 end = (DBEndSector + 1) * DBSectorSize;
        quint32 pos = DBEndSector * DBSectorSize + SectorHeaderSize;
        QByteArray head;
        while (pos + 2 <= end && ReadAt(pos, 2, head)) {
            const int channel = uchar(head.at(0));
            const int length = uchar(head.at(1));
            if (channel < 1 || channel > 254)
                break;
            DBLastEntryPtr = pos;
            if (length == 0 || length == 255)
                break;
            pos += length;
            if (pos >= end)
                break;
        }
    }

    // Each channel's time range and start sector come from the sectors whose bits mark it, the
    // earliest such sector being its start sector.
    for (int c = 1; c <= DBInfoChannel; ++c)
        ChannelArray[c] = TChannel();
    // Whole-database times ignore absent and erased sectors.
    double dbFirst = DBAbsent, dbLast = DBAbsent;
    for (int s = 0; s < DBSectorCount; ++s) {
        const double t = SectorArray[s].Time;
        if (t == DBAbsent)
            continue;
        // An erased sector in a full ring has no time to show.
        if (t != EmptyTime) {
            if (dbFirst == DBAbsent || t < dbFirst)
                dbFirst = t;
            if (dbLast == DBAbsent || t > dbLast)
                dbLast = t;
        }
        for (int c = 1; c <= DBInfoChannel; ++c) {
            if (!ChannelInSector(SectorArray[s].Bits, c))
                continue;
            TChannel& ch = ChannelArray[c];
            ch.Present = true;
            if (ch.FirstTime == DBAbsent || t < ch.FirstTime) {
                ch.FirstTime = t;
                ch.StartSector = s;
            }
            if (ch.LastTime == DBAbsent || t > ch.LastTime)
                ch.LastTime = t;
        }
    }

    auto timeText = [](double t) { return t == DBAbsent ? QStringLiteral("-") : DBDateTimeText(t); };
    for (int c = 1; c <= DBInfoChannel; ++c) {
        const TChannel& ch = ChannelArray[c];
        if (!ch.Present)
            continue;
        // Both prefixes are nine characters wide; WalkChannel reads the channel from them and
        // keeps the first nine characters when it rewrites the line.
        const QString prefix = c == DBInfoChannel
                                   ? QStringLiteral("Ch.INFO: ")
                                   : QStringLiteral("Ch. ") + Digits3(c) + QStringLiteral(": ");
        // The line's offset is its start sector's file position.
        ChannelLines.append({prefix + timeText(ch.FirstTime) + QStringLiteral(" - ") + timeText(ch.LastTime) +
                                 QStringLiteral("  (") + QString::number(ch.StartSector) + u')',
                             quint32(ch.StartSector) * DBSectorSize});
    }

    SummaryText = QStringLiteral("Datenbank (") + QString::number(used) + QStringLiteral(" Sektoren): ") +
                  timeText(dbFirst) + QStringLiteral(" - ") + timeText(dbLast) +
                  QStringLiteral("  (Startsektor: ") + QString::number(DBStartSector) + u')';

    // One line per sector: its time and its channel-bit bytes in hex, at the sector's file offset.
    for (int s = 0; s < DBSectorCount; ++s) {
        QString line = QStringLiteral("Sector ") + Digits3(s) + QStringLiteral(": ") +
                       timeText(SectorArray[s].Time) + QStringLiteral(" /");
        for (char b : SectorArray[s].Bits)
            line += u' ' + Hex(uchar(b), 2);
        Message(line, s * DBSectorSize);
    }
}

QString TKorvoDBAnalysis::ChannelName(const TWalk& walk) const
{
    return walk.Info ? QStringLiteral("INFO") : QString::number(walk.Channel);
}

void TKorvoDBAnalysis::WalkChannel(int channelLine)
{
    if (channelLine < 0 || channelLine >= ChannelLines.size() || !DBFile.isOpen())
        return;
    const QString line = ChannelLines[channelLine].Text;
    if (line.size() < 7)
        return;
    TWalk walk;
    // An INFO line has "INFO" at positions 3 to 6, any other line three digits at 4 to 6; numbers
    // above 120 are rejected.
    if (line.mid(3, 4) == QStringLiteral("INFO")) {
        walk.Info = true;
        walk.Channel = DBInfoChannel;
        walk.Data = &InfoDataLines;
    } else {
        bool ok = false;
        walk.Channel = line.mid(4, 3).toInt(&ok);
        if (!ok || walk.Channel < 1 || walk.Channel > 120)
            return;
        walk.Data = &ChannelDataLines;
    }
    // Replaces the old list of that kind and the messages, including the sector lines from
    // AnalyseDump.
    walk.Data->clear();
    MessageLines.clear();
    Message(QStringLiteral("****************** Kanal ") + ChannelName(walk) +
                QStringLiteral(" ******************"),
            0);

    int sector = -1;
    const int first = qMax(0, DBStartSector);
    // Searches in ring order from the start sector, e.g. with start 5 it checks 5, 6, up to the
    // last sector, then 0 to 4, so the channel's oldest sector is taken; with no start sector it
    // begins at 0.
    for (int i = 0; i < DBSectorCount && sector < 0; ++i) {
        const int s = (first + i) % DBSectorCount;
        if (ChannelInSector(SectorArray[s].Bits, walk.Channel))
            sector = s;
    }
    if (sector < 0) {
        ShowAnalysisMessage(QStringLiteral("Kanal ") + ChannelName(walk) +
                            QStringLiteral(" in keinem Sector-Header gefunden!"));
        return;
    }
    quint32 offset = 0;
    // FindFirstChannelEntry reports its own failure.
    if (!FindFirstChannelEntry(sector, walk, offset))
        return;

    // Two entries pointing at each other would keep a wrapped ring's walk
    // going for ever: an offset met a second time ends it.
    QSet<quint32> visited;
    const qint64 size = FileSize();
    for (;;) {
        if (visited.contains(offset)) {
            Message(StopFehler, 0);
            break;
        }
        visited.insert(offset);
        TEntry entry;
        // Fatal also comes from a bad NEXT pointer, so such an entry stops the walk before being
        // listed.
        if (ReadEntry(offset, walk, entry) == TRead::Fatal) {
            Message(StopFehler, 0);
            break;
        }
        // The range of the entries actually walked, used to rewrite the channel line.
        const double t = DBTimeToDateTime(entry.Time);
        if (walk.First == DBAbsent || t < walk.First)
            walk.First = t;
        if (walk.Last == DBAbsent || t > walk.Last)
            walk.Last = t;
        ListEntry(entry, walk);

        if (!entry.Last) {
            if (entry.Next == offset) {
                Message(QStringLiteral("NEXT Ptr zeigt auf eigenen Eintrag  $") + Hex(entry.Next, 8), offset);
                Message(StopFehler, 0);
                break;
            }
            // Unwrapped, entries run forward, so NEXT must lie between this entry and the last
            // entry. Wrapped, a step backward is allowed only into the area up to the last entry,
            // e.g. from 0x30000 to 0x10000 with the last entry at 0x10100, but not to 0x20000.
            const bool wrapped = DBEndSector < DBStartSector;
            const bool outside = wrapped ? entry.Next < offset && entry.Next > DBLastEntryPtr
                                         : entry.Next < offset || entry.Next > DBLastEntryPtr;
            if (outside) {
                Message(QStringLiteral("NEXT Ptr zeigt in ungültigen Bereich  $") + Hex(entry.Next, 8),
                        offset);
                Message(StopKanalEnde, 0);
                break;
            }
        }
        if (entry.Prev == offset) {
            Message(QStringLiteral("PREV Ptr zeigt auf eigenen Eintrag  $") + Hex(entry.Prev, 8), offset);
            Message(StopFehler, 0);
            break;
        }
        // A PREV mismatch is reported but does not stop the walk.
        if (entry.Prev != DBEmpty && entry.Prev != walk.PrevOffset)
            Message(QStringLiteral("PREV Ptr zeigt nicht auf Predecessor-Eintrag  $") + Hex(entry.Prev, 8),
                    offset);
        // The newest entry of the channel is listed; its chain ends here.
        if (entry.Last)
            break;
        walk.PrevOffset = offset;
        // The next header must fit in the file, e.g. with size 0x40000 a NEXT of 0x3FFF8 ends the
        // walk.
        if (qint64(entry.Next) + EntryHeaderSize > size) {
            Message(QStringLiteral("NEXT Ptr zeigt ausserhalb der Dateigröße  $") + Hex(entry.Next, 8),
                    offset);
            Message(StopKanalEnde, 0);
            break;
        }
        offset = entry.Next;
    }

    // Keeps the nine-character prefix and the "  (sector)" tail so the line can still be walked
    // again.
    if (walk.Listed) {
        TDumpLine& l = ChannelLines[channelLine];
        const qsizetype rest = l.Text.lastIndexOf(QStringLiteral("  ("));
        l.Text = l.Text.left(9) + DBDateTimeText(walk.First) + QStringLiteral(" - ") +
                 DBDateTimeText(walk.Last) + (rest >= 0 ? l.Text.mid(rest) : QString());
    }
}

bool TKorvoDBAnalysis::FindFirstChannelEntry(int sector, TWalk& walk, quint32& found)
{
    const quint32 end = (sector + 1) * DBSectorSize;
    quint32 pos = sector * DBSectorSize + SectorHeaderSize;
    QString reason;
    QByteArray head;
    // The first header with the channel's number is taken without further checks; any other header
    // must be valid to step over by its length.
    while (pos + EntryHeaderSize <= end && ReadAt(pos, EntryHeaderSize, head)) {
        const int channel = uchar(head.at(0));
        const int length = uchar(head.at(1));
        const int type = U16(head, 14);
        if (channel == walk.Channel) {
            found = pos;
            return true;
        }
        if (channel < 1 || channel > DBInfoChannel)
            reason = QStringLiteral("Ungültige Kanalnummer gefunden");
        else if (length == 0 || length == 255)
            reason = QStringLiteral("PacketLen ist ") + QString::number(length);
        else if (type < 1 || type > 5)
            reason = QStringLiteral("Ungültiger ContentType ") + QString::number(type) +
                     QStringLiteral(" gefunden");
        else
            reason = LengthFault(type, length);
        // Reaching the sector end or a failed read also ends the loop, but with an empty reason in
        // the message.
        if (!reason.isEmpty())
            break;
        pos += length;
    }
    ShowAnalysisMessage(QStringLiteral("Kanal ") + ChannelName(walk) +
                        QStringLiteral(" in dessen Startsector ") + QString::number(sector) +
                        QStringLiteral(" nicht gefunden! ($") + Hex(pos, 8) + QStringLiteral(" / ") + reason +
                        u')');
    return false;
}

bool TKorvoDBAnalysis::CheckEntryPtr(const char* name, quint32& p, quint32 offset)
{
    // DBEmpty passes as "no pointer"; a pointer beyond the maximum size or inside a sector's first
    // 20 bytes is reported and replaced by DBEmpty.
    if (p == DBEmpty)
        return true;
    if (p > DBMaxFileSize) {
        Message(QLatin1String(name) + QStringLiteral(" Ptr ist ausserhalb  $") + Hex(p, 8), offset);
        p = DBEmpty;
        return false;
    }
    if (p % DBSectorSize < SectorHeaderSize) {
        Message(QLatin1String(name) + QStringLiteral(" Ptr zeigt in Sector Header  $") + Hex(p, 8), offset);
        p = DBEmpty;
        return false;
    }
    return true;
}

void TKorvoDBAnalysis::CheckInterval(const char* name, qint32 n, quint32 offset)
{
    // Zero passes; a negative interval is reported without the allowed-value check.
    if (n < 0) {
        Message(QLatin1String(name) + QStringLiteral(" Intervall ist negativ: ") + QString::number(n),
                offset);
        return;
    }
    // Compared as its "hh:mm:ss" text, whose hours wrap at a day.
    if (n > 0 && !IsAllowedInterval(n == 86400 ? n : n % 86400))
        Message(QLatin1String(name) + QStringLiteral(" Intervall ist ungültig: ") + QString::number(n),
                offset);
}

// Only an unreadable header or payload, a wrong channel number or a bad NEXT pointer return Fatal;
// every other fault is just a message.
TKorvoDBAnalysis::TRead TKorvoDBAnalysis::ReadEntry(quint32 offset, TWalk& walk, TEntry& entry)
{
    QByteArray head;
    if (!ReadAt(offset, EntryHeaderSize, head))
        return TRead::Fatal;
    entry.Offset = offset;
    entry.Channel = uchar(head.at(0));
    entry.Length = uchar(head.at(1));
    entry.Time = U32(head, 2);
    entry.Next = U32(head, 6);
    entry.Prev = U32(head, 10);
    entry.Type = U16(head, 14);

    if (walk.Info && entry.Channel != DBInfoChannel) {
        Message(QStringLiteral("INFO-Nr %1 <> 121").arg(entry.Channel), offset);
        return TRead::Fatal;
    }
    if (!walk.Info && entry.Channel != walk.Channel) {
        Message(QStringLiteral("KanalNr %1 <> %2").arg(entry.Channel).arg(walk.Channel), offset);
        return TRead::Fatal;
    }
    // Times must rise strictly from entry to entry along the chain.
    if (entry.Time <= walk.PrevTime)
        Message(QStringLiteral("Eintrag-Zeit ") + DBDateTimeText(DBTimeToDateTime(entry.Time)) +
                    QStringLiteral("  <=  voriger Zeit ") + DBDateTimeText(DBTimeToDateTime(walk.PrevTime)),
                offset);
    walk.PrevTime = entry.Time;

    bool nextOk = true;
    // Decided before the pointer check, so a NEXT replaced by DBEmpty makes the result Fatal
    // rather than marking the entry as the last.
    entry.Last = entry.Next == DBEmpty;
    if (!entry.Last)
        nextOk = CheckEntryPtr("NEXT", entry.Next, offset);
    CheckEntryPtr("PREV", entry.Prev, offset);

    if (walk.Info && entry.Type != 5)
        Message(QStringLiteral("ContentType %1 ungültig (5)").arg(entry.Type), offset);
    if (!walk.Info && (entry.Type < 1 || entry.Type > 4))
        Message(QStringLiteral("ContentType %1 ungültig (1..4)").arg(entry.Type), offset);

    // A wrong length is only reported; the payload is still read with the layout its type demands.
    const QString fault = LengthFault(entry.Type, entry.Length);
    if (!fault.isEmpty())
        Message(fault, offset);
    const int payload = PayloadSize(entry.Type, entry.Length);
    if (payload > 0 && !ReadAt(offset + EntryHeaderSize, payload, entry.Payload))
        return TRead::Fatal;
    if (entry.Type == 4) {
        // Type 4 holds storage and sampling intervals at payload offsets 4 and 8, decimals at 12
        // and flags at 14.
        const qint32 storage = I32(entry.Payload, 4);
        const qint32 sampling = I32(entry.Payload, 8);
        CheckInterval("STORAGE", storage, offset);
        CheckInterval("SAMPLING", sampling, offset);
        if (storage > 0 && storage < sampling)
            Message(QStringLiteral("Storage int. < Sample int."), offset);
        int decimals = U16(entry.Payload, 12);
        if (decimals > 9) {
            Message(QStringLiteral("Nachkommastellen ungültig: ") + QString::number(decimals), offset);
            decimals = 0;
        }
        // Sets the decimals for formatting the values of the following entries; an invalid count
        // falls back to 0.
        walk.Decimals = decimals;
        // The entry after a parameter entry may carry the same time.
        walk.PrevTime = entry.Time - 1;
    }
    return nextOk ? TRead::Next : TRead::Fatal;
}

// Each formatted line goes into the walk's list with the entry's offset, and marks the walk as
// having listed something.
void TKorvoDBAnalysis::ListEntry(const TEntry& entry, TWalk& walk)
{
    const QString time = DBDateTimeText(DBTimeToDateTime(entry.Time));
    const QByteArray& p = entry.Payload;
    auto value = [&walk](float v) { return QString::fromLatin1(FloatToStrDec(walk.Decimals, double(v))); };
    auto add = [&](const QString& text) {
        walk.Data->append({text, entry.Offset});
        walk.Listed = true;
    };
    // Continuation lines of a parameter entry are indented by 34 spaces.
    const QString indent(34, u' ');
    if (walk.Info) {
        if (entry.Type != 5)
            return;
        // INFO entries show their code and its name, then every remaining payload byte in hex.
        const int code = U16(p, 0);
        QString line = time + QStringLiteral(" ($") + Hex(code, 2) + QStringLiteral("): ") +
                       DBInfoCodeName(code) + QString(5, u' ');
        for (qsizetype i = 2; i < p.size(); ++i)
            line += u' ' + Hex(uchar(p.at(i)), 2);
        add(line);
        return;
    }
    switch (entry.Type) {
    case 1:
        // Type 1 is a value and a 16-bit word; type 2 adds a time, type 3 two such triples.
        add(time + u' ' + value(F32(p, 0)) + QStringLiteral(" / ") + QString::number(U16(p, 4)));
        break;
    case 2:
        add(time + u' ' + value(F32(p, 0)) + QStringLiteral(" / ") + QString::number(U16(p, 4)) +
            QStringLiteral(" - ") + DBDateTimeText(DBTimeToDateTime(U32(p, 6))));
        break;
    case 3:
        add(time + QStringLiteral(" Extrema ") + value(F32(p, 0)) + QStringLiteral(" / ") +
            QString::number(U16(p, 4)) + QStringLiteral(" / ") + DBDateTimeText(DBTimeToDateTime(U32(p, 6))) +
            QStringLiteral("  -  ") + value(F32(p, 10)) + QStringLiteral(" / ") +
            QString::number(U16(p, 14)) + QStringLiteral(" / ") +
            DBDateTimeText(DBTimeToDateTime(U32(p, 16))));
        break;
    case 4:
        // The intervals show as 24-hour time texts; sampling comes first, although it is stored
        // after storage.
        add(time + QStringLiteral(" Sample Int.: ") + QString::fromLatin1(SecToTimeStr24(I32(p, 8))));
        add(indent + QStringLiteral("Storage Int.: ") + QString::fromLatin1(SecToTimeStr24(I32(p, 4))));
        add(indent + QStringLiteral("Nachkommast.: ") + QString::number(U16(p, 12)));
        add(indent + QStringLiteral("Flags: $") + Hex(U16(p, 14), 4));
        break;
    default:
        break;
    }
}
