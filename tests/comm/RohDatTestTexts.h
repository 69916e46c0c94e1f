#pragma once
// Stored-data texts for the reader tests: a K item built from its code and
// field, and the two fixtures of the golden dumps.
#include <QByteArray>
#include <gtest/gtest.h>

namespace rohdat_test {

inline QByteArray K(const char* code, const QByteArray& field)
{
    EXPECT_EQ(field.size(), 9) << field.toStdString();
    return "K" + QByteArray(code) + field;
}

// Hex records with status and time (hh mm), a Korvo logger, blocks closed
// by their K23 check item.
inline QByteArray HexFixture()
{
    return K("01", "000012345") + K("01", "200000099") + K("80", "028010271") + K("85", "000010000") +
           K("06", "000001234") + K("23", "000000000") + "\r\n" + K("10", "001011000") +
           K("20", "000000001") + K("18", "000:10:00") + K("30", "015.01.24") +
           "00007B0C1E"
           "01FFF90C28"
           "80800F0C32" +
           K("13", "083015002") +
           "0000140D00"
           "0000150000" +
           K("23", "000000000") + "  \r\n" + K("30", "016.01.24") +
           "00001E0001"
           "0000FF1900"
           "00FFEF0A0A" +
           K("13", "101010109") + K("13", "222222109") + K("52", "A01000100") + K("13", "120000071") +
           K("13", "000123072") + "0080000B00" + K("23", "000000000") + "\r\n";
}

// BCD records without time on the storage-interval grid, a Calder Mini
// logger with its events, and an extended observer number with continuation.
inline QByteArray BcdFixture()
{
    return K("01", "200000001") + K("01", "000054321") + K("80", "026010105") + K("85", "000010000") +
           K("06", "091010007") + "\r\n" + K("10", "000000000") + K("18", "000:15:00") +
           K("20", "000000002") + K("30", "020.03.24") + "001234-00050999999  0007" + K("13", "101010036") +
           K("13", "101500220") + K("13", "000045221") + K("13", "080000002") + "\r\n" +
           K("39", "000100042") + K("99", "OBSERVER1") + K("99", "PART TWO ") + "000100" +
           K("13", "000000120") + K("30", "021.03.24") + "000200000300" + K("23", "000000000") + "\r\n";
}

} // namespace rohdat_test
