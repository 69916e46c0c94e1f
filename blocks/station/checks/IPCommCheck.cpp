/*
 * Holds the IP communication rules, one rule per block type and one block per call, and the
 * helpers those rules share. CheckIPCommunicationConfig creates a TIPCommCheck for a tree node and
 * runs the rule registered for the type number. It returns the result: the text, control and
 * severity of the last finding. Some rules record state across calls (interface users, the first
 * LAN connection without DNS, the first MQTT server), so ResetIPCommunicationCheck belongs before
 * a run. A transmission's DNS rule only sees connections checked before it.
 * RegisterIPCommunicationCheck fills the rule table and installs the hooks through which the
 * configuration check reaches this code.
 */
#include "blocks/station/checks/IPCommCheck.h"

#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/AnsiStrings.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <memory>

// The first block that used interface type 1, 2 or 3 since the last reset, at index n - 1.
std::array<QByteArray, 3> IPInterfaceUsers;
// The first LAN connection checked with a static address and no primary DNS server; the
// transmissions' DNS rule reads it.
QByteArray LanNoDnsConnection;

namespace {

QHash<int, TIPCommRule>& rules()
{
    // Function-local static, so the table exists before any registration runs.
    static QHash<int, TIPCommRule> r;
    return r;
}

QByteArray text(int id)
{
    return IPText(id);
}

QByteArray subst1(int id, const QByteArray& a)
{
    return IPTextSubst(id, {a});
}

// The caption of a named control below root; empty when there is none.
QByteArray captionBelow(const QWidget* root, const char* control)
{
    if (!root)
        return {};
    const QString name = QString::fromLatin1(control);
    // The root itself may be the named control.
    const QWidget* w = root->objectName() == name ? root : root->findChild<QWidget*>(name);
    if (!w)
        return {};
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return ToAnsi(l->text());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return ToAnsi(b->text());
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return ToAnsi(g->title());
    // A tab page: its caption is kept by its tab widget.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* tabs = qobject_cast<const QTabWidget*>(p)) {
            // indexOf gives -1 when w is not a page of this tab widget, and the search then goes
            // on to outer tab widgets.
            const int i = tabs->indexOf(const_cast<QWidget*>(w));
            if (i >= 0)
                return ToAnsi(tabs->tabText(i));
        }
    return {};
}

// First letters of the data-management scripts, compared in upper case.
bool isJx3netScript(const QByteArray& s)
{
    // Only the first nine characters are compared, so shorter strings never match.
    return AnsiUpperCase(s.left(9)) == "ZAVML.HTM";
}

bool emptyOrJx3net(const QByteArray& s)
{
    return s.isEmpty() || isJx3netScript(s);
}

// The store-and-forward data server of the data management: every script
// on it (data, alarm and command may be left out).
bool isDataManagementServer(const TSystemIPSFunc& s)
{
    // The data, alarm and command scripts may be empty; the ACK, config, firmware and
    // extended-data scripts must all be such scripts.
    return emptyOrJx3net(s.HTTPDataScript) && emptyOrJx3net(s.HTTPAlarmScript) &&
           emptyOrJx3net(s.HTTPCommandScript) && isJx3netScript(s.HTTPACKScript) &&
           isJx3netScript(s.HTTPConfigScript) && isJx3netScript(s.HTTPFirmwareScript) &&
           isJx3netScript(s.HTTPExtDataScript);
}

int32_t interfaceTypIdx(const TFuncObj* f)
{
    const auto* i = dynamic_cast<const TSystemIPIFunc*>(f);
    // -1 for a missing block or a block that is not an interface, which lies outside the checked
    // types 1 to 3.
    return i ? i->TypIdx : -1;
}

// ---- station (1) ----

