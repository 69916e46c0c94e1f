#include "blocks/station/devices/FrameSysIPExternDev.h"

#include "blocks/station/devices/DevicePage.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/IPListRows.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

QByteArray trimmed(const QLineEdit* e)
{
    return TrimBytes(EditBytes(e));
}

// What the device kinds set when the user picks them.
const char* scriptPreset(int deviceType)
{
    // Indexed by device kind. A null entry leaves the script path unchanged, and entries beyond
    // those listed are null.
    static const char* const presets[ExternDevTypeCount] = {nullptr,
                                                            "/cgi-bin/viewer/video.jpg?resolution=1024x575",
                                                            "ipdata.html",
                                                            nullptr,
                                                            "/cgi-bin/image.jpg",
                                                            "/ISAPI/Streaming/channels/101/picture"};
    // Kinds outside the table give null, so no preset is applied.
    return deviceType >= 0 && deviceType < ExternDevTypeCount ? presets[deviceType] : nullptr;
}

void selectQuietly(QComboBox* c, int i)
{
    // Signals are blocked so the combo's change handler does not run while the stored value is
    // shown.
    const QSignalBlocker quiet(c);
    SelectListItem(c, i);
}

} // namespace

const TFrameClassInfo FrameSysIPExternDevClass = {"TFrameSysIPExternDev", &CreatePage<TFrameSysIPExternDev>};

TFrameSysIPExternDev::TFrameSysIPExternDev(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysIPExternDev");
    resize(560, 420);
    GrpBoxSysIPExternDev = MakeControl<QGroupBox>(this, "GrpBoxSysIPExternDev", 0, 0, 560, 420);
    QWidget* g = GrpBoxSysIPExternDev;
    constexpr int x = 200;
    MakeLangLabel(g, "LblName", 10, 27, 185, 500, "Name");
    EditName = MakeLineEdit(g, "EditName", x, 25, 300, 40);
    MakeLangLabel(g, "LblIndexNr", 10, 57, 185, 2031, "Index");
    // The index ranges from 1 to ExternDevMaxIndexNr and is changed by stepping only.
    SpinEditIndexNr = MakeRangeSpin(g, "SpinEditIndexNr", x, 55, 1, ExternDevMaxIndexNr);
    // Stepped only, never typed into.
    if (auto* e = SpinEditIndexNr->findChild<QLineEdit*>())
        e->setReadOnly(true);
    MakeLangLabel(g, "LblConnection", 10, 87, 185, 0, "Connection IP");
    CmbBoxConnection = MakeItemCombo(g, "CmbBoxConnection", x, 85, 300);
    MakeLangLabel(g, "LblIPAdr", 10, 117, 185, 0, "Server address / Port");
    LblIPAdrHTTP = MakeLangLabel(g, "LblIPAdrHTTP", x, 117, 45, 0, "http://");
    EditIPAdr = MakeLineEdit(g, "EditIPAdr", x + 45, 115, 240, 128);
    EditIPPort = MakeLineEdit(g, "EditIPPort", x + 290, 115, 55, 5);
    MakeLangLabel(g, "LblProtocolTyp", 10, 147, 185, 439, "Protocol type");
    CmbBoxProtocolTyp = MakeItemCombo(g, "CmbBoxProtocolTyp", x, 145, 100, {"HTTP", "TCP", "UDP"});
    MakeLangLabel(g, "LblConnectionTimeout", 10, 177, 185, 5078, "Timeout  (sec.)");
    MakeRangeSpin(g, "SpinEditConnectionTimeout", x, 175, 1, 60);
    ChkBoxHTTPBasicAuthentication =
        MakeLangCheckBox(g, "ChkBoxHTTPBasicAuthentication", 10, 205, 300, 6824, "Basic Authentication");
    LblHTTPUsername = MakeLangLabel(g, "LblHTTPUsername", 10, 232, 185, 6728, "User name");
    EditHTTPUsername = MakeLineEdit(g, "EditHTTPUsername", x, 230, 200, 64);
    LblHTTPPassword = MakeLangLabel(g, "LblHTTPPassword", 10, 257, 185, 5712, "Password");
    EditHTTPPassword = MakeLineEdit(g, "EditHTTPPassword", x, 255, 200, 50);
    MakeLangLabel(g, "LblScriptPath", 10, 287, 185, 0, "Script Path");
    EditScriptPath = MakeLineEdit(g, "EditScriptPath", x, 285, 300, 70);
    // The activation label is too long for the label column: it heads its row.
    MakeLangLabel(g, "LblCtrlKlemme", 10, 312, 540, 5718, "");
    // Item 0 "---" disables the lag time that follows.
    CmbBoxCtrlKlemme = MakeItemCombo(g, "CmbBoxCtrlKlemme", x, 333, 80, {"---", "N 1-2", "N 3-4"});
    LblCtrlLagTime = MakeLangLabel(g, "LblCtrlLagTime", x + 90, 335, 110, 5955, "Lag time [s]");
    SpinEditCtrlLagTime = MakeRangeSpin(g, "SpinEditCtrlLagTime", x + 205, 333, 0, 199);
    LblDataformat = MakeLangLabel(g, "LblDataformat", 10, 365, 185, 6723, "Data format");
    // Four items, indexes 0 to 3, which is why ShowMore resets larger stored formats.
    CmbBoxDataformat = MakeItemCombo(g, "CmbBoxDataformat", x, 363, 80, {"-auto-", "JPG", "GIF", "PNG"});
    MakeLangLabel(g, "LblDeviceType", 10, 390, 185, 6802, "Device");
    CmbBoxDeviceType = MakeItemCombo(g, "CmbBoxDeviceType", x, 388, 300);

    PlaceDevicePage(this, GrpBoxSysIPExternDev);
    // Captions made of several texts, and the device list with its language text.
    findChild<QLabel*>("LblConnection")->setText(LangText(6804) + " IP");
    findChild<QLabel*>("LblIPAdr")->setText(LangText(6850) + " / " + LangText(5053));
    findChild<QLabel*>("LblScriptPath")->setText(LangText(695) + " " + LangText(139));
    // The device kinds are added after the translation pass, in order, so item k is kind k.
    for (int k = 0; k < ExternDevTypeCount; ++k)
        CmbBoxDeviceType->addItem(FromAnsi(ExternDevTypeText(k)));

    MaskPasswordsOnEntry(this, {EditHTTPPassword});

    // The main window connects the page protocol when it shows the page.
    connect(SpinEditIndexNr, &QSpinBox::valueChanged, this, [this] { SpinEditIndexNrChange(); });
    connect(CmbBoxProtocolTyp, &QComboBox::currentIndexChanged, this, [this] { CmbBoxProtocolTypChange(); });
    connect(ChkBoxHTTPBasicAuthentication, &QCheckBox::toggled, this,
            [this] { ChkBoxHTTPBasicAuthenticationClick(); });
    connect(CmbBoxCtrlKlemme, &QComboBox::currentIndexChanged, this, [this] { CmbBoxCtrlKlemmeChange(); });
    connect(CmbBoxDeviceType, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxDeviceTypeChange(CmbBoxDeviceType); });
}

