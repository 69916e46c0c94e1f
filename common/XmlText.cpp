#include "common/XmlText.h"

#include "common/StrUtils.h"

namespace {

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

} // namespace

qsizetype XMLFindStartTag(const QByteArray& name, const QByteArray& text, qsizetype from)
{
    // One pass: each "<name" is taken when a blank or '>' follows, which
    // gives the earlier of "<name " and "<name>" without searching the
    // whole text for a form that may not occur at all.
    const QByteArray open = '<' + name;
    for (qsizetype at = text.indexOf(open, from); at >= 0; at = text.indexOf(open, at + 1)) {
        const qsizetype next = at + open.size();
        if (next < text.size() && (text[next] == ' ' || text[next] == '>'))
            return at;
    }
    return -1;
}

namespace {

struct FoundElement
{
    bool found = false;
    qsizetype start = 0;    // index of '<'
    qsizetype startEnd = 0; // index of the start tag's '>' (or the last character)
    bool selfClosing = false;
    qsizetype endTag = -1; // index of the end tag, -1 when missing
};

// The text is taken from `from` on: nothing before it is looked at.
FoundElement findElement(const QByteArray& name, const QByteArray& text, qsizetype from, QByteArray& content,
                         TAnsiStringList* attrList)
{
    FoundElement el;
    if (attrList)
        attrList->Clear();
    content.clear();
    el.start = XMLFindStartTag(name, text, from);
    if (el.start < 0)
        return el;
    el.found = true;
    el.startEnd = text.indexOf('>', el.start + 1 + name.size());
    if (el.startEnd < 0)
        el.startEnd = text.size() - 1;
    el.selfClosing = text[el.startEnd - 1] == '/';
    if (attrList && (el.selfClosing || el.startEnd != text.size() - 1)) {
        const qsizetype attrStart = el.start + name.size() + 2;
        if (el.startEnd > attrStart)
            XMLParseAttributes(text.mid(attrStart, el.startEnd - attrStart), *attrList);
    }
    if (!el.selfClosing) {
        el.endTag = text.indexOf("</" + name + '>', from);
        if (el.endTag > el.startEnd)
            content = text.mid(el.startEnd + 1, el.endTag - el.startEnd - 1);
    }
    return el;
}

} // namespace

void XMLGetTag(const QByteArray& name, const QByteArray& text, bool upperCaseName, QByteArray& content,
               TAnsiStringList* attrList)
{
    findElement(upperCaseName ? AnsiUpperCase(name) : name, text, 0, content, attrList);
}

void XMLExtractTag(const QByteArray& name, QByteArray& text, bool upperCaseName, QByteArray& content,
                   TAnsiStringList* attrList)
{
    qsizetype from = 0;
    XMLExtractTagFrom(upperCaseName ? AnsiUpperCase(name) : name, text, from, content, attrList);
    // An element right at the front was passed, not cut.
    text.remove(0, from);
}

void XMLExtractTagFrom(const QByteArray& name, QByteArray& text, qsizetype& from, QByteArray& content,
                       TAnsiStringList* attrList)
{
    const FoundElement el = findElement(name, text, from, content, attrList);
    if (!el.found)
        return;
    qsizetype end = -1; // one past the element
    if (el.selfClosing)
        end = el.startEnd + 1;
    else if (el.endTag >= 0)
        end = el.endTag + name.size() + 3;
    if (end > el.start) {
        if (el.start == from)
            from = end;
        else
            text.remove(el.start, end - el.start);
        return;
    }
    // No end tag after the start tag (a cut-off answer): nothing is cut, so
    // nothing is reported either. Loops that step through elements until no
    // content or no attributes come back then end instead of meeting the
    // same start tag again and again.
    content.clear();
    if (attrList)
        attrList->Clear();
}

void XMLGetAttribute(const QByteArray& tag, const QByteArray& attr, const QByteArray& text, QByteArray& value,
                     bool upperCaseNames)
{
    value.clear();
    const QByteArray t = upperCaseNames ? AnsiUpperCase(tag) : tag;
    const QByteArray a = upperCaseNames ? AnsiUpperCase(attr) : attr;
    const qsizetype start = XMLFindStartTag(t, text, 0);
    if (start < 0)
        return;
    const qsizetype attrStart = start + t.size() + 1;
    // A start tag without its '>' is cut off: its attributes are not taken.
    const qsizetype gt = text.indexOf('>', attrStart);
    if (gt < 0)
        return;
    const QByteArray attrText = text.mid(attrStart, gt - attrStart);
    const qsizetype p = attrText.indexOf(a);
    if (p < 0)
        return;
    int quotes = 0;
    for (qsizetype i = p + a.size() + 1; i < attrText.size(); ++i) {
        const char c = attrText[i];
        if (isQuote(c)) {
            if (++quotes == 2)
                break;
        } else {
            value += c;
        }
    }
}

void XMLParseAttributes(const QByteArray& attrText, TAnsiStrings& list,
                        QByteArray (*decode)(const QByteArray&))
{
    const QByteArray t = TrimBytes(attrText);
    QByteArray name;
    QByteArray value;
    bool inValue = false;
    int quotes = 0;
    for (char c : t) {
        if (!inValue) {
            if (c == '=')
                inValue = true;
            else
                name += c;
            continue;
        }
        if (isQuote(c))
            ++quotes;
        else
            value += c;
        if (quotes == 2) {
            list.Add(TrimBytes(name) + '=' + decode(value));
            name.clear();
            value.clear();
            inValue = false;
            quotes = 0;
        }
    }
}

QByteArray XMLEscapeText(const QByteArray& text)
{
    QByteArray r;
    r.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '\r':
            r += "&#13;";
            break;
        case '\n':
            r += "&#10;";
            break;
        default:
            r += c;
        }
    }
    return r;
}

QByteArray XMLDecodeEntities(const QByteArray& text)
{
    // Most values hold no entity at all; every attribute of every value of
    // a stored-data file comes this way.
    if (!text.contains('&'))
        return text;
    QByteArray r = text;
    ReplaceAll(r, "&amp;", "&");
    ReplaceAll(r, "&lt;", "<");
    ReplaceAll(r, "&gt;", ">");
    ReplaceAll(r, "&quot;", "\"");
    ReplaceAll(r, "&apos;", "'");
    return r;
}
