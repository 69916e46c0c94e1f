/*
 * Lists the connected adapters (or the one logger connection), scans a chosen address range for
 * SDI-12 or RS485 sensors, and leaves the result in FoundDevices for whoever opened the dialog.
 * The adapter list and the sensor list share one place, and only one of them is shown at a time. A
 * single-shot timer started on show fills the adapter list. A scan button hides it, shows the
 * sensor list and lets Scan walk the addresses, with one callback per address adding rows and
 * moving the progress bar. ClosedByProgram, scanning_ and closedDuringScan_ decide in done whether
 * the dialog closes the connection itself or leaves that to the scan that holds it.
 */
#include "sensortool/ui/ConnectedDevicesForm.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column indices of the adapter list; acEmpty is left without text in every row.
enum AdapterColumn { acEmpty, acType, acSerial, acState };
// Language text number of the error shown when the logger is lost during a scan.
constexpr int LoggerLostText = 7320;

// A flat, read-only list that selects whole single rows, with one column per entry of tags; the
// tags are handed to SetColumnTags.
QTreeWidget* ReportList(QWidget* parent, const char* name, const QList<int>& tags)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setColumnCount(int(tags.size()));
    SetColumnTags(l, tags);
    return l;
}

// A label that carries a language tag in LangTagProperty for TranslateComponentTexts to fill in.
QLabel* TaggedLabel(QWidget* parent, int tag)
{
    auto* l = new QLabel(parent);
    l->setProperty(LangTagProperty, tag);
    return l;
}

QPushButton* TaggedButton(QWidget* parent, const char* name, int tag)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setProperty(LangTagProperty, tag);
    // Without auto-default the button does not become the dialog's default button when it takes
    // focus.
    b->setAutoDefault(false);
    return b;
}
} // namespace

int NextSensorToolLanguage(int offset)
{
    // Steps the language offset 0, 10000, 20000, 30000 and back to 0; for example 30000 gives 0
    // and 20000 gives 30000.
    return offset > 29999 ? 0 : offset + 10000;
}

