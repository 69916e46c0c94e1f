/*
 * The IP connection page, with tabs General, PPP, PPPoE, LAN and Proxy, many of whose controls
 * stay hidden. The type of the chosen IP device decides whether the LAN tab or the PPP tab shows,
 * and the proxy check box of the shown tab decides whether the Proxy tab shows. ShowMore loads the
 * parameter tables and the extra fields, then replays these handlers so that the visibility fits
 * the loaded values. TakeMore reads the tables back, then the ports, provider, DNS servers and
 * normalized addresses. Leaving the PPP tab with a visible but empty dial number is refused.
 */
#include "blocks/station/ip/FrameSysIPC.h"

#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/shared/IPListRows.h"
#include "blocks/station/shared/SysKomSideFileEdits.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace {

TFuncFrame* createFrameSysIPC(QWidget* owner)
{
    return new TFrameSysIPC(owner);
}

QByteArray trimmed(const QLineEdit* e)
{
    return TrimBytes(EditBytes(e));
}

// The type of the IP device named `name`; 4 (unspecific) when no device
// block has that name.
int deviceTypOf(const QByteArray& name)
{
    // IPInstanzOfName gives a 1-based number, and the device is found at that number minus one
    // among the device blocks.
    const int nr = IPInstanzOfName(TypIPDevice, name, IPBlockName<TSystemIPDFunc>);
    const auto* d =
        nr > 0 ? dynamic_cast<const TSystemIPDFunc*>(IPBlocksOfType(TypIPDevice)[nr - 1]) : nullptr;
    return d ? d->DeviceTyp : IPDeviceUnspecific;
}

} // namespace

const TFrameClassInfo FrameSysIPCClass = {"TFrameSysIPC", &createFrameSysIPC};

