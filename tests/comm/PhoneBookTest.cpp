// The phone book store: scrambled passwords, the directory section, the
// updates after a connection and the IP look-up.
#include "comm/PhoneBook.h"
#include "comm/KomObj.h"
#include "comm/PhoneBookImport.h"
#include "common/IniFile.h"
#include "common/ProgramState.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Tests cover TPhoneBookIniFile's record layout, directory section and stores open at the same
// time, along with password scrambling, PhoneBookUpdateAfterConnect and PhoneBookLookupIP. The
// fixture points ProgDir at a temporary folder and installs a fresh TKomObj as the global KomObj,
// whose connection fields PhoneBookUpdateAfterConnect reads; TearDown destroys it after each test.
// Read opens a new store per call, so it sees what earlier stores left in the file. The scramble
// tests need no fixture and compare stored texts with their round trip. The last test sets its own
// ProgDir, DataDir and KomObj.
class PhoneBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = temp.path() + "/";
        kom = std::make_unique<TKomObj>();
        KomObj = kom.get();
    }
    void TearDown() override { kom.reset(); }
    TPhoneBookRec Read(const QByteArray& id)
    {
        TPhoneBookIniFile store;
        TPhoneBookRec rec;
        store.ReadPB(id, rec);
        return rec;
    }
    QByteArray FileText() const { return temp.read(PhoneBookFileName); }

    TestTempDir temp;
    std::unique_ptr<TKomObj> kom;
};

// All printable ASCII plus CR and LF, scrambled under each of the 81 digit pairs from 0 to 8.
TEST(PhoneBookScramble, EveryPrintablePasswordSurvivesWhateverDigits)
{
    QByteArray password;
    for (int c = 32; c <= 126; ++c)
        password += char(c);
    password += "\r\nAB\r";
    for (int a = 0; a <= 8; ++a) {
        for (int b = 0; b <= 8; ++b) {
            const QByteArray stored = PhoneBookScramblePwdWith(password, a, b);
            // The stored text starts with the two digits as characters.
            ASSERT_EQ(stored.left(2), QByteArray::number(a) + QByteArray::number(b));
            // Nothing that would end or split the INI line.
            ASSERT_FALSE(stored.contains('\r') || stored.contains('\n'));
            ASSERT_EQ(PhoneBookUnscramblePwd(stored), password) << a << b;
        }
    }
    // PhoneBookScramblePwd picks its own digits, and the round trip must still hold.
    EXPECT_EQ(PhoneBookUnscramblePwd(PhoneBookScramblePwd("SECRET")), "SECRET");
    // Worked example: 'A' is 65, and adding b = 4 gives 69, which is 'E', after the prefix "34".
    EXPECT_EQ(PhoneBookScramblePwdWith("A", 3, 4), "34E"); // 'A' + b at position 1
}

// Each byte at every position of the offset table, under every pair of
// digits: the phone book takes exactly the passwords that come back.
TEST(PhoneBookScramble, StorablePasswordsAreThoseThatComeBack)
{
    // Nine copies of each byte value fill nine positions in a row. back turns false at the first
    // digit pair whose round trip fails, which stops both loops.
    for (int c = 0; c < 256; ++c) {
        const QByteArray password(9, char(c));
        bool back = true;
        for (int a = 0; a <= 8 && back; ++a)
            for (int b = 0; b <= 8 && back; ++b)
                back = PhoneBookUnscramblePwd(PhoneBookScramblePwdWith(password, a, b)) == password;
        // PhoneBookPasswordStorable must agree with the round trip for every byte value.
        EXPECT_EQ(PhoneBookPasswordStorable(password), back) << c;
    }
    EXPECT_FALSE(PhoneBookPasswordStorable("AB\x80"));     // €
    EXPECT_FALSE(PhoneBookPasswordStorable("\x9e"));       // ž
    // CR, LF, a blank and 0xE4 all survive, so this password is storable.
    EXPECT_TRUE(PhoneBookPasswordStorable("A\r\nB \xe4")); // ä
}

