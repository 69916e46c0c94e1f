/*
 * Checks the configuration binary byte for byte. AddParamList encodes single values, and
 * ConfigBinDecodeValue decodes scalars and arrays, including input cut one byte short. Assemble
 * builds whole files: the header fields for each device family, the directory, the link list, the
 * 0xFF reserve and the padding. The file also tests the version field, the station time and writes
 * that are refused with a single message. Last, it tests how TConfiguration renews the header
 * times. Small helpers turn spaced hex into input and read little-endian header fields, so the
 * expected offsets stay literal numbers.
 */
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/Configuration.h"
#include "support/QueuedDialogService.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The spaces in the literal are only there for reading and are removed before hex decoding.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

// Reads a little-endian 32-bit value at byte offset o. Each byte goes through uint8_t, so a char
// above 0x7F is not sign-extended into the higher bits.
uint32_t u32(const QByteArray& b, int o)
{
    return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 | uint32_t(uint8_t(b[o + 2])) << 16 |
           uint32_t(uint8_t(b[o + 3])) << 24;
}

uint16_t u16(const QByteArray& b, int o)
{
    return uint16_t(uint8_t(b[o]) | uint8_t(b[o + 1]) << 8);
}

ParamVariant floats(std::initializer_list<float> v)
{
    QVector<ParamVariant> e;
    for (float f : v)
        e.append(ParamVariant::fromSingle(f));
    return ParamVariant::fromArray(ParamVariant::Type::Single, e);
}

// Builds an array that is tagged with element type t, while the elements themselves are always
// created as 32-bit values.
ParamVariant ints(ParamVariant::Type t, std::initializer_list<int> v)
{
    QVector<ParamVariant> e;
    for (int i : v)
        e.append(ParamVariant::fromInt32(i));
    return ParamVariant::fromArray(t, e);
}

// Answers every dialog with OK and keeps the texts shown.
struct MessageCapture
{
    TQueuedDialogService dlg;
    // Bound to the member of dlg, which is declared first and therefore already exists when this
    // reference is set.
    QList<TMessageDlgRequest>& Messages = dlg.Messages;
    QStringList texts() const
    {
        QStringList t;
        for (const auto& m : dlg.Messages)
            t << m.Text;
        return t;
    }
    // Queues ten OK answers, more than any test here raises, so every dialog gets an answer.
    MessageCapture()
    {
        for (int i = 0; i < 10; ++i)
            dlg.MessageAnswers.enqueue(mrOk);
    }
};

// An empty fixture that only groups the encoder tests under TEST_F.
class ConfigBinEncode : public ::testing::Test
{
};

} // namespace

TEST_F(ConfigBinEncode, ValuesAreStoredByteExact)
{
    struct Case
    {
        const char* name;
        uint16_t tag;
        ParamVariant value;
        QByteArray bytes;
    };
    // The expected bytes are little-endian, and the value is cut to the width of its tag. For
    // example, tag 3 keeps the low 16 bits of 0x12345, which gives 45 23. Tag 20 adds a zero
    // terminator, so "AB" is counted as three bytes.
    const std::vector<Case> cases = {
        {"tag 20 gets a terminator", 20, ParamVariant("AB"), hex("0A00 0300 414200")},
        {"empty string", 10, ParamVariant(""), hex("0A00 0000")},
        {"empty string with terminator", 20, ParamVariant(""), hex("0A00 0100 00")},
        {"string bytes unchanged", 10, ParamVariant(QByteArray("\xE4\x00z", 3)), hex("0A00 0300 E4007A")},
        {"signed 16 keeps the low bits", 2, ParamVariant(-1), hex("0200 FFFF")},
        {"unsigned 16 keeps the low bits", 3, ParamVariant(0x12345), hex("0300 4523")},
        {"signed 32", 4, ParamVariant(-2), hex("0400 FEFFFFFF")},
        {"unsigned 32 above 2^31", 5, ParamVariant::fromUInt32(0xF0000001u), hex("0500 010000F0")},
        {"float", 6, ParamVariant(1.5), hex("0600 0000C03F")},
        {"float from an integer", 6, ParamVariant(2), hex("0600 00000040")},
        {"16-bit array", 12, ints(ParamVariant::Type::Int16, {1, -1}), hex("0C00 0200 0100 FFFF")},
        {"empty array", 14, ints(ParamVariant::Type::Int32, {}), hex("0E00 0000")},
        {"unsigned 32 array", 15, ints(ParamVariant::Type::Int32, {-1}), hex("0F00 0100 FFFFFFFF")},
        {"float array is stored whole", 16, floats({1.0f, 2.0f, -999999.0f, 4.0f}),
         hex("1000 0400 0000803F 00000040 F02374C9 00008040")},
    };
    for (const Case& c : cases) {
        ConfigBinEncoder enc;
        ASSERT_TRUE(enc.AddParamList(c.tag, c.value)) << c.name;
        // Compared as spaced hex, so a mismatch shows as readable bytes.
        EXPECT_EQ(enc.ParamListe.toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString()) << c.name;
        // After each value the write position must equal the buffer size, so pointer and buffer
        // agree.
        EXPECT_EQ(enc.ParamListPtr, enc.ParamListe.size()) << c.name;
    }
}

