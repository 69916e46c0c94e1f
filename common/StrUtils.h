#pragma once
// Helpers that shape the 8-bit texts exchanged with the loggers and written
// into files. Logger texts have fixed field widths and callers test the
// documented results, so the cut, pad and default rules here are exact.
// Positions are 1-based and 0 means "not found", as everywhere in the
// program's text handling.
#include <QByteArray>
#include <QList>

// Upper/lower case of 8-bit text by the rules of the system code page
// (Windows-1252): ASCII letters and the accented letters of the code page.
// The length never changes, so positions found in a converted copy hold in
// the original.
QByteArray AnsiUpperCase(const QByteArray& s);
QByteArray AnsiLowerCase(const QByteArray& s);
char AnsiUpperChar(char c);

// Removes bytes 0..32 at both ends.
QByteArray TrimBytes(const QByteArray& s);

QByteArray SpaceStr(int n);
QByteArray PadLeftCut(const QByteArray& s, int n, char c);
QByteArray PadRightCut(const QByteArray& s, int n, char c);
QByteArray TrimPadRight(const QByteArray& s, int n, char c);
// Cut to maxLen; a shorter text padded with c to at least minLen.
QByteArray PadMinCutMax(const QByteArray& s, int minLen, int maxLen, char c);
QByteArray StrLeft(const QByteArray& s, int n);
QByteArray StrRight(const QByteArray& s, int n);

// 1-based position of sub in s; 0 when absent or sub is empty.
int Pos(const QByteArray& sub, const QByteArray& s);
int LastPos(const QByteArray& sub, const QByteArray& s);
int PosFrom(const QByteArray& sub, const QByteArray& s, int from);

void ReplaceFirst(QByteArray& s, const QByteArray& oldText, const QByteArray& newText);
// Replaces until oldText no longer occurs, so that runs collapse ("  " by " "
// turns any run of blanks into one). A newText that itself contains oldText
// would never finish that way; it is then replaced in one pass.
void ReplaceAll(QByteArray& s, const QByteArray& oldText, const QByteArray& newText);

QByteArray ExtractToken(QByteArray& s, char delimiter);
// The token at index (0-based) of a text split at delimiter, as
// ExtractToken takes them; empty past the last one.
QByteArray TokenAt(const QByteArray& s, int index, char delimiter);

// Lines split at CR, LF or CR LF (a CR followed by LF counts once); a text
// ending in a line break gives no empty last line. Unlike a byte-string
// list's text, a 0 byte is kept as part of its line.
QList<QByteArray> SplitTextLines(const QByteArray& text);

// 0-based line numbers of the same split; lines compare as in a byte-string
// list (the user's collation, without regard to case).
QByteArray GetTextLine(const QByteArray& text, int n);
int TextLineIndex(const QByteArray& text, const QByteArray& line);
void ReplaceTextLine(QByteArray& text, const QByteArray& oldLine, const QByteArray& newLine);

// Filters for station IDs and file names built from logger texts.
QByteArray DigitsOnly(const QByteArray& s, int n);
QByteArray SanitizeStationID(const QByteArray& s, int n);
QByteArray RemoveInvalidFileChars(const QByteArray& s);
// A user-given name made usable as a file name: blanks and control
// characters trimmed at both ends, the characters " * / : < > ? \ | removed,
// one trailing '.' dropped, at most 250 characters.
QByteArray MakeWindowsName(const QByteArray& s);
QByteArray FileNameSafeStr(const QByteArray& s, int n);

// Decodes "&#66;" and "&#x42;"; codes above 255 become '?'.
QByteArray DecodeNumCharRefs(const QByteArray& s);
