#pragma once
// One sensor's values in time order, kept as text lines in a sorted list:
// "YYYYMMDDHHNNSS=<value>;<value info>", the value with up to eight
// decimals and the program's decimal separator. The 14-digit key makes the
// list's text order the time order. A cursor steps forward and backward and
// is placed by date-time.
//
// Value info 0 is a valid value; any other is the caller's error or
// information code. Bit 0x2000 marks an entry that does not count as the
// valid end of the series.
#include "common/AnsiStrings.h"

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

#include <vector>

class TStringListTimeSeries
{
public:
    // What InsertValue did.
    enum class TInsertResult {
        Added,
        // A stored error entry of that date-time gave way to the valid value.
        Replaced,
        // With enforceUnique: an entry of that date-time stays.
        KeptStored,
        // The date-time lies outside the years 1900 to 9999, or the value is
        // no finite number; nothing added. Date-times before 30 Dec 1899 are
        // negative numbers whose time of day counts down, so they would not
        // keep the series in rising order.
        NotStorable,
    };

    explicit TStringListTimeSeries(bool enforceUnique_);
    TStringListTimeSeries(const TStringListTimeSeries&) = delete;
    TStringListTimeSeries& operator=(const TStringListTimeSeries&) = delete;

    bool enforceUnique; // at most one entry per date-time

protected:
    // The sorted entry lines; appends an entry after the last one without
    // the bisection of a sorted insert.
    class TEntryList : public TAnsiStringList
    {
    public:
        TEntryList() : TAnsiStringList(dupAccept, true, true) { SetUseLocale(false); }
        void AppendSorted(const QByteArray& s) { InsertItem(Count(), s, nullptr); }
    };
    // Sorted in as soon as anything reads the series.
    mutable TEntryList EntryList;

public:
    int index = 0;        // cursor, 0-based
    QByteArray line;      // the entry line at the cursor
    float last_value = 0; // value of the last valid entry
    QByteArray tmpstr;    // the part of line after the date-time
    bool BOF = false;     // the cursor ran off the front
    double startdatetime = 0;
    double enddatetime = 0;
    double valid_enddatetime = 0; // last entry without bit 0x2000
    // The entry at the cursor.
    double DateTime = 0;
    float Value = 0;
    quint16 ValInfo = 0;
    bool Eof = false; // the cursor ran off the end (EOF is the C library's macro)

    int RecCount() const
    {
        SettlePending();
        return EntryList.Count();
    }

    void GotoFirst();
    void GotoLast();
    // Moves one entry forward (N > 0) or back (N < 0); 0 re-reads the entry.
    void Skip_1Val(int N);
    // The entry of dt or, when there is none, the first later one; true when
    // the cursor stands on an entry of exactly dt.
    bool GotoDateTime(double dt);
    // With enforceUnique an entry of a whole second already there stays,
    // unless it is an error entry (value info not 0) and the new one is
    // valid. The cursor is not moved; place it before reading.
    TInsertResult InsertValue(double dt, float value_, quint16 flag);
    void RefreshTimeRange();

    // Reads the entry at index into the cursor results. False when the line
    // does not convert: DateTime and Value then hold -9999999, ValInfo 0.
    // Past the end or on an empty series: Eof and BOF on, nothing else
    // changes (true).
    bool ReadCurrent();
    // Bisection between lo and hi (in-out) for dt: lo = hi = the entry of
    // dt or the first later one in the last few; lo = -1 when lo = hi
    // stands on another time; lo and hi stay apart when no entry qualifies.
    void SearchTime(int& lo, int& hi, double dt) const;
    // Index of the entry of exactly dt; -1.
    int IndexOfTime(double dt) const;

private:
    double EntryTime(int i) const;
    // Index of the sorted entry of the key's whole second; -1.
    int IndexOfKey(const QByteArray& entry) const;
    // Sorts the waiting entries in, keeping one per second in a unique
    // series by the rule of InsertValue.
    void SettlePending() const;

    // Entries that came before the last sorted one wait here, so that a
    // load costs the same in any order instead of one sorted insert each.
    mutable std::vector<QByteArray> Pending;
    // Unique series: the seconds of the waiting entries, true when one of
    // them is valid.
    mutable QHash<qint64, bool> PendingSeconds;
};
