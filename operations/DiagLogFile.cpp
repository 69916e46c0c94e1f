#include "operations/DiagLogFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const TagNames[dtCount] = {
    "DEVICETYPE", "FIRMWAREVERSION", "OPTIONS",           "LOGGERTIME",    "BATTERYVOLTAGE",  "TEMPERATURE",
    "MACADDRESS", "SERIALNO",        "CLERRORS",          "SLOTS",         "MODEMSTATUS",     "IPCONFIG",
    "LASTEVENTS", "CONNECTIONINFO",  "COMMUNICATIONINFO", "WEBSERVERINFO", "MAINTENANCEINFO", "HTTPINFO",
    "FTPINFO",    "MERGEINFO",       "LASTVALUES",        "COMMSTATS",     "MEMORYDUMP",      "OBJECTDUMP"};

const QByteArray CRLF = "\r\n";

// The length of a section tag at `at` behind its "<" and `marks` tildes: an
// optional "/", a section name and a blank or ">"; 0 when there is none.
qsizetype SectionTagAt(const QByteArray& text, qsizetype at)
{
    if (at < text.size() && text[at] == '/')
        ++at;
    for (const char* name : TagNames) {
        const QByteArrayView n(name);
        if (QByteArrayView(text).sliced(at).startsWith(n) && at + n.size() < text.size() &&
            (text[at + n.size()] == '>' || text[at + n.size()] == ' '))
            return n.size();
    }
    return 0;
}

// Whether tildes (any number) and then a section's tag stand at `at`.
bool TildesThenTagAt(const QByteArray& content, qsizetype at)
{
    while (at < content.size() && content[at] == '~')
        ++at;
    return SectionTagAt(content, at) != 0;
}

// Content is free text (logger answers, dumps) and may hold a section's tag,
// which the reader would take for the section. Such a "<" gets a "~" behind
// it, and one already followed by tildes and a tag gets one more, so the
// reader can take exactly one away. Anything else stays as it is: logs
// written before read as they always did.
QByteArray EscapeSectionTags(const QByteArray& content)
{
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = content.indexOf('<'); i >= 0; i = content.indexOf('<', i + 1)) {
        if (!TildesThenTagAt(content, i + 1))
            continue;
        out += QByteArrayView(content).sliced(from, i + 1 - from);
        out += '~';
        from = i + 1;
    }
    if (from == 0)
        return content;
    out += QByteArrayView(content).sliced(from);
    return out;
}

QByteArray UnescapeSectionTags(const QByteArray& content)
{
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = content.indexOf("<~"); i >= 0; i = content.indexOf("<~", i + 1)) {
        if (!TildesThenTagAt(content, i + 1))
            continue;
        out += QByteArrayView(content).sliced(from, i + 1 - from);
        from = i + 2; // one tilde less
    }
    if (from == 0)
        return content;
    out += QByteArrayView(content).sliced(from);
    return out;
}

QByteArray Section(TDiagTag tag, const QByteArray& content, bool breakAfterStart, bool breakBeforeEnd)
{
    const QByteArray name = DiagTagName(tag);
    return "<" + name + ">" + (breakAfterStart ? CRLF : QByteArray()) + EscapeSectionTags(content) +
           (breakBeforeEnd ? CRLF : QByteArray()) + "</" + name + ">";
}

// The full log's form: the sections from the task logs on have a line break
// after the start tag, all of them but the merge one also before the end tag.
QByteArray FullSection(const TDiagLogSections& sections, TDiagTag tag)
{
    const bool multiLine = tag >= dtConnectionInfo;
    return Section(tag, sections[tag], multiLine, multiLine && tag != dtMergeInfo);
}

} // namespace

QByteArray DiagTagName(TDiagTag tag)
{
    return QByteArray(TagNames[tag]);
}

QByteArray DiagnosisLogText(const TDiagLogSections& sections)
{
    QByteArray text;
    for (int tag = 0; tag < dtCount; ++tag)
        text += FullSection(sections, TDiagTag(tag)) + CRLF;
    return text;
}

QByteArray DiagnosisPageLogText(const TDiagLogSections& sections, TDiagLogPage page)
{
    QByteArrayList entries;
    const auto pageForm = [&](TDiagTag tag) { entries.append(Section(tag, sections[tag], true, false)); };
    switch (page) {
    case TDiagLogPage::General:
        for (int tag = 0; tag < DiagGeneralSections; ++tag)
            entries.append(FullSection(sections, TDiagTag(tag)));
        break;
    case TDiagLogPage::Connection:
        pageForm(dtConnectionInfo);
        break;
    case TDiagLogPage::Communication:
        pageForm(dtCommunicationInfo);
        break;
    case TDiagLogPage::WebServer:
        pageForm(dtWebServerInfo);
        break;
    case TDiagLogPage::Maintenance:
        pageForm(dtMaintenanceInfo);
        break;
    case TDiagLogPage::HTTP:
        pageForm(dtHTTPInfo);
        break;
    case TDiagLogPage::FTP:
        pageForm(dtFTPInfo);
        break;
    case TDiagLogPage::CommStats:
        pageForm(dtCommStats);
        break;
    case TDiagLogPage::Values:
        entries.append(FullSection(sections, dtLastValues));
        break;
    case TDiagLogPage::Merge:
        entries.append(FullSection(sections, dtMergeInfo));
        break;
    case TDiagLogPage::Memory:
        pageForm(dtMemoryDump);
        pageForm(dtObjectDump);
        break;
    case TDiagLogPage::Events:
        break;
    }
    QByteArray text;
    for (const QByteArray& entry : entries)
        text += entry + CRLF;
    return text;
}

