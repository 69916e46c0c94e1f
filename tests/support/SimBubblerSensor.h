#pragma once
// The bubbler logger's sensor at address 0 on the RS-485 side of the
// simulated bus, where the logger's vendor transparent mode relays: "D0"
// answers the status word, and its own commands answer through the Extra
// handler: "OOC" the switch bits, "OXM" the measuring period ("OXM+n" sets
// it), "OOV" the firmware version, "OXP2+n" a purge of n seconds (logged),
// "OXU+8472" the firmware-load mode.
#include "SimSdi12Bus.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <mutex>
#include <optional>

class TSimBubblerState
{
public:
    int SwitchBits() const { return get(switchBits_); }
    int MeasPeriod() const { return get(measPeriod_); }
    QList<int> Purges() const
    {
        std::lock_guard lock(mutex_);
        return purges_;
    }
    int LoadCommands() const { return get(loadCommands_); }

    void SetSwitchBits(int bits) { set(switchBits_, bits); }
    void SetMeasPeriod(int seconds) { set(measPeriod_, seconds); }
    void SetVersion(const QByteArray& version)
    {
        std::lock_guard lock(mutex_);
        version_ = version;
    }
    // The load command goes unanswered.
    void SetLoadCommandSilent(bool on) { set(loadSilent_, on ? 1 : 0); }

    // The sensor's answer to one of its own commands (without address).
    std::optional<QByteArray> Answer(const QByteArray& body)
    {
        std::lock_guard lock(mutex_);
        if (body == "OOC")
            return '+' + QByteArray::number(switchBits_);
        if (body == "OXM")
            return '+' + QByteArray::number(measPeriod_);
        if (body.startsWith("OXM+")) {
            measPeriod_ = body.mid(4).toInt();
            return '+' + QByteArray::number(measPeriod_);
        }
        if (body == "OOV")
            return version_;
        if (body.startsWith("OXP2+")) {
            purges_.append(body.mid(5).toInt());
            return body.mid(4);
        }
        if (body == "OXU+8472") {
            ++loadCommands_;
            return loadSilent_ ? std::nullopt : std::optional<QByteArray>(QByteArray());
        }
        return std::nullopt;
    }

private:
    int get(const int& field) const
    {
        std::lock_guard lock(mutex_);
        return field;
    }
    void set(int& field, int value)
    {
        std::lock_guard lock(mutex_);
        field = value;
    }

    mutable std::mutex mutex_;
    int switchBits_ = 0;
    int measPeriod_ = 30;
    QByteArray version_ = "123";
    QList<int> purges_;
    int loadCommands_ = 0;
    int loadSilent_ = 0;
};

// The sensor with the status word; `state` answers its own commands.
inline SimSdi12Sensor SimBubblerSensor(const std::shared_ptr<TSimBubblerState>& state, int statusWord = 0)
{
    SimSdi12Sensor s;
    s.Address = '0';
    s.BusSide = SimSdi12Sensor::Side::Rs485;
    s.Data = {'+' + QByteArray::number(statusWord)};
    // "V" is its presence check, no measurement that ends in a service request.
    s.Faults.NoServiceRequest = true;
    s.Extra = [state](const QByteArray& body) { return state->Answer(body); };
    return s;
}
