// IP links against the simulated IP logger: answers and their error texts,
// time-outs, proxy and authentication, the HTTPS certificate trust and the
// kept HTTPS connection.
#include "comm/HttpClient.h"
#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

class IPLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both directories point at one temporary directory, so traces and remembered certificates
        // start empty in each test.
        ProgDir = temp.path() + "/";
        DataDir = ProgDir;
        kom = std::make_unique<TKomObj>();
        kom->Window = &window;
        KomObj = kom.get();
    }
    void TearDown() override
    {
        kom.reset();
    }

    // Opens the port and the connection as an operation does.
    bool Connect(TSimHttpServer& server, bool https)
    {
        // OpenVerbindung already sends a first request, so the server sees traffic during Connect
        // itself; the trace check in AuthorizationOnlyWithAPassword shows that request.
        kom->KomPar.Port.KomTyp = https ? KomTypIPSecure : KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = server.Address();
        return kom->OpenPort() && kom->OpenVerbindung(false);
    }
    void Close()
    {
        kom->CloseVerbindung();
        kom->ClosePort();
    }

    void Answer(std::initializer_list<int> answers)
    {
        // The answers are cleared and then queued in order, one for each message box that comes
        // up.
        dialogs.MessageAnswers.clear();
        for (int a : answers)
            dialogs.MessageAnswers.enqueue(a);
    }

    TestTempDir temp;
    TFakeKomWindow window;
    std::unique_ptr<TKomObj> kom;
    TQueuedDialogService dialogs;
};

TEST_F(IPLinkTest, AnswersAndTheirTexts)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    const QByteArray page(500, 'x');
    // The body starts with blanks and a CRLF. The result drops them and keeps only the first 200
    // of the 500 'x's after the status line.
    logger.SetPage("missing.html", SimHttpStatus(404, "Not Found", "  \r\n" + page + "\r\n"));
    logger.SetPage("secret.html", SimHttpStatus(401, "Unauthorized", "<html>no</html>"));
    // 3000 bytes sent in 100-byte chunks must come back as one unbroken answer, with the content
    // type kept.
    TSimHttpAnswer chunked = SimHttpStatus(200, "OK", QByteArray(3000, 'c'));
    chunked.ChunkSize = 100;
    chunked.ContentType = "text/plain; charset=iso-8859-1";
    logger.SetPage("chunked.html", chunked);
    ASSERT_TRUE(Connect(logger, false));

    struct Case
    {
        QByteArray page;
        bool ok;
        QByteArray erg;
    };
    const Case cases[] = {
        {"missing.html", false, "Response code: 404\r\n" + page.left(200)},
        {"secret.html", false, "401 Unauthorized  (Password?)"},
        {"chunked.html", true, QByteArray(3000, 'c')},
    };
    for (const Case& c : cases) {
        QByteArray erg;
        EXPECT_EQ(kom->HTTPPortGet(c.page, erg, -1), c.ok) << c.page.constData();
        EXPECT_EQ(erg, c.erg) << c.page.constData();
    }
    EXPECT_EQ(kom->HTTPPortContentType, "text/plain; charset=iso-8859-1");
    // The 401 text carries no status line: no password dialog.
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(IPLinkTest, TransportFailuresGiveTheirMessage)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    TSimHttpAnswer drop;
    // A dropped connection fails with some error text. A 4 s stall against a 1 s time-out gives
    // exactly "Connection timed out (1 s)".
    drop.Drop = true;
    logger.SetPage("drop.html", drop);
    TSimHttpAnswer stall = SimHttpStatus(200, "OK", "late");
    stall.StallMs = 4000;
    logger.SetPage("stall.html", stall);
    ASSERT_TRUE(Connect(logger, false));

    QByteArray erg;
    EXPECT_FALSE(kom->HTTPPortGet("drop.html", erg, -1));
    EXPECT_FALSE(erg.isEmpty());
    EXPECT_FALSE(kom->HTTPPortGet("stall.html", erg, 1));
    EXPECT_EQ(erg, "Connection timed out (1 s)");

    // A command that fails this way is reported by the command layer.
    dialogs.MessageAnswers.enqueue(mrOk);
    // Through BrixCommand the same failure becomes a message box naming the page.
    EXPECT_FALSE(kom->BrixCommand("drop.html", -1, -1, false, true, {}, 0));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("HTTP GET command exception (drop.html):\r\n"));
}

