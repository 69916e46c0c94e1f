#pragma once
// The diagnosis log file and the task-log merge on plain byte strings, apart
// from the diagnosis window, so both work without a logger or a display.
#include <QByteArray>
#include <QByteArrayList>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <array>

// The sections of a full log, in file order.
enum TDiagTag : int {
    dtDeviceType,
    dtFirmwareVersion,
    dtOptions,
    dtLoggerTime,
    dtBatteryVoltage,
    dtTemperature,
    dtMacAddress,
    dtSerialNo,
    dtClErrors,
    dtSlots,
    dtModemStatus,
    dtIPConfig,
    dtLastEvents,
    dtConnectionInfo,
    dtCommunicationInfo,
    dtWebServerInfo,
    dtMaintenanceInfo,
    dtHTTPInfo,
    dtFTPInfo,
    dtMergeInfo,
    dtLastValues,
    dtCommStats,
    dtMemoryDump,
    dtObjectDump,
    dtCount
};
// The first thirteen sections make up the General page.
constexpr int DiagGeneralSections = dtLastEvents + 1;

QByteArray DiagTagName(TDiagTag tag);

// The content of each section in 8-bit text: a label's text, a memo's lines
// joined by CR LF, or a list's lines each followed by CR LF.
using TDiagLogSections = std::array<QByteArray, dtCount>;

// The page in front for a page log.
enum class TDiagLogPage {
    General,
    Connection,
    Communication,
    WebServer,
    Maintenance,
    HTTP,
    FTP,
    CommStats,
    Values,
    Merge,
    Memory,
    Events
};

// The full log, every section in its written form.
QByteArray DiagnosisLogText(const TDiagLogSections& sections);
// The page log of one page; the Events page has no section.
QByteArray DiagnosisPageLogText(const TDiagLogSections& sections, TDiagLogPage page);

// The content between the first start tag `name` and the first end tag; empty
// when either is missing or the tag is empty.
QByteArray GetTagContent(const QByteArray& name, const QByteArray& text);
// Every section of a full or page log. The line break the writer puts after
// a start tag and before an end tag is no content and is dropped, so that
// saving and loading leaves the memos and lists as they were.
TDiagLogSections ReadDiagnosisLog(const QByteArray& text);

// The text of a list (each line followed by CR LF) and of a memo (the lines
// joined by CR LF).
QByteArray DiagListText(const QByteArrayList& lines);
QByteArray DiagMemoText(const QByteArrayList& lines);

// Writes the bytes through QSaveFile, so a failed write leaves no half file.
// The error text is set when it fails. Permissions, when given, hold from
// the start.
bool WriteDiagnosisFile(const QString& path, const QByteArray& bytes, QString& error,
                        QFileDevice::Permissions permissions = {});

// Creates the file empty and readable and writable by its owner only
// (replacing what was there), so that a file of secrets is never open to
// others, not even while it fills. The error text is set when it fails.
bool CreateOwnerOnlyFile(const QString& path, QString& error);

// ---- merge of the task logs ----
struct TMergeSource
{
    QByteArrayList Lines;
    qsizetype Position = 0;
    QByteArray Line, Stamp;
    bool Exhausted = true;
};
struct TMergeState
{
    QList<TMergeSource> Sources;
    int Last = 0; // index of the source chosen last
};
TMergeState MergeStart(const QList<QByteArrayList>& sources);
bool MergeAllDone(const TMergeState& state);
// The index of the source whose line goes next.
int MergePickNext(const TMergeState& state);
void MergeAdvance(TMergeState& state, int chosen);
// The lines of all sources in time-stamp order.
QByteArrayList MergeTaskLogs(const QList<QByteArrayList>& sources);
