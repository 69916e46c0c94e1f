/*
 * Finds the IrDA-Plon adapters and lets the user pick one. SelectIrDAPlonComPort lists the FTDI
 * chips through the bus in FtdiBus, or through a local libftdi listing when FtdiBus is null.
 * EnumerateIrDAPlon copies every chip into a node. For chips with the adapter's id and a serial
 * starting with "ZV", it maps the tty to a port number, opens the port at 9600 baud and asks for
 * the device name and serial number. A single adapter is returned directly; with several, the list
 * dialog runs modally and the port number in the chosen line is returned. ResetIrDAPlonState
 * clears both globals.
 */
#include "comm/IrDAPlon.h"

#include "comm/KomObj.h"
#include "common/DialogService.h"
#include "common/ProgramState.h"
#include "platform/CommLibrary.h"
#include "platform/Platform.h"
#include "platform/SerialPortMap.h"
#include "platform/UsbSerialConverters.h"
#include "platform/Vport.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <ftdi.h>

TFtdiBus* FtdiBus = nullptr;
TFrmUSBIrDAPlonSelect* FrmUSBIrDAPlonSelect = nullptr;

namespace {

// Vendor id 0x0403 in the high half and product id 0x6001 in the low half, the layout
// TFtdiDevice::ID keeps.
constexpr quint32 IrDAPlonId = 0x04036001;

class TMachineFtdiBus final : public TFtdiBus
{
public:
    bool Open() override
    {
        devices_.clear();
        ftdi_context* ctx = ftdi_new();
        if (!ctx)
            return false;
        ftdi_device_list* list = nullptr;
        // A negative n means the search failed: the loop runs no turn and Open returns false. Zero
        // chips counts as success with an empty list.
        const int n = ftdi_usb_find_all(ctx, &list, 0x0403, 0x6001);
        for (ftdi_device_list* d = list; n > 0 && d; d = d->next) {
            char manufacturer[128] = {};
            char description[128] = {};
            char serial[128] = {};
            TFtdiDevice dev;
            dev.ID = IrDAPlonId;
            // A chip whose strings cannot be read (no access) stays without a serial number.
            if (ftdi_usb_get_strings(ctx, d->dev, manufacturer, sizeof manufacturer, description,
                                     sizeof description, serial, sizeof serial) == 0) {
                dev.SerialNumber = QByteArray(serial);
                dev.Description = QByteArray(description);
                dev.TtyPath = platform::FindConverterTty(dev.SerialNumber);
            }
            // Every chip is appended, readable or not, so the list keeps the bus order.
            devices_.append(dev);
        }
        ftdi_list_free(&list);
        ftdi_free(ctx);
        return n >= 0;
    }
    QList<TFtdiDevice> Devices() override { return devices_; }

private:
    QList<TFtdiDevice> devices_;
};

// The port number the map gives the tty, numbering it when it is new.
int ComNrOfTty(const QString& tty)
{
    // An empty tty gives 0, which the caller skips as out of range.
    if (tty.isEmpty())
        return 0;
    auto& map = platform::SerialPortMap::Instance();
    // Also compared by canonical path, so a symlink in the map matches the kernel's name. The path
    // is empty when the file does not exist, hence the isEmpty guard.
    const QString wanted = QFileInfo(tty).canonicalFilePath();
    auto find = [&]() -> int {
        const QMap<int, QString> ports = map.Ports();
        for (auto it = ports.cbegin(); it != ports.cend(); ++it)
            if (it.value() == tty ||
                (!wanted.isEmpty() && QFileInfo(it.value()).canonicalFilePath() == wanted))
                return it.key();
        return 0;
    };
    if (const int nr = find())
        return nr;
    // A tty not yet in the map is added, the map is saved, and the lookup runs again. If adding
    // fails, the result stays 0.
    if (map.AssignNewDevices({tty}))
        map.Save();
    return find();
}

// Writes the command with CR and collects the answer: up to three tries of
// 500 ms each, a try ends with the first CR; the wait grows to 200 ms after
// every read that brought bytes.
QByteArray Query(Vport& port, const QByteArray& command)
{
    // The answer is kept across tries, so bytes without a CR from one try are joined with the next
    // try's bytes.
    QByteArray answer;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QByteArray line = command + '\r';
        port.Vwrite(line.constData(), qint32(line.size()));
        port.Vctl(commlib::CtlWaitSent, 100);
        // Example: bytes first arrive in the third read. remaining is reset to 200, so two more
        // 100 ms reads follow unless a CR arrives first.
        int remaining = 500;
        while (remaining > 0) {
            platform::ProcessMessagesSleep(100);
            remaining -= 100;
            char buffer[4000];
            const qint32 n = port.Vread(buffer, qint32(sizeof buffer));
            if (n > 0) {
                answer.append(buffer, n);
                remaining = 200;
            }
            if (answer.contains('\r'))
                return answer;
        }
    }
    // Without a CR after three tries the partial bytes are dropped and the result is empty.
    return {};
}

// Opens the port for the probe; false (port closed) when it cannot be opened.
bool OpenProbePort(Vport& port, int comNr)
{
    if (port.Vopen("ASYNC/COM:" + QByteArray::number(comNr)) < 0) {
        // A failed open still calls Vclose, so the port object is left closed.
        port.Vclose();
        return false;
    }
    port.Vsetpar("FLOW=NONE,FRAME=8N1,SPEED=9600");
    platform::ProcessMessagesSleep(200);
    port.Vsetpar("DTR=OFF,RTS=OFF");
    port.Vctl(commlib::CtlSetupLine, 0);
    port.Vctl(commlib::CtlSetupEvents, 1);
    return true;
}

} // namespace

