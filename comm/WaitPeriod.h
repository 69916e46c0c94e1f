#pragma once
// Small helpers shared by the communication code and the settings pages:
// IPv4 address and port normalisation for typed entries, URL percent
// coding, minutes <-> "hh:mm" texts, and a time-out watch.
#include "common/Object.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>

class QLineEdit;

// "aa:bb" with aa = n div 60 and bb = n mod 60, each brought to exactly two
// characters (padded with "0", or cut to its first two).
QByteArray SecToMinSecStr(int n);
// 60 * hours + minutes of an "hh:mm" text; an unreadable hour counts as 29,
// unreadable minutes as 59, so a bad entry lands beyond the 1440 minutes of a
// day. Negative entries wrap to large values for the same reason.
quint16 HourMinStrToMinutes(const QByteArray& text);

// "a.b.c.d", with ":port" when WithPort is set and the text had one.
QByteArray NormalizeIPAdr(const QByteArray& text, bool WithPort);
// A host name stays as typed (trimmed); a text of digits, dots and colons
// only is normalised as an address with port.
QByteArray NormalizeIPAdrOrName(const QByteArray& text);
// Normalises the control's text (without port) and writes it back; an empty
// entry stays empty when AllowEmpty is set.
void NormalizeIPAdrEdit(QLineEdit* edit, QByteArray& out, bool AllowEmpty);

// The port number a text gives: the default when it is no number, clamped to
// 1..65535 unless both number and default are 0 (0 meaning "none").
int PortNrCheck(const QByteArray& text, int defaultNr);
// PortNrCheck on the control's text, written back to the control.
void EditPortNrCheck(QLineEdit* edit, int& number, int defaultNr);

QByteArray URLEncode(const QByteArray& text);
QByteArray URLDecode(const QByteArray& text);

class TWaitPeriod : public TObject
{
public:
    // Local time at the start, in days since 30 December 1899.
    double StartTime = 0;
    // Length of the watched period in ms, at most one day.
    qint32 Period = 0;

    static constexpr qint32 MaxPeriod = 86400000;

    void SetPeriodAndStart(qint64 PeriodSet);
    // True while the period has not run out.
    bool WaitPeriod() const;

private:
    // The elapsed time is measured on a monotonic clock: a watch must not
    // end early or late when the wall clock is set or summer time changes.
    QElapsedTimer clock_;
};
