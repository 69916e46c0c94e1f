// The event texts of the stored-data text: every kind of event, the events
// that span two or three items, and the limit part of a limit alarm.
#include "RohDatTestTexts.h"
#include "comm/RohDatReader.h"
#include "common/ProgramState.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace rohdat_test;

class StoredDataEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current default locale is saved so TearDown can restore it; meanwhile every test
        // runs under the same German default.
        kept_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(kept_); }

    struct Item
    {
        QByteArray text;
        int markTyp;
    };
    // The texts and categories of the K13 items of a logger of the given
    // device type, on 15 January 2024, sensor 0007, one decimal.
    static std::vector<Item> Events(const char* deviceType, const QByteArray& items)
    {
        TRohDatReader r;
        r.Initialize();
        r.LoadString(K("80", deviceType + QByteArray("010271")) + K("85", "000010000") +
                     K("06", "000000007") + K("20", "000000001") + K("30", "015.01.24") + items + "\r");
        std::vector<Item> events;
        while (r.GetNextItem(3)) {
            EXPECT_FALSE(r.ConversionFailed);
            if (r.KNr == 13)
                events.push_back({r.KText, r.MarkTyp});
        }
        return events;
    }

private:
    QLocale kept_;
};

TEST_F(StoredDataEvents, EventTexts)
{
    struct Case
    {
        const char* type;
        QByteArray items;
        // Earlier items of a multi-item event must have empty texts; the loop below checks that.
        const char* text; // of the last event
        int markTyp;
    };
    const Case cases[] = {
        {"028", K("13", "083015002"), "Power failure Start: 15.01.24 / 08:30:15", 1},
        {"028", K("13", "083015003"), "Power failure End: 15.01.24 / 08:30:15", 1},
        {"026", K("13", "101010036"), "Calder Mini error: 15.01.24 / 10:10:10 : WATCHDOG", 4},
        {"026", K("13", "101010030"), "Calder Mini error: 15.01.24 / 10:10:10 : IIC NAK", 4},
        {"028", K("13", "101010036"), "", -1},
        {"028", K("13", "080000050") + K("13", "160124051") + K("13", "093000052"),
         "Measuring failed: 15.01.24 / 08:00:00 => 16.01.24 / 09:30:00", 1},
        {"028", K("13", "080000060") + K("13", "140124061") + K("13", "093000062"),
         "Date and/or time changed: 15.01.24 / 08:00:00 => 14.01.24 / 09:30:00", 1},
        {"028", K("13", "120000071") + K("13", "121500075") + K("13", "000023076"),
         "Sensor 0007: Alarm 15.01.24 / 12:00:00: Transmission receipt: 12:15:00 ( 2 / 3x )", 2},
        {"028", K("13", "101010080"), "15.01.24 / 10:10:10 : Communication started", 3},
        {"028", K("13", "101010083"),
         "15.01.24 / 10:10:10 : New configuration programmed (only parameters; no data erased)", 3},
        {"025", K("13", "101010103"),
         "15.01.24 / 10:10:10 : COM1 - Communication error: No SMS modem   OR   GPRS connection failure", 3},
        {"027", K("13", "101010206"),
         "15.01.24 / 10:10:10 : COM2 - Communication error - Container: \"Noise\" received", 3},
        {"028", K("13", "101010112"), "15.01.24 / 10:10:10 : COM1 - Unknown error no: 12", 3},
        {"028", K("13", "050000110") + K("13", "  -67 110"),
         "15.01.24 / 05:00:00 : COM1 - Communication info - Signal quality: -67", 3},
        {"028", K("13", "050000111") + K("13", "061500111"),
         "15.01.24 / 05:00:00 : COM1 - Communication event - Data transmission made up for:  06:15:00", 3},
        {"020", K("13", "101010103"), "", -1},
        {"026", K("13", "101010101"),
         "15.01.24 / 10:10:10 : Communication error: No GSM / GPRS terminal available", 3},
        {"026", K("13", "101010120"), "15.01.24 / 10:10:10 : Conductivity: Cell constant changed", 1},
        {"026", K("13", "000045221"),
         "                      : Communication event: LOGIN signal quality: 045", 3},
        {"026", K("13", "000052222"),
         "                      : Communication event: LOGOUT signal quality: 052", 3},
        {"026", K("13", "101010250"), "15.01.24 / 10:10:10 : Unknown error no: 250", 3},
        {"025", K("13", "101010330"), "15.01.24 / 10:10:10 : ZAV Juv (Astrevo) - Unknown error no (330)", 3},
        {"027", K("13", "101010322"),
         "15.01.24 / 10:10:10 : ZAV Juv (Astrevo) - Transmitter Time-of-Day Command Error  or  No GPS Time "
         "(322)",
         3},
        {"026", K("13", "101010322"), "", -1},
        {"027", K("13", "101010501") + K("13", "000005501"),
         "15.01.24 / 10:10:10 : ZAV Juv (Astrevo) - Rejected: Requested Transmit Overlaps Another Scheduled "
         "Transmit (5)",
         3},
        {"028", K("13", "101010501") + K("13", "0000xx501"),
         "15.01.24 / 10:10:10 : ZAV Juv (Astrevo) - Unknown error no (-1)", 3},
        {"028", K("13", "101010502") + K("13", " 00042502"),
         "15.01.24 / 10:10:10 : Internal information - Error counter: 00042", 4},
        {"025", K("13", "101010503") + K("13", "0000A7503"),
         "15.01.24 / 10:10:10 : Internal information - Reset Cause Register: 0000A7", 4},
        {"026", K("13", "101010503"), "", -1},
        {"028", K("13", "101010400"), "", -1},
        {"028", K("13", "101010xyz"), "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.toStdString());
        const std::vector<Item> events = Events(c.type, c.items);
        ASSERT_FALSE(events.empty());
        for (size_t i = 0; i + 1 < events.size(); ++i)
            EXPECT_EQ(events[i].text, "") << "item " << i << " only fills a slot";
        EXPECT_EQ(events.back().text, c.text);
        EXPECT_EQ(events.back().markTyp, c.markTyp);
    }
}

// A run of items of one event: each but the last only keeps its field, the
// last gives the text with the time of the one before it.
TEST_F(StoredDataEvents, CommunicationErrorOverTwoItems)
{
    // The text comes with the second item, which carries the CME text; the time is that of the
    // first, 10:10:10.
    const std::vector<Item> events = Events("028", K("13", "101010109") + K("13", "  +CME109"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, "");
    EXPECT_EQ(events[1].text, "15.01.24 / 10:10:10 : COM1 - Communication error - CME Error: +CME");

    const std::vector<Item> three =
        Events("028", K("13", "101010109") + K("13", "111111109") + K("13", "  +CME109"));
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].text, "15.01.24 / 11:11:11 : COM1 - Communication error - CME Error: +CME");

    // At the end of the text the run ends: an item without a character
    // behind it is no continuation.
    TRohDatReader r;
    r.Initialize();
    // No "\r" after the last item, unlike in Events, so the text ends right after it.
    r.LoadString(K("80", "028010271") + K("13", "101010109") + K("13", "222222109"));
    ASSERT_TRUE(r.GetNextItem(3));
    ASSERT_TRUE(r.GetNextItem(3));
    EXPECT_NE(r.KText, "");
    EXPECT_FALSE(r.EventContinues());
    EXPECT_FALSE(r.GetNextItem(3));
}

