#pragma once
// One value channel of the measurement chart: the newest values in memory,
// older ones in a channel file in the data folder, and the small frame that
// shows the channel (or, in its second mode, a sub-command header) in the
// chart's channel list.
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QMenu;
class TValueTableForm;

// The value of a text that is no number.
inline constexpr float NoChartValue = -99999.0f;
inline constexpr int ValueBufferSize = 100;

struct TValueRecord
{
    QByteArray ValueText; // as sent, "," turned into "."
    float Value = NoChartValue;
    QDateTime Time;
    QByteArray TimeText; // "dd.mm.yyyy hh:nn:ss"
};

// The value of a sensor's value text; NoChartValue for no number.
float ChartValueOf(const QByteArray& text);
// The channel name as a file name: characters outside blank to 0x7F are
// dropped, every other one but letters, digits, blank, "_" and "-" becomes
// "_", so that no name can lead outside the data folder.
QString ChannelFileBaseName(const QString& channelName);

// The save dialog of the text exports: proposes namePrefix + the current
// time + ".txt" in the current folder, which becomes the chosen file's
// folder. Empty when cancelled.
QString AskTextExportFile(const QString& namePrefix, bool extends = false);

// Claims a file name in the data folder for this process: base + ext, or
// base + "_2" + ext and so on when another claim holds it or the file exists.
// Frames of two sensor pages made in the same second would else share files.
QString ClaimDataFile(const QString& base, const QString& ext);
void ReleaseDataFile(const QString& path);

// The recorded values of one channel, without any widget.
class TValueChannel
{
public:
    TValueChannel() = default;
    virtual ~TValueChannel();
    TValueChannel(const TValueChannel&) = delete;
    TValueChannel& operator=(const TValueChannel&) = delete;

    std::array<TValueRecord, ValueBufferSize> ValueBuffer;
    int ValueCount = 0;
    int FlushedCount = 0;
    QString ChannelName;
    QString ChannelFile;
    // Why the last write to the channel file failed; empty when it did not.
    QString FileError;

    // Names the channel file after the channel and the time in folder; a
    // name another live channel holds gets a number appended.
    void NameChannelFile(const QString& folder, const QDateTime& created);
    void AddRecord(const QString& text, const QDateTime& time);
    // Appends the buffer to the channel file and empties it.
    bool FlushValues();
    void ResetValues();
    int RecordCount() const { return FlushedCount + ValueCount; }
    const TValueRecord& LastRecord() const;
    float LastValue() const { return LastRecord().Value; }
    QDateTime LastTime() const { return LastRecord().Time; }
    bool GetRecord(int index, QString& valueText, QString& timeText) const;
    float GetValue(int index) const;
    QDateTime GetTime(int index) const;
    QString GetValueText(int index) const;
    // The channel file's lines followed by the buffer's, each ended by CR LF.
    QString ChannelValuesText() const;
    // Appends the channel to fileName (a heading before the channel file's
    // lines when there are any); false when the file cannot be written.
    bool SaveToTextFile(const QString& fileName, const QString& heading) const;
    // Writes all values of the channel, one line each, to fileName.
    bool SaveAllToFile(const QString& fileName, QString* error) const;

private:
    QByteArray BufferLines() const;
    QByteArray ChannelFileBytes(bool* exists) const;
};

class TGraphValueFrame : public QFrame, public TValueChannel
{
    Q_OBJECT
public:
    explicit TGraphValueFrame(QWidget* parent = nullptr);
    ~TGraphValueFrame() override;

    QFrame* MainPanel = nullptr;
    QFrame* ColorPanel = nullptr;
    QFrame* MidPanel = nullptr;
    QLabel* ValueNameLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QFrame* RightSplit = nullptr;
    QFrame* RightPanel = nullptr;
    QLabel* ClickLabel = nullptr;
    QMenu* ValueFrameContextMenu = nullptr;

    bool Displayed = false;
    bool IsHeader = false;
    QString ChannelPrefix;
    int ValueIndex = 0;
    int SeriesIndex = -1;
    QColor ChannelColour;
    QPointer<TValueTableForm> TableWindow;
    // Where the focus goes after a click (the channel list).
    QPointer<QWidget> FocusTarget;

    std::function<void(bool on, int seriesIndex)> OnDisplaySwitch;
    std::function<void(int seriesIndex)> OnClearValues;
    std::function<void(int seriesIndex, const QColor& colour)> OnColourChange;
    std::function<void(const QString& prefix, bool on)> OnHeaderSwitch;

    void InitChannel(int valueIndex, const QString& name, const QString& prefix, bool header);
    void AddValue(const QString& text, const QDateTime& time);
    void SetColour(const QColor& colour);

    void CopyToClipboard();
    void ClearValues();
    void SaveToCsvFile();
    void OpenTable();
    void SwitchDisplay();
    void ChooseColour();
    void HeaderSwitch();
    bool HeaderActive() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRightPanelColour(const QColor& colour);
    void ReturnFocus();
};
