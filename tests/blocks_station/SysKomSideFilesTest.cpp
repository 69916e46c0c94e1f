// The side files of the communication pages: operator presets, modem
// presets and operator codes, written by the tests.
#include "blocks/station/shared/SysKomSideFiles.h"

#include "support/FakeKeyring.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Fixture with a temporary folder; folder() gives it with a trailing slash, and write() fails the
// test when a file cannot be written.
class SysKomSideFiles : public ::testing::Test
{
protected:
    TestTempDir dir;
    QString folder() const { return dir.path() + "/"; }
    void write(const QString& name, const QByteArray& text) { ASSERT_TRUE(dir.write(name, text)); }
};

TEST_F(SysKomSideFiles, OperatorPresetsLeaveOutTheReservedSection)
{
    // The file name's mixed case differs from the name used elsewhere, and the file is still
    // found.
    write("gprs_SETTINGS.ini",
          "[GPRS_SETTINGS]\r\nAPN=x\r\n[Alpha]\r\nAPN=web.alpha\r\nusername=u\r\n"
          "password=p\r\nPriDNS=1.1.1.1\r\n[Beta]\r\nAPN=b\r\n[Gamma]\r\nAPN=\r\nusername=g\r\n");
    EXPECT_EQ(GprsOperatorNames(folder()), (QByteArrayList{"Alpha", "Beta", "Gamma"}));
    // The lookup ignores case: "alpha" finds the section [Alpha].
    const auto alpha = GprsOperatorPreset(folder(), "alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->APN, "web.alpha");
    EXPECT_EQ(alpha->UserName, "u");
    EXPECT_EQ(alpha->Password, "p");
    EXPECT_EQ(alpha->PriDNS, "1.1.1.1");
    EXPECT_EQ(alpha->SecDNS, "");
    EXPECT_FALSE(GprsOperatorPreset(folder(), "Gamma")); // empty APN: no preset
    EXPECT_FALSE(GprsOperatorPreset(folder(), "Delta"));
    EXPECT_FALSE(GprsOperatorPreset(folder(), ""));
}

// With no files in the folder, each reader gives an empty or absent result, and a modem preset
// falls back to its defaults, such as a 10 second command timeout.
TEST_F(SysKomSideFiles, MissingFilesGiveNothing)
{
    EXPECT_TRUE(GprsOperatorNames(folder()).isEmpty());
    EXPECT_FALSE(ModemPresetNames(folder()));
    EXPECT_TRUE(OperatorCodeLines(folder()).isEmpty());
    const TModemSettingsPreset p = ModemSettingsPreset(folder(), "Any");
    EXPECT_EQ(p.CommandTimeout, 10);
}

TEST_F(SysKomSideFiles, ModemPresetsTurnLineMarksIntoLineBreaks)
{
    // First has a non-numeric CommandTimeout and DTRControl=2; Second is a section without keys
    // and is still listed.
    write("MODEM_settings.INI", "[First]\r\nRetries=3\r\nCommandTimeout=abc\r\nDTRControl=2\r\n"
                                "RTSCTSFlowControl=1\r\nInitConnectCommand=AT\\nATD123\r\n[Second]\r\n");
    ASSERT_TRUE(ModemPresetNames(folder()));
    EXPECT_EQ(*ModemPresetNames(folder()), (QByteArrayList{"First", "Second"}));
    const TModemSettingsPreset p = ModemSettingsPreset(folder(), "First");
    EXPECT_EQ(p.Retries, 3);
    EXPECT_EQ(p.CommandTimeout, 10); // not a number: the default
    // DTRControl=2 reads as false while RTSCTSFlowControl=1 reads as true.
    EXPECT_FALSE(p.DTRControl);
    EXPECT_TRUE(p.RTSCTSFlowControl);
    // The two characters backslash and n in the file become CR LF: "AT\nATD123" turns into
    // "AT\r\nATD123".
    EXPECT_EQ(p.InitConnectCommand, "AT\r\nATD123");
    EXPECT_EQ(p.ResetResponse, "");
}

TEST_F(SysKomSideFiles, OperatorCodesSelectAndSetTheCode)
{
    write("operatorcodes.TXT", "23201 A1 Austria\r\n262 01 T-Mobile Germany\r\n26201 Telekom\r\n");
    const QByteArrayList lines = OperatorCodeLines(folder());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(OperatorCodeLineIndex(lines, " 26201 "), 2);
    EXPECT_EQ(OperatorCodeLineIndex(lines, ""), -1);
    EXPECT_EQ(OperatorCodeLineIndex(lines, "99999"), -1);
    EXPECT_EQ(OperatorCodeOfLine(lines[2]), "26201");
    EXPECT_EQ(OperatorCodeOfLine(lines[1]), "26201"); // blanks among the digits go
}

} // namespace

namespace {

using V = TGprsLocalValues;

// Saving the FTP group of the local file, whose other groups and an older FTPpassword line are
// already present.
TEST_F(SysKomSideFiles, LocalFtpSettingsKeepPasswordsInTheKeyring)
{
    write("gprs_settings_local.ini", "[GPRS_FTP_SMTP]\r\nFTP2username=other\r\nSMTPpassword=old\r\n"
                                     "FTPpassword=older\r\n");
    FakeKeyring keyring;
    ASSERT_TRUE(SaveGprsLocalSettings(folder(), &keyring,
                                      V{{"FTPusername", " user "},
                                        {"FTPpassword", "secret"},
                                        {"FTPservername", "ftp.example"},
                                        {"FTPserverpath", "/in"},
                                        {"FTPport", "21"},
                                        {"FTPpassive", "0"}}));
    const QByteArray file = dir.read("gprs_settings_local.ini");
    EXPECT_TRUE(file.contains("FTPusername=user"));
    EXPECT_TRUE(file.contains("FTPpassive=0"));
    EXPECT_TRUE(file.contains("FTP2username=other"));
    EXPECT_TRUE(file.contains("SMTPpassword=old")); // another group stays as it is
    EXPECT_FALSE(file.contains("secret"));
    // The old FTPpassword=older line is gone from the file, not just left unchanged.
    EXPECT_FALSE(file.contains("FTPpassword"));
    // Keyring entries are keyed by the service name, a bar and the file's key name.
    EXPECT_EQ(keyring.Entries.value(QString(GprsLocalKeyringService) + "|FTPpassword"), "secret");
    // 0x0077 covers the group and other permission bits, so the file must be readable and writable
    // by its owner alone.
    EXPECT_EQ(QFile::permissions(dir.file("gprs_settings_local.ini")) & 0x0077, 0);

    const V ftp = LoadGprsLocalSettings(folder(), &keyring, TGprsLocalGroup::FTP);
    // A group's values come in a fixed order: user name at index 0, password at index 1.
    EXPECT_EQ(ftp.value(1), (QPair<QByteArray, QByteArray>{"FTPpassword", "secret"}));
    EXPECT_EQ(ftp.value(0).second, "user");
    // An older file's password is still taken when the keyring has none.
    const V smtp = LoadGprsLocalSettings(folder(), &keyring, TGprsLocalGroup::SMTP);
    // The keyring has no SMTP password, so the one still written in the file is returned.
    EXPECT_EQ(smtp.value(1), (QPair<QByteArray, QByteArray>{"SMTPpassword", "old"}));
    // A folder without the file gives an empty list, not default values.
    EXPECT_TRUE(LoadGprsLocalSettings(folder() + "none/", &keyring, TGprsLocalGroup::FTP).isEmpty());
}

} // namespace
