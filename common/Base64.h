#pragma once
// Base64 of logger texts: the 8-bit text is taken as Windows-1252, encoded as
// UTF-8 and then as standard Base64 (RFC 4648, "=" padding) on one line.
#include <QByteArray>

QByteArray Base64EncodeStr(const QByteArray& text);
// The text back in Windows-1252; empty with *ok false when the input is no
// valid Base64.
QByteArray Base64DecodeStr(const QByteArray& encoded, bool* ok = nullptr);