TEST(ConfigBinDecode, EveryIntegerKindAsScalarAndAsArray)
{
    using T = ParamVariant::Type;
    auto array = [](T t, QVector<ParamVariant> e) { return ParamVariant::fromArray(t, e); };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        ParamVariant expected; // the scalar, or the array
    };
    // The last case declares three floats, but the second is -999999.0, the bytes the encoder test
    // writes for that value. Decoding stops there with only the first element, while the encoder
    // stores such an array whole.
    const std::vector<Case> cases = {
        {"signed 16", hex("0200 FEFF"), ParamVariant::fromInt16(-2)},
        {"unsigned 16", hex("0300 FEFF"), ParamVariant::fromUInt16(0xFFFE)},
        {"signed 32", hex("0400 FEFFFFFF"), ParamVariant::fromInt32(-2)},
        {"unsigned 32", hex("0500 FEFFFFFF"), ParamVariant::fromUInt32(0xFFFFFFFEu)},
        {"signed 16 array", hex("0C00 0200 0100 FFFF"),
         array(T::Int16, {ParamVariant::fromInt16(1), ParamVariant::fromInt16(-1)})},
        {"unsigned 16 array", hex("0D00 0200 0100 FFFF"),
         array(T::UInt16, {ParamVariant::fromUInt16(1), ParamVariant::fromUInt16(0xFFFF)})},
        {"signed 32 array", hex("0E00 0200 01000000 FFFFFFFF"),
         array(T::Int32, {ParamVariant::fromInt32(1), ParamVariant::fromInt32(-1)})},
        {"unsigned 32 array", hex("0F00 0200 01000000 FFFFFFFF"),
         array(T::UInt32, {ParamVariant::fromUInt32(1), ParamVariant::fromUInt32(0xFFFFFFFFu)})},
        {"float array cut at the end mark", hex("1000 0300 0000803F F02374C9 00008040"),
         array(T::Single, {ParamVariant::fromSingle(1.0f)})},
    };
    for (const Case& c : cases) {
        ConfigBinValue v;
        // Every case decodes from offset 0 and must succeed on the full bytes.
        ASSERT_EQ(ConfigBinDecodeValue(c.bytes, 0, &v), ConfigBinValueStatus::Ok) << c.name;
        EXPECT_EQ(v.isArray ? v.array : v.scalar, c.expected) << c.name;
        // One byte short of the last element: nothing is read past the end.
        ConfigBinValue cut;
        EXPECT_EQ(ConfigBinDecodeValue(c.bytes.chopped(1), 0, &cut), ConfigBinValueStatus::OutOfFile)
            << c.name;
        // A failed read leaves both outputs empty instead of keeping a partial value.
        EXPECT_TRUE(cut.scalar.isEmpty() && cut.array.isEmpty()) << c.name;
    }
}

