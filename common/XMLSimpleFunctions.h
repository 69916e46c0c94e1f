#pragma once
// A minimal tag writer and reader for flat XML-like texts, one element per
// line. It knows no attributes, nesting, escaping or declarations; the
// table imports of other software's files need no more.
#include <QByteArray>

class TXMLSimpleFunctions
{
public:
    // The text written so far; every Add... appends one line ending in CR LF.
    QByteArray Outstr;

    void AddTag(const QByteArray& tag);
    void AddInteger(const QByteArray& tag, int value);
    void AddString(const QByteArray& tag, const QByteArray& text);
    void AddBoolean(const QByteArray& tag, bool value);
    void AddDate(const QByteArray& tag, double date);
    void AddDateTime(const QByteArray& tag, double dateTime);

    // Content of the first element of that name (names compared without
    // regard to case, content as written); empty when it is not found.
    QByteArray ExtractTag(const QByteArray& tag, const QByteArray& text) const;
    // As ExtractTag, and the element is cut out of text; def (and text
    // unchanged) when there is no such element.
    QByteArray ExtractAndRemoveTag(const QByteArray& tag, QByteArray& text, const QByteArray& def) const;
};