void TFrameSysIPExternDev::SpinEditIndexNrChange()
{
    // Without a block, the old index passed on is 0.
    IPListIndexRule(SpinEditIndexNr, IndexNrOld2, Block ? Block->IndexNrOld : 0, IPExternDevIndexNrs,
                    ExternDevMaxIndexNr);
}

void TFrameSysIPExternDev::CmbBoxProtocolTypChange()
{
    const bool http = CmbBoxProtocolTyp->currentIndex() == ExternDevHTTP;
    LblIPAdrHTTP->setVisible(http);
    ChkBoxHTTPBasicAuthentication->setEnabled(http);
    if (!http)
        ChkBoxHTTPBasicAuthentication->setChecked(false);
    ChkBoxHTTPBasicAuthenticationClick();
}

void TFrameSysIPExternDev::ChkBoxHTTPBasicAuthenticationClick()
{
    SetEnabled({LblHTTPUsername, EditHTTPUsername, LblHTTPPassword, EditHTTPPassword},
               ChkBoxHTTPBasicAuthentication->isChecked());
}

void TFrameSysIPExternDev::CmbBoxCtrlKlemmeChange()
{
    SetEnabled({LblCtrlLagTime, SpinEditCtrlLagTime}, CmbBoxCtrlKlemme->currentIndex() > 0);
}

