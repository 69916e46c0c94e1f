#pragma once
// Number and Boolean conversions in the fixed notations of the logger texts
// and of the program's files.
#include <QByteArray>

// The decimal separator of the user's number format ('.' or ','); every
// locale-dependent conversion here uses it. Starts as the system locale's.
extern char DecimalSeparator;
char SystemDecimalSeparator();

QByteArray IntToStrZero(int value, int n);
QByteArray IntToStrMinDigits(int value, int n);
QByteArray IntToBinStr(int value, int n);

QByteArray LocaleDecimalSep(const QByteArray& s);
double StrToFloatTolDef(const QByteArray& s, double def);
double StrToFloatTol(const QByteArray& s);
QByteArray FloatToStrDec(int n, double x);
// The decimals come first; a call with the value first would otherwise
// convert silently and print the wrong number.
QByteArray FloatToStrDec(double x, int n) = delete;

char BoolToTF(bool b);
QByteArray BoolToTrueFalse(bool b);
// language: 0..3 or a language offset (0, 10000, 20000, 30000).
QByteArray BoolToLangYesNo(bool b, int language);
bool IsTrueStr(const QByteArray& s);

// A decimal integer with optional sign and surrounding bytes 0..32;
// `fallback` when the text is no such number. Values beyond the int range
// saturate, so that clamping afterwards still does the right thing.
int StrToIntBlanksDef(const QByteArray& text, int fallback);

// -1 for an empty text or a character that is no hex digit.
int HexStrToInt(const QByteArray& s, bool isSigned);

// Whether seconds is one of the measuring/storing intervals a logger accepts.
bool IsAllowedInterval(int seconds);
