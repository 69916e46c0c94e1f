/*
 * Takes apart the text answers of the logger's diagnosis commands: slash-separated device answers,
 * quoted status attributes, compact and dashed time stamps, simple XML elements and task-log
 * lines. The helpers in the anonymous namespace do the byte scanning that the public parsers
 * share. TakeXMLElement cuts each element it reads out of the text, so EventLines drains a copy of
 * an answer by calling it until nothing is left. Task-log text is split by AnswerLines, brought to
 * stored form with sorted task numbers by ParseInfoLines, and filtered per task by FillInfoLists.
 * HTTPErrorHint turns an error line into a hint through HTTPErrorCodeText.
 */
#include "operations/DiagParsers.h"

#include "common/AnsiStrings.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <algorithm>

namespace {

QByteArray Trimmed(const QByteArray& s)
{
    return s.trimmed();
}

// A part of a time text: empty counts 0, anything but digits makes it unreadable.
bool TimePart(const QByteArray& part, int& value)
{
    // Set first, so an empty part yields 0 and a rejected part also leaves 0.
    value = 0;
    if (part.isEmpty())
        return true;
    for (char c : part)
        if (c < '0' || c > '9')
            return false;
    // Only plain digits reach here; callers pass at most four bytes, so "0042" gives 42 and no
    // overflow is possible.
    value = part.toInt();
    return true;
}

// The run of blanks and digits at the start of s, trimmed.
QByteArray DigitRun(const QByteArray& s)
{
    qsizetype n = 0;
    // Blanks inside the run are kept: "  12 34x" stops at 'x' and gives "12 34" after trimming.
    while (n < s.size() && (s[n] == ' ' || (s[n] >= '0' && s[n] <= '9')))
        ++n;
    return s.left(n).trimmed();
}

// The value of name="..." in s, when it has one.
std::optional<QByteArray> QuotedValue(const QByteArray& s, const QByteArray& nameWithQuote)
{
    // nameWithQuote includes the opening quote, and only the first match is used; a missing
    // closing quote gives nullopt, while name="" gives an empty but present value.
    const qsizetype at = s.indexOf(nameWithQuote);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + nameWithQuote.size();
    const qsizetype to = s.indexOf('"', from);
    if (to < 0)
        return std::nullopt;
    return s.mid(from, to - from);
}

} // namespace

// Field 0 is never used. With three fields, field 2 is the firmware; with four or more, field 2 is
// skipped and field 3 is the firmware. Fewer than three fields leaves everything unset.
TDeviceFields ParseDeviceAnswer(const QByteArray& answer)
{
    TDeviceFields f;
    const QByteArrayList fields = answer.trimmed().split('/');
    if (fields.size() < 3)
        return f;
    f.DeviceType = Trimmed(fields[1]);
    if (fields.size() == 3) {
        f.Firmware = Trimmed(fields[2]);
        return f;
    }
    f.Firmware = Trimmed(fields[3]);
    if (fields.size() > 4) {
        // Options may contain '/', so the fields from the fifth on are joined back. Without a ':',
        // indexOf gives -1 and the whole rest is kept. The text is cut to 80 bytes before it is
        // trimmed.
        const QByteArray rest = fields.mid(4).join('/');
        f.Options = Trimmed(rest.mid(rest.indexOf(':') + 1).left(80));
    }
    return f;
}

TStatusAttributes ParseStatusAttributes(const QByteArray& answer)
{
    TStatusAttributes a;
    // The leading blank keeps names such as datetime=" from matching. The 7 skips ` time="`, and a
    // fixed 19 bytes are taken, the length of a YYYY-MM-DDTHH:NN:SS stamp, without looking for the
    // closing quote.
    const qsizetype time = answer.indexOf(" time=\"");
    if (time >= 0)
        a.Time = answer.mid(time + 7, 19);
    // A missing attribute stays nullopt; an attribute present but empty becomes an empty value.
    a.DeviceType = QuotedValue(answer, "deviceType=\"");
    a.Firmware = QuotedValue(answer, "firmware=\"");
    a.BatteryVoltage = QuotedValue(answer, "batteryVoltage=\"");
    a.Temperature = QuotedValue(answer, "temperature=\"");
    return a;
}

