// The side files on page controls: the operator list and its presets, and
// Load and Save of the user's own FTP and SMTP settings.
#include "blocks/station/shared/SysKomSideFileEdits.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/FakeKeyring.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixture standing in for a settings page: line edits and a check box play the page's controls,
// and a temporary folder holds the side files.
class SysKomSideFileEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Program and data folder both point at the temporary folder with a trailing slash, so a
        // side file written there is found whichever of the two the code reads.
        ProgDir = dir.path() + "/";
        DataDir = ProgDir;
        // The global keyring is the fixture's fake; TearDown sets it back to null, because the
        // fake is destroyed with the fixture and would otherwise dangle.
        GprsLocalKeyring = &keyring;
        // A QComboBox only takes setEditText while it is editable, and the tests below type
        // operator names that way.
        operators.setEditable(true);
    }
    void TearDown() override { GprsLocalKeyring = nullptr; }
    // The order follows the edits of TGprsPresetEdits: APN, user name, password, primary and
    // secondary DNS.
    TGprsPresetEdits presetEdits() { return {&apn, &user, &password, &priDns, &secDns}; }
    // The user and password edits are shared with presetEdits, so FTP tests reuse the same widgets
    // in the order user, password, server, path, port.
    QList<QLineEdit*> ftpEdits() { return {&user, &password, &server, &path, &port}; }

    TestTempDir dir;
    FakeKeyring keyring;
    QComboBox operators;
    QLineEdit apn, user, password, priDns, secDns, server, path, port;
    QCheckBox passive;
};

TEST_F(SysKomSideFileEdits, TheOperatorListOffersTheFilesOperators)
{
    // The file has the reserved [GPRS_SETTINGS] section and three operators; Gamma's APN is empty,
    // and Alpha has no password or SecDNS key.
    ASSERT_TRUE(dir.write("GPRS_settings.ini", "[GPRS_SETTINGS]\r\nAPN=x\r\n[Alpha]\r\nAPN=web.alpha\r\n"
                                               "username=u\r\nPriDNS=1.1.1.1\r\n[Beta]\r\nAPN=b\r\n"
                                               "[Gamma]\r\nAPN=\r\nusername=g\r\n"));
    operators.setEditText("typed");
    FillGprsOperatorList(&operators);
    EXPECT_EQ(operators.count(), 3);
    EXPECT_EQ(operators.itemText(0), "Alpha");
    EXPECT_EQ(operators.itemText(1), "Beta");
    EXPECT_EQ(operators.currentText(), "typed");

    secDns.setText("keep?");
    // Lower case and a trailing blank still find Alpha, and the edit text comes back trimmed as
    // "alpha", its case kept.
    operators.setEditText("alpha ");
    ApplyGprsOperatorPreset(&operators, presetEdits());
    EXPECT_EQ(operators.currentText(), "alpha");
    EXPECT_EQ(apn.text(), "web.alpha");
    EXPECT_EQ(user.text(), "u");
    EXPECT_EQ(password.text(), "");
    EXPECT_EQ(priDns.text(), "1.1.1.1");
    EXPECT_EQ(secDns.text(), ""); // a missing key empties its edit

    // No APN: nothing changes; edits a page lacks are left out.
    operators.setEditText("Gamma");
    // Gamma has an empty APN, so no preset applies and the user edit keeps Alpha's "u".
    ApplyGprsOperatorPreset(&operators, presetEdits());
    EXPECT_EQ(user.text(), "u");
    operators.setEditText("Beta");
    // Null DNS edits are skipped: Beta has no PriDNS, yet priDns keeps Alpha's value because no
    // edit was given for it.
    ApplyGprsOperatorPreset(&operators, {&apn, &user, &password, nullptr, nullptr});
    EXPECT_EQ(apn.text(), "b");
    EXPECT_EQ(priDns.text(), "1.1.1.1");
}

TEST_F(SysKomSideFileEdits, SavingFtpTouchesOnlyItsGroupAndNoPassword)
{
    // The file already holds an FTP2 user and an SMTP server; saving the FTP group must leave both
    // lines.
    ASSERT_TRUE(dir.write("gprs_settings_local.INI", "[GPRS_FTP_SMTP]\r\nFTP2username=second\r\n"
                                                     "SMTPservername=mail\r\n"));
    // The blanks around " me " are trimmed, so the file holds FTPusername=me.
    user.setText(" me ");
    password.setText("s3cret");
    server.setText("ftp.example");
    passive.setChecked(false);
    ASSERT_TRUE(SaveGprsLocalEdits(TGprsLocalGroup::FTP, ftpEdits(), &passive));
    const QByteArray file = dir.read("gprs_settings_local.INI");
    EXPECT_TRUE(file.contains("FTPpassive=0"));
    EXPECT_TRUE(file.contains("FTPusername=me"));
    EXPECT_TRUE(file.contains("FTP2username=second"));
    EXPECT_TRUE(file.contains("SMTPservername=mail"));
    EXPECT_FALSE(file.contains("s3cret"));

    // Loading sets what is stored; an empty value leaves its edit.
    for (QLineEdit* e : ftpEdits())
        e->setText("old");
    passive.setChecked(true);
    LoadGprsLocalEdits(TGprsLocalGroup::FTP, ftpEdits(), &passive);
    EXPECT_EQ(user.text(), "me");
    EXPECT_EQ(password.text(), "s3cret");
    EXPECT_EQ(server.text(), "ftp.example");
    // The path was saved empty, and an empty stored value leaves the edit's "old" text.
    EXPECT_EQ(path.text(), "old");
    EXPECT_FALSE(passive.isChecked());
}

TEST_F(SysKomSideFileEdits, WithoutAFileLoadUnchecksPassive)
{
    user.setText("mine");
    passive.setChecked(true);
    // FTP2 with no file on disk: only the passive box changes, to unchecked, and the user edit
    // keeps its text.
    LoadGprsLocalEdits(TGprsLocalGroup::FTP2, ftpEdits(), &passive);
    EXPECT_FALSE(passive.isChecked());
    EXPECT_EQ(user.text(), "mine");
}

TEST_F(SysKomSideFileEdits, APasswordThatCannotBeKeptIsReported)
{
    // Without a keyring the password cannot be stored, so saving fails and shows one message; the
    // queued mrOk answers it.
    GprsLocalKeyring = nullptr;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    password.setText("x");
    // The SMTP group is saved without a passive check box, so null is passed for it.
    EXPECT_FALSE(SaveGprsLocalEdits(TGprsLocalGroup::SMTP, {&user, &password}, nullptr));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("GPRS_settings_local.INI"));
}

} // namespace
