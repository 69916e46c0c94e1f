#pragma once
// Which device path stands behind a port number ("COM:3"). The technician
// picks ports by number; on Linux they are /dev/ttyS*, /dev/ttyUSB* and
// /dev/ttyACM*. Numbers are handed out to the machine's ports on first use
// and kept in a small INI file, so an adapter keeps its number between runs.
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

class SerialPortMap
{
public:
    static SerialPortMap& Instance();

    // The INI file that keeps the map ("[SerialPorts] COM3=/dev/ttyUSB0").
    // An empty path keeps the map in memory only (the start value). Setting a
    // file replaces the map by the file's entries.
    void SetConfigFile(const QString& path);
    QString ConfigFile() const { return configFile_; }

    // The device of port number n; empty when none is known even after
    // numbering the machine's new ports.
    QString DevicePath(int portNr);
    // Assigns (or with an empty path removes) one port; kept in memory until Save.
    void SetDevicePath(int portNr, const QString& path);
    // Every known port, after numbering the machine's new ports.
    QMap<int, QString> Ports();
    bool Save() const;

    // Whether numbers are handed out to the machine's ports on demand.
    void SetAutoFill(bool on) { autoFill_ = on; }
    // Forgets every entry, memory only, auto fill on.
    void Reset();

    // Gives each of `devices` not yet in the map the lowest free number, in
    // the order given; returns whether anything was added.
    bool AssignNewDevices(const QStringList& devices);
    // The machine's serial devices in numbering order: ttyS, ttyUSB, ttyACM,
    // each by its number.
    static QStringList MachineSerialDevices();
    static QStringList SortSerialDevices(QStringList devices);

private:
    void FillFromMachine();

    QMap<int, QString> ports_;
    QString configFile_;
    bool autoFill_ = true;
};

} // namespace platform