TEST(PhoneBookScramble, EmptyAndDamagedStoredTexts)
{
    struct Case
    {
        QByteArray stored;
        QByteArray password;
    };
    // An empty text, a non-digit first or second character, a single character and a bare digit
    // prefix all read as an empty password.
    for (const Case& c :
         {Case{"", ""}, Case{"X1abc", ""}, Case{"1", ""}, Case{"1Xabc", ""}, Case{"00", ""}}) {
        EXPECT_EQ(PhoneBookUnscramblePwd(c.stored), c.password) << c.stored.constData();
    }
    // An empty password is stored as empty text, with no digit prefix.
    EXPECT_EQ(PhoneBookScramblePwd(""), "");
}

// WritePB runs twice and DeletePB once in one store; a new store then reads what was left.
TEST_F(PhoneBookTest, WriteReadDeleteAndTheDirectory)
{
    TPhoneBookRec rec;
    rec.MsName = "Level";
    rec.MsNr = "0000000001";
    rec.Nr1 = "0123";
    rec.IPAdr = "10.0.0.5:8080";
    rec.HTTPS = true;
    rec.Notiz = "note";
    rec.Password = "PW";
    {
        TPhoneBookIniFile store;
        store.WritePB("0000000001", rec);
        rec.MsNr = "0000000002";
        store.WritePB("0000000002", rec);
        store.DeletePB("0000000002");
    }
    const TPhoneBookRec back = Read("0000000001");
    EXPECT_EQ(back.MsName, "Level");
    EXPECT_EQ(back.IPAdr, "10.0.0.5:8080");
    EXPECT_TRUE(back.HTTPS);
    EXPECT_EQ(back.Password, "PW");
    const QByteArray text = FileText();
    // Each entry section comes before the directory, with its keys in this order. HTTPS is stored
    // as "1", and the password only in scrambled form.
    EXPECT_TRUE(text.startsWith("[0000000001]\r\nNAME=Level\r\nID=0000000001\r\nNO1=0123\r\nNO2=\r\n"
                                "IPADR=10.0.0.5:8080\r\nHTTPS=1\r\nPWD="));
    // After the delete, the directory lists only the first ID, and the second section is gone.
    EXPECT_TRUE(text.endsWith("[STATIONID]\r\n0000000001=\r\n"));
    EXPECT_FALSE(text.contains("[0000000002]"));
    EXPECT_FALSE(text.contains("PW\r\n"));
    // 0x0077 covers QFileDevice's group and other permission bits.
    EXPECT_EQ(QFile::permissions(temp.file(PhoneBookFileName)) & 0x0077, 0); // owner only

    // A section not listed in the directory is not part of the phone book;
    // the record keeps what it had.
    ASSERT_TRUE(
        temp.write(PhoneBookFileName, "[STATIONID]\r\n[0000000009]\r\nNAME=Hidden\r\nID=0000000009\r\n"));
    TPhoneBookRec kept;
    kept.MsNr = "old";
    kept.MsName = "keep";
    TPhoneBookIniFile store;
    store.ReadPB("0000000009", kept);
    // A cleared MsNr is how a caller sees that the entry was not found.
    EXPECT_TRUE(kept.MsNr.isEmpty());
    EXPECT_EQ(kept.MsName, "keep");
}

// The section, the keys and the directory entry "st1" are all found for "ST1" despite their lower
// case, and LF-only line ends are read. The password is scrambled with the fixed digits 2 and 5.
TEST_F(PhoneBookTest, NamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(
        temp.write("tavik0phonebook.ini", "[stationid]\nst1=\n[St1]\nname=Lower\nid=St1\nhttps=1\npwd=" +
                                              PhoneBookScramblePwdWith("ABC", 2, 5) + "\n"));
    const TPhoneBookRec rec = Read("ST1");
    EXPECT_EQ(rec.MsName, "Lower");
    EXPECT_TRUE(rec.HTTPS);
    EXPECT_EQ(rec.Password, "ABC");
}

