/*
 * Holds the program-wide connection and the list of found sensors, and runs detection over them.
 * DetectDevices replaces GlobalConnection, then QuickScan counts the usable adapters (a logger
 * counts as one). Only in easy-use mode with exactly one adapter does it have ProbeSingleSensor
 * send "?!" on one bus and then the other. IdentifySensor sends the address acknowledge and then
 * "I!", and takes the model from a fixed slice of the answer. ScanAddressRange opens the selected
 * adapter, identifies each address in turn and records in ScanEnd whether the list completed, was
 * stopped or lost the logger.
 */
#include "sensortool/model/BusScan.h"

#include "comm/UsbDevice.h"
#include "common/Win1252.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QCoreApplication>

// QuickScan and ProbeSingleSensor dereference this without a check, so they may only run after
// DetectDevices has set it.
std::unique_ptr<TGlobalConnectionHandler> GlobalConnection;
TFoundDevicesArray FoundDevices;

namespace {
constexpr int LoggerLostAtAddressText = 7340;
// Not owned here; while null, CreateGlobalConnection passes a LibUsbBus instead.
UsbBus* scanUsbBus = nullptr;

// Does nothing when no main window is registered, so a scan can run without one.
void Progress(const QString& text)
{
    if (TSensorMainWindow* w = SensorMainWindow())
        w->ShowScanProgress(text);
}

void ProgressPanel(bool visible)
{
    if (TSensorMainWindow* w = SensorMainWindow())
        w->SetScanProgressVisible(visible);
}

// Lets the GUI repaint and deliver a stop request between blocking serial exchanges.
void PumpMessages()
{
    QCoreApplication::processEvents();
}

// The language text chosen by SDI12Mode, so it must be read only after QuickScan has set the bus.
QString BusName()
{
    return GetLanguageText(SDI12Mode ? 184 : 185);
}

// CR and LF go; nothing else of what the sensor sent is touched.
QString WithoutLineEnds(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}
} // namespace

void SetScanUsbBus(UsbBus* bus)
{
    scanUsbBus = bus;
}

std::unique_ptr<TGlobalConnectionHandler>
CreateGlobalConnection(qint32 connectionType, const QString& terminalLetter, qint32 comPort, qint32 baudRate)
{
    return std::make_unique<TGlobalConnectionHandler>(connectionType, terminalLetter, comPort, baudRate,
                                                      scanUsbBus ? *scanUsbBus : LibUsbBus());
}

bool IsSDIAdapter(const QString& description)
{
    // Case-sensitive substring match; a description such as "USB-SDI-12" matches on its first hit.
    for (const char* name : {"SDI12", "Kestra", "USB-SDI", "SDI-12"})
        if (description.contains(QLatin1String(name)))
            return true;
    return false;
}

// Example: "14ABCDEFGH000082" gives "000082". An 12-character answer gives its last 2 characters,
// and one of 10 characters or fewer gives an empty model.
QString ModelField(const QString& identification)
{
    // Version (2), vendor (8), then the model (6); a short answer keeps what it has.
    return identification.mid(10, 6);
}

// "000082" is compared untrimmed, but "QM02" is compared after trimming, so a padded "QM02  "
// still maps. Other models come back unchanged and untrimmed.
QString MapSensorModel(const QString& model)
{
    if (model == QLatin1String("000082"))
        return QStringLiteral("QT200");
    if (model.trimmed() == QLatin1String("QM02"))
        return QStringLiteral("QM2O/QMH");
    return model;
}

TFoundDevicesRecord FoundDeviceRecord(const QString& identification, const QString& model,
                                      const QString& address)
{
    TFoundDevicesRecord r;
    // The "I!" answer is kept on one line, and the model loses the padding of its six-character
    // field.
    r.IdentString = WithoutLineEnds(identification);
    r.DeviceType = model.trimmed();
    r.Address = address;
    return r;
}

TFoundDevicesRecord StandardSensorRecord()
{
    TFoundDevicesRecord r;
    r.IdentString = QStringLiteral("UNKNOWN DEVICE");
    r.DeviceType = GetLanguageText(13);
    return r;
}

const QStringList& ScanAddressItems()
{
    // Built once on the first call; indices 0..61 select "0" through "z".
    static const QStringList items = [] {
        QStringList list;
        for (char c = '0'; c <= '9'; ++c)
            list.append(QString(QLatin1Char(c)));
        for (char c = 'A'; c <= 'Z'; ++c)
            list.append(QString(QLatin1Char(c)));
        for (char c = 'a'; c <= 'z'; ++c)
            list.append(QString(QLatin1Char(c)));
        return list;
    }();
    return items;
}

