/*
 * Keeps the map from port numbers to serial device paths as one process-wide object, loaded from
 * and saved to the SerialPorts group of an INI file. Looking up an unknown number, or listing all
 * ports, first numbers the machine's devices not yet mapped (unless auto fill is off) and saves
 * the map when that added any. Machine devices are narrowed to ttyS, ttyUSB and ttyACM names and
 * sorted by kind, then by number.
 */
#include "platform/SerialPortMap.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>

#include <algorithm>

namespace platform {

namespace {
const char* const kGroup = "SerialPorts";

// Rank of a device name in the numbering order; -1 for other devices.
int KindRank(const QString& name)
{
    static const QStringList kinds = {QStringLiteral("ttyS"), QStringLiteral("ttyUSB"),
                                      QStringLiteral("ttyACM")};
    // Only the last path part is matched, so "/dev/ttyUSB2" ranks 1 and "/dev/ttyAMA0" ranks -1.
    static const QRegularExpression re(QStringLiteral("^(tty(?:S|USB|ACM))(\\d+)$"));
    const auto m = re.match(name.section(QLatin1Char('/'), -1));
    return m.hasMatch() ? int(kinds.indexOf(m.captured(1))) : -1;
}

int DeviceNumber(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const auto m = digits.match(name);
    // Uses the digits at the end of the name: "/dev/ttyUSB10" gives 10, so it sorts after ttyUSB2,
    // where text order would put it before.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

SerialPortMap& SerialPortMap::Instance()
{
    static SerialPortMap map;
    return map;
}

void SerialPortMap::SetConfigFile(const QString& path)
{
    configFile_ = path;
    ports_.clear();
    if (path.isEmpty())
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kGroup));
    // Keys such as COM3 or com3 give their number; other keys, port 0 and empty paths are dropped.
    static const QRegularExpression key(QStringLiteral("^COM(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& k : ini.childKeys()) {
        const auto m = key.match(k);
        const QString dev = ini.value(k).toString().trimmed();
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (n > 0 && !dev.isEmpty())
            ports_.insert(n, dev);
    }
}

QString SerialPortMap::DevicePath(int portNr)
{
    if (portNr <= 0)
        return QString();
    // Only a number not yet in the map starts a scan of the machine; a known one returns straight
    // away.
    if (!ports_.contains(portNr))
        FillFromMachine();
    return ports_.value(portNr);
}

void SerialPortMap::SetDevicePath(int portNr, const QString& path)
{
    if (portNr <= 0)
        return;
    if (path.isEmpty())
        ports_.remove(portNr);
    else
        ports_.insert(portNr, path);
}

QMap<int, QString> SerialPortMap::Ports()
{
    FillFromMachine();
    return ports_;
}

bool SerialPortMap::Save() const
{
    if (configFile_.isEmpty())
        return true;
    // QSettings writes through a temporary file and renames it.
    QSettings ini(configFile_, QSettings::IniFormat);
    // Removing the group first drops entries that were deleted from the map.
    ini.remove(QLatin1String(kGroup));
    ini.beginGroup(QLatin1String(kGroup));
    for (auto it = ports_.cbegin(); it != ports_.cend(); ++it)
        ini.setValue(QStringLiteral("COM%1").arg(it.key()), it.value());
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void SerialPortMap::Reset()
{
    ports_.clear();
    configFile_.clear();
    autoFill_ = true;
}

bool SerialPortMap::AssignNewDevices(const QStringList& devices)
{
    bool added = false;
    int next = 1;
    for (const QString& dev : devices) {
        // A device already mapped under any number keeps that number; the search is linear over
        // the values.
        if (std::find(ports_.cbegin(), ports_.cend(), dev) != ports_.cend())
            continue;
        // next never goes back, so with ports 1 and 3 taken, two new devices get 2 and 4.
        while (ports_.contains(next))
            ++next;
        ports_.insert(next, dev);
        added = true;
    }
    return added;
}

QStringList SerialPortMap::SortSerialDevices(QStringList devices)
{
    devices.erase(
        std::remove_if(devices.begin(), devices.end(), [](const QString& d) { return KindRank(d) < 0; }),
        devices.end());
    std::sort(devices.begin(), devices.end(), [](const QString& a, const QString& b) {
        const int ka = KindRank(a), kb = KindRank(b);
        if (ka != kb)
            return ka < kb;
        return DeviceNumber(a) < DeviceNumber(b);
    });
    return devices;
}

QStringList SerialPortMap::MachineSerialDevices()
{
    // QSerialPortInfo leaves out the ttyS entries that have no UART behind them.
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return SortSerialDevices(devices);
}

void SerialPortMap::FillFromMachine()
{
    if (!autoFill_)
        return;
    if (AssignNewDevices(MachineSerialDevices()))
        Save();
}

} // namespace platform