void stationRules(TIPCommCheck& c, const TSystemFunc& station)
{
    const char* control = "CmbBoxSystemMirroringTransmissionName";
    const QByteArray& mirror = station.MirroringTransmissionName;
    // A name starting with "---" means no mirroring.
    if (!mirror.startsWith("---")) {
        if (mirror.isEmpty() || !IPNameListed(IPTransmissionNames, mirror)) {
            // An empty or unlisted mirroring name ends the station rules with this finding.
            c.Finding(subst1(6930, mirror), control);
            return;
        }
        const auto* t = dynamic_cast<const TSystemIPTFunc*>(IPBlockNamed(TypIPTransmission, mirror));
        const TSystemIPSFunc* s = t ? IPServerBlockNamed(t->ServerName1) : nullptr;
        // A mirror whose first server is neither HTTP nor HTTPS is flagged. An unknown
        // transmission or server gives no finding.
        if (s && s->ServerType != IPServerHTTP && s->ServerType != IPServerHTTPS)
            c.Finding(subst1(5871, c.Caption("TabSheetSystemCommunication") + " - '" + mirror + "': '" +
                                       t->ServerName1 + "'") +
                          "  (HTTP?)",
                      control);
        return;
    }
    // No mirroring: the backup of a data-management server is worth a word.
    TTreeNodes* tree = FuncTreeItems;
    // Each transmission whose first server is a data-management server gives a severity 2 finding.
    // Because Finding overwrites, the last such transmission is the one reported.
    for (TTreeNode* n = tree ? tree->GetFirstNode() : nullptr; n; n = n->GetNext()) {
        const auto* t = dynamic_cast<const TSystemIPTFunc*>(n->Data());
        if (!t)
            continue;
        const TSystemIPSFunc* s = IPServerBlockNamed(t->ServerName1);
        if (s && isDataManagementServer(*s))
            c.Finding("Backup transmission is empty! Activate it with transmission '" + t->Name + "' ('" +
                          t->ServerName1 + "') or another Solvyn 3 net Server.",
                      control, 2);
    }
}

// ---- device (227) ----

// A maintenance window reaches the device directly or through a connection on it.
bool deviceHasMaintenanceWindow(const QByteArray& device)
{
    TTreeNodes* tree = FuncTreeItems;
    QByteArray connection;
    bool connectionSeen = false;
    for (TTreeNode* n = tree ? tree->GetFirstNode() : nullptr; n; n = n->GetNext()) {
        // A window that names the device ends the search at once.
        if (const auto* m = dynamic_cast<const TSystemIPMFunc*>(n->Data()); m && m->DeviceName == device)
            return true;
        // Only the first connection on the device is remembered; later connections are not
        // searched for windows.
        if (const auto* k = dynamic_cast<const TSystemIPCFunc*>(n->Data());
            k && !connectionSeen && k->DeviceName == device) {
            connectionSeen = true;
            connection = k->Name;
        }
    }
    if (!connectionSeen)
        return false;
    for (TTreeNode* n = tree->GetFirstNode(); n; n = n->GetNext())
        if (const auto* m = dynamic_cast<const TSystemIPMFunc*>(n->Data());
            m && m->ConnectionName == connection)
            return true;
    return false;
}

void deviceRules(TIPCommCheck& c, const TSystemIPDFunc& d)
{
    const QByteArray& name = d.Name;
    CheckDuplicateNameIndex(c, name, IPDeviceNames, "EditIPDName", "SpinEditIPDIndexNr", IPDeviceIndexNrs,
                            d.IndexNr);
    const QByteArray& iface = d.InterfaceName;
    // MissingReference returns true when it has reported, so the interface use is checked only for
    // an existing interface.
    if (!MissingReference(c, IPInterfaceNames, iface, 'I', 'D', name, "CmbBoxInterfaceName")) {
        const int n = interfaceTypIdx(IPBlockNamed(TypIPInterface, iface));
        if (n >= 1 && n <= 3)
            CheckInterfaceUse(c, n, iface, name, "CmbBoxInterfaceName");
    }
    // Runs only when nothing else was found. A device that is neither LAN nor unspecific and has
    // no maintenance window gets a severity 3 finding.
    if (!c.HasFinding() && d.DeviceTyp != IPDeviceLAN && d.DeviceTyp != IPDeviceUnspecific &&
        !deviceHasMaintenanceWindow(name))
        c.Finding(text(6810) + " " + text(6935), "CmbBoxDeviceTyp", 3);
}

