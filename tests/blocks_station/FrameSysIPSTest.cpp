// The IP server page offscreen: what it shows, what it takes back, the
// kind switch, the index spin, the data-management mode, and the workspace
// check against a simulated data-management server.
#include "blocks/station/ip/FrameSysIPS.h"
#include "comm/HttpClient.h"
#include "comm/KomObj.h"
#include "common/ControlUtils.h"
#include "common/MessageDlg.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "support/ParamCapture.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

// Lets gtest print QString values as quoted text in failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Fixture holding one IP server block and a page built fresh by show(). The block's Frame pointer
// is what ties the two together.
class FrameSysIPSTest : public ::testing::Test
{
protected:
    void SetUp() override { show(); }
    void TearDown() override
    {
        // Frame is cleared so the block doesn't point at the page the fixture destroys. The global
        // CurrentFuncNode is reset here too.
        block.Frame = nullptr;
        CurrentFuncNode = nullptr;
    }
    // A fresh page for the block, filled by DispParams.
    void show()
    {
        // Frame is nulled first because the assignment below destroys the old page.
        block.Frame = nullptr;
        page = std::make_unique<TFrameSysIPS>();
        block.Frame = page.get();
        block.DispParams();
    }
    // Leaves the page and shows it again.
    void reshow()
    {
        block.ReDispParams();
        show();
    }
    void chooseType(int index)
    {
        // The change handler is run by hand after the index is set. This way the kind's effects
        // apply even when the index was already current and no change signal fires.
        page->CmbBoxServerType->setCurrentIndex(index);
        page->CmbBoxServerTypeChange(page->CmbBoxServerType);
    }
    bool tabShown(QWidget* tab) const
    {
        return page->Tabs->isTabVisible(page->Tabs->indexOf(tab));
    }
    QString tabText(QWidget* tab) const
    {
        return page->Tabs->tabText(page->Tabs->indexOf(tab));
    }
    static bool shown(const QWidget* w) { return !w->isHidden(); }

    TSystemIPSFunc block;
    std::unique_ptr<TFrameSysIPS> page;
};

TEST_F(FrameSysIPSTest, KindSwitchesPortsTabsAndScheme)
{
    // Each row pairs a plain kind with its secure one: HTTP 0 and 3, FTP 1 and 7, MQTT 5 and 6. A
    // pointer to member names the port edit they share.
    const struct
    {
        int plain, secure;
        QLineEdit* TFrameSysIPS::*port;
        const char *plainPort, *securePort;
    } cases[] = {
        {0, 3, &TFrameSysIPS::EditHTTPServerPort, "80", "443"},
        {1, 7, &TFrameSysIPS::EditFTPServerPort, "21", "990"},
        {5, 6, &TFrameSysIPS::EditMQTTServerPort, "1883", "8883"},
    };
    // A port holding the other kind's default follows the switch both ways. A custom 8080 stays
    // through both switches, and an emptied port takes the secure default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plainPort);
        QLineEdit* port = (*page).*c.port;
        chooseType(c.plain);
        port->setText(c.plainPort);
        chooseType(c.secure);
        EXPECT_EQ(port->text(), c.securePort);
        chooseType(c.plain);
        EXPECT_EQ(port->text(), c.plainPort);
        port->setText("8080");
        chooseType(c.secure);
        EXPECT_EQ(port->text(), "8080");
        chooseType(c.plain);
        EXPECT_EQ(port->text(), "8080");
        port->setText("");
        chooseType(c.secure);
        EXPECT_EQ(port->text(), c.securePort);
    }
    chooseType(3);
    EXPECT_TRUE(tabShown(page->TabSheetIPSHTTP));
    EXPECT_EQ(tabText(page->TabSheetIPSHTTPScript), "HTTPS Script");
    EXPECT_EQ(page->LblHTTPScheme->text(), "https://");
    EXPECT_TRUE(shown(page->CmbBoxHTTPSSLTLSMode));
    EXPECT_FALSE(tabShown(page->TabSheetIPSFTP));
    page->Tabs->setCurrentWidget(page->TabSheetIPSHTTPScript);
    EXPECT_EQ(page->TabHelpCtx(), 263);
    // FTPS hides the HTTP tab, renames the path tab and disables the active-mode box.
    chooseType(7);
    EXPECT_FALSE(tabShown(page->TabSheetIPSHTTP));
    EXPECT_EQ(tabText(page->TabSheetIPSFTPPath), "FTPS Path");
    EXPECT_FALSE(page->ChkBoxFTPActive->isEnabled());
    EXPECT_EQ(page->CmbBoxHTTPSSLTLSMode->currentIndex(), 1);
    // Kind 2 shows the SMTP tab and kind 4 the socket tab; the general tab stays shown.
    chooseType(2);
    EXPECT_TRUE(tabShown(page->TabSheetIPSSMTP));
    EXPECT_FALSE(tabShown(page->TabSheetIPSMQTT));
    chooseType(4);
    EXPECT_TRUE(tabShown(page->TabSheetIPSSocket));
    EXPECT_TRUE(tabShown(page->TabSheetIPSGeneral));
}

