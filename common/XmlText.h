#pragma once
// Text scanners for the XML the loggers deliver and the program's own XML
// files: they find the first element of a name by plain text search, cut it
// out and split its start tag's attributes. No document tree is built, and
// nothing here reads past the text however it is cut off.
#include "common/AnsiStrings.h"

#include <QByteArray>

// Content of the first element name (start tag "<name " or "<name>");
// its attributes go into attrList as name=value lines when one is given
// (cleared first). With upperCaseName only the name is upper-cased, the
// text is taken as it is.
void XMLGetTag(const QByteArray& name, const QByteArray& text, bool upperCaseName, QByteArray& content,
               TAnsiStringList* attrList = nullptr);
// As XMLGetTag, and a self-closing element or one with its end tag is cut
// out of text, so that repeated calls step through repeated elements. An
// element that cannot be cut (no end tag after its start tag) counts as not
// found: text unchanged, content empty, attrList empty.
void XMLExtractTag(const QByteArray& name, QByteArray& text, bool upperCaseName, QByteArray& content,
                   TAnsiStringList* attrList = nullptr);
// As XMLExtractTag on the part of text from `from` on (name taken as it is),
// for readers that step through a long text: an element that starts right
// at `from` is passed by moving `from` behind it instead of cutting it out
// of the front of text; one further in is cut out.
void XMLExtractTagFrom(const QByteArray& name, QByteArray& text, qsizetype& from, QByteArray& content,
                       TAnsiStringList* attrList = nullptr);
// Index of the first start tag "<name " or "<name>" at or after from; -1.
qsizetype XMLFindStartTag(const QByteArray& name, const QByteArray& text, qsizetype from);
// Value of the attribute attr in the start tag of the first element tag,
// found by plain substring search in the tag; quotes dropped, not decoded.
void XMLGetAttribute(const QByteArray& tag, const QByteArray& attr, const QByteArray& text, QByteArray& value,
                     bool upperCaseNames);
// Element content of the program's own XML: "&", "<" and ">" escaped, and
// line breaks as character references, so that a text from outside keeps
// one element per line.
QByteArray XMLEscapeText(const QByteArray& text);
// Replaces &amp; &lt; &gt; &quot; &apos;.
QByteArray XMLDecodeEntities(const QByteArray& text);
// Appends the name=value lines of a start tag's attributes, each value passed
// through decode (formats differ in how they undo their escapes).
void XMLParseAttributes(const QByteArray& attrText, TAnsiStrings& list,
                        QByteArray (*decode)(const QByteArray&) = XMLDecodeEntities);
