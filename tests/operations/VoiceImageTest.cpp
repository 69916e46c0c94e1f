// The voice image: writing from the announcements over a prompt folder the
// test makes, reading it back, and the images the reader must refuse.
#include "operations/VoiceImage.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "support/TempDir.h"
#include "support/VoicePromptFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Assembles a little-endian 32-bit word from the four bytes at offset at, so the bytes 10 00 00 00
// give 16. The caller must leave four bytes from at inside image.
quint32 U32(const QByteArray& image, qint64 at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(image[at + i])) << (8 * i);
    return v;
}

// The element data of announcement k (1-based) and the wave table's entries.
struct TParsedImage
{
    // Holds the element bytes of each announcement, with the End byte included. Index 0 is
    // announcement 1.
    QList<QByteArray> data;
    // Holds the offset of each wave record, with entry k at index k - 1.
    QList<quint32> waveEntries;
    // A record opens with a 256-byte header: a 4-byte audio length, then a 252-byte name padded
    // with zero bytes. Dropping the zeros leaves the name.
    QByteArray waveName(int index, const QByteArray& image) const
    {
        return image.mid(waveEntries[index - 1] + 4, 252).replace('\0', "");
    }
    // The length word at the start of the record gives how many audio bytes follow the 256-byte
    // header.
    QByteArray waveAudio(int index, const QByteArray& image) const
    {
        const quint32 at = waveEntries[index - 1];
        return image.mid(at + 256, U32(image, at));
    }
};

// Offset 8 of the header holds the announcement table and offset 12 the wave table. Each table is
// a count word followed by 4-byte record offsets. The wave loop stops one short of the stored
// count, so waveEntries gets count minus one offsets.
TParsedImage Parse(const QByteArray& image)
{
    TParsedImage p;
    const quint32 t = U32(image, 8), w = U32(image, 12);
    for (quint32 k = 1; k <= U32(image, t); ++k) {
        const quint32 at = U32(image, t + 4 * k);
        p.data << image.mid(at + 256, U32(image, at));
    }
    for (quint32 k = 1; k < U32(image, w); ++k)
        p.waveEntries << U32(image, w + 4 * k);
    return p;
}

// Every test gets a fresh temporary directory holding a generated prompt folder named VOICE. The
// image is always written as BRIXVOICE.BIN beside it.
class VoiceImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Values such as "0.5" are parsed and shown with a dot, whatever the locale. The expected
        // strings below depend on that.
        DecimalSeparator = '.';
        folder = dir.file("VOICE") + u'/';
        ASSERT_TRUE(MakeVoicePromptFolder(folder));
        prompts = VoicePromptNames(folder);
    }
    // An empty string means the image was written; anything else is the error text.
    QString Write(const TVoiceAnnouncements& a, TVoiceVariant v = TVoiceVariant::Rockwell)
    {
        return WriteVoiceImage(a, prompts, folder, v, false, image());
    }
    QString image() const { return dir.file("BRIXVOICE.BIN"); }
    QByteArray Bytes() const { return dir.read("BRIXVOICE.BIN"); }
    // Closes the given elements with End (code 0). Adds a second announcement "Alarm 1" that holds
    // only End, so every image has exactly two announcements.
    static TVoiceAnnouncements One(QList<TVoiceElement> elements)
    {
        elements << VoiceElement(0, {});
        return {{"Standard", elements}, {"Alarm 1", {VoiceElement(0, {})}}};
    }

    TestTempDir dir;
    QString folder;
    QStringList prompts;
};

// Uses most element codes once, including a coded element with an empty slot between two prompts.
TVoiceAnnouncements Sample()
{
    return {{"Standard",
             {VoiceElement(2, "(087)hello.wav"), VoiceElement(1, "0.5"), VoiceElement(4, "2"),
              VoiceElement(18, "0001"), VoiceElement(17, "0A12"), VoiceElement(5, {}),
              VoiceElement(19, "V05"), VoiceElement(23, "V07 /(100)low.wav//(101)high.wav"),
              VoiceElement(16, "0003"), VoiceElement(20, "V02"), VoiceElement(21, "V03"),
              VoiceElement(22, "V04"), VoiceElement(2, "(088)bye.wav"), VoiceElement(0, {})}},
            {"Alarm 1", {VoiceElement(2, "(091)alarm.wav"), VoiceElement(0, {})}}};
}

} // namespace

