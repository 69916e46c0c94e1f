#pragma once
// A simulated satellite transmitter speaking the framed binary protocol:
// query, platform ID (read and set), time of day (set or not yet), version,
// status, reset, reset with self-test, self-test result and the test
// transmission. It can garble a checksum, drop the EOT or stay silent.
// The logic answers whole frames; it runs on a pseudo-terminal
// (TSimJuvTransmitter) or behind the IP logger's transparent mode on the
// fake USB device (TSimSensorLoggerCore::PassThroughPeer).
#include "SimPeer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <mutex>

class TSimJuvCore
{
public:
    TSimJuvCore();

    // Bytes from the program; the reply bytes of every frame they complete.
    QByteArray Take(const QByteArray& bytes);
    // The command bodies received (type and parameters, unescaped), in order.
    QByteArrayList Commands() const;
    // A reply frame for the answer body (type and data, fixed byte and checksum added).
    static QByteArray Reply(const QByteArray& body);

    quint8 QueryStatus = 0;
    quint32 PlatformId = 0x12345678;
    bool ClockSet = true;
    // Year, day of the year, hour, minute, second of the clock.
    int Year = 2025, DayOfYear = 32, Hour = 10, Minute = 20, Second = 55;
    QByteArray Model = "EVO-3     ";
    // Answer bytes of the status command from byte 2 on (97 bytes in all by default).
    QByteArray StatusData;
    QByteArray SelfTestData; // answer bytes 2..10 of the self-test result
    quint8 TestTransmissionStatus = 0;

    // Faults.
    bool GarbleChecksum = false;
    bool DropEot = false;
    bool Silent = false;

private:
    QByteArray Answer(const QByteArray& body);
    mutable std::mutex mutex_;
    QByteArray pending_;
    QByteArrayList commands_;
};

class TSimJuvTransmitter : public TSimPeer
{
public:
    explicit TSimJuvTransmitter(PtyPair& pty) : TSimPeer(pty) {}
    ~TSimJuvTransmitter() override { Stop(); }
    TSimJuvCore Core;

protected:
    void HandleLine(const QByteArray&) override {}
    bool TakeRaw(QByteArray& pending) override;
};
