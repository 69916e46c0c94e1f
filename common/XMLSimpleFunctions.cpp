#include "common/XMLSimpleFunctions.h"

#include "common/DateUtils.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"

namespace {

QByteArray element(const QByteArray& tag, const QByteArray& value)
{
    return '<' + tag + '>' + value + "</" + tag + ">\r\n";
}

QByteArray isoDate(int y, int m, int d)
{
    return IntToStrZero(y, 4) + '-' + IntToStrZero(m, 2) + '-' + IntToStrZero(d, 2);
}

// Finds the element: p is the index of its opening tag, q that of its
// closing tag. False when either is missing, or when the first closing tag
// stands before the opening tag: then there is no element to take, and
// callers that cut elements one by one must see the text unchanged.
bool findElement(const QByteArray& tag, const QByteArray& text, qsizetype& p, qsizetype& q)
{
    const QByteArray name = AnsiUpperCase(tag);
    const QByteArray upper = AnsiUpperCase(text);
    p = upper.indexOf('<' + name + '>');
    if (p < 0)
        return false;
    q = upper.indexOf("</" + name + '>');
    return q > p;
}

} // namespace

void TXMLSimpleFunctions::AddTag(const QByteArray& tag)
{
    Outstr += '<' + tag + ">\r\n";
}

void TXMLSimpleFunctions::AddInteger(const QByteArray& tag, int value)
{
    Outstr += element(tag, QByteArray::number(value));
}

void TXMLSimpleFunctions::AddString(const QByteArray& tag, const QByteArray& text)
{
    Outstr += element(tag, text);
}

void TXMLSimpleFunctions::AddBoolean(const QByteArray& tag, bool value)
{
    Outstr += element(tag, value ? "TRUE" : "FALSE");
}

void TXMLSimpleFunctions::AddDate(const QByteArray& tag, double date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    Outstr += element(tag, isoDate(y, m, d));
}

void TXMLSimpleFunctions::AddDateTime(const QByteArray& tag, double dateTime)
{
    int y, m, d, h, mi, s, ms;
    DecodeDateTime(dateTime, y, m, d, h, mi, s, ms);
    Outstr += element(tag, isoDate(y, m, d) + 'T' + IntToStrZero(h, 2) + ':' + IntToStrZero(mi, 2) + ':' +
                               IntToStrZero(s, 2));
}

QByteArray TXMLSimpleFunctions::ExtractTag(const QByteArray& tag, const QByteArray& text) const
{
    qsizetype p, q;
    if (!findElement(tag, text, p, q))
        return QByteArray();
    const qsizetype start = p + tag.size() + 2;
    return text.mid(start, q - start);
}

QByteArray TXMLSimpleFunctions::ExtractAndRemoveTag(const QByteArray& tag, QByteArray& text,
                                                    const QByteArray& def) const
{
    qsizetype p, q;
    if (!findElement(tag, text, p, q))
        return def;
    const qsizetype start = p + tag.size() + 2;
    const QByteArray content = text.mid(start, q - start);
    text.remove(p, 2 * tag.size() + 5 + content.size());
    return content;
}
