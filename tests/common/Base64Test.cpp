// Base64 of logger texts: RFC 4648's vectors, the Windows-1252 to UTF-8 step,
// long texts on one line, and input that is no Base64.
#include "common/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, RfcVectorsBothWays)
{
    const std::pair<QByteArray, QByteArray> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [text, encoded] : vectors) {
        SCOPED_TRACE(text.constData());
        EXPECT_EQ(Base64EncodeStr(text), encoded);
        bool ok = false;
        EXPECT_EQ(Base64DecodeStr(encoded, &ok), text);
        EXPECT_TRUE(ok);
    }
}

TEST(Base64, EightBitTextGoesThroughUtf8)
{
    // "ä€" in Windows-1252 is E4 80; in UTF-8 C3 A4 E2 82 AC.
    const QByteArray text("\xE4\x80", 2);
    EXPECT_EQ(Base64EncodeStr(text), QByteArray("\xC3\xA4\xE2\x82\xAC").toBase64());
    EXPECT_EQ(Base64DecodeStr(Base64EncodeStr(text)), text);
}

TEST(Base64, LongTextStaysOnOneLine)
{
    const QByteArray text(300, 'x');
    const QByteArray encoded = Base64EncodeStr(text);
    EXPECT_EQ(encoded.size(), 400);
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_FALSE(encoded.contains('\r'));
}

TEST(Base64, InvalidInputGivesNothing)
{
    for (const QByteArray& bad : {QByteArray("Zm9v!"), QByteArray("Zm=9"), QByteArray("Zm9v\r\nYg==")}) {
        bool ok = true;
        EXPECT_EQ(Base64DecodeStr(bad, &ok), QByteArray()) << bad.constData();
        EXPECT_FALSE(ok) << bad.constData();
    }
}

} // namespace
