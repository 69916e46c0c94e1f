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
    EXPECT_EQ(temp.read("a.ini"),
              QByteArray("; head\r\n[Zeta]\r\nb=\xe9\xfc=x\r\n; note\r\nA=1\r\n[alpha]\r\n"
                         "[New]\r\nk=v\r\n"));
    ASSERT_TRUE(ini.EraseSection("zeta"));
    EXPECT_EQ(ini.ReadSections(), (QByteArrayList{"alpha", "New"}));
}

TEST(IniFile, TwoObjectsOnOneFileSeeEachOther)
{
    TestTempDir temp;
    TIniFile one(temp.file("b.ini"));
    TIniFile two(temp.file("b.ini"));
    EXPECT_EQ(one.ReadString("S", "k", "none"), "none"); // a missing file reads empty
    ASSERT_TRUE(one.WriteString("S", "k", "1"));
    ASSERT_TRUE(two.WriteString("S", "j", "2"));
    EXPECT_EQ(one.ReadSection("S"), (QByteArrayList{"k", "j"}));
}
