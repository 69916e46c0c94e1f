/*
 * Packs a card's fields into the parameter byte string and reads them back, with one layout per
 * card type. The unpack offsets match the order in which PackZelCardParams writes each layout.
 * Words go through putWord and word, high byte first. Floats go through putFloat and single, low
 * byte first. The readers return nullopt when a field runs past the end of the string, and take
 * then leaves the target field unchanged, so a short or empty string only updates the fields it
 * fully covers.
 */
#include "blocks/measurement/ZelCardParamStr.h"

#include <cstring>
#include <optional>

namespace {

// Only the low 16 bits are written: 0x1234 gives 0x12 then 0x34, and 65540 is stored as 4.
void putWord(QByteArray& s, int32_t v)
{
    s += char((uint32_t(v) >> 8) & 0xFF);
    s += char(uint32_t(v) & 0xFF);
}

// The float's bit pattern is written low byte first whatever the host's byte order, so 1.0f gives
// 00 00 80 3F.
void putFloat(QByteArray& s, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i)
        s += char((bits >> (8 * i)) & 0xFF);
}

// The four characters of the sensor number; the string keeps its layout
// whatever the field holds.
void putSensorNumber(QByteArray& s, const QByteArray& nr)
{
    // "12" becomes "0012" and "12345" becomes "1234". The result is always four bytes, so the
    // later offsets of the serial layout hold.
    QByteArray four = nr.left(4);
    if (four.size() < 4)
        four.prepend(QByteArray(4 - four.size(), '0'));
    s += four;
}

std::optional<int32_t> word(const QByteArray& s, int at)
{
    // A word at offset 10 needs 12 bytes, so an 11-byte string gives nullopt here.
    if (at < 0 || at + 2 > s.size())
        return std::nullopt;
    return (int32_t(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]);
}

std::optional<float> single(const QByteArray& s, int at)
{
    if (at < 0 || at + 4 > s.size())
        return std::nullopt;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <class T> void take(std::optional<T> v, T& field)
{
    if (v)
        field = *v;
}

// The baro card's fixed line word: 9600 baud, 8 data bits, no parity, two
// stop bits, factor x1.
constexpr int32_t BaroLineWord = 0x0485;

} // namespace

uint16_t ZelSerialLineWord(const TZelCardFields& f)
{
    // Each field is masked so it cannot spill into its neighbour. Baudrate 6, Datenbits 8, Parity
    // 0, Stopbits 1 and KomTiming 0 give 6 + 128 + 1024 = 1158.
    return uint16_t((f.Baudrate & 0xF) + 16 * (f.Datenbits & 0xF) + 256 * (f.Parity & 0x3) +
                    1024 * (f.Stopbits & 0x1) + 4096 * (f.KomTiming & 0xF));
}

QByteArray PackZelCardParams(const TZelCardFields& f)
{
    QByteArray s;
    switch (f.ModulTyp) {
    // This layout is 14 bytes: MessMode at 0, the floats 0 and 1 at 2 and 6, StabilLagTime at 10
    // and RangeCheck at 12.
    case 1:
    case 3:
        putWord(s, f.MessMode);
        putFloat(s, 0.0f);
        putFloat(s, 1.0f);
        putWord(s, f.StabilLagTime);
        putWord(s, f.RangeCheck);
        return s;
    case 2:
        // This layout is 12 bytes: Momentanwert at 0, the line word at 2, the sensor number at 4
        // to 7, SyncTime at 8 and StabilLagTime at 10.
        putWord(s, f.Momentanwert);
        putWord(s, ZelSerialLineWord(f));
        putSensorNumber(s, f.GeberNr);
        putWord(s, f.SyncTime);
        putWord(s, f.StabilLagTime);
        return s;
    case 4:
        if (f.ModulSubTyp == 1) {
            putWord(s, 1);
            putWord(s, f.Schaltfunktion);
            putWord(s, f.StabilLagTime);
            return s;
        }
        if (f.ModulSubTyp == 0) {
            // IfError 0 to 2 is stored as 1 to 3, and unpacking subtracts the one again.
            putWord(s, f.IfError + 1);
            putFloat(s, f.SkalWert4mA);
            putFloat(s, f.SkalWert20mA);
            return s;
        }
        // Other output sub-types have no layout and keep ParamStr as it is.
        return f.ParamStr;
    case 8:
        putWord(s, f.MessMode);
        putFloat(s, 0.0f);
        // This layout is 26 bytes. The second float is 1000 for hPa and 1 for bar, and the density
        // is stored divided by 1000, so 1000 is stored as 1.0.
        putFloat(s, f.DimensionDruck == 1 ? 1000.0f : 1.0f);
        putWord(s, f.StabilLagTime);
        putWord(s, f.RangeCheck);
        putWord(s, BaroLineWord);
        putWord(s, f.ModbusAdr);
        putFloat(s, f.Gravitation);
        putFloat(s, f.Wasserdichte / 1000.0f);
        return s;
    default:
        return f.ParamStr;
    }
}

void UnpackZelOutputParams(const QByteArray& s, TZelCardFields& f)
{
    if (f.ModulSubTyp == 1) {
        take(word(s, 2), f.Schaltfunktion);
        take(word(s, 4), f.StabilLagTime);
    } else if (f.ModulSubTyp == 0) {
        if (const auto e = word(s, 0))
            f.IfError = *e >= 1 && *e <= 3 ? *e - 1 : 0;
        take(single(s, 2), f.SkalWert4mA);
        take(single(s, 6), f.SkalWert20mA);
    }
}

void UnpackZelCardParams(const QByteArray& s, TZelCardFields& f)
{
    switch (f.ModulTyp) {
    case 1:
    case 3:
        take(word(s, 0), f.MessMode);
        take(word(s, 10), f.StabilLagTime);
        take(word(s, 12), f.RangeCheck);
        break;
    case 2:
        take(word(s, 0), f.Momentanwert);
        if (const auto line = word(s, 2)) {
            f.Baudrate = *line & 0xF;
            // A baud index above 6 is clamped, so a low nibble of 9 reads as 6.
            if (f.Baudrate > 6)
                f.Baudrate = 6;
            f.Datenbits = (*line >> 4) & 0xF;
            f.Parity = (*line >> 8) & 0x3;
            f.Stopbits = (*line >> 10) & 0x1;
            f.KomTiming = (*line >> 12) & 0xF;
        }
        // The sensor number is taken only when all four of its bytes are present.
        if (s.size() >= 8)
            f.GeberNr = s.mid(4, 4);
        take(word(s, 8), f.SyncTime);
        take(word(s, 10), f.StabilLagTime);
        break;
    case 4:
        UnpackZelOutputParams(s, f);
        break;
    case 8:
        take(word(s, 0), f.MessMode);
        take(word(s, 10), f.StabilLagTime);
        take(word(s, 12), f.RangeCheck);
        take(word(s, 16), f.ModbusAdr);
        take(single(s, 18), f.Gravitation);
        if (const auto d = single(s, 22))
            f.Wasserdichte = *d * 1000.0f;
        break;
    default:
        break;
    }
}