QByteArray GetTagContent(const QByteArray& name, const QByteArray& text)
{
    const qsizetype withBlank = text.indexOf("<" + name + " ");
    const qsizetype withClose = text.indexOf("<" + name + ">");
    qsizetype start = withBlank;
    if (start < 0 || (withClose >= 0 && withClose < start))
        start = withClose;
    if (start < 0)
        return {};
    const qsizetype close = text.indexOf('>', start + 1 + name.size());
    if (close < 0)
        return {};
    if (text[close - 1] == '/')
        return {};
    const qsizetype end = text.indexOf("</" + name + ">");
    if (end < 0 || end < close + 1)
        return {};
    return text.mid(close + 1, end - close - 1);
}

TDiagLogSections ReadDiagnosisLog(const QByteArray& text)
{
    TDiagLogSections sections;
    for (int tag = 0; tag < dtCount; ++tag) {
        QByteArray content = GetTagContent(DiagTagName(TDiagTag(tag)), text);
        if (tag >= dtConnectionInfo) {
            if (content.startsWith(CRLF))
                content.remove(0, 2);
            if (content.endsWith(CRLF))
                content.chop(2);
        }
        sections[tag] = UnescapeSectionTags(content);
    }
    return sections;
}

QByteArray DiagListText(const QByteArrayList& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + CRLF;
    return text;
}

QByteArray DiagMemoText(const QByteArrayList& lines)
{
    return lines.join(CRLF);
}

bool WriteDiagnosisFile(const QString& path, const QByteArray& bytes, QString& error,
                        QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened && permissions)
        file.setPermissions(permissions);
    if (!opened || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool CreateOwnerOnlyFile(const QString& path, QString& error)
{
    const QByteArray name = QFile::encodeName(path);
    // No link is followed: the file is ours or nothing.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // An existing file keeps its mode through open; the umask could narrow ours.
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok)
        error = QString::fromLocal8Bit(std::strerror(errno));
    if (::close(fd) != 0 && ok) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return ok;
}

// ---- merge ----

TMergeState MergeStart(const QList<QByteArrayList>& sources)
{
    TMergeState state;
    for (const QByteArrayList& lines : sources) {
        TMergeSource source;
        source.Lines = lines;
        source.Exhausted = lines.isEmpty();
        if (!source.Exhausted) {
            source.Line = lines.first();
            source.Stamp = source.Line.left(19);
        }
        state.Sources.append(source);
    }
    return state;
}

bool MergeAllDone(const TMergeState& state)
{
    for (const TMergeSource& source : state.Sources)
        if (!source.Exhausted)
            return false;
    return true;
}

int MergePickNext(const TMergeState& state)
{
    int lowest = -1;
    for (int i = 0; i < state.Sources.size(); ++i) {
        const TMergeSource& source = state.Sources[i];
        if (!source.Exhausted && (lowest < 0 || source.Stamp < state.Sources[lowest].Stamp))
            lowest = i;
    }
    // Equal stamps keep taking from the source chosen last, so the lines of
    // one source stay together.
    if (lowest >= 0 && state.Last >= 0 && state.Last < state.Sources.size()) {
        const TMergeSource& last = state.Sources[state.Last];
        if (!last.Exhausted && last.Stamp == state.Sources[lowest].Stamp)
            return state.Last;
    }
    return lowest;
}

void MergeAdvance(TMergeState& state, int chosen)
{
    TMergeSource& source = state.Sources[chosen];
    state.Last = chosen;
    if (source.Position >= source.Lines.size() - 1) {
        source.Exhausted = true;
        return;
    }
    ++source.Position;
    source.Line = source.Lines[source.Position];
    source.Stamp = source.Line.left(19);
}

QByteArrayList MergeTaskLogs(const QList<QByteArrayList>& sources)
{
    TMergeState state = MergeStart(sources);
    QByteArrayList merged;
    while (!MergeAllDone(state)) {
        const int chosen = MergePickNext(state);
        merged.append(state.Sources[chosen].Line);
        MergeAdvance(state, chosen);
    }
    return merged;
}