// Both stores are open at once: the first adds A, the second adds B and deletes GONE. After both
// close, the file holds OLD, B and A, so neither store's close drops the other's changes.
TEST_F(PhoneBookTest, TwoStoresOpenAtOnceKeepEveryEntry)
{
    TPhoneBookRec rec;
    {
        TPhoneBookIniFile store;
        rec.MsNr = "OLD";
        store.WritePB("OLD", rec);
        rec.MsNr = "GONE";
        store.WritePB("GONE", rec);
    }
    auto first = std::make_unique<TPhoneBookIniFile>();
    auto second = std::make_unique<TPhoneBookIniFile>();
    rec.MsNr = "A";
    first->WritePB("A", rec);
    rec.MsNr = "B";
    second->WritePB("B", rec);
    second->DeletePB("GONE");
    first.reset();
    second.reset();

    TPhoneBookIniFile store;
    // GONE stays deleted, while OLD, written before either store opened, remains.
    EXPECT_EQ(store.SLMsNr, (QByteArrayList{"OLD", "B", "A"}));
}

// The window's store stays open while an import runs through another one,
// and writes between and during the import's batch: nothing drops out.
TEST_F(PhoneBookTest, ImportBesideAnOpenStoreLosesNothing)
{
    // The window store writes before, during and after the importer's work: OWN first, MID while
    // the importer's batch holds C, and LATE after the importer has closed.
    auto window = std::make_unique<TPhoneBookIniFile>();
    TPhoneBookRec rec;
    rec.MsName = "Own";
    rec.MsNr = "OWN";
    ASSERT_TRUE(window->WritePB("OWN", rec));
    {
        TPhoneBookIniFile importer;
        // The IDs "1" and "2" are zero-padded to "0000000001" and "0000000002".
        EXPECT_EQ(PhoneBookImportCSV(importer, "ZAV Phone book CSV\r\nA;1;0301;;;;;\r\nB;2;0302;;;;;\r\n"),
                  2);
        // C is written inside a batch on the importer's INI file, which ends with this scope.
        TIniFileBatch batch(importer.IniFile.get());
        rec.MsNr = "C";
        ASSERT_TRUE(importer.WritePB("C", rec));
        rec.MsNr = "MID";
        ASSERT_TRUE(window->WritePB("MID", rec)); // while the batch holds the import's entry
    }
    rec.MsNr = "LATE";
    ASSERT_TRUE(window->WritePB("LATE", rec));
    window.reset();

    TPhoneBookIniFile store;
    // The window's three entries come first and the importer's three after them, each group in its
    // store's write order.
    EXPECT_EQ(store.SLMsNr, (QByteArrayList{"OWN", "MID", "LATE", "0000000001", "0000000002", "C"}));
    // Each listed ID must lead to a section whose ID matches it.
    for (const QByteArray& id : std::as_const(store.SLMsNr)) {
        TPhoneBookRec back;
        store.ReadPB(id, back);
        EXPECT_EQ(back.MsNr, id);
    }
    TPhoneBookRec a;
    store.ReadPB("0000000001", a);
    EXPECT_EQ(a.Nr1, "0301");
}