TConnectedDevicesForm::TConnectedDevicesForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("ConnectedDevicesForm");
    resize(640, 420);

    TitlePanel = TaggedLabel(this, 51);
    TitlePanel->setObjectName("TitlePanel");
    QFont f = TitlePanel->font();
    f.setBold(true);
    TitlePanel->setFont(f);

    USBDeviceListview = ReportList(this, "USBDeviceListview", {0, 54, 64, 36});
    SDIDevicesListview = ReportList(this, "SDIDevicesListview", {52, 53, 54, 55});
    // Grid lines round the cells; the selected row keeps its highlight,
    // which a rule for the items alone would take away.
    SDIDevicesListview->setStyleSheet(
        QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }\n"
                       "QTreeView::item:selected { background: palette(highlight); "
                       "color: palette(highlighted-text); }\n"));
    // Each change of the current adapter row restyles all rows in AdapterRowChanged.
    connect(USBDeviceListview, &QTreeWidget::currentItemChanged, this, [this] { AdapterRowChanged(); });

    auto* range = new QGroupBox(this);
    range->setObjectName("AddressRangeGroupBox");
    range->setProperty(LangTagProperty, 57);
    StartAddressComboBox = new QComboBox(range);
    StartAddressComboBox->setObjectName("StartAddressComboBox");
    StopAddressComboBox = new QComboBox(range);
    StopAddressComboBox->setObjectName("StopAddressComboBox");
    // Both boxes hold the same items, and a change in either one runs StartAddressComboBoxChange,
    // so the start is pulled back whenever it would lie past the end.
    for (QComboBox* box : {StartAddressComboBox, StopAddressComboBox}) {
        box->addItems(ScanAddressItems());
        box->setCurrentIndex(0);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { StartAddressComboBoxChange(); });
    }
    auto* rangeLayout = new QGridLayout(range);
    rangeLayout->addWidget(TaggedLabel(range, 617), 0, 0);
    rangeLayout->addWidget(StartAddressComboBox, 0, 1);
    rangeLayout->addWidget(TaggedLabel(range, 618), 1, 0);
    rangeLayout->addWidget(StopAddressComboBox, 1, 1);

    SDI12ScanButton = TaggedButton(this, "SDI12ScanButton", 38);
    RS485ScanButton = TaggedButton(this, "RS485ScanButton", 39);
    StandardCommandButton = TaggedButton(this, "StandardCommandButton", 61);
    connect(SDI12ScanButton, &QPushButton::clicked, this, [this] { ScanButtonClick(SDI12ScanButton); });
    connect(RS485ScanButton, &QPushButton::clicked, this, [this] { ScanButtonClick(RS485ScanButton); });
    connect(StandardCommandButton, &QPushButton::clicked, this,
            &TConnectedDevicesForm::StandardCommandButtonClick);

    ScanProgressBar = new QProgressBar(this);
    ScanProgressBar->setObjectName("ScanProgressBar");
    ScanProgressBar->setValue(0);

    USBDevicesSearchTimer = new QTimer(this);
    USBDevicesSearchTimer->setObjectName("USBDevicesSearchTimer");
    USBDevicesSearchTimer->setSingleShot(true);
    // Runs once, 100 ms after each show, because the timer is single-shot.
    connect(USBDevicesSearchTimer, &QTimer::timeout, this, [this] {
        USBDevicesSearchTimer->stop();
        RefreshAdapterList();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SDI12ScanButton);
    buttons->addWidget(RS485ScanButton);
    buttons->addWidget(StandardCommandButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel);
    layout->addWidget(USBDeviceListview, 1);
    layout->addWidget(SDIDevicesListview, 1);
    layout->addWidget(range);
    layout->addLayout(buttons);
    layout->addWidget(ScanProgressBar);

    // Scan calls back here to switch back to the adapter list.
    Scan.ShowAdapterList = [this] { ShowAdapterList(); };
    ShowAdapterList();
    Translate();
}

void TConnectedDevicesForm::Translate()
{
    TranslateComponentTexts(this);
    TranslateListViewColumns(USBDeviceListview);
    TranslateListViewColumns(SDIDevicesListview);
    SetCaption();
}

void TConnectedDevicesForm::SetCaption()
{
    QString caption = GetLanguageText(50);
    if (SensorToolServiceMode)
        caption += QStringLiteral(" (Service Mode)");
    setWindowTitle(caption);
}

void TConnectedDevicesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Translate();
    ShowAdapterList();
    TitlePanel->show();
    SDI12ScanButton->setEnabled(true);
    RS485ScanButton->setEnabled(true);
    StandardCommandButton->setEnabled(true);
    StandardCommandButton->setVisible(SensorToolServiceMode);
    LayoutColumns();
    USBDevicesSearchTimer->start(100);
}

void TConnectedDevicesForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutColumns();
}

void TConnectedDevicesForm::LayoutColumns()
{
    const int w = USBDeviceListview->viewport()->width();
    // The middle columns share the width left after the fixed columns, and qMax keeps each column
    // at least 20 wide. For a viewport 630 wide the widths come out as 30, 248, 198 and 110, and
    // the sensor list gets 30, 70, 262 and 262.
    const int widths[] = {30, (w - 30) / 2 - 52, (w - 30) / 2 - 102, 110};
    for (int i = 0; i < 4; ++i)
        USBDeviceListview->setColumnWidth(i, qMax(20, widths[i]));
    const int half = (w - 100) / 2 - 3;
    const int sensorWidths[] = {30, 70, half, half};
    for (int i = 0; i < 4; ++i)
        SDIDevicesListview->setColumnWidth(i, qMax(20, sensorWidths[i]));
}

void TConnectedDevicesForm::ShowAdapterList()
{
    SDIDevicesListview->hide();
    USBDeviceListview->show();
}

