#pragma once
// The answers of the IP logger's diagnosis commands taken apart, apart from
// the window that shows them: the log file and the log merge read the same
// task-log lines without a logger.
#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class TAnsiStringList;

// The fields the "cldevice" answer fills; those without a value stay unset.
struct TDeviceFields
{
    std::optional<QByteArray> DeviceType, Firmware, Options;
};
TDeviceFields ParseDeviceAnswer(const QByteArray& answer);

// The attributes of the logger's status page that are present.
struct TStatusAttributes
{
    std::optional<QByteArray> Time, DeviceType, Firmware, BatteryVoltage, Temperature;
};
TStatusAttributes ParseStatusAttributes(const QByteArray& answer);

// "YYYYMMDD" with an optional "hhnnss" and milliseconds; an invalid
// QDateTime (the time 0) when it is no valid date and time.
QDateTime ParseLoggerTimeStamp(const QByteArray& text);
// "YYYY-MM-DDTHH:NN:SS".
QByteArray FormatLoggerTime(const QDateTime& t);
// "YYYY-MM-DD hh:nn:ss.zzz" by its positions (missing parts count 0); an
// invalid QDateTime when it is no valid date and time.
QDateTime ParseLogTime(const QByteArray& text);

using TXMLAttributes = QList<QPair<QByteArray, QByteArray>>;
TXMLAttributes ParseXMLAttributes(const QByteArray& text);
// Takes the first element `name` out of text: its attributes and content.
// False when there is none.
bool TakeXMLElement(const QByteArray& name, QByteArray& text, TXMLAttributes& attributes,
                    QByteArray& content);
QByteArray XMLAttribute(const TXMLAttributes& attributes, const QByteArray& name);
// The "Event" elements of an events answer as "t type text" lines.
QByteArrayList EventLines(QByteArray answer);

// The serial number of the "clfactory" answer; nullopt leaves it as it was.
std::optional<QByteArray> FactorySerialNumber(const QByteArray& answer);

// ---- task logs ----
// "MMDDhhnnss" as "yyyy-MM-dd hh:nn:ss" with the given year.
QByteArray LogTimeToText(const QByteArray& year, const QByteArray& stamp);
// Numeric order of task numbers; those that are no number come after, by text.
bool CompareTaskNumbers(const QByteArray& a, const QByteArray& b);
// The lines of a task-log answer (logger form, or stored form when stored)
// that have the task-log shape, in stored form, and their task numbers in
// numeric order.
struct TInfoLines
{
    QByteArrayList Lines;
    QByteArrayList TaskNumbers;
};
TInfoLines ParseInfoLines(const QByteArray& text, bool stored, const QByteArray& year);
// The lines of the filtered task (all when filterTaskNr is empty) and the
// failing ones among them; the full list is "---" when nothing is left.
void FillInfoLists(const TAnsiStringList& info, const QByteArray& filterTaskNr, QByteArrayList& full,
                   QByteArrayList& errors);

// The text of an HTTP error code of the logger; empty when unknown.
QString HTTPErrorCodeText(int code);
// The hint of a line of the HTTP errors list: nullopt keeps the current
// hint, an empty text clears it.
std::optional<QString> HTTPErrorHint(const QByteArray& line);

// The summary lines of the communication statistics.
QByteArrayList CommStatsSummary(const QByteArrayList& lines);

// The lines of an answer, without their line ends.
QByteArrayList AnswerLines(const QByteArray& text);
