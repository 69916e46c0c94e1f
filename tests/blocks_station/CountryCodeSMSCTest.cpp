// The lists of the GSM number pick window and what a pick does to a number.
#include "blocks/station/ports/CountryCodeSMSC.h"

#include <gtest/gtest.h>

// The country items pad each name to 33 characters before the code, so a country's name is read
// back as its first 33 characters trimmed, as the next test does; the operator items line up their
// numbers in the same way.
TEST(CountryCodeSMSC, ListsHoldTheirItemsInOrder)
{
    const QStringList countries = CountryCodeItems();
    ASSERT_EQ(countries.size(), 201);
    EXPECT_EQ(countries[65], QString("Germany").leftJustified(33) + "+49");
    EXPECT_TRUE(countries[59].startsWith("France "));
    EXPECT_TRUE(countries[167].startsWith("Spain "));
    EXPECT_TRUE(countries[190].startsWith("United Kingdom "));
    EXPECT_TRUE(countries[148].endsWith("+7"));
    const QStringList operators = SMSOperatorItems();
    ASSERT_EQ(operators.size(), 30);
    EXPECT_EQ(operators[0], " ---");
    EXPECT_EQ(operators[1], "A1 Austria                 +43 664 0501");
    EXPECT_EQ(operators[8], "Vodafone Germany           +49 1722270333");
}

TEST(CountryCodeSMSC, TheLanguagePreselectsItsCountry)
{
    const QStringList countries = CountryCodeItems();
    struct Case
    {
        int offset;
        const char* country;
    };
    // Each language offset, in steps of 10000, maps to a default index whose item must name the
    // expected country; offsets 40000 and 50000 have their own countries too.
    for (const Case c :
         {Case{0, "Germany"}, Case{10000, "United Kingdom"}, Case{20000, "France"}, Case{30000, "Spain"},
          Case{40000, "Russia, Kazakhstan."}, Case{50000, "People's Republic of China"}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(countries[CountryCodeDefaultIndex(c.offset)].left(33).trimmed(), c.country);
    }
}

TEST(CountryCodeSMSC, APickChangesTheNumber)
{
    const QStringList countries = CountryCodeItems();
    const QStringList operators = SMSOperatorItems();
    // The country pick's result is the text "I+49"; applying it puts the code in place of a
    // leading 0 ("0171 1234567" becomes "+49171 1234567") or before a number without one, followed
    // by a space.
    const QByteArray germany = CountryCodePickResult(countries[65]);
    EXPECT_EQ(germany, "I+49");
    struct Case
    {
        QByteArray text;
        QByteArray pick;
        QByteArray expected;
    };
    // An operator pick replaces the whole number with the operator's number; the dash row, a row
    // with a name alone and an empty result from a cancelled pick leave the text as it was.
    const Case cases[] = {
        {"0171 1234567", germany, "+49171 1234567"},
        {"171 1234567", germany, "+49 171 1234567"},
        {"", germany, "+49 "},
        {"0171", OperatorPickResult(operators[8]), "+491722270333"},
        {"0171", OperatorPickResult(operators[0]), "0171"}, // " ---"
        {"0171", OperatorPickResult(operators[2]), "0171"}, // name alone
        {"0171", QByteArray(), "0171"},                     // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        EXPECT_EQ(ApplyCountryCodeSMSCPick(c.text, c.pick), c.expected);
    }
}
