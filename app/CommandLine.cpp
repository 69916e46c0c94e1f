/*
 * Turns the program's positional arguments into a TCommandLineArgs record, then maps that record's
 * port and link kind onto the connection controls. ParseCommandLine reads up to four arguments in
 * order (station or keyword, phone number or IP address, port, link kind) and treats "-" as
 * absent. ApplyCommandLineConnection takes the parsed record afterwards and changes only the
 * indices that the arguments name.
 */
#include "app/CommandLine.h"

#include "common/StrUtils.h"

TCommandLineArgs ParseCommandLine(const QStringList& args)
{
    TCommandLineArgs r;
    if (args.size() > 0) {
        const QString a = args[0].trimmed();
        const QString upper = a.toUpper();
        if (upper == QLatin1String("GUIRECON")) {
            // accepted, nothing to do
        } else if (upper == QLatin1String("SERVICEMODE")) {
            r.ServiceModeArg = true;
        } else if (upper.startsWith(QLatin1String("FILE:"))) {
            // File names are case-sensitive here: the path keeps its case.
            r.ImportFileName = a.mid(5).trimmed();
        } else if (a != QLatin1String("-")) {
            // Any other first argument is a station address and goes through SanitizeStationID
            // with a limit of 10.
            r.StationIDArg = QString::fromLatin1(SanitizeStationID(a.toLatin1(), 10));
        }
    }
    if (args.size() > 1) {
        QByteArray phone = args[1].trimmed().toLocal8Bit();
        // Blanks are removed, so "12 34" is stored as "1234".
        phone.replace(" ", "");
        if (phone != "-")
            r.PhoneNrArg = phone;
    }
    if (args.size() > 2) {
        const QString p = args[2].trimmed();
        if (p == QLatin1String("CAPI"))
            r.PortArg = -1;
        else if (p == QLatin1String("USB"))
            r.PortArg = -2;
        else if (p == QLatin1String("IP"))
            r.PortArg = -3;
        else if (p == QLatin1String("IPSecure"))
            r.PortArg = -4;
        else {
            // "COM7", "COM12": the number in characters 4 and 5. Only digits
            // count, so no text can pose as one of the negative port codes.
            const QString digits = p.mid(3, 2);
            bool ok = !digits.isEmpty();
            for (const QChar c : digits)
                ok = ok && c >= u'0' && c <= u'9';
            // "COM7" gives the digits "7" and so 7, and "COM12" gives 12. "COMX" or a bare "COM"
            // fails the digit check and gives 0, meaning no port.
            r.PortArg = ok ? digits.toInt() : 0;
        }
    }
    if (args.size() > 3) {
        const QByteArray kind = args[3].trimmed().toUpper().toLatin1();
        if (kind != "-")
            r.LinkKindArg = kind;
    }
    return r;
}

void ApplyCommandLineConnection(const TCommandLineArgs& args, bool korvo, TConnectionControls& c)
{
    const int port = args.PortArg;
    // Ports 1..99 are COM ports and the box is zero-based, so COM7 selects index 6.
    if (port >= 1 && port <= 99) {
        c.ComNrIndex = port - 1;
        if (!args.PhoneNrArg.isEmpty()) {
            // A phone number on a COM port means dialling through the modem.
            c.KomTypIndex = korvo ? 1 : 5;
        } else if (c.KomTypIndex >= 5 || (korvo && c.KomTypIndex >= 1)) {
            // Without a phone number, a remembered type at or past the family's modem entry (5, or
            // 1 for korvo) falls back to index 0.
            c.KomTypIndex = 0;
        }
    } else if (port == -1) {
        c.KomTypIndex = korvo ? 2 : 6;
    } else if (port == -2) {
        c.KomTypIndex = 4;
    } else if (port == -3 || port == -4) {
        c.KomTypIndex = port == -3 ? 3 : 5;
        // For IP links the second argument is taken as the IP address rather than a phone number.
        if (!args.PhoneNrArg.isEmpty())
            c.IPAddressText = QString::fromLocal8Bit(args.PhoneNrArg);
    }
    // -1 marks that no link kind was given. A recognised kind below overrides whatever type the
    // port chose above.
    c.ComTypIndexOld = -1;
    int kind = -1;
    const QByteArray& k = args.LinkKindArg;
    if (k == "RS232")
        kind = 0;
    else if (k == "ZELLINK")
        kind = korvo ? 0 : 1;
    else if (k == "IRDA-PLON")
        kind = korvo ? 0 : 2;
    else if (k == "TREVIT")
        kind = korvo ? 0 : 3;
    else if (k == "MODEM")
        kind = korvo ? 1 : 5;
    if (kind >= 0) {
        c.ComTypIndexOld = kind;
        c.KomTypIndex = kind;
    }
}
