#pragma once
// A simulated "PQV-C" conductivity sensor for the simulated bus: the unit,
// temperature-unit, solution, cell-constant and serial-number commands, and
// measurements (pressure, level, temperature, conductivity) that follow a
// script and then stay on the last reading.
#include "SimSdi12Bus.h"
#include "sensortool/model/SDI12IO.h"

#include <QByteArray>
#include <QList>

#include <deque>
#include <memory>
#include <mutex>

struct SimPqvcReading
{
    QByteArray Temperature = "+21.30";
    QByteArray Conductivity = "+0.0";
    int ValueCount = 4;  // 0: announces no values; 3: no conductivity
    bool Silent = false; // for every attempt of one measurement
    int Seconds = 0;     // before the service request
    // The service request this many ms after the answer, earlier than
    // announced (-1: when announced).
    int ServiceRequestMs = -1;
};

class SimPqvcSensor
{
public:
    explicit SimPqvcSensor(char address = '0') : address_(address) {}

    // The sensor to add to the bus; it shares this object's state.
    SimSdi12Sensor Sensor() const
    {
        SimSdi12Sensor s;
        s.Address = address_;
        s.Ident = "13ZAV     PQV-C 100SN4711";
        s.MeasureSeconds = 0;
        auto state = state_;
        // One reading per measurement: the adapter's retries of an M whose
        // answer it missed get the same reading again.
        s.BeforeMeasure = [state](SimSdi12Sensor& sensor) {
            std::lock_guard lock(state->Mutex);
            const SimPqvcReading& served = state->Served;
            const bool retry = state->Tries > 0 && !state->DataAsked &&
                               (served.Silent ? state->Tries < SDI12Attempts : served.ValueCount > 0);
            if (retry) {
                ++state->Tries;
            } else {
                state->Served = state->Steady;
                if (!state->Script.empty()) {
                    state->Served = state->Script.front();
                    state->Script.pop_front();
                }
                state->Tries = 1;
                state->DataAsked = false;
                ++state->Measurements;
            }
            const SimPqvcReading& r = state->Served;
            sensor.MeasureSeconds = r.Seconds;
            sensor.Faults.ServiceRequestMs = r.ServiceRequestMs;
            sensor.ValueCount = r.ValueCount;
            QByteArray data = "+0.512+1.200" + r.Temperature;
            if (r.ValueCount > 3)
                data += r.Conductivity;
            sensor.Data = {data};
            return !r.Silent;
        };
        s.OnData = [state](SimSdi12Sensor&, int) {
            std::lock_guard lock(state->Mutex);
            state->DataAsked = true;
        };
        s.Extra = [state](const QByteArray& body) -> std::optional<QByteArray> {
            std::lock_guard lock(state->Mutex);
            state->Heard.append(body);
            if (body == "OSL")
                return "+" + QByteArray::number(state->UnitSetting);
            if (body.startsWith("OSL+")) {
                state->UnitSetting = body.mid(4).toInt();
                return "+" + QByteArray::number(state->UnitSetting);
            }
            if (body.startsWith("OSC+"))
                return body.mid(3);
            if (body == "OST") {
                if (state->TemperatureUnit.isNull())
                    return std::nullopt;
                return state->TemperatureUnit;
            }
            if (body.startsWith("OSA")) {
                if (state->SolutionSilent)
                    return std::nullopt;
                state->Solutions.append(body.mid(3));
                return "+1";
            }
            if (body == "OSK")
                return state->CellConstant;
            if (body == "OOS") {
                if (state->Serial.isNull())
                    return std::nullopt;
                return state->Serial;
            }
            return std::nullopt;
        };
        return s;
    }

    // Readings for the next measurements, then `steady` for every later one.
    void Script(const QList<SimPqvcReading>& readings, const SimPqvcReading& steady)
    {
        std::lock_guard lock(state_->Mutex);
        state_->Script.assign(readings.begin(), readings.end());
        state_->Steady = steady;
    }
    void Steady(const SimPqvcReading& steady) { Script({}, steady); }

    // "+0", "+1", "+2", a letter; a null text: no answer.
    void SetTemperatureUnit(const QByteArray& answer) { Set(&State::TemperatureUnit, answer); }
    // A null text: no answer.
    void SetSerial(const QByteArray& serial) { Set(&State::Serial, serial); }
    void SetUnitSetting(int unit) { Set(&State::UnitSetting, unit); }
    void SetSolutionSilent(bool silent) { Set(&State::SolutionSilent, silent); }

    int UnitSetting() const { return Get(&State::UnitSetting); }
    int Measurements() const { return Get(&State::Measurements); }
    QList<QByteArray> Solutions() const { return Get(&State::Solutions); }
    // Every command body it answered or not (the sensor's own commands).
    QList<QByteArray> Heard() const { return Get(&State::Heard); }

private:
    struct State
    {
        std::mutex Mutex;
        std::deque<SimPqvcReading> Script;
        SimPqvcReading Steady;
        int UnitSetting = 1;
        QByteArray TemperatureUnit = "+0";
        QByteArray Serial = "4711";
        QByteArray CellConstant = "+0.4512";
        bool SolutionSilent = false;
        QList<QByteArray> Solutions;
        QList<QByteArray> Heard;
        int Measurements = 0;
        SimPqvcReading Served;
        int Tries = 0;
        bool DataAsked = false;
    };
    template <class T> void Set(T State::*field, const T& value)
    {
        std::lock_guard lock(state_->Mutex);
        (*state_).*field = value;
    }
    template <class T> T Get(T State::*field) const
    {
        std::lock_guard lock(state_->Mutex);
        return (*state_).*field;
    }

    char address_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