TEST_F(ConfigBinEncode, Type25DirectoryReserveAndPointerBase)
{
    ConfigBinEncoder enc;
    enc.KonfigElement.FuncNr = 16;
    enc.KonfigElement.InstNr = 1;
    enc.KonfigElement.AddrInfoPtr = -1;
    // 49 entries for function 16, each with AddrInfoPtr -1, so they have no link.
    for (int i = 1; i <= 49; ++i)
        enc.WriteParam(uint16_t(i), 3, ParamVariant(i));
    // One function with a link entry to see the link pointer converted as well.
    enc.KonfigElement.FuncNr = 17;
    // The pointer aims at the current end of the link list, where the next link entry will go.
    enc.KonfigElement.AddrInfoPtr = enc.LinkListPtr;
    // One link entry followed by an all-zero entry. They show up as the six bytes checked below,
    // three bytes each.
    enc.AddLinkList({{3, 17, 1}, {0, 0, 0}});
    enc.WriteParam(1, 3, ParamVariant(1));
    // The 49 entries above plus this one give 50.
    ASSERT_EQ(enc.entryCount(), 50);

    // For type 25, the header takes 256 bytes and each directory entry 12 bytes, so 50 entries end
    // at 856. The link list still starts at 2056, and every pointer carries the base 0x800000.
    const QByteArray f = enc.Assemble(ConfigBinFamily::forDeviceType(25), 100, 200, "3.16.5");
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f.size() % 1024, 0);
    EXPECT_EQ(u32(f, 14), 2056u + 0x800000u);              // link list start
    EXPECT_EQ(u32(f, 10), 256u + 12 * 50 + 0x800000u);     // directory end
    // The parameter area starts after the 6 link bytes and holds 50 values of 4 bytes: 2056 + 6 +
    // 200 = 2262, plus the base.
    EXPECT_EQ(u32(f, 18), 2056u + 6 + 50 * 4 + 0x800000u); // parameter end
    EXPECT_EQ(u32(f, 22), uint32_t(f.size()));             // plain length
    EXPECT_EQ(u16(f, 26), 25);
    // First entry: no link, value right after the link list.
    EXPECT_EQ(u32(f, 256 + 2), 0u);
    EXPECT_EQ(u32(f, 256 + 8), 2056u + 6 + 0x800000u);
    // Last entry: link pointer at the link list start.
    const int last = 256 + 12 * 49;
    EXPECT_EQ(uint8_t(f[last]), 17);
    EXPECT_EQ(u32(f, last + 2), 2056u + 0x800000u);
    EXPECT_EQ(f.mid(2056, 6), hex("031101 000000"));
    // The reserve behind the last entry is 0xFF up to the link list.
    EXPECT_EQ(f.mid(256 + 600, 2056 - 856), QByteArray(2056 - 856, char(0xFF)));
}

TEST_F(ConfigBinEncode, HeaderFieldsPerFamily)
{
    struct Case
    {
        const char* sel;
        bool t27, t28, s0252, s0271, s02801;
        uint16_t type, subtype;
        const char* signature;
        int block;
    };
    const std::vector<Case> cases = {
        {"025", false, false, false, false, false, 25, 0, "VIB01M", 1024},
        {"0252", false, false, true, false, false, 25, 0, "VIB01M", 1024},
        {"027", true, false, false, false, false, 27, 0, "VIM01M", 128},
        {"0271", true, false, false, true, false, 27, 1, "VIM01M", 128},
        {"02800", false, true, false, false, false, 28, 0, "VIL01M", 128},
        {"02801", false, true, false, false, true, 28, 1, "VIL01M", 128},
    };
    // ConfigBinFamily::current() reads these global flags, so each case sets all five before
    // encoding.
    for (const Case& c : cases) {
        DeviceType27Flag = c.t27;
        DeviceType28Flag = c.t28;
        Subtype0252Flag = c.s0252;
        Subtype0271Flag = c.s0271;
        Subtype02801Flag = c.s02801;
        ConfigBinEncoder enc;
        enc.KonfigElement = {1, 1, -1, 0, 0};
        enc.WriteParam(1, 3, ParamVariant(1));
        // The negative config time is written as given, and the sign survives the read-back below.
        const QByteArray f = enc.Assemble(ConfigBinFamily::current(), -9999999, 42, "3.16.5");
        ASSERT_FALSE(f.isEmpty()) << c.sel;
        // Header layout: two 0xFF bytes, the config time at 2, the parameter time at 6, the type
        // at 26, the subtype at 28 and six signature bytes at 30. Bytes 56 to 255 are filled with
        // 0xFF.
        EXPECT_EQ(f.left(2), hex("FFFF")) << c.sel;
        EXPECT_EQ(int32_t(u32(f, 2)), -9999999) << c.sel;
        EXPECT_EQ(u32(f, 6), 42u) << c.sel;
        EXPECT_EQ(u16(f, 26), c.type) << c.sel;
        EXPECT_EQ(u16(f, 28), c.subtype) << c.sel;
        EXPECT_EQ(f.mid(30, 6), QByteArray(c.signature)) << c.sel;
        // The block size is 1024 for type 25 and 128 for types 27 and 28.
        EXPECT_EQ(f.size() % c.block, 0) << c.sel;
        EXPECT_EQ(f.mid(56, 200), QByteArray(200, char(0xFF))) << c.sel;
    }
}