// ---- connection (224) ----

void connectionRules(TIPCommCheck& c, const TSystemIPCFunc& k)
{
    CheckDuplicateNameIndex(c, k.Name, IPConnectionNames, "EditIPCName", "SpinEditIPCIndexNr",
                            IPConnectionIndexNrs, k.IndexNr);
    MissingReference(c, IPDeviceNames, k.DeviceName, 'D', 'C', k.Name, "CmbBoxDeviceName");
    // A LAN connection that uses a proxy needs an HTTP proxy address; the finding has severity 2.
    if (k.ConnectionType == IPConnectionLAN && k.LANProxyUsed == 1 && k.PxyHTTPAdr.isEmpty())
        c.Finding("Proxy: HTTP " + text(6850) + " " + text(6935), "EditPxyHTTPAdr", 2);
    // Only the first qualifying connection is recorded until the next reset.
    if (k.ConnectionType == IPConnectionLAN && k.LANIPAdrDynDHCP == 0 && k.LANPriDNSServer.isEmpty() &&
        LanNoDnsConnection.isEmpty())
        LanNoDnsConnection = k.Name;
}

// ---- server (225) ----

void serverRules(TIPCommCheck& c, const TSystemIPSFunc& s)
{
    CheckDuplicateNameIndex(c, s.Name, IPServerNames, "EditIPSName", "SpinEditIPSIndexNr", IPServerIndexNrs,
                            s.IndexNr);
    // Like every finding, this replaces the duplicate-name finding above, if any.
    if (s.ServerType == IPServerSocket && s.SocketIPPort == 0)
        c.Finding(subst1(5871, " Socket: " + text(5053)), "EditSocketIPAdr");
    if (s.ServerType == IPServerHTTP || s.ServerType == IPServerHTTPS) {
        // Authentication is checked only when a data or command script exists, and the password
        // only when the username is given.
        if (s.HTTPDataScript.isEmpty() && s.HTTPCommandScript.isEmpty()) {
            c.Finding(text(6806) + " - " + c.Caption("TabSheetIPSHTTPScript") + ":  " +
                          c.Caption("LblHTTPDataScript") + text(6935),
                      "EditHTTPDataScript");
        } else if (s.HTTPBasicAuthentication == 1) {
            const QByteArray head = text(6806) + " HTTP(S) - " + text(6824) + ":  ";
            if (s.HTTPUsername.isEmpty())
                c.Finding(head + text(6728) + text(6935), "EditHTTPUsername");
            else if (s.HTTPPassword.isEmpty())
                c.Finding(head + text(5712) + text(6935), "EditHTTPPassword");
        }
    }
    if (s.ServerType == IPServerMQTT || s.ServerType == IPServerMQTTS) {
        // The first MQTT server checked is recorded until the next reset.
        if (AServerIsMQTT.isEmpty())
            AServerIsMQTT = s.Name;
        if (s.MQTTBasicAuthentication == 1) {
            if (s.MQTTUsername.isEmpty())
                c.Finding(text(6806) + " MQTT(S):  " + text(6728) + text(6935), "EditMQTTUsername");
            else if (s.MQTTPrivateKey.isEmpty())
                c.Finding(text(6806) + " MQTT(S):  Private key is missing", "EditMQTTPrivateKey");
        }
    }
}

// ---- IP transmission (14) ----

// Hosts a server is reached by; the SMTP server has its POP3 host second.
std::pair<QByteArray, QByteArray> serverHosts(const TSystemIPSFunc& s)
{
    switch (s.ServerType) {
    case IPServerHTTP:
        // The first 7 characters of the trimmed address are dropped here, and 8 for HTTPS.
        return {TrimBytes(s.HTTPServerAdr).mid(7), {}};
    case IPServerFTP:
        return {TrimBytes(s.FTPServerAdr), {}};
    case IPServerSMTP:
        return {TrimBytes(s.SMTPServerAdr), TrimBytes(s.POP3ServerAdr)};
    case IPServerHTTPS:
        return {TrimBytes(s.HTTPServerAdr).mid(8), {}};
    case IPServerSocket:
        return {TrimBytes(s.SocketIPAdr), {}};
    default:
        // Other server types give two empty hosts, so no DNS rule applies.
        return {};
    }
}

