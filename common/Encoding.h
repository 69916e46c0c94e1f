#pragma once
// Text encodings of the encoding-aware file loads and saves. ANSI is the
// 8-bit code page (Windows-1252); Unicode is UTF-16 little endian.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

enum class TEncoding { ANSI, ASCII, UTF8, Unicode, BigEndianUnicode };

// The byte-order mark written before the text; empty for ANSI and ASCII.
QByteArray EncodingPreamble(TEncoding encoding);

// The encoding whose byte-order mark starts bytes, or none.
std::optional<TEncoding> EncodingFromPreamble(QByteArrayView bytes);

// Decoding never fails: undecodable input gives U+FFFD (ASCII: '?').
QString DecodeText(TEncoding encoding, QByteArrayView bytes);
// Characters the encoding cannot hold become '?'.
QByteArray EncodeText(TEncoding encoding, QStringView text);
