/*
 * Computes the checksum bit by bit, most significant bit first, over a byte range or over the
 * start of a string.
 */
#include "common/Crc16.h"

uint16_t CalcCRC16(const uint8_t* Data, int First, int Count)
{
    uint16_t crc = 0;
    if (Data == nullptr || Count <= 0)
        return crc;
    for (int i = 0; i < Count; ++i) {
        // The byte enters the top eight bits; each of the eight shifts XORs 0x1021 in whenever a
        // one leaves bit 15.
        crc ^= uint16_t(Data[First + i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

uint16_t CalcCRC16Str(const QByteArray& S, int N)
{
    // Never reads past the string, whatever count the caller passes.
    const int n = qMin<int>(N, int(S.size()));
    return CalcCRC16(reinterpret_cast<const uint8_t*>(S.constData()), 0, n);
}
