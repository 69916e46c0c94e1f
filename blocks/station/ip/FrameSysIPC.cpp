#include "blocks/station/ip/FrameSysIPC.h"

#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/shared/IPListPage.h"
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
#include "config/SystemFunc.h"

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

// A label and its edit in one row; the label is returned.
QLabel* editRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                const char* editName, int maxLength, QLineEdit*& edit, int x = 200, int w = 300)
{
    QLabel* l = MakeLangLabel(parent, lblName, 10, y + 2, x - 15, textId, caption);
    edit = MakeLineEdit(parent, editName, x, y, w, maxLength);
    return l;
}

// The edits (and their labels) are enabled exactly when the box is not checked.
void enableByBox(QCheckBox* box, std::initializer_list<QWidget*> controls)
{
    const bool on = !box->isChecked();
    for (QWidget* w : controls) {
        w->setEnabled(on);
        // The label of an edit sits beside it, named like it.
        if (QWidget* parent = w->parentWidget()) {
            const QString lbl = w->objectName().replace(QLatin1String("Edit"), QLatin1String("Lbl"));
            if (auto* l = parent->findChild<QLabel*>(lbl))
                l->setEnabled(on);
        }
    }
}

// The type of the IP device named `name`; 4 (unspecific) when no device
// block has that name.
int deviceTypOf(const QByteArray& name)
{
    const int nr = IPInstanzOfName(TypIPDevice, name, IPBlockName<TSystemIPDFunc>);
    const auto* d =
        nr > 0 ? dynamic_cast<const TSystemIPDFunc*>(IPBlocksOfType(TypIPDevice)[nr - 1]) : nullptr;
    return d ? d->DeviceTyp : IPDeviceUnspecific;
}

} // namespace

const TFrameClassInfo FrameSysIPCClass = {"TFrameSysIPC", &createFrameSysIPC};