TEST_F(IPLinkTest, TimeoutsInSeconds)
{
    struct Case
    {
        bool https;
        int given;
        int seconds;
    };
    // Plain HTTP keeps 30 and 600 and turns -1 into 30. HTTPS raises 30 and 0 to 90 but keeps 120.
    for (const Case c : {Case{false, 30, 30}, Case{true, 30, 90}, Case{false, -1, 30}, Case{true, 0, 90},
                         Case{true, 120, 120}, Case{false, 600, 600}}) {
        kom->KomTypIPConHTTPS = c.https;
        EXPECT_EQ(kom->HTTPTimeoutSeconds(c.given), c.seconds) << c.https << " " << c.given;
    }
    // The request runs with it.
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    ASSERT_TRUE(Connect(logger, false));
    QByteArray erg;
    EXPECT_TRUE(kom->HTTPPortGet("getdatetime.html", erg, 45));
    // The 45 s given for the request reaches the socket as 45 × 1000 = 45000 ms.
    EXPECT_EQ(kom->HTTPPort2->SocketTimeoutMs, 45000);
}

TEST_F(IPLinkTest, AuthorizationOnlyWithAPassword)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    // With an empty password no authorization header is sent at all.
    OptIPPassword = "";
    ASSERT_TRUE(Connect(logger, false));
    EXPECT_FALSE(logger.Requests().last().Headers.contains("authorization"));
    Close();

    logger.SetCredentials("tavik", "PW12");
    OptIPPassword = "PW12";
    ServiceMode = true;
    ASSERT_TRUE(Connect(logger, false));
    // The header is Basic with base64 of "tavik:PW12", the default user name joined by a colon to
    // the password.
    EXPECT_EQ(logger.Requests().last().Headers.value("authorization"),
              "Basic " + QByteArray("tavik:PW12").toBase64());
    Close();
    ServiceMode = false;
    // The trace holds the requests, never the credentials.
    QFile trace(DataDir + "TAVIK0KTraceIP127.0.0.1.LOG");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.contains(" >> terminal.html?command=clcompile"));
    EXPECT_TRUE(text.contains(" -- Open IP (" + logger.Address() + ")  " + QByteArray(55, '-')));
    EXPECT_FALSE(text.contains("PW12"));
    EXPECT_FALSE(text.contains(QByteArray("tavik:PW12").toBase64()));

    // The user name is a setting.
    IPUserName = "other";
    logger.SetCredentials("other", "PW12");
    EXPECT_TRUE(Connect(logger, false));
}

TEST_F(IPLinkTest, WrongPasswordIsNotConnected)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    logger.SetCredentials("tavik", "RIGHT");
    OptIPPassword = "WRONG";
    Answer({mrOk});
    // A 401 during connect fails the connection and shows one message ending in the password hint.
    EXPECT_FALSE(Connect(logger, false));
    EXPECT_FALSE(kom->VerbindungIsOpen);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.endsWith("401 Unauthorized  (Password?)"));
}

TEST_F(IPLinkTest, BusyTestAnswerIsKeptForTheEnd)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    // A "BUSY" answer to the first request fails the connect, stays in ErrorText and leaves no
    // HTTPS connection marked open.
    logger.SetPage("terminal.html", SimHttpStatus(200, "OK", "BUSY"));
    EXPECT_FALSE(Connect(logger, false));
    EXPECT_EQ(kom->ErrorText, "BUSY");
    EXPECT_FALSE(kom->HTTPSVerbindungAktiv);
}

