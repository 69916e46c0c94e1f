#pragma once
// The IP logger's flash database as a dump file: ring limits, the channels
// present, and the walk along one channel's entry chain with every
// inconsistency listed. Produces text lines, each with the file offset it
// is about; the dump window shows them. Texts are German literals.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

// One output line and the file offset it refers to (0 for headings).
struct TDumpLine
{
    QString Text;
    quint32 Offset = 0;
};

constexpr quint32 DBSectorSize = 0x4000;
constexpr int DBSectorCount = 152;
constexpr quint32 DBMaxFileSize = 0x260000;
constexpr quint32 DBEmpty = 0xFFFFFFFF;
constexpr int DBInfoChannel = 121;
// Marks a sector that is absent or a time that is unset.
constexpr double DBAbsent = -9999999.0;

// Seconds since 2000-01-01 as a day number with the time as fraction.
double DBTimeToDateTime(quint32 seconds);
// Bit 0 of the channel's bitmap bit means the sector holds that channel;
// an empty bitmap holds none.
bool ChannelInSector(const QByteArray& bits, int channel);
// The system's short date and long time.
QString DBDateTimeText(double dateTime);
// The name of an INFO entry's event code; "undef." for unknown codes.
QString DBInfoCodeName(int code);

class TKorvoDBAnalysis
{
public:
    struct TSector
    {
        double Time = DBAbsent;
        QByteArray Bits;
    };
    struct TChannel
    {
        bool Present = false;
        double FirstTime = DBAbsent;
        double LastTime = DBAbsent;
        int StartSector = -1;
    };

    virtual ~TKorvoDBAnalysis() = default;

    TSector SectorArray[DBSectorCount];
    TChannel ChannelArray[DBInfoChannel + 1]; // index 1..121
    QString PathFileName;
    QFile DBFile;
    int DBStartSector = -1;
    int DBEndSector = -1;
    quint32 DBLastEntryPtr = 0;

    // The outputs.
    QList<TDumpLine> ChannelLines;
    QString SummaryText = QStringLiteral("Datenbank: von - bis");
    QList<TDumpLine> MessageLines;
    QList<TDumpLine> ChannelDataLines;
    QList<TDumpLine> InfoDataLines;

    void ClearAnalysis();
    void AnalyseDump();
    // Walks the channel of a line of ChannelLines (by its index there).
    void WalkChannel(int channelLine);

protected:
    // A message box of the analysis.
    virtual void ShowAnalysisMessage(const QString& text);

private:
    struct TWalk
    {
        bool Info = false;
        int Channel = 0;
        QList<TDumpLine>* Data = nullptr;
        double First = DBAbsent;
        double Last = DBAbsent;
        quint32 PrevTime = 0;
        int Decimals = 0;
        quint32 PrevOffset = DBEmpty;
        bool Listed = false;
    };
    struct TEntry
    {
        quint32 Offset = 0;
        int Channel = 0;
        int Length = 0;
        quint32 Time = 0;
        quint32 Next = DBEmpty;
        quint32 Prev = DBEmpty;
        int Type = 0;
        QByteArray Payload; // from entry offset 16, as far as the file holds it
        bool Last = false;  // NEXT was the empty value
    };
    enum class TRead { Next, Fatal };

    bool ReadAt(quint32 offset, qint64 count, QByteArray& bytes);
    qint64 FileSize() const;
    void Message(const QString& text, quint32 offset);
    bool FindFirstChannelEntry(int sector, TWalk& walk, quint32& found);
    TRead ReadEntry(quint32 offset, TWalk& walk, TEntry& entry);
    bool CheckEntryPtr(const char* name, quint32& p, quint32 offset);
    void CheckInterval(const char* name, qint32 n, quint32 offset);
    void ListEntry(const TEntry& entry, TWalk& walk);
    QString ChannelName(const TWalk& walk) const;
};
