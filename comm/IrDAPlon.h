#pragma once
// Finding the maker's USB IrDA adapter (IrDA-Plon): an FTDI USB-serial chip
// whose serial number begins with "ZV". Each such chip's tty is found
// through sysfs and its port number through the serial-port map; the
// adapter then identifies itself on that port. With several adapters the
// user picks one in a small list window.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

class QListWidget;
class QPushButton;

// One FTDI chip as the USB bus lists it.
struct TFtdiDevice
{
    quint32 DeviceType = 0;
    quint32 ID = 0; // vendor id in the high 16 bits, product id in the low 16 bits
    QByteArray SerialNumber;
    QByteArray Description;
    QString TtyPath; // the kernel's tty of the chip; empty when none
};

// The listing of the FTDI chips. The real one asks libftdi1 and sysfs;
// tests install a fake list in FtdiBus.
class TFtdiBus
{
public:
    virtual ~TFtdiBus() = default;
    // false when the USB bus cannot be reached at all.
    virtual bool Open() = 0;
    virtual QList<TFtdiDevice> Devices() = 0;
};
// Non-owning; nullptr: the machine's USB bus.
extern TFtdiBus* FtdiBus;

struct FT_Device_Info_Node
{
    quint32 Flags = 0;
    quint32 DeviceType = 0;
    quint32 ID = 0;
    quint32 LocID = 0;
    QByteArray SerialNumber;
    QByteArray Description;
    quint32 DeviceHandle = 0;
    qint32 CommPort = 0; // 0 or less: none found
    QByteArray ZAVSerialNo;
};
using TInfoNodeArray = QVector<FT_Device_Info_Node>;

// Every FTDI chip of the bus in its order; the adapters that answered carry
// their port number and reported serial number. `count` is their number.
TInfoNodeArray EnumerateIrDAPlon(TFtdiBus& bus, int& count);

// The port number (1..256) of the only adapter found or of the one the user
// picks; -1 when none is found, none is picked or the bus cannot be reached.
int SelectIrDAPlonComPort(QWidget* owner);

// The port number in a list line after "COM:" (four characters, leading
// blanks ignored); -1 without one.
int IrDAPlonLineComNr(const QString& line);

class TFrmUSBIrDAPlonSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUSBIrDAPlonSelect(QWidget* owner);

    QListWidget* ListBoxIrDAPlon = nullptr;
    QPushButton* ButOK = nullptr;
    // The chosen line; empty when none was chosen.
    QString Selection;

    // Double click, Enter in the list and OK take the selected line.
    void ButOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window shown while it runs (tests pick a line through it).
extern TFrmUSBIrDAPlonSelect* FrmUSBIrDAPlonSelect;

void ResetIrDAPlonState();
