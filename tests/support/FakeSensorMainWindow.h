/*
 * Records everything the sensor tool sends to its main window (log lines, sent and received
 * traffic, status and scan texts, panel texts) in lists a test reads afterwards. The constructor
 * installs the object as the current sensor main window, and the destructor puts back the one it
 * replaced. Fakes therefore have to be destroyed in reverse order of creation. Wait windows are
 * handed out as forwarding wrappers around recorded fakes, so the code under test owns and frees
 * the wrapper while the test still sees what was done to the window. A log file is optional; when
 * set, each log line is also written to it.
 */
#pragma once
// Stands in for the sensor tool's main window: records every log line,
// status text and wait window, and installs itself for its lifetime.
#include "sensortool/model/LogFile.h"
#include "sensortool/model/MainWindowLink.h"

#include <QMap>
#include <QStringList>

#include <memory>

class TFakeSensorWaitWindow final : public TSensorWaitWindow
{
public:
    int Count = 0;
    QString Message, Caption, Title, CancelCaption;
    bool Started = false, Shown = false, Closed = false, CancelledFlag = false;

    void SetCount(int seconds) override { Count = seconds; }
    void SetMessage(const QString& text) override { Message = text; }
    void SetCaption(const QString& text) override { Caption = text; }
    void SetTitle(const QString& text) override { Title = text; }
    void SetCancelCaption(const QString& text) override { CancelCaption = text; }
    void StartCountdown() override { Started = true; }
    void ShowWait() override { Shown = true; }
    bool Cancelled() const override { return CancelledFlag; }
    void SetCancelled(bool cancelled) override { CancelledFlag = cancelled; }
    void CloseWait() override { Closed = true; }
};

class TFakeSensorMainWindow final : public TSensorMainWindow
{
public:
    // Installing here means code that looks up the sensor main window reaches this object; the
    // window it replaces is kept in previous_.
    TFakeSensorMainWindow() { previous_ = SetSensorMainWindow(this); }
    // Putting previous_ back is only correct if a later fake is destroyed before an earlier one.
    ~TFakeSensorMainWindow() override { SetSensorMainWindow(previous_); }
    // Copying is barred because each copy's destructor would reinstall previous_ a second time.
    TFakeSensorMainWindow(const TFakeSensorMainWindow&) = delete;
    TFakeSensorMainWindow& operator=(const TFakeSensorMainWindow&) = delete;

    QStringList Lines, Sent, Received, StatusTexts, ScanProgress;
    QMap<int, QString> Panels;
    bool ScanProgressShown = false;
    // Null until a test sets it; in that case LogFile() returns null and LogLine only records the
    // text.
    std::unique_ptr<TLogFile> Log;
    // The wait windows handed out, still readable after their caller freed them.
    QList<std::shared_ptr<TFakeSensorWaitWindow>> WaitWindows;

    void LogLine(const QString& text) override
    {
        Lines.append(text);
        if (Log)
            Log->WriteLine(text);
    }
    void LogSent(const QString& text) override { Sent.append(text); }
    void LogReceived(const QString& text) override { Received.append(text); }
    void ShowStatusText(const QString& text) override { StatusTexts.append(text); }
    void ShowScanProgress(const QString& text) override { ScanProgress.append(text); }
    bool ScanProgressVisible() const override { return ScanProgressShown; }
    void SetStatusPanelText(int panel, const QString& text) override { Panels[panel] = text; }
    TLogFile* LogFile() override { return Log.get(); }
    std::unique_ptr<TSensorWaitWindow> CreateWaitWindow() override
    {
        // Shared ownership lets the recording outlive the unique_ptr that the caller frees.
        auto w = std::make_shared<TFakeSensorWaitWindow>();
        WaitWindows.append(w);
        // The caller gets a wrapper, not the recorded window, so freeing it leaves WaitWindows
        // intact.
        return std::make_unique<TSharedWait>(w);
    }

private:
    // Forwards to a recorded wait window.
    class TSharedWait final : public TSensorWaitWindow
    {
    public:
        explicit TSharedWait(std::shared_ptr<TFakeSensorWaitWindow> w) : w_(std::move(w)) {}
        void SetCount(int s) override { w_->SetCount(s); }
        void SetMessage(const QString& t) override { w_->SetMessage(t); }
        void SetCaption(const QString& t) override { w_->SetCaption(t); }
        void SetTitle(const QString& t) override { w_->SetTitle(t); }
        void SetCancelCaption(const QString& t) override { w_->SetCancelCaption(t); }
        void StartCountdown() override { w_->StartCountdown(); }
        void ShowWait() override { w_->ShowWait(); }
        bool Cancelled() const override { return w_->Cancelled(); }
        void SetCancelled(bool c) override { w_->SetCancelled(c); }
        void CloseWait() override { w_->CloseWait(); }

    private:
        std::shared_ptr<TFakeSensorWaitWindow> w_;
    };

    // The window installed before this one, or null if there was none.
    TSensorMainWindow* previous_ = nullptr;
};
