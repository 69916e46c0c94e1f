// The wizard's connection and device path: pages 1-42 and the finish that
// inserts the device and the connection and sets up the interface.
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/shared/SysKomSideFileEdits.h"
#include "blocks/station/wizard/FrmWizardIPCom.h"
#include "blocks/station/wizard/WizardIPComTree.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// External GSM modem, Hayes modem and unspecific device stand in for each other.
bool interchangeableKind(int kind)
{
    // The finish uses this test when a device name is already listed: a block of another kind is
    // still reused if both kinds pass, e.g. a Hayes block for an external-modem answer, while a
    // LAN or internal-modem kind never passes.
    return kind == IPDeviceModemExternal || kind == IPDeviceHayes || kind == IPDeviceUnspecific;
}

QString comSuffix(int interfaceInstanz)
{
    // For instance 2 this gives " (COM2)"; pages 30 and 41 add it to their question so it shows
    // the port the earlier page chose.
    return QStringLiteral(" (COM%1)").arg(interfaceInstanz);
}

QString settings(int kindText)
{
    // The kind's text, a dash and text 1028; the result serves both as a page question and as a
    // path segment.
    return LangText(kindText) + QStringLiteral(" - ") + LangText(1028);
}

QByteArray deviceCaption(const TSystemIPDFunc& d)
{
    // A tree caption, e.g. index 3, name "Modem" and interface "COM1" give "[3]  Modem  [COM1]";
    // with no interface name the bracket part is left out.
    QByteArray s = "[" + QByteArray::number(d.IndexNr) + "]  " + d.Name;
    if (!d.InterfaceName.isEmpty())
        s += "  [" + d.InterfaceName + "]";
    return s;
}

} // namespace

