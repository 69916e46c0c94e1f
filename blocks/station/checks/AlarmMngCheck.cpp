/*
 * Checks each alarm address record by its communication route (KomWeg) and checks each group for
 * members, keeping only the first message of the most severe level found. Along the way it writes
 * numbers resolved from reference names into the shared AlarmAdressArray records: InstanzNr, and
 * KomArt for external devices. So running the check changes the records. The device and
 * transmission checks look blocks up in the function tree by type and name. Device problems also
 * add lines to the check list that point at the device block. RegisterAlarmMngCheck installs a
 * static object whose hook calls CheckAlarmMngActions.
 */
#include "blocks/station/checks/AlarmMngCheck.h"

#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigCheck.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <optional>

namespace {

// Text of a language id, converted with ToAnsi into the byte form all messages here are built in.
QByteArray lang(int id)
{
    return ToAnsi(LangText(id));
}

QByteArray missing(const QByteArray& x)
{
    // The language text is appended after one space.
    return x + " " + lang(6935);
}

QByteArray notCorrect(const QByteArray& x)
{
    QByteArray t = lang(5871);
    // QByteArray::replace substitutes every "~" in the text, not only the first.
    return t.replace("~", x);
}

// The first message of each level, kept while no more severe one exists.
struct TFindings
{
    QByteArray Error, Warning, Hint;
    void error(const QByteArray& m)
    {
        // Only the first error is kept; later ones are dropped.
        if (Error.isEmpty())
            Error = m;
    }
    void warning(const QByteArray& m)
    {
        // A warning is taken only while no error and no warning exist. A warning kept earlier
        // stays even after an error arrives, but result() ignores it then.
        if (Error.isEmpty() && Warning.isEmpty())
            Warning = m;
    }
    void hint(const QByteArray& m)
    {
        // A hint is taken only while nothing at all has been recorded.
        if (Error.isEmpty() && Warning.isEmpty() && Hint.isEmpty())
            Hint = m;
    }
    QByteArray result() const
    {
        // The level letter leads the text. Example: a warning and then an error gives "E" plus the
        // error text.
        if (!Error.isEmpty())
            return "E" + Error;
        if (!Warning.isEmpty())
            return "W" + Warning;
        if (!Hint.isEmpty())
            return "H" + Hint;
        return QByteArray();
    }
};

// The block of type typNr named name, among the consecutive nodes of that
// type from the first of them (none when a channel comes first).
TTreeNode* blockNode(int typNr, const QByteArray& name, TIPNameOf nameOf)
{
    // Stops at the first node that has no data or holds another type, so a block of typNr after
    // such a gap is not found.
    for (TTreeNode* n = FirstIPBlockNode(typNr); n && n->Data() && n->Data()->TypNr == typNr;
         n = n->GetNext())
        if (nameOf(*n->Data()) == name)
            return n;
    return nullptr;
}

// What the check reads of a device block.
struct TDeviceView
{
    // The device's tree node, kept so that deviceLine can attach its lines to the device block.
    TTreeNode* Node = nullptr;
    int32_t DeviceTyp = 0;
    QByteArray MdmGsmFaxNo, MdmGsmEmailNo;
};

std::optional<TDeviceView> deviceNamed(const QByteArray& name)
{
    // Device names are compared through IPBlockName for device blocks.
    TTreeNode* n = blockNode(TypIPDevice, name, &IPBlockName<TSystemIPDFunc>);
    if (!n)
        return std::nullopt;
    const auto& d = static_cast<const TSystemIPDFunc&>(*n->Data());
    return TDeviceView{n, d.DeviceTyp, d.MdmGsmFaxNo, d.MdmGsmEmailNo};
}

void deviceLine(int severity, const char* control, const QByteArray& text, TTreeNode* node)
{
    // The severity is passed through: 1 for errors, 3 for the hint on the device type.
    CheckErrorLst_Add(severity, control, text + "  (" + lang(6912) + " )", node);
}

// A maintenance window that accepts IP connections through a connection of
// the device: "'device': The device is also used ...", or empty.
QByteArray maintenanceUse(const TDeviceView& dev, const QByteArray& devName)
{
    // Skips forward from the device to the first connection or channel node.
    TTreeNode* n = dev.Node->GetNext();
    while (n && !(n->Data() && (n->Data()->TypNr == TypIPConnection || n->Data()->TypNr == TypChannel)))
        n = n->GetNext();
    // Scans only the run of connection nodes that directly follows. Only connections that name
    // this device are considered.
    for (; n && n->Data() && n->Data()->TypNr == TypIPConnection; n = n->GetNext()) {
        const auto* c = dynamic_cast<const TSystemIPCFunc*>(n->Data());
        if (!c || c->DeviceName != devName)
            continue;
        // Any node up to the next channel may be a maintenance window. Only ConnectMode 3 windows
        // that name this connection count, and the first match is returned.
        for (TTreeNode* m = n->GetNext(); m && !(m->Data() && m->Data()->TypNr == TypChannel);
             m = m->GetNext()) {
            const auto* w = dynamic_cast<const TSystemIPMFunc*>(m->Data());
            if (w && w->ConnectMode == 3 && w->ConnectionName == c->Name)
                return "'" + devName + "': The device is also used by maintenance '" + w->Name + "' -> '" +
                       c->Name + "'";
        }
    }
    return QByteArray();
}

// Sets nr to the 1-based line of name in lines. A name in no line is
// reported like a missing one: written with 0 it would point nowhere.
bool resolve(const QByteArray& lines, const QByteArray& name, int32_t& nr)
{
    // Example: a name on the third line gives nr 3. A name not found gives TextLineIndex -1 + 1 =
    // 0, which counts as a failure. An empty name gives 0 without any lookup.
    nr = name.isEmpty() ? 0 : TextLineIndex(lines, name) + 1;
    return nr > 0;
}

void checkDeviceAction(AlarmAdressRec& a, TFindings& f, const QByteArray& about)
{
    const QByteArray dev = TrimBytes(a.InstanzName);
    const QByteArray device = lang(6802);
    // InstanzNr is overwritten even on failure, then with 0.
    if (!resolve(IPDeviceNames, dev, a.InstanzNr))
        f.error(about + missing(device));
    // The protocol must be 0 for KomArt below 3 and 2 for KomArt 3.
    if ((a.KomArt < 3 && a.ProtTyp != 0) || (a.KomArt == 3 && a.ProtTyp != 2))
        f.error(about + missing(lang(6723)));
    const QByteArray address = lang(6001);
    if (TrimBytes(a.Adresse).isEmpty())
        f.error(about + missing(address));
    // Only KomArt 1 forbids a '+' in the address, and only as a warning.
    if (a.KomArt == 1 && a.Adresse.contains('+'))
        f.warning(about + address + ":  " + notCorrect("+"));
    // An empty device name has already been reported above, so the device block is not looked up.
    if (dev.isEmpty())
        return;
    const std::optional<TDeviceView> d = deviceNamed(dev);
    if (!d)
        return;
    const QByteArray onDevice = device + " '" + dev + "': ";
    const QByteArray type = lang(564);
    // Type 0 is an error. KomArt 3, or device type 1 or 2, requires the fax number for KomArt 1
    // and the email number for KomArt 2. Type 3 is only a hint, and any other type is an error.
    if (d->DeviceTyp == 0) {
        f.error(about + onDevice + notCorrect(lang(6845)));
    } else if (a.KomArt == 3 || d->DeviceTyp == 1 || d->DeviceTyp == 2) {
        if (a.KomArt == 1 && TrimBytes(d->MdmGsmFaxNo).isEmpty()) {
            f.error(about + onDevice + missing(lang(5727)));
            // The same problem is also listed on the device block, with the control to focus
            // there.
            deviceLine(1, "EditMdmGSMFAXNo", missing(lang(5727)), d->Node);
        } else if (a.KomArt == 2 && TrimBytes(d->MdmGsmEmailNo).isEmpty()) {
            f.error(about + onDevice + missing(lang(5726)));
            deviceLine(1, "EditMdmGSMEmailNo", missing(lang(5726)), d->Node);
        }
    } else if (d->DeviceTyp == 3) {
        f.hint(about + onDevice + type + "?");
        deviceLine(3, "CmbBoxDeviceTyp", type + "?", d->Node);
    } else {
        f.error(about + onDevice + notCorrect(type));
        deviceLine(1, "CmbBoxDeviceTyp", notCorrect(type), d->Node);
    }
    // The maintenance hint applies only to KomArt below 3 on device types 1 and 2.
    if (a.KomArt < 3 && (d->DeviceTyp == 1 || d->DeviceTyp == 2))
        if (const QByteArray use = maintenanceUse(*d, dev); !use.isEmpty())
            f.hint(about + use);
}

QByteArray serverTypeWord(int32_t type)
{
    // Other server types give an empty word in the message.
    return type == IPServerFTP      ? "FTP"
           : type == IPServerSMTP   ? "SMTP"
           : type == IPServerSocket ? "Socket"
                                    : "";
}

void checkTransmissionAction(AlarmAdressRec& a, TFindings& f, const QByteArray& about)
{
    const QByteArray name = TrimBytes(a.InstanzName);
    const QByteArray transmission = lang(6808);
    if (name.isEmpty()) {
        f.error(about + missing(transmission));
        return;
    }
    bool isNumber = false;
    // Adresse holds the kind of transmission as a number. Text that is not a number reads as 0.
    const int kind = TrimBytes(a.Adresse).toInt(&isNumber);
    const QByteArray lines = kind == TypIPTransmission ? IPTransmissionNames
                             : kind == 6               ? GetSatTransNames()
                             : kind == 8               ? GetSTTransNames()
                                                       : QByteArray();
    // Only kinds TypIPTransmission, 6 and 8 are resolved; for any other kind InstanzNr is left
    // unchanged.
    if ((kind == TypIPTransmission || kind == 6 || kind == 8) && !resolve(lines, name, a.InstanzNr))
        f.error(about + missing(transmission));
    // The format and server checks below apply only to KomArt 0.
    if (a.KomArt != 0)
        return;
    TTreeNode* n = blockNode(TypIPTransmission, name, &IPBlockName<TSystemIPTFunc>);
    if (!n)
        return;
    const auto& t = static_cast<const TSystemIPTFunc&>(*n->Data());
    // The data format must be IPTFormatZAVML; otherwise the servers are not checked.
    if (t.DataFormat != IPTFormatZAVML) {
        f.error(about + transmission + " '" + name + "': " + notCorrect(lang(6723)));
        return;
    }
    const QByteArray servers[4] = {t.ServerName1, t.ServerName2, t.ServerName3, t.ServerName4};
    // Empty server names and names without a server block are skipped, and HTTP or HTTPS servers
    // pass. Any other type is an error on server 1 and a warning on servers 2 to 4.
    for (int i = 0; i < 4; ++i) {
        if (servers[i].isEmpty())
            continue;
        const TSystemIPSFunc* s = IPServerBlockNamed(servers[i]);
        if (!s)
            continue;
        const int32_t type = s->ServerType;
        if (type == IPServerHTTP || type == IPServerHTTPS)
            continue;
        const QByteArray m = about + transmission + " '" + name + "' -> " + lang(6806) + " '" + servers[i] +
                             "': " + notCorrect(serverTypeWord(type));
        if (i == 0)
            f.error(m);
        else
            f.warning(m);
    }
}

void checkIntervalAction(const AlarmAdressRec& a, TFindings& f, const QByteArray& about)
{
    // This warning does not stop the channel checks below.
    if (a.MessIntervallXch == 0 && a.StoreIntervallXch == 0)
        f.warning(about + "Sample and Storage interval are  ---");
    // "0000" is accepted as it stands, without a channel check.
    if (a.Adresse == "0000")
        return;
    if (a.Adresse.isEmpty()) {
        f.warning(about + "No channel is activated");
        return;
    }
    // Adresse is read as 4-character channel numbers; a shorter tail is ignored. Example:
    // "00120034" gives "0012" and "0034". Channels are checked only when the storage interval is
    // above 0, and the check stops at the first channel absent from StoreChannelList.
    for (qsizetype i = 0; i + 4 <= a.Adresse.size(); i += 4) {
        const QByteArray nr = a.Adresse.mid(i, 4);
        if (a.StoreIntervallXch > 0 && !StoreChannelList.contains(nr)) {
            f.warning(about + nr + ":  " + lang(5721) + "/" + lang(5796) + lang(6935) + " (" + lang(6936) +
                      "?)");
            return;
        }
    }
}

void checkExternalDeviceAction(AlarmAdressRec& a, TFindings& f, const QByteArray& about)
{
    // When the external device is not found, the transmission is not checked at all.
    if (!resolve(IPExternDevNames, TrimBytes(a.InstanzName), a.InstanzNr)) {
        f.error(about + missing("External IP Device"));
        return;
    }
    // KomArt receives the 1-based line of InstanzName2 among the transmission names, so for this
    // route it holds a transmission number.
    if (!resolve(IPTransmissionNames, TrimBytes(a.InstanzName2), a.KomArt))
        f.error(about + missing(lang(6808)));
}

class TStationAlarmMngCheck final : public TAlarmMngCheck
{
public:
    // The hook the configuration writer calls through AlarmMngCheck.
    QByteArray CheckAlarmMngConfig() override { return CheckAlarmMngActions(); }
};

} // namespace

QByteArray CheckAlarmMngActions()
{
    TFindings f;
    for (AlarmAdressRec& a : AlarmAdressArray) {
        // Every message of a record starts with "'name' -> ".
        const QByteArray about = "'" + a.Name + "' -> ";
        switch (a.KomWeg) {
        case 1:
            checkDeviceAction(a, f, about);
            break;
        case 2:
            checkTransmissionAction(a, f, about);
            break;
        case 3:
            checkIntervalAction(a, f, about);
            break;
        case 4:
            // Route 4 requires only a non-empty address.
            if (TrimBytes(a.Adresse).isEmpty())
                f.error(about + missing(lang(6001)));
            break;
        case 5:
            checkExternalDeviceAction(a, f, about);
            break;
        // Records with any other route are not checked.
        default:
            break;
        }
    }
    for (const AlarmGroupRec& g : AlarmGroupArray)
        if (g.Adressen.isEmpty())
            f.warning(lang(6903) + " -> '" + g.Name + "': " + lang(6904) + " " + lang(6935));
    return f.result();
}

void RegisterAlarmMngCheck()
{
    // Static, so the installed pointer stays valid for the whole run.
    static TStationAlarmMngCheck check;
    AlarmMngCheck = &check;
}
