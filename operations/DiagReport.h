#pragma once
// The full diagnosis report apart from the window: its command table, its
// styled lines and their RTF and plain-text forms.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

struct TLegacyRow
{
    const char* Serial; // "CHAPTER": a heading row
    const char* IP;     // the heading text of a heading row; empty: none on IP
    bool WaitsDone;     // the serial answer ends with "DONE\r\n"
};
extern const std::array<TLegacyRow, 32> LegacyDiagnosisTable;

// The text after name, '=' and '"' up to the next '"'; empty without one.
QByteArray GetXMLAttribute(const QByteArray& name, const QByteArray& text);

enum class TReportStyle { Answer, Title, Chapter, Command, Station };
struct TReportLine
{
    QString Text;
    TReportStyle Style = TReportStyle::Answer;
};
struct TReportFont
{
    const char* Family;
    int PointSize;
    bool Bold, Italic;
};
TReportFont ReportFont(TReportStyle style);
// The lines one appended report line becomes (the chapter style brings an
// empty line before its heading).
QList<TReportLine> ReportLines(const QString& text, TReportStyle style);

// The report as RTF with each style's font, size, bold and italic.
QByteArray ReportRtf(const QList<TReportLine>& lines);
// The report as 8-bit text with CR LF.
QByteArray ReportText(const QList<TReportLine>& lines);