// Rules 1 and 2 of a transmission's server (no = " 1 :  " or " 2 :  "),
// then the DNS rule with the given host-name test.
void transmissionServerRules(TIPCommCheck& c, const TSystemIPTFunc& t, const TSystemIPSFunc& s,
                             const QByteArray& serverName, const char* no,
                             bool (*needsDns)(const QByteArray&))
{
    if (s.ServerType == IPServerSMTP && t.SMTPReceiverAdrEmail.isEmpty())
        c.Finding(subst1(5871, c.Caption("LblSMTPReceiverAdrEmail")), "EditSMTPReceiverAdrEmail");
    if (s.ServerType == IPServerFTP && t.DataCompression == 1)
        c.Finding(subst1(5871, text(6050) + " - " + text(6806) + no + text(6872) + " (Deflate -> FTP)"),
                  "CmbBoxDataCompression");
    // Any earlier finding on this block, including those before this call, skips the DNS rule.
    if (c.HasFinding())
        return;
    const auto [host, host2] = serverHosts(s);
    if (!(!host.isEmpty() && needsDns(host)) && !(!host2.isEmpty() && needsDns(host2)))
        return;
    const QByteArray msg = "Connection (LAN) needs a DNS Server setting for the server '" + serverName +
                           "' ( " + host + " " + host2 + ")";
    // A finding appears only when the recorded no-DNS connection is one of this transmission's
    // connections; connection 1 is tried first.
    if (!LanNoDnsConnection.isEmpty() && LanNoDnsConnection == t.ConnectionName1)
        c.Finding(msg, "CmbBoxConnection1");
    else if (!LanNoDnsConnection.isEmpty() && LanNoDnsConnection == t.ConnectionName2)
        c.Finding(msg, "CmbBoxConnection2");
}

bool hostEndsWithoutDigit(const QByteArray& host)
{
    const char last = host.isEmpty() ? '0' : host.back();
    return last < '0' || last > '9';
}