TEST_F(VoiceImage, WriteReadWriteGivesTheSameBytesInEveryVariant)
{
    // Each variant has its own 4-byte magic at the start of the image.
    for (const auto& [variant, magic] :
         {std::pair{TVoiceVariant::Rockwell, "OVR1"}, std::pair{TVoiceVariant::ALaw, "OVA1"},
          std::pair{TVoiceVariant::MP3, "OVM1"}}) {
        SCOPED_TRACE(magic);
        ASSERT_EQ(Write(Sample(), variant), QString());
        const QByteArray first = Bytes();
        EXPECT_EQ(first.left(4), QByteArray(magic));
        // Offset 4 holds the size of the whole image, and the announcement table starts right
        // after the 16-byte header.
        EXPECT_EQ(U32(first, 4), quint32(first.size()));
        EXPECT_EQ(U32(first, 8), 16u);

        TVoiceAnnouncements read;
        // The reader returns the variant as an int. Rockwell reads back as 0, as the later tests
        // expect.
        ASSERT_EQ(ReadVoiceImage(first, read, 64), int(variant));
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0].Elements, Sample()[0].Elements);
        EXPECT_EQ(read[1].Name, QByteArray("Alarm 1"));

        ASSERT_EQ(Write(read, variant), QString());
        EXPECT_EQ(Bytes(), first);
    }
}

TEST_F(VoiceImage, FixedPromptsKeepTheirPlacesAndClicksFillTheGaps)
{
    // No element speaks a number: (010) to (059) are clicks; (005)05b is a
    // second prompt with number 5 and is left out.
    ASSERT_EQ(Write(One({VoiceElement(2, "(087)hello.wav")})), QString());
    const QByteArray image = Bytes();
    // Entry k holds the prompt numbered k - 1. Entry 88 is (087)hello.wav and entry 92 is
    // (091)alarm.wav.
    const TParsedImage p = Parse(image);
    // The Text element's request adds entry 93, pointing to the record of entry 88.
    ASSERT_EQ(p.waveEntries.size(), 93);
    // Entry 93 sits at index 92 and entry 88 at index 87.
    EXPECT_EQ(p.waveEntries[92], p.waveEntries[87]);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(p.waveName(k, image), QStringLiteral("(00%1)0%1.WAV").arg(k - 1).toLatin1()) << k;
    for (int k = 11; k <= 70; ++k)
        EXPECT_EQ(p.waveName(k, image), QByteArray("(069)click.wav")) << k;
    EXPECT_EQ(p.waveName(88, image), QByteArray("(087)hello.wav"));
    EXPECT_EQ(p.waveName(92, image), QByteArray("(091)alarm.wav"));
    // Every click entry points to the one record; the element names entry 88.
    EXPECT_EQ(p.waveEntries[10], p.waveEntries[60]);
    // Code 2 followed by 0x58 = 88 names entry 88, and the trailing zero is End.
    EXPECT_EQ(p.data[0], QByteArray("\x02\x58\x00", 3));
}

TEST_F(VoiceImage, AudioEscapesTheEscapeByteExceptInMp3)
{
    // Both files hold the escape byte 0x10, once before 0x41 and twice at the end.
    ASSERT_TRUE(WriteVoiceFixtureFile(folder + "(000)00.ROC", QByteArray("\x10\x41\x10\x10", 4)));
    ASSERT_TRUE(WriteVoiceFixtureFile(folder + "(000)00.MP3", QByteArray("\x10\x41\x10\x10", 4)));
    ASSERT_EQ(Write(One({})), QString());
    QByteArray image = Bytes();
    // In Rockwell each 0x10 is doubled, so the 4 source bytes become 7.
    EXPECT_EQ(Parse(image).waveAudio(1, image), QByteArray("\x10\x10\x41\x10\x10\x10\x10", 7));
    ASSERT_EQ(Write(One({}), TVoiceVariant::MP3), QString());
    image = Bytes();
    EXPECT_EQ(Parse(image).waveAudio(1, image), QByteArray("\x10\x41\x10\x10", 4));
}