TFrameSysIPC::TFrameSysIPC(QWidget* owner)
    : TIPTabPage(owner, "FrameSysIPC", "GrpBoxSysIPC", "PageControlSysIPC", 560, 360)
{
    // General
    TabSheetIPCGeneral = MakeTabSheet(Tabs, "TabSheetIPCGeneral", 362, LangText(362));
    QWidget* g = TabSheetIPCGeneral;
    EditIPCName = MakeEditRow(g, "LblIPCName", 500, "Name", 10, "EditIPCName", 40);
    CmbBoxDeviceName = MakeComboRow(g, "LblDeviceName", 6802, "Device", 40, "CmbBoxDeviceName", 300);
    QLabel* lblConnectionType = MakeLangLabel(g, "LblConnectionType", 10, 72, 185, 6826, "Connection type");
    // The connection type can only be seen, in service mode, and never changed.
    QComboBox* connectionType = MakeItemCombo(g, "CmbBoxConnectionType", 200, 70, 120, {"0: LAN", "1: PPP"});
    connectionType->setEnabled(false);
    ChkBoxStayConnected =
        MakeLangCheckBox(g, "ChkBoxStayConnected", 10, 100, 300, 6825, "Always stay connected");
    SpinEditIPCIndexNr = MakeSpinRow(g, "LblIPCIndexNr", 2031, "Index", 130, "SpinEditIPCIndexNr", 1, 2);

    // PPP
    TabSheetIPCPPP = AddPageTab(Tabs, "TabSheetIPCPPP", "PPP");
    QWidget* p = TabSheetIPCPPP;
    LblPPPProviderName = MakeLangLabel(p, "LblPPPProviderName", 10, 12, 185, 6862, "Provider name");
    CmbBoxPPPProviderName = MakeItemCombo(p, "CmbBoxPPPProviderName", 200, 7, 300);
    CmbBoxPPPProviderName->setEditable(true);
    // The provider combo box takes free text of up to 30 characters besides the operators in its
    // list.
    CmbBoxPPPProviderName->lineEdit()->setMaxLength(30);
    EditPPPAccessPointName = MakeEditRow(p, "LblPPPAccessPointName", 6727, "Access Point Name (APN)", 35,
                                         "EditPPPAccessPointName", 40, 200, 300, &LblPPPAccessPointName);
    EditPPPUserName = MakeEditRow(p, "LblPPPUserName", 6728, "User name", 60, "EditPPPUserName", 64, 200, 300,
                                  &LblPPPUserName);
    EditPPPPassword = MakeEditRow(p, "LblPPPPassword", 5712, "Password", 85, "EditPPPPassword", 50, 200, 300,
                                  &LblPPPPassword);
    EditPPPDialNrGPRS =
        MakeEditRow(p, "LblPPPDialNrGPRS", 0, "", 110, "EditPPPDialNrGPRS", 20, 200, 300, &LblPPPDialNrGPRS);
    ChkBoxPPPProxyUsed = MakeLangCheckBox(p, "ChkBoxPPPProxyUsed", 10, 137, 300, 0, "");
    LblPPPPapChap = MakeLangLabel(p, "LblPPPPapChap", 10, 162, 185, 0, "PAP / CHAP");
    CmbBoxPPPPapChap = MakeItemCombo(p, "CmbBoxPPPPapChap", 200, 157, 120, {"PAP / CHAP", "CHAP", "PAP"});
    CmbBoxPPPPapChap->setEditable(true);
    // Block values the page never shows.
    SetShownWithCaptions({MakeEditRow(p, "LblPPPMdmInit", 0, "Initializing", 190, "EditPPPMdmInit", 40)},
                         false);
    SetShown({MakeLangCheckBox(p, "ChkBoxPPPIPAdrDyn", 10, 215, 300, 0, ""),
              MakeLineEdit(p, "EditPPPIPAdr", 200, 240, 120, 15),
              MakeLineEdit(p, "EditPPPSubNetMask", 200, 265, 120, 15),
              MakeLineEdit(p, "EditPPPStdGateway", 330, 240, 120, 15),
              MakeLineEdit(p, "EditPPPPriDNSServer", 330, 265, 120, 50),
              MakeLineEdit(p, "EditPPPSekDNSServer", 460, 265, 60, 50),
              MakeRangeSpin(p, "SpinEditPPPRetries", 460, 240, 0, 3)},
             false);

    // PPPoE
    TabSheetIPCPPPoE = AddPageTab(Tabs, "TabSheetIPCPPPoE", "PPPoE");
    QWidget* o = TabSheetIPCPPPoE;
    MakeEditRow(o, "LblPoEProviderName", 6862, "Provider name", 10, "EditPoEProviderName", 30);
    MakeEditRow(o, "LblPoEUserName", 6728, "User name", 35, "EditPoEUserName", 20);
    EditPoEPassword = MakeEditRow(o, "LblPoEPassword", 5712, "Password", 60, "EditPoEPassword", 20);
    MakeEditRow(o, "LblPoEDialNr", 0, "Dial number", 85, "EditPoEDialNr", 30);
    MakeEditRow(o, "LblPoEPriDNSServer", 0, "Primary DNS server", 110, "EditPoEPriDNSServer", 50);
    MakeEditRow(o, "LblPoESekDNSServer", 0, "Secondary DNS server", 135, "EditPoESekDNSServer", 50);
    MakeLangCheckBox(o, "ChkBoxPoEIPAdrDyn", 10, 160, 300, 7354, "Dynamic IP address");
    SetShown({MakeEditRow(o, "LblPoEIPAdr", 0, "IP address", 185, "EditPoEIPAdr", 15),
              MakeEditRow(o, "LblPoESubNetMask", 0, "Subnet mask", 210, "EditPoESubNetMask", 15),
              MakeEditRow(o, "LblPoEStdGateway", 0, "Default gateway", 235, "EditPoEStdGateway", 15)},
             false);

    // LAN
    TabSheetIPCLAN = AddPageTab(Tabs, "TabSheetIPCLAN", "LAN");
    QWidget* l = TabSheetIPCLAN;
    QCheckBox* dhcp = MakeLangCheckBox(l, "ChkBoxLANIPAdrDynDHCP", 10, 10, 400, 0, "");
    MakeEditRow(l, "LblLANIPAdr", 0, "IP address", 35, "EditLANIPAdr", 15);
    MakeEditRow(l, "LblLANSubNetMask", 0, "Subnet mask", 60, "EditLANSubNetMask", 15);
    MakeEditRow(l, "LblLANStdGateway", 0, "Default gateway", 85, "EditLANStdGateway", 15);
    MakeEditRow(l, "LblLANPriDNSServer", 0, "Primary DNS server", 110, "EditLANPriDNSServer", 50);
    MakeEditRow(l, "LblLANSekDNSServer", 0, "Secondary DNS server", 135, "EditLANSekDNSServer", 50);
    ChkBoxLANProxyUsed =
        MakeLangCheckBox(l, "ChkBoxLANProxyUsed", 10, 162, 300, 6864, "Use Proxyserver for LAN");
    QCheckBox* skipPhysLayerTest =
        MakeLangCheckBox(l, "ChkBoxLANSkipPhysLayerTest", 10, 187, 300, 7378, "Skip Physical Layer Test");
    QLabel* lblRetries = MakeLangLabel(l, "LblLANRetries", 10, 214, 185, 0, "");
    QSpinBox* lanRetries = MakeRangeSpin(l, "SpinEditLANRetries", 200, 212, 0, 3);
    // The LAN timeout starts at 15 within 5 to 30 and, like the retries, stays hidden.
    QSpinBox* lanTimeout = MakeRangeSpin(l, "SpinEditLANTimeout", 270, 212, 5, 30);
    lanTimeout->setValue(15);
    SetShown({lblRetries, lanRetries, lanTimeout}, false);

    // Proxy
    TabSheetIPCProxy = AddPageTab(Tabs, "TabSheetIPCProxy", "Proxy");
    QWidget* x = TabSheetIPCProxy;
    MakeLangLabel(x, "LblPxyAdr", 80, 10, 200, 6850, "Server address");
    MakeLangLabel(x, "LblPxyPort", 285, 10, 50, 5053, "Port");
    MakeLangLabel(x, "LblPxyUsername", 340, 10, 90, 6728, "User name");
    MakeLangLabel(x, "LblPxyPassword", 435, 10, 90, 5712, "Password");
    static const char* const kinds[4] = {"HTTP", "SSL", "FTP", "SOCKS"};
    for (int k = 0; k < 4; ++k) {
        // Each proxy row sits 27 pixels below the last, e.g. SOCKS (k = 3) at y 113; its control
        // names join "EditPxy", the kind and the field.
        const int y = 32 + 27 * k;
        const QByteArray kind = kinds[k];
        QLabel* lbl =
            MakeLangLabel(x, ("LblPxy" + kind).constData(), 10, y + 2, 65, 0, QString::fromLatin1(kind));
        QLineEdit* adr = MakeLineEdit(x, ("EditPxy" + kind + "Adr").constData(), 80, y, 200, 40);
        // Port and password edits are kept for all four kinds, since ShowMore, TakeMore and the
        // masking go through all four, even though only HTTP is shown.
        EditPxyPort[k] = MakeLineEdit(x, ("EditPxy" + kind + "Port").constData(), 285, y, 50, 5);
        QLineEdit* user = MakeLineEdit(x, ("EditPxy" + kind + "Username").constData(), 340, y, 90, 20);
        EditPxyPassword[k] = MakeLineEdit(x, ("EditPxy" + kind + "Password").constData(), 435, y, 90, 20);
        if (k > 0) // only the HTTP proxy is offered
            SetShown({lbl, adr, EditPxyPort[k], user, EditPxyPassword[k]}, false);
    }
    EditPxyProxyExceptions = MakeEditRow(x, "LblPxyProxyExceptions", 6860, "Proxy exceptions", 150,
                                         "EditPxyProxyExceptions", 200, 200, 325);
    MakeLangCheckBox(x, "ChkBoxPxySameProxy", 10, 180, 400, 6861, "Use the same server for all protocols")
        ->hide();
    QComboBox* socksVersion =
        MakeItemCombo(x, "CmbBoxPxySOCKSVersion", 200, 205, 120, {"SOCKS4", "SOCKS4A", "SOCKS5"});
    socksVersion->hide();

    MaskPasswordsOnEntry(this, {EditPPPPassword, EditPoEPassword, EditPxyPassword[0], EditPxyPassword[1],
                                EditPxyPassword[2], EditPxyPassword[3]});

    LangTranslateForm(this);
    // Composed captions, after the translation.
    LblPPPDialNrGPRS->setText(LangText(6865) + " GPRS / " + LangText(5092));
    // The PPP proxy caption is the LAN proxy text with "LAN" swapped for "PPP".
    ChkBoxPPPProxyUsed->setText(LangText(6864).replace(LangText(6864).indexOf("LAN"), 3, "PPP"));
    dhcp->setText(LangText(6744) + " (DHCP)");
    lblRetries->setText(LangText(6874) + " / " + LangText(5078));
    socksVersion->setToolTip("SOCKS " + LangText(5008));

    FitIPPage(this, GrpBox);
    Tabs->setCurrentWidget(TabSheetIPCGeneral);
    // shownTab_ starts at General, so the first tab change is checked against the tab that is
    // really shown.
    shownTab_ = TabSheetIPCGeneral;
    SetShown({lblConnectionType, connectionType, skipPhysLayerTest}, ServiceMode);
    // PPPoE is always hidden; PAP / CHAP shows in service mode or when PageCustomerMode() returns
    // 1.
    SetTabShown(TabSheetIPCPPPoE, false);
    const bool papChap = ServiceMode || PageCustomerMode() == 1;
    SetShown({LblPPPPapChap, CmbBoxPPPPapChap}, papChap);

    // The main window connects the page protocol when it shows the page.
    connect(CmbBoxDeviceName, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxDeviceNameChange(CmbBoxDeviceName); });
    ConnectIPIndexRule(this, SpinEditIPCIndexNr, IPConnectionIndexNrs, 2);
    // Addresses 0, 1 and 2 are PPP, PPPoE and LAN, found by their composed control names in the
    // same order as AddressFields.
    const char* const dynamic[3][2] = {
        {"PPP", "ChkBoxPPPIPAdrDyn"}, {"PoE", "ChkBoxPoEIPAdrDyn"}, {"LAN", "ChkBoxLANIPAdrDynDHCP"}};
    for (int k = 0; k < 3; ++k) {
        auto edit = [this, kind = QByteArray(dynamic[k][0])](const char* what) {
            return FindControl<QLineEdit>(this, ("Edit" + kind + what).constData());
        };
        TIPCAddressEdits& a = Addresses[size_t(k)];
        a = {FindControl<QCheckBox>(this, dynamic[k][1]),
             edit("IPAdr"),
             edit("SubNetMask"),
             edit("StdGateway"),
             edit("PriDNSServer"),
             edit("SekDNSServer")};
        connect(a.Dynamic, &QCheckBox::toggled, this, [this, k] { AddressDynamicClick(k); });
        for (QLineEdit* e : {a.IPAdr, a.SubNetMask, a.StdGateway})
            connect(e, &QLineEdit::editingFinished, this, [e, gateway = e == a.StdGateway] {
                QByteArray out;
                NormalizeIPAdrEdit(e, out, gateway);
            });
    }
    connect(ChkBoxLANProxyUsed, &QCheckBox::toggled, this,
            [this] { ChkBoxLANProxyUsedClick(ChkBoxLANProxyUsed); });
    connect(ChkBoxPPPProxyUsed, &QCheckBox::toggled, this,
            [this] { ChkBoxPPPProxyUsedClick(ChkBoxPPPProxyUsed); });
    connect(CmbBoxPPPProviderName, &QComboBox::textActivated, this,
            [this] { CmbBoxPPPProviderNameChange(); });
    connect(EditIPCName, &QLineEdit::editingFinished, this, [this] { PageGrpBoxExit(EditIPCName); });
    connect(EditPxyProxyExceptions, &QLineEdit::editingFinished, this,
            [this] { PageGrpBoxExit(EditPxyProxyExceptions); });
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        // A refused change has already been turned back to PPP by PageControlSysIPCChanging, with
        // signals blocked, so shownTab_ stays on PPP.
        if (!PageControlSysIPCChanging())
            return;
        shownTab_ = Tabs->currentWidget();
        // The operator list is refilled on each entry into the PPP tab, and the help context
        // follows the tab.
        if (shownTab_ == TabSheetIPCPPP)
            TabSheetIPCPPPEnter();
        PageSetHelpCtx(TabHelpCtx());
    });
}