TEST_F(IPLinkTest, ProxyUseAndItsCredentials)
{
    TSimIPLogger logger;
    TSimHttpProxy proxy;
    ASSERT_TRUE(logger.Start());
    ASSERT_TRUE(proxy.Start());
    OptIPProxyUse = true;
    OptIPProxyAddress = "127.0.0.1";
    OptIPProxyPort = proxy.Port();
    proxy.AnswerBody = "V-proxy";

    // Through the proxy, without credentials though a proxy password is set.
    OptIPProxyPassword = "secret";
    ASSERT_TRUE(Connect(logger, false));
    EXPECT_EQ(proxy.RequestCount(), 1);
    EXPECT_EQ(logger.RequestCount(), 0);
    EXPECT_FALSE(proxy.Requests().last().Headers.contains("proxy-authorization"));
    Close();

    // A host found in the exceptions goes direct, its port notwithstanding.
    OptIPProxyExceptions = "10.0.0.1; 127.0.0.1; other";
    ASSERT_TRUE(Connect(logger, false));
    EXPECT_EQ(proxy.RequestCount(), 1);
    EXPECT_EQ(logger.RequestCount(), 1);
    Close();

    // With a user name the proxy's question is answered.
    OptIPProxyExceptions.clear();
    OptIPProxyUsername = "user";
    proxy.RequireAuth = true;
    ASSERT_TRUE(Connect(logger, false));
    // With a user name the proxy gets Basic with base64 of "user:secret".
    EXPECT_EQ(proxy.Requests().last().Headers.value("proxy-authorization"),
              "Basic " + QByteArray("user:secret").toBase64());
}

TEST_F(IPLinkTest, PostSendsTheFileAsOctetStream)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    ASSERT_TRUE(Connect(logger, false));
    // The explicit length of 9 keeps the embedded NUL and the 0xff byte in the body.
    const QByteArray body("\x00\x01config\xff", 9);
    QByteArray erg;
    EXPECT_TRUE(kom->HTTPPortPost("setconfig.html", body, erg, -1));
    EXPECT_EQ(erg, "<Ack status=\"OK\">Done</Ack>");
    const TSimHttpRequest post = logger.Requests().last();
    EXPECT_EQ(post.Method, "POST");
    EXPECT_EQ(post.Target, "/setconfig.html");
    EXPECT_EQ(post.Body, body);
    EXPECT_EQ(post.Headers.value("content-type"), "application/octet-stream");
}

TEST_F(IPLinkTest, ProgressAndCancel)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    TSimHttpAnswer big = SimHttpStatus(200, "OK", QByteArray(400000, 'd'));
    big.ChunkSize = 1000;
    logger.SetPage("big.html", big);
    ASSERT_TRUE(Connect(logger, false));

    // Without a length the gauge gets -1.
    kom->HTTPProgressEnabled = true;
    bool cancel = false;
    // A total of 0 means the length is unknown: the gauge gets -1 and the panel shows the byte
    // count, 1234.
    kom->HTTPPort2ProgressEvent(0, 1234, cancel);
    EXPECT_EQ(window.GaugePosition, -1);
    EXPECT_TRUE(window.Panels[0].endsWith("1234"));
    EXPECT_FALSE(cancel);
    // With a total of 200 and 50 received, the gauge is 50 × 100 / 200 = 25.
    kom->HTTPPort2ProgressEvent(200, 50, cancel);
    EXPECT_EQ(window.GaugePosition, 25);

    // The window's abort stops a running transfer.
    kom->OP1AbbruchFlag = true;
    QByteArray erg;
    EXPECT_FALSE(kom->HTTPPortGet("big.html", erg, -1));
    EXPECT_EQ(erg, "Cancelled");
}

class HttpsLinkTest : public IPLinkTest
{
protected:
    void SetUp() override
    {
        IPLinkTest::SetUp();
        // A fresh self-signed certificate; the logger serves TLS with it.
        first = MakeSimCertificate();
        ASSERT_TRUE(first.ok());
        ASSERT_TRUE(logger.Start(first));
    }
    TSimCertificate first;
    TSimIPLogger logger;
};

