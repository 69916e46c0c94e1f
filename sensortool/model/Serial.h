#pragma once
// The sensor tool's own serial-port component. TSerial opens the device that
// the serial port map gives for its port number, applies the line settings
// through termios (any baud rate) and offers four byte-stream operations,
// switched between an inactive and an active set at opening. A line-event
// thread reports line events, and runs only while an event handler is
// attached. TCOMManager keeps the list of existing ports and polls the
// machine's serial devices once a second, so that an open component learns
// when its device went away.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

enum class TDataBits : quint8 { db_4, db_5, db_6, db_7, db_8 };
enum class TParityBit : quint8 { none, odd, even, mark, space };
enum class TStopBits : quint8 { sb_1, sb_15, sb_2 };
enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TSerial;
using TNotifyEvent = std::function<void(TSerial& sender)>;

struct TSerialSettings
{
    bool Valid = false;
    qint32 COMPort = 0;
    qint32 Baudrate = 9600;
    quint8 DataBits = 4, ParityBit = 0, StopBits = 0; // ordinals
    qint32 BufSizeTrm = 16384, BufSizeRec = 16384;
    bool HandshakeRtsCts = false, HandshakeDtrDsr = false, HandshakeXOnXOff = false;
    bool RTSActive = false, DTRActive = false;
    char XOnChar = 17, XOffChar = 19;
    qint32 XOffLimit = 8192, XOnLimit = 512;
    char ErrorChar = 63, EofChar = 26, EventChar = 13;
    bool ContinueOnXOff = false, UseErrorChar = false, EliminateNullChar = false, AbortOnError = false;
    qint32 RecTimeOut = 0, TrmTimeOut = 0;
};

class TCustomSerial
{
public:
    TCustomSerial();
    virtual ~TCustomSerial() = default;
    TCustomSerial(const TCustomSerial&) = delete;
    TCustomSerial& operator=(const TCustomSerial&) = delete;

    qint32 COMPort() const { return comPort_; }
    // Taken when 0 or when the port exists; otherwise the previous number stays.
    void SetCOMPort(qint32 value);
    TThreadPriority ThreadPriority = TThreadPriority::tpNormal;
    TNotifyEvent OnCOMRemoved;
    qint32 BufSizeTrm() const { return bufSizeTrm_; }
    void SetBufSizeTrm(qint32 value);
    qint32 BufSizeRec() const { return bufSizeRec_; }
    virtual void SetBufSizeRec(qint32 value);
    bool Active() const { return active_; }

protected:
    qint32 comPort_ = 0;
    qint32 bufSizeTrm_ = 16384;
    qint32 bufSizeRec_ = 16384;
    bool active_ = false;
    int handle_ = -1;
};

class TSerial : public TCustomSerial
{
public:
    TSerial();
    ~TSerial() override;

    void SetActive(bool on);
    qint32 Baudrate() const { return baudrate_; }
    // Rounded to what the chip's divider gives, limited to 50..921600; a
    // value the rounding cannot take (below 1, above 9216000) is refused.
    void SetBaudrate(qint32 value);
    TDataBits DataBits = TDataBits::db_8;
    TParityBit ParityBit() const { return parityBit_; }
    void SetParityBit(TParityBit value);
    bool ParityCheck() const { return parityCheck_; }
    TStopBits StopBits = TStopBits::sb_1;
    bool HandshakeRtsCts = false, HandshakeDtrDsr = false, HandshakeXOnXOff = false;
    bool RTSActive = false, DTRActive = false;
    char XOnChar = 17, XOffChar = 19;
    qint32 XOffLimit() const { return xOffLimit_; }
    void SetXOffLimit(qint32 value);
    qint32 XOnLimit() const { return xOnLimit_; }
    void SetXOnLimit(qint32 value);
    void SetBufSizeRec(qint32 value) override;
    char ErrorChar = 63, EofChar = 26, EventChar = 13;
    qint32 DataSize() const { return dataSize_; }
    void SetDataSize(qint32 value);
    bool ContinueOnXOff = false, UseErrorChar = false, EliminateNullChar = false, AbortOnError = false;
    qint32 RecTimeOut() const { return recTimeOut_; }
    void SetRecTimeOut(qint32 value) { recTimeOut_ = qMax(0, value); }
    qint32 TrmTimeOut() const { return trmTimeOut_; }
    void SetTrmTimeOut(qint32 value) { trmTimeOut_ = qMax(0, value); }
    bool SyncEventHandling = false;
    bool EnableEvents = true;
    bool SyncWait = true;
    TNotifyEvent OnBreak, OnCts, OnDsr, OnError, OnRing, OnDcd, OnRxChar, OnEventChar, OnTxEmpty, OnData;

