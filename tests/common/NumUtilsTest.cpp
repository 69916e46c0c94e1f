/*
 * Checks the number and text conversions of NumUtils case by case. These cover fixed-width
 * integer, binary and hex texts, tolerant float parsing and formatting, and the boolean and
 * interval helpers. Float parsing and formatting read the global DecimalSeparator, so those tests
 * set it through SeparatorGuard, which writes the earlier value back when it leaves scope.
 */
#include "common/NumUtils.h"

#include <gtest/gtest.h>

namespace {

// Sets the user's decimal separator for one test.
class SeparatorGuard
{
public:
    explicit SeparatorGuard(char sep) : old_(DecimalSeparator) { DecimalSeparator = sep; }
    ~SeparatorGuard() { DecimalSeparator = old_; }

private:
    // The separator before construction, restored by the destructor, so an inner guard's block
    // ends with the outer guard's value back in place.
    char old_;
};

} // namespace

TEST(NumUtils, IntegerTexts)
{
    struct C
    {
        QByteArray got, expected;
    };
    // IntToStrZero cuts to the width and keeps the left characters. IntToStrMinDigits only pads.
    // IntToBinStr keeps the low bits: 0x1FF in four digits gives 1111, -1 in three gives 111, and
    // widths beyond 32 are filled with zeros.
    const std::vector<C> cases = {
        {IntToStrZero(7, 3), "007"},
        {IntToStrZero(12345, 3), "123"}, // cut, not widened
        {IntToStrZero(-5, 3), "0-5"},    // the sign is an ordinary character
        {IntToStrZero(5, 0), ""},
        {IntToStrMinDigits(5, 3), "005"},
        {IntToStrMinDigits(12345, 3), "12345"},
        {IntToStrMinDigits(100, 3), "100"},
        {IntToStrMinDigits(100, 2), "100"},
        {IntToStrMinDigits(-5, 3), "-5"},
        {IntToStrMinDigits(0, 2), "00"},
        {IntToStrMinDigits(0, 0), "0"},
        {IntToBinStr(5, 4), "0101"},
        {IntToBinStr(0x1FF, 4), "1111"},
        {IntToBinStr(-1, 3), "111"},
        {IntToBinStr(1, 34), "0000000000000000000000000000000001"},
        {IntToBinStr(3, 0), ""},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(NumUtils, HexStrToInt)
{
    struct C
    {
        QByteArray text;
        bool isSigned;
        int expected;
    };
    // Blanks around the digits are ignored. A non-hex character, an empty text, a "0x" prefix or a
    // sign gives -1. Signed reading takes the top bit of the digits' own width as the sign: "80"
    // gives -128, "8000" gives -32768 and "FFFF" gives -1. Unsigned results wrap at 32 bits, so
    // "FFFFFFFF" also comes out as -1.
    const std::vector<C> cases = {
        {" ff ", false, 255},    {"G1", false, -1},
        {"", false, -1},         {"   ", true, -1},
        {"80", true, -128},      {"80", false, 128},
        {"FFFF", true, -1},      {"FFFF", false, 65535},
        {"7F", true, 127},       {"7FFF", true, 32767},
        {"8000", true, -32768},  {"0x10", false, -1},
        {"-1", false, -1},       {"80000000", true, INT32_MIN},
        {"FFFFFFFF", false, -1}, {"1FFFFFFFF", false, -1}, // wraps at 32 bits
        {"aB", false, 171},
    };
    for (const C& c : cases)
        EXPECT_EQ(HexStrToInt(c.text, c.isSigned), c.expected) << c.text.constData() << " " << c.isSigned;
}

TEST(NumUtils, StrToFloatTolerates)
{
    SeparatorGuard dot('.');
    struct C
    {
        QByteArray text;
        double expected;
    };
    // Both '.' and ',' are read as the decimal mark, and " 12.5 mm" still gives 12.5. A second
    // mark, a thousands comma, a bare exponent, an overflowing exponent or a lone sign gives the
    // default.
    const std::vector<C> cases = {
        {"12.5", 12.5}, {"12,5", 12.5}, {" 12.5 mm", 12.5}, {"-3e2", -300},  {"+4", 4},
        {"", -1},       {"abc", -1},    {"1.2.3", -1},      {"1,234.5", -1}, {"1e", -1},
        {"1e999", -1},  {".5", 0.5},    {"5.", 5},          {"-", -1},       {"1E-2", 0.01},
    };
    for (const C& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatTolDef(c.text, -1), c.expected) << c.text.constData();
    // Without a default, an unreadable text gives 0.
    EXPECT_EQ(StrToFloatTol("x"), 0);
}

TEST(NumUtils, LocaleDecimalSeparatorIsHonoured)
{
    {
        SeparatorGuard comma(',');
        // Only the first '.' becomes the user's separator. With a dot separator, the first ','
        // becomes '.' in the same way.
        EXPECT_EQ(LocaleDecimalSep("1.5.6"), "1,5.6"); // only the first
        EXPECT_DOUBLE_EQ(StrToFloatTolDef("2.25", -1), 2.25);
        EXPECT_DOUBLE_EQ(StrToFloatTolDef("2,25", -1), 2.25);
        EXPECT_EQ(FloatToStrDec(2, 2.5), "2,5");
    }
    SeparatorGuard dot('.');
    EXPECT_EQ(LocaleDecimalSep("1,5,6"), "1.5,6");
}

TEST(NumUtils, FloatToStrDec)
{
    SeparatorGuard dot('.');
    struct C
    {
        int n;
        double x;
        QByteArray expected;
    };
    // Trailing zeros and the point are dropped ("2.50" gives "2.5", "3.0" gives "3"). Halves round
    // away from zero at n = 0. A value that rounds to zero shows no sign. n = 10 and n = -1 both
    // give "1.12346".
    const std::vector<C> cases = {
        {2, 2.50, "2.5"},
        {2, 3.0, "3"},
        {0, 2.5, "3"},
        {0, -2.5, "-3"},
        {2, 2.675, "2.68"},
        {3, 1.0005, "1.001"},
        {1, 0.04, "0"},
        {1, -0.04, "0"},
        {10, 1.123456789, "1.12346"},
        {-1, 1.123456789, "1.12346"},
        {9, 0.000000001, "0.000000001"},
        {2, 99.999, "100"},
        {2, 123456.789, "123456.79"},
        {1, 0.0, "0"},
        {4, -0.5, "-0.5"},
        {2, 1e20, "100000000000000000000"},
    };
    for (const C& c : cases)
        EXPECT_EQ(FloatToStrDec(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST(NumUtils, BooleanTexts)
{
    EXPECT_EQ(BoolToTF(true), 'T');
    EXPECT_EQ(BoolToTrueFalse(false), "false");
    struct C
    {
        int language;
        QByteArray yes, no;
    };
    // The language may be given as a small index 0 to 3 or as its offset. An unlisted value such
    // as 7 gives English.
    for (const C& c : std::vector<C>{{0, "Ja", "Nein"},
                                     {1, "Yes", "No"},
                                     {10000, "Yes", "No"},
                                     {2, "Oui", "Non"},
                                     {20000, "Oui", "Non"},
                                     {3, "Si", "No"},
                                     {30000, "Si", "No"},
                                     {7, "Yes", "No"}}) {
        EXPECT_EQ(BoolToLangYesNo(true, c.language), c.yes) << c.language;
        EXPECT_EQ(BoolToLangYesNo(false, c.language), c.no) << c.language;
    }
    // Case is ignored, but the whole text must be one of the words: blanks around it, "1", "Y" and
    // the empty text are false.
    for (const char* t : {"T", "t", "True", "JA", "yes", "Oui", "si"})
        EXPECT_TRUE(IsTrueStr(t)) << t;
    for (const char* t : {"", " T", "TRUE ", "1", "Y", "F", "nein"})
        EXPECT_FALSE(IsTrueStr(t)) << t;
}

TEST(NumUtils, IsAllowedInterval)
{
    // The accepted seconds run from 1 to 86400, a day. Values between them such as 7, 45, 90 and
    // 5400, and values beyond such as 86401, are rejected.
    for (int s : {1,   2,   3,   4,   5,   6,    10,   12,   15,   20,    30,    60,    120,   180,   240,
                  300, 360, 600, 720, 900, 1200, 1800, 3600, 7200, 10800, 14400, 21600, 28800, 43200, 86400})
        EXPECT_TRUE(IsAllowedInterval(s)) << s;
    for (int s : {0, -1, 7, 8, 9, 11, 45, 90, 1000, 5400, 86401, 172800})
        EXPECT_FALSE(IsAllowedInterval(s)) << s;
}
