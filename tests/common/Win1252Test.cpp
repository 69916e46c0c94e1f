/*
 * Checks the byte-to-character mapping of code page 1252 in both directions. Every byte must
 * survive FromAnsi followed by ToAnsi. Characters the page cannot hold must become '?'.
 */
#include "common/Win1252.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = FromAnsi(all);
    // One character per byte, including the bytes the page leaves undefined. Those map to the
    // control character of the same value, for example 0x81 to U+0081.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<unsigned char>(ToAnsiChar(FromAnsiChar(static_cast<char>(b)))), b) << b;
}

TEST(Win1252, MapsTheCodePageAndReplacesWhatItCannotHold)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const std::vector<Case> both = {
        {"\x80", QStringLiteral("\u20AC")},   {"\x81", QStringLiteral("\u0081")},
        {"\x8A", QStringLiteral("\u0160")},   {"\x9D", QStringLiteral("\u009D")},
        {"\x9F", QStringLiteral("\u0178")},   {"\xA0\xFF", QStringLiteral("\u00A0\u00FF")},
        {"a\x85", QStringLiteral("a\u2026")},
    };
    for (const Case& c : both) {
        EXPECT_EQ(FromAnsi(c.bytes), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(ToAnsi(c.text), c.bytes) << c.bytes.toHex().constData();
    }
    // One '?' replaces each character outside the page. A surrogate pair counts as one character,
    // while each lone surrogate gets its own '?'.
    const std::vector<Case> lossy = {
        {"?", QStringLiteral("\u0080")},
        {"?", QStringLiteral("\u0100")},
        {"a?b", QStringLiteral("a\u20ADb")},
        {"?", QString::fromUtf8("\xF0\x9F\x98\x80")}, // one character, two UTF-16 units
        {"??", QString(QChar(0xD800)) + QChar(0xD800)},
        {"?x", QString(QChar(0xDC00)) + QChar('x')},
    };
    for (const Case& c : lossy)
        EXPECT_EQ(ToAnsi(c.text), c.bytes) << c.text.toStdString();
    // The single-character form maps the same way, with '?' for anything the page lacks.
    EXPECT_EQ(ToAnsiChar(QChar(0x2122)), '\x99');
    EXPECT_EQ(ToAnsiChar(QChar(0x3000)), '?');
}