// Each page runs twice: with StepIsOut false it places its rows from the shared control pool,
// preset from IPCon and IPDev, and with it true it reads the controls back into those blocks.
// StepTo is set where the answer picks the next page, StepFrom names the page a page came from,
// and LastStep is set to the current page on the pages that end a path.
void TFrmWizardIPCom::RunConnectionStep()
{
    TSystemIPCFunc& c = *IPCon;
    TSystemIPDFunc& d = *IPDev;
    const bool out = StepIsOut;
    const bool korvo500 = Subtype02801Flag;
    switch (Step) {
    case 1:
        if (!out) {
            // onceOnly is true, so a refused connection name that keeps this page does not add the
            // segment to the head a second time.
            Question(LangText(7111), LangText(6804) + QStringLiteral(" IP"), true);
            // _ConnectionType keeps the chosen radio across visits: 0 leads to page 20 (PPP), 1 to
            // page 10 (LAN), 2 to page 40 (PPP).
            PlaceControl(nullptr, RadioButton1, 7112, _ConnectionType == 0);
            if (!korvo500)
                PlaceControl(nullptr, RadioButton2, 7113, _ConnectionType == 1);
            PlaceControl(nullptr, RadioButton3, 7114, _ConnectionType == 2);
            PlaceControl(LblEdit1, Edit1, WizardNameCaption(6804), c.Name, 40, {}, RowRequired);
            SetListOfEdits({Edit1});
            Edit1->setFocus();
        } else {
            // When no radio is checked, neither the connection type nor StepTo is set here.
            if (RadioButton1->isChecked()) {
                _ConnectionType = 0;
                c.ConnectionType = IPConnectionPPP;
                StepTo = 20;
            } else if (!korvo500 && RadioButton2->isChecked()) {
                // Hidden on the Korvo 500, it may still hold the check of a later page.
                _ConnectionType = 1;
                c.ConnectionType = IPConnectionLAN;
                StepTo = 10;
            } else if (RadioButton3->isChecked()) {
                _ConnectionType = 2;
                c.ConnectionType = IPConnectionPPP;
                StepTo = 40;
            }
            // The name is read after the branch so the chosen path is stored even when the name is
            // refused and the page stays.
            TakeName(c.Name, IPConnectionNames, 7115);
        }
        break;
    case 10:
        if (!out) {
            ShowDeviceNamePage(LangText(7116), QStringLiteral("DSL / LAN"));
        } else {
            TakeName(d.Name, IPDeviceNames, 7117);
            // A LAN device has no COM port, so its instance is 0; the finish then leaves the
            // interface baud rates alone.
            d.DeviceTyp = IPDeviceLAN;
            d.InterfaceInstanz = 0;
            StepFrom = 1;
        }
        break;
    case 11:
        if (!out) {
            Question(LangText(7118), QStringLiteral("Proxy?"));
            PlaceControl(nullptr, CheckBox1, LangText(6864) + QStringLiteral(" (HTTP)"), c.LANProxyUsed == 1);
            PlaceControl(LblEdit1, Edit1, 6741, c.PxyHTTPAdr, 15, {}, RowRequired);
            PlaceControl(LblEdit2, Edit2, 5053, QString::number(c.PxyHTTPPort), 5, {}, RowRequired);
            PlaceControl(LblEdit3, Edit3, 6728, c.PxyHTTPUsername, 20, {}, RowRequired);
            PlaceControl(LblEdit4, Edit4, 5712, c.PxyHTTPPassword, 20, {}, RowRequired | RowSecret);
            SetListOfEdits({Edit1, Edit2, Edit3, Edit4});
            // Called once the rows exist, so the handler can act on them with the preset check
            // state.
            CheckBox1Click();
        } else {
            c.LANProxyUsed = CheckBox1->isChecked() ? 1 : 0;
            c.PxyHTTPAdr = Text(Edit1);
            // The third argument is the standard port of the kind, as with 21 for FTP and 80 or
            // 443 for HTTP on the other path.
            EditPortNrCheck(Edit2, c.PxyHTTPPort, 8080);
            c.PxyHTTPUsername = Text(Edit3);
            c.PxyHTTPPassword = Text(Edit4);
        }
        break;
    case 12:
        if (!out) {
            Question(LangText(7119), QStringLiteral("DHCP?"));
            PlaceControl(nullptr, RadioButton1, 6744, c.LANIPAdrDynDHCP == 1);
            PlaceControl(nullptr, RadioButton2, 7120, c.LANIPAdrDynDHCP == 0);
            PlaceControl(LblEdit1, Edit1, 6741, c.LANIPAdr, 15, {}, RowRequired);
            PlaceControl(LblEdit2, Edit2, 6745, c.LANSubNetMask, 15, {}, RowRequired);
            PlaceControl(LblEdit3, Edit3, 6746, c.LANStdGateway, 15);
            PlaceControl(LblEdit4, Edit4, 6729, c.LANPriDNSServer, 50);
            PlaceControl(LblEdit5, Edit5, 6730, c.LANSekDNSServer, 50);
            // Only address and mask are listed, matching the rows marked required; gateway and DNS
            // servers may stay empty.
            SetListOfEdits({Edit1, Edit2});
            RadioButton2Click();
        } else {
            c.LANIPAdrDynDHCP = RadioButton1->isChecked() ? 1 : 0;
            NormalizeIPAdrEdit(Edit1, c.LANIPAdr, false);
            NormalizeIPAdrEdit(Edit2, c.LANSubNetMask, false);
            // The last argument is true only for the gateway, the one address row here that is not
            // required.
            NormalizeIPAdrEdit(Edit3, c.LANStdGateway, true);
            c.LANPriDNSServer = Text(Edit4);
            c.LANSekDNSServer = Text(Edit5);
        }
        break;
    case 13:
    case 31:
    case 42:
        if (!out)
            ShowSwitchingPage(Step == 13 ? 7121 : Step == 31 ? 7127 : 7130, Step);
        else
            LeaveSwitchingPage();
        break;
    case 20:
        if (!out) {
            Question(LangText(7124), LangText(6802) + QStringLiteral(" / COM? - ") + LangText(1028));
            // The internal modem is instance 3; this preset is read before PlaceComRadios turns an
            // instance of 0 into 1.
            PlaceControl(nullptr, RadioButton1, 6847, d.InterfaceInstanz == 3);
            PlaceComRadios(RadioButton2, RadioButton3, 6846);
            PlaceControl(LblComboBox1, ComboBox1, 6862, c.PPPProviderName, 30);
            {
                // Change signals of ComboBox1 are held while it is made editable, given its text
                // and filled; the blocker lets them go at the closing brace.
                const QSignalBlocker quiet(ComboBox1);
                ComboBox1->setEditable(true);
                ComboBox1->lineEdit()->setMaxLength(30);
                ComboBox1->setEditText(FromAnsi(c.PPPProviderName));
                FillGprsOperatorList(ComboBox1);
            }
            PlaceControl(LblEdit1, Edit1, 6727, c.PPPAccessPointName, 40, {}, RowRequired);
            PlaceControl(LblEdit2, Edit2, 6728, c.PPPUserName, 20);
            PlaceControl(LblEdit3, Edit3, 5712, c.PPPPassword, 20, {}, RowSecret);
            PlaceControl(LblEdit4, Edit4, 6863, c.PPPDialNrGPRS, 20, {}, RowRequired);
            SetListOfEdits({Edit1, Edit4});
        } else {
            if (RadioButton1->isChecked()) {
                d.DeviceTyp = IPDeviceModemInternal;
                d.InterfaceInstanz = 3;
                StepTo = 21;
            } else if (RadioButton2->isChecked() || RadioButton3->isChecked()) {
                d.DeviceTyp = IPDeviceModemExternal;
                // RadioButton2 is COM1 and RadioButton3 is COM2, so the instance becomes 1 or 2.
                d.InterfaceInstanz = RadioButton3->isChecked() ? 2 : 1;
                StepTo = 30;
            }
            // The provider is free text: whatever the combo shows, typed or picked, is stored
            // trimmed and converted to ANSI.
            c.PPPProviderName = TrimBytes(ToAnsi(ComboBox1->currentText()));
            c.PPPAccessPointName = Text(Edit1);
            c.PPPUserName = Text(Edit2);
            c.PPPPassword = Text(Edit3);
            c.PPPDialNrGPRS = Text(Edit4);
            StepFrom = 1;
        }
        break;
    case 21:
        if (!out) {
            ShowDeviceNamePage(LangText(7125), settings(6847));
            // Page 21 ends the internal-modem path, which has no switching page.
            LastStep = 21;
        } else {
            TakeName(d.Name, IPDeviceNames, 7117);
            // A refused name shows the page again instead of finishing.
            if (StepNot)
                LastStep = 999;
        }
        break;
    case 30:
    case 41:
        if (!out) {
            const bool gsm = Step == 30;
            // Page 30 is the external modem of the GSM path and page 41 the Hayes device of page
            // 40; only the first records page 20 as where it came from.
            ShowDeviceNamePage(LangText(gsm ? 7126 : 7129) + comSuffix(d.InterfaceInstanz),
                               gsm ? settings(6846) : LangText(1028));
            // BaudrateIdx indexes this list; its start value 6 selects "115200".
            PlaceControl(LblComboBox2, ComboBox2, 444, BaudrateIdx, 0,
                         QStringLiteral("2400\r\n4800\r\n9600\r\n19200\r\n38400\r\n57600\r\n115200"));
            Edit1->setFocus();
            if (gsm)
                StepFrom = 20;
        } else {
            TakeName(d.Name, IPDeviceNames, 7117);
            // The index is kept on the form and written by the finish into the interface block of
            // the chosen port.
            BaudrateIdx = SelectedListItem(ComboBox2, BaudrateIdx);
        }
        break;
    case 40:
        if (!out) {
            Question(LangText(7128), settings(6848));
            PlaceComRadios(RadioButton1, RadioButton2, 6848);
            PlaceControl(LblEdit1, Edit1, 6728, c.PPPUserName, 20);
            PlaceControl(LblEdit2, Edit2, 5712, c.PPPPassword, 20, {}, RowSecret);
            PlaceControl(LblEdit3, Edit3, 6863, c.PPPDialNrGPRS, 20, {}, RowRequired);
            SetListOfEdits({Edit3});
            StepFrom = 1;
        } else {
            d.DeviceTyp = IPDeviceHayes;
            d.InterfaceInstanz = RadioButton2->isChecked() ? 2 : 1;
            c.PPPUserName = Text(Edit1);
            c.PPPPassword = Text(Edit2);
            c.PPPDialNrGPRS = Text(Edit3);
        }
        break;
    default:
        break;
    }
}