TEST_F(ConfigBinEncode, PaddingToTheBlockSize)
{
    // Type 27/28: header 256 + directory 24 + one string value of 4 + len bytes.
    struct Case
    {
        uint16_t type;
        int unpadded;
        int expected;
    };
    const std::vector<Case> cases = {
        {27, 1000, 1024}, {27, 1024, 1024}, {28, 1000, 1024}, {28, 1024, 1024},
        {28, 1025, 1152}, {25, 2000, 2048}, {25, 2048, 2048}, {25, 2049, 3072},
    };
    for (const Case& c : cases) {
        const ConfigBinFamily fam = ConfigBinFamily::forDeviceType(c.type);
        // The string length is chosen so that header, directory, the 4-byte value head and the
        // string end exactly at unpadded. For example, type 28 at 1025 pads up to 1152, the next
        // multiple of 128, and type 25 at 2049 pads up to 3072.
        const int len = c.unpadded - 256 - fam.directoryArea(1) - 4;
        ConfigBinEncoder enc;
        enc.KonfigElement = {1, 1, -1, 0, 0};
        enc.WriteParam(2, 10, ParamVariant(QByteArray(len, 'x')));
        const QByteArray f = enc.Assemble(fam, 0, 0, "1");
        ASSERT_EQ(f.size(), c.expected) << c.type << " " << c.unpadded;
        // The padding is 0xFF up to the block boundary.
        EXPECT_EQ(f.mid(c.unpadded), QByteArray(c.expected - c.unpadded, char(0xFF)));
        // The parameter end pointer, minus the family base, marks the unpadded length, so the
        // padding lies outside the data.
        EXPECT_EQ(u32(f, 18) - fam.pointerBase, uint32_t(c.unpadded));
    }
}

TEST_F(ConfigBinEncode, VersionField)
{
    // The field is always 20 bytes: a fixed prefix and then the version, padded with spaces. A
    // longer version is cut at 20 bytes, so the second case loses "beta".
    EXPECT_EQ(ConfigBinVersionField("3.16.5"), QByteArray(" TAVIK0 3.16.5      "));
    EXPECT_EQ(ConfigBinVersionField("3.16.5.1234-beta"), QByteArray(" TAVIK0 3.16.5.1234-"));
    ConfigBinEncoder enc;
    const QByteArray f = enc.Assemble(ConfigBinFamily::forDeviceType(28), 0, 0, "3.16.5");
    // Bytes 36 to 55 of an assembled file hold the field, even when no entries were written.
    EXPECT_EQ(f.mid(36, 20), QByteArray(" TAVIK0 3.16.5      "));
}

TEST_F(ConfigBinEncode, StationTime)
{
    const qint64 y2000 = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // The result is seconds since 2000 plus the offset in minutes times 60, so 60 gives 3600.
    // Milliseconds round to the nearest second, with halves going to the even one: 0.5 s gives 0,
    // 1.5 s gives 2 and -1.5 s gives -2.
    EXPECT_EQ(ConfigBinStationTime(y2000, 0), 0);
    EXPECT_EQ(ConfigBinStationTime(y2000, 60), 3600);
    EXPECT_EQ(ConfigBinStationTime(y2000, -60), -3600);
    EXPECT_EQ(ConfigBinStationTime(y2000 + 500, 0), 0); // halves to even
    EXPECT_EQ(ConfigBinStationTime(y2000 + 1500, 0), 2);
    EXPECT_EQ(ConfigBinStationTime(y2000 + 1499, 0), 1);
    EXPECT_EQ(ConfigBinStationTime(y2000 - 1500, 0), -2);
}