TFrameSysIPC::TFrameSysIPC(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysIPC");
    resize(560, 360);
    GrpBoxSysIPC = MakeControl<QGroupBox>(this, "GrpBoxSysIPC", 0, 0, 560, 360);
    PageControlSysIPC = MakeControl<QTabWidget>(GrpBoxSysIPC, "PageControlSysIPC", 8, 20, 544, 332);

    // General
    TabSheetIPCGeneral = AddPageTab(PageControlSysIPC, "TabSheetIPCGeneral", LangText(362));
    SetLangTag(TabSheetIPCGeneral, 362);
    QWidget* g = TabSheetIPCGeneral;
    editRow(g, "LblIPCName", 500, "Name", 10, "EditIPCName", 40, EditIPCName);
    MakeLangLabel(g, "LblDeviceName", 10, 42, 185, 6802, "Device");
    CmbBoxDeviceName = MakeItemCombo(g, "CmbBoxDeviceName", 200, 40, 300);
    LblConnectionType = MakeLangLabel(g, "LblConnectionType", 10, 72, 185, 6826, "Connection type");
    CmbBoxConnectionType = MakeItemCombo(g, "CmbBoxConnectionType", 200, 70, 120, {"0: LAN", "1: PPP"});
    CmbBoxConnectionType->setEnabled(false);
    ChkBoxStayConnected =
        MakeLangCheckBox(g, "ChkBoxStayConnected", 10, 100, 300, 6825, "Always stay connected");
    MakeLangLabel(g, "LblIPCIndexNr", 10, 132, 185, 2031, "Index");
    SpinEditIPCIndexNr = MakeRangeSpin(g, "SpinEditIPCIndexNr", 200, 130, 1, 2);

    // PPP
    TabSheetIPCPPP = AddPageTab(PageControlSysIPC, "TabSheetIPCPPP", "PPP");
    QWidget* p = TabSheetIPCPPP;
    LblPPPProviderName = MakeLangLabel(p, "LblPPPProviderName", 10, 12, 185, 6862, "Provider name");
    CmbBoxPPPProviderName = MakeItemCombo(p, "CmbBoxPPPProviderName", 200, 7, 300);
    CmbBoxPPPProviderName->setEditable(true);
    CmbBoxPPPProviderName->lineEdit()->setMaxLength(30);
    LblPPPAccessPointName = editRow(p, "LblPPPAccessPointName", 6727, "Access Point Name (APN)", 35,
                                    "EditPPPAccessPointName", 40, EditPPPAccessPointName);
    LblPPPUserName =
        editRow(p, "LblPPPUserName", 6728, "User name", 60, "EditPPPUserName", 64, EditPPPUserName);
    LblPPPPassword =
        editRow(p, "LblPPPPassword", 5712, "Password", 85, "EditPPPPassword", 50, EditPPPPassword);
    LblPPPDialNrGPRS = editRow(p, "LblPPPDialNrGPRS", 0, "", 110, "EditPPPDialNrGPRS", 20, EditPPPDialNrGPRS);
    ChkBoxPPPProxyUsed = MakeLangCheckBox(p, "ChkBoxPPPProxyUsed", 10, 137, 300, 0, "");
    LblPPPPapChap = MakeLangLabel(p, "LblPPPPapChap", 10, 162, 185, 0, "PAP / CHAP");
    CmbBoxPPPPapChap = MakeItemCombo(p, "CmbBoxPPPPapChap", 200, 157, 120, {"PAP / CHAP", "CHAP", "PAP"});
    CmbBoxPPPPapChap->setEditable(true);
    // Block values the page never shows.
    editRow(p, "LblPPPMdmInit", 0, "Initializing", 190, "EditPPPMdmInit", 40, EditPPPMdmInit);
    ChkBoxPPPIPAdrDyn = MakeLangCheckBox(p, "ChkBoxPPPIPAdrDyn", 10, 215, 300, 0, "");
    EditPPPIPAdr = MakeLineEdit(p, "EditPPPIPAdr", 200, 240, 120, 15);
    EditPPPSubNetMask = MakeLineEdit(p, "EditPPPSubNetMask", 200, 265, 120, 15);
    EditPPPStdGateway = MakeLineEdit(p, "EditPPPStdGateway", 330, 240, 120, 15);
    EditPPPPriDNSServer = MakeLineEdit(p, "EditPPPPriDNSServer", 330, 265, 120, 50);
    EditPPPSekDNSServer = MakeLineEdit(p, "EditPPPSekDNSServer", 460, 265, 60, 50);
    SpinEditPPPRetries = MakeRangeSpin(p, "SpinEditPPPRetries", 460, 240, 0, 3);
    for (QWidget* w : std::initializer_list<QWidget*>{p->findChild<QLabel*>("LblPPPMdmInit"), EditPPPMdmInit,
                                                      ChkBoxPPPIPAdrDyn, EditPPPIPAdr, EditPPPSubNetMask,
                                                      EditPPPStdGateway, EditPPPPriDNSServer,
                                                      EditPPPSekDNSServer, SpinEditPPPRetries})
        w->hide();

    // PPPoE
    TabSheetIPCPPPoE = AddPageTab(PageControlSysIPC, "TabSheetIPCPPPoE", "PPPoE");
    QWidget* o = TabSheetIPCPPPoE;
    editRow(o, "LblPoEProviderName", 6862, "Provider name", 10, "EditPoEProviderName", 30,
            EditPoEProviderName);
    editRow(o, "LblPoEUserName", 6728, "User name", 35, "EditPoEUserName", 20, EditPoEUserName);
    editRow(o, "LblPoEPassword", 5712, "Password", 60, "EditPoEPassword", 20, EditPoEPassword);
    editRow(o, "LblPoEDialNr", 0, "Dial number", 85, "EditPoEDialNr", 30, EditPoEDialNr);
    editRow(o, "LblPoEPriDNSServer", 0, "Primary DNS server", 110, "EditPoEPriDNSServer", 50,
            EditPoEPriDNSServer);
    editRow(o, "LblPoESekDNSServer", 0, "Secondary DNS server", 135, "EditPoESekDNSServer", 50,
            EditPoESekDNSServer);
    ChkBoxPoEIPAdrDyn = MakeLangCheckBox(o, "ChkBoxPoEIPAdrDyn", 10, 160, 300, 7354, "Dynamic IP address");
    editRow(o, "LblPoEIPAdr", 0, "IP address", 185, "EditPoEIPAdr", 15, EditPoEIPAdr);
    editRow(o, "LblPoESubNetMask", 0, "Subnet mask", 210, "EditPoESubNetMask", 15, EditPoESubNetMask);
    editRow(o, "LblPoEStdGateway", 0, "Default gateway", 235, "EditPoEStdGateway", 15, EditPoEStdGateway);
    for (QWidget* w : {static_cast<QWidget*>(EditPoEIPAdr), static_cast<QWidget*>(EditPoESubNetMask),
                       static_cast<QWidget*>(EditPoEStdGateway)})
        w->hide();

    // LAN
    TabSheetIPCLAN = AddPageTab(PageControlSysIPC, "TabSheetIPCLAN", "LAN");
    QWidget* l = TabSheetIPCLAN;
    ChkBoxLANIPAdrDynDHCP = MakeLangCheckBox(l, "ChkBoxLANIPAdrDynDHCP", 10, 10, 400, 0, "");
    editRow(l, "LblLANIPAdr", 0, "IP address", 35, "EditLANIPAdr", 15, EditLANIPAdr);
    editRow(l, "LblLANSubNetMask", 0, "Subnet mask", 60, "EditLANSubNetMask", 15, EditLANSubNetMask);
    editRow(l, "LblLANStdGateway", 0, "Default gateway", 85, "EditLANStdGateway", 15, EditLANStdGateway);
    editRow(l, "LblLANPriDNSServer", 0, "Primary DNS server", 110, "EditLANPriDNSServer", 50,
            EditLANPriDNSServer);
    editRow(l, "LblLANSekDNSServer", 0, "Secondary DNS server", 135, "EditLANSekDNSServer", 50,
            EditLANSekDNSServer);
    ChkBoxLANProxyUsed =
        MakeLangCheckBox(l, "ChkBoxLANProxyUsed", 10, 162, 300, 6864, "Use Proxyserver for LAN");
    ChkBoxLANSkipPhysLayerTest =
        MakeLangCheckBox(l, "ChkBoxLANSkipPhysLayerTest", 10, 187, 300, 7378, "Skip Physical Layer Test");
    QLabel* lblRetries = MakeLangLabel(l, "LblLANRetries", 10, 214, 185, 0, "");
    SpinEditLANRetries = MakeRangeSpin(l, "SpinEditLANRetries", 200, 212, 0, 3);
    SpinEditLANTimeout = MakeRangeSpin(l, "SpinEditLANTimeout", 270, 212, 5, 30);
    SpinEditLANTimeout->setValue(15);
    for (QWidget* w : {static_cast<QWidget*>(lblRetries), static_cast<QWidget*>(SpinEditLANRetries),
                       static_cast<QWidget*>(SpinEditLANTimeout)})
        w->hide();

    // Proxy
    TabSheetIPCProxy = AddPageTab(PageControlSysIPC, "TabSheetIPCProxy", "Proxy");
    QWidget* x = TabSheetIPCProxy;
    MakeLangLabel(x, "LblPxyAdr", 80, 10, 200, 6850, "Server address");
    MakeLangLabel(x, "LblPxyPort", 285, 10, 50, 5053, "Port");
    MakeLangLabel(x, "LblPxyUsername", 340, 10, 90, 6728, "User name");
    MakeLangLabel(x, "LblPxyPassword", 435, 10, 90, 5712, "Password");
    static const char* const kinds[4] = {"HTTP", "SSL", "FTP", "SOCKS"};
    for (int k = 0; k < 4; ++k) {
        const int y = 32 + 27 * k;
        const QByteArray kind = kinds[k];
        MakeLangLabel(x, ("LblPxy" + kind).constData(), 10, y + 2, 65, 0, QString::fromLatin1(kind));
        EditPxyAdr[k] = MakeLineEdit(x, ("EditPxy" + kind + "Adr").constData(), 80, y, 200, 40);
        EditPxyPort[k] = MakeLineEdit(x, ("EditPxy" + kind + "Port").constData(), 285, y, 50, 5);
        EditPxyUsername[k] = MakeLineEdit(x, ("EditPxy" + kind + "Username").constData(), 340, y, 90, 20);
        EditPxyPassword[k] = MakeLineEdit(x, ("EditPxy" + kind + "Password").constData(), 435, y, 90, 20);
        if (k > 0) {
            x->findChild<QLabel*>("LblPxy" + QString::fromLatin1(kind))->hide();
            for (QLineEdit* e : {EditPxyAdr[k], EditPxyPort[k], EditPxyUsername[k], EditPxyPassword[k]})
                e->hide();
        }
    }
    editRow(x, "LblPxyProxyExceptions", 6860, "Proxy exceptions", 150, "EditPxyProxyExceptions", 200,
            EditPxyProxyExceptions, 200, 325);
    ChkBoxPxySameProxy = MakeLangCheckBox(x, "ChkBoxPxySameProxy", 10, 180, 400, 6861,
                                          "Use the same server for all protocols");
    CmbBoxPxySOCKSVersion =
        MakeItemCombo(x, "CmbBoxPxySOCKSVersion", 200, 205, 120, {"SOCKS4", "SOCKS4A", "SOCKS5"});
    ChkBoxPxySameProxy->hide();
    CmbBoxPxySOCKSVersion->hide();

    MaskPasswordsOnEntry(this, {EditPPPPassword, EditPoEPassword, EditPxyPassword[0], EditPxyPassword[1],
                                EditPxyPassword[2], EditPxyPassword[3]});

    LangTranslateForm(this);
    // Composed captions, after the translation.
    LblPPPDialNrGPRS->setText(LangText(6865) + " GPRS / " + LangText(5092));
    ChkBoxPPPProxyUsed->setText(LangText(6864).replace(LangText(6864).indexOf("LAN"), 3, "PPP"));
    ChkBoxLANIPAdrDynDHCP->setText(LangText(6744) + " (DHCP)");
    lblRetries->setText(LangText(6874) + " / " + LangText(5078));
    CmbBoxPxySOCKSVersion->setToolTip("SOCKS " + LangText(5008));

    if (SystemGroupBox)
        setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), height());
    GrpBoxSysIPC->resize(width(), GrpBoxSysIPC->height());
    if (CurrentFuncObj) {
        Instanz = CurrentFuncObj->Instanz;
        GrpBoxSysIPC->setTitle(FromAnsi(" " + CurrentFuncObj->TypText + " "));
    }
    PageControlSysIPC->setCurrentWidget(TabSheetIPCGeneral);
    shownTab_ = TabSheetIPCGeneral;
    LblConnectionType->setVisible(ServiceMode);
    CmbBoxConnectionType->setVisible(ServiceMode);
    ChkBoxLANSkipPhysLayerTest->setVisible(ServiceMode);
    setTabVisible(TabSheetIPCPPPoE, false);
    const bool papChap = ServiceMode || PageCustomerMode() == 1;
    LblPPPPapChap->setVisible(papChap);
    CmbBoxPPPPapChap->setVisible(papChap);

    // The main window connects the page protocol when it shows the page.
    connect(CmbBoxDeviceName, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxDeviceNameChange(CmbBoxDeviceName); });
    connect(SpinEditIPCIndexNr, &QSpinBox::valueChanged, this,
            [this] { SpinEditIPCIndexNrChange(SpinEditIPCIndexNr); });
    connect(ChkBoxPPPIPAdrDyn, &QCheckBox::toggled, this,
            [this] { ChkBoxPPPIPAdrDynClick(ChkBoxPPPIPAdrDyn); });
    connect(ChkBoxPoEIPAdrDyn, &QCheckBox::toggled, this,
            [this] { ChkBoxPoEIPAdrDynClick(ChkBoxPoEIPAdrDyn); });
    connect(ChkBoxLANIPAdrDynDHCP, &QCheckBox::toggled, this,
            [this] { ChkBoxLANIPAdrDynDHCPClick(ChkBoxLANIPAdrDynDHCP); });
    connect(ChkBoxLANProxyUsed, &QCheckBox::toggled, this,
            [this] { ChkBoxLANProxyUsedClick(ChkBoxLANProxyUsed); });
    connect(ChkBoxPPPProxyUsed, &QCheckBox::toggled, this,
            [this] { ChkBoxPPPProxyUsedClick(ChkBoxPPPProxyUsed); });
    connect(CmbBoxPPPProviderName, &QComboBox::textActivated, this,
            [this] { CmbBoxPPPProviderNameChange(); });
    for (QLineEdit* e :
         {EditPPPIPAdr, EditPPPSubNetMask, EditPoEIPAdr, EditPoESubNetMask, EditLANIPAdr, EditLANSubNetMask})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            QByteArray out;
            NormalizeIPAdrEdit(e, out, false);
        });
    for (QLineEdit* e : {EditPPPStdGateway, EditPoEStdGateway, EditLANStdGateway})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            QByteArray out;
            NormalizeIPAdrEdit(e, out, true);
        });
    connect(EditIPCName, &QLineEdit::editingFinished, this, [this] { PageGrpBoxExit(EditIPCName); });
    connect(EditPxyProxyExceptions, &QLineEdit::editingFinished, this,
            [this] { PageGrpBoxExit(EditPxyProxyExceptions); });
    connect(PageControlSysIPC, &QTabWidget::currentChanged, this, [this] {
        if (!PageControlSysIPCChanging())
            return;
        shownTab_ = PageControlSysIPC->currentWidget();
        if (shownTab_ == TabSheetIPCPPP)
            TabSheetIPCPPPEnter();
        PageControlSysIPCChange();
    });
}