void TFrameSysIPC::CmbBoxDeviceNameChange(QObject*)
{
    // Without a selection the type is 4, which shows neither the LAN tab nor the PPP tab.
    const int t =
        CmbBoxDeviceName->currentIndex() < 0 ? 4 : deviceTypOf(ToAnsi(CmbBoxDeviceName->currentText()));
    // The Proxy tab is hidden first; the proxy handler of the LAN or PPP tab shown then reopens it
    // if its check box is set.
    SetTabShown(TabSheetIPCProxy, false);
    const bool lan = t == 0;
    SetTabShown(TabSheetIPCLAN, lan);
    if (lan)
        ChkBoxLANProxyUsedClick(nullptr);
    ChkBoxStayConnected->setVisible(t != 0);
    const bool ppp = t == 1 || t == 2 || t == 3 || t == 5;
    SetTabShown(TabSheetIPCPPP, ppp);
    if (ppp)
        ChkBoxPPPProxyUsedClick(nullptr);
    const bool provider = t == 1 || t == 2;
    SetShown({LblPPPProviderName, CmbBoxPPPProviderName, LblPPPAccessPointName, EditPPPAccessPointName},
             provider);
    // The rows below move up into the place of the hidden provider rows.
    const int b = LblPPPProviderName->y() + (provider ? 50 : 0);
    LblPPPUserName->move(LblPPPUserName->x(), b);
    EditPPPUserName->move(EditPPPUserName->x(), b - 5);
    LblPPPPassword->move(LblPPPPassword->x(), b + 25);
    EditPPPPassword->move(EditPPPPassword->x(), b + 20);
    LblPPPDialNrGPRS->move(LblPPPDialNrGPRS->x(), b + 50);
    EditPPPDialNrGPRS->move(EditPPPDialNrGPRS->x(), b + 45);
    ChkBoxPPPProxyUsed->move(ChkBoxPPPProxyUsed->x(), b + 75);
    LblPPPPapChap->move(LblPPPPapChap->x(), b + 100);
    CmbBoxPPPPapChap->move(CmbBoxPPPPapChap->x(), b + 95);
}

