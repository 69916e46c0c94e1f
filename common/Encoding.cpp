/*
 * Gives the program's five text encodings their byte-order marks and converts between bytes and
 * strings: ANSI goes through the Win1252 helpers, ASCII is handled byte by byte, and the three
 * Unicode encodings use Qt's converters. Detection and saving share one table of marks, so
 * EncodingFromPreamble recognises exactly the marks that EncodingPreamble writes.
 */
#include "common/Encoding.h"

#include "common/Win1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray EncodingPreamble(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::UTF8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TEncoding::Unicode:
        return QByteArray("\xFF\xFE", 2);
    case TEncoding::BigEndianUnicode:
        return QByteArray("\xFE\xFF", 2);
    case TEncoding::ANSI:
    case TEncoding::ASCII:
        break;
    }
    return QByteArray();
}

std::optional<TEncoding> EncodingFromPreamble(QByteArrayView bytes)
{
    // ANSI and ASCII are left out because their empty preamble would match every input.
    for (TEncoding e : {TEncoding::UTF8, TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
        if (bytes.startsWith(EncodingPreamble(e)))
            return e;
    }
    return std::nullopt;
}

// ANSI and ASCII would fall to the UTF-8 default, but DecodeText and EncodeText handle both before
// calling this.
static QStringConverter::Encoding QtEncoding(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Unicode:
        return QStringConverter::Utf16LE;
    case TEncoding::BigEndianUnicode:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

QString DecodeText(TEncoding encoding, QByteArrayView bytes)
{
    switch (encoding) {
    case TEncoding::ANSI:
        return FromAnsi(bytes);
    case TEncoding::ASCII: {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // One character per byte, with bytes from 0x80 upward as '?', so the text is exactly
            // as long as the input.
            text[i] = QChar(b < 0x80 ? b : '?');
        }
        return text;
    }
    default: {
        // The byte-order mark is the caller's business: never strip it here.
        QStringDecoder decoder(QtEncoding(encoding),
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    }
}

QByteArray EncodeText(TEncoding encoding, QStringView text)
{
    switch (encoding) {
    case TEncoding::ANSI:
        return ToAnsi(text);
    case TEncoding::ASCII: {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t ch = text[i].unicode();
            // A surrogate pair is one character and so becomes a single '?', not two.
            if (QChar::isHighSurrogate(ch) && i + 1 < text.size() &&
                QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;
            bytes.append(ch < 0x80 ? static_cast<char>(ch) : '?');
        }
        return bytes;
    }
    default: {
        // No byte-order mark is written here; EncodingPreamble supplies it separately.
        QStringEncoder encoder(QtEncoding(encoding), QStringConverter::Flag::Stateless);
        return encoder.encode(text);
    }
    }
}
