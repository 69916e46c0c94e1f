// Address and port entries of the settings pages, as text and in their edits.
#include "common/IPAddress.h"
#include "common/ControlUtils.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(NormalizeIPAdr, TypedAddressesBecomeFourOctets)
{
    const struct
    {
        QByteArray in;
        bool withPort;
        QByteArray out;
    } cases[] = {
        {" 192.168.001.020 ", false, "192.168.1.20"},
        {"10.0.0", false, "10.0.0.0"},
        {"0.300.5.9", false, "1.255.5.9"},
        {"abc", false, "1.0.0.0"},
        {"", false, "1.0.0.0"},
        {"10.0.0.1x", false, "10.0.0.1"},
        {"10.1.2.3:8080", true, "10.1.2.3:8080"},
        {"10.1.2.3:8080", false, "10.1.2.3"},
        {"10.1.2.3:70000", true, "10.1.2.3:65535"},
        {"10.1.2.3:x", true, "10.1.2.3:80"},
        {"10.1.2.3:", true, "10.1.2.3:80"},
        {"10.1.2.3:-5", true, "10.1.2.3:0"},
        {"10.1.2.3:99999999999999999999", true, "10.1.2.3:65535"},
        {"10.1.2.3", true, "10.1.2.3"},
        {"999999999999.2.3.4", false, "255.2.3.4"},
        // The fourth octet takes the rest, which is then no number.
        {"1.2.3.4.5", false, "1.2.3.0"},
        {"\t172.16.0.1\r\n", false, "172.16.0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeIPAdr(c.in, c.withPort), c.out) << '"' << c.in.constData() << '"' << c.withPort;
}

// Host names are only trimmed and keep their port. Text of numbered octets is normalised, leading
// zeros in the port included: "0443" becomes 443.
TEST(NormalizeIPAdr, HostNamesStayAddressesAreNormalised)
{
    const struct
    {
        QByteArray in, out;
    } cases[] = {
        {"  logger.example.org ", "logger.example.org"},
        {"korvo-1:8080", "korvo-1:8080"},
        {"", "1.0.0.0"},
        {"  ", "1.0.0.0"},
        {"010.001.002.003:0443", "10.1.2.3:443"},
        {"10.1.2.3", "10.1.2.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeIPAdrOrName(c.in), c.out) << '"' << c.in.constData() << '"';
}

// The result goes both to out and back into the edit. With allowEmpty a blank entry stays empty
// instead of becoming 1.0.0.0. The port is dropped in both cases.
TEST(NormalizeIPAdr, EditIsRewrittenAndMayStayEmpty)
{
    const struct
    {
        QString typed;
        bool allowEmpty;
        QByteArray out;
    } cases[] = {
        {"", true, ""},
        {"   ", true, ""},
        {"", false, "1.0.0.0"},
        {"192.168.0.10:8080", true, "192.168.0.10"},
        {"192.168.000.010", false, "192.168.0.10"},
    };
    for (const auto& c : cases) {
        QLineEdit edit(c.typed);
        QByteArray out = "previous";
        NormalizeIPAdrEdit(&edit, out, c.allowEmpty);
        EXPECT_EQ(out, c.out) << c.typed.toStdString();
        EXPECT_EQ(edit.text().toLatin1(), c.out);
    }
}

// Ports are held to 1 to 65535, so "0" with default 80 gives 1 and "-5" gives 1. A default of 0
// lets an entered "0" through as 0. Text that is not a whole number, such as "12a" or an empty
// one, gives the default. EditPortNrCheck puts the same result in the number and in the edit.
TEST(EditPortNrCheck, NumbersAreClampedUnlessNoneIsMeant)
{
    const struct
    {
        QByteArray text;
        int def, out;
    } cases[] = {
        {"0", 80, 1},        {"99999", 80, 65535}, {"abc", 80, 80},  {"abc", 0, 0},
        {"0", 0, 0},         {"-5", 0, 1},         {"", 8080, 8080}, {" 443 ", 80, 443},
        {"65535", 0, 65535}, {"65536", 0, 65535},  {"12a", 80, 80},  {"99999999999", 0, 65535},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortNrCheck(c.text, c.def), c.out) << '"' << c.text.constData() << '"' << c.def;
        QLineEdit edit(QString::fromLatin1(c.text));
        int number = -1;
        EditPortNrCheck(&edit, number, c.def);
        EXPECT_EQ(number, c.out);
        EXPECT_EQ(edit.text(), QString::number(c.out));
    }
}

// Empty text counts as valid. An address needs four octets of at most three digits, each at most
// 255, and an optional single port of 1 to 65535. Names with hyphens or underscores pass, while
// spaces, a scheme or a trailing dot fail.
TEST(ValidIPAdrOrName, AddressesAndHostNamesWithPorts)
{
    const struct
    {
        QByteArray in;
        bool valid;
    } cases[] = {
        {"", true},
        {" 10.0.0.5 ", true},
        {"10.0.0.5:8080", true},
        {"255.255.255.255:65535", true},
        {"logger-7.example.com", true},
        {"weir_2:81", true},
        {"999.1.2.3", false},
        {"10.0.0", false},
        {"10.0.0.0.1", false},
        {"1..2.3", false},
        {"1.2.3.0004", false},
        {"10.0.0.5:", false},
        {"10.0.0.5:0", false},
        {"10.0.0.5:65536", false},
        {"10.0.0.5:80:81", false},
        {"http://10.0.0.5", false},
        {"my logger", false},
        {"host.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidIPAdrOrName(c.in), c.valid) << c.in.constData();
}