TEST_F(FrameSysIPSTest, TypedAddressTakesTheSchemeOfTheKind)
{
    // The typed scheme, the surrounding spaces and the trailing slash are dropped. The stored
    // address gets the scheme of the current kind, http for HTTP.
    page->EditHTTPServerAdr->setText(" https://logger.example.org/ ");
    block.ReDispParams();
    EXPECT_EQ(block.HTTPServerAdr, "http://logger.example.org");
    // DispParams strips the scheme again, both from the edit and from the block.
    show();
    EXPECT_EQ(page->EditHTTPServerAdr->text(), "logger.example.org");
    EXPECT_EQ(block.HTTPServerAdr, "logger.example.org");
    // After switching to HTTPS, the next take-back stores the https scheme.
    chooseType(3);
    block.ReDispParams();
    EXPECT_EQ(block.HTTPServerAdr, "https://logger.example.org");

    // Left with an empty address, the scheme alone is stored.
    TSystemIPSFunc fresh;
    // A separate block and page, so the fixture's block is left untouched.
    auto p = std::make_unique<TFrameSysIPS>();
    fresh.Frame = p.get();
    fresh.DispParams();
    fresh.ReDispParams();
    // Frame is cleared because p, declared after fresh, is destroyed first at the end of the test.
    fresh.Frame = nullptr;
    // Write param 1 holds the bare scheme followed by 63 NUL bytes, 70 bytes in all.
    EXPECT_EQ(CaptureWriteParams(fresh)[1].Value.toString(), "http://" + QByteArray(63, '\0'));
}

TEST_F(FrameSysIPSTest, StoredTypeFiveIsShownAsMQTT)
{
    // A stored 5 selects the MQTT entry. Taken back, it becomes IPServerMQTT, which param 0 writes
    // as 6.
    block.ServerType = 5;
    show();
    EXPECT_EQ(page->CmbBoxServerType->currentText(), "MQTT");
    EXPECT_TRUE(tabShown(page->TabSheetIPSMQTT));
    block.ReDispParams();
    EXPECT_EQ(block.ServerType, IPServerMQTT);
    EXPECT_EQ(CaptureWriteParams(block)[0].Value.toInt32(), 6);
}

