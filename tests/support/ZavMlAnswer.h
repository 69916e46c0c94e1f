#pragma once
// ZAV-ML answers of the IP loggers for the values windows: a StationData
// element with its ChannelData elements, each carrying one value element
// ("VT" stored, "VInst" instantaneous) with time stamp, error code and
// value text. Attribute texts are written as given, so a test can put in
// whatever a logger might send.
#include <QByteArray>
#include <QList>

struct TZavMlChannel
{
    QByteArray Id;
    QByteArray Name;
    QByteArray Unit;
    QByteArray Value; // content of the value element; empty: an empty element
    QByteArray Time = "2026-12-10T12:00:00";
    QByteArray ErrorCode; // attribute left out when empty
};

inline TZavMlChannel ZavMlChannel(const QByteArray& id, const QByteArray& name, const QByteArray& unit,
                                  const QByteArray& value, const QByteArray& errorCode = {})
{
    TZavMlChannel c;
    c.Id = id;
    c.Name = name;
    c.Unit = unit;
    c.Value = value;
    c.ErrorCode = errorCode;
    return c;
}

inline QByteArray ZavMlAnswer(const QByteArray& stationId, const QByteArray& stationName,
                              const QByteArray& valueTag, const QList<TZavMlChannel>& channels)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ZAV-ML version=\"1.0\">\r\n"
                      "<StationData stationId=\"" +
                      stationId + "\" name=\"" + stationName + "\">\r\n";
    for (const TZavMlChannel& c : channels) {
        text +=
            "<ChannelData channelId=\"" + c.Id + "\" name=\"" + c.Name + "\" unit=\"" + c.Unit + "\">\r\n";
        text += "<Values><" + valueTag + " t=\"" + c.Time + "\"";
        if (!c.ErrorCode.isEmpty())
            text += " errorcode=\"" + c.ErrorCode + "\"";
        text += ">" + c.Value + "</" + valueTag + "></Values>\r\n</ChannelData>\r\n";
    }
    return text + "</StationData>\r\n</ZAV-ML>\r\n";
}
