#include "common/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(IniFile, KeepsOrderMatchesWithoutCaseKeepsBytes)
{
    TestTempDir temp;
    ASSERT_TRUE(temp.write("a.ini", "; head\n[Zeta]\nb=2\n; note\nA=1\n[alpha]\nx= spaced \n"));
    TIniFile ini(temp.file("a.ini"));
    EXPECT_EQ(ini.ReadSections(), (QByteArrayList{"Zeta", "alpha"}));
    EXPECT_EQ(ini.ReadSection("ZETA"), (QByteArrayList{"b", "A"}));
    EXPECT_EQ(ini.ReadString("Alpha", "X"), " spaced ");
    EXPECT_EQ(ini.ReadInteger("zeta", "a", 7), 1);
    EXPECT_EQ(ini.ReadInteger("zeta", "missing", 7), 7);
    EXPECT_TRUE(ini.ValueExists("ZETA", "B"));

    ASSERT_TRUE(ini.WriteString("ZETA", "B", QByteArray("\xe9\xfc=x", 4)));
    ASSERT_TRUE(ini.WriteString("New", "k", "v"));
    ASSERT_TRUE(ini.DeleteKey("alpha", "x"));
    // New lines take the file's own line ends.
    EXPECT_EQ(temp.read("a.ini"),
              QByteArray("; head\n[Zeta]\nb=\xe9\xfc=x\n; note\nA=1\n[alpha]\n[New]\nk=v\n"));
    ASSERT_TRUE(ini.EraseSection("zeta"));
    EXPECT_EQ(ini.ReadSections(), (QByteArrayList{"alpha", "New"}));
    // Windows-1252 letters match without regard to case too.
    ASSERT_TRUE(ini.WriteString("\xc4rger \x8a", "k", "1"));
    EXPECT_EQ(ini.ReadString("\xe4RGER \x9a", "K"), "1");
}

// Every line the program does not change goes back as it was read; a write
// of one key changes that key's line only.
TEST(IniFile, LinesStayByteForByte)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QByteArray section, key;
        QByteArray afterWrite; // the key set to "X"
    };
    const Case cases[] = {
        {"empty keys", "[A]\r\n=R=\r\n=[Alpha]\r\nk=1\r\n", "A", "k", "[A]\r\n=R=\r\n=[Alpha]\r\nk=X\r\n"},
        {"comments and blank lines", "; head\r\n\r\n[S]\r\n; note\r\n\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "a",
         "; head\r\n\r\n[S]\r\n; note\r\n\r\na=X\r\n\r\n[T]\r\nb=2\r\n"},
        {"8-bit values", "[S]\r\nv=\xe9\xfc\x80\x9e\r\nw=\xff\r\n", "S", "w",
         "[S]\r\nv=\xe9\xfc\x80\x9e\r\nw=X\r\n"},
        {"values ending in a blank", "[S]\r\nv= a b  \r\nw=1 \r\n", "S", "w", "[S]\r\nv= a b  \r\nw=X\r\n"},
        {"duplicate keys and sections", "[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n", "S", "k",
         "[S]\r\nk=X\r\nK=2\r\n[s]\r\nk=3\r\n"},
        {"spacing kept", "  [ S ] ; x\r\n  k  =  v\r\nz\r\n", "s", "K", "  [ S ] ; x\r\n  k  =X\r\nz\r\n"},
        {"LF line ends, none at the end", "[S]\nk=1\nx=2", "S", "x", "[S]\nk=1\nx=X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTempDir temp;
        ASSERT_TRUE(temp.write("t.ini", c.text));
        TIniFile ini(temp.file("t.ini"));
        const QByteArray was = ini.ReadString(c.section, c.key);
        ASSERT_TRUE(ini.WriteString(c.section, c.key, "X"));
        EXPECT_EQ(temp.read("t.ini"), c.afterWrite);
        ASSERT_TRUE(ini.WriteString(c.section, c.key, was));
        EXPECT_EQ(temp.read("t.ini"), c.text);
        // Another object reads what this one wrote and writes it back unchanged.
        TIniFile again(temp.file("t.ini"));
        ASSERT_TRUE(again.WriteString("New", "n", "1"));
        ASSERT_TRUE(again.EraseSection("new"));
        EXPECT_EQ(temp.read("t.ini").left(c.text.size()), c.text);
    }
    // An empty key is no key: no section "Alpha", no key "R".
    TestTempDir temp;
    ASSERT_TRUE(temp.write("e.ini", "[A]\r\n=R=\r\n=[Alpha]\r\n"));
    TIniFile ini(temp.file("e.ini"));
    ASSERT_TRUE(ini.WriteString("A", "k", "1"));
    TIniFile back(temp.file("e.ini"));
    EXPECT_EQ(back.ReadSections(), QByteArrayList{"A"});
    EXPECT_EQ(back.ReadSection("A"), QByteArrayList{"k"});
}