QDateTime ParseLoggerTimeStamp(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    int y, m, d;
    // Date digits sit at 0–3, 4–5 and 6–7; a blank or a sign in any of them rejects the whole
    // stamp.
    if (t.size() < 8 || !TimePart(t.left(4), y) || !TimePart(t.mid(4, 2), m) || !TimePart(t.mid(6, 2), d))
        return {};
    const QDate date(y, m, d);
    if (!date.isValid())
        return {};
    // A bare date counts as midnight.
    if (t.size() <= 8)
        return QDateTime(date, QTime(0, 0));
    int h, n, s, z;
    // Hours sit at 8–9, minutes at 10–11, seconds at 12–13 and milliseconds at 14–16. Parts past
    // the end are empty and count 0, so a date followed by "14" alone reads as 14:00:00.000.
    if (!TimePart(t.mid(8, 2), h) || !TimePart(t.mid(10, 2), n) || !TimePart(t.mid(12, 2), s) ||
        !TimePart(t.mid(14, 3), z))
        return {};
    // An hour, minute or second out of range is no time, as a bad date is.
    const QTime time(h, n, s, z);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

QByteArray FormatLoggerTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
}

QDateTime ParseLogTime(const QByteArray& text)
{
    int y, m, d, h, n, s, z;
    // Only the digit positions are read; the separators at 4, 7, 10, 13, 16 and 19 are never
    // checked. A text ending after the day gives midnight.
    if (!TimePart(text.mid(0, 4), y) || !TimePart(text.mid(5, 2), m) || !TimePart(text.mid(8, 2), d) ||
        !TimePart(text.mid(11, 2), h) || !TimePart(text.mid(14, 2), n) || !TimePart(text.mid(17, 2), s) ||
        !TimePart(text.mid(20, 3), z))
        return {};
    const QDate date(y, m, d);
    const QTime time(h, n, s, z);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

TXMLAttributes ParseXMLAttributes(const QByteArray& text)
{
    TXMLAttributes list;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype eq = text.indexOf('=', pos);
        if (eq < 0)
            break;
        // The name is everything from the end of the previous value up to '=', trimmed.
        const QByteArray name = text.mid(pos, eq - pos).trimmed();
        QByteArray value;
        int quotes = 0;
        qsizetype i = eq + 1;
        // Both quote kinds count and are dropped, and the value ends at the second quote. For
        // a="1" b='x' this gives ("a","1") then ("b","x"). An unquoted value runs on into the next
        // attribute until two quotes have been seen.
        for (; i < text.size() && quotes < 2; ++i) {
            if (text[i] == '"' || text[i] == '\'')
                ++quotes;
            else
                value += text[i];
        }
        list.append({name, value});
        pos = i;
    }
    return list;
}

bool TakeXMLElement(const QByteArray& name, QByteArray& text, TXMLAttributes& attributes, QByteArray& content)
{
    attributes.clear();
    content.clear();
    const qsizetype withBlank = text.indexOf("<" + name + " ");
    const qsizetype bare = text.indexOf("<" + name + ">");
    qsizetype start = withBlank;
    // The earlier of "<name " and "<name>" wins, so a longer element such as "<Events>" is not
    // taken for "<Event".
    if (start < 0 || (bare >= 0 && bare < start))
        start = bare;
    if (start < 0)
        return false;
    const qsizetype nameEnd = start + 1 + name.size();
    const qsizetype tagEnd = text.indexOf('>', nameEnd);
    if (tagEnd < 0)
        return false;
    attributes = ParseXMLAttributes(text.mid(nameEnd, tagEnd - nameEnd));
    // A self-closing element is removed with empty content. tagEnd is at least nameEnd, so tagEnd
    // - 1 stays inside the text.
    if (text[tagEnd - 1] == '/') {
        text.remove(start, tagEnd + 1 - start);
        return true;
    }
    const QByteArray endTag = "</" + name + ">";
    const qsizetype end = text.indexOf(endTag, start);
    // Without an end tag the text is left unchanged and true is returned with empty content, so a
    // loop on this call must stop on empty content, as EventLines does.
    if (end < 0) {
        attributes.clear();
        return true;
    }
    content = text.mid(tagEnd + 1, end - tagEnd - 1);
    // Removing the element makes the next call find the following one.
    text.remove(start, end + endTag.size() - start);
    return true;
}

QByteArray XMLAttribute(const TXMLAttributes& attributes, const QByteArray& name)
{
    // The first match wins; a missing attribute and an empty one both give empty bytes.
    for (const auto& a : attributes)
        if (a.first == name)
            return a.second;
    return {};
}

