#pragma once
// The adapter's line seam for tests: a scripted converter list, each
// converter's tty (usually a simulated bus's pseudo-terminal), and break,
// RTS, DTR and CTS handed to the simulated bus. Installs itself for its
// lifetime.
#include "SimSdi12Bus.h"
#include "sensortool/model/D2XXDriver.h"

#include <QMap>

class TFakeAdapterLines final : public TAdapterLineSignals
{
public:
    explicit TFakeAdapterLines(SimSdi12Bus* bus = nullptr) : bus_(bus)
    {
        previous_ = SetAdapterLineSignals(this);
    }
    ~TFakeAdapterLines() override { SetAdapterLineSignals(previous_); }
    TFakeAdapterLines(const TFakeAdapterLines&) = delete;
    TFakeAdapterLines& operator=(const TFakeAdapterLines&) = delete;

    // Adds a converter; with a path it can be opened.
    void Add(const QByteArray& serial, const QByteArray& description, const QString& path = {})
    {
        Converters.append({serial, description});
        if (!path.isEmpty())
            Paths.insert(serial, path);
    }

    QList<platform::UsbSerialConverter> Converters;
    QMap<QByteArray, QString> Paths;
    bool BreakFails = false;
    int ListCalls = 0;

    QList<platform::UsbSerialConverter> ListConverters() override
    {
        ++ListCalls;
        return Converters;
    }
    QString DevicePath(const QByteArray& serialNumber) override { return Paths.value(serialNumber); }
    bool SetFrame(int fd, quint8 wordLength, quint8 parity, quint8 stopBits) override
    {
        if (bus_)
            bus_->SetFrame(wordLength,
                           parity == 1   ? 'O'
                           : parity == 2 ? 'E'
                           : parity == 0 ? 'N'
                                         : '?',
                           stopBits == 2 ? 2 : 1);
        return SetTermiosFrame(fd, wordLength, parity, stopBits);
    }
    bool SetBreak(int, bool on) override
    {
        if (BreakFails)
            return false;
        if (bus_)
            bus_->SetBreak(on);
        return true;
    }
    bool SetRts(int, bool on) override
    {
        if (bus_)
            bus_->SetRts(on);
        return true;
    }
    bool SetDtr(int, bool on) override
    {
        if (bus_)
            bus_->SetDtr(on);
        return true;
    }
    bool ModemStatus(int, quint32& status) override
    {
        status = bus_ && bus_->Cts() ? FTModemCts : 0;
        return true;
    }

private:
    SimSdi12Bus* bus_;
    TAdapterLineSignals* previous_ = nullptr;
};
