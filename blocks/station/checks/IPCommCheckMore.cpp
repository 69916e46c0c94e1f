// The communication check's rules for maintenance windows, external IP
// devices, the satellite, SMS/X.31/line, PLC, gateway and storage
// transmissions, and the gateway and external IP inputs of the channels.
#include "blocks/station/checks/IPCommCheck.h"

#include "blocks/station/devices/SsIPexternFunc.h"
#include "blocks/station/devices/SsUnigateFunc.h"
#include "blocks/station/devices/SysIPExternDevFunc.h"
#include "blocks/station/ip/IPMaintTimes.h"
#include "blocks/station/ip/OutIPforwardFunc.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ports/SysNIPSTTransFunc.h"
#include "blocks/station/ports/SysNIPSatComFunc.h"
#include "blocks/station/ports/SysNIPSpsTransFunc.h"
#include "blocks/station/ports/SysNIPUnigateTransFunc.h"
#include "blocks/station/ports/SysStorageTransFunc.h"
#include "comm/WaitPeriod.h"
#include "common/AnsiStrings.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <algorithm>

namespace {

// Gives nullptr both when no device block has that exact name and when the block found is not of
// the device class, because dynamic_cast of a null or foreign pointer yields null.
const TSystemIPDFunc* deviceNamed(const QByteArray& name)
{
    return dynamic_cast<const TSystemIPDFunc*>(IPBlockNamed(TypIPDevice, name));
}

// Same lookup for IP connections; callers treat nullptr as "connection unresolved" and skip the
// tests that need it.
const TSystemIPCFunc* connectionNamed(const QByteArray& name)
{
    return dynamic_cast<const TSystemIPCFunc*>(IPBlockNamed(TypIPConnection, name));
}

// The serial interface number in a page text such as "COM1"; 0 when none.
int interfaceNumberOf(const QByteArray& text)
{
    // Only the fourth character is read, so "COM2" gives 2, "COM" gives 0 and "COM12" gives 1; the
    // first three characters are not checked, and a result outside 1..3 is ignored by
    // CheckInterfaceUse.
    const char ch = text.size() > 3 ? text.at(3) : '\0';
    return ch >= '0' && ch <= '9' ? ch - '0' : 0;
}

// The tree node's text names the block in messages and is what gets recorded as an interface's
// user; it is empty when the check has no node.
QByteArray nodeCaption(const TIPCommCheck& c)
{
    return c.Node ? c.Node->Text() : QByteArray();
}

// ---- maintenance window (228) ----

const char* schaltzeitControl(size_t b)
{
    // b must be 0..3; the only caller passes the slot index of its 4-slot loop.
    static const char* const names[] = {"MaskEditSchaltzeit1", "MaskEditSchaltzeit2", "MaskEditSchaltzeit3",
                                        "MaskEditSchaltzeit4"};
    return names[b];
}

void acceptIPRule(TIPCommCheck& c, const TSystemIPMFunc& m, const QByteArray& number)
{
    // An empty or unlisted connection is itself the finding and ends the rule, so the lookups
    // below always have a listed name.
    if (MissingReference(c, IPConnectionNames, m.ConnectionName, 'C', 'M', number, "CmbBoxConnectionName"))
        return;
    const TSystemIPCFunc* k = connectionNamed(m.ConnectionName);
    const TSystemIPDFunc* d = k ? deviceNamed(k->DeviceName) : nullptr;
    // Only windows whose connection leads to a device with a type below IPDeviceHayes are spaced
    // against each other; an unresolved connection or device skips the spacing test.
    if (!d || d->DeviceTyp >= IPDeviceHayes)
        return;
    // FirstAcceptIPWindow persists across blocks of the run; the first qualifying window is stored
    // and not compared, and every later one is compared with that first window only, not with each
    // other.
    const auto* first = dynamic_cast<const TSystemIPMFunc*>(FirstAcceptIPWindow.Block);
    if (!first) {
        FirstAcceptIPWindow = {m.Name, c.Block};
        return;
    }
    // An empty result means the two windows are far enough apart; otherwise the text describes the
    // clash and is appended to the lead sentence.
    const QByteArray conflict = AcceptIPWindowsTooClose(*first, m);
    if (conflict.isEmpty())
        return;
    // LanguageOffset 0 selects the German sentence, any other value the English one.
    const QByteArray lead =
        LanguageOffset == 0
            ? "Bitte stellen sie sicher, dass die AcceptIP Wartungsfenster zeitlich mindestens 10 Minuten "
              "auseinanderliegen! "
            : "Please make sure that there is a time buffer of at least 10 minutes between the Accept IP "
              "maintenance windows! ";
    c.Finding(lead + conflict, "CmbBoxConnectMode", 2);
}

void dynDNSRule(TIPCommCheck& c, const TSystemIPMFunc& m)
{
    // The first five characters of the address are skipped before the user name (between "//" and
    // ":") and the password (between ":" and "@") are taken out and URL-decoded, so an escaped
    // character is tested as the character it stands for.
    const QByteArray url = m.DynDNSServerAdresse.mid(5);
    const struct
    {
        QByteArray Value;
        const char* Label;
        const char* Control;
    } parts[] = {
        {URLDecode(ExtractBetween(url, "//", ":")), "LblDynDNSUserName", "EditDynDNSUserName"},
        {URLDecode(ExtractBetween(url, ":", "@")), "LblDynDNSPassword", "EditDynDNSPassword"},
    };
    for (const auto& p : parts)
        if (FileNameSafeStr(p.Value, 99) != p.Value) {
            c.Finding(IPText(6827) + ": " + IPTextSubst(5871, {c.Caption(p.Label)}) +
                          " ( 0-9 A-Z a-z - _ () {} )",
                      p.Control);
            // Only the first invalid part is reported, and the user name is tested before the
            // password.
            return;
        }
}

// Windows on one device must not overlap; only the first eight windows with
// a device are recorded, and each is compared with those before it.
void overlapRule(TIPCommCheck& c, const TSystemIPMFunc& m)
{
    // Phone and SMS modes use the window's own device, the accept-IP mode uses its connection's
    // device, and any other mode or an unresolved connection leaves the window unrecorded.
    QByteArray device;
    if (m.ConnectMode >= IPMAcceptPhoneCalls && m.ConnectMode <= IPMConnectOnRingSMS)
        device = m.DeviceName;
    else if (m.ConnectMode == IPMAcceptIPConnections)
        if (const TSystemIPCFunc* k = connectionNamed(m.ConnectionName))
            device = k->DeviceName;
    if (device.isEmpty())
        return;
    // Records fill from the front, so the first record with an empty MName is the next free slot.
    size_t at = 0;
    while (at < MaintTimeRecs.size() && !MaintTimeRecs[at].MName.isEmpty())
        ++at;
    // With all slots taken, this window is neither recorded nor compared.
    if (at == MaintTimeRecs.size())
        return;
    IPMaintenance_Device_Time_Rec& rec = MaintTimeRecs[at];
    // The window is recorded before it is compared, and whether or not it gets a finding, so later
    // windows are still compared with it.
    rec = {m.Name, device, m.Schaltzeit, m.Schaltdauer};
    // Counts down from at-1 to 0; testing earlier-- > 0 stops before the unsigned index wraps, and
    // at == 0 runs no pass.
    for (size_t earlier = at; earlier-- > 0;) {
        const IPMaintenance_Device_Time_Rec& other = MaintTimeRecs[earlier];
        if (other.DName != device)
            continue;
        // Each of the earlier window's four switch times is tested against each of this window's
        // four, and the finding marks this window's slot b.
        for (size_t i = 0; i < 4; ++i)
            for (size_t b = 0; b < 4; ++b)
                if (DailyWindowsOverlap(other.Schaltzeit[i], other.Schaltdauer[i], rec.Schaltzeit[b],
                                        rec.Schaltdauer[b])) {
                    c.Finding("Activation time of maintenance '" + m.Name + "' and '" + other.MName +
                                  "' are overlapping in device '" + device + "'",
                              schaltzeitControl(b));
                    return;
                }
    }
}

void maintenanceRules(TIPCommCheck& c, const TSystemIPMFunc& m)
{
    // The index number as text names this window in the reference messages.
    const QByteArray number = QByteArray::number(m.IndexNr);
    // Only the first accept-IP window with SSL/TLS mode above 0 is remembered for the run; it is
    // stored before any test, so one with findings is remembered too.
    if (MaintenanceSecureIPHTTPSActivated.isEmpty() && m.ConnectMode == IPMAcceptIPConnections &&
        m.SSLTLSMode > 0)
        MaintenanceSecureIPHTTPSActivated = m.Name;
    CheckDuplicateNameIndex(c, m.Name, IPMaintenanceNames, "EditIPMName", "SpinEditIPMIndexNr",
                            IPMaintenanceIndexNrs, m.IndexNr);
    // Modes from IPMAcceptPhoneCalls to IPMConnectOnRingSMS need a listed device, and that device
    // must not be a LAN device.
    if (m.ConnectMode >= IPMAcceptPhoneCalls && m.ConnectMode <= IPMConnectOnRingSMS) {
        if (!MissingReference(c, IPDeviceNames, m.DeviceName, 'D', 'M', number, "CmbBoxDeviceName"))
            if (const TSystemIPDFunc* d = deviceNamed(m.DeviceName); d && d->DeviceTyp == IPDeviceLAN)
                c.Finding(IPTextSubst(6933, {number, m.DeviceName}), "CmbBoxDeviceName");
    }
    // The ring modes also need a listed transmission, tested only when nothing was found so far.
    if (!c.HasFinding() && (m.ConnectMode == IPMConnectOnRing || m.ConnectMode == IPMConnectOnRingSMS))
        MissingReference(c, IPTransmissionNames, m.TransmissionName, 'T', 'M', number,
                         "CmbBoxTransmissionName");
    if (!c.HasFinding() && m.ConnectMode == IPMAcceptIPConnections)
        acceptIPRule(c, m, number);
    if (!c.HasFinding() && m.DynDNS == 1)
        dynDNSRule(c, m);
    // A time above 86399, the last second of a day, means the slot is unused; when all four are
    // unused the window never opens, e.g. four times of 86400 give this severity-3 finding.
    if (!c.HasFinding() &&
        std::all_of(m.Schaltzeit.begin(), m.Schaltzeit.end(), [](int32_t t) { return t > 86399; }))
        c.Finding(IPTextSubst(5871, {IPText(6894)}), "MaskEditSchaltzeit1", 3);
    // Runs even when a finding exists, and since Finding replaces the earlier text an overlap
    // message wins over any finding above.
    overlapRule(c, m);
}

// ---- external IP device (233) ----

void externalDeviceRules(TIPCommCheck& c, const TSysIPExternDevFunc& e)
{
    CheckDuplicateNameIndex(c, e.Name, IPExternDevNames, "EditName", "SpinEditIndexNr", IPExternDevIndexNrs,
                            e.IndexNr);
    // The address is tested only when the connection reference holds; an address of blanks counts
    // as empty.
    if (!MissingReference(c, IPConnectionNames, e.ConnectionName, 'C', 'E', e.Name, "CmbBoxConnection") &&
        TrimBytes(e.IPAdr).isEmpty())
        c.Finding(c.Caption("LblIPAdr") + IPText(6935), "LblIPAdrHTTP");
}

// ---- transmissions ----

void satelliteRules(TIPCommCheck& c, const TSysNIPSatComFunc& s)
{
    const char* control = "CmbBoxSysNIPSatAktivSatComNr";
    // When the page is not shown the interface comes from SatComNr, which counts from 0: 0 gives
    // "COM1", and a negative value gives empty text and number 0, which no interface test follows.
    const QByteArray com =
        c.PageText(control, s.SatComNr >= 0 ? "COM" + QByteArray::number(s.SatComNr + 1) : QByteArray());
    CheckInterfaceUse(c, interfaceNumberOf(com), com, nodeCaption(c), control);
    CheckChannelList(c, TypSatelliteTransmission, s.SatChanToSend);
}

// The device a page shows by name; unshown, the name it keeps or the one at its number.
QByteArray stDeviceUnshown(const TSysNIPSTTransFunc& t)
{
    // A stored device name wins; otherwise STTDeviceInstanz picks a line of the device list
    // counting from 1, e.g. 2 gives the trimmed second line, and a number out of range gives an
    // empty name.
    if (!t.STTDeviceName.isEmpty())
        return t.STTDeviceName;
    const QList<QByteArray> names = SplitTextLines(IPDeviceNames);
    const int i = t.STTDeviceInstanz - 1;
    return i >= 0 && i < names.size() ? TrimBytes(names[i]) : QByteArray();
}

void stTransmissionRules(TIPCommCheck& c, const TSysNIPSTTransFunc& t)
{
    // Setting severity 1 first makes it the severity of every finding below that gives none.
    c.Result.Severity = 1;
    const char* control = "CmbBoxSysNIPSTTransDevice";
    const QByteArray caption = nodeCaption(c);
    const QByteArray device = c.PageText(control, stDeviceUnshown(t));
    // An empty device name is not looked up and is reported as a missing device.
    const TSystemIPDFunc* d = device.isEmpty() ? nullptr : deviceNamed(device);
    auto notOfType = [&](const QByteArray& type) {
        c.Finding(IPText(6808) + " '" + caption + "': " + IPTextSubst(6934, {device, type}), control);
    };
    if (!d) {
        c.Finding(MissingReferenceText('D', device, 'T', caption), control);
    } else {
        // Both the interface test and the type test may hit; the later finding replaces the
        // earlier, so a type mismatch is what remains.
        if (!d->InterfaceName.startsWith("COM"))
            notOfType("COM");
        // Mode 1 needs a Hayes modem and mode 0 an internal or external modem; other modes get no
        // type test.
        if (t.STTransMode == 1 && d->DeviceTyp != IPDeviceHayes)
            notOfType("Standard-Hayes-Modem");
        else if (t.STTransMode == 0 && d->DeviceTyp != IPDeviceModemExternal &&
                 d->DeviceTyp != IPDeviceModemInternal)
            notOfType("GSM");
    }
    CheckChannelList(c, TypSTTransmission, t.STTDataChanToSend);
    // The call number is tested only when nothing else was found, and raises the severity to 2.
    if (!c.HasFinding() && t.STTDataRufNr.isEmpty())
        c.Finding(IPText(435) + IPText(6935), "EditSysKomSTTDataRufNr", 2);
}

void plcTransmissionRules(TIPCommCheck& c, const TSysNIPSpsTransFunc& t)
{
    c.Result.Severity = 1;
    const char* control = "CmbBoxIPConnection";
    const QByteArray& name = t.IPConnectionName;
    // IPNameListed compares without regard to case, so only a name matching no list line in any
    // case is reported.
    if (name.isEmpty() || !IPNameListed(IPConnectionNames, name)) {
        c.Finding(" " + TrimBytes(GetSpsLangWord()) + ":  " + c.Caption("LblIPConnection") + IPText(6935),
                  control);
        return;
    }
    // When the connection or its device cannot be resolved, the LAN test is skipped and the
    // channel list is still tested.
    const TSystemIPCFunc* k = connectionNamed(name);
    const TSystemIPDFunc* d = k ? deviceNamed(k->DeviceName) : nullptr;
    if (d && d->DeviceTyp != IPDeviceLAN) {
        c.Finding(IPTextSubst(5871, {c.Caption("LblIPConnection") + " - '" + name + "': '" + d->Name + "'"}) +
                      "  (LAN?)",
                  control);
        return;
    }
    CheckChannelList(c, TypPLCTransmission, t.DataChanToSend);
}

void gatewayTransmissionRules(TIPCommCheck& c, const TSysNIPUnigateTransFunc& t)
{
    c.Result.Severity = 1;
    const char* control = "CmbBoxInterface";
    // Unlike the satellite's number, IPInterfaceInstanz already counts from 1.
    const QByteArray com = c.PageText(control, "COM" + QByteArray::number(t.IPInterfaceInstanz));
    const int n = interfaceNumberOf(com);
    // Read before CheckInterfaceUse records this block as the user, so the baud rate is forced
    // only by the block that claims a free interface.
    const bool wasFree = InterfaceDescription(n).isEmpty();
    CheckInterfaceUse(c, n, com, nodeCaption(c), control);
    if (wasFree && n >= 1 && n <= 3) {
        // The gateway speaks 9600 baud on its interface.
        TTreeNodes* tree = FuncTreeItems;
        // Walks the whole tree and changes the first interface block whose TypIdx equals n,
        // altering the configuration as part of the check.
        for (TTreeNode* node = tree ? tree->GetFirstNode() : nullptr; node; node = node->GetNext())
            if (auto* i = dynamic_cast<TSystemIPIFunc*>(node->Data()); i && i->TypIdx == n) {
                i->Baudrate = IPInterfaceBaud9600;
                break;
            }
    }
    CheckChannelList(c, TypGatewayTransmission, t.DataChanToSend);
}

void storageTransmissionRules(TIPCommCheck& c, const TSysStorageTransFunc& t)
{
    // Sets no severity, so a channel-list finding keeps the default.
    CheckChannelList(c, TypStorageTransmission, t.DataChanToSend);
}

// ---- channel inputs ----

void gatewayInputRules(TIPCommCheck& c, const TSsUnigateFunc& u)
{
    c.Result.Severity = 1;
    const int n = u.InterfaceInstanzNr;
    // Inputs on no serial interface 1..3 are neither recorded nor tested.
    if (n < 1 || n > 3)
        return;
    // A reference into the run's shared table, so claiming the interface here is seen by every
    // later block of the run.
    QByteArray& user = IPInterfaceUsers[size_t(n - 1)];
    // A free interface is claimed by this input; a held one is a conflict unless the holder's name
    // contains "UNIGATE" in upper case, so gateway blocks may share it.
    if (user.isEmpty())
        user = nodeCaption(c);
    else if (!AnsiUpperCase(user).contains("UNIGATE"))
        c.Finding(IPTextSubst(6932, {"COM" + QByteArray::number(n), user, nodeCaption(c)}),
                  "CmbBoxInterface");
}

void externalInputRules(TIPCommCheck& c, const TSsIPexternFunc& e)
{
    // An empty or unlisted device name gives the finding with the block's current severity.
    if (e.DeviceName.isEmpty() || !IPNameListed(IPExternDevNames, e.DeviceName))
        c.Finding("External IP Device '" + e.DeviceName + "' " + IPText(6935), "CmbBoxDevice");
}

// The IP forward output names an IP transmission of the list.
void forwardRules(TIPCommCheck& c, const TOutIPforwardFunc& o)
{
    // Reported with severity 1 when the name is empty or matches no line of the transmission list
    // in any case.
    if (o.TransmissionName.isEmpty() || !IPNameListed(IPTransmissionNames, o.TransmissionName))
        c.Finding(IPText(6808) + IPText(6935), "CmbBoxTransmission", 1);
}

} // namespace

// Each rule is wrapped by RuleOf, so it runs only when the block's dynamic class matches the
// rule's parameter, even if the type number fits.
void RegisterIPCommCheckMoreRules()
{
    RegisterIPCommCheckRule(TypMaintenanceWindow, RuleOf(maintenanceRules));
    RegisterIPCommCheckRule(TypExternalIPDevice, RuleOf(externalDeviceRules));
    RegisterIPCommCheckRule(TypSatelliteTransmission, RuleOf(satelliteRules));
    RegisterIPCommCheckRule(TypSTTransmission, RuleOf(stTransmissionRules));
    RegisterIPCommCheckRule(TypPLCTransmission, RuleOf(plcTransmissionRules));
    RegisterIPCommCheckRule(TypGatewayTransmission, RuleOf(gatewayTransmissionRules));
    RegisterIPCommCheckRule(TypStorageTransmission, RuleOf(storageTransmissionRules));
    RegisterIPCommCheckRule(TypUnigateInput, RuleOf(gatewayInputRules));
    RegisterIPCommCheckRule(TypIPSensorExternal, RuleOf(externalInputRules));
    RegisterIPCommCheckRule(TypIPForward, RuleOf(forwardRules));
}