void TFrameSysIPC::AddressDynamicClick(int k)
{
    const TIPCAddressEdits& a = Addresses[size_t(k)];
    // A checked dynamic box disables the five address edits with their captions.
    SetEnabledWithCaptions({a.IPAdr, a.SubNetMask, a.StdGateway, a.PriDNSServer, a.SekDNSServer},
                           !a.Dynamic->isChecked());
}

void TFrameSysIPC::ChkBoxLANProxyUsedClick(QObject*)
{
    // The Proxy tab follows the LAN check only while the LAN tab is shown; otherwise it is left as
    // it is.
    if (TabShown(TabSheetIPCLAN))
        SetTabShown(TabSheetIPCProxy, ChkBoxLANProxyUsed->isChecked());
}

void TFrameSysIPC::ChkBoxPPPProxyUsedClick(QObject*)
{
    if (TabShown(TabSheetIPCPPP))
        SetTabShown(TabSheetIPCProxy, ChkBoxPPPProxyUsed->isChecked());
}

void TFrameSysIPC::TabSheetIPCPPPEnter()
{
    FillGprsOperatorList(CmbBoxPPPProviderName);
}

void TFrameSysIPC::CmbBoxPPPProviderNameChange()
{
    // The chosen operator's preset fills the APN, user name, password and PPP DNS edits.
    ApplyGprsOperatorPreset(CmbBoxPPPProviderName, {EditPPPAccessPointName, EditPPPUserName, EditPPPPassword,
                                                    Addresses[0].PriDNSServer, Addresses[0].SekDNSServer});
    EditPasswordMask(EditPPPPassword);
    PageAnyParameterChange(CmbBoxPPPProviderName);
}