TEST_F(StoredDataEvents, LimitEvents)
{
    struct Case
    {
        // The K52 field comes before the two K13 items, so the limit event uses it; the measured
        // value "000123" is shown with one decimal as 12.3, and the limit "100" as 10.0.
        const char* limit; // the K52 field
        const char* text;
    };
    const Case cases[] = {
        {"A01000100", "Alarm! Limit (#7)  12.3 >= 10.0 Start"},
        {"300000100", "Alarm! Limit (#3)  12.3 <= 10.0 Start"},
        {" 02000100", "Alarm! Limit  12.3 <= 10.0 End"},
        {"103-00015", "Alarm! Limit (#1)  12.3 >= -1.5 End"},
        {"209000100", "Alarm! Limit (#2)  12.3 >= 10.0"},
        {"181000100", "Alarm! Limit Gradient 2"},
        {"190000100", "Meas.value error Start"},
        {"191000100", "Meas.value error End"},
        {"A0100xx00", "Alarm! Limit (#7)  12.3 >= 0.0 Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const std::vector<Item> events =
            Events("028", K("52", c.limit) + K("13", "120000071") + K("13", "000123072"));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].text, QByteArray("Sensor 0007: 15.01.24 / 12:00:00: ") + c.text);
        EXPECT_EQ(events[1].markTyp, 2);
    }

    // Without a value text the limit follows the name directly.
    TRohDatReader r;
    r.Initialize();
    // The limit field is set directly; with an empty value text the limit stays unscaled, 100
    // rather than 10.0.
    r.KFeldOld2 = QByteArrayView("A01000100");
    EXPECT_EQ(r.FormatLimitEvent(""), "Alarm! Limit (#7) >= 100 Start");
}

TEST_F(StoredDataEvents, EventsUseTheLanguageTexts)
{
    // Offset 0 selects the German texts: "Power failure Start" becomes "Stromausfall Beginn".
    LanguageOffset = 0; // the test main puts it back
    const std::vector<Item> events = Events("028", K("13", "083015002"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "Stromausfall Beginn: 15.01.24 / 08:30:15");
}

} // namespace