    bool Open();
    void Close();
    QByteArray ReadString() { return (this->*methods_->readString)(); }
    qint32 WriteString(const QByteArray& text)
    {
        return (this->*methods_->writeBuffer)(text.constData(), qint32(text.size()));
    }
    qint32 ReadBuffer(char* buffer, qint32 count) { return (this->*methods_->readBuffer)(buffer, count); }
    qint32 WriteBuffer(const char* buffer, qint32 count)
    {
        return (this->*methods_->writeBuffer)(buffer, count);
    }
    bool Purge(bool abortTransmit, bool abortReceive, bool clearTransmit, bool clearReceive);
    qint32 InQueue() const;

    void GetSettings(TSerialSettings& settings) const;
    void SetSettings(const TSerialSettings& settings);
    static QByteArray SettingsToString(const TSerialSettings& settings);
    void SettingsFromString(const QByteArray& text, TSerialSettings& settings) const;

    // Called by the port manager when the port disappeared: the component
    // goes inactive without closing the handle it no longer owns.
    void COMRemoved();
    // Whether a line-event thread runs (tests).
    bool EventThreadRunning() const { return eventThread_ != nullptr; }
    // The event bits the attached handlers ask for.
    quint32 EventMask() const;

private:
    struct TMethods
    {
        QByteArray (TSerial::*readString)();
        qint32 (TSerial::*readBuffer)(char*, qint32);
        qint32 (TSerial::*writeBuffer)(const char*, qint32);
    };
    static const TMethods inactiveMethods;
    static const TMethods activeMethods;

    QByteArray InactiveReadString() { return {}; }
    qint32 InactiveReadBuffer(char*, qint32) { return 0; }
    qint32 InactiveWriteBuffer(const char*, qint32) { return 0; }
    QByteArray ActiveReadString();
    qint32 ActiveReadBuffer(char* buffer, qint32 count);
    qint32 ActiveWriteBuffer(const char* buffer, qint32 count);
    bool ApplyLineSettings();
    void StopEventThread();
    void EventLoop();
    void Dispatch(quint32 events);

    const TMethods* methods_ = &inactiveMethods;
    qint32 baudrate_ = 9600;
    TParityBit parityBit_ = TParityBit::none;
    bool parityCheck_ = false;
    qint32 xOffLimit_ = 8192;
    qint32 xOnLimit_ = 512;
    qint32 dataSize_ = 0;
    qint32 recTimeOut_ = 0;
    qint32 trmTimeOut_ = 0;
    std::unique_ptr<std::thread> eventThread_;
    // Events handed to the main thread check that the component still lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::atomic<bool> stopEvents_{false};
};

// The port manager: one for the program.
class TCOMManager
{
public:
    TCOMManager();
    ~TCOMManager();
    TCOMManager(const TCOMManager&) = delete;
    TCOMManager& operator=(const TCOMManager&) = delete;

    // Probes the ports above the highest probed so far, up to n (at most 99).
    void EnumeratePorts(qint32 n);
    // Probes ports 1 to the highest probed again; true when the list changed.
    // An open component whose port went away is told so.
    bool Rescan();
    bool IsPortListed(qint32 n) const { return IndexOfPort(n) >= 0; }
    qint32 IndexOfPort(qint32 n) const;
    // The list entry of the serial's port records it while it is active.
    void AttachSerial(TSerial* serial);
    // Forgets a component that is being destroyed.
    void ForgetSerial(TSerial* serial);
    qint32 HighestProbed() const { return highestProbed_; }
    QList<qint32> ListedPorts() const;

    std::function<void(TCOMManager&)> OnArrival, OnRemoval;
    QList<std::function<void(TCOMManager&)>> ChangeListeners;

    // One poll of the machine's serial devices (the timer's tick).
    void Poll();

private:
    struct TPort
    {
        qint32 Number;
        TSerial* Serial;
    };
    // The port numbers from..to whose device exists.
    static QList<qint32> Probe(qint32 from, qint32 to);
    void CallChangeListeners();

    qint32 highestProbed_ = 0;
    QList<TPort> ports_;
    QTimer poll_;
};

// The program's port manager, created on first use with ports 1 to 4 probed.
TCOMManager& COMManager();
// The serial devices' numbers are TAVIK0's: its map file in its data folder.
QString TAVIK0SerialPortMapFile();
void ResetSerialState();