// Reading an image the program wrote and writing it again gives the same
// bytes, for every kind of element the writer produces.
TEST_F(VoiceImage, ReadAndWriteAgainKeepsTheBytes)
{
    // Replaces only the name of the second announcement and leaves its elements as they are.
    const auto withSecondName = [](TVoiceAnnouncements a, const QByteArray& name) {
        a[1].Name = name;
        return a;
    };
    const struct
    {
        const char* what;
        TVoiceAnnouncements announcements;
    } cases[] = {
        {"every element", Sample()},
        {"character and an unknown code",
         One({VoiceElement(3, "q"), VoiceElement(7, {}), VoiceElement(30, {})})},
        {"click in the last slot", One({VoiceElement(23, "V05 /(100)low.wav/(069)click.wav")})},
        {"click inside and last",
         One({VoiceElement(23, "V05 /(069)click.wav/(100)low.wav//(069)click.wav")})},
        {"only a click", One({VoiceElement(23, "V05 /(069)click.wav")})},
        {"no slot", One({VoiceElement(23, "V05")})},
        {"empty second name", withSecondName(Sample(), {})},
        {"second name a number", withSecondName(Sample(), "Alarm 7")},
    };
    // A second read of the rewritten bytes must give the same names and elements as the first
    // read. This checks the reader on its own output as well as the writer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Write(c.announcements), QString());
        const QByteArray first = Bytes();
        TVoiceAnnouncements read;
        ASSERT_EQ(ReadVoiceImage(first, read, 64), 0);
        ASSERT_EQ(Write(read), QString());
        EXPECT_EQ(Bytes(), first);
        TVoiceAnnouncements again;
        ASSERT_EQ(ReadVoiceImage(Bytes(), again, 64), 0);
        ASSERT_EQ(again.size(), read.size());
        for (qsizetype k = 0; k < read.size(); ++k) {
            EXPECT_EQ(again[k].Name, read[k].Name);
            EXPECT_EQ(again[k].Elements, read[k].Elements);
        }
    }
}

