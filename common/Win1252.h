#pragma once
// Windows-1252, the 8-bit code page of the loggers' texts and of the files the
// program shares with them. Qt 6 has no codec for it, so we keep our own table.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the control characters of the same value, so that every byte string
// survives FromAnsi followed by ToAnsi unchanged. Characters the code page
// cannot hold become '?'.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

QString FromAnsi(QByteArrayView bytes);
QByteArray ToAnsi(QStringView text);

QChar FromAnsiChar(char byte);
// '?' for a character outside the code page.
char ToAnsiChar(QChar ch);
