/*
 * Holds the command table of the full diagnosis report and turns styled report lines into RTF or
 * 8-bit text. ReportLines expands one appended line into the lines the report stores, adding
 * indentation and a blank line before chapters. ReportFont gives each style its font. ReportRtf
 * writes a three-family font table and then one paragraph per line in that font, while ReportText
 * writes the same lines as CR LF text.
 */
#include "operations/DiagReport.h"

#include "common/Win1252.h"

// "CHAPTER" rows are headings; other rows pair a serial command with an IP request, and the "LH"
// row has none on IP. The 32 in the type equals the row count; with fewer rows, the remaining
// entries would be value-initialised with null pointers.
const std::array<TLegacyRow, 32> LegacyDiagnosisTable = {{
    {"CHAPTER", "Hardware/Firmware/Config", false},
    {"DEVICE", "cldevice", false},
    {"COMPILE", "clcompile", false},
    {"TIME/GET", "getdatetime.html", false},
    {"RTC/GET", "clrtcget", false},
    {"SLOT", "clslot", false},
    {"SCAN", "clscan", false},
    {"FACTORY", "clfactory", false},
    {"MAC/GET", "clmacget", false},
    {"ERROR", "clerror", false},
    {"CHAPTER", "Communication", false},
    {"GETCSQ", "clgetcsq", true},
    {"GETLT", "clgetlt", true},
    {"IPCONFIG", "clipconfig", true},
    {"GETIPCONINFO", "clgetipconinfo", true},
    {"GETIPCOMINFO", "clgetipcominfo", true},
    {"GETHTTPINFO", "clgethttpinfo", true},
    {"GETFTPINFO", "clgetftpinfo", true},
    {"GETSMTPINFO", "clgetsmtpinfo", true},
    {"GETWEBSERVINFO", "clgetwebservinfo", true},
    {"GETMAINTENANCEINFO", "clgetmaintenanceinfo", true},
    {"GETSATINFO", "clgetsatinfo", true},
    {"GETSPSINFO", "clgetspsinfo", true},
    {"COMMSTATS", "clcommstats", true},
    {"CHAPTER", "Operating System", false},
    {"MEMDUMP", "clmemdump", true},
    {"OBJDUMP", "clobjdump", true},
    {"CHAPTER", "Data", false},
    {"LH", "", true},
    {"LASTVALUES", "lastvalues.xml", true},
    {"CHAPTER", "Events", false},
    {"EVENT/GET/.24h.", "getevents.html.24h.", true},
}};

QByteArray GetXMLAttribute(const QByteArray& name, const QByteArray& text)
{
    const QByteArray key = name + "=\"";
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf('"', start);
    // Unlike a missing name, a missing closing quote returns the rest of the text.
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

TReportFont ReportFont(TReportStyle style)
{
    switch (style) {
    case TReportStyle::Title:
        return {"Arial", 16, true, true};
    case TReportStyle::Chapter:
        return {"Courier New", 14, true, false};
    case TReportStyle::Command:
        return {"MS Sans Serif", 10, true, true};
    case TReportStyle::Station:
        return {"Arial", 14, true, true};
    case TReportStyle::Answer:
        break;
    }
    // Answer and any unlisted style share this default.
    return {"MS Sans Serif", 10, false, false};
}

QList<TReportLine> ReportLines(const QString& text, TReportStyle style)
{
    switch (style) {
    case TReportStyle::Title:
        return {{QString(18, u' ') + text, style}};
    case TReportStyle::Chapter:
        // A chapter becomes two lines: an empty Answer line, then the heading indented by twelve
        // blanks.
        return {{QString(), TReportStyle::Answer}, {QString(12, u' ') + text, style}};
    case TReportStyle::Command:
        return {{QStringLiteral("   ") + text, style}};
    case TReportStyle::Station:
    case TReportStyle::Answer:
        break;
    }
    return {{text, style}};
}

namespace {

// Their order sets the \fN numbers in ReportRtf; each family ReportFont returns must be one of
// these.
const char* const RtfFonts[] = {"MS Sans Serif", "Arial", "Courier New"};

int FontIndex(const char* family)
{
    for (int i = 0; i < 3; ++i)
        if (qstrcmp(RtfFonts[i], family) == 0)
            return i;
    // An unknown family falls back to font 0.
    return 0;
}

// Characters of the code page as \'hh, the rest as \uN with '?' for readers
// without Unicode.
QByteArray RtfEscaped(const QString& text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        // Backslash and braces are RTF syntax, so each gets a backslash in front.
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            // the line end is written as \par or \line
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else {
            const char b = ToAnsiChar(ch);
            if (b != '?' && FromAnsiChar(b) == ch)
                out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(qint16(u)) + "?";
        }
    }
    return out;
}

} // namespace

QByteArray ReportRtf(const QList<TReportLine>& lines)
{
    // The header declares code page 1252 to match the \'hh bytes of RtfEscaped.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < 3; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil " + RtfFonts[i] + ";}";
    rtf += "}\r\n";
    for (const TReportLine& line : lines) {
        const TReportFont font = ReportFont(line.Style);
        // \pard\plain resets the previous paragraph's formatting. \fs counts half-points, so 10 pt
        // becomes \fs20.
        rtf += "\\pard\\plain\\f" + QByteArray::number(FontIndex(font.Family)) + "\\fs" +
               QByteArray::number(font.PointSize * 2) + (font.Bold ? "\\b" : "") +
               (font.Italic ? "\\i" : "") + " " + RtfEscaped(line.Text) + "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}

QByteArray ReportText(const QList<TReportLine>& lines)
{
    QByteArray text;
    for (const TReportLine& line : lines) {
        QString t = line.Text;
        // CR LF is reduced to LF first, so every line end comes out as exactly one CR LF rather
        // than CR CR LF.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text += ToAnsi(t).replace('\n', "\r\n") + "\r\n";
    }
    return text;
}