TInfoNodeArray EnumerateIrDAPlon(TFtdiBus& bus, int& count)
{
    count = 0;
    const QList<TFtdiDevice> devices = bus.Devices();
    TInfoNodeArray nodes(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
        const TFtdiDevice& d = devices[i];
        FT_Device_Info_Node& node = nodes[i];
        node.SerialNumber = d.SerialNumber;
        node.DeviceType = d.DeviceType;
        node.ID = d.ID;
        node.Description = d.Description;
        // Each chip gets a node with its bus data; chips failing this check keep CommPort 0 and
        // are not probed.
        if (d.ID != IrDAPlonId || !d.SerialNumber.startsWith("ZV"))
            continue;
        const int comNr = ComNrOfTty(d.TtyPath);
        // 0 for an unmapped tty also lands here, so no port is opened for it.
        if (comNr < 1 || comNr > 256)
            continue;
        Vport port;
        if (!OpenProbePort(port, comNr))
            continue;
        // The name must contain "ZAV IrDA-Plon" and the serial answer must echo "CK/SN/"; only
        // then does the node get a port and count.
        if (Query(port, "CK/DEVICE/").contains("ZAV IrDA-Plon")) {
            const QByteArray sn = Query(port, "CK/SN/");
            const qsizetype at = sn.indexOf("CK/SN/");
            if (at >= 0) {
                node.CommPort = comNr;
                // Up to 15 characters after the 6-character echo, trimmed. Example:
                // "CK/SN/ZV123\r" gives "ZV123".
                node.ZAVSerialNo = sn.mid(at + 6, 15).trimmed();
                ++count;
            }
        }
        port.Vclose();
    }
    return nodes;
}

int IrDAPlonLineComNr(const QString& line)
{
    const qsizetype at = line.indexOf(QLatin1String("COM:"));
    if (at < 0)
        return -1;
    bool ok = false;
    // Example: "  SN: ZV1    COM: 12" takes " 12" after "COM:", which trims to 12.
    const int nr = line.mid(at + 4, 4).trimmed().toInt(&ok);
    return ok ? nr : -1;
}

int SelectIrDAPlonComPort(QWidget* owner)
{
    TMachineFtdiBus machine;
    // The local listing lives only for this call; a bus in FtdiBus takes its place.
    TFtdiBus& bus = FtdiBus ? *FtdiBus : machine;
    if (!bus.Open())
        return -1;
    int count = 0;
    const TInfoNodeArray nodes = EnumerateIrDAPlon(bus, count);

    // Service mode shows every chip's serial, adding the adapter serial and port for those that
    // answered.
    if (ServiceMode) {
        QString text;
        for (const FT_Device_Info_Node& n : nodes) {
            text += QString::fromLatin1(n.SerialNumber);
            if (n.CommPort > 0)
                text += QStringLiteral("     ") + QString::fromLatin1(n.ZAVSerialNo) +
                        QStringLiteral("    COM: ") + QString::number(n.CommPort);
            text += QStringLiteral("\r\n\r\n");
        }
        DialogService().ShowMessage(text);
    }

    // With exactly one adapter, the first node with a port is returned without a dialog.
    if (count == 1) {
        for (const FT_Device_Info_Node& n : nodes)
            if (n.CommPort > 0)
                return n.CommPort;
        return -1;
    }
    if (count < 1)
        return -1;

    TFrmUSBIrDAPlonSelect window(owner);
    for (const FT_Device_Info_Node& n : nodes)
        if (n.CommPort > 0)
            window.ListBoxIrDAPlon->addItem(QStringLiteral("  SN: ") + QString::fromLatin1(n.ZAVSerialNo) +
                                            QStringLiteral("    COM: ") + QString::number(n.CommPort));
    // The list is sorted, so row 0 is the line that sorts first, not the first adapter found.
    window.ListBoxIrDAPlon->setCurrentRow(0);
    // The global points at the dialog on the stack only while exec runs and is cleared before the
    // dialog is destroyed.
    FrmUSBIrDAPlonSelect = &window;
    window.exec();
    FrmUSBIrDAPlonSelect = nullptr;
    // Closing without OK leaves Selection empty, which gives -1.
    return IrDAPlonLineComNr(window.Selection);
}

TFrmUSBIrDAPlonSelect::TFrmUSBIrDAPlonSelect(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmUSBIrDAPlonSelect"));
    setWindowTitle(QStringLiteral("ZAV IrDA-Plon"));
    auto* col = new QVBoxLayout(this);
    ListBoxIrDAPlon = new QListWidget(this);
    ListBoxIrDAPlon->setObjectName(QStringLiteral("ListBoxIrDAPlon"));
    ListBoxIrDAPlon->setSortingEnabled(true);
    QFont bold = ListBoxIrDAPlon->font();
    bold.setBold(true);
    ListBoxIrDAPlon->setFont(bold);
    // Lets Enter in the list confirm the selection.
    ListBoxIrDAPlon->installEventFilter(this);
    col->addWidget(ListBoxIrDAPlon);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButOK->setObjectName(QStringLiteral("ButOK"));
    col->addWidget(ButOK);
    connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
    connect(ListBoxIrDAPlon, &QListWidget::itemDoubleClicked, this, [this] { ButOKClick(); });
    setFixedSize(360, 200);
}

void TFrmUSBIrDAPlonSelect::ButOKClick()
{
    if (QListWidgetItem* item = ListBoxIrDAPlon->currentItem())
        Selection = item->text();
    // Accepts even with nothing selected, leaving Selection empty.
    accept();
}

bool TFrmUSBIrDAPlonSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBoxIrDAPlon && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ButOKClick();
            // Consumes the key so the dialog does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ResetIrDAPlonState()
{
    // The bus object itself is not deleted; FtdiBus does not own it.
    FtdiBus = nullptr;
    FrmUSBIrDAPlonSelect = nullptr;
}