int TFrameSysIPC::TabHelpCtx() const
{
    const QWidget* t = Tabs->currentWidget();
    // Each tab has its own help context; General, and any other tab, gets 221.
    if (t == TabSheetIPCPPP)
        return 222;
    if (t == TabSheetIPCLAN)
        return 223;
    if (t == TabSheetIPCProxy)
        return 224;
    return 221;
}

bool TFrameSysIPC::PageControlSysIPCChanging()
{
    // Only leaving the PPP tab is checked; every other change passes.
    if (shownTab_ != TabSheetIPCPPP || Tabs->currentWidget() == TabSheetIPCPPP)
        return true;
    // A hidden dial number, or one with text after trimming, lets the tab be left.
    if (!EditPPPDialNrGPRS->isVisibleTo(TabSheetIPCPPP) || !trimmed(EditPPPDialNrGPRS).isEmpty())
        return true;
    {
        // Signals are blocked so the switch back does not run the tab change handler again.
        const QSignalBlocker quiet(Tabs);
        Tabs->setCurrentWidget(TabSheetIPCPPP);
    }
    MessageDlgLang(LangTextSubst1(5871, "PPP - " + LblPPPDialNrGPRS->text()), mtError, mbOK, 0);
    return false;
}

// ---- the IP connection block on this page ----

