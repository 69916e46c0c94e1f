#pragma once
// The exchanges of the stored-data read-out and of the IP loggers' storage
// download, and what they write to disk, apart from their windows: the
// windows lock their controls and show the results; this part talks to the
// logger through the communication object.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <functional>

class TIniFile;
class TKomObj;

// "YYYYMMDDhhnnss" of a date-time.
QByteArray CompactDateTimeText(double dateTime);

// "LastRead" of the station (section: the station number, cleaned to 10
// characters) as a date-time; a value later than now gives today (date
// only); missing or unreadable: InvalidDateTime.
double LastReadDate(TIniFile& ini, const QByteArray& msNr);
// Writes "LastRead" of the station and saves the file.
bool StoreLastRead(TIniFile& ini, const QByteArray& msNr, double endRead);

// ---- storage content ----

// Inflates a gzip stream (zlib reads the header itself, whatever optional
// fields it carries); false when it is not complete gzip data.
bool InflateGzip(const QByteArray& in, QByteArray& out);
// Converts the records of a spectrum file: compressed payloads inflated
// into new records, plain payloads kept alone. False when a record is not
// valid (short, time stamp not all digits, payload beyond the end) or a
// compressed payload does not inflate; out then holds the part converted.
bool ConvertPSFRecords(const QByteArray& content, QByteArray& out);
// The extension a storage file gets by its content: "GZ" for gzip data,
// "QYS", "ZML" or none by the first 10 characters.
QString StorageFileExtension(const QByteArray& content);
// A day folder name: 8 digits of a valid date (its day in `day`).
bool StorageDayFolder(const QByteArray& name, double* day = nullptr);
// A file name fit to name a local file and a logger request: no "/", "\",
// "..", nor characters below 32.
bool SafeStorageName(const QByteArray& name);
// Seconds of the day of a storage file name's first six characters hhmmss;
// -1 when they are no valid time.
int StorageFileTime(const QByteArray& name);
// Name and size (at least 1) of a listing line: the last blank-separated
// field and the one before it.
bool StorageListLine(const QByteArray& line, QByteArray& name, qint64& size);

// ---- the read-out's exchanges ----

// The exchanges run on the communication object's open link; every wait is
// divided by WaitDivisor (tests shorten silent links with it).
class TDataReadExchange
{
public:
    explicit TDataReadExchange(TKomObj& kom) : kom_(kom) {}

    int WaitDivisor = 1;
    // Progress 0..100 of the window's bar.
    std::function<void(int)> Progress;
    // Status panel texts of the main window (index 1, 2).
    std::function<void(const QByteArray& text, int panel)> Status;
    // The window's own status line.
    std::function<void(const QByteArray& text)> WindowStatus;
    // The list line of the entry in work (empty: none).
    std::function<void(const QByteArray& entry)> Select;

    // One request of the ZAV-ML road. IP: a page of the logger; other links:
    // "CL/" + request after the wake-up, read until endStr. On failure the
    // error text is shown with the answer's start, the answer is empty.
    bool ReadDataRequest(const QByteArray& request, QByteArray& answer, double from, double to, bool events,
                         const QByteArray& endStr, QString& error);

    // The ZAV-ML road over the entries (4 characters each, "INFO" for the
    // events): each answer stored as a raw-data file. msNr is renewed from
    // the answers; endRead becomes the latest end of a sensor read.
    // Returns the error text (empty: all read or aborted; the lost-line text
    // when the line hung up, which was said when it was seen). A cancelled
    // read says so at its end.
    QString ReadDataZML(QByteArray& msNr, const QByteArrayList& entries, double from, double to,
                        double& endRead, const QString& menuCaption);

    // The block-protocol road over the sensors (4 characters each; "INFO"
    // follows them). first and last are the dates of the first entry read;
    // endRead the latest end of a sensor. False when the link was lost.
    bool ReadDataOP1(const QByteArray& msNr, const QByteArrayList& sensors, double& endRead, double& first,
                     double& last);

    // Files written by the read (in order).
    QStringList Files;
    bool Aborted = false;
    // The line hung up during the read (said once by the communication object).
    bool LinkLost = false;

private:
    void Wait(int ms);
    bool WakeUp();
    // Clears the status texts and the bar of a read that has ended.
    void EndReadDisplay();
    bool ReceiveUntil(const QByteArray& endStr, double from, double to, bool events, QByteArray& answer,
                      QString& error);
    TKomObj& kom_;
};

// ---- the storage download ----

// Downloads the storage files of the period into the export folder (storage
// mode: day folders of files hhmmss...). Files are deleted on the logger
// only after their content is complete and written.
class TStorageDownload
{
public:
    explicit TStorageDownload(TKomObj& kom) : kom_(kom) {}

    int WaitDivisor = 1;
    bool DeleteFiles = false;
    bool ServiceMode = false;
    bool Spectrum = false; // in service mode the summary lists the repeated files
    std::function<void(const QByteArray& text)> WindowStatus;
    // Pressed Cancel: checked after each file and each folder.
    std::function<bool()> Cancelled;

    // Runs the download; false with a message when the storage could not be
    // listed or holds no day folder.
    bool DownloadStorage(const QString& targetFolder, double from, double to);
    // Spectrum mode: the root's YYYYMMDD.PSF files of the period, or only
    // the given one; each converted record by record. Fetched again once
    // after a "COMPILE" when it arrived short.
    bool DownloadSpectrum(const QString& targetFolder, double from, double to,
                          const QByteArray& onlyName = {}, qint64 onlySize = 0);
    // Spectrum rows: name, size, and the state "", "OK", "FAIL" or
    // "DECOMPRESS ERROR" as it changes.
    std::function<void(const QByteArray& name, qint64 size, const QString& state)> Row;
    QStringList Repeated;

    // The summary text of the last download (empty when no file was tried).
    QString Summary(bool cancelled) const;

    int Tried = 0;
    int Failed = 0;
    QStringList FailedNames;
    // The line hung up during the download (said once when it was seen).
    bool LinkLost = false;
    // Files of the period not read after the line was lost, and day folders
    // of the period that could not be listed; also counted in Failed (files).
    QStringList NotRead;
    QStringList Written;
    QByteArray Station = "-UNKNOWN-";

private:
    bool Command(const QByteArray& ip, const QByteArray& serial, int seconds, int multiLine,
                 const QByteArray& endStr = "DONE\r\n");
    bool Begin(const QString& targetFolder, QString& target);
    bool WriteFree(const QString& path, const QByteArray& content);
    bool FetchContent(const QByteArray& ipCmd, const QByteArray& serialCmd, const QByteArray& endStr,
                      qint64 size, QByteArray& content);
    void Wait(int ms);
    // True once the line hung up; the first time it is said.
    bool LineLost();
    void NotReadFile(const QString& shown);
    TKomObj& kom_;
};
