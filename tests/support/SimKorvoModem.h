#pragma once
// A Korvo logger with a GSM modem on one of its COM ports, behind a
// pseudo-terminal: "cl/device", the relay outputs ("cl/relais2/e" on,
// "cl/relais2/o" off) and the transparent mode ("cl/transp/COM 3/7" ...
// "cl/transp/stop") that passes the lines to the modem. The modem answers
// "AT", the SIM's PIN and PUK, "AT+CMGF=1" and a text SMS ("AT+CMGS=" gives
// ">", the text up to the 0x1A byte gives "+CMGS:").
#include "SimPeer.h"

#include <QByteArrayList>
#include <atomic>
#include <mutex>

class TSimKorvoModem : public TSimPeer
{
public:
    using TSimPeer::TSimPeer;
    ~TSimKorvoModem() override { Stop(); }

    // Set before Start: the peer's thread reads them.
    QByteArray DeviceAnswer = "Korvo 1000 V1.23 Nr. 4711\r\n";
    QByteArray Pin = "1234";
    QByteArray Puk = "12345678";
    // The modem gives no answer at all (no power, no modem).
    std::atomic<bool> ModemSilent{false};

    bool Transparent() const { return transparent_; }
    // The "COM n/b" of the last transparent start.
    QByteArray TransparentPort() const;
    // Relays switched on ("cl/relaisN/e") and not off again, as a bit set.
    int RelaysOn() const { return relays_; }
    // The lines the modem got, and the texts of the SMS it sent.
    QByteArrayList ModemLines() const;
    QByteArrayList Sms() const;

protected:
    void HandleLine(const QByteArray& line) override { Q_UNUSED(line); }
    bool TakeRaw(QByteArray& pending) override;

private:
    void Logger(const QByteArray& line);
    void Modem(const QByteArray& line);

    std::atomic<bool> transparent_{false};
    std::atomic<int> relays_{0};
    bool smsText_ = false;
    mutable std::mutex stateMutex_;
    QByteArray port_;
    QByteArrayList modemLines_, sms_;
};
