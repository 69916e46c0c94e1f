#pragma once
// The observer window's logic apart from its widgets: the observable
// channels as the logger's configuration describes them (block-protocol
// "F0005" answer, IP logger's "xmlconfig.xml"), the check of an entered
// value against the channel's range, and the value as the logger takes it.
#include <QByteArray>
#include <QList>
#include <QString>

// One observable channel (the data of a TObsChannel row).
struct TObsChannelConfig
{
    QByteArray Nr;             // channel number, four characters
    QByteArray Name;           // text of the name label
    QByteArray Dim;            // unit
    bool Observable = false;   // the value edit is shown
    bool ValueChanges = false; // an entry changes the value ("#")
    bool NoMomValue = false;   // no instantaneous value is read
    bool IsUnipolar = false;
    int KommaPos = 0;
};

struct TObsConfig
{
    // Station number (block protocol) or identifier (IP) and name.
    QByteArray StationNr;
    QByteArray StationName;
    QByteArray LblMs;
    QByteArray LblPower;
    QList<TObsChannelConfig> Channels;
};

// The "F0005" answer read with the stored-data text reader; false when it
// named no station.
bool ParseObserverConfigOP1(const QByteArray& answer, TObsConfig& config);
// The "xmlconfig.xml" answer; a channel without channelId is left out.
void ParseObserverConfigXML(const QByteArray& answer, TObsConfig& config);

// The outcome of checking one entry.
struct TObsEntryCheck
{
    bool Valid = true;
    QByteArray Text; // what the edit shows afterwards (kept when invalid)
    QString Message; // the warning for an entry out of range
};
// An empty or non-numeric entry is valid and empty; a number within the
// channel's range is shown with min(KommaPos, 5) decimals.
TObsEntryCheck ValidateObserverEntry(const QByteArray& text, int kommaPos, bool unipolar);

// The entry (as the check left it) for "F0016": sign and five digits in
// units of its last decimal. Leading zeros go before the padding, so that
// 0.12345 is sent as +12345, not cut to a tenth of it.
QByteArray ObserverValueOP1(const QByteArray& text);
// The entry for the IP logger's page: decimal point.
QByteArray ObserverValueIP(const QByteArray& text);