void TConnectedDevicesForm::ShowSensorList()
{
    USBDeviceListview->hide();
    SDIDevicesListview->show();
}

int TConnectedDevicesForm::DetectDevices(qint32 connectionType, qint32 baudRate,
                                         const QString& terminalLetter, qint32 comPort)
{
    // The progress bar is reset only when the detection found nothing.
    const int count = Scan.DetectDevices(connectionType, baudRate, terminalLetter, comPort);
    if (!Scan.DevicesFound)
        ScanProgressBar->setValue(0);
    return count;
}

void TConnectedDevicesForm::RefreshAdapterList()
{
    if (!GlobalConnection)
        return;
    TDevicesArray devices;
    // A failed call and an empty device list are treated alike.
    if (GlobalConnection->GetDeviceList(devices) <= 0 || devices.isEmpty()) {
        USBDeviceListview->clear();
        // A logger that no longer answers leaves nothing to choose.
        if (GlobalConnection->ConnectionType != 0) {
            ClosedByProgram = true;
            reject();
        }
        return;
    }
    // Rows are added only while the list is empty, so later refreshes keep the user's selection
    // and only re-enable the scan buttons.
    if (USBDeviceListview->topLevelItemCount() == 0) {
        const qint32 type = GlobalConnection->ConnectionType;
        if (type != 0) {
            const int names[] = {0, 602, 603, 619};
            auto* item = new QTreeWidgetItem(USBDeviceListview);
            // qBound keeps the type within 1..3, so names[0] is never read; for example a type of
            // 5 shows text 619.
            item->setText(acType, GetLanguageText(names[qBound(1, type, 3)]));
            item->setText(acState, QStringLiteral("OK"));
        } else {
            for (const TInfoRecord& d : TBusScan::ListableAdapters(devices)) {
                auto* item = new QTreeWidgetItem(USBDeviceListview);
                item->setText(acType, d.Description);
                item->setText(acSerial, d.SerialNumber);
            }
            // Selecting the first row fires currentItemChanged, which marks it at once.
            if (USBDeviceListview->topLevelItemCount() > 0)
                USBDeviceListview->setCurrentItem(USBDeviceListview->topLevelItem(0));
        }
    }
    SDI12ScanButton->setEnabled(true);
    RS485ScanButton->setEnabled(true);
}

void TConnectedDevicesForm::AdapterRowChanged()
{
    // A call that arrives while the rows are being restyled returns at once.
    if (inRowChange_)
        return;
    inRowChange_ = true;
    QTreeWidgetItem* current = USBDeviceListview->currentItem();
    for (int i = 0; i < USBDeviceListview->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = USBDeviceListview->topLevelItem(i);
        // Only the current row gets text 37 and a green background; every other row is cleared and
        // drawn white.
        item->setText(acState, item == current ? GetLanguageText(37) : QString());
        for (int c = 0; c < USBDeviceListview->columnCount(); ++c) {
            item->setBackground(c, item == current ? QColor(Qt::green) : QColor(Qt::white));
            item->setForeground(c, QColor(Qt::black));
        }
    }
    inRowChange_ = false;
}

QString TConnectedDevicesForm::CurrentRowSerial() const
{
    const QTreeWidgetItem* item = USBDeviceListview->currentItem();
    return item ? item->text(acSerial) : QString();
}

bool TConnectedDevicesForm::OpenSelectedAdapter(const QString& serialNumber)
{
    return Scan.OpenSelectedAdapter(serialNumber, CurrentRowSerial());
}

void TConnectedDevicesForm::StartAddressComboBoxChange()
{
    // For example, with start at index 5 and stop at index 3, the start moves to 3.
    if (StartAddressComboBox->currentIndex() > StopAddressComboBox->currentIndex())
        StartAddressComboBox->setCurrentIndex(StopAddressComboBox->currentIndex());
}

