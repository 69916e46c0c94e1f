#include "data/ZMLDataReader.h"

#include "common/DateUtils.h"
#include "common/FileUtils.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/XmlText.h"

#include <QFile>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// The window is refilled in pieces of this size once it runs low.
constexpr qsizetype WindowPiece = 10000;
constexpr qsizetype WindowLow = 1000;
constexpr double NoValue = -9999999;

const QByteArray VT = "VT";

// A value beyond what a single holds counts as no number, as a text that
// does not convert does.
float ToSingle(double v)
{
    if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX))
        return float(NoValue);
    return float(v);
}

} // namespace

TZMLDataReader::TZMLDataReader()
{
    // Attribute names are plain ASCII: looked up without the locale's
    // collation, which would cost more than the rest of a value's step.
    AttrList.SetUseLocale(false);
    Reset();
}

void TZMLDataReader::Reset()
{
    InStr.clear();
    WorkStr.clear();
    InStrLength = 0;
    AttrList.Clear();
    MsNr.clear();
    SsNr.clear();
    MsName.clear();
    SsName.clear();
    Dimension.clear();
    MsTyp.clear();
    KommaPos = -1;
    AktDate = 0;
    OldestDT = 0;
    NewestDT = 0;
    MwValue = 0;
    MwValueStr.clear();
    MwZeit = 0;
    MwUzStr.clear();
    ErrorCode.clear();
    Eof = true;
    InStrPos = 0;
    WorkPos = 0;
    UnreadValues = 0;
}

void TZMLDataReader::LoadFile(const QString& pathAndFile)
{
    Reset();
    QFile file(pathAndFile);
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        StreamToText(file, InStr);
        Eof = InStr.isEmpty();
    }
}

void TZMLDataReader::LoadString(const QByteArray& s)
{
    Reset();
    InStr = s;
    Eof = s.isEmpty();
}

void TZMLDataReader::AnalyzeAndGetFirstValue()
{
    KommaPos = -1;
    Eof = true;
    XMLGetAttribute("StationData", "stationId", InStr, MsNr, false);
    XMLGetAttribute("StationData", "name", InStr, MsName, false);
    XMLGetAttribute("StationInfo", "deviceType", InStr, MsTyp, false);

    // Only the first channel is ever read; the text after it is not needed,
    // so the element is taken without cutting it out of the whole text.
    QByteArray channel;
    XMLGetTag("ChannelData", InStr, false, channel, &AttrList);
    InStr = std::move(channel);
    InStrPos = 0;
    if (InStr.isEmpty())
        return;
    SsNr = AttrList.Values("channelId");
    SsName = AttrList.Values("name");
    Dimension = DecodeNumCharRefs(AttrList.Values("unit"));

    QByteArray values;
    XMLGetTag("Values", InStr, false, values);
    InStr = std::move(values);
    InStrLength = int(qMin<qsizetype>(InStr.size(), INT_MAX));

    WorkStr.clear();
    WorkPos = 0;
    Refill();
    if (ReadValue()) {
        OldestDT = MwZeit;
        NewestDT = MwZeit;
        Eof = false;
    }
}

void TZMLDataReader::GetNextValue()
{
    while (WorkPos < WorkStr.size() && static_cast<unsigned char>(WorkStr[WorkPos]) < 33)
        ++WorkPos;
    if (InStrPos < InStr.size() && WorkStr.size() - WorkPos < WindowLow)
        Refill();
    ReadValue();
}

void TZMLDataReader::Refill()
{
    // The part already read goes first, so the window stays small.
    WorkStr.remove(0, WorkPos);
    WorkPos = 0;
    const qsizetype n = qMin(WindowPiece, InStr.size() - InStrPos);
    WorkStr.append(InStr.constData() + InStrPos, n);
    InStrPos += n;
    if (InStrPos == InStr.size()) {
        InStr.clear();
        InStrPos = 0;
    }
}

bool TZMLDataReader::ReadValue()
{
    MwValueStr.clear();
    if (WorkPos < WorkStr.size())
        XMLExtractTagFrom(VT, WorkStr, WorkPos, MwValueStr, &AttrList);
    if (MwValueStr.isEmpty()) {
        Eof = true;
        CountUnreadValues();
        return false;
    }
    MwValue = ToSingle(StrToFloatTolDef(MwValueStr, NoValue));
    MwUzStr = AttrList.Values("t");
    MwZeit = ISOStrToDateTime(MwUzStr);
    AktDate = std::trunc(MwZeit);
    if (!(MwZeit >= OldestDT))
        OldestDT = MwZeit;
    if (!(MwZeit <= NewestDT))
        NewestDT = MwZeit;
    ErrorCode = AttrList.Values("errorcode");
    if (KommaPos < 0 && ErrorCode.isEmpty()) {
        qsizetype p = MwValueStr.indexOf('.');
        if (p < 0)
            p = MwValueStr.indexOf(',');
        KommaPos = p >= 0 ? int(qMin<qsizetype>(MwValueStr.size() - p - 1, 5)) : 0;
    }
    return true;
}

void TZMLDataReader::CountUnreadValues()
{
    // Once, when the reading ends; the start tag of a value may straddle
    // the window's end, so the two unread parts are searched as one.
    const QByteArray rest = WorkStr.mid(WorkPos) + InStr.mid(InStrPos);
    UnreadValues = 0;
    for (qsizetype at = XMLFindStartTag(VT, rest, 0); at >= 0; at = XMLFindStartTag(VT, rest, at + 1))
        ++UnreadValues;
}
