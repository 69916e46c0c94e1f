/*
 * Turns a typed terminal line into what the loggers' web interface expects, and builds the command
 * list. TerminalCommandList gives the entries. TerminalDateEntry fills their date placeholders.
 * TerminalPageRequest maps a lowercased "cl/" line to a page request, using the helpers
 * DataOrEventsRequest, UpToSlash and TerminalCommandName. TerminalHttpTimeout picks the wait for
 * that request. TerminalReceiveText and TerminalPictureExtension prepare the answer;
 * TerminalReceiveText carries a pending CR between calls through the caller's crOwed flag.
 */
#include "comm/TerminalCommands.h"

#include <utility>

namespace {

// Fourteen digits, year down to second, in the time's own zone; TerminalDateEntry joins two of
// these with '/' as a start/end pair.
QByteArray Compact(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
}

// The characters of `s` up to its first '/' (all of it without one); `rest`
// gets what follows that '/'.
QByteArray UpToSlash(const QByteArray& s, QByteArray& rest)
{
    const qsizetype slash = s.indexOf('/');
    if (slash < 0) {
        rest.clear();
        return s;
    }
    rest = s.mid(slash + 1);
    return s.left(slash);
}

QByteArray DataOrEventsRequest(const QByteArray& line, bool chunked)
{
    // The line is already lowercased by TerminalPageRequest, so "cl/event/get" is found whatever
    // case was typed.
    const bool events = line.contains("event");
    const QByteArray page = events ? "getevents.html" : "getdata.xml";
    // Skips the command and its following slash: "cl/event/get" has 12 characters and
    // "cl/data/get" 11, so 13 and 12 land on the first argument character.
    const QByteArray args = line.mid(events ? 13 : 12);
    if (args.isEmpty())
        return chunked ? page + "?method=chunk" : page;
    // Arguments are start/end/channels, e.g. "A/B/12345678" gives start A, end B, channels
    // "12345678"; a lone "A" gives an empty end and no channels.
    QByteArray rest;
    const QByteArray start = UpToSlash(args, rest);
    QByteArray channels;
    const QByteArray end = UpToSlash(rest, channels);
    QByteArray request = page + "?start=" + start + "&end=" + end;
    // Channels are kept in whole groups of four characters: "123456" keeps "1234", and fewer than
    // four drops the parameter.
    if (channels.size() >= 4)
        request += "&channels=" + channels.left(channels.size() / 4 * 4);
    if (chunked)
        request += "&method=chunk";
    return request;
}

// The terminal page's name of a command without its "cl/".
QByteArray TerminalCommandName(const QByteArray& rest)
{
    // Exact matches only; "slot/info" and "slot/info/all" both map to "clslot".
    static const std::pair<const char*, const char*> names[] = {
        {"mac/get", "clmacget"},         {"rtc/get", "clrtcget"},       {"slot/info", "clslot"},
        {"slot/info/all", "clslot"},     {"voice/on", "clvoiceon"},     {"voice/off", "clvoiceoff"},
        {"voice/state", "clvoicestate"}, {"option/get", "cloptionget"},
    };
    for (const auto& [command, name] : names)
        if (rest == command)
            return name;
    // Any other command keeps its text behind "cl", slashes included, so "scan" becomes "clscan".
    return "cl" + rest;
}

} // namespace

QByteArrayList TerminalCommandList(bool korvoFamily)
{
    // Six commands are common to both families.
    QByteArrayList list = {"CL/DEVICE", "CL/COMPILE", "CL/SLOT/INFO", "CL/SCAN", "CL/TIME/GET", "CL/ERROR"};
    // With the flag set, fourteen more follow; the "/.-Nh." and "/..." entries are placeholders
    // that TerminalDateEntry fills in.
    if (korvoFamily)
        list += {"CL/IPCONFIG",      "CL/GETIPCOMINFO",    "CL/GETIPCONINFO",    "CL/XMLCONFIG",
                 "CL/EVENT/GET",     "CL/EVENT/GET/.-2h.", "CL/EVENT/GET/.-6h.", "CL/EVENT/GET/.-24h.",
                 "cl/event/get/...", "CL/DATA/GET/.-2h.",  "CL/DATA/GET/.-6h.",  "CL/DATA/GET/.-24h.",
                 "cl/data/get/...",  "GetPicture"};
    return list;
}