TEST_F(FrameSysIPSTest, IndexSpinSkipsTakenIndexes)
{
    // Indexes 1 to 3 are taken, and 3 is the block's own.
    IPServerIndexNrs = "1\r\n2\r\n3\r\n";
    block.IndexNr = 3;
    show();
    // Below 3, both 2 and 1 belong to others, so stepping down stays at 3.
    page->SpinEditIPSIndexNr->stepDown();
    EXPECT_EQ(page->SpinEditIPSIndexNr->value(), 3);
    page->SpinEditIPSIndexNr->stepUp();
    EXPECT_EQ(page->SpinEditIPSIndexNr->value(), 4);
    // The block's own number may be stepped onto.
    page->SpinEditIPSIndexNr->stepDown();
    EXPECT_EQ(page->SpinEditIPSIndexNr->value(), 3); // its own number
    page->SpinEditIPSIndexNr->stepUp();
    page->SpinEditIPSIndexNr->stepUp();
    EXPECT_EQ(page->SpinEditIPSIndexNr->value(), 5);
    // The taken list has the block's 3 replaced by its new 5.
    block.ReDispParams();
    EXPECT_EQ(block.IndexNr, 5);
    EXPECT_EQ(IPServerIndexNrs, "1\r\n2\r\n5\r\n");

    // On 8 the upward step stays in range.
    page->SpinEditIPSIndexNr->setValue(8);
    // 8 is the top of the range.
    page->SpinEditIPSIndexNr->stepUp();
    EXPECT_EQ(page->SpinEditIPSIndexNr->value(), 8);
}

TEST_F(FrameSysIPSTest, RenameUpdatesTheNameListAndCaption)
{
    // With index 1, the block owns the list's first entry.
    IPServerNames = "Server A\r\nBackup\r\n";
    page->EditIPSName->setText("  Main  ");
    // The name is trimmed and written over the first entry; the second entry is untouched.
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Main");
    EXPECT_EQ(IPServerNames, "Main\r\nBackup\r\n");
    // An emptied name keeps the former one.
    page->EditIPSName->setText("  ");
    block.ReDispParams();
    EXPECT_EQ(block.Name, "Main");
    // The caption joins the index, the name and the kind's name, and it follows ServerType even
    // when set directly.
    EXPECT_EQ(block.Caption(), "[1]  Main  [HTTP]");
    block.ServerType = IPServerMQTTS;
    EXPECT_EQ(block.Caption(), "[1]  Main  [MQTTS]");
}

TEST_F(FrameSysIPSTest, MQTTExpirationFollowsTheTimeout)
{
    // Each timeout is taken back on its own and the expiration text is computed from it: 20
    // seconds give se=300 and 45 give se=450.
    for (const auto& [timeout, expiration] : {std::pair{20, "se=300"}, std::pair{45, "se=450"}}) {
        FindControl<QSpinBox>(page.get(), "SpinEditMQTTTimeout")->setValue(timeout);
        block.ReDispParams();
        EXPECT_EQ(block.MQTTSASexpiration, expiration);
    }
}