void transmissionRules(TIPCommCheck& c, const TSystemIPTFunc& t)
{
    QByteArray note;
    const char* noteControl = nullptr;
    CheckDuplicateNameIndex(c, t.Name, IPTransmissionNames, "EditIPTName", "SpinEditIPTIndexNr",
                            IPTransmissionIndexNrs, t.IndexNr);
    const auto missing = [&c, &t](const QByteArray& names, const QByteArray& name, char letter,
                                  const char* control, bool required) {
        // Every reference is reported with the transmission as its user, letter 'T'.
        return MissingReference(c, names, name, letter, 'T', t.Name, control, required);
    };
    // Short-circuits at the first missing reference, which ends the rules. Connection 1 and server
    // 1 must be set; the other names may be empty.
    if (missing(IPConnectionNames, t.ConnectionName1, 'C', "CmbBoxConnection1", true) ||
        missing(IPConnectionNames, t.ConnectionName2, 'C', "CmbBoxConnection2", false) ||
        missing(IPServerNames, t.ServerName1, 'S', "CmbBoxServer1", true) ||
        missing(IPServerNames, t.ServerName2, 'S', "CmbBoxServer2", false) ||
        missing(IPServerNames, t.ServerName3, 'S', "CmbBoxServer3", false) ||
        missing(IPServerNames, t.ServerName4, 'S', "CmbBoxServer4", false))
        return;

    if (const TSystemIPSFunc* s1 = IPServerBlockNamed(t.ServerName1)) {
        transmissionServerRules(c, t, *s1, t.ServerName1, " 1 :  ", &ContainsLetter);
        const QByteArray ack = AnsiUpperCase(s1->HTTPACKScript);
        // Script names are compared in upper case, so they match regardless of case.
        auto emptyOrAck = [&ack](const QByteArray& s) { return s.isEmpty() || AnsiUpperCase(s) == ack; };
        // The note applies when the ACK script is a data-management script and the other scripts
        // are empty or equal to it, while the format is not ZAVML. Config, firmware and extended
        // data must equal the ACK script. The note is held back and reported last with severity 3.
        if (!c.HasFinding() && isJx3netScript(s1->HTTPACKScript) && emptyOrAck(s1->HTTPDataScript) &&
            emptyOrAck(s1->HTTPAlarmScript) && emptyOrAck(s1->HTTPCommandScript) &&
            AnsiUpperCase(s1->HTTPConfigScript) == ack && AnsiUpperCase(s1->HTTPFirmwareScript) == ack &&
            AnsiUpperCase(s1->HTTPExtDataScript) == ack && t.DataFormat != IPTFormatZAVML) {
            note = text(6050) + " - " + text(6723) + ":  " +
                   "Use ZAV-ML format for full functionality with a Jx3 net Server";
            noteControl = "CmbBoxDataFormat";
        }
    }
    if (c.HasFinding())
        return;
    // Server 2 uses the looser DNS test: a host needs DNS only if it does not end in a digit.
    if (const TSystemIPSFunc* s2 = IPServerBlockNamed(t.ServerName2); s2 && !t.ServerName2.isEmpty())
        transmissionServerRules(c, t, *s2, t.ServerName2, " 2 :  ", &hostEndsWithoutDigit);
    // The custom format has no channel check. With ZAVML and exchange IDs active, the channels'
    // exchange IDs are checked instead of the channel list.
    if (!c.HasFinding() && t.DataFormat != IPTFormatCustom) {
        if (t.DataChanToSend.isEmpty())
            CheckChannelList(c, TypIPTransmission, {});
        else if (t.DataFormat == IPTFormatZAVML && ZMLExchangeIDsActive)
            CheckExchangeIDs(c, t.DataChanToSendZMLxchID);
        else
            CheckChannelList(c, TypIPTransmission, t.DataChanToSend);
    }
    if (c.HasFinding())
        return;
    // The same server twice gives a severity 2 finding; the format note appears only when there is
    // no such finding.
    if (!t.ServerName1.isEmpty() && t.ServerName1 == t.ServerName2)
        c.Finding(subst1(5036, "'" + t.ServerName1 + "'") + " (" + c.Caption("LblServer1") + ")",
                  "CmbBoxServer2", 2);
    else if (!note.isEmpty())
        c.Finding(note, noteControl, 3);
}

class TIPCommunicationHooks : public TConfigCheckHooks
{
public:
    TCommCheckResult CheckIPCommunicationConfig(int kind, TTreeNode* node) override
    {
        // Each hook forwards to the free function of the same name.
        return ::CheckIPCommunicationConfig(kind, node);
    }
    void ResetIPCommunicationCheck() override { ::ResetIPCommunicationCheck(); }
    QByteArray InterfaceDescription(int n) override { return ::InterfaceDescription(n); }
};

} // namespace

void TIPCommCheck::Finding(const QByteArray& message, const char* control, int severity)
{
    // Each finding replaces the previous one entirely, so the last call wins.
    Result.Text = message;
    Result.CompName = control;
    Result.CompIndex = -1;
    // A severity of 0 or less keeps the result's current severity.
    if (severity > 0)
        Result.Severity = severity;
}