TEST_F(HttpsLinkTest, SelfSignedIsTrustedOnlyWhenAccepted)
{
    // Refused: the GET fails and the command layer says so.
    Answer({mrNo, mrOk});
    EXPECT_FALSE(Connect(logger, true));
    ASSERT_EQ(dialogs.Messages.size(), 2);
    const QByteArray fingerprint = CertificateFingerprint(first.Certificate);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QString::fromLatin1(fingerprint)));
    EXPECT_EQ(logger.RequestCount(), 0);
    Close();

    // Accepted: two operations share one kept connection.
    dialogs.Messages.clear();
    // Accepting once keeps the HTTPS connection open. The connect request and getdatetime travel
    // on the same connection, while the refused handshake counts as the other accepted connection.
    Answer({mrYes});
    ASSERT_TRUE(Connect(logger, true));
    EXPECT_TRUE(kom->HTTPSVerbindungAktiv);
    EXPECT_TRUE(kom->isSSLConnectionOpened);
    QByteArray erg;
    EXPECT_TRUE(kom->HTTPPortGet("getdatetime.html", erg, -1));
    EXPECT_EQ(logger.RequestCount(), 2);
    EXPECT_EQ(logger.ConnectionsAccepted(), 2); // the refused one and the kept one
    EXPECT_EQ(logger.Requests()[0].Connection, logger.Requests()[1].Connection);
    EXPECT_EQ(dialogs.Messages.size(), 1);

    // A new client later knows the certificate: nothing is asked.
    Close();
    // The accepted certificate is remembered, so a later connect asks nothing.
    ASSERT_TRUE(Connect(logger, true));
    EXPECT_EQ(dialogs.Messages.size(), 1);
}

TEST_F(HttpsLinkTest, ChangedCertificateShowsBothFingerprints)
{
    Answer({mrYes});
    ASSERT_TRUE(Connect(logger, true));
    kom->CloseHTTPSVerbindung();

    const TSimCertificate second = MakeSimCertificate();
    ASSERT_TRUE(second.ok());
    // The logger now presents a second certificate. The question shows the old and the new
    // fingerprints, and refusing it leaves no request and no HTTPS connection.
    logger.SetCertificate(second);
    dialogs.Messages.clear();
    Answer({mrNo, mrOk});
    const int before = logger.RequestCount();
    EXPECT_FALSE(Connect(logger, true));
    ASSERT_FALSE(dialogs.Messages.isEmpty());
    const QString& asked = dialogs.Messages[0].Text;
    EXPECT_TRUE(asked.contains(QString::fromLatin1(CertificateFingerprint(first.Certificate))));
    EXPECT_TRUE(asked.contains(QString::fromLatin1(CertificateFingerprint(second.Certificate))));
    EXPECT_EQ(logger.RequestCount(), before);
    EXPECT_FALSE(kom->HTTPSVerbindungAktiv);
}

TEST_F(HttpsLinkTest, UnattendedRunsAcceptNothing)
{
    // Unattended runs never ask about a certificate, so only the failure message comes up and no
    // request is sent.
    KomUnattended = true;
    Answer({mrOk}); // the command layer's failure message only
    EXPECT_FALSE(Connect(logger, true));
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("HTTP GET command exception"));
    EXPECT_EQ(logger.RequestCount(), 0);
}

TEST_F(HttpsLinkTest, PhoneBookTurnsHttpsOffForItsAddress)
{
    TPhoneBookRec rec;
    rec.MsNr = "0000000007";
    rec.IPAdr = logger.Address();
    // The phone book entry for the logger's address says no HTTPS.
    rec.HTTPS = false;
    {
        // The store exists only inside this block, so it is gone before Connect reads the phone
        // book.
        TPhoneBookIniFile store;
        store.WritePB(rec.MsNr, rec);
    }
    // The HTTPS preset is turned off, so a plain request goes to the TLS
    // server and fails; the link kind follows the phone book.
    Answer({mrOk});
    EXPECT_FALSE(Connect(logger, true));
    // The link type is switched from HTTPS to plain IP to follow the phone book entry.
    EXPECT_EQ(kom->KomPar.Port.KomTyp, KomTypIP);
    EXPECT_FALSE(kom->KomTypIPConHTTPS);
}

} // namespace