QStringList ScanAddresses(int startIndex, int endIndex)
{
    const QStringList& items = ScanAddressItems();
    // Example: (12, 3) is swapped to (3, 12), giving "3".."C", 10 items. Out-of-range indices are
    // clamped, so (-5, 100) yields all 62 and (70, 80) yields only "z".
    if (startIndex > endIndex)
        std::swap(startIndex, endIndex);
    startIndex = qBound(0, startIndex, int(items.size()) - 1);
    endIndex = qBound(0, endIndex, int(items.size()) - 1);
    return items.mid(startIndex, endIndex - startIndex + 1);
}

bool IdentifySensor(TGlobalConnectionHandler& connection, const QString& address, QString& identification,
                    QString& model)
{
    const QByteArray a = address.toLatin1();
    QByteArray answer;
    // The sensor counts as present only when it echoes its bare address or the address followed by
    // CR LF; any other reply, or a failed send, clears both outputs.
    if (!connection.SendSDICommand("!", answer, a) || (answer != a && answer != a + "\r\n")) {
        identification.clear();
        model.clear();
        return false;
    }
    if (!connection.SendSDICommand("I!", answer, a))
        return false;
    identification = FromAnsi(answer);
    model = MapSensorModel(ModelField(identification));
    return true;
}

int TBusScan::DetectDevices(qint32 connectionType, qint32 baudRate, const QString& terminalLetter,
                            qint32 comPort)
{
    ProgressPanel(true);
    // The old handler is destroyed before its replacement is built, so two handlers never exist at
    // once.
    GlobalConnection.reset();
    GlobalConnection = CreateGlobalConnection(connectionType, terminalLetter, comPort, baudRate);
    GlobalConnection->SetLogTarget([](const QString& text) {
        if (TSensorMainWindow* w = SensorMainWindow())
            w->ShowStatusText(text);
    });
    TFoundDevicesArray found;
    const int count = QuickScan(found);
    // Replaced even when empty, so the sensors of an earlier scan do not linger.
    // StandardSensorMode is only cleared when something was found.
    FoundDevices = found;
    if (FoundDevices.isEmpty()) {
        DevicesFound = false;
    } else {
        StandardSensorMode = false;
        DevicesFound = true;
    }
    ProgressPanel(false);
    // This is the adapter count, not the sensor count. Two SDI-12 adapters return 2 with
    // FoundDevices empty.
    return count;
}

int TBusScan::QuickScan(TFoundDevicesArray& found)
{
    found.clear();
    TGlobalConnectionHandler& c = *GlobalConnection;
    // Any non-zero connection type is treated as a logger.
    const bool logger = c.ConnectionType != 0;
    Progress(GetLanguageText(40));
    TDevicesArray devices;
    // A count of zero or less, or an empty list, shows the failure text for the connection kind,
    // holds it for a second and closes the connection.
    if (c.GetDeviceList(devices) <= 0 || devices.isEmpty()) {
        Progress(GetLanguageText(logger ? 612 : 651));
        DelayMs(1000);
        c.Close();
        return 0;
    }
    int count = 0;
    TInfoRecord used;
    // A logger's first device is used whatever its description. Among adapters, `used` ends as the
    // last SDI-12 match.
    if (logger) {
        count = 1;
        used = devices.first();
    } else {
        for (const TInfoRecord& d : devices) {
            if (IsSDIAdapter(d.Description)) {
                ++count;
                used = d;
            }
        }
    }
    // With several adapters, none, or easy-use mode off, the connection is closed and the count
    // returned, leaving adapter choice to the dialog.
    if (count != 1 || !EasyUseMode) {
        c.Close();
        return count;
    }
    // Must precede the Progress call below, because BusName reads SDI12Mode.
    SDI12Mode = SensorToolServiceMode ? ScanOrderSDI12First : true;
    Progress(GetLanguageText(40) + QLatin1Char(' ') + BusName());
    found = ProbeSingleSensor(used.SerialNumber, used.Description);
    // The connection stays open for the sensor that answered.
    if (!found.isEmpty())
        return count;
    // Closes the connection and probes the other bus. SDI12Mode keeps the second bus whether or
    // not a sensor answers there.
    PumpMessages();
    c.Close();
    SDI12Mode = !SDI12Mode;
    Progress(GetLanguageText(40) + QLatin1Char(' ') + BusName());
    found = ProbeSingleSensor(used.SerialNumber, used.Description);
    if (found.size() != 1)
        c.Close();
    return count;
}