// In the dial-up case, the first entry of PCRufNr is the number compared and stored; "999" in the
// second entry never appears in any result.
TEST_F(PhoneBookTest, UpdateAfterDialUpConnection)
{
    kom->ModemVerbindungAktiv = true;
    struct Case
    {
        QByteArray nr1, nr2, dialled;
        QByteArray wantNr1, wantNr2;
    };
    const Case cases[] = {
        {"111", "", "222", "111", "222"},    // second number filled
        {"111", "222", "333", "111", "222"}, // a third is not stored
        {"", "222", "333", "333", "222"},    // first filled
        {"", "222", "222", "", "222"},       // already the second
        {"111", "", "111", "111", ""},       // already the first
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh file that holds only S1.
        QFile::remove(temp.file(PhoneBookFileName));
        TPhoneBookRec rec;
        rec.MsNr = "S1";
        rec.Nr1 = c.nr1;
        rec.Nr2 = c.nr2;
        rec.Password = "OLD";
        {
            TPhoneBookIniFile store;
            store.WritePB("S1", rec);
        }
        PCRufNr = {c.dialled, "999"};
        PhoneBookUpdateAfterConnect("S1", "Name", false, "NEW", false);
        const TPhoneBookRec back = Read("S1");
        EXPECT_EQ(back.Nr1, c.wantNr1) << c.dialled.constData();
        EXPECT_EQ(back.Nr2, c.wantNr2) << c.dialled.constData();
        // The new password goes in only with a filled-in number.
        const bool written = back.Nr1 != c.nr1 || back.Nr2 != c.nr2;
        EXPECT_EQ(back.Password, written ? "NEW" : "OLD") << c.dialled.constData();
    }
}

// The IP address comes from KomObj's PCIPAdrAktiv, and the name, HTTPS flag and password come from
// the call; no number is stored for an IP station.
TEST_F(PhoneBookTest, UpdateAfterConnectAddsNewStations)
{
    kom->PCIPAdrAktiv = "10.1.1.1:81";
    PhoneBookUpdateAfterConnect("IP1", "Rain", true, "PW", true);
    TPhoneBookRec rec = Read("IP1");
    EXPECT_EQ(rec.MsNr, "IP1");
    EXPECT_EQ(rec.MsName, "Rain");
    EXPECT_EQ(rec.IPAdr, "10.1.1.1:81");
    EXPECT_TRUE(rec.HTTPS);
    EXPECT_EQ(rec.Password, "PW");
    EXPECT_TRUE(rec.Nr1.isEmpty());

    // Without a modem connection a serial link leaves nothing.
    PhoneBookUpdateAfterConnect("SER", "Serial", false, {}, false);
    EXPECT_TRUE(Read("SER").MsNr.isEmpty());
}

// A station name "X<CR><LF>[0815]<CR><LF>IPADR=..." from a logger must not
// become a section of its own.
TEST_F(PhoneBookTest, UpdateAfterConnectKeepsLoggerTextOutOfTheStructure)
{
    kom->PCIPAdrAktiv = "10.1.1.1";
    // The ID "00[42]\r\n" is stored as "00(42)": the brackets become parentheses and CR/LF are
    // dropped. The name loses its CR/LF but keeps its brackets as plain text.
    PhoneBookUpdateAfterConnect("00[42]\r\n", "X\r\n[0815]\r\nIPADR=10.9.9.9", true, "AB\x80", false);
    TIniFile ini(temp.file(PhoneBookFileName));
    // Only two sections exist, so no "[0815]" section was made from the name.
    EXPECT_EQ(ini.ReadSections(), (QByteArrayList{"00(42)", "STATIONID"}));
    EXPECT_EQ(ini.ReadSection("STATIONID"), QByteArrayList{"00(42)"});
    const TPhoneBookRec rec = Read("00(42)");
    EXPECT_EQ(rec.MsName, "X[0815]IPADR=10.9.9.9");
    EXPECT_EQ(rec.IPAdr, "10.1.1.1");
    EXPECT_TRUE(rec.Password.isEmpty()); // one the phone book cannot keep is not taken

    // The store itself refuses what would change the file's structure.
    TPhoneBookIniFile store;
    TPhoneBookRec bad;
    bad.MsName = "Y\r\n[0816]";
    // A name holding CR/LF, or an ID holding "=" or "]", makes WritePB return false and leaves the
    // directory unchanged.
    EXPECT_FALSE(store.WritePB("0000000001", bad));
    EXPECT_FALSE(store.WritePB("A=B", TPhoneBookRec()));
    EXPECT_FALSE(store.WritePB("A]", TPhoneBookRec()));
    EXPECT_EQ(store.SLMsNr, QByteArrayList{"00(42)"});
}