QByteArray TIPCommCheck::Caption(const char* control) const
{
    if (!Block)
        return {};
    if (Block->TypNr == TypStation) {
        const QByteArray c = captionBelow(SystemGroupBox, control);
        // If the station page has no caption for the communication tab, text 72 stands in for it.
        return c.isEmpty() && QByteArray(control) == "TabSheetSystemCommunication" ? text(72) : c;
    }
    if (Block->Frame)
        return captionBelow(Block->Frame, control);
    // Checked without its page shown: the page's own captions all the same.
    if (!Block->FrameClass || !Block->FrameClass->Create ||
        !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    const std::unique_ptr<TFuncFrame> page(Block->FrameClass->Create(nullptr));
    return captionBelow(page.get(), control);
}

QByteArray TIPCommCheck::PageText(const char* control, const QByteArray& unshown) const
{
    // Without a shown page, or when no combo box or line edit has this name, the caller's unshown
    // value is returned.
    const QWidget* page = Block ? Block->Frame : nullptr;
    if (!page)
        return unshown;
    const QString name = QString::fromLatin1(control);
    if (const auto* box = page->findChild<QComboBox*>(name))
        return ToAnsi(box->currentText());
    if (const auto* edit = page->findChild<QLineEdit*>(name))
        return ToAnsi(edit->text());
    return unshown;
}

QByteArray IPText(int id)
{
    return ToAnsi(LangText(id));
}

QByteArray IPTextSubst(int id, std::initializer_list<QByteArray> args)
{
    // A "~" inside a name put in is not replaced again.
    QByteArray s = IPText(id);
    // Example: text "~ and ~" with {"a~", "b"} gives "a~ and b", because the search resumes after
    // the inserted text. Extra arguments are ignored; a "~" with no argument stays.
    qsizetype from = 0;
    for (const QByteArray& a : args) {
        const qsizetype p = s.indexOf('~', from);
        if (p < 0)
            break;
        s.replace(p, 1, a);
        from = p + a.size();
    }
    return s;
}

void RegisterIPCommCheckRule(int typNr, TIPCommRule rule)
{
    // insert replaces any rule already registered for the type.
    rules().insert(typNr, std::move(rule));
}

void RegisterIPCommunicationCheck()
{
    static TIPCommunicationHooks hooks;
    RegisterIPCommCheckRule(TypStation, RuleOf(stationRules));
    RegisterIPCommCheckRule(TypIPDevice, RuleOf(deviceRules));
    RegisterIPCommCheckRule(TypIPConnection, RuleOf(connectionRules));
    RegisterIPCommCheckRule(TypIPServer, RuleOf(serverRules));
    RegisterIPCommCheckRule(TypIPTransmission, RuleOf(transmissionRules));
    RegisterIPCommCheckMoreRules();
    // The hooks are installed only after the rules are in the table.
    ConfigCheckHooks = &hooks;
}

TCommCheckResult CheckIPCommunicationConfig(int typNr, TTreeNode* node)
{
    TIPCommCheck c;
    c.Node = node;
    c.Block = node ? node->Data() : nullptr;
    const auto it = rules().constFind(typNr);
    // A node without data, a type with no rule or an empty rule leaves the default result.
    if (c.Block && it != rules().constEnd() && *it)
        (*it)(c);
    return c.Result;
}

void ResetIPCommunicationCheck()
{
    // Clears the state one check run builds up; the rule table stays.
    IPInterfaceUsers = {};
    LanNoDnsConnection.clear();
    AServerIsMQTT.clear();
    MaintenanceSecureIPHTTPSActivated.clear();
}

void ResetIPCommCheckState()
{
    // Clears the rule table and the interface and DNS state, but not AServerIsMQTT or
    // MaintenanceSecureIPHTTPSActivated.
    rules().clear();
    IPInterfaceUsers = {};
    LanNoDnsConnection.clear();
}

QByteArray InterfaceDescription(int n)
{
    // Any n outside 1 to 3 gives an empty text.
    return n >= 1 && n <= 3 ? IPInterfaceUsers[size_t(n - 1)] : QByteArray();
}

void CheckDuplicateNameIndex(TIPCommCheck& c, const QByteArray& name, const QByteArray& names,
                             const char* nameControl, const char* indexControl, const QByteArray& indexNrs,
                             int32_t indexNr)
{
    // Compared as the name lists compare lines; the block's own line goes first.
    auto occursTwice = [](const QByteArray& list, const QByteArray& line) {
        TAnsiStringList lines;
        lines.SetText(list);
        // The block's own line is removed first, so a second match means another block. Example:
        // "A\nB\nA" with "A" counts as a duplicate.
        const int own = lines.IndexOf(line);
        if (own < 0)
            return false;
        lines.Delete(own);
        return lines.IndexOf(line) >= 0;
    };
    // The index number is checked only when the name is not a duplicate.
    if (occursTwice(names, name))
        c.Finding(subst1(5036, text(500) + " '" + name + "'"), nameControl);
    else if (occursTwice(indexNrs, QByteArray::number(indexNr)))
        c.Finding(subst1(5036, text(2031) + " '" + QByteArray::number(indexNr) + "'"), indexControl);
}

QByteArray IPListTypeName(char letter)
{
    static const std::pair<char, int> lists[] = {{'C', 6804}, {'D', 6802}, {'I', 6800},
                                                 {'M', 6810}, {'S', 6806}, {'T', 6808}};
    for (const auto& [l, id] : lists)
        if (l == letter)
            return text(id);
    return letter == 'E' ? "External IP Device" : "???";
}

QByteArray MissingReferenceText(char refLetter, const QByteArray& refName, char userLetter,
                                const QByteArray& userName)
{
    QByteArray s = text(6931);
    // Each placeholder is replaced once, in this order.
    ReplaceFirst(s, "XX", IPListTypeName(refLetter));
    ReplaceFirst(s, "NX", refName);
    ReplaceFirst(s, "YY", IPListTypeName(userLetter));
    ReplaceFirst(s, "NY", userName);
    return s;
}

bool MissingReference(TIPCommCheck& c, const QByteArray& names, const QByteArray& name, char refLetter,
                      char userLetter, const QByteArray& userName, const char* control, bool required)
{
    // An empty name is reported only when required; a non-empty name is reported when it is not
    // listed. A report returns true.
    if (name.isEmpty() ? !required : IPNameListed(names, name))
        return false;
    c.Finding(MissingReferenceText(refLetter, name, userLetter, userName), control);
    return true;
}

bool ContainsLetter(const QByteArray& text)
{
    // Only ASCII letters count.
    for (char ch : text)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
            return true;
    return false;
}

bool IPNameListed(const QByteArray& names, const QByteArray& name)
{
    return TextLineIndex(names, name) >= 0;
}

TFuncObj* IPBlockNamed(int typNr, const QByteArray& name)
{
    // The first block of the type with this name wins.
    for (TFuncObj* f : IPBlocksOfType(typNr))
        if (IPBlockNameOf(f) == name)
            return f;
    return nullptr;
}

namespace {

// The transmission's name in the findings of its channel list, and its
// page's controls of the list.
struct TChannelListRow
{
    QByteArray Name;
    const char* Label = "LblDataChanToSend";
    const char* CheckList = "ChkLstBoxDataChanToSend";
    // The SMS / X.31 / line transmission has the two separators swapped.
    bool Swapped = false;
    // Before the list's caption: in a finding of a channel, of the empty list.
    QByteArray Prefix(bool empty) const
    {
        // Example: with Swapped false, an empty list gets ":  " and a channel finding gets " - ";
        // Swapped reverses this. An empty Name gives no prefix.
        return Name.isEmpty() ? QByteArray() : Name + (empty != Swapped ? ":  " : " - ");
    }
};

TChannelListRow channelListRow(int typNr)
{
    switch (typNr) {
    case TypIPTransmission:
        return {text(6050)};
    case 6:
        return {text(6808) + " Satellite", "LblSysKomQivonChanToSend", "ChkLstBoxSysKomQivonChanToSend"};
    case 8:
        return {text(6808) + " SMS / X.31 / Line", "LblSysKomSTTDataChanToSend",
                "ChkLstBoxSysKomSTTDataChanToSend", true};
    case TypPLCTransmission:
        return {" " + TrimBytes(GetSpsLangWord())};
    case TypGatewayTransmission:
        return {" UNIGATE"};
    case TypStorageTransmission:
        return {" Storage Transmission"};
    default:
        // Unknown types give an empty name and the IP transmission's controls.
        return {};
    }
}

} // namespace

void CheckChannelList(TIPCommCheck& c, int typNr, const QByteArray& channels, bool emptyIsFinding)
{
    const TChannelListRow row = channelListRow(typNr);
    if (channels.isEmpty()) {
        if (emptyIsFinding)
            c.Finding(row.Prefix(true) + c.Caption(row.Label) + text(6935), row.CheckList);
        return;
    }
    // Reads 4-character channel numbers while more than 3 characters remain, so a shorter tail is
    // ignored. The first channel absent from StoreChannelList is reported.
    for (int i = 0; channels.size() - i > 3; i += 4) {
        const QByteArray nr = channels.mid(i, 4);
        if (!StoreChannelList.contains(nr)) {
            c.Finding(row.Prefix(false) + c.Caption(row.Label) + " " + nr + ":  " + text(5721) + "/" +
                          text(5796) + text(6935) + " (" + text(6936) + "?)",
                      row.CheckList);
            return;
        }
    }
}

void CheckInterfaceUse(TIPCommCheck& c, int n, const QByteArray& interfaceText, const QByteArray& user,
                       const char* control)
{
    if (n < 1 || n > 3)
        return;
    QByteArray& recorded = IPInterfaceUsers[size_t(n - 1)];
    // The first user of an interface type is recorded. Any later user in the same run, even the
    // same block checked twice, is reported together with the first user.
    if (recorded.isEmpty()) {
        recorded = user;
        return;
    }
    c.Finding(IPTextSubst(6932, {interfaceText, recorded, user}), control);
}

void CheckExchangeIDs(TIPCommCheck& c, const QByteArray& selection)
{
    // Channel and kind pairs the station gives an exchange ID.
    QList<QByteArray> defined;
    TTreeNodes* tree = FuncTreeItems;
    TTreeNode* sn = tree ? tree->GetFirstNode() : nullptr;
    // The exchange IDs come from the first station node in the tree.
    while (sn && !(sn->Data() && sn->Data()->TypNr == TypStation))
        sn = sn->GetNext();
    if (const auto* station = sn ? dynamic_cast<const TSystemFunc*>(sn->Data()) : nullptr) {
        QByteArray rest = station->ZMLxchIDChannels;
        while (rest.size() >= 8) {
            // A record holds the channel in characters 0 to 3 and the kind at character 5. The ID
            // lies between the next two CRs at or after character 5. Only pairs with a non-empty
            // ID count as defined. Example: "00120\r" followed by "1\rAB\r" is not read that way;
            // "0012x0\rAB\r" gives pair "00120".
            const QByteArray pair = rest.left(4) + rest.at(5);
            const int idStart = rest.indexOf('\r', 5) + 1;
            const int idEnd = idStart > 0 ? rest.indexOf('\r', idStart) : -1;
            const QByteArray id =
                idStart > 0 ? rest.mid(idStart, idEnd < 0 ? -1 : idEnd - idStart) : QByteArray();
            if (!id.isEmpty())
                defined.append(pair);
            if (idEnd < 0)
                break;
            rest = rest.mid(idEnd + 1);
        }
    }
    const int kindText[] = {6318, 6317, 595};
    QByteArray rest = selection;
    // Each selection record holds a 4-character channel and three flags at positions 4 to 6, and
    // records are separated by CR. Example: "0012101" needs pairs "00120" and "00122". The first
    // pair without an ID is reported.
    while (rest.size() >= 7) {
        const QByteArray nr = rest.left(4);
        for (int kind = 0; kind < 3; ++kind)
            if (rest.at(4 + kind) == '1' && !defined.contains(nr + char('0' + kind))) {
                c.Finding(text(6050) + " - " + c.Caption("LblDataChanToSend") + " " + nr + " - " +
                              text(kindText[kind]) + ":  Exchange - ID " + text(6935),
                          "ChkLstBoxDataChanToSendZMLxchID");
                return;
            }
        const int cr = rest.indexOf('\r');
        if (cr < 0)
            break;
        rest = rest.mid(cr + 1);
    }
}