TEST(IniFile, NewKeysAndSectionsGoWhereTheyBelong)
{
    TestTempDir temp;
    ASSERT_TRUE(temp.write("n.ini", "[A]\r\na=1\r\n\r\n[B]\r\nb=2"));
    TIniFile ini(temp.file("n.ini"));
    ASSERT_TRUE(ini.WriteString("a", "c", "3"));
    ASSERT_TRUE(ini.WriteString("b", "d", "4"));
    ASSERT_TRUE(ini.WriteStrings("C", {{"e", "5"}, {"f", ""}}));
    EXPECT_EQ(temp.read("n.ini"), "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\nd=4\r\n[C]\r\ne=5\r\nf=\r\n");
    // A section replaced by the keys it has already stays as it was.
    ASSERT_TRUE(temp.write("n.ini", "[D]\r\n; ids\r\n x = \r\ny=\r\n"));
    TIniFile dir(temp.file("n.ini"));
    ASSERT_TRUE(dir.ReplaceSection("D", {{"x", " "}, {"y", ""}}));
    EXPECT_EQ(temp.read("n.ini"), "[D]\r\n; ids\r\n x = \r\ny=\r\n");
    ASSERT_TRUE(dir.ReplaceSection("D", {{"y", ""}, {"z", "1"}}));
    EXPECT_EQ(temp.read("n.ini"), "[D]\r\n; ids\r\ny=\r\nz=1\r\n");
}

// Text that would add a section or a key, or cut a line, is refused and the
// file stays as it is.
TEST(IniFile, StructureChangingTextIsRefused)
{
    struct Case
    {
        QByteArray section, key, value;
    };
    const Case cases[] = {
        {"A\r\n[B]", "k", "v"}, {"A]x", "k", "v"}, {"A\nB", "k", "v"},     {"A", "k\r\nx", "v"},
        {"A", "k=x", "v"},      {"A", "[k", "v"},  {"A", " [k", "v"},      {"A", ";k", "v"},
        {"A", "", "v"},         {"A", "  ", "v"},  {"A", "k", "v\r\n[B]"}, {"A", "k", "v\rx"},
        {"A", "k", "v\nx=1"},
    };
    TestTempDir temp;
    const QByteArray text = "[A]\r\nk=1\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE((c.section + " / " + c.key + " / " + c.value).toStdString());
        ASSERT_TRUE(temp.write("r.ini", text));
        TIniFile ini(temp.file("r.ini"));
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_FALSE(ini.WriteStrings(c.section, {{"ok", "1"}, {c.key, c.value}}));
        EXPECT_FALSE(ini.ReplaceSection(c.section, {{"ok", "1"}, {c.key, c.value}}));
        EXPECT_EQ(ini.ReadString("A", "ok", "none"), "none");
        EXPECT_EQ(temp.read("r.ini"), text);
    }
}

TEST(IniFile, ReadsOnceAndTwoObjectsKeepEachOthersWrites)
{
    TestTempDir temp;
    TIniFile one(temp.file("b.ini"));
    TIniFile two(temp.file("b.ini"));
    EXPECT_EQ(one.ReadString("S", "k", "none"), "none"); // a missing file reads empty
    EXPECT_EQ(two.ReadString("S", "k", "none"), "none");
    ASSERT_TRUE(one.WriteString("S", "k", "1"));
    ASSERT_TRUE(two.WriteString("S", "j", "2"));
    EXPECT_EQ(temp.read("b.ini"), "[S]\r\nk=1\r\nj=2\r\n");
    // What another object wrote shows after a reload only.
    EXPECT_EQ(one.ReadSection("S"), QByteArrayList{"k"});
    one.Reload();
    EXPECT_EQ(one.ReadSection("S"), (QByteArrayList{"k", "j"}));

    // A reload keeps the changes not written yet.
    one.BeginUpdate();
    ASSERT_TRUE(one.WriteString("S", "k", "3"));
    ASSERT_TRUE(two.EraseSection("S"));
    ASSERT_TRUE(two.WriteString("T", "t", "4"));
    one.Reload();
    EXPECT_EQ(one.ReadSections(), (QByteArrayList{"T", "S"}));
    ASSERT_TRUE(one.EndUpdate());
    EXPECT_EQ(temp.read("b.ini"), "[T]\r\nt=4\r\n[S]\r\nk=3\r\n");
}

TEST(IniFile, BatchWritesOnceAtItsEnd)
{
    TestTempDir temp;
    ASSERT_TRUE(temp.write("c.ini", "[S]\r\na=1\r\n"));
    TIniFile ini(temp.file("c.ini"));
    {
        TIniFileBatch batch(&ini);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(ini.WriteString("E" + QByteArray::number(i), "k", QByteArray::number(i)));
        ASSERT_TRUE(ini.DeleteKey("S", "a"));
        EXPECT_FALSE(ini.WriteString("S", "bad=key", "1")); // refused even in a batch
        EXPECT_EQ(temp.read("c.ini"), "[S]\r\na=1\r\n");
        EXPECT_EQ(ini.ReadString("E49", "k"), "49");
        // Nested: only the outermost end writes.
        TIniFileBatch inner(&ini);
        ASSERT_TRUE(inner.Finish());
        EXPECT_EQ(temp.read("c.ini"), "[S]\r\na=1\r\n");
    }
    const QByteArray text = temp.read("c.ini");
    EXPECT_TRUE(text.startsWith("[S]\r\n[E0]\r\nk=0\r\n[E1]\r\n"));
    EXPECT_TRUE(text.endsWith("[E49]\r\nk=49\r\n"));
    TIniFileBatch none(nullptr); // a detached file: nothing happens
    EXPECT_TRUE(none.Finish());
}
