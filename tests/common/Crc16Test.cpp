#include "common/Crc16.h"

#include <gtest/gtest.h>

TEST(Crc16, KnownValuesAndCounts)
{
    struct Case
    {
        QByteArray text;
        int count;
        uint16_t crc;
    };
    const std::vector<Case> cases = {
        {"123456789", 9, 0x31C3}, // the standard check value of CRC-16/XMODEM
        {"A", 1, 0x58E5},          {"123456789", 0, 0},
        {"123456789", -3, 0},      {"", 5, 0}, // a count past the end covers only what is there
        {"123456789", 50, 0x31C3}, {"12345678", 8, 0x9015},
        {"123456789X", 9, 0x31C3}, // bytes beyond n are not covered
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcCRC16Str(c.text, c.count), c.crc) << c.text.constData() << " n=" << c.count;
}

TEST(Crc16, ArrayFormStartsAtTheGivenIndex)
{
    const QByteArray framed = "\x01\xFE"
                              "123456789\xAA";
    const auto* bytes = reinterpret_cast<const uint8_t*>(framed.constData());
    EXPECT_EQ(CalcCRC16(bytes, 2, 9), 0x31C3);
    EXPECT_EQ(CalcCRC16(bytes, 2, 0), 0);
    EXPECT_EQ(CalcCRC16(nullptr, 0, 4), 0);
}