TEST_F(FrameSysIPSTest, PasswordsAndCredentialEdits)
{
    // With basic authentication unticked, the HTTP user edit is disabled; ticking enables the
    // password edit. The MQTT credential edits are enabled without any tick.
    EXPECT_FALSE(page->EditHTTPUsername->isEnabled());
    page->ChkBoxHTTPBasicAuthentication->setChecked(true);
    EXPECT_TRUE(page->EditHTTPPassword->isEnabled());
    EXPECT_EQ(page->EditMQTTPrivateKey->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(page->EditMQTTUsername->isEnabled());
    page->EditSMTPPassword->setText("secret");
    // EditPasswordMask switches an edit to password echo.
    EditPasswordMask(page->EditSMTPPassword);
    EXPECT_EQ(page->EditSMTPPassword->echoMode(), QLineEdit::Password);
}

TEST_F(FrameSysIPSTest, DataManagementModeRoundTrips)
{
    // Data management is ticked on a plain HTTP server, kind 0.
    chooseType(0);
    page->ChkBoxHTTPJx3net->click();
    // All three on for a server without scripts, each with the script.
    EXPECT_TRUE(page->ChkBoxHTTPJx3netCommands->isChecked());
    EXPECT_EQ(page->EditHTTPCommandScript->text(), "ZAVML.htm");
    EXPECT_FALSE(shown(page->EditHTTPDataScript));
    // Unticking commands empties the command script.
    page->ChkBoxHTTPJx3netCommands->click();
    EXPECT_FALSE(page->ChkBoxHTTPJx3netCommands->isChecked());
    EXPECT_EQ(page->EditHTTPCommandScript->text(), "");
    // Selection 1 picks the workspace by number and shows the number spin and the check button.
    page->CmbBoxHTTPJx3netWorkspaceSel->setCurrentIndex(1);
    EXPECT_TRUE(shown(page->SpinEditHTTPJx3netWorkspace));
    EXPECT_TRUE(shown(page->ButHTTPJx3netWorkspaceCheck));
    EXPECT_EQ(page->ButHTTPJx3netWorkspaceCheck->text(), "Test  Workspace Index");
    page->SpinEditHTTPJx3netWorkspace->setValue(7);
    block.ReDispParams();
    // The number is appended as a two-digit query, so 7 gives "?ws=07". Every script gets it
    // except the command script, which stays empty because commands are off.
    EXPECT_EQ(block.HTTPDataScript, "ZAVML.htm?ws=07");
    EXPECT_EQ(block.HTTPAlarmScript, "ZAVML.htm?ws=07");
    EXPECT_EQ(block.HTTPCommandScript, "");
    for (const QByteArray& s :
         {block.HTTPACKScript, block.HTTPConfigScript, block.HTTPFirmwareScript, block.HTTPExtDataScript})
        EXPECT_EQ(s, "ZAVML.htm?ws=07");
    // On the new page, the tick, the selection, the number and the per-purpose boxes are all read
    // back from the stored scripts.
    show();
    EXPECT_TRUE(page->ChkBoxHTTPJx3net->isChecked());
    EXPECT_EQ(page->CmbBoxHTTPJx3netWorkspaceSel->currentIndex(), 1);
    EXPECT_EQ(page->SpinEditHTTPJx3netWorkspace->value(), 7);
    EXPECT_TRUE(page->ChkBoxHTTPJx3netData->isChecked());
    EXPECT_TRUE(page->ChkBoxHTTPJx3netAlarms->isChecked());
    EXPECT_FALSE(page->ChkBoxHTTPJx3netCommands->isChecked());

    // Data and commands are never both off.
    page->ChkBoxHTTPJx3netData->click();
    EXPECT_TRUE(page->ChkBoxHTTPJx3netCommands->isChecked());
    EXPECT_EQ(page->EditHTTPCommandScript->text(), "ZAVML.htm");

    // An identifier keeps its letters and digits only.
    page->CmbBoxHTTPJx3netWorkspaceSel->setCurrentIndex(2);
    // Selection 2 picks the workspace by identifier, and the check button waits for a non-empty
    // identifier.
    EXPECT_FALSE(shown(page->ButHTTPJx3netWorkspaceCheck));
    page->EditHTTPJx3netUid->setText("ab-12 cd");
    EXPECT_TRUE(shown(page->ButHTTPJx3netWorkspaceCheck));
    reshow();
    // "ab-12 cd" is stored as ?uid=ab12cd and comes back with selection 2 and the cleaned text.
    EXPECT_EQ(block.HTTPACKScript, "ZAVML.htm?uid=ab12cd");
    EXPECT_EQ(page->CmbBoxHTTPJx3netWorkspaceSel->currentIndex(), 2);
    EXPECT_EQ(page->EditHTTPJx3netUid->text(), "ab12cd");

    // Unticking shows the plain script edits again.
    page->ChkBoxHTTPJx3net->click();
    // The plain edits return and the workspace controls hide.
    EXPECT_TRUE(shown(page->EditHTTPDataScript));
    EXPECT_FALSE(shown(page->CmbBoxHTTPJx3netWorkspaceSel));
}

// ---- the workspace check ----

class WorkspaceCheckTest : public FrameSysIPSTest
{
protected:
    // The simulated server starts first so its port is known, and fingerprints accepted during the
    // test go to a file in the temp dir. The page is then pointed at the loopback server, with
    // data management on and workspace number 7.
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        TrustedCertificatesFile = temp.file("certificates.ini");
        FrameSysIPSTest::SetUp();
        page->EditHTTPServerAdr->setText("127.0.0.1");
        page->EditHTTPServerPort->setText(QString::number(server.Port()));
        page->ChkBoxHTTPJx3net->click();
        page->CmbBoxHTTPJx3netWorkspaceSel->setCurrentIndex(1);
        page->SpinEditHTTPJx3netWorkspace->setValue(7);
    }
    // Runs the check and returns its one dialog.
    TMessageDlgRequest check()
    {
        // One OK is queued for the result box. The click runs the whole check before returning, so
        // the message is already there.
        dialogs.MessageAnswers.enqueue(mrOk);
        page->ButHTTPJx3netWorkspaceCheck->click();
        EXPECT_EQ(dialogs.Messages.size(), 1);
        return dialogs.Messages.isEmpty() ? TMessageDlgRequest() : dialogs.Messages.takeLast();
    }
    QString prefix() const
    {
        // Every result text starts with the quoted host and port.
        return "\"127.0.0.1:" + QString::number(server.Port()) + "\" Solvyn 3  Workspace";
    }
    // Sets the answer the server gives for the check's page.
    void answer(const TSimHttpAnswer& a) { server.SetPage("zavml.htm", a); }

    TestTempDir temp;
    TSimIPLogger server;
    TQueuedDialogService dialogs;
};

