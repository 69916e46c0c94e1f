#pragma once
// Finding and identifying the sensors on the bus: the program-wide
// connection and list of found sensors, the quick probe with "?!" when one
// adapter (or a logger) answers, the address-range scan and the
// identification of one sensor. No windows: the scan dialog and the main
// window drive it.
#include "sensortool/model/SdiGlobal.h"

#include <QStringList>

#include <functional>
#include <memory>

class TGlobalConnectionHandler;
class UsbBus;

// The main window's one connection, replaced by every detection.
extern std::unique_ptr<TGlobalConnectionHandler> GlobalConnection;
// The sensors of the last scan, in the order found.
extern TFoundDevicesArray FoundDevices;

// The USB bus that new logger connections use (nullptr: the machine's).
void SetScanUsbBus(UsbBus* bus);
std::unique_ptr<TGlobalConnectionHandler>
CreateGlobalConnection(qint32 connectionType, const QString& terminalLetter, qint32 comPort, qint32 baudRate);

// True when the adapter's description names an SDI-12 adapter.
bool IsSDIAdapter(const QString& description);
// The six-character model field of an identification (what there is of it).
QString ModelField(const QString& identification);
// Models that report themselves under another name.
QString MapSensorModel(const QString& model);
TFoundDevicesRecord FoundDeviceRecord(const QString& identification, const QString& model,
                                      const QString& address);
// The page of a sensor opened without a scan.
TFoundDevicesRecord StandardSensorRecord();

// The 62 addresses of the range lists: "0".."9", "A".."Z", "a".."z".
const QStringList& ScanAddressItems();
// The addresses from one item of that list to another, in list order
// (swapped when the end lies first).
QStringList ScanAddresses(int startIndex, int endIndex);

// Acknowledge, then identification, of the sensor at address.
bool IdentifySensor(TGlobalConnectionHandler& connection, const QString& address, QString& identification,
                    QString& model);

class TBusScan
{
public:
    // Set before DetectDevices.
    bool EasyUseMode = false;
    // The bus probed first in service mode (else SDI-12 comes first).
    bool ScanOrderSDI12First = true;
    // Shows the adapter list while the probe runs (optional).
    std::function<void()> ShowAdapterList;

    bool DevicesFound = false;

    // Replaces GlobalConnection and runs the quick scan into FoundDevices;
    // returns the number of usable adapters (1 for a logger that answers).
    int DetectDevices(qint32 connectionType, qint32 baudRate, const QString& terminalLetter, qint32 comPort);
    int QuickScan(TFoundDevicesArray& found);
    // "?!" on the current bus; the one sensor that answers, identified.
    TFoundDevicesArray ProbeSingleSensor(const QString& serialNumber, const QString& description);

    // The adapters the dialog lists: SDI-12 adapters whose serial number
    // begins with "ZV".
    static TDevicesArray ListableAdapters(const TDevicesArray& devices);
    // With a serial number shorter than 6 characters the current row's is
    // used (empty: none is current).
    bool OpenSelectedAdapter(const QString& serialNumber, const QString& currentRowSerial);
    // How the last address-range scan ended.
    enum class TScanEnd { Completed, Stopped, LoggerLost };
    TScanEnd ScanEnd = TScanEnd::Completed;

    // Identifies the address list in order; step runs after each address
    // with the record found there or nullptr. The scan ends early when
    // `stopped` says so before an address, or when the logger behind the
    // connection no longer answers at all.
    TFoundDevicesArray ScanAddressRange(const QStringList& addresses, const QString& currentRowSerial,
                                        const std::function<void(const TFoundDevicesRecord*)>& step,
                                        const std::function<bool()>& stopped = {});
};

// Puts the connection and the found sensors back (tests, program end).
void ResetBusScanState();
