#pragma once
// Block-protocol value answers as the older loggers send them: a K28 date
// and a K24 time at the head, then per channel a K06 (flags, kind, number)
// and a K20 whose last character is the decimals, directly followed by six
// characters of raw value and six of its time hhmmss. The whole answer goes
// into one block of SimOp1Block.
#include "support/SimPeer.h"

#include <QByteArray>
#include <QList>

struct TSimOp1Channel
{
    QByteArray Channel;         // four characters
    QByteArray Raw;             // six characters, "+01234"
    QByteArray Time = "120000"; // hhmmss of the value
    char Decimals = '2';
    QByteArray Kind = "0000"; // "9700": a status word
};

inline TSimOp1Channel SimOp1Channel(const QByteArray& channel, const QByteArray& raw,
                                    const QByteArray& time = "120000", char decimals = '2')
{
    TSimOp1Channel c;
    c.Channel = channel;
    c.Raw = raw;
    c.Time = time;
    c.Decimals = decimals;
    return c;
}

// K28 + K24 items: date "DD.MM.YY", time "hh:mm:ss".
inline QByteArray SimOp1ValueHead(const QByteArray& date, const QByteArray& time)
{
    return "K280" + date + "K240" + time;
}

inline QByteArray SimOp1ValueEntry(const TSimOp1Channel& c)
{
    return "K060" + c.Kind + c.Channel + "K2000000000" + c.Decimals + c.Raw + c.Time;
}

inline QByteArray SimOp1ValueAnswer(const QByteArray& date, const QByteArray& time,
                                    const QList<TSimOp1Channel>& channels)
{
    QByteArray body = "K01000012345" + SimOp1ValueHead(date, time);
    for (const TSimOp1Channel& c : channels)
        body += SimOp1ValueEntry(c);
    return body;
}

// An online answer in one last block, as the loggers send it without CRC.
inline QByteArray SimOp1AnswerBlock(const QByteArray& body)
{
    return SimOp1Block(body, 0, true, false);
}

// The bubbler's level channel "0001" with its raw value, decimals 3.
inline QByteArray SimOp1LevelAnswer(const QByteArray& raw)
{
    return SimOp1AnswerBlock(
        SimOp1ValueAnswer("10.12.26", "12:00:00", {SimOp1Channel("0001", raw, "120000", '3')}));
}