QByteArrayList EventLines(QByteArray answer)
{
    QByteArrayList lines;
    TXMLAttributes attributes;
    QByteArray content;
    // The answer is a by-value copy because each call consumes it. The loop ends at the first
    // element with no content, even if more follow. <Event t="T" type="E">text</Event> gives "T E
    // text".
    while (TakeXMLElement("Event", answer, attributes, content) && !content.isEmpty())
        lines.append(XMLAttribute(attributes, "t") + ' ' + XMLAttribute(attributes, "type") + ' ' + content);
    return lines;
}

std::optional<QByteArray> FactorySerialNumber(const QByteArray& answer)
{
    // "SNR:" takes precedence over "SER:". "SNR: 12345;" yields "12345"; a label followed by no
    // digits yields empty bytes rather than nullopt.
    qsizetype at = answer.indexOf("SNR:");
    if (at < 0)
        at = answer.indexOf("SER:");
    if (at >= 0)
        return DigitRun(answer.mid(at + 4));
    if (answer.contains("N/A"))
        return QByteArray("N/A");
    return std::nullopt;
}

QByteArray LogTimeToText(const QByteArray& year, const QByteArray& stamp)
{
    // Stamp bytes are MMDDhhnnss: "0102030405" gives year + "-01-02 03:04:05", 19 bytes for a
    // four-digit year.
    return year + '-' + stamp.mid(0, 2) + '-' + stamp.mid(2, 2) + ' ' + stamp.mid(4, 2) + ':' +
           stamp.mid(6, 2) + ':' + stamp.mid(8, 2);
}

bool CompareTaskNumbers(const QByteArray& a, const QByteArray& b)
{
    bool aNumber = false, bNumber = false;
    const qlonglong na = a.toLongLong(&aNumber);
    const qlonglong nb = b.toLongLong(&bNumber);
    // Numbers compare by value, so "9" comes before "10". Equal values such as "10" and "010" fall
    // through to text order.
    if (aNumber && bNumber && na != nb)
        return na < nb;
    // A number comes before a non-number.
    if (aNumber != bNumber)
        return aNumber;
    return a < b;
}