// In section A the keys come before IPADR, B has HTTPS 0, and C has no password and an empty HTTPS
// value. The look-up matches IPADR exactly, port included.
TEST_F(PhoneBookTest, LookupIP)
{
    ASSERT_TRUE(temp.write(PhoneBookFileName, "[STATIONID]\r\nA=\r\nB=\r\nC=\r\n"
                                              "[A]\r\nPWD=" +
                                                  PhoneBookScramblePwdWith("PWA", 1, 2) +
                                                  "\r\nHTTPS=1\r\nIPADR=10.0.0.1\r\n"
                                                  "[B]\r\nIPADR=10.0.0.2:90\r\nHTTPS=0\r\nPWD=" +
                                                  PhoneBookScramblePwdWith("PWB", 8, 0) +
                                                  "\r\n"
                                                  "[C]\r\nIPADR=10.0.0.3\r\nHTTPS=\r\n"));
    struct Case
    {
        QByteArray address;
        bool preset;
        bool https;
        QByteArray password;
    };
    const Case cases[] = {
        {"10.0.0.1", false, true, "PWA"},    // keys before the address line
        {"10.0.0.2:90", true, false, "PWB"}, // HTTPS turned off
        {"10.0.0.3", true, true, ""},        // empty flag leaves the preset
        {"10.0.0.2", true, true, ""},        // exact match only
    };
    for (const Case& c : cases) {
        bool https = c.preset;
        // "stale" shows that the password is overwritten in every case, with empty text when the
        // entry has none or no entry matches.
        QByteArray password = "stale";
        PhoneBookLookupIP(c.address, https, password);
        EXPECT_EQ(https, c.https) << c.address.constData();
        EXPECT_EQ(password, c.password) << c.address.constData();
    }
}

} // namespace

namespace {

// A phone book shipped in the program folder, one entry.
const QByteArray ShippedPhoneBook = "[0000000009]\r\nNAME=Shipped\r\nID=0000000009\r\n"
                                    "[STATIONID]\r\n0000000009=\r\n";

} // namespace

// The shipped book in the program folder is read on the first open and copied, together with the
// new entry, into the data folder, which PhoneBookPath then points to. Later opens use the data
// folder's copy.
TEST(PhoneBookFolder, ChangesGoToTheDataFolderAndTheShippedBookOnlyStartsIt)
{
    TestTempDir prog;
    TestTempDir data;
    ProgDir = prog.path() + "/";
    DataDir = data.path() + "/";
    ASSERT_TRUE(prog.write(PhoneBookFileName, ShippedPhoneBook));
    TKomObj kom;
    KomObj = &kom;
    {
        TPhoneBookIniFile store;
        TPhoneBookRec rec;
        store.ReadPB("0000000009", rec);
        EXPECT_EQ(rec.MsName, "Shipped");
        rec.MsNr = "0000000001";
        rec.MsName = "Mine";
        store.WritePB("0000000001", rec);
    }
    EXPECT_EQ(prog.read(PhoneBookFileName), ShippedPhoneBook) << "the program folder is only read";
    const QByteArray mine = data.read(PhoneBookFileName);
    EXPECT_TRUE(mine.contains("NAME=Shipped")) << mine.constData();
    EXPECT_TRUE(mine.contains("NAME=Mine"));
    EXPECT_EQ(QFileInfo(PhoneBookPath()).absolutePath(), QFileInfo(data.path()).absoluteFilePath());

    // Once the user has a book, a changed shipped one does not replace it.
    ASSERT_TRUE(prog.write(PhoneBookFileName, "[STATIONID]\r\n"));
    // The shipped book now has an empty directory, yet the data folder's copy still answers.
    TPhoneBookIniFile again;
    TPhoneBookRec rec;
    again.ReadPB("0000000001", rec);
    EXPECT_EQ(rec.MsName, "Mine");
    // The local TKomObj ends with this test, so the global must not keep pointing at it.
    KomObj = nullptr;
}