QByteArray TerminalDateEntry(const QByteArray& entry, const QDateTime& now, bool& sendNow)
{
    sendNow = true;
    const qsizetype dots = entry.indexOf("/...");
    if (dots >= 0) {
        sendNow = false;
        QByteArray line = entry;
        // For "cl/data/get/..." the slash is at 11, so the three dots at 12 go and the line ends
        // in "cl/data/get/" before the two stamps are added.
        line.remove(dots + 1, 3);
        return line + Compact(QDateTime(now.date(), QTime(0, 0))) + "/" + Compact(now);
    }
    const qsizetype ago = entry.indexOf("/.-");
    if (ago < 0)
        return entry;
    // Takes two characters after "/.-": "24" from "/.-24h." stays as it is, while "6h" from
    // "/.-6h." loses its 'h', giving 6 hours back from now.
    QByteArray hours = entry.mid(ago + 3, 2);
    if (hours.endsWith('h') || hours.endsWith('H'))
        hours.chop(1);
    // Keeps everything up to and including the slash, so "CL/EVENT/GET/.-6h." becomes
    // "CL/EVENT/GET/" plus one stamp six hours before now.
    return entry.left(ago + 1) + Compact(now.addSecs(-3600 * qint64(hours.toInt())));
}

QByteArray TerminalPageRequest(const QByteArray& typed, bool chunked, bool* noPage)
{
    if (noPage)
        *noPage = false;
    const QByteArray line = typed.trimmed().toLower();
    if (!line.startsWith("cl/"))
        return {};
    if (line.startsWith("cl/data/get") || line.startsWith("cl/event/get"))
        return DataOrEventsRequest(line, chunked);
    if (line.startsWith("cl/md")) {
        // Only the two dump commands have a page; anything else would send
        // a request without a command.
        const bool flash = line.startsWith("cl/mdf/");
        if (!flash && !line.startsWith("cl/md/")) {
            if (noPage)
                *noPage = true;
            return {};
        }
        QByteArray rest;
        // "cl/md/100/20" gives start "100" and length "20", producing
        // "terminal.html?command=clmd&start=100&length=20"; anything after the length is dropped.
        const QByteArray start = UpToSlash(line.mid(flash ? 7 : 6), rest);
        QByteArray ignored;
        const QByteArray length = UpToSlash(rest, ignored);
        return QByteArray("terminal.html?command=") + (flash ? "clmdf" : "clmd") + "&start=" + start +
               "&length=" + length;
    }
    static const std::pair<const char*, const char*> fixed[] = {
        {"cl/time/set/", "setdatetime.html?time="}, {"cl/time/get", "getdatetime.html"},
        {"cl/erase/all", "deletedb.html"},          {"cl/xmlconfig", "xmlconfig.xml"},
        {"cl/lastvalues", "lastvalues.xml"},        {"cl/momvalues", "getinstvalues.html"},
    };
    QByteArray request;
    // The loop does not stop at a match, so a later matching prefix would replace an earlier one;
    // the prefixes listed do not overlap.
    for (const auto& [prefix, page] : fixed) {
        if (!line.startsWith(prefix))
            continue;
        request = page;
        // Only the time-setting page takes an argument: up to 14 characters after its prefix, the
        // length of a Compact stamp.
        if (request.endsWith('='))
            request += line.mid(qstrlen(prefix), 14);
    }
    if (!request.isEmpty())
        return request;
    return "terminal.html?command=" + TerminalCommandName(line.mid(3));
}

int TerminalHttpTimeout(const QByteArray& request, bool https)
{
    const QByteArray lower = request.toLower();
    // The match ignores case and looks anywhere in the request, so query parameters do not stop a
    // long page from being recognised.
    for (const char* longPage : {"getevents.html", "getdata.xml", "getinstvalues.html", "xmlconfig.xml"})
        if (lower.contains(longPage))
            return 600;
    return https ? 180 : 120;
}

QByteArray TerminalReceiveText(const QByteArray& bytes, bool& crOwed)
{
    if (bytes.isEmpty()) {
        if (!crOwed)
            return {};
        crOwed = false;
        return "\r\n";
    }
    // A CR held back by the previous call goes in front, so a CR LF split across two reads stays
    // one line break.
    const QByteArray in = crOwed ? '\r' + bytes : bytes;
    crOwed = false;
    QByteArray out;
    out.reserve(in.size() + 16);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '\r') {
            out += in[i];
        } else if (i + 1 == in.size()) {
            crOwed = true; // its LF may still come with the next bytes
        } else {
            out += '\r';
            if (in[i + 1] != '\n')
                out += '\n';
        }
    }
    return out;
}

QByteArray TerminalPictureExtension(const QByteArray& contentType)
{
    const QByteArray type = contentType.trimmed().toLower();
    if (type.startsWith("image/")) {
        // At most five characters are needed, since the longest accepted type has four:
        // "image/jpeg; q=1" gives "jpeg;", which is cut at ';' to "jpeg".
        QByteArray ext = type.mid(6, 5);
        const qsizetype semicolon = ext.indexOf(';');
        if (semicolon >= 0)
            ext.truncate(semicolon);
        ext = ext.trimmed();
        // The file is handed to the desktop, so a logger must not pick a
        // type that the desktop would run.
        for (const char* image : {"jpg", "jpeg", "png", "gif", "bmp"})
            if (ext == image)
                return ext;
    }
    return "jpg";
}