void TFrmWizardIPCom::PlaceComRadios(QRadioButton* com1, QRadioButton* com2, int kindText)
{
    // A reference, so the change below is made on IPDev itself: an instance of 0 (unset or LAN)
    // becomes 1 and COM1 is preselected.
    int32_t& port = IPDev->InterfaceInstanz;
    if (port == 0)
        port = 1;
    PlaceControl(nullptr, com1, LangText(kindText) + QStringLiteral(" COM1"), port == 1);
    // With Subtype02801Flag set only COM1 is offered, as on page 1 where the LAN choice is left
    // out.
    if (!Subtype02801Flag)
        PlaceControl(nullptr, com2, LangText(kindText) + QStringLiteral(" COM2"), port == 2);
}

void TFrmWizardIPCom::ShowDeviceNamePage(const QString& question, const QString& segment)
{
    Question(question, segment, true);
    PlaceControl(LblEdit1, Edit1, WizardNameCaption(6802), IPDev->Name, 40, {}, RowRequired);
    SetListOfEdits({Edit1});
    Edit1->setFocus();
}

void TFrmWizardIPCom::ShowSwitchingPage(int questionId, int page)
{
    const TSystemIPDFunc& d = *IPDev;
    Question(LangText(questionId), LangText(7122));
    // CtrlKlemme 0 means no switching, 1 the first item "N 1-2" and 2 "N 3-4"; the combo shows
    // CtrlKlemme - 1, clamped to 0 so an unset value still shows the first item.
    PlaceControl(nullptr, CheckBox1, 7123, d.CtrlKlemme > 0);
    PlaceControl(LblComboBox2, ComboBox2, 5718, std::max(d.CtrlKlemme - 1, 0), 0,
                 QStringLiteral("N 1-2\r\nN 3-4"));
    PlaceControl(LblSpinEdit1, SpinEdit1, 5955, d.CtrlLagTime, 199);
    CheckBox1Click();
    LastStep = page;
}