namespace {

// The proxy ports, HTTP, SSL, FTP, SOCKS in the page's order.
int32_t TSystemIPCFields::*const PxyPorts[4] = {&TSystemIPCFields::PxyHTTPPort, &TSystemIPCFields::PxySSLPort,
                                                &TSystemIPCFields::PxyFTPPort,
                                                &TSystemIPCFields::PxySOCKSPort};

// The address, subnet mask and gateway of PPP, PPPoE and LAN, as Addresses.
using TIPCText = QByteArray TSystemIPCFields::*;
// Rows follow Addresses (PPP, PPPoE, LAN); columns are address, subnet mask and gateway.
const TIPCText AddressFields[3][3] = {
    {&TSystemIPCFields::PPPIPAdr, &TSystemIPCFields::PPPSubNetMask, &TSystemIPCFields::PPPStdGateway},
    {&TSystemIPCFields::PoEIPAdr, &TSystemIPCFields::PoESubNetMask, &TSystemIPCFields::PoEStdGateway},
    {&TSystemIPCFields::LANIPAdr, &TSystemIPCFields::LANSubNetMask, &TSystemIPCFields::LANStdGateway}};

// The trimmed primary and secondary DNS; an empty primary takes the secondary.
void shiftDNS(QByteArray& primary, QByteArray& secondary)
{
    // With an empty primary the secondary moves up and is cleared; a set primary leaves both as
    // they are.
    if (primary.isEmpty()) {
        primary = secondary;
        secondary.clear();
    }
}

} // namespace

void TSystemIPCFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPC&>(page);
    // The parameter tables go first; the rows below cover the fields the tables leave out or that
    // need a conversion.
    for (TParamTable<TSystemIPCFunc> t : KindParamTables())
        ShowParamTable(&page, *this, t);
    ShowIPListRows(*this, f, f.EditIPCName, f.SpinEditIPCIndexNr);
    ShowIPListChoice(f.CmbBoxDeviceName, IPDeviceNames, DeviceName, DeviceInstanz);
    // The proxy ports are shown as numbers through PxyPorts, in the order of the page's rows.
    for (int k = 0; k < 4; ++k)
        f.EditPxyPort[k]->setText(QString::number(this->*PxyPorts[k]));
    f.CmbBoxPPPProviderName->setEditText(FromAnsi(PPPProviderName));
    for (QLineEdit* e : {f.EditPPPPassword, f.EditPoEPassword, f.EditPxyPassword[0], f.EditPxyPassword[1],
                         f.EditPxyPassword[2], f.EditPxyPassword[3]})
        EditPasswordMask(e);

    // The handlers are replayed after the values are loaded: the device decides the LAN, PPP and
    // Proxy tabs, then the dynamic boxes set the address edits.
    f.CmbBoxDeviceNameChange(nullptr);
    for (int k = 0; k < 3; ++k)
        f.AddressDynamicClick(k);
    f.ChkBoxLANProxyUsedClick(nullptr);
    f.ChkBoxPPPProxyUsedClick(nullptr);
}

void TSystemIPCFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPC&>(page);
    for (TParamTable<TSystemIPCFunc> t : KindParamTables())
        TakeParamTable(&page, *this, t);
    TakeIPListRows(*this, f, f.EditIPCName, f.SpinEditIPCIndexNr, IPConnectionNames, IPConnectionIndexNrs);
    TakeShownIPListChoice(f.CmbBoxDeviceName, DeviceInstanz, DeviceName);
    for (int k = 0; k < 4; ++k) {
        int n = 0;
        // Each proxy port is checked by EditPortNrCheck, given 8080, and stored through PxyPorts.
        EditPortNrCheck(f.EditPxyPort[k], n, 8080);
        this->*PxyPorts[k] = n;
    }
    PxyProxyExceptions = EditBytes(f.EditPxyProxyExceptions);
    PPPProviderName = TrimBytes(ToAnsi(f.CmbBoxPPPProviderName->currentText()));
    // The shift runs after the tables were taken, on the values just read, and only for PPP and
    // LAN.
    shiftDNS(PPPPriDNSServer, PPPSekDNSServer);
    shiftDNS(LANPriDNSServer, LANSekDNSServer);
    for (int k = 0; k < 3; ++k) {
        const TIPCAddressEdits& a = f.Addresses[size_t(k)];
        NormalizeIPAdrEdit(a.IPAdr, this->*AddressFields[k][0], false);
        NormalizeIPAdrEdit(a.SubNetMask, this->*AddressFields[k][1], false);
        // Only the gateway column is normalized with the gateway flag set.
        NormalizeIPAdrEdit(a.StdGateway, this->*AddressFields[k][2], true);
    }
}
