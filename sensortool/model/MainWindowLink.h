#pragma once
// How the sensor tool's model reaches the main window: its log view, status
// bar, scan progress label, communication log file and wait window. The main
// window installs itself; without one every call is dropped.
#include <QString>

#include <memory>

class TLogFile;

// The non-modal countdown window shown while a sensor measures or waits.
class TSensorWaitWindow
{
public:
    virtual ~TSensorWaitWindow() = default;
    virtual void SetCount(int seconds) = 0;
    virtual void SetMessage(const QString& text) = 0;
    virtual void SetCaption(const QString& text) = 0;
    virtual void SetTitle(const QString& text) = 0;
    virtual void SetCancelCaption(const QString& text) = 0;
    virtual void StartCountdown() = 0;
    virtual void ShowWait() = 0;
    virtual bool Cancelled() const = 0;
    virtual void SetCancelled(bool cancelled) = 0;
    virtual void CloseWait() = 0;
};

class TSensorMainWindow
{
public:
    virtual ~TSensorMainWindow() = default;
    virtual void LogLine(const QString& text) = 0;
    virtual void LogSent(const QString& text) = 0;
    virtual void LogReceived(const QString& text) = 0;
    virtual void ShowStatusText(const QString& text) = 0;
    virtual void ShowScanProgress(const QString& text) = 0;
    virtual bool ScanProgressVisible() const = 0;
    // Shows or hides the scan progress panel while a scan runs.
    virtual void SetScanProgressVisible(bool) {}
    // Panels 0 (status), 1 (last log line), 2 (received), 3 (sent).
    virtual void SetStatusPanelText(int panel, const QString& text) = 0;
    // The communication log; exists only while the service mode is on.
    virtual TLogFile* LogFile() = 0;
    virtual std::unique_ptr<TSensorWaitWindow> CreateWaitWindow() = 0;
};

// The installed main window, or nullptr.
TSensorMainWindow* SensorMainWindow();
// Installs the main window (nullptr: none); returns the previous one.
TSensorMainWindow* SetSensorMainWindow(TSensorMainWindow* window);

// Shortcuts that do nothing without a main window.
void MainLogLine(const QString& text);
void MainLogSent(const QString& text);
void MainLogReceived(const QString& text);
TLogFile* MainLogFile();
