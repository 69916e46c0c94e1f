/*
 * Cleans up and checks the IPv4 addresses, host names and port numbers typed into the settings.
 * NormalizeIPAdr forces any text into four octets with an optional port, and NormalizeIPAdrOrName
 * applies it only to texts made of digits, dots and colons. ValidIPAdrOrName checks a text without
 * changing it, using ValidHost for the part before the colon, and PortNrCheck clamps a lone port
 * number.
 */
#include "common/IPAddress.h"

#include "common/NumUtils.h"
#include "common/StrUtils.h"

#include <QByteArrayList>
#include <QtGlobal>
#include <algorithm>

QByteArray NormalizeIPAdr(const QByteArray& text, bool WithPort)
{
    const QByteArray trimmed = TrimBytes(text);
    const qsizetype colon = trimmed.indexOf(':');
    const QByteArray address = colon < 0 ? trimmed : trimmed.left(colon);

    QByteArray digits;
    for (char c : address)
        if (c == '.' || (c >= '0' && c <= '9'))
            digits += c;

    int octets[4] = {0, 0, 0, 0};
    qsizetype pos = 0;
    // The first three parts end at a dot and the fourth takes the rest, dots included; a missing
    // part is an empty text read with default 0.
    for (int i = 0; i < 4; ++i) {
        QByteArray part;
        if (i < 3) {
            const qsizetype dot = digits.indexOf('.', pos);
            part = dot < 0 ? digits.mid(pos) : digits.mid(pos, dot - pos);
            pos = dot < 0 ? digits.size() : dot + 1;
        } else {
            part = digits.mid(pos);
        }
        octets[i] = StrToIntBlanksDef(part, 0);
    }
    octets[0] = qBound(1, octets[0], 255);
    for (int i = 1; i < 4; ++i)
        octets[i] = qBound(0, octets[i], 255);

    QByteArray result = QByteArray::number(octets[0]) + '.' + QByteArray::number(octets[1]) + '.' +
                        QByteArray::number(octets[2]) + '.' + QByteArray::number(octets[3]);
    if (WithPort && colon >= 0) {
        const int port = qBound(0, StrToIntBlanksDef(trimmed.mid(colon + 1, 99), 80), 65535);
        result += ':' + QByteArray::number(port);
    }
    return result;
}

QByteArray NormalizeIPAdrOrName(const QByteArray& text)
{
    const QByteArray trimmed = TrimBytes(text);
    for (char c : trimmed)
        if (c != '.' && c != ':' && (c < '0' || c > '9'))
            return trimmed;
    return NormalizeIPAdr(trimmed, true);
}

namespace {

bool AllDigits(const QByteArray& s)
{
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ValidHost(const QByteArray& host)
{
    if (host.isEmpty())
        return false;
    const QByteArrayList labels = host.split('.');
    const bool numeric =
        std::all_of(host.cbegin(), host.cend(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    if (numeric)
        return labels.size() == 4 && std::all_of(labels.cbegin(), labels.cend(), [](const QByteArray& n) {
                   return AllDigits(n) && n.size() <= 3 && n.toInt() <= 255;
               });
    // Any other host needs every dot-separated label to be non-empty, so "a..b" or a trailing dot
    // fails.
    return std::all_of(labels.cbegin(), labels.cend(), [](const QByteArray& label) {
        return !label.isEmpty() && std::all_of(label.cbegin(), label.cend(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                   c == '_';
        });
    });
}

} // namespace

bool ValidIPAdrOrName(const QByteArray& text)
{
    const QByteArray trimmed = TrimBytes(text);
    if (trimmed.isEmpty())
        return true;
    const QByteArrayList parts = trimmed.split(':');
    // A text with more than one colon is rejected.
    if (parts.size() > 2)
        return false;
    // The port must be one to five digits worth 1..65535, so "host:" with nothing after the colon
    // fails.
    if (parts.size() == 2 &&
        (!AllDigits(parts[1]) || parts[1].size() > 5 || parts[1].toInt() < 1 || parts[1].toInt() > 65535))
        return false;
    return ValidHost(parts[0]);
}

int PortNrCheck(const QByteArray& text, int defaultNr)
{
    const int number = StrToIntBlanksDef(text, defaultNr);
    // With default 80, "0" becomes 1 and "70000" becomes 65535; only a default of 0 lets 0
    // through.
    if (number == 0 && defaultNr == 0)
        return 0;
    return qBound(1, number, 65535);
}