void TFrameSysIPExternDev::CmbBoxDeviceTypeChange(QObject* sender)
{
    const int kind = CmbBoxDeviceType->currentIndex();
    // Only these three kinds enable the data format.
    const bool picture = kind == ExternDevDLink || kind == ExternDevCamera || kind == ExternDevMobotix;
    SetEnabled({LblDataformat, CmbBoxDataformat}, picture);
    // Only a change of the device fixes the format; showing keeps what is stored.
    if (!picture && sender)
        CmbBoxDataformat->setCurrentIndex(kind == ExternDevHikvision ? 1 : 0);
    // A null sender means showing, so the stored script path stays.
    if (!sender)
        return;
    if (const char* path = scriptPreset(kind))
        EditScriptPath->setText(QString::fromLatin1(path));
}

// ---- the external IP device block on this page ----

void TSysIPExternDevFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPExternDev&>(page);
    f.GrpBoxSysIPExternDev->setTitle(FromAnsi(" " + TypText + " "));
    ShowIPListRows(*this, f, f.EditName, f.SpinEditIndexNr);

    // The page shows the host; the protocol gives the scheme.
    QByteArray host = IPAdr;
    if (const qsizetype p = host.indexOf("://"); p >= 0)
        host = host.mid(p + 3);
    SetEditBytes(f.EditIPAdr, host);
    f.EditIPPort->setText(QString::number(IPPort));
    {
        const QSignalBlocker quiet(f.ChkBoxHTTPBasicAuthentication);
        // Blocked here because the handlers are called explicitly below, once every control is
        // filled.
        f.ChkBoxHTTPBasicAuthentication->setChecked(HTTPBasicAuthentication);
    }
    SetEditBytes(f.EditHTTPUsername, HTTPUsername);
    EditPasswordMask(f.EditHTTPPassword);
    ShowIPListChoice(f.CmbBoxConnection, IPConnectionNames, ConnectionName, ConnectionInstanz);
    // A stored format beyond the four items is reset to 0, "-auto-".
    if (Dataformat > 3)
        Dataformat = 0;
    selectQuietly(f.CmbBoxDataformat, Dataformat);
    selectQuietly(f.CmbBoxDeviceType, DeviceType);

    // The protocol handler also sets the credential states; the device handler gets a null sender
    // so the stored format and path stay.
    f.CmbBoxProtocolTypChange();
    f.CmbBoxCtrlKlemmeChange();
    f.CmbBoxDeviceTypeChange(nullptr);
    // The address and the authentication a protocol out of the list switched
    // off stay stored until their controls change.
    MarkShown({f.EditIPAdr, f.CmbBoxProtocolTyp, f.ChkBoxHTTPBasicAuthentication});
}

void TSysIPExternDevFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPExternDev&>(page);
    TakeIPListRows(*this, f, f.EditName, f.SpinEditIndexNr, IPExternDevNames, IPExternDevIndexNrs, true);
    // The protocol decides the address's form and whether authentication is offered.
    const bool protocolChanged = ChangedSinceShown(f.CmbBoxProtocolTyp);
    // Otherwise the stored address is kept as it is, scheme included.
    if (protocolChanged || ChangedSinceShown(f.EditIPAdr)) {
        if (ProtocolTyp == ExternDevHTTP) {
            QByteArray host = trimmed(f.EditIPAdr);
            if (const qsizetype p = host.indexOf("://"); p >= 0)
                host = host.mid(p + 3);
            IPAdr = "http://" + host;
        } else {
            NormalizeIPAdrEdit(f.EditIPAdr, IPAdr, false);
        }
    }
    EditPortNrCheck(f.EditIPPort, IPPort, 80);

    if (protocolChanged || ChangedSinceShown(f.ChkBoxHTTPBasicAuthentication))
        HTTPBasicAuthentication = f.ChkBoxHTTPBasicAuthentication->isChecked();
    HTTPUsername = trimmed(f.EditHTTPUsername);
    TakeShownIPListChoice(f.CmbBoxConnection, ConnectionInstanz, ConnectionName);
    // Records the controls' current state again, so the next TakeMore compares against what was
    // just stored.
    MarkShown({f.EditIPAdr, f.CmbBoxProtocolTyp, f.ChkBoxHTTPBasicAuthentication});
    // The current stored values serve as fallbacks for the list readings.
    Dataformat = SelectedListItem(f.CmbBoxDataformat, Dataformat);
    DeviceType = SelectedListItem(f.CmbBoxDeviceType, DeviceType);
}
