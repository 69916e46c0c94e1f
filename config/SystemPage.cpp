#include "config/SystemPage.h"

#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "config/FuncFrame.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QLabel* label(QWidget* parent, const char* name, int x, int y, int textId, const QString& text)
{
    return MakeLangLabel(parent, name, x, y, 160, textId, text);
}

// A page of the tab control; textId > 0 lets the language switch re-title it.
QWidget* tab(QTabWidget* pages, const char* name, int textId, const QString& title)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    if (textId > 0)
        SetLangTag(page, textId);
    pages->addTab(page, title);
    return page;
}

} // namespace

void BuildSystemGroupBox(QGroupBox* box)
{
    if (!box || box->findChild<QTabWidget*>("PageControlSystem"))
        return;
    box->setTitle("System");
    auto* pages = MakeControl<QTabWidget>(box, "PageControlSystem", 8, 20, 580, 450);

    QWidget* general = tab(pages, "TabSheetSystemGeneral", 362, "General");
    label(general, "LblSysNr", 10, 12, 501, "Number");
    MakeLineEdit(general, "EditSysNr", 180, 10, 120, 10);
    label(general, "LblSysName", 10, 42, 500, "Name");
    MakeLineEdit(general, "EditSysName", 180, 40, 300, 40);
    label(general, "LblSysUTC", 10, 72, 845, "Timezone");
    auto* utc = MakeControl<QComboBox>(general, "CmbBoxSysUTC", 180, 70, 120, 22);
    utc->addItems(SystemUTCList());
    auto* dst = MakeControl<QCheckBox>(general, "ChkBoxSysDSTActive", 310, 71, 270, 20);
    dst->setText("Activate European DST");
    SetLangTag(dst, 5709);
    dst->hide();
    label(general, "LblSysLastCfg", 10, 102, 0, "Last configuration");
    MakeControl<QLabel>(general, "LblSysLastCfgWert", 180, 102, 200, 20);
    label(general, "LblSysLastPar", 10, 127, 0, "Last parameter change");
    MakeControl<QLabel>(general, "LblSysLastParWert", 180, 127, 200, 20);
    label(general, "LblSysMACAdresse", 10, 152, 0, "MAC address");
    MakeControl<QLabel>(general, "LblSysMACAdrWert", 180, 152, 200, 20);

    QWidget* kom = tab(pages, "TabSheetSystemCommunication", 72, "Communication");
    label(kom, "LblSystemGeraetAdresse", 10, 12, 436, "Address no.");
    auto* adr = MakeLineEdit(kom, "MaskEditSystemGeraetAdresse", 180, 10, 60, 4);
    adr->setInputMask("0000");
    label(kom, "LblSystemPassword", 260, 12, 5712, "Password");
    auto* pw = MakeLineEdit(kom, "PasswordEdit", 340, 10, 100, 8);
    pw->setEchoMode(QLineEdit::Password);
    label(kom, "LblSysLatitude", 10, 42, 0, "Latitude");
    MakeLineEdit(kom, "EditSysLatitude", 180, 40, 90, 10);
    label(kom, "LblSysLongitude", 10, 67, 0, "Longitude");
    MakeLineEdit(kom, "EditSysLongitude", 180, 65, 90, 10);
    MakeControl<QPushButton>(kom, "ButSysLatLongCalc", 280, 52, 24, 24)->setText("?");
    label(kom, "LblSystemModemThreshold", 10, 97, 0, "Modem threshold");
    MakeControl<QLabel>(kom, "LblSystemModemThresholdValue", 180, 97, 60, 20);
    auto* spin = MakeControl<QWidget>(kom, "SpinButtonSystemModemThreshold", 245, 92, 20, 30);
    MakeControl<QToolButton>(spin, "SpinButtonSystemModemThresholdUp", 0, 0, 20, 15)
        ->setArrowType(Qt::UpArrow);
    MakeControl<QToolButton>(spin, "SpinButtonSystemModemThresholdDown", 0, 15, 20, 15)
        ->setArrowType(Qt::DownArrow);
    auto* usb = MakeControl<QComboBox>(kom, "CmbBoxSystemUSBHostDriveMode", 300, 95, 180, 22);
    usb->addItems({"USB Host full access", "USB Host download", "USB Host disabled"});
    MakeControl<QCheckBox>(kom, "ChkBoxSystemWebUIdeactivate", 10, 125, 300, 20)
        ->setText("Web interface off");
    auto* mirrorLbl = label(kom, "LblSystemMirroringTransmission", 10, 150, 6240,
                            "Backup transmission of firmware and/or configuration if changed locally");
    mirrorLbl->setGeometry(10, 150, 500, 20);
    MakeControl<QComboBox>(kom, "CmbBoxSystemMirroringTransmissionName", 10, 172, 200, 22);
    MakeControl<QComboBox>(kom, "CmbBoxSystemMirroringTransmissionType", 220, 172, 120, 22)
        ->addItems({"XML", "BIN", "XML + BIN"});
    MakeControl<QCheckBox>(kom, "ChkBoxSystemSendDataAfterConfigChange", 10, 200, 400, 20)
        ->setText("Send data after configuration change");
    MakeControl<QCheckBox>(kom, "ChkBoxSystemMeasErrorEventLog", 10, 225, 400, 20)
        ->setText("Measuring error event log");
    MakeControl<QCheckBox>(kom, "ChkBoxSystemLimitSettingsInXMLData", 10, 250, 400, 20)
        ->setText("Limit settings in XML data");
    static const char* uuidLabels[] = {"LblSystemUUID1", "LblSystemUUID2", "LblSystemUUID3"};
    static const char* uuidEdits[] = {"EditSystemUUID1", "EditSystemUUID2", "EditSystemUUID3"};
    for (int i = 0; i < 3; ++i) {
        label(kom, uuidLabels[i], 10, 282 + 25 * i, 0, QString("UUID %1").arg(i + 1));
        MakeLineEdit(kom, uuidEdits[i], 180, 280 + 25 * i, 380, 64);
    }
    MakeControl<QCheckBox>(kom, "ChkBoxSysZAVML", 10, 360, 300, 20)->setText("Exchange - IDs  ( ZAV-ML )");

    QWidget* xch = tab(pages, "TabSheetSystemZAVML", 0, "Exchange - IDs");
    label(xch, "LblSysZMLxchID", 10, 12, 0, "Device");
    MakeLineEdit(xch, "EditSysZMLxchID", 180, 10, 380, 64);
    label(xch, "LblSysZMLxchIDTree", 10, 42, 0, "Channels");
    auto* tree = MakeControl<QTreeWidget>(xch, "TreeSysZMLxchID", 10, 65, 550, 290);
    tree->setHeaderHidden(true);
    auto* imp = MakeControl<QPushButton>(xch, "ButSysZMLxcdIDImport", 10, 362, 100, 24);
    imp->setText("Import");
    SetLangTag(imp, 179);
    auto* exp = MakeControl<QPushButton>(xch, "ButSysZMLxcdIDExport", 120, 362, 100, 24);
    exp->setText("Export");
    SetLangTag(exp, 180);
    MakeLineEdit(xch, "EditXchIDReplaceFrom", 240, 362, 100, 64)->hide();
    MakeLineEdit(xch, "EditXchIDReplaceTo", 350, 362, 100, 64)->hide();
    auto* rep = MakeControl<QPushButton>(xch, "ButXchIDReplace", 460, 362, 100, 24);
    rep->setText("Replace Text");
    rep->hide();

    ConnectPageProtocol(box);

    // The main window's handlers (through the page host).
    QObject::connect(pw, &QLineEdit::textEdited, box, [pw] { SystemPage().PasswordEditChange(pw); });
    auto* up = spin->findChild<QToolButton*>("SpinButtonSystemModemThresholdUp");
    auto* down = spin->findChild<QToolButton*>("SpinButtonSystemModemThresholdDown");
    QObject::connect(up, &QToolButton::clicked, box,
                     [up] { SystemPage().SpinButtonSystemModemThresholdUpClick(up); });
    QObject::connect(down, &QToolButton::clicked, box,
                     [down] { SystemPage().SpinButtonSystemModemThresholdDownClick(down); });
    auto* zavml = box->findChild<QCheckBox*>("ChkBoxSysZAVML");
    QObject::connect(zavml, &QCheckBox::clicked, box, [zavml] { SystemPage().ChkBoxSysZAVMLClick(zavml); });
    auto* calc = box->findChild<QPushButton*>("ButSysLatLongCalc");
    QObject::connect(calc, &QPushButton::clicked, box, [calc] { SystemPage().ButSysLatLongCalcClick(calc); });
    QObject::connect(pages, &QTabWidget::currentChanged, box,
                     [pages] { SystemPage().PageControlSystemChange(pages); });
}