void TConnectedDevicesForm::SetAddressRange(const QString& startAddress, const QString& endAddress)
{
    // Texts not found exactly, with case counted, leave that box as it is.
    const int end = StopAddressComboBox->findText(endAddress, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (end >= 0)
        StopAddressComboBox->setCurrentIndex(end);
    const int start = StartAddressComboBox->findText(startAddress, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (start < 0)
        return;
    // A start that would lie past the end swaps the two: with start "5" at index 5 and the stop at
    // index 3, the range becomes 3..5.
    if (StopAddressComboBox->currentIndex() < start) {
        const int first = StopAddressComboBox->currentIndex();
        // The end first: the start then no longer lies after it.
        StopAddressComboBox->setCurrentIndex(start);
        StartAddressComboBox->setCurrentIndex(first);
    } else {
        StartAddressComboBox->setCurrentIndex(start);
    }
}

void TConnectedDevicesForm::GetAddressRange(QString& startAddress, QString& endAddress) const
{
    startAddress = StartAddressComboBox->currentText();
    endAddress = StopAddressComboBox->currentText();
}

void TConnectedDevicesForm::ScanButtonClick(QPushButton* button)
{
    if (!GlobalConnection)
        return;
    TitlePanel->hide();
    setWindowTitle(GetLanguageText(757));
    // The SDI-12 button selects SDI-12 mode, and the RS485 button clears it.
    SDI12Mode = button != RS485ScanButton;
    USBDevicesSearchTimer->stop();
    SDI12ScanButton->setEnabled(false);
    RS485ScanButton->setEnabled(false);
    StandardCommandButton->setEnabled(false);
    // The connection is closed before the scan, which is given the serial number of the selected
    // adapter row.
    GlobalConnection->Close();
    MainLogLine(QStringLiteral("Scan: Close device"));

    ShowSensorList();
    SDIDevicesListview->clear();
    const QStringList addresses =
        ScanAddresses(StartAddressComboBox->currentIndex(), StopAddressComboBox->currentIndex());
    ScanProgressBar->setRange(0, int(addresses.size()));
    ScanProgressBar->setValue(0);
    // number and step are captured by reference; the callback runs only inside ScanAddressRange,
    // while both are still alive.
    int number = 0;
    int step = 0;
    scanning_ = true;
    closedDuringScan_ = false;
    // The scan runs synchronously inside this click. A found record adds a row numbered from 1,
    // and every call advances the bar by one step. repaint draws at once because no paint events
    // are handled until the scan returns. The last lambda reports closedDuringScan_, which done
    // sets when the user closes the dialog during the scan.
    FoundDevices = Scan.ScanAddressRange(
        addresses, CurrentRowSerial(),
        [&](const TFoundDevicesRecord* r) {
            if (r) {
                auto* item = new QTreeWidgetItem(SDIDevicesListview);
                item->setText(0, QString::number(++number));
                item->setText(1, r->Address);
                item->setText(2, MapSensorModel(ModelField(r->IdentString)));
                item->setText(3, r->IdentString);
            }
            ScanProgressBar->setValue(++step);
            ScanProgressBar->repaint();
        },
        [this] { return closedDuringScan_; });
    scanning_ = false;

    if (closedDuringScan_) {
        // Closed by the user: what the scan found is not used, and the
        // connection is closed now that the scan has let go of it.
        FoundDevices.clear();
        Scan.DevicesFound = false;
        GlobalConnection->Close();
        return;
    }
    if (Scan.ScanEnd == TBusScan::TScanEnd::LoggerLost) {
        // Pages of sensors behind a logger that is gone could do nothing.
        FoundDevices.clear();
        Scan.DevicesFound = false;
        StandardSensorMode = false;
        GlobalConnection->Close();
        // The main window claims no connection while the message is read.
        if (TSensorMainWindow* w = SensorMainWindow())
            w->ShowStatusText(QStringLiteral("DEVICE"));
        ShowTranslatedMessageDialog(GetLanguageText(LoggerLostText), mtError, mbOK);
        USBDevicesSearchTimer->stop();
        ScanProgressBar->setValue(0);
        ClosedByProgram = true;
        reject();
        return;
    }
    // The bar is filled completely even if fewer callbacks arrived than there were addresses.
    ScanProgressBar->setValue(int(addresses.size()));

    // If nothing was found, text 85 asks whether to use a standard sensor. Yes gives a single
    // standard record and reopens the adapter after a 100 ms pause, while No only closes the
    // connection.
    if (!FoundDevices.isEmpty()) {
        Scan.DevicesFound = true;
        StandardSensorMode = false;
    } else if (ShowTranslatedMessageDialog(GetLanguageText(85), mtInformation, mbYes | mbNo) == mrYes) {
        FoundDevices = {StandardSensorRecord()};
        StandardSensorMode = true;
        Scan.DevicesFound = true;
        MainLogLine(QStringLiteral("STD Sensor: Reopen device"));
        GlobalConnection->Close();
        DelayMs(100);
        OpenSelectedAdapter(QString());
    } else {
        StandardSensorMode = false;
        GlobalConnection->Close();
    }
    USBDevicesSearchTimer->stop();
    ScanProgressBar->setValue(0);
    // Every path that gets this far accepts the dialog as a close by the program.
    EndByProgram();
}

void TConnectedDevicesForm::StandardCommandButtonClick()
{
    USBDevicesSearchTimer->stop();
    SDI12ScanButton->setEnabled(false);
    RS485ScanButton->setEnabled(false);
    StandardCommandButton->setEnabled(false);
    // The yes/no answer to text 46 chooses SDI-12 mode.
    SDI12Mode = ShowTranslatedMessageDialog(GetLanguageText(46), mtCustom, mbYes | mbNo) == mrYes;
    OpenSelectedAdapter(QString());
    FoundDevices = {StandardSensorRecord()};
    StandardSensorMode = true;
    ScanProgressBar->setValue(0);
    Scan.DevicesFound = true;
    EndByProgram();
}

void TConnectedDevicesForm::EndByProgram()
{
    // Set before accept, so done treats the close as the program's and leaves the connection open.
    ClosedByProgram = true;
    accept();
}

void TConnectedDevicesForm::done(int result)
{
    if (scanning_ && !ClosedByProgram) {
        // The scan is inside an exchange on the connection: closing it here
        // would run the logger's whole leave sequence within that exchange.
        closedDuringScan_ = true;
        ClosedByUser = true;
        USBDevicesSearchTimer->stop();
        QDialog::done(result);
        return;
    }
    // ClosedByUser is true only when the close did not come from the program, and only then does
    // done close the connection.
    ClosedByUser = !ClosedByProgram;
    USBDevicesSearchTimer->stop();
    if (!ClosedByProgram && GlobalConnection)
        GlobalConnection->Close();
    QDialog::done(result);
}

void TConnectedDevicesForm::keyPressEvent(QKeyEvent* event)
{
    // The base class still gets the key afterwards, so Escape and similar keys keep working.
    FormKeyDown(event->key(), event->modifiers());
    QDialog::keyPressEvent(event);
}

void TConnectedDevicesForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F3) {
        SensorToolLanguageOffset = NextSensorToolLanguage(SensorToolLanguageOffset);
        Translate();
        return;
    }
    const bool ctrlAlt = (shift & Qt::ControlModifier) && (shift & Qt::AltModifier);
    // Ctrl+Alt+D or Ctrl+Alt+S toggles service mode, notifies ServiceModeChanged if it is set, and
    // updates the button and the caption to match.
    if (ctrlAlt && (key == Qt::Key_D || key == Qt::Key_S)) {
        SensorToolServiceMode = !SensorToolServiceMode;
        if (ServiceModeChanged)
            ServiceModeChanged();
        StandardCommandButton->setVisible(SensorToolServiceMode);
        SetCaption();
    }
}