TFoundDevicesArray TBusScan::ProbeSingleSensor(const QString& serialNumber, const QString& description)
{
    TFoundDevicesArray found;
    TGlobalConnectionHandler& c = *GlobalConnection;
    if (ShowAdapterList)
        ShowAdapterList();
    // The serial number and description must be set before Open so that it opens this adapter.
    c.AdapterSerialNumber = serialNumber;
    c.SetUSBSerialNumber(serialNumber);
    c.SetUSBDescription(description);
    if (c.Open()) {
        Progress(GetLanguageText(757) + QLatin1Char(' '));
        PumpMessages();
        QByteArray answer;
        // Sent without an address; only the first character of the reply is taken as the address,
        // and a reply containing "Error" counts as none.
        c.SendSDICommand("?!", answer, QByteArray());
        Progress(GetLanguageText(613) + QStringLiteral(" ?!"));
        if (!answer.isEmpty() && !answer.contains("Error")) {
            const QString address = QString(FromAnsi(answer.left(1)));
            Progress(GetLanguageText(614) + QStringLiteral(" ?!"));
            // Logger connections wait an extra second before the identification.
            if (c.ConnectionType != 0)
                DelayMs(1000);
            QString identification, model;
            if (IdentifySensor(c, address, identification, model)) {
                found.append(FoundDeviceRecord(identification, model, address));
                Progress(GetLanguageText(983) + QStringLiteral(": ") + model.trimmed() +
                         QStringLiteral("\r\n") + GetLanguageText(103) + QLatin1Char(' ') + address);
                DelayMs(500);
            }
        }
    }
    // The count is shown even when it is 0.
    Progress(GetLanguageText(984) + QStringLiteral(": ") + QString::number(found.size()));
    return found;
}

TDevicesArray TBusScan::ListableAdapters(const TDevicesArray& devices)
{
    TDevicesArray listed;
    for (const TInfoRecord& d : devices)
        if (IsSDIAdapter(d.Description) && d.SerialNumber.startsWith(QLatin1String("ZV")))
            listed.append(d);
    return listed;
}

bool TBusScan::OpenSelectedAdapter(const QString& serialNumber, const QString& currentRowSerial)
{
    if (!GlobalConnection)
        return false;
    TGlobalConnectionHandler& c = *GlobalConnection;
    if (c.ConnectionType == 0) {
        QString serial = serialNumber;
        // Example: "" or "ZV12" falls back to currentRowSerial; loggers skip this and open
        // directly.
        if (serial.size() < 6) {
            serial = currentRowSerial;
            MainLogLine(serial.isEmpty() ? QStringLiteral("No device found")
                                         : QStringLiteral("Device found:") + serial);
        }
        c.SetUSBSerialNumber(serial);
    }
    return c.Open();
}

TFoundDevicesArray TBusScan::ScanAddressRange(const QStringList& addresses, const QString& currentRowSerial,
                                              const std::function<void(const TFoundDevicesRecord*)>& step,
                                              const std::function<bool()>& stopped)
{
    // Reset at the start, so a failed open also reports Completed, with an empty result.
    ScanEnd = TScanEnd::Completed;
    TFoundDevicesArray found;
    // An empty serial always selects the current row's adapter.
    if (!OpenSelectedAdapter(QString(), currentRowSerial))
        return found;
    for (const QString& address : addresses) {
        // Events are pumped before the stop check so that a click made during the last exchange is
        // seen.
        PumpMessages();
        if (stopped && stopped()) {
            ScanEnd = TScanEnd::Stopped;
            break;
        }
        QString identification, model;
        const TFoundDevicesRecord* record = nullptr;
        if (IdentifySensor(*GlobalConnection, address, identification, model)) {
            found.append(FoundDeviceRecord(identification, model, address));
            record = &found.last();
        } else if (GlobalConnection->LoggerLost()) {
            // Every further address would wait out the same silence.
            ScanEnd = TScanEnd::LoggerLost;
            MainLogLine(GetLanguageText(LoggerLostAtAddressText).arg(address));
            break;
        }
        // Runs for silent addresses too, with nullptr, so progress advances once per address; it
        // is not run for the address that ended the scan.
        if (step)
            step(record);
    }
    return found;
}

void ResetBusScanState()
{
    // The next CreateGlobalConnection falls back to LibUsbBus.
    GlobalConnection.reset();
    FoundDevices.clear();
    scanUsbBus = nullptr;
}