TEST_F(WorkspaceCheckTest, NumberAnswers)
{
    // The body is compared case-sensitively: "NO" reports success, while "YES" and "UNUSED" report
    // distinct errors. Any other body is quoted in an unknown-error text. An HTTP error gives its
    // code, and 403 adds a note.
    const struct
    {
        TSimHttpAnswer reply;
        int kind;
        QString text;
    } cases[] = {
        {SimHttpStatus(200, "OK", "NO"), mtInformation, prefix() + " 7  successful"},
        {SimHttpStatus(200, "OK", "no"), mtError, "Unknown error! (no)"},
        {SimHttpStatus(200, "OK", "YES"), mtError, "This workspace requires an ID!"},
        {SimHttpStatus(200, "OK", "UNUSED"), mtError, "This index does not exist on the Server!"},
        {SimHttpStatus(404, "Not Found", ""), mtError, "HTTP Response Code: 404"},
        {SimHttpStatus(403, "Forbidden", ""), mtError, "HTTP Response Code: 403 Access forbidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        answer(c.reply);
        const TMessageDlgRequest d = check();
        EXPECT_EQ(d.Kind, c.kind);
        EXPECT_EQ(d.Text, c.text);
    }
    // The check sends the number unpadded, ws=7 instead of the script's 07. With basic
    // authentication off, no authorization header is sent.
    const TSimHttpRequest r = server.Requests().constFirst();
    EXPECT_EQ(r.Method, "GET");
    EXPECT_EQ(r.Target, "/zavml.htm?action=haswsuid&ws=7&checkmode=logger");
    EXPECT_EQ(r.Headers.value("content-type"), "appplication/xml");
    EXPECT_FALSE(r.Headers.contains("authorization"));
}

TEST_F(WorkspaceCheckTest, IdentifierAnswers)
{
    page->CmbBoxHTTPJx3netWorkspaceSel->setCurrentIndex(2);
    // Spaces and the dash are dropped, leaving "ab12".
    page->EditHTTPJx3netUid->setText(" ab-1 2 ");
    // Every result text names the cleaned identifier.
    const QString head = prefix() + "  UID=ab12  ";
    answer(SimHttpStatus(200, "OK", "OK"));
    TMessageDlgRequest d = check();
    EXPECT_EQ(d.Kind, mtInformation);
    EXPECT_EQ(d.Text, head + "successful");
    EXPECT_EQ(server.Requests().constLast().Target,
              "/zavml.htm?action=checkuid&tocheck=ab12&checkmode=logger");
    // Any body other than OK is an error that quotes the body; an HTTP error is quoted the same
    // way.
    answer(SimHttpStatus(200, "OK", "LOCKED"));
    d = check();
    EXPECT_EQ(d.Kind, mtError);
    EXPECT_EQ(d.Text, head + "NOT successful (LOCKED)");
    answer(SimHttpStatus(404, "Not Found", ""));
    d = check();
    EXPECT_EQ(d.Text, head + "NOT successful (HTTP Response Code: 404)");
}

TEST_F(WorkspaceCheckTest, CredentialsOnlyWithUserAndPassword)
{
    answer(SimHttpStatus(200, "OK", "NO"));
    page->ChkBoxHTTPBasicAuthentication->setChecked(true);
    page->EditHTTPUsername->setText("ws");
    check();
    EXPECT_FALSE(server.Requests().constLast().Headers.contains("authorization"));
    page->EditHTTPPassword->setText(" pw ");
    check();
    EXPECT_EQ(server.Requests().constLast().Headers.value("authorization"),
              "Basic " + QByteArray("ws:pw").toBase64());
    // Unticked, the edits' texts are not sent.
    page->ChkBoxHTTPBasicAuthentication->setChecked(false);
    check();
    EXPECT_FALSE(server.Requests().constLast().Headers.contains("authorization"));
}

TEST_F(WorkspaceCheckTest, PortAndHostAreCheckedBeforeSending)
{
    // Port 0 is raised to 1 in the edit and reported as an error, and no request is sent.
    page->EditHTTPServerPort->setText("0");
    TMessageDlgRequest d = check();
    EXPECT_EQ(page->EditHTTPServerPort->text(), "1");
    EXPECT_EQ(d.Kind, mtError);
    EXPECT_EQ(server.RequestCount(), 0);

    // A host text cannot change the path of the request.
    page->EditHTTPServerPort->setText(QString::number(server.Port()));
    // A host holding a path and a query is refused before any request.
    page->EditHTTPServerAdr->setText("127.0.0.1/admin?x");
    d = check();
    EXPECT_EQ(d.Kind, mtError);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WorkspaceCheckTest, SelfSignedServerNeedsItsFingerprintAccepted)
{
    // A self-signed certificate for a second simulated server that speaks TLS.
    const TSimCertificate certificate = MakeSimCertificate();
    ASSERT_TRUE(certificate.ok());
    TSimIPLogger secure;
    ASSERT_TRUE(secure.Start(certificate));
    secure.SetPage("zavml.htm", SimHttpStatus(200, "OK", "NO"));
    // The HTTPS kind, pointed at the TLS server's port.
    chooseType(3);
    page->EditHTTPServerPort->setText(QString::number(secure.Port()));

    // Refused: the check fails without a request.
    dialogs.MessageAnswers.enqueue(mrNo);
    // The first queued answer goes to the fingerprint prompt and the second to the result box.
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ButHTTPJx3netWorkspaceCheck->click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(
        QString::fromLatin1(CertificateFingerprint(certificate.Certificate))));
    EXPECT_EQ(dialogs.Messages[1].Kind, mtError);
    EXPECT_EQ(secure.RequestCount(), 0);

    // Accepted once, then known.
    dialogs.Messages.clear();
    // Accepting stores the fingerprint, so the next check asks nothing and shows only its result.
    dialogs.MessageAnswers.enqueue(mrYes);
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ButHTTPJx3netWorkspaceCheck->click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Kind, mtInformation);
    dialogs.Messages.clear();
    EXPECT_EQ(check().Kind, mtInformation);
    // Two requests: the check that accepted the fingerprint and the one after it.
    EXPECT_EQ(secure.RequestCount(), 2);

    // A changed certificate is refused unless accepted again.
    secure.SetCertificate(MakeSimCertificate());
    // A new certificate brings a prompt saying the certificate has changed, and refusing it sends
    // no further request.
    dialogs.MessageAnswers.enqueue(mrNo);
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ButHTTPJx3netWorkspaceCheck->click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("has changed"));
    EXPECT_EQ(secure.RequestCount(), 2);
}

} // namespace