TEST_F(ConfigBinEncode, FaultsRefuseTheFileInsteadOfCorruptingIt)
{
    struct Case
    {
        const char* name;
        std::function<void(ConfigBinEncoder&)> write;
        const char* shownWhileEncoding; // empty: shown by Assemble
    };
    const std::vector<Case> cases = {
        {"unknown tag", [](ConfigBinEncoder& e) { e.WriteParam(2, 7, ParamVariant(1)); },
         "Internal error in ADDPARAMLIST"},
        {"value of the wrong kind", [](ConfigBinEncoder& e) { e.WriteParam(2, 4, ParamVariant("abc")); },
         "Internal error in ADDPARAMLIST"},
        {"scalar for an array tag", [](ConfigBinEncoder& e) { e.WriteParam(2, 16, ParamVariant(1.0)); },
         "Internal error in ADDPARAMLIST"},
        {"string with terminator over 65535",
         [](ConfigBinEncoder& e) { e.WriteParam(2, 20, ParamVariant(QByteArray(65535, 'a'))); }, ""},
        {"string over 65535",
         [](ConfigBinEncoder& e) { e.WriteParam(2, 10, ParamVariant(QByteArray(65536, 'a'))); }, ""},
        {"array over 65535 elements",
         [](ConfigBinEncoder& e) {
             e.WriteParam(2, 12,
                          ParamVariant::fromArray(ParamVariant::Type::Int16,
                                                  QVector<ParamVariant>(65536, ParamVariant(1))));
         },
         ""},
        {"10001 directory entries",
         [](ConfigBinEncoder& e) {
             for (int i = 0; i < 10001; ++i)
                 e.WriteParam(2, 3, ParamVariant(i));
         },
         ""},
    };
    // Each case starts with a fresh capture and a fresh encoder for function 16.
    for (const Case& c : cases) {
        MessageCapture msgs;
        ConfigBinEncoder enc;
        enc.KonfigElement = {16, 1, -1, 0, 0};
        c.write(enc);
        EXPECT_TRUE(enc.failed()) << c.name;
        // Only the first line of the joined texts is compared, so detail after a line break is not
        // checked.
        EXPECT_EQ(msgs.texts().join("|").section('\n', 0, 0), QString(c.shownWhileEncoding)) << c.name;
        const int shown = msgs.Messages.size();
        // A failed encoder makes Assemble return an empty result.
        EXPECT_TRUE(enc.Assemble(ConfigBinFamily::forDeviceType(28), 0, 0, "1").isEmpty()) << c.name;
        // Each fault is told once: when it happens, or when the file is refused.
        EXPECT_EQ(msgs.Messages.size(), 1) << c.name;
        if (*c.shownWhileEncoding) {
            EXPECT_EQ(shown, 1) << c.name;
        }
    }
}

TEST_F(ConfigBinEncode, LimitsThatStillFit)
{
    MessageCapture msgs;
    ConfigBinEncoder enc;
    enc.KonfigElement = {16, 1, -1, 0, 0};
    // Each limit is met exactly: 65534 bytes plus the terminator, 65535 bytes without one, 65535
    // array elements and 10000 entries. One more of each is refused in the test above.
    enc.WriteParam(2, 20, ParamVariant(QByteArray(65534, 'a')));
    enc.WriteParam(3, 10, ParamVariant(QByteArray(65535, 'b')));
    enc.WriteParam(
        4, 13,
        ParamVariant::fromArray(ParamVariant::Type::UInt16, QVector<ParamVariant>(65535, ParamVariant(7))));
    // The count includes the three entries written above.
    while (enc.entryCount() < 10000)
        enc.WriteParam(5, 3, ParamVariant(1));
    EXPECT_FALSE(enc.failed());
    EXPECT_FALSE(enc.Assemble(ConfigBinFamily::forDeviceType(25), 0, 0, "1").isEmpty());
    EXPECT_TRUE(msgs.Messages.isEmpty());
}

TEST_F(ConfigBinEncode, HeaderTimesRenewedByTheChangeFlags)
{
    const qint64 y2000 = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 now = y2000 + 1000 * 1000; // station time 1000 s + 60 min lag = 4600
    struct Case
    {
        int32_t config, param;
        bool configChanged, paramsChanged;
        int32_t expConfig, expParam;
    };
    // -9999999 marks a time that was never set, and it is replaced by the current station time. A
    // config change renews both times, while a parameter change renews only the parameter time.
    const std::vector<Case> cases = {
        {-9999999, -9999999, false, false, 4600, 4600},
        {5, 6, false, false, 5, 6},
        {5, 6, true, false, 4600, 4600},
        {5, 6, false, true, 5, 4600},
        {5, -9999999, false, false, 5, 4600},
    };
    for (const Case& c : cases) {
        TConfiguration cfg;
        TConfigBinTimes t{c.config, c.param, false, false};
        const QByteArray f = cfg.AssembleConfigBin(t, c.configChanged, c.paramsChanged, "3.16.5", now, 60);
        ASSERT_FALSE(f.isEmpty());
        EXPECT_EQ(t.ZeitLastConfig, c.expConfig);
        EXPECT_EQ(t.ZeitLastParam, c.expParam);
        // These flags report which of the two times was replaced.
        EXPECT_EQ(t.ZeitLastConfigAufLoggerZeit, c.expConfig != c.config);
        EXPECT_EQ(t.ZeitLastParamAufLoggerZeit, c.expParam != c.param);
        // The header carries the same times that the structure returns.
        EXPECT_EQ(int32_t(u32(f, 2)), c.expConfig);
        EXPECT_EQ(int32_t(u32(f, 6)), c.expParam);
    }
}