void TFrmWizardIPCom::LeaveSwitchingPage()
{
    // The inverse of the page's mapping: combo index 1 with the check gives 2, no check gives 0
    // whatever the combo shows; the max guards index -1.
    IPDev->CtrlKlemme = CheckBox1->isChecked() ? std::max(ComboBox2->currentIndex(), 0) + 1 : 0;
    IPDev->CtrlLagTime = SpinEdit1->value();
}

// Returns 0 when the blocks are inserted, otherwise the page to return to: 1 for the connection
// name or full index numbers, the device name page for a refused device name.
int TFrmWizardIPCom::FinishConnectionDevice()
{
    if (NameRefused(IPCon->Name, IPConnectionNames, 7115))
        return 1;
    // The device name page of the current path, e.g. finishing on page 13 gives 10, on 21 gives
    // 21, on 31 gives 30 and on 42 gives 41.
    const int devicePage = Step < 20 ? 10 : Step < 30 ? 21 : Step < 40 ? 30 : 41;
    bool useExisting = false;
    // A listed device name is only taken when its block is found, its kind fits and the user
    // answers yes; the new connection then uses the existing device.
    if (TextLineIndex(IPDeviceNames, IPDev->Name) >= 0) {
        const TTreeNode* node = FindFuncNodeByName(TypIPDevice, IPDev->Name);
        const auto* existing = node ? dynamic_cast<const TSystemIPDFunc*>(node->Data()) : nullptr;
        // A listed name without its block is refused like a taken one.
        if (!existing ||
            (existing->DeviceTyp != IPDev->DeviceTyp &&
             !(interchangeableKind(existing->DeviceTyp) && interchangeableKind(IPDev->DeviceTyp)))) {
            NameRefused(IPDev->Name, IPDeviceNames, 7117);
            return devicePage;
        }
        if (MessageDlgLang(LangTextSubst1(7131, FromAnsi(IPDev->Name)), mtError, mbYes | mbNo, 0) != mrYes)
            return devicePage;
        useExisting = true;
    }
    // Each list is looked up under the one before, so a missing interface list leaves all three
    // null and neither block is inserted.
    TTreeNode* interfaceList = WizardListNode(nullptr, TypIPInterface);
    TTreeNode* deviceList = interfaceList ? WizardListNode(interfaceList, TypIPDevice) : nullptr;
    TTreeNode* connectionList = deviceList ? WizardListNode(deviceList, TypIPConnection) : nullptr;
    const bool addDevice = deviceList && !useExisting;
    // Blocks added elsewhere while the wizard was open may have taken every number.
    if (addDevice && !WizardIndexFree(IPDeviceIndexNrs, 8, 6803))
        return 1;
    if (connectionList && !WizardIndexFree(IPConnectionIndexNrs, 2, 6805))
        return 1;

    const int port = IPDev->InterfaceInstanz;
    // The baud rate goes to every interface block of that COM type, also when an existing device
    // is reused.
    if (interfaceList && (port == 1 || port == 2)) {
        // The interface by its kind, wherever reading or editing put it.
        for (int i = 0; i < interfaceList->Count(); ++i)
            if (auto* ipi = dynamic_cast<TSystemIPIFunc*>(interfaceList->Item(i)->Data());
                ipi && ipi->TypIdx == port)
                ipi->Baudrate = BaudrateIdx;
    }
    // Instance 3 needs the COM3 interface; it is added only when its name is not yet listed.
    if (port == 3 && TextLineIndex(IPInterfaceNames, IPInterfaceCOM3Name) < 0)
        AddIPInterfaceCOM3();
    // Set before the insertion below, which moves IPDev into the tree and leaves the pointer
    // empty.
    IPCon->DeviceName = IPDev->Name;

    TTreeNode* inserted = nullptr;
    if (addDevice) {
        // The index is taken before the caption is built, since the caption shows it.
        IPDev->IndexNr = NextFreeIndexNr(IPDeviceIndexNrs, 8);
        IPDev->InterfaceName = IPInterfaceTypeName(port);
        const QByteArray caption = deviceCaption(*IPDev);
        inserted = FuncTreeItems->AddChildObject(deviceList, caption, std::move(IPDev));
    }
    if (connectionList) {
        IPCon->IndexNr = NextFreeIndexNr(IPConnectionIndexNrs, 2);
        const QByteArray caption = IPCon->Caption();
        // When both blocks are added, inserted ends as the connection node, which is what
        // WizardTreeChanged receives.
        inserted = FuncTreeItems->AddChildObject(connectionList, caption, std::move(IPCon));
    }
    WizardTreeChanged(inserted);
    return 0;
}