QByteArrayList AnswerLines(const QByteArray& text)
{
    // CR LF, LF and a lone CR each end a line.
    QByteArrayList lines;
    QByteArray line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(line);
            line.clear();
            // CR LF counts as one line end, so "a\r\n\nb" gives "a", "", "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A trailing line end adds no empty last line.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

TInfoLines ParseInfoLines(const QByteArray& text, bool stored, const QByteArray& year)
{
    TInfoLines r;
    // The tasks met so far, so that each line costs the same however many there are.
    QSet<QByteArray> seen;
    for (const QByteArray& line : AnswerLines(text)) {
        if (line.size() < 15)
            continue;
        // In stored form the 19-byte "yyyy-MM-dd hh:nn:ss" prefix comes first; in logger form it
        // is the 10-byte MMDDhhnnss stamp. The rest must read ":x(task)…" and is capped at 100
        // bytes.
        const QByteArray rest = line.mid(stored ? 19 : 10, 100);
        if (rest.size() < 3 || rest[0] != ':' || rest[2] != '(')
            continue;
        const qsizetype close = rest.indexOf(')', 3);
        if (close < 0)
            continue;
        const QByteArray task = rest.mid(3, close - 3);
        // A line with "()" is kept but adds no task number.
        if (!task.isEmpty() && !seen.contains(task)) {
            seen.insert(task);
            r.TaskNumbers.append(task);
        }
        // A logger line is rebuilt with a 19-byte prefix, so the rest sits at the stored offset
        // and the line parses again with stored set. Stored lines are kept whole, while logger
        // lines keep only 100 bytes of their rest.
        r.Lines.append(stored ? line : LogTimeToText(year, line.left(10)) + rest);
    }
    // A stable sort keeps equal-valued numbers such as "10" and "010" in a fixed order.
    std::stable_sort(r.TaskNumbers.begin(), r.TaskNumbers.end(), CompareTaskNumbers);
    return r;
}

void FillInfoLists(const TAnsiStringList& info, const QByteArray& filterTaskNr, QByteArrayList& full,
                   QByteArrayList& errors)
{
    full.clear();
    errors.clear();
    // The parentheses stop filter "1" from matching "(12)".
    const QByteArray filter = '(' + filterTaskNr + ')';
    for (int i = 0; i < info.Count(); ++i) {
        const QByteArray line = info.Strings(i);
        if (!filterTaskNr.isEmpty() && !line.contains(filter))
            continue;
        full.append(line);
        const QByteArray upper = line.toUpper();
        // The match ignores case, so "Failed" and "error" both count. The error list may stay
        // empty.
        if (upper.contains("FAIL") || upper.contains("ERROR"))
            errors.append(line);
    }
    if (full.isEmpty())
        full.append("---");
}

QString HTTPErrorCodeText(int code)
{
    static const struct
    {
        int Code;
        const char* Text;
    } table[] = {
        {1, "Unknown error"},
        {2, "An Invalid handle or possible bad pointer was passed to a function"},
        {3, "Buffer too small or a failure while in memory allocation"},
        {4, "An attempt to use an invalid socket handle was made"},
        {5, "Cannot send socket parameters"},
        {6, "Error while resolving host name"},
        {7, "Error while connecting to the remote server"},
        {8, "Socket time out error"},
        {9, "Error while receiving data"},
        {10, "Error while sending data"},
        {11, "Error while receiving the remote HTTP headers"},
        {12, "Could not find element within header"},
        {13, "The headers search clue was too large for the internal API buffer"},
        {14, "No content length was specified for the outgoing data. the caller should specify chunking mode "
             "in the session creation"},
        {15, "The HTTP chunk token that was received from the server was too big and possibly wrong"},
        {16, "Could not authenticate with the remote host"},
        {17, "Could not authenticate with the remote proxy"},
        {18, "Bad or not supported HTTP verb was passed to a function"},
        {19, "A function received a parameter that was too large"},
        {20, "The session state prevents the current function from proceeding"},
        {21, "Could not parse the chunk length while in chunked transfer"},
        {22, "Could not parse curtail elements from the URL (such as the host name, HTTP prefix act)"},
        {23, "Could not detect key elements in the received headers"},
        {24, "Error while attempting to resize a buffer"},
        {25, "Authentication schema is not supported"},
        {26, "The selected authentication schema does not match the server response"},
        {27, "An element was missing while parsing the digest authentication challenge"},
        {28, "Digest algorithem could be MD5 or MD5-sess other types are not supported"},
        {29, "Binding error"},
        {30, "TLS negotiation error"},
        {64, "Feature is not (yet) implemented"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not found"},
        {500, "Internal Server Error"},
        {502, "Bad Gateways"},
        {503, "Service not available"},
        {1000, "HTTP end of stream message"},
    };
    // A linear search; a code not in the table gives an empty text.
    for (const auto& row : table)
        if (row.Code == code)
            return QString::fromLatin1(row.Text);
    return {};
}

std::optional<QString> HTTPErrorHint(const QByteArray& line)
{
    const QByteArray upper = line.toUpper();
    // The search runs on the uppercase copy, so "Code:" also matches.
    const qsizetype code = upper.indexOf("CODE:");
    // Lines that are not error lines keep the current hint.
    if (!(upper.contains("FAIL") || upper.contains("ERROR")) || code < 0)
        return std::nullopt;
    // "Send failed, code: 404" gives 404 and the hint "404: Not found". No digits give 0, which is
    // not in the table.
    const int number = DigitRun(upper.mid(code + 5)).toInt();
    const QString text = HTTPErrorCodeText(number);
    // An unknown code clears the hint.
    if (text.isEmpty())
        return QString();
    return QString::number(number) + QStringLiteral(": ") + text;
}

QByteArrayList CommStatsSummary(const QByteArrayList& lines)
{
    static const struct
    {
        const char* Tag;
        const char* Label;
    } values[] = {{"<Overall>", " Overall: "},
                  {"<Good>", " Good: "},
                  {"<Fail>", " Fail: "},
                  {"<Rejected>", " Rejected: "},
                  {"<LastTransmission>", " Last Transmission: "}};
    QByteArrayList summary;
    for (const QByteArray& line : lines) {
        if (line.contains("<CommModule ")) {
            // A CommModule line without a name adds nothing.
            if (const auto name = QuotedValue(line, "name=\""))
                summary.append(*name);
            continue;
        }
        for (const auto& v : values) {
            if (!line.contains(v.Tag))
                continue;
            // The value is the text between the first '>' and the next '<', so "<Good>12</Good>"
            // gives " Good: 12". Without a closing '<', the rest of the line is kept. Lines with
            // no known tag are dropped.
            const qsizetype gt = line.indexOf('>');
            const qsizetype lt = line.indexOf('<', gt + 1);
            summary.append(v.Label + line.mid(gt + 1, lt < 0 ? -1 : lt - gt - 1));
            break;
        }
    }
    return summary;
}
