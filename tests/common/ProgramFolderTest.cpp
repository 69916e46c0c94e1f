/*
 * Checks how the program picks and fills its data folder. A writable executable folder is used as
 * it is, with a trailing slash, and the user folder is then not created. SeedFolder copies files
 * missing from the target, subfolders included, without overwriting the ones already there, and
 * does nothing when the source folder does not exist.
 */
#include "common/FileUtils.h"

#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ProgramFolder, WritableExecutableFolderIsTheProgramFolder)
{
    TestTempDir exe;
    TestTempDir user;
    EXPECT_EQ(WritableProgramFolder(exe.path(), "sentrel", user.file("own")), exe.path() + u'/');
    EXPECT_FALSE(QDir(user.file("own")).exists());
}

TEST(ProgramFolder, SeedingAddsMissingFilesAndKeepsTheUsersOwn)
{
    TestTempDir share;
    TestTempDir own;
    ASSERT_TRUE(share.write("settings.ini", "[GENERAL]\n"));
    ASSERT_TRUE(QDir(share.path()).mkpath("conf"));
    ASSERT_TRUE(share.write("conf/PQV.conf", "<X></X>"));
    ASSERT_TRUE(own.write("settings.ini", "[GENERAL]\nSERVICEMODE=1\n"));

    SeedFolder(share.path(), own.path());
    EXPECT_EQ(own.read("settings.ini"), QByteArray("[GENERAL]\nSERVICEMODE=1\n"));
    EXPECT_EQ(own.read("conf/PQV.conf"), QByteArray("<X></X>"));
    SeedFolder(share.file("missing"), own.path()); // nothing installed: nothing happens
    EXPECT_EQ(own.read("conf/PQV.conf"), QByteArray("<X></X>"));
}
