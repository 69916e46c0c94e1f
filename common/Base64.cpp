/*
 * Converts logger texts between Windows-1252 bytes and the Base64 of their UTF-8 form, in both
 * directions.
 */
#include "common/Base64.h"

#include "common/Win1252.h"

#include <QString>

QByteArray Base64EncodeStr(const QByteArray& text)
{
    return FromAnsi(text).toUtf8().toBase64();
}

QByteArray Base64DecodeStr(const QByteArray& encoded, bool* ok)
{
    // Any character outside the Base64 alphabet aborts decoding, so a damaged input yields an
    // empty result.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (ok)
        *ok = bool(decoded);
    if (!decoded)
        return QByteArray();
    return ToAnsi(QString::fromUtf8(*decoded));
}