TEST_F(VoiceImage, PayloadsOfTheElements)
{
    struct Case
    {
        TVoiceElement element;
        QByteArray data;
    } cases[] = {
        {VoiceElement(1, "0.25"), QByteArray("\x01\x02", 2)},
        {VoiceElement(1, "0.75"), QByteArray("\x01\x08", 2)},
        {VoiceElement(1, "25"), QByteArray("\x01\xFA", 2)},
        {VoiceElement(4, "7"), QByteArray("\x04\x07", 2)},
        {VoiceElement(17, "12"), QByteArray("\x11"
                                            "0012",
                                            5)},
        {VoiceElement(16, "ABCDE"), QByteArray("\x10"
                                               "ABCD",
                                               5)},
        {VoiceElement(22, "V123"), QByteArray("\x16\x7B", 2)},
        {VoiceElement(3, "q"), QByteArray("\x03\x00", 2)},
        // Empty slots at the end are dropped; an empty slot inside is the click
        // (entry 11, its request adding entry 93).
        {VoiceElement(23, "V003 /(100)low.wav///"), QByteArray("\x17\x03\x01\x5D", 4)},
        {VoiceElement(23, "V010 //(100)low.wav"), QByteArray("\x17\x0A\x02\x0B\x5E", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.Line.toStdString());
        ASSERT_EQ(Write(One({c.element})), QString());
        const QByteArray image = Bytes();
        // Parse keeps End, so the expected bytes get a trailing zero.
        EXPECT_EQ(Parse(image).data[0], c.data + QByteArray(1, '\0'));
    }
}

TEST_F(VoiceImage, ValuesAsTheyReadBack)
{
    struct Case
    {
        TVoiceElement written;
        QByteArray read;
    } cases[] = {
        {VoiceElement(1, "0.25"), "0.2"},
        {VoiceElement(23, "V003 /(100)low.wav///"), "V03 /(100)low.wav"},
        {VoiceElement(23, "V3 //(101)high.wav"), "V01 //(101)high.wav"},
        // A click in the last slot keeps its name; inside, the slot is empty.
        {VoiceElement(23, "V005 /(069)click.wav/(100)low.wav//(069)click.wav"),
         "V05 //(100)low.wav//(069)click.wav"},
        {VoiceElement(20, "V200"), "V64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.Line.toStdString());
        ASSERT_EQ(Write(One({c.written})), QString());
        TVoiceAnnouncements read;
        ASSERT_EQ(ReadVoiceImage(Bytes(), read, 64), 0);
        EXPECT_EQ(VoiceElementValue(read[0].Elements[0].Line), c.read);
    }
}

TEST_F(VoiceImage, OnlyEndIsOneZeroByteAndElementsBehindEndAreLost)
{
    TVoiceAnnouncements a = One({});
    // These elements come after the announcement's End.
    a[1].Elements << VoiceElement(2, "(087)hello.wav");
    ASSERT_EQ(Write(a), QString());
    const QByteArray image = Bytes();
    const TParsedImage p = Parse(image);
    EXPECT_EQ(p.data[0], QByteArray(1, '\0'));
    // The writer still stores the elements after End (code 2, entry 88).
    EXPECT_EQ(p.data[1], QByteArray("\x00\x02\x58", 3));
    TVoiceAnnouncements read;
    ASSERT_EQ(ReadVoiceImage(image, read, 64), 0);
    // The reader stops at the first End, so the Text element after it is not read back.
    EXPECT_EQ(read[1].Elements.size(), 1);
}

TEST_F(VoiceImage, NumberPromptsStayWhenAnElementSpeaksANumber)
{
    // These add a prompt numbered (012), which occupies entry 13 in place of a click.
    ASSERT_TRUE(WriteVoiceFixtureFile(folder + "(012)12.WAV", "RIFF"));
    ASSERT_TRUE(WriteVoiceFixtureFile(folder + "(012)12.ROC", "R12"));
    prompts = VoicePromptNames(folder);
    // Elements 18, Text and coded slots that name (012) keep the prompt in its entry. Element 17
    // does not, so entry 13 falls back to the click.
    for (const auto& [element, kept] :
         {std::pair{VoiceElement(18, "0001"), true}, std::pair{VoiceElement(2, "(012)12.WAV"), true},
          std::pair{VoiceElement(23, "V001 /(012)12.WAV"), true},
          std::pair{VoiceElement(17, "0001"), false}}) {
        SCOPED_TRACE(element.Line.toStdString());
        ASSERT_EQ(Write(One({element})), QString());
        const QByteArray image = Bytes();
        EXPECT_EQ(Parse(image).waveName(13, image),
                  kept ? QByteArray("(012)12.WAV") : QByteArray(VoiceClickPrompt));
    }
}

TEST_F(VoiceImage, FixedPromptsMissingGiveAnErrorAndKeepThePreviousImage)
{
    ASSERT_TRUE(WriteVoiceFixtureFile(image(), "previous"));
    QStringList withoutZero = prompts;
    // Drops the first name the folder listing returned.
    withoutZero.removeFirst();
    const QString error =
        WriteVoiceImage(One({}), withoutZero, folder, TVoiceVariant::Rockwell, false, image());
    // The error starts with the text for code 7700 and names the missing prompt number.
    EXPECT_TRUE(error.startsWith(LangText(7700))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("(000)")));
    // A list holding only (000) also fails, this time in the A-law variant.
    EXPECT_FALSE(
        WriteVoiceImage(One({}), {QStringLiteral("(000)00.WAV")}, folder, TVoiceVariant::ALaw, false, image())
            .isEmpty());
    // Neither failed write touched the file that was already there.
    EXPECT_EQ(Bytes(), QByteArray("previous"));
}

TEST_F(VoiceImage, RefusedPromptsNameThemselvesAndWriteNothing)
{
    ASSERT_TRUE(WriteVoiceFixtureFile(image(), "previous"));
    // Puts secret.ROC in the temporary directory, one level above the prompt folder, which is
    // where "../secret.wav" points.
    ASSERT_TRUE(WriteVoiceFixtureFile(dir.file("secret.ROC"), "outside"));
    // An A-law prompt exactly VoiceBufferSize bytes long is refused with the text for code 7701.
    ASSERT_TRUE(WriteVoiceFixtureFile(folder + "(101)high.ALW", QByteArray(VoiceBufferSize, 'a')));
    struct Case
    {
        TVoiceElement element;
        TVoiceVariant variant;
        QString error;
    } cases[] = {
        {VoiceElement(2, VoiceFixtureOrphan), TVoiceVariant::Rockwell,
         QStringLiteral("File not found: (102)orphan.wav -> .ROC")},
        {VoiceElement(23, "V001 /(087)hello.wav/(102)orphan.wav"), TVoiceVariant::MP3,
         QStringLiteral("File not found: (102)orphan.wav -> .MP3")},
        {VoiceElement(2, "../secret.wav"), TVoiceVariant::Rockwell,
         QStringLiteral("File not found: ../secret.wav -> .ROC")},
        {VoiceElement(2, "sub\\x.wav"), TVoiceVariant::Rockwell,
         QStringLiteral("File not found: sub\\x.wav -> .ROC")},
        {VoiceElement(2, "(101)high.wav"), TVoiceVariant::ALaw,
         LangText(7701) + QStringLiteral(" (101)high.wav -> .ALW")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.Line.toStdString());
        // Each error names the requested prompt and the extension the variant looks for.
        EXPECT_EQ(Write(One({c.element}), c.variant), c.error);
        EXPECT_EQ(Bytes(), QByteArray("previous"));
    }
}

TEST_F(VoiceImage, MoreThan255EntriesIsAnOverflowAndNothingIsWritten)
{
    // Each write that succeeds replaces this file, so it is written again before the write that
    // must fail.
    ASSERT_TRUE(WriteVoiceFixtureFile(image(), "previous"));
    QList<TVoiceElement> many;
    // Every Text element adds its own entry, even for the same file, so 163 of them fill the table
    // up to 255.
    for (int i = 0; i < 163; ++i)
        many << VoiceElement(2, "(100)low.wav");
    EXPECT_EQ(Write(One(many)), QString()); // 92 fixed + 163 = 255 entries
    many << VoiceElement(2, "(101)high.wav");
    ASSERT_TRUE(WriteVoiceFixtureFile(image(), "previous"));
    EXPECT_EQ(Write(One(many)), QStringLiteral("Overflow! Too many voice sequences configured (max. 256)!"));
    EXPECT_EQ(Bytes(), QByteArray("previous"));
}

TEST_F(VoiceImage, ReaderRefusesWhatItCannotHold)
{
    ASSERT_EQ(Write(Sample()), QString());
    const QByteArray good = Bytes();
    // Offset 20 holds the first announcement's record. Its elements start 256 bytes in, after the
    // header.
    const quint32 records = U32(good, 20);
    const quint32 waveTable = U32(good, 12);
    // Copies the good image and overwrites bytes starting at offset at.
    auto patched = [&](qint64 at, QByteArray bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case
    {
        const char* what;
        QByteArray image;
    } cases[] = {
        {"256 bytes", good.left(256)},
        {"other magic", patched(0, "OVX1")},
        {"Text index beyond the table", patched(records + 256 + 1, QByteArray(1, char(200)))},
        {"Text index 0", patched(records + 256 + 1, QByteArray(1, '\0'))},
        {"announcement offset past the end", patched(20, QByteArray("\xF0\xFF\xFF\x7F", 4))},
        {"wave offset past the end", patched(waveTable + 4 + 4 * 87, QByteArray("\xF0\xFF\xFF\x7F", 4))},
        {"announcement count huge", patched(16, QByteArray("\xFF\xFF\xFF\xFF", 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVoiceAnnouncements read;
        EXPECT_EQ(ReadVoiceImage(c.image, read, 64), -1);
    }
    // Cut anywhere, the image reads as unreadable, never past its end.
    for (qsizetype size = 257; size < good.size(); size += 7) {
        TVoiceAnnouncements read;
        const int r = ReadVoiceImage(good.left(size), read, 64);
        // Any cut before the wave table must read as -1. A cut at or past the table may read
        // either way. The sizes step by 7 from 257.
        EXPECT_TRUE(r == -1 || size >= waveTable) << size;
    }
}

TEST_F(VoiceImage, SecondAnnouncementWithoutNumberBecomesAlarmOne)
{
    // A bare "Alarm" reads back with " 1" added. A numbered name keeps its number, and an empty
    // name stays empty.
    for (const auto& [stored, shown] : {std::pair{"Alarm", "Alarm 1"}, std::pair{"Alarm 3", "Alarm 3"},
                                        std::pair{"Alarm 12", "Alarm 12"}, std::pair{"", ""}}) {
        TVoiceAnnouncements a = One({});
        a[1].Name = stored;
        ASSERT_EQ(Write(a), QString());
        TVoiceAnnouncements read;
        ASSERT_EQ(ReadVoiceImage(Bytes(), read, 64), 0);
        EXPECT_EQ(read[1].Name, QByteArray(shown));
    }
}

TEST(VoiceCodedPrompts, Split)
{
    // Slots are the texts after the first "/" once the value is split on "/". A value with no "/"
    // has no slots.
    const std::pair<QByteArray, QByteArrayList> cases[] = {
        {"V005 /(100)low.wav//(101)high.wav", {"(100)low.wav", "", "(101)high.wav"}},
        {"V005", {}},
        {"/ a /", {"a", ""}},
        {"", {}},
    };
    for (const auto& [value, slotTexts] : cases)
        EXPECT_EQ(SplitCodedPrompts(value), slotTexts) << value.toStdString();
    // The digits after V give the terminal number. A value with no digits gives 1.
    EXPECT_EQ(CodedTerminalNumber("V012 /x"), 12);
    EXPECT_EQ(CodedTerminalNumber("Vxx"), 1);
}