bool TFrameSysIPC::tabVisible(QWidget* tab) const
{
    return PageControlSysIPC->isTabVisible(PageControlSysIPC->indexOf(tab));
}

void TFrameSysIPC::setTabVisible(QWidget* tab, bool visible)
{
    PageControlSysIPC->setTabVisible(PageControlSysIPC->indexOf(tab), visible);
}

void TFrameSysIPC::CmbBoxDeviceNameChange(QObject*)
{
    const int t =
        CmbBoxDeviceName->currentIndex() < 0 ? 4 : deviceTypOf(ToAnsi(CmbBoxDeviceName->currentText()));
    setTabVisible(TabSheetIPCProxy, false);
    const bool lan = t == 0;
    setTabVisible(TabSheetIPCLAN, lan);
    if (lan)
        ChkBoxLANProxyUsedClick(nullptr);
    ChkBoxStayConnected->setVisible(t != 0);
    const bool ppp = t == 1 || t == 2 || t == 3 || t == 5;
    setTabVisible(TabSheetIPCPPP, ppp);
    if (ppp)
        ChkBoxPPPProxyUsedClick(nullptr);
    const bool provider = t == 1 || t == 2;
    for (QWidget* w :
         {static_cast<QWidget*>(LblPPPProviderName), static_cast<QWidget*>(CmbBoxPPPProviderName),
          static_cast<QWidget*>(LblPPPAccessPointName), static_cast<QWidget*>(EditPPPAccessPointName)})
        w->setVisible(provider);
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

void TFrameSysIPC::SpinEditIPCIndexNrChange(QObject*)
{
    IPListIndexRule(SpinEditIPCIndexNr, IndexNrOld2, Block ? Block->IndexNrOld : 0, IPConnectionIndexNrs, 2);
}

void TFrameSysIPC::ChkBoxPPPIPAdrDynClick(QObject*)
{
    enableByBox(ChkBoxPPPIPAdrDyn, {EditPPPIPAdr, EditPPPSubNetMask, EditPPPStdGateway, EditPPPPriDNSServer,
                                    EditPPPSekDNSServer});
}

void TFrameSysIPC::ChkBoxPoEIPAdrDynClick(QObject*)
{
    enableByBox(ChkBoxPoEIPAdrDyn, {EditPoEIPAdr, EditPoESubNetMask, EditPoEStdGateway, EditPoEPriDNSServer,
                                    EditPoESekDNSServer});
}

void TFrameSysIPC::ChkBoxLANIPAdrDynDHCPClick(QObject*)
{
    enableByBox(ChkBoxLANIPAdrDynDHCP, {EditLANIPAdr, EditLANSubNetMask, EditLANStdGateway,
                                        EditLANPriDNSServer, EditLANSekDNSServer});
}

void TFrameSysIPC::ChkBoxLANProxyUsedClick(QObject*)
{
    if (tabVisible(TabSheetIPCLAN))
        setTabVisible(TabSheetIPCProxy, ChkBoxLANProxyUsed->isChecked());
}

void TFrameSysIPC::ChkBoxPPPProxyUsedClick(QObject*)
{
    if (tabVisible(TabSheetIPCPPP))
        setTabVisible(TabSheetIPCProxy, ChkBoxPPPProxyUsed->isChecked());
}

void TFrameSysIPC::TabSheetIPCPPPEnter()
{
    FillGprsOperatorList(CmbBoxPPPProviderName);
}

void TFrameSysIPC::CmbBoxPPPProviderNameChange()
{
    ApplyGprsOperatorPreset(CmbBoxPPPProviderName, {EditPPPAccessPointName, EditPPPUserName, EditPPPPassword,
                                                    EditPPPPriDNSServer, EditPPPSekDNSServer});
    EditPasswordMask(EditPPPPassword);
    PageAnyParameterChange(CmbBoxPPPProviderName);
}

int TFrameSysIPC::TabHelpCtx() const
{
    const QWidget* t = PageControlSysIPC->currentWidget();
    if (t == TabSheetIPCPPP)
        return 222;
    if (t == TabSheetIPCLAN)
        return 223;
    if (t == TabSheetIPCProxy)
        return 224;
    return 221;
}

void TFrameSysIPC::PageControlSysIPCChange()
{
    PageSetHelpCtx(TabHelpCtx());
}

bool TFrameSysIPC::PageControlSysIPCChanging()
{
    if (shownTab_ != TabSheetIPCPPP || PageControlSysIPC->currentWidget() == TabSheetIPCPPP)
        return true;
    if (!EditPPPDialNrGPRS->isVisibleTo(TabSheetIPCPPP) || !trimmed(EditPPPDialNrGPRS).isEmpty())
        return true;
    {
        const QSignalBlocker quiet(PageControlSysIPC);
        PageControlSysIPC->setCurrentWidget(TabSheetIPCPPP);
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

// The trimmed primary and secondary DNS; an empty primary takes the secondary.
void shiftDNS(QByteArray& primary, QByteArray& secondary)
{
    if (primary.isEmpty()) {
        primary = secondary;
        secondary.clear();
    }
}

} // namespace

void TSystemIPCFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPC&>(page);
    for (TParamTable<TSystemIPCFunc> t : KindParamTables())
        ShowParamTable(&page, *this, t);
    ShowIPListRows(*this, f, f.EditIPCName, f.SpinEditIPCIndexNr);
    ShowIPListChoice(f.CmbBoxDeviceName, IPDeviceNames, DeviceName, DeviceInstanz);
    for (int k = 0; k < 4; ++k)
        f.EditPxyPort[k]->setText(QString::number(this->*PxyPorts[k]));
    f.CmbBoxPPPProviderName->setEditText(FromAnsi(PPPProviderName));
    // The retry and time-out spins are never shown and would clamp the
    // stored values to their ranges: those pass through unchanged.
    f.SpinEditPPPRetries->setValue(PPPRetries);
    f.SpinEditLANRetries->setValue(LANRetries);
    f.SpinEditLANTimeout->setValue(LANTimeout);
    for (QLineEdit* e : {f.EditPPPPassword, f.EditPoEPassword, f.EditPxyPassword[0], f.EditPxyPassword[1],
                         f.EditPxyPassword[2], f.EditPxyPassword[3]})
        EditPasswordMask(e);

    f.CmbBoxDeviceNameChange(nullptr);
    f.ChkBoxPPPIPAdrDynClick(nullptr);
    f.ChkBoxPoEIPAdrDynClick(nullptr);
    f.ChkBoxLANIPAdrDynDHCPClick(nullptr);
    f.ChkBoxLANProxyUsedClick(nullptr);
    f.ChkBoxPPPProxyUsedClick(nullptr);
}

void TSystemIPCFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPC&>(page);
    for (TParamTable<TSystemIPCFunc> t : KindParamTables())
        TakeParamTable(&page, *this, t);
    TakeIPListRows(*this, f, f.EditIPCName, f.SpinEditIPCIndexNr, IPConnectionNames, IPConnectionIndexNrs);
    TakeIPListChoice(f.CmbBoxDeviceName, DeviceInstanz, DeviceName);
    for (int k = 0; k < 4; ++k) {
        int n = 0;
        EditPortNrCheck(f.EditPxyPort[k], n, 8080);
        this->*PxyPorts[k] = n;
    }
    PxyProxyExceptions = EditBytes(f.EditPxyProxyExceptions);
    PPPProviderName = TrimBytes(ToAnsi(f.CmbBoxPPPProviderName->currentText()));
    shiftDNS(PPPPriDNSServer, PPPSekDNSServer);
    shiftDNS(LANPriDNSServer, LANSekDNSServer);
    NormalizeIPAdrEdit(f.EditPPPIPAdr, PPPIPAdr, false);
    NormalizeIPAdrEdit(f.EditPPPSubNetMask, PPPSubNetMask, false);
    NormalizeIPAdrEdit(f.EditPPPStdGateway, PPPStdGateway, true);
    NormalizeIPAdrEdit(f.EditPoEIPAdr, PoEIPAdr, false);
    NormalizeIPAdrEdit(f.EditPoESubNetMask, PoESubNetMask, false);
    NormalizeIPAdrEdit(f.EditPoEStdGateway, PoEStdGateway, true);
    NormalizeIPAdrEdit(f.EditLANIPAdr, LANIPAdr, false);
    NormalizeIPAdrEdit(f.EditLANSubNetMask, LANSubNetMask, false);
    NormalizeIPAdrEdit(f.EditLANStdGateway, LANStdGateway, true);
}
