// Channel values in the block-protocol answers: the three presentation
// styles, error codes, status words and time stamps, and one dialogue with
// the simulated logger.
#include "operations/OP1Values.h"
#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "support/Op1ValueAnswer.h"

#include <gtest/gtest.h>

namespace {

// Builds an answer from 10.12.26 12:00:00 holding channel 0001 alone, with the raw value, the
// decimals character and the kind; the kind "9700" marks a status word in the tests below.
QByteArray OneChannel(const QByteArray& raw, char decimals = '2', const QByteArray& kind = "0000")
{
    TSimOp1Channel c;
    c.Channel = "0001";
    c.Raw = raw;
    c.Decimals = decimals;
    c.Kind = kind;
    return SimOp1ValueAnswer("10.12.26", "12:00:00", {c});
}

// The day number from EncodeDate plus the elapsed fraction of the day, e.g. 12:00:00 adds 0.5.
double At(int y, int mo, int d, int h, int mi, int s)
{
    return EncodeDate(y, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// Runs with a communication object of the given station type.
struct TConnectedType
{
    explicit TConnectedType(int typ)
    {
        kom.KomPar.MsTypNr = typ;
        KomObj = &kom;
    }
    ~TConnectedType() { KomObj = nullptr; }
    TKomObj kom;
};

} // namespace

// The value time 23:59 comes after the answer time 00:05, so with false the value is dated to the
// day before the answer; with true the answer's own time is used.
TEST(DecodeOP1Value, TimeStampFromValueOrAnswerTime)
{
    const TSimOp1Channel c = SimOp1Channel("0001", "+01234", "235900");
    const QByteArray answer = SimOp1ValueAnswer("10.12.26", "00:05:00", {c});
    // The value was taken before the midnight of the answer's day.
    EXPECT_DOUBLE_EQ(DecodeOP1Value(answer, false, OP1ValueStyle::StyleValues).TimeStamp,
                     At(2026, 12, 9, 23, 59, 0));
    EXPECT_DOUBLE_EQ(DecodeOP1Value(answer, true, OP1ValueStyle::StyleValues).TimeStamp,
                     At(2026, 12, 10, 0, 5, 0));
}

TEST(DecodeOP1Value, MeasuredValuesAndErrorCodes)
{
    DecimalSeparator = ',';
    struct Case
    {
        QByteArray raw;
        char decimals;
        QByteArray values, observer;
        double value;
    };
    // The value is the raw number over ten to the decimals, 1234 with '2' giving 12.34, and text
    // that is no number gives 0. From 65520 to 65535 the code is raw minus 65520, so 65535 is
    // Err.15 and 99999 is Err.34479. From -32753 downward it is raw plus 32768, so -32758 is
    // Err.10, which the observer shows as "---". Error codes keep the raw number as Value,
    // undivided.
    const Case cases[] = {
        {"001234", '2', "12.34", "12,34", 12.34},
        {"-00005", '2', "-0.05", "-0,05", -0.05},
        {"000007", '0', "7", "7", 7},
        {"000007", 'x', "7", "7", 7}, // a non-digit counts as no decimals
        {"00abc1", '2', "0.00", "0,00", 0},
        {"065519", '0', "65519", "65519", 65519},
        {"-32752", '0', "-32752", "-32752", -32752},
        {"065520", '0', "Err.00", "Err.00", 65520},
        {"065535", '2', "Err.15", "Err.15", 65535},
        {"-32753", '0', "Err.15", "Err.15", -32753},
        {"-32758", '0', "Err.10", "---", -32758},
        // Code 34479 is shown whole, not as the different code 34.
        {"099999", '0', "Err.34479", "Err.34479", 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString() + " d=" + c.decimals);
        const QByteArray answer = OneChannel(c.raw, c.decimals);
        const TOP1Value v = DecodeOP1Value(answer, false, OP1ValueStyle::StyleValues);
        EXPECT_EQ(v.Channel, "0001");
        EXPECT_EQ(v.Text, c.values);
        EXPECT_DOUBLE_EQ(v.Value, c.value);
        // The bubbler style writes the same text as the values style, with a dot whatever the
        // separator; only the observer uses the program's comma.
        EXPECT_EQ(DecodeOP1Value(answer, false, OP1ValueStyle::StyleBubbler).Text, c.values);
        EXPECT_EQ(DecodeOP1Value(answer, false, OP1ValueStyle::StyleObserver).Text, c.observer);
    }
}

TEST(DecodeOP1Value, StatusWordsPerStyleAndFamily)
{
    // 5 is binary 101. Station type 25 shows it as twelve bits in groups of four, and type 27
    // reads only the lowest bit, "I" for 5 and "O" for 4.
    const QByteArray five = OneChannel("000005", '0', "9700");
    {
        TConnectedType typ(25);
        EXPECT_EQ(DecodeOP1Value(five, false, OP1ValueStyle::StyleValues).Text, " 0000 0000 0101");
    }
    {
        TConnectedType typ(27);
        EXPECT_EQ(DecodeOP1Value(five, false, OP1ValueStyle::StyleValues).Text, "I");
        EXPECT_EQ(DecodeOP1Value(OneChannel("000004", '0', "9700"), false, OP1ValueStyle::StyleValues).Text,
                  "O");
    }
    // For the bubbler style the family flags set here decide the form, not the station type of a
    // KomObj.
    SetFamilyFlagsFromSelDeviceNo("025");
    EXPECT_EQ(DecodeOP1Value(five, false, OP1ValueStyle::StyleBubbler).Text, "000000000101");
    SetFamilyFlagsFromSelDeviceNo("0271");
    EXPECT_EQ(DecodeOP1Value(five, false, OP1ValueStyle::StyleBubbler).Text, "1");
    const TOP1Value observed = DecodeOP1Value(five, false, OP1ValueStyle::StyleObserver);
    EXPECT_EQ(observed.Text, "5");
    EXPECT_DOUBLE_EQ(observed.Value, 5);
    // The error range of a status word counts only for the observer.
    const QByteArray errorWord = OneChannel("065521", '0', "9700");
    // 65521 lies in the error range, so the observer shows Err.01, while the bubbler style shows
    // the low twelve bits of 0xFFF1, "111111110001".
    EXPECT_EQ(DecodeOP1Value(errorWord, false, OP1ValueStyle::StyleObserver).Text, "Err.01");
    SetFamilyFlagsFromSelDeviceNo("025");
    EXPECT_EQ(DecodeOP1Value(errorWord, false, OP1ValueStyle::StyleBubbler).Text, "111111110001");
    // Status words are not divided by the decimals.
    EXPECT_DOUBLE_EQ(
        DecodeOP1Value(OneChannel("000005", '2', "9700"), false, OP1ValueStyle::StyleValues).Value, 5);
}

TEST(DecodeOP1Value, MissingItemsLeaveThePresets)
{
    const QByteArray head = SimOp1ValueHead("10.12.26", "12:00:00");
    struct Case
    {
        QByteArray answer;
        QByteArray channel;
        double timeStamp;
    };
    // Untouched items keep their presets: empty channel and text, value -9999999, time stamp -1. A
    // K24 time without a K28 date leaves the time stamp at -1, a K28 date gives midnight of that
    // day, and without K20 the answer's time is not added even though it is read with true.
    const Case cases[] = {
        {"", "", -1.0},
        {"K240"
         "12:00:00"
         "K0600000"
         "0003",
         "", -1.0},
        {"K280"
         "10.12.26"
         "K0600000"
         "0003",
         "", EncodeDate(2026, 12, 10)},
        {head, "", EncodeDate(2026, 12, 10)},
        // K28 and K24 without K20: the channel and the bare date.
        {head + "K0600000"
                "0003",
         "0003", EncodeDate(2026, 12, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        const TOP1Value v = DecodeOP1Value(c.answer, true, OP1ValueStyle::StyleValues);
        EXPECT_EQ(v.Channel, c.channel);
        EXPECT_TRUE(v.Text.isEmpty());
        EXPECT_EQ(v.Value, -9999999.0);
        EXPECT_DOUBLE_EQ(v.TimeStamp, c.timeStamp);
    }
    // An answer cut inside the value: no number, no reading past the end.
    const QByteArray whole = OneChannel("+01");
    // Six bytes are cut from the end, inside the value, and the result reads as zero with the
    // default two decimals.
    const TOP1Value cut = DecodeOP1Value(whole.left(whole.size() - 6), false, OP1ValueStyle::StyleValues);
    EXPECT_EQ(cut.Text, "0.00");
}

TEST(DecodeOP1Value, AllChannelsInOnePassAsByRenaming)
{
    const QByteArray answer = SimOp1ValueAnswer("10.12.26", "12:00:00",
                                                {SimOp1Channel("0001", "+00100", "110000", '1'),
                                                 SimOp1Channel("0002", "-00020", "113000", '0'),
                                                 SimOp1Channel("0003", "+00003", "115900", '2')});
    const QList<TOP1Value> all = DecodeOP1Values(answer, false, OP1ValueStyle::StyleValues);
    ASSERT_EQ(all.size(), 3);
    QByteArray renamed = answer;
    // Renaming each K06 and K20 already decoded to "Kxx" makes the single-value decoder find the
    // next channel, so both paths must agree channel by channel.
    for (const TOP1Value& v : all) {
        const TOP1Value one = DecodeOP1Value(renamed, false, OP1ValueStyle::StyleValues);
        EXPECT_EQ(v.Channel, one.Channel);
        EXPECT_EQ(v.Text, one.Text);
        EXPECT_DOUBLE_EQ(v.TimeStamp, one.TimeStamp);
        renamed.replace(renamed.indexOf("K06"), 3, "Kxx");
        renamed.replace(renamed.indexOf("K20"), 3, "Kxx");
    }
    // +00100 with one decimal is 10.0, -00020 with none is -20, and +00003 with two is 0.03.
    EXPECT_EQ(all[0].Text, "10.0");
    EXPECT_EQ(all[1].Text, "-20");
    EXPECT_EQ(all[2].Text, "0.03");
    // A K06 without its K20 ends the list with the bare channel.
    const QList<TOP1Value> short_ = DecodeOP1Values(answer + "K0600000"
                                                             "0009",
                                                    false, OP1ValueStyle::StyleValues);
    ASSERT_EQ(short_.size(), 4);
    EXPECT_EQ(short_[3].Channel, "0009");
    EXPECT_TRUE(short_[3].Text.isEmpty());
}
